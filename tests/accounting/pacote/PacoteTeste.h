#pragma once
// The small generated 2021 year as the program's year database for the
// monthly package tests, with the journal engine behind the rebuild hook and
// the working context of an operator of the first work group in 05/2021.
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/pacote/PacoteMensal.h"
#include "db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

inline const QString kCpfPacote = QStringLiteral("52998224725");

class PacoteTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static db::Database& banco();
    // The choice of a PDF run of `caixas` in `competencia` into saida_ + "/Saida".
    EscolhaPacote escolha(const QStringList& caixas, const Competencia& competencia = Competencia(3, 2021),
                          EntidadePacote entidade = EntidadePacote::Prefeitura,
                          EscopoImpressao escopo = EscopoImpressao::Incorporacoes) const;
    QString pastaSaida() const { return saida_->path() + QStringLiteral("/Saida"); }
    static ServicosPacote servicos();
    static long long contar(const QString& sql, const db::Params& p = {});

    static std::unique_ptr<TempProgramFolder> pasta_;
    std::unique_ptr<QTemporaryDir> saida_;
    static QString ug_;
    static int grupo_;
};

} // namespace tavrin::test
