#pragma once
// "RECEITA E DESPESA EXTRAORÇAMENTÁRIA POR FONTE": for the managing units
// chosen, every extra-budget account and within it every fonte, with its
// balance before the period, the receipts (Crédito) and payments (Débito)
// of the period with the running balance, the final balance, and the sums
// of the account. The opening rows bring in the accounts and fontes that
// have an opening balance; they are not printed.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <map>
#include <memory>

namespace tavrin {

inline const QString kTituloRecDespExtraFonte = QStringLiteral("RECEITA E DESPESA EXTRAORÇAMENTÁRIA POR FONTE ");

struct SelecaoRecDespExtraFonte {
    FiltroExecucao filtro; // period and filter 01 (one extra-budget account)
    QStringList ugs;       // the managing units chosen
    QString versaoFonte;   // the fontes' descriptions of this version
};

// The work groups of the managing units' órgãos.
QList<int> gruposDasUGs(db::Database& banco, const QStringList& ugs);

// " '201001' , '301001' ": the managing units as the subtitle and the file name show them.
QString listaUGs(const QStringList& ugs);

// EXTRA and EXTRA_DESCRICAO (the extra-budget account), TPPAGO and
// FONTE_DESCR (the fonte), CODIGO, CHAVE, CODCONTA, RD, OE, DATAMOV, VALOR,
// RETENCAO, TPLANCAMENTO, FORNECEDOR, DC and NOME (creditor): the movements
// of the period on the bank accounts of the work groups, and their opening
// rows (OE 0); by account, fonte, date.
ConsultaRelatorio sqlConsultaRecDespExtraFonte(const SelecaoRecDespExtraFonte& s, const QList<int>& grupos);
std::shared_ptr<report::MemoryRowSource> consultaRecDespExtraFonte(db::Database& banco,
                                                                   const SelecaoRecDespExtraFonte& s);

// The balance before the period of every (account, fonte) of the rows, as
// the report prints it (the extra-budget balance with its sign inverted).
using SaldosExtraFonte = std::map<std::pair<int, QString>, Currency>;
SaldosExtraFonte saldosExtraFonte(const report::RowSource& linhas, const SelecaoRecDespExtraFonte& s);

class TQrEmi_RecDesp_Extra_Fonte : public report::FramedReport {
public:
    explicit TQrEmi_RecDesp_Extra_Fonte(SaldosExtraFonte saldos);

private:
    void reportStart() override;
    SaldosExtraFonte saldos_;
    Currency inicial_, debito_, credito_, saldo_;
    Currency contaInicial_, contaDebito_, contaCredito_;
};

} // namespace tavrin
