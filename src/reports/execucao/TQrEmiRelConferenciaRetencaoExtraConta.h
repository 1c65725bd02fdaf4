#pragma once
// "CONFERÊNIA DE LANÇAMENTOS EXTRAORÇAMENTÁRIA": the extra-budget movements
// of a period, extra-budget account by extra-budget account, each in the
// Débito (withheld, DC "+") or Crédito column, a reversal with a leading "-"
// and subtracted, with totals per account and for the list.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloConferenciaExtra = QStringLiteral("CONFERÊNIA DE LANÇAMENTOS EXTRAORÇAMENTÁRIA:");
inline const QString kPromptApenasRetencoes = QStringLiteral("Imprimir apenas as retenções?\r S - Sim \r N - Não:");
inline const QString kContaNaoExtra = QStringLiteral("Conta não classificada como EXTRA no Plano de Contas");

struct SelecaoConferenciaExtra {
    FiltroExecucao filtro; // period, scope and filter 01 (the bank account)
    bool soRetencoes = false;
};

// CODIGO, CHAVE, CODCONTA, RD, OE, DC, TPLANCAMENTO, DATAMOV, VALOR, RETENCAO,
// CHEQUE, DOC_DEBAUT, HISTORICO, NOME (creditor) and EXTRA_DESCRICAO (the
// extra-budget account, null when it is none); by account and date.
ConsultaRelatorio sqlConsultaConferenciaExtra(const SelecaoConferenciaExtra& s);
std::shared_ptr<report::MemoryRowSource> consultaConferenciaExtra(db::Database& banco,
                                                                  const SelecaoConferenciaExtra& s);

class TQrEmiRelConferenciaRetencaoExtraConta : public report::FramedReport {
public:
    explicit TQrEmiRelConferenciaRetencaoExtraConta(bool historico);
    Currency debito() const { return geralDebito_; }
    Currency credito() const { return geralCredito_; }

private:
    void reportStart() override;
    Currency contaDebito_, contaCredito_, geralDebito_, geralCredito_;
};

} // namespace tavrin
