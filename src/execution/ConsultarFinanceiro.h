#pragma once
// The cash movement inquiry: rows of tbCaixa of the operator's work group
// found by one of six keys, and the document kind the print dialog gets for
// the row found. Read-only; the typed text is a bound parameter.
#include <QString>
#include <optional>

namespace tavrin {

namespace db {
class Dataset;
}

enum class ChaveFinanceiro {
    Cheque,     // "N. do Cheque"
    Codigo,     // "Cod. do Financeiro": the account or the counter-part account in the group
    Empenho,    // "N. do Empenho"
    EmpenhoRP,  // "N. do Empenho RP"
    Documento,  // "N. Documento" (automatic debit)
    NotaFiscal, // "Nota Fisal"
};

// dmFinanceiro.cdsExibirCaixa: every column of tbCaixa with the creditor's
// NOME, in DATAMOV, CODIGO order. A number key typed as something that is
// no number finds nothing.
void abrirConsultaFinanceiro(db::Dataset& lista, ChaveFinanceiro chave, const QString& texto, int grupo);

// What "Imprimir" hands to the print dialog for a row: TipoDocumentoImpressao,
// CodigoMovimentoImpressao and ListaMovimentosImpressao (each unset when the
// row leaves it as it was).
struct DocumentoMovimento {
    std::optional<int> tipo;
    std::optional<int> codigoMovimento;
    std::optional<QString> listaMovimentos;
};
DocumentoMovimento documentoMovimento(int rd, int oe, bool comNempRp, int codigo);

} // namespace tavrin
