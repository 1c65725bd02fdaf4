#pragma once
// The generated 2021 and the 2022 the opening of the next exercise makes from
// it (the shared pair of the previous-exercise imports), with BancoAno()
// connected to 2022 and the working context of that year.
#include "AnosExercicioAnteriorTeste.h"
#include "LinhasConsulta.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/RotinaAnoAnterior.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin::test {

class AnosImportacaoAnterior : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        pasta2021_ = pasta_->path() + QStringLiteral("Dados01/2021/");
        abrirAnosExercicioAnterior(anterior_, BancoAno(), pasta_->path() + QStringLiteral("Dados01/"));
        prepararAnterior();
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QStringLiteral("2022");
        c.CompetenciaAtual = QStringLiteral("032022");
        c.PastaExercicio = pasta_->path() + QStringLiteral("Dados01/2022/");
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.CpfOperador = QStringLiteral("12345678909");
        c.ServidorBanco.clear();
        c.ModoOperacao = 2;
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        anterior_.disconnect();
        pasta_.reset();
    }
    // What each suite adds to 2021 (2022 is already made from it).
    virtual void prepararAnterior() {}

    ParametrosAnoAnterior parametros(const QString& competencia = QStringLiteral("032022"))
    {
        ParametrosAnoAnterior p;
        p.contexto = ContextoRotinas::atual();
        p.contexto.competencia = competencia;
        p.backup = [this](const QString& zip) {
            backups_ << zip;
            return ResultadoBackup::Realizado;
        };
        return p;
    }

    // Inserts a copy of the first row `onde` selects, with `trocas` replacing
    // columns: fixtures made of rows the generator wrote, all their required
    // columns filled as the program fills them.
    static void copiarLinha(db::Database& banco, const QString& tabela, const QString& onde,
                            const std::map<QString, db::Value>& trocas)
    {
        db::Query modelo(banco);
        modelo.setSql(QStringLiteral("select first 1 * from ") + tabela + QStringLiteral(" where ") + onde);
        modelo.open();
        ASSERT_FALSE(modelo.eof()) << tabela.toStdString() << " " << onde.toStdString();
        QStringList colunas, marcas;
        db::Params valores;
        for (std::size_t i = 0; i < modelo.columns().size(); ++i) {
            const QString nome = modelo.columns()[i].name;
            colunas << nome;
            marcas << QStringLiteral(":c%1").arg(i);
            const auto troca = trocas.find(nome);
            valores.emplace_back(QStringLiteral("c%1").arg(i),
                                 troca == trocas.end() ? modelo.field(int(i)) : troca->second);
        }
        banco.execute(QStringLiteral("insert into ") + tabela + QStringLiteral(" (") + colunas.join(u',') +
                          QStringLiteral(") values (") + marcas.join(u',') + QStringLiteral(")"),
                      valores);
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    QString pasta2021_;
    db::Database anterior_;
    QStringList backups_;
};

} // namespace tavrin::test
