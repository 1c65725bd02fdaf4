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
    QString codConta = QStringLiteral("1111");
    QString codContaRpps; // empty: null
    QString funcao;       // empty: null
    QString numero;       // the bank account number CONTA; empty: null
    QString ca = QStringLiteral("A");
    int extraOrc = 0, transferencia = 0;
    bool empenhosAPagar = false; // RPEXERCICIO 'S'
};

// The fixture's accounts of the expense steps: the commitments-payable
// account, the account of função 04 and the control accounts found by
// revenue code (4055000000, 4455000000, 4755000000, 3322000000).
enum ContasDespesa { kContaAPagar = 116, kContaFuncao04 = 115 };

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
    // A value of one column of the year's only appropriation on the nature.
    static Currency dotacaoColuna(const char* nome, const QString& ndesp = QStringLiteral("3390390000"));
    // A commitment on 02001.04.122.0002.2001.<ndesp>.001 dated `data`.
    static void empenhoEm(int nemp, const QString& valor, const QDate& data,
                          const QString& ndesp = QStringLiteral("3390390000"));
    static Currency saldoFicha(int nemp);
    // A liquidation (parcel `parcela`) of the commitment and its reversal.
    static void liquidacao(int nemp, int parcela, const QString& valor, const QDate& data);
    static void estornoLiquidacao(int codigo, int nemp, int parcela, const QString& valor, const QDate& data);
    // A budget payment (VL_EMP = valor) of the commitment from bank 10 to account 20.
    static void pagamento(int codigo, int nemp, const QString& valor, const QDate& data, int tpLancamento = 1);
    // A row of TBCONTABIL (or TBCONTABILRPPS) and one of its columns.
    static void contabil(const QString& codConta, bool rpps = false);
    static Currency contabilColuna(const QString& codConta, const char* nome, bool rpps = false);
    static Currency despFor(const QString& codigo, const char* nome);
    // A decree or reallocation on 02001.04.122.0002.2001.<ndesp>.001.
    static void decretoNdesp(const QString& numero, const QString& tipo, const QString& valor, const QDate& data,
                             const QString& ndesp);

    // One run over the fixture with the log kept.
    atualizacao::ResultadoAtualizacao
    rodar(const QString& competencia, int indiceEscopo = 0, int grupo = 1,
          std::vector<atualizacao::PassoAtualizacao> passos = atualizacao::passosAtualizacao());
    QStringList log_;
    QString tipoContasRelatorio_ = QStringLiteral("Contabil");
};

} // namespace tavrin::test
