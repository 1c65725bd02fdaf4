#pragma once
// The supplier's detailed statement: each commitment (of the year or carried
// over) with its procurement, its payments and reversals of the interval,
// the amount paid and the amount left to pay, and the totals at the end.
//
//   TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado rel(titulo, d1, d2, favorecido, restos, comHistorico);
//   rel.setRows(linhasExtrato(banco, p, ListaExtrato::Detalhado));
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado : public report::FramedReport {
public:
    TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado(const QString& titulo, const QDate& inicio, const QDate& fim,
                                                         const QString& favorecido, bool restosAPagar,
                                                         bool comHistorico);
    report::Element* saldoAPagar = nullptr;

protected:
    void reportStart() override;

private:
    void montarCabecalho(const QString& favorecido);
    void montarGrupo(bool restosAPagar, bool comHistorico);
    void montarDetalhe();
    void montarResumo();
    // Of the commitment being printed, and of the whole statement.
    Currency pagoGrupo_, estornoGrupo_;
    Currency empenhos_, anulacoes_, liquidacoes_, estornosLiq_, pagamentos_, estornosPag_;
};

} // namespace tavrin
