#pragma once
// The 2021 year fixture of the budget-execution layouts: the data-module
// fixture (organs 02001, 03001, 04001, function 04, subfunction 122,
// programme 0002, action 2001 "A", bank accounts 10, 11, 30, 40) plus the
// movement helpers and the reading of a laid-out report.
#include "BancoTeste.h"
#include "report/Report.h"

#include <QTemporaryDir>

namespace tavrin::test {

// The operator whose report rows the builders write.
inline const QString kCpf = QStringLiteral("52998224725");

// An appropriation key; defaults 02001.04.122.0002.2001.3390300000.001.
struct Chave {
    QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122"),
            programa = QStringLiteral("0002"), acao = QStringLiteral("2001"), ndesp = QStringLiteral("3390300000"),
            fonte = QStringLiteral("001");
};

class LayoutsExecucaoTeste : public BancoAnoTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    static void dotacaoEm(const Chave& k, const QString& lei, int sequencia = 1,
                          const QString& ov = QStringLiteral("O"), const QString& fs = QStringLiteral("F"));
    static void empenhoEm(int nemp, const Chave& k, const QString& valor, const QString& mmaa);
    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa);
    // A reversal of the liquidation numbered `parcela` (its code and parcel).
    static void estornoLiquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa, int parcela = 1);
    // A budget payment (tpl 1) or its reversal (tpl 2), gross `valor`, on the 20th (or `dia`).
    static void pagamento(int codigo, int nemp, const QString& valor, int tpl, const QString& mmaa, int dia = 20,
                          int conta = 10);
    static void orgao(const QString& codigo, const QString& descr, int grupo = 1,
                      const QString& ug = QStringLiteral("201001"));
    static void acao(const QString& codigo, const QString& tipo, const QString& descr = QStringLiteral("ACAO"));

    // The texts of the laid-out report joined by '|'.
    static QString linhas(report::Report& r);
    // The report written to a PDF in the test's folder and read back.
    QString pdf(report::Report& r, const QString& nome);

    std::unique_ptr<QTemporaryDir> pasta;
};

} // namespace tavrin::test
