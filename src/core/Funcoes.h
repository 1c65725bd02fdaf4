#pragma once
// Small text and number routines used throughout the system.
#include <QString>
#include <cstdint>

namespace tavrin {

class Currency;

// The text with every character other than '0' to '9' removed.
QString SomenteDigitos(const QString& texto);
// Escapes % _ and the escape character itself, so typed text matches as it
// stands in "like :p escape '\'".
QString escaparLike(const QString& texto);
// Without - . / | _ , \ ; + * & (blanks kept).
QString RemoverSimbolos(const QString& texto);
// Without - . / | _ , \ ; + * and blanks ('&' kept).
QString RemoverSimbolosEspacos(const QString& texto);
// Usable as a file name: / \ | become '-', : * ? < > a blank, '"' dropped.
QString LimparNomeArquivo(const QString& texto);
// True when the expense element / sub-element pair requires invoice data.
bool ExigeNotaFiscal(const QString& elemento, const QString& subElemento);
// In Paraíba (`tituloEstado` "ESTADO DA PARAÍBA") a type-2 NF-e key of 44
// characters must carry, in its characters 7-14, the creditor's CNPJ root:
// the commitment's liquidation and the restos a pagar one both check it
// here. The message otherwise ("... do C.N.P.J. do credor " + `credor` +
// " (...)!") and the key is emptied; "" when it passes or there is nothing
// to compare.
QString checarEmitenteChaveNFe(QString& chave, int tipoNF, const QString& fornecedor, const QString& tituloEstado,
                               const QString& credor);
inline const QString kCredorDoEmpenho = QStringLiteral("do empenho");
inline const QString kCredorDeRestos = QStringLiteral("de restos a pagar");
// Cut to its first N characters, then right-aligned to exactly N.
QString AjustarTextoLargura(const QString& texto, int n);
// Valor left-padded with '0' to N characters, keeping its last N digits.
QString CompletarZeros(std::int64_t valor, int n);
// The amount in Portuguese words; every word ends with one blank. Above
// 999.999.999,99 it shows the limit message and returns an empty text.
QString ValorPorExtenso(Currency valor);

inline const QString kMsgExtensoImpossivel = QStringLiteral("VALOR SUPERIOR A R$ 999.999.999,99 MILHÕES,"
                                                            "OU BASE PARA DESCRIÇÃO É NULO."
                                                            "EXTENSO IMPOSSÍVEL DE SER GERADO."
                                                            "FAVOR PROCEDER A CORREÇÃO.");

} // namespace tavrin
