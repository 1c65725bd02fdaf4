#pragma once
// The fiscal document's save rules of a liquidation, of a commitment's
// (TBLIQUIDACAO) and of a restos a pagar's (TBLIQUIDACAO_RP) alike: the
// invoice dates leaving the invoice-date field refuses (an invoice of a
// month before the competência only warns: no rule refuses it), the NF-e
// key, and the document types Paraíba and Rio Grande do Norte ask of the
// element liquidated. The rules of a restos a pagar liquidation, whose
// window is the treasury's, live here whole.
#include "registries/RegrasGravacao.h"

namespace tavrin {

// The texts both liquidation windows give.
inline const QString kMsgInformeTipoDocumento = QStringLiteral("Informe o Tipo de Documento Fiscal.");
inline const QString kMsgChave44 = QStringLiteral("A Chave da NF-e deve conter 44 dígitos.");
inline const QString kMsgTipoExigeChave =
    QStringLiteral("Para este Tipo de Documento Fiscal é necessário informar a Chave da NF-e.");
inline const QString kMsgElementos30e52 =
    QStringLiteral("Para os elementos de despesa 30 e 52 é necessário que o Tipo de Documento Fiscal seja 01 ou 02.");
inline const QString kMsgInformeTipoNota = QStringLiteral("Informe o Tipo da Nota Fiscal.");
// "Para o subelemento 098 é necessário que o Tipo de Documento Fiscal seja 03, 06, 07 ou 08."
QString msgTipoDocumentoSubelemento(const QString& subelemento);

} // namespace tavrin

namespace tavrin::regras {

// DATANF after DATA.
std::optional<FalhaRegra> notaFiscalAposLiquidacao(const LinhaRegra& l);

// DATANF of a year below DATA's minus five (`anoSemData` minus five while
// the row has no DATA; nothing is tested when that is 0 too).
std::optional<FalhaRegra> notaFiscalAnoMinimo(const LinhaRegra& l, int anoSemData = 0);

// What a liquidation's document rules read of the commitment it liquidates.
struct DespesaLiquidada {
    QString ndesp, subelemento, tpMeta, fornecedor;
    QString elemento() const { return ndesp.mid(4, 2); }
};

// A key typed (CHAVE_NFE) of other than 44 digits.
std::optional<FalhaRegra> chaveNFe44(const LinhaRegra& l);
// Paraíba (`tituloEstado`): a document of type 1 or 2 carries its 44-digit key.
std::optional<FalhaRegra> chaveDoTipoDocumento(const LinhaRegra& l, const QString& tituloEstado);
// Paraíba: a type-2 key whose issuer (characters 7-14) is not the
// creditor's CNPJ root; `credor` says whose (kCredorDoEmpenho, kCredorDeRestos).
std::optional<FalhaRegra> emitenteDaChave(const LinhaRegra& l, const DespesaLiquidada& d, const QString& credor,
                                          const QString& tituloEstado);
// Paraíba: element 30 (a goal other than 8) and element 52 take types 01 or
// 02; their sub-element 098 takes 03, 06, 07 or 08.
std::optional<FalhaRegra> tipoDocumentoDoElemento(const LinhaRegra& l, const DespesaLiquidada& d,
                                                  const QString& tituloEstado);
// Rio Grande do Norte: an invoice number under type 38.
std::optional<FalhaRegra> tipoNotaRioGrandeDoNorte(const LinhaRegra& l, const QString& tituloEstado);

// The rules of a restos a pagar liquidation (TBLIQUIDACAO_RP), in the order
// its window checks them. The resto liquidated is read as the road brings
// it (linhaRegistrada): one that comes in the same set counts as stored.
std::vector<RegraGravacao> regrasLiquidacaoRestos();

} // namespace tavrin::regras
