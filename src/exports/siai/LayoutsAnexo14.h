#pragma once
// The records of SIAI annex 14 of the 2018 and 2019 editions (commitments,
// liquidations with their invoices, payments and retentions, annulments and
// reversals), as the court's tables give them. Record types have two
// characters; the header is 419 characters, the invoice record 480 in 2019
// and every other record 460. Texts are cut at their width and codes wider
// than theirs are an error, so a record always has its stated length. The
// procurement's receipt and the invoice's number and series are filled with
// zeros on the left, the electronic invoice's key with zeros on the right.
#include "core/RecordLayout.h"

#include <vector>

namespace tavrin {

// The header: the two-digit type, the maker of the software and the form's kind of file.
// clang-format off
inline const RecordLayout kCabecalhoA14{QStringLiteral("SIAI A14_ cabeçalho"), 419, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   6, Kind::Text,   constant(QStringLiteral("00A14_"))},
    {QStringLiteral("PeriodoInicial"),             7,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("PeriodoFinal"),              13,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("TipoArquivo"),               19,   1, Kind::Text,   column(QStringLiteral("TIPOARQUIVO"))},
    {QStringLiteral("DataGeracao"),               20,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("HoraGeracao"),               30,   8, Kind::Time,   column(QStringLiteral("HORA")), QStringLiteral("HH:mm:ss")},
    {QStringLiteral("CodigoUnidade"),             38,   4, Kind::Code,   column(QStringLiteral("UNIDADE"))},
    {QStringLiteral("NomeEntidade"),              42, 100, Kind::Text,   column(QStringLiteral("ENTIDADE"))},
    {QStringLiteral("Brancos1"),                 142,   2, Kind::Text,   constant({})},
    {QStringLiteral("Fabricante"),               144, 100, Kind::Text,   constant(QStringLiteral("QUINTALEVA"))},
    {QStringLiteral("Brancos2"),                 244, 166, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                410,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 10, a commitment of the bimester.
// clang-format off
inline const RecordLayout kRegistro10A14_2019{QStringLiteral("SIAI A14_ registro 10"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("10"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("Modalidade"),                29,   4, Kind::Code,   column(QStringLiteral("MODALIDADE"))},
    {QStringLiteral("ReciboLicitacao"),           33,  10, Kind::ZeroFilledCode, column(QStringLiteral("RECIBO_TCE"))},
    {QStringLiteral("DataHomologacao"),           43,  10, Kind::Date,   column(QStringLiteral("DTHOMOLOG")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("NumeroEmpenho15"),           53,  15, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("TipoEmpenho"),               68,   1, Kind::Code,   column(QStringLiteral("TPEMPENHO"))},
    {QStringLiteral("DataEmpenho"),               69,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Valor"),                     79,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("TipoCredor"),                93,   1, Kind::Code,   column(QStringLiteral("TIPOCREDOR"))},
    {QStringLiteral("DocumentoCredor"),           94,  14, Kind::Code,   column(QStringLiteral("DOCUMENTO"))},
    {QStringLiteral("Orgao"),                    108,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                 113,   6, Kind::Text,   constant({})},
    {QStringLiteral("Funcao"),                   119,   2, Kind::Code,   column(QStringLiteral("FUNCAO"))},
    {QStringLiteral("Subfuncao"),                121,   3, Kind::Code,   column(QStringLiteral("SUBFUNCAO"))},
    {QStringLiteral("ZeroPrograma"),             124,   1, Kind::Text,   constant(QStringLiteral("0"))},
    {QStringLiteral("Programa"),                 125,   4, Kind::Code,   column(QStringLiteral("PROGRAMA"))},
    {QStringLiteral("ZeroAcao"),                 129,   1, Kind::Text,   constant(QStringLiteral("0"))},
    {QStringLiteral("Acao"),                     130,   4, Kind::Code,   column(QStringLiteral("ACAO"))},
    {QStringLiteral("Elemento"),                 134,   6, Kind::Code,   column(QStringLiteral("ELEMENTO"))},
    {QStringLiteral("ZerosElemento"),            140,   2, Kind::Text,   constant(QStringLiteral("00"))},
    {QStringLiteral("Brancos2"),                 142,   2, Kind::Text,   constant({})},
    {QStringLiteral("Recurso"),                  144,   8, Kind::Code,   column(QStringLiteral("RECURSO"))},
    {QStringLiteral("Brancos3"),                 152,   1, Kind::Text,   constant({})},
    {QStringLiteral("Ordenador"),                153,  11, Kind::Code,   column(QStringLiteral("ORDENADOR"))},
    {QStringLiteral("GrupoRecurso"),             164,   3, Kind::Code,   column(QStringLiteral("GRUPO"))},
    {QStringLiteral("Historico"),                167, 255, Kind::Text,   column(QStringLiteral("HISTORICO"))},
    {QStringLiteral("Dias"),                     422,   5, Kind::Number, column(QStringLiteral("DIAS"))},
    {QStringLiteral("Brancos4"),                 427,  24, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 10 of 2018: the resource is "0", then "01", the source's 2018 code
// and "00000", with no blank after it.
inline const RecordLayout kRegistro10A14_2018 =
    trocarCampos(kRegistro10A14_2019, QStringLiteral("Brancos2"), QStringLiteral("Brancos3"),
                 {{QStringLiteral("ZeroRecurso"), 1, Kind::Text, constant(QStringLiteral("0"))},
                  {QStringLiteral("Recurso"), 10, Kind::Code, column(QStringLiteral("RECURSO"))}});

// Record 20, a liquidation of the bimester.
// clang-format off
inline const RecordLayout kRegistro20A14{QStringLiteral("SIAI A14_ registro 20"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("20"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("NumeroEmpenho15"),           29,  15, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("NumeroLiquidacao"),          44,  20, Kind::Number, column(QStringLiteral("CODIGO"))},
    {QStringLiteral("Orgao"),                     64,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                  69,   6, Kind::Text,   constant({})},
    {QStringLiteral("NumeroLiquidacao15"),        75,  15, Kind::Number, column(QStringLiteral("CODIGO"))},
    {QStringLiteral("DataLiquidacao"),            90,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Valor"),                    100,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("TipoCredor"),               114,   1, Kind::Code,   column(QStringLiteral("TIPOCREDOR"))},
    {QStringLiteral("DocumentoCredor"),          115,  14, Kind::Code,   column(QStringLiteral("DOCUMENTO"))},
    {QStringLiteral("Operador"),                 129,  11, Kind::Code,   column(QStringLiteral("OPERADOR"))},
    {QStringLiteral("Brancos2"),                 140, 311, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 21, the invoice of the liquidation before it, numbered apart.
// clang-format off
inline const RecordLayout kRegistro21A14_2019{QStringLiteral("SIAI A14_ registro 21"), 480, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("21"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("NumeroLiquidacao"),          29,  15, Kind::Number, column(QStringLiteral("CODIGO"))},
    {QStringLiteral("TipoNota"),                  44,   4, Kind::Number, column(QStringLiteral("TIPO_NF"))},
    {QStringLiteral("NumeroNota"),                48,   9, Kind::ZeroFilledCode, column(QStringLiteral("NUMERONF"))},
    {QStringLiteral("SerieNota"),                 57,   3, Kind::ZeroFilledCode, column(QStringLiteral("SERIENF"))},
    {QStringLiteral("DataNota"),                  60,  10, Kind::Date,   column(QStringLiteral("DATANF")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("ChaveNfe"),                  70,  44, Kind::RightFilledCode, column(QStringLiteral("CHAVE_NFE"))},
    {QStringLiteral("Valor"),                    114,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("DataLiquidacao"),           128,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("DataLiquidacao2"),          138,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Brancos"),                  148, 323, Kind::Text,   constant({})},
    {QStringLiteral("SequenciaNota"),            471,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 21 of 2018, without the commitment number.
inline const RecordLayout kRegistro21A14_2018 =
    trocarCampos(kRegistro21A14_2019, QStringLiteral("NumeroEmpenho"), QStringLiteral("NumeroEmpenho"), {});

// Record 30, a payment or a retention withheld from it.
// clang-format off
inline const RecordLayout kRegistro30A14{QStringLiteral("SIAI A14_ registro 30"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("30"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("NumeroEmpenho15"),           29,  15, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("IdentificadorPagamento"),    44,  20, Kind::Number, column(QStringLiteral("IDENTIFICADOR"))},
    {QStringLiteral("Orgao"),                     64,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                  69,   6, Kind::Text,   constant({})},
    {QStringLiteral("NumeroLiquidacao"),          75,  15, Kind::Number, column(QStringLiteral("LIQUIDACAO"))},
    {QStringLiteral("Brancos2"),                  90,   1, Kind::Text,   constant({})},
    {QStringLiteral("Banco"),                     91,   3, Kind::Code,   column(QStringLiteral("BANCO"))},
    {QStringLiteral("Agencia"),                   94,   6, Kind::Code,   column(QStringLiteral("AGENCIA"))},
    {QStringLiteral("Conta"),                    100,  12, Kind::Code,   column(QStringLiteral("CONTA"))},
    {QStringLiteral("MeioPagamento"),            112,   3, Kind::Code,   column(QStringLiteral("MEIO"))},
    {QStringLiteral("DocumentoPagamento"),       115,  10, Kind::Code,   column(QStringLiteral("DOCUMENTO_PAGAMENTO"))},
    {QStringLiteral("DataPagamento"),            125,  10, Kind::Date,   column(QStringLiteral("DATAMOV")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("TipoFavorecido"),           135,   1, Kind::Code,   column(QStringLiteral("TIPOCREDOR"))},
    {QStringLiteral("DocumentoFavorecido"),      136,  14, Kind::Code,   column(QStringLiteral("DOCUMENTO"))},
    {QStringLiteral("Valor"),                    150,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("TipoRetencao"),             164,   3, Kind::Code,   column(QStringLiteral("TIPO_RETENCAO"))},
    {QStringLiteral("Operador"),                 167,  11, Kind::Code,   column(QStringLiteral("OPERADOR"))},
    {QStringLiteral("DataPagamento2"),           178,  10, Kind::Date,   column(QStringLiteral("DATAMOV")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Historico"),                188, 255, Kind::Text,   column(QStringLiteral("HISTORICO"))},
    {QStringLiteral("Brancos3"),                 443,   8, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 04, an annulment of a commitment.
// clang-format off
inline const RecordLayout kRegistro04A14{QStringLiteral("SIAI A14_ registro 04"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("04"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("NumeroEmpenho15"),           29,  15, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("Orgao"),                     44,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                  49,   6, Kind::Text,   constant({})},
    {QStringLiteral("NumeroAnulacao"),            55,  12, Kind::Number, column(QStringLiteral("CODIGO"))},
    {QStringLiteral("Brancos2"),                  67,   1, Kind::Text,   constant({})},
    {QStringLiteral("Valor"),                     68,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("Motivo"),                    82,  50, Kind::Text,   column(QStringLiteral("MOTIVO"))},
    {QStringLiteral("DataAnulacao"),             132,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Brancos3"),                 142, 309, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 50, a reversal of a liquidation; its number is blanks on the right.
// clang-format off
inline const RecordLayout kRegistro50A14{QStringLiteral("SIAI A14_ registro 50"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("50"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("NumeroEmpenho15"),           29,  15, Kind::Number, column(QStringLiteral("EMPENHO"))},
    {QStringLiteral("Orgao"),                     44,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                  49,   6, Kind::Text,   constant({})},
    {QStringLiteral("NumeroLiquidacao"),          55,  15, Kind::Number, column(QStringLiteral("LIQUIDACAO"))},
    {QStringLiteral("NumeroEstorno"),             70,  12, Kind::Code,   column(QStringLiteral("CODIGO"))},
    {QStringLiteral("Brancos2"),                  82,   1, Kind::Text,   constant({})},
    {QStringLiteral("Valor"),                     83,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("Motivo"),                    97,  50, Kind::Text,   column(QStringLiteral("MOTIVO"))},
    {QStringLiteral("DataEstorno"),              147,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Brancos3"),                 157, 294, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Record 60, a reversal of a payment, at its gross amount.
// clang-format off
inline const RecordLayout kRegistro60A14{QStringLiteral("SIAI A14_ registro 60"), 460, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   2, Kind::Text,   constant(QStringLiteral("60"))},
    {QStringLiteral("Periodo"),                    3,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("NumeroEmpenho"),              9,  20, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("NumeroEmpenho15"),           29,  15, Kind::Number, column(QStringLiteral("NEMP"))},
    {QStringLiteral("Orgao"),                     44,   5, Kind::Code,   column(QStringLiteral("ORGAO"))},
    {QStringLiteral("Brancos1"),                  49,   6, Kind::Text,   constant({})},
    {QStringLiteral("NumeroLiquidacao"),          55,  15, Kind::Number, column(QStringLiteral("LIQUIDACAO"))},
    {QStringLiteral("DocumentoPagamento"),        70,  10, Kind::Code,   column(QStringLiteral("DOCUMENTO_PAGAMENTO"))},
    {QStringLiteral("IdentificadorEstorno"),      80,  12, Kind::Code,   column(QStringLiteral("IDENTIFICADOR"))},
    {QStringLiteral("Brancos2"),                  92,   1, Kind::Text,   constant({})},
    {QStringLiteral("Valor"),                     93,  14, Kind::Money,  column(QStringLiteral("VL_EMP"))},
    {QStringLiteral("Historico"),                107,  50, Kind::Text,   column(QStringLiteral("HISTORICO"))},
    {QStringLiteral("DataEstorno"),              157,  10, Kind::Date,   column(QStringLiteral("DATAMOV")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("Brancos3"),                 167, 284, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                451,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

} // namespace tavrin
