#pragma once
// "RESUMO DOS SALDOS DAS CONTAS BANCÁRIAS": one line per active bank account
// with its balance before the period, its debits and credits of the period
// (the budget-value view of the ledgers: payments at their gross amount,
// the withheld amounts back as receipts), the book balance, the
// reconciliation of the period's last month (the reconciliation's own
// signs), the bank balance and the investment income; then the totals.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloResumoContas = QStringLiteral("RESUMO DOS SALDOS DAS CONTAS BANCÁRIAS");
inline const QString kPromptTipoConta = QStringLiteral(
    "Informe o tipo da conta: \r0 - Todas \r1 - FUNDEB \r2 - Saúde \r3 - Convênio \r4 - Convênio da Educação \r5 - "
    "Convênio da Saúde \r6 - FMAS \r7 - Convênio FMAS \r8 - Outros Recursos Vinculados \r9 - Salário Educação");

struct SelecaoResumoContas {
    QDate inicio, fim;
    QString tipo = QStringLiteral("0"); // "0" every account, "1".."9" TPESPECIAL
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// The account type answer: one digit "0" to "9".
bool tipoContaValido(const QString& resposta);

// The accounts with CODIGO, DESCRICAO and the seven amounts SALDO_ANTERIOR,
// DEBITO, CREDITO, SALDO_CONTABIL, CONCILIACAO, SALDO_BANCARIO, RENDIMENTOS.
// The balance before the period comes from CalcularSaldoConta (dmRelFinanceiro).
std::shared_ptr<report::MemoryRowSource> consultaResumoContas(db::Database& banco, const SelecaoResumoContas& s);
ConsultaRelatorio sqlContasResumo(const SelecaoResumoContas& s);
// The period's movements of those accounts summed by the server, one row per
// account and way the budget-value ledger classifies a movement.
ConsultaRelatorio sqlSomasResumoContas(const SelecaoResumoContas& s);

class TQrEmi_Resumo_ContaBancarias : public report::FramedReport {
public:
    TQrEmi_Resumo_ContaBancarias();
    static const std::array<QString, 7>& colunas();
    const std::array<Currency, 7>& totais() const { return totais_; }

private:
    void reportStart() override;
    std::array<Currency, 7> totais_{};
};

} // namespace tavrin
