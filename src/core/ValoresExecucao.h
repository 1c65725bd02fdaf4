#pragma once
// The execution screen's hand-over values, read by the execution and
// treasury windows it opens.
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin {

// Commitment notes chosen by an interval of numbers or by dates (both ends
// included), inside a print scope: printed with that choice's own condition,
// so a long run of notes is read in one statement.
struct SelecaoNotasEmpenho {
    bool porData = false;
    int inicial = 0, final_ = 0; // the numbers
    QDate inicio, fim;           // the dates
    int escopo = 0;              // the print scope's item (EscopoImpressao)
    int grupoTrabalho = 0;       // of the group scope
};

// The document a form asks the print dialog for (the window registered as
// "TFrmPrepararImpressao") or prints at once ("TQrEmi_Empenho",
// "TQrEmi_Liquidacao"): the kind of document and the keys of its rows.
// The caller fills it just before it opens the window.
struct PedidoDocumento {
    // 0 commitment, 1 budget revenue, 2 annulment, 3 extra-budget revenue,
    // 4 extra-budget expense, 5 payment of restos a pagar, 6 budget payment,
    // 7 transfer, 8 manual accounting entry
    int tipo = 0;
    QList<int> empenhos; // kind 0: the commitments (NEMP), in order
    // kind 0: the choice `empenhos` came from (none: numbers picked one by one)
    std::optional<SelecaoNotasEmpenho> selecaoEmpenhos;
    int anulacao = 0;      // kind 2: tbEstornoEmp.CODIGO
    int liquidacao = 0;    // the liquidation document: tbLiquidacao.CODIGO
    int codigo = 0;        // tbCaixa.CODIGO of the kinds printed by one code
    QList<int> movimentos; // tbCaixa.CODIGO values of the kinds printed by list
};

// What the screen hands to the forms it opens. TipoLancamentoExecucao and
// TipoTransferencia belong to the screen; the other two are hand-overs of
// the working context. All keep their last value until the program ends.
struct ValoresExecucao {
    QString TipoLancamentoExecucao;     // "1" entry, "2" reversal
    int TipoTransferencia = 0;          // 2 bank transfer, 1 transfer granted or received
    bool PagamentoImediato = false;     // the payment form pays the commitment just saved
    bool ExtratoRestosAPagar = false;   // the supplier statement over restos a pagar
    PedidoDocumento DocumentoImpressao; // the document of the print window opened next
};
inline ValoresExecucao& valoresExecucao()
{
    static ValoresExecucao v;
    return v;
}

} // namespace tavrin
