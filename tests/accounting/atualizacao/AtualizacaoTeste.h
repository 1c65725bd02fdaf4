#pragma once
// The 2021 year fixture of the monthly run: the execution fixture's
// accounts plus the control accounts the steps look up by revenue code, a
// restos-a-pagar liability account of 2020 and helpers for the rows.
#include "MovimentosTeste.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"

namespace tavrin::test {

// One tbPContas row (the fixture's accounts are 10, 11, 20, 30, 40, 50).
struct ContaTeste {
    int codigo;
    QString tipo = QStringLiteral("1");
    int grupo = 1;
    QString nrec;          // empty: null
    QString sagresRec;     // empty: null
    QString contabilPcasp; // empty: null
    QString anoRp;         // empty: null
};

class AtualizacaoTeste : public ExecucaoTeste {
protected:
    void SetUp() override;

    static void conta(const ContaTeste& c);
    // An extra-budget receipt of 500,00 on 05/03/2021: bank 10, extra account 50.
    static Caixa receitaExtraMarco();
    // A value of one column of one tbPContas row.
    static Currency coluna(int codigo, const char* nome);
    static Currency colunaNrec(const QString& nrec, const char* nome);
    static int marcadorGravado();
    static int linhas(const char* tabela);
    static Currency recFor(const QString& codigo, const char* nome);
    // A decree or reallocation on 02001.04.122.0002.2001.<ndesp>.001.
    static void decretoNdesp(const QString& numero, const QString& tipo, const QString& valor, const QDate& data,
                             const QString& ndesp);

    // One run over the fixture with the log kept.
    atualizacao::ResultadoAtualizacao
    rodar(const QString& competencia, int indiceEscopo = 0, int grupo = 1,
          std::vector<atualizacao::PassoAtualizacao> passos = atualizacao::passosAtualizacao());
    QStringList log_;
};

} // namespace tavrin::test
