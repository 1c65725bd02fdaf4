#pragma once
// The document print dialog without its widgets: the eleven documents it
// lists, the ones each kind of request offers, the copies typed, and the
// document of a request laid out with the name of its PDF file.
//
//   auto doc = prepararDocumento(banco, pedido, DocumentoImpressao::DespesaExtra);
//   if (doc.relatorio) report::writePdf(doc.relatorio->prepare(), pasta + "/" + doc.nomePdf + ".pdf");
#include "core/ValoresExecucao.h"
#include "report/Report.h"
#include "treasury/FormularioCaixa.h"

#include <memory>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// The documents in the dialog's order from the top.
enum class DocumentoImpressao {
    Empenho,
    ReceitaOrcamentaria,
    ReceitaExtra,
    DespesaOrcamentaria,
    DespesaExtra,
    ExtratoCheque,
    Cheque,
    Transferencia,
    AnulacaoEmpenho,
    DespesaRestos,
    LancamentoContabil,
};
inline constexpr int kNumeroDocumentos = 11;

// The caption of the document's radio button, as the dialog shows it.
QString legendaDocumento(DocumentoImpressao d);
// The documents a kind of request (0 to 8) offers, the one selected first;
// none for any other kind.
std::vector<DocumentoImpressao> documentosDoTipo(int tipo);

// The copies field: one digit; empty counts as 1.
int copiasDigitadas(const QString& texto);

inline const QString kPromptTipoCheque =
    QStringLiteral("Tipo de Impressão do Cheque: \r1 - SEM Canhoto\r2 - COM Canhoto");
// Asks the cheque's layout until "1" or "2" (a cancelled box keeps "1");
// true for the layout with stub.
bool perguntarChequeComCanhoto();

struct DocumentoPreparado {
    std::unique_ptr<report::Report> relatorio; // null: the selection has no row, nothing is produced
    QString nomePdf;                           // without folder and ".pdf"
};
// The document `d` of the request: its rows selected with bound values and
// laid out by its layout; the cheque in the layout asked (comCanhoto).
DocumentoPreparado prepararDocumento(db::Database& banco, const PedidoDocumento& pedido, DocumentoImpressao d,
                                     bool comCanhoto = false);

// The request of a treasury form: its kind, code and list of codes ("12, 13").
PedidoDocumento pedidoDoCaixa(const PedidoImpressao& p);

// Whether the document goes out once whatever the copies (the cheque).
inline bool umaVezSo(DocumentoImpressao d)
{
    return d == DocumentoImpressao::Cheque;
}

} // namespace tavrin
