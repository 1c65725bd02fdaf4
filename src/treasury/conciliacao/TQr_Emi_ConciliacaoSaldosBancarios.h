#pragma once
// "ANEXO XV - CONCILIAÇÃO DE SALDOS BANCÁRIOS": per bank account its items
// grouped by document month and type, then the reconciled total, the book
// balance and the statement balance that follows from them; the grand
// totals and the signatures close the page. In the summary layout each
// account prints as one line.
//
// Rows: the items ordered by PCONTAS, DTDOCUMENTO, TIPO, each carrying its
// account's DESCRICAO_CONTA and book balance SALDO_ESCRITA (see
// consultaAnexoXV).
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Emi_ConciliacaoSaldosBancarios : public report::FramedReport {
public:
    // `detalhado`: OpcaoImpressao1.
    explicit TQr_Emi_ConciliacaoSaldosBancarios(bool detalhado = true);

    report::Element* conciliadoConta = nullptr;
    report::Element* escritaConta = nullptr;
    report::Element* extratoConta = nullptr;
    report::Element* conciliadoGeral = nullptr;
    report::Element* escritaGeral = nullptr;
    report::Element* extratoGeral = nullptr;

protected:
    void reportStart() override;

private:
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe();
    void montarResumo();

    bool detalhado_;
    Currency conciliado_, mes_, tipo_, escrita_;
    Currency geralConciliado_, geralEscrita_, geralExtrato_;
};

} // namespace tavrin
