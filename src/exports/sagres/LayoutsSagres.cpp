/*
 * Defines fixed-width export records as data: a table gives the record's name, its total length
 * and, for each field, a 1-based start, a width, a kind and a source. Each layout function builds
 * its table on the first call and keeps it in a function-local static, so callers share one
 * read-only object by reference. Variants that differ by a field or two are derived from another
 * table through trocarCampos, so an edit to a base table also reaches the variants built on it.
 * layoutsSagres collects the tables as pointers in one list.
 */
#include "exports/sagres/LayoutsSagres.h"

namespace tavrin {

namespace {

// Short alias that keeps the table rows aligned. Every Money field below passes it as its last
// value and no other kind does, so a new Money row needs it too. It is a reference, not a copy:
// the string it is bound to must be constructed before the first layout function runs, which
// matters if a layout is requested during static initialisation.
const QString& V = kSeparadorValorSagres;

} // namespace

// Base table for layoutEmpenhos2020. The fields leave no gaps: each start is the previous start
// plus the previous width, as in Valor at 70 with 16 characters, which puts Historico at 86. The
// last field closes the record, 634 + 6 - 1 = 639, the length given at the top. Changing one width
// therefore means moving every later start and the total. The two zero blocks have different names
// so that a field name identifies one row.
const RecordLayout& layoutEmpenhos2019()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Empenhos"), 639, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"Funcao",                  16,    2, Kind::Text,   column("FUNCAO")},
        {"Subfuncao",               18,    3, Kind::Text,   column("SUBFUNCAO")},
        {"Programa",                21,    4, Kind::Text,   column("PROGRAMA")},
        {"Acao",                    25,    4, Kind::Text,   column("ACAO")},
        {"Zeros1",                  29,    6, Kind::Number, constant("000000")},
        {"NaturezaDespesa",         35,    6, Kind::Text,   column("NDESP6")},
        {"Subelemento",             41,    2, Kind::Number, column("SUBELEMENTO23")},
        {"TipoLicitacao",           43,    2, Kind::Number, column("TPLICI")},
        {"NumeroLicitacao",         45,    9, Kind::Number, column("NUMEROLICI")},
        {"NumeroEmpenho",           54,    7, Kind::Number, column("NEMP")},
        {"TipoEmpenho",             61,    1, Kind::Text,   column("TPEMPENHO")},
        {"DataEmpenho",             62,    8, Kind::Date,   column("DATA")},
        {"Valor",                   70,   16, Kind::Money,  column("VALOR"), V},
        {"Historico",               86,  255, Kind::Text,   column("HISTORICO")},
        {"ComplementoHistorico",   341,  255, Kind::Text,   column("COMP_HISTORICO")},
        {"Credor",                 596,   14, Kind::Text,   column("FORNECEDOR")},
        {"TipoMeta",               610,    1, Kind::Text,   column("TPMETA")},
        {"NumeroObra",             611,    8, Kind::Number, column("NUMEROOBRA")},
        {"Um",                     619,    1, Kind::Text,   constant("1")},
        {"Fonte",                  620,    3, Kind::Text,   column("FONTE")},
        {"CpfOrdenador",           623,   11, Kind::Text,   column("CPF_ORDENADOR")},
        {"Zeros2",                 634,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Same record as layoutEmpenhos2019 except that Subelemento takes 3 characters instead of 2 and
// reads SUBELEMENTO rather than SUBELEMENTO23. The data behind the two variants must therefore
// offer different columns. A change to any other field belongs in the 2019 table, from which this
// one is built.
const RecordLayout& layoutEmpenhos2020()
{
    // The new field carries a width but no start, and no total is passed, so positions are left to
    // trocarCampos. With the fields kept contiguous, Subelemento stays at 41, TipoLicitacao moves
    // from 43 to 44 and the record grows from 639 to 640. The name must match the base row
    // exactly, since it is how the row is found.
    static const RecordLayout l =
        trocarCampos(layoutEmpenhos2019(), QStringLiteral("Subelemento"), QStringLiteral("Subelemento"),
                     {{QStringLiteral("Subelemento"), 3, Kind::Number, column(QStringLiteral("SUBELEMENTO"))}});
    return l;
}

// Several columns differ in name from those of layoutEmpenhos2019 for the same field: the year
// comes from ANO, not EXERCICIO, and the commitment number from EMPENHO, not NEMP. CODIGO supplies
// the number of the reversal itself. Motivo fills 54 to 173, so the one-character Liquidado flag
// sits at 174 and the closing zeros at 175 to 180.
const RecordLayout& layoutEstorno()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Estorno"), 180, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("ANO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("EMPENHO")},
        {"NumeroEstorno",           23,    7, Kind::Number, column("CODIGO")},
        {"DataEstorno",             30,    8, Kind::Date,   column("DATA")},
        {"Valor",                   38,   16, Kind::Money,  column("VALOR"), V},
        {"Motivo",                  54,  120, Kind::Text,   column("MOTIVO")},
        {"Liquidado",              174,    1, Kind::Text,   column("LIQUIDADO")},
        {"Zeros",                  175,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutLiquidacaoRestos, which takes out GrupoFolha by name, so renaming that row
// means changing the variant too. ChaveNotaFiscal is Text because a 44-digit key does not fit a
// 64-bit integer; it fills 40 to 83. There are two amounts with separate sources: VALOR_NF for the
// invoice at 119 and VALOR for the settlement at 135.
const RecordLayout& layoutLiquidacao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Liquidacao"), 166, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("ANO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("EMPENHO")},
        {"NumeroLiquidacao",        23,    7, Kind::Number, column("CODIGO")},
        {"DataLiquidacao",          30,    8, Kind::Date,   column("DATA")},
        {"TipoNotaFiscal",          38,    2, Kind::Number, column("TIPO_NF")},
        {"ChaveNotaFiscal",         40,   44, Kind::Text,   column("CHAVE_NFE")},
        {"NumeroNotaFiscal",        84,   15, Kind::Text,   column("NUMERONF")},
        {"SerieNotaFiscal",         99,   12, Kind::Text,   column("SERIENF")},
        {"DataNotaFiscal",         111,    8, Kind::Date,   column("DATANF")},
        {"ValorNotaFiscal",        119,   16, Kind::Money,  column("VALOR_NF"), V},
        {"Valor",                  135,   16, Kind::Money,  column("VALOR"), V},
        {"GrupoFolha",             151,   10, Kind::Text,   column("GRUPOFOLHA")},
        {"Zeros",                  161,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// CODIGO changes meaning between this table and layoutLiquidacao. There it is the settlement
// number at 23; here that position reads LIQUIDACAO, and CODIGO is the reversal number at 30. The
// order also differs from layoutEstorno, since Motivo comes before Valor: 45 + 120 = 165 for the
// amount, then 165 + 16 = 181 for the zeros.
const RecordLayout& layoutEstornoLiquidacao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoLiquidacao"), 186, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("EMPENHO")},
        {"NumeroLiquidacao",        23,    7, Kind::Number, column("LIQUIDACAO")},
        {"NumeroEstorno",           30,    7, Kind::Number, column("CODIGO")},
        {"DataEstorno",             37,    8, Kind::Date,   column("DATA")},
        {"Motivo",                  45,  120, Kind::Text,   column("MOTIVO")},
        {"Valor",                  165,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros",                  181,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The two account fields have different widths, 12 characters for the paying account (55 to 66)
// and 13 for the creditor's (102 to 114), so their rows cannot be swapped or copied without moving
// what follows. Some sources are not what the field name suggests: Valor reads VL_EMP and Fonte
// reads TPPAGO. Cheque and DocumentoDebito each have their own place in the line, so both are laid
// out for every payment.
const RecordLayout& layoutPagamentos()
{
    // The paying account goes account, agency, bank; the creditor's bank,
    // agency, account.
    // clang-format off
    static const RecordLayout l{QStringLiteral("Pagamentos"), 125, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"DataPagamento",           30,    8, Kind::Date,   column("DATAMOV")},
        {"Valor",                   38,   16, Kind::Money,  column("VL_EMP"), V},
        {"Zero",                    54,    1, Kind::Number, constant("0")},
        {"ContaPagadora",           55,   12, Kind::Text,   column("CONTA")},
        {"AgenciaPagadora",         67,    6, Kind::Text,   column("AGENCIA")},
        {"BancoPagador",            73,    3, Kind::Text,   column("BANCO")},
        {"Cheque",                  76,    6, Kind::Number, column("CHEQUE")},
        {"DocumentoDebito",         82,   11, Kind::Number, column("DOC_DEBAUT")},
        {"BancoCredor",             93,    3, Kind::Text,   column("BANCO_CREDOR")},
        {"AgenciaCredor",           96,    6, Kind::Text,   column("AGENCIA_CREDOR")},
        {"ContaCredor",            102,   13, Kind::Text,   column("CONTA_CREDOR")},
        {"FonteExercicio",         115,    1, Kind::Text,   column("FT_EXERCICIO")},
        {"Fonte",                  116,    3, Kind::Text,   column("TPPAGO")},
        {"TipoContaCorrente",      119,    1, Kind::Text,   column("TIPO_CC")},
        {"Zeros",                  120,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutEstornoPagamento2020. Up to the date at 30 it has the same positions and
// source columns as layoutPagamentos, then it departs: Historico starts at 38, where a payment has
// its amount, and the amount moves to 159. Estorno is a constant S, so it needs no column from the
// data.
const RecordLayout& layoutEstornoPagamento2019()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoPagamento"), 180, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"DataEstorno",             30,    8, Kind::Date,   column("DATAMOV")},
        {"Historico",               38,  120, Kind::Text,   column("HISTORICO")},
        {"Estorno",                158,    1, Kind::Text,   constant("S")},
        {"Valor",                  159,   16, Kind::Money,  column("VL_EMP"), V},
        {"Zeros",                  175,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// This variant has no closing block of zeros: the identifier of the reversal takes its place at
// the end of the record. Code that expects the last six characters of a line to be zeros would be
// wrong for it.
const RecordLayout& layoutEstornoPagamento2020()
{
    // IdEstorno starts where Zeros did, at 175, and is one character wider, so the contiguous
    // record is 180 - 6 + 7 = 181 long. The data must supply an ID column, which the 2019 table
    // does not ask for.
    static const RecordLayout l =
        trocarCampos(layoutEstornoPagamento2019(), QStringLiteral("Zeros"), QStringLiteral("Zeros"),
                     {{QStringLiteral("IdEstorno"), 7, Kind::Number, column(QStringLiteral("ID"))}});
    return l;
}

// Follows layoutEstornoPagamento2019 with a 7-character CodigoMovimento inserted at 30. Everything
// after it sits 7 further on: the date goes from 30 to 37, Historico from 38 to 45, Valor from 159
// to 166 and the length from 180 to 187. It is written out in full and not derived, so a change to
// the 2019 table does not reach it and must be repeated here where it applies.
const RecordLayout& layoutEstornoPagamentoRestos()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoPagamentoRestos"), 187, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"CodigoMovimento",         30,    7, Kind::Number, column("CODIGO")},
        {"DataEstorno",             37,    8, Kind::Date,   column("DATAMOV")},
        {"Historico",               45,  120, Kind::Text,   column("HISTORICO")},
        {"Estorno",                165,    1, Kind::Text,   constant("S")},
        {"Valor",                  166,   16, Kind::Money,  column("VL_EMP"), V},
        {"Zeros",                  182,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// There is no date in this record: after Parcela, which ends at 29, the amount starts at once at
// 30. A retention is tied to its payment by the commitment number and the instalment, which have
// the same positions and columns as in layoutPagamentos.
const RecordLayout& layoutRetencao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Retencao"), 52, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"Valor",                   30,   16, Kind::Money,  column("VALOR"), V},
        {"TipoRetencao",            46,    1, Kind::Text,   column("TIPO")},
        {"Zeros",                   47,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutEstornoRetencao2018. The order is not that of layoutRetencao: the type
// comes before the amount here, at 30, and after it there, at 46. Codigo then takes 31 to 37,
// which puts Valor at 38. The 2018 variant finds Codigo by name, so renaming the row breaks that
// lookup.
const RecordLayout& layoutEstornoRetencao2019()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoRetencao"), 59, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"TipoRetencao",            30,    1, Kind::Text,   column("TIPO")},
        {"Codigo",                  31,    7, Kind::Number, column("CODIGO")},
        {"Valor",                   38,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros",                   54,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Equal to layoutEstornoRetencao2019 up to the end of Codigo at 37. A date of 8 and a Historico of
// 120 characters then come in, which moves Valor by 128, from 38 to 166, and the length from 59 to
// 187. That is also the length of layoutEstornoPagamentoRestos, with Valor and Zeros at the same
// places, so a line's length alone does not tell the two records apart.
const RecordLayout& layoutEstornoRetencaoRestos()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoRetencaoRestos"), 187, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("EXERCICIO")},
        {"Orgao",                   11,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"Parcela",                 23,    7, Kind::Number, column("PARCELA")},
        {"TipoRetencao",            30,    1, Kind::Text,   column("TIPO")},
        {"Codigo",                  31,    7, Kind::Number, column("CODIGO")},
        {"DataEstorno",             38,    8, Kind::Date,   column("DATAMOV")},
        {"Historico",               46,  120, Kind::Text,   column("HISTORICO")},
        {"Valor",                  166,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros",                  182,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The older record is derived from the newer one, so an edit to layoutEstornoRetencao2019 also
// changes what is written for 2018. A change meant for the later table alone has to be undone or
// replaced here.
const RecordLayout& layoutEstornoRetencao2018()
{
    // A 50-character text takes the place of the 7-digit Codigo and starts at the same position,
    // 31. With the rest kept contiguous, Valor moves from 38 to 81 and the record grows to 59 - 7
    // + 50 = 102. The source column changes too, from CODIGO to COMPLEMENTO.
    static const RecordLayout l =
        trocarCampos(layoutEstornoRetencao2019(), QStringLiteral("Codigo"), QStringLiteral("Codigo"),
                     {{QStringLiteral("Complemento"), 50, Kind::Text, column(QStringLiteral("COMPLEMENTO"))}});
    return l;
}

// The record has no year field: after the managing unit comes the revenue code, and the period is
// carried by the 6-digit Competencia at 37. CodigoReceita takes 8 characters here but 10 in
// layoutReceitaPrevista, although both read a column called CODIGOSTN, so the row cannot be shared
// between the two tables.
const RecordLayout& layoutReceitaOrcamentaria()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("ReceitaOrcamentaria"), 48, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"CodigoReceita",            7,    8, Kind::Code,   column("CODIGOSTN")},
        {"TipoLancamento",          15,    1, Kind::Number, column("TPLANCAMENTO")},
        {"FonteExercicio",          16,    1, Kind::Text,   column("FT_EXERCICIO")},
        {"Fonte",                   17,    3, Kind::Text,   column("TPPAGO")},
        {"TipoLancamentoReceita",   20,    1, Kind::Text,   column("TIPO_LAN_REC")},
        {"Valor",                   21,   16, Kind::Money,  column("VALOR"), V},
        {"Competencia",             37,    6, Kind::Number, column("COMPETENCIA")},
        {"Zeros",                   43,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Id identifies the movement and takes 7 characters, the same width as the two identifiers in
// layoutEstornoExtraOrcamentaria; widening one calls for a look at the others. The bank details
// run account, agency, bank, with the widths 12, 6 and 3 that the paying account has in
// layoutPagamentos. Historico is 500 wide, from 88 to 587, so most of the 601 characters belong to
// it.
const RecordLayout& layoutExtraOrcamentaria2019()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("ExtraOrcamentaria"), 601, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Id",                       7,    7, Kind::Number, column("ID")},
        {"ContaPcasp",              14,    9, Kind::Text,   column("CONTABIL_PCASP")},
        {"DataMovimento",           23,    8, Kind::Date,   column("DATAMOV")},
        {"Credor",                  31,   14, Kind::Text,   column("FORNECEDOR")},
        {"FonteExercicio",          45,    1, Kind::Text,   column("FT_EXERCICIO")},
        {"Fonte",                   46,    3, Kind::Text,   column("TPPAGO")},
        {"Zero",                    49,    1, Kind::Number, constant("0")},
        {"ContaBancaria",           50,   12, Kind::Text,   column("CONTA")},
        {"Agencia",                 62,    6, Kind::Text,   column("AGENCIA")},
        {"Banco",                   68,    3, Kind::Text,   column("BANCO")},
        {"TipoContaCorrente",       71,    1, Kind::Text,   column("TIPO_CC")},
        {"Valor",                   72,   16, Kind::Money,  column("VALOR"), V},
        {"Historico",               88,  500, Kind::Text,   column("HISTORICO")},
        {"CodigoSagres",           588,    8, Kind::Text,   column("CODIGO_SAGRES")},
        {"Zeros",                  596,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Shares its layout name with layoutExtraOrcamentaria2019 but little of its structure: there is no
// movement identifier, date, creditor or bank account, and a launch type and a 6-digit period
// appear instead. ContaPcasp keeps its width of 9 and its column but starts at 7, not 14. The
// tables are too far apart to derive one from the other, so each is maintained on its own.
const RecordLayout& layoutExtraOrcamentaria2018()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("ExtraOrcamentaria"), 44, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"ContaPcasp",               7,    9, Kind::Text,   column("CONTABIL_PCASP")},
        {"TipoLancamento",          16,    1, Kind::Number, column("TPLANCAMENTO")},
        {"Valor",                   17,   16, Kind::Money,  column("VALOR"), V},
        {"Competencia",             33,    6, Kind::Number, column("COMPETENCIA")},
        {"Zeros",                   39,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Two identifiers stand side by side and are easy to mix up: ESTORNO_ID at 7 names the movement
// being reversed, and ID at 14 names the reversal. Both are 7-digit numbers, so swapping them
// would still give a line of the right length. Historico takes 255 characters here, against 500 in
// layoutExtraOrcamentaria2019.
const RecordLayout& layoutEstornoExtraOrcamentaria()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("EstornoExtraOrcamentaria"), 305, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"IdEstornado",              7,    7, Kind::Number, column("ESTORNO_ID")},
        {"Id",                      14,    7, Kind::Number, column("ID")},
        {"DataEstorno",             21,    8, Kind::Date,   column("DATAMOV")},
        {"Valor",                   29,   16, Kind::Money,  column("VALOR"), V},
        {"Historico",               45,  255, Kind::Text,   column("HISTORICO")},
        {"Zeros",                  300,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Two one-digit codes follow each other at 13 and 14, the kind of transfer first and the launch
// type second. Exchanging them would leave the length of 36 unchanged, so a length check would not
// notice. Both units are 6 characters wide, the reporting one at 1 and the partner at 7.
const RecordLayout& layoutTransferencia()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Transferencia"), 36, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"UnidadeParceira",          7,    6, Kind::Text,   column("UG_PARCEIRA")},
        {"TipoTransferencia",       13,    1, Kind::Number, column("TRANSFERENCIA")},
        {"TipoLancamento",          14,    1, Kind::Number, column("TPLANCAMENTO")},
        {"Valor",                   15,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros",                   31,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutPloaUnidadeOrcamentaria. The short fields near the end depend on fixed
// places: Cpf fills 122 to 132, TipoAto is at 133 and Poder at 134. Dropping the 11 blanks of an
// empty Cpf would move Poder to 123. Orgao reads CODIGO here, while the expense tables read a
// column named ORGAO.
const RecordLayout& layoutUnidadeOrcamentaria()
{
    // An empty CPF or kind of act keeps its blanks: the line keeps its length.
    // clang-format off
    static const RecordLayout l{QStringLiteral("UnidadeOrcamentaria"), 140, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Orgao",                    7,    5, Kind::Text,   column("CODIGO")},
        {"Descricao",               12,   50, Kind::Text,   column("DESCR")},
        {"Responsavel",             62,   60, Kind::Text,   column("RESPONSAVEL")},
        {"Cpf",                    122,   11, Kind::Text,   column("CPF")},
        {"TipoAto",                133,    1, Kind::Text,   column("TIPOATO")},
        {"Poder",                  134,    1, Kind::Text,   column("PODER")},
        {"Zeros",                  135,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutPloaPrograma. The programme code is of kind Code, whereas
// layoutEmpenhos2019 writes its Programa as Text with the same width of 4; the kind belongs to the
// table and should not be assumed from the field name. Objetivo runs from 81 to 230, followed by a
// two-digit number at 231.
const RecordLayout& layoutProgramas()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Programas"), 238, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Programa",                 7,    4, Kind::Code,   column("CODIGO")},
        {"Descricao",               11,   70, Kind::Text,   column("DESCR")},
        {"Objetivo",                81,  150, Kind::Text,   column("OBJETIVO")},
        {"ObjetivoMilenio",        231,    2, Kind::Number, column("OBJMILENIO")},
        {"Zeros",                  233,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutPloaAcao. It starts like layoutProgramas, with a 4-character CODIGO at 7
// and a 70-character DESCR at 11, but position 81 then holds a one-digit type. The long text after
// it therefore starts at 82 and ends at 231, one place later than in the programme record.
const RecordLayout& layoutAcao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Acao"), 287, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Acao",                     7,    4, Kind::Code,   column("CODIGO")},
        {"Descricao",               11,   70, Kind::Text,   column("DESCR")},
        {"TipoAcao",                81,    1, Kind::Number, column("TIPOACAO")},
        {"Meta",                    82,  150, Kind::Text,   column("DESCRICAOMETA")},
        {"Medida",                 232,   50, Kind::Text,   column("MEDIDA")},
        {"Zeros",                  282,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutPloaDotacao. Through NaturezaDespesa it has the positions of
// layoutEmpenhos2019, but the classification fields are Code here and Text there, and the year
// comes from ANOLOA. From 41 on they part: a constant 1 stands directly before Fonte, where the
// commitment record has Subelemento. The zero blocks need separate names because the derived table
// removes them one at a time.
const RecordLayout& layoutDotacao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Dotacao"), 66, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("ANOLOA")},
        {"Orgao",                   11,    5, Kind::Code,   column("ORGAO")},
        {"Funcao",                  16,    2, Kind::Code,   column("FUNCAO")},
        {"Subfuncao",               18,    3, Kind::Code,   column("SUBFUNCAO")},
        {"Programa",                21,    4, Kind::Code,   column("PROGRAMA")},
        {"Acao",                    25,    4, Kind::Code,   column("ACAO")},
        {"Zeros1",                  29,    6, Kind::Number, constant("000000")},
        {"NaturezaDespesa",         35,    6, Kind::Code,   column("NATDESP")},
        {"Um",                      41,    1, Kind::Text,   constant("1")},
        {"Fonte",                   42,    3, Kind::Code,   column("FONTE")},
        {"Valor",                   45,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros2",                  61,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// ANO is read twice, for the year at 7 and for the year of the act at 39, so the two always agree
// within a line. The first 34 characters follow layoutDotacao, apart from the year's column. The
// act's data then takes 11 characters, 4 + 4 + 1 + 2 from 35 to 45, which moves NaturezaDespesa
// from 35 to 46 and Valor from 45 to 56.
const RecordLayout& layoutAtualizacaoOrcamentaria()
{
    // The act's number as stored, blanks after a shorter one; a letter's
    // line of a kind the court has no code for carries two blanks.
    // clang-format off
    static const RecordLayout l{QStringLiteral("AtualizacaoOrcamentaria"), 77, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("ANO")},
        {"Orgao",                   11,    5, Kind::Code,   column("ORGAO")},
        {"Funcao",                  16,    2, Kind::Code,   column("FUNCAO")},
        {"Subfuncao",               18,    3, Kind::Code,   column("SUBFUNCAO")},
        {"Programa",                21,    4, Kind::Code,   column("PROGRAMA")},
        {"Acao",                    25,    4, Kind::Code,   column("ACAO")},
        {"Zeros1",                  29,    6, Kind::Number, constant("000000")},
        {"NumeroAto",               35,    4, Kind::Code,   column("NUMERO")},
        {"AnoAto",                  39,    4, Kind::Number, column("ANO")},
        {"TipoAto",                 43,    1, Kind::Number, column("TIPOATO")},
        {"TipoCredito",             44,    2, Kind::Text,   column("CREDITO")},
        {"NaturezaDespesa",         46,    6, Kind::Code,   column("NDESP")},
        {"Um",                      52,    1, Kind::Text,   constant("1")},
        {"Fonte",                   53,    3, Kind::Code,   column("FONTE")},
        {"Valor",                   56,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros2",                  72,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The layout name is spelled DecretoseOficios, unlike the function, so code that matches on the
// name must use that spelling. As in layoutAtualizacaoOrcamentaria, ANO feeds two fields, here at
// 7 and at 15, but both are Code in this table and Number in that one. Lei and Data are each 8
// wide and adjacent, at 19 and 27, and differ in kind.
const RecordLayout& layoutDecretosOficios()
{
    // Number, year, law and letter as stored, blanks after a shorter one
    // (also where no budget law is registered).
    // clang-format off
    static const RecordLayout l{QStringLiteral("DecretoseOficios"), 41, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Code,   column("ANO")},
        {"NumeroAto",               11,    4, Kind::Code,   column("NUMERO")},
        {"AnoAto",                  15,    4, Kind::Code,   column("ANO")},
        {"Lei",                     19,    8, Kind::Code,   column("LEI")},
        {"Data",                    27,    8, Kind::Date,   column("DATA")},
        {"TipoAto",                 35,    1, Kind::Number, column("TIPOATO")},
        {"Zeros",                   36,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// Base table for layoutPloaReceitaPrevista. A constant 1 at 21 stands directly before the
// 3-character Fonte at 22, as in layoutDotacao. The launch type reads TIPO_LANC, while
// layoutReceitaOrcamentaria reads TPLANCAMENTO for a field of the same name.
const RecordLayout& layoutReceitaPrevista()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("ReceitaPrevista"), 47, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Exercicio",                7,    4, Kind::Number, column("ANO")},
        {"CodigoReceita",           11,   10, Kind::Code,   column("CODIGOSTN")},
        {"Um",                      21,    1, Kind::Text,   constant("1")},
        {"Fonte",                   22,    3, Kind::Code,   column("FONTE")},
        {"TipoLancamento",          25,    1, Kind::Number, column("TIPO_LANC")},
        {"Valor",                   26,   16, Kind::Money,  column("VALOR"), V},
        {"Zeros",                   42,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// First of the five Ploa variants, which reuse a budget table without its blocks of constant zeros
// and give it a new name. No field is added or renamed, so the same source columns serve both
// versions.
const RecordLayout& layoutPloaUnidadeOrcamentaria()
{
    // An empty replacement list removes the field instead of exchanging it. Zeros is the last row,
    // so no other start is affected and the record ends with Poder: 140 - 6 = 134.
    static const RecordLayout l = trocarCampos(layoutUnidadeOrcamentaria(), QStringLiteral("Zeros"),
                                               QStringLiteral("Zeros"), {}, QStringLiteral("PloaUnidadeOrcamentaria"));
    return l;
}

// Keeps the layoutProgramas fields in place and ends the record with ObjetivoMilenio, so the
// length falls from 238 to 232. The separate name distinguishes it from the base in the list
// returned by layoutsSagres.
const RecordLayout& layoutPloaPrograma()
{
    static const RecordLayout l = trocarCampos(layoutProgramas(), QStringLiteral("Zeros"), QStringLiteral("Zeros"), {},
                                               QStringLiteral("PloaPrograma"));
    return l;
}

// Without the closing zeros the record ends with Medida, a text field, at 287 - 6 = 281. Its
// trailing blanks are then the end of the line, and trimming them would shorten the record.
const RecordLayout& layoutPloaAcao()
{
    static const RecordLayout l =
        trocarCampos(layoutAcao(), QStringLiteral("Zeros"), QStringLiteral("Zeros"), {}, QStringLiteral("PloaAcao"));
    return l;
}

// The only variant here made in two steps. Both zero blocks must go, but six fields lie between
// them, from NaturezaDespesa to Valor with the constant and the source among them, and those have
// to stay.
const RecordLayout& layoutPloaDotacao()
{
    // The inner call takes out Zeros1 in the middle, which shifts what follows back by 6:
    // NaturezaDespesa from 35 to 29 and Valor from 45 to 39. The outer call then drops Zeros2,
    // leaving 66 - 6 - 6 = 54 characters. Zeros2 is found by name, so its shifted start does not
    // matter. Only the outer call passes the new name, because the inner result is just an
    // intermediate value.
    static const RecordLayout l =
        trocarCampos(trocarCampos(layoutDotacao(), QStringLiteral("Zeros1"), QStringLiteral("Zeros1"), {}),
                     QStringLiteral("Zeros2"), QStringLiteral("Zeros2"), {}, QStringLiteral("PloaDotacao"));
    return l;
}

// The record ends with the amount once the zeros are gone, at 47 - 6 = 41. The amount keeps the
// separator given in layoutReceitaPrevista because its row is taken over from there and not
// written again.
const RecordLayout& layoutPloaReceitaPrevista()
{
    static const RecordLayout l = trocarCampos(layoutReceitaPrevista(), QStringLiteral("Zeros"),
                                               QStringLiteral("Zeros"), {}, QStringLiteral("PloaReceitaPrevista"));
    return l;
}

// Settlement record without the payroll group. Unlike the Ploa variants it keeps its closing zeros
// and loses a field from the middle.
const RecordLayout& layoutLiquidacaoRestos()
{
    // Removing the 10 characters of GrupoFolha at 151 brings Zeros forward from 161 to 151 and
    // shortens the record from 166 to 156. The columns asked for are those of layoutLiquidacao
    // less GRUPOFOLHA.
    static const RecordLayout l = trocarCampos(layoutLiquidacao(), QStringLiteral("GrupoFolha"),
                                               QStringLiteral("GrupoFolha"), {}, QStringLiteral("LiquidacaoRestos"));
    return l;
}

// Base table for layoutRestosInscritos2021. Codes are mostly followed by their descriptions, so
// the line needs no lookup in other records, at the price of 3329 characters. The position before
// Fonte is a constant 2, where layoutEmpenhos2019 and layoutDotacao have a constant 1.
// DescricaoElemento reads DESCR_NDESP, not a column named after the element. The three amounts
// come from separate columns; nothing in the table makes the total equal the processed and
// unprocessed parts.
const RecordLayout& layoutRestosInscritos2019()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RestosInscritos"), 3329, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"NomeEntidade",             7,  250, Kind::Text,   column("RAZSOC")},
        {"Exercicio",              257,    4, Kind::Text,   column("ANO")},
        {"Orgao",                  261,    5, Kind::Text,   column("ORGAO")},
        {"DescricaoOrgao",         266,  250, Kind::Text,   column("DESCR_ORGAO")},
        {"Funcao",                 516,    2, Kind::Text,   column("FUNCAO")},
        {"DescricaoFuncao",        518,  100, Kind::Text,   column("DESCR_FUNCAO")},
        {"Subfuncao",              618,    3, Kind::Text,   column("SUBFUNCAO")},
        {"DescricaoSubfuncao",     621,  100, Kind::Text,   column("DESCR_SUBFUNCAO")},
        {"Programa",               721,    4, Kind::Text,   column("PROGRAMA")},
        {"DescricaoPrograma",      725,  300, Kind::Text,   column("DESCR_PROGRAMA")},
        {"Acao",                  1025,    4, Kind::Text,   column("ACAO")},
        {"DescricaoAcao",         1029,  500, Kind::Text,   column("DESCR_ACAO")},
        {"Natureza",              1529,    6, Kind::Text,   column("NATUREZA")},
        {"Categoria",             1535,    1, Kind::Text,   column("CATEGORIA")},
        {"DescricaoCategoria",    1536,   50, Kind::Text,   column("DESCR_CATEGORIA")},
        {"Grupo",                 1586,    1, Kind::Text,   column("GRUPO")},
        {"DescricaoGrupo",        1587,   50, Kind::Text,   column("DESCR_GRUPO")},
        {"Modalidade",            1637,    2, Kind::Text,   column("MODALIDADE")},
        {"DescricaoModalidade",   1639,  100, Kind::Text,   column("DESCR_MODALIDADE")},
        {"Elemento",              1739,    2, Kind::Text,   column("ELEMENTO")},
        {"DescricaoElemento",     1741,  100, Kind::Text,   column("DESCR_NDESP")},
        {"Subelemento",           1841,    2, Kind::Text,   column("SUBELEMENTO")},
        {"DescricaoSubelemento",  1843,  100, Kind::Text,   column("DESCR_SUBELEMENTO")},
        {"NumeroEmpenho",         1943,    7, Kind::Number, column("NEMP")},
        {"DataEmpenho",           1950,    8, Kind::Date,   column("DATA")},
        {"Credor",                1958,   14, Kind::Text,   column("FORNECEDOR")},
        {"NomeCredor",            1972,  150, Kind::Text,   column("NOME_CREDOR")},
        {"Dois",                  2122,    1, Kind::Number, constant("2")},
        {"Fonte",                 2123,    3, Kind::Text,   column("FONTE")},
        {"DescricaoFonte",        2126,  150, Kind::Text,   column("DESCR_FONTE")},
        {"Historico",             2276, 1000, Kind::Text,   column("HISTORICO")},
        {"Valor",                 3276,   16, Kind::Money,  column("VALOR_RP"), V},
        {"ValorProcessado",       3292,   16, Kind::Money,  column("VALOR_RP_P"), V},
        {"ValorNaoProcessado",    3308,   16, Kind::Money,  column("VALOR_RP_NP"), V},
        {"Zeros",                 3324,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// As with layoutEmpenhos2020, Subelemento widens to 3 characters, but here it stays Text and keeps
// its column, SUBELEMENTO. The same data can therefore feed both versions, provided the value
// suits the width in use.
const RecordLayout& layoutRestosInscritos2021()
{
    // The extra character falls in the middle of the record: Subelemento stays at 1841,
    // DescricaoSubelemento moves from 1843 to 1844, each later field also moves by one, and the
    // length becomes 3330. Reading such a line with the 2019 starts would be off by one from that
    // description to the end.
    static const RecordLayout l =
        trocarCampos(layoutRestosInscritos2019(), QStringLiteral("Subelemento"), QStringLiteral("Subelemento"),
                     {{QStringLiteral("Subelemento"), 3, Kind::Text, column(QStringLiteral("SUBELEMENTO"))}});
    return l;
}

// Returns a new vector on each call, but its pointers lead to the shared tables, so the caller
// must not delete them. For the tables built above, the addresses stay the same between calls and
// remain valid until static objects are destroyed at exit. No entry is null, since each is the
// address of a returned reference.
std::vector<const RecordLayout*> layoutsSagres()
{
    // Calling every function here builds the tables not yet in use, so the first call bears that
    // cost. The list is kept by hand: a new layout function does not appear in it until it is
    // added. Names are not a unique key, because both layoutExtraOrcamentaria2018 and
    // layoutExtraOrcamentaria2019 are called ExtraOrcamentaria; a search by name alone would stop
    // at the 2018 table, which comes first.
    return {&layoutRestosInscritos2019(),
            &layoutRestosInscritos2021(),
            &layoutEmpenhos2019(),
            &layoutEmpenhos2020(),
            &layoutEstorno(),
            &layoutLiquidacao(),
            &layoutEstornoLiquidacao(),
            &layoutLiquidacaoRestos(),
            &layoutPagamentos(),
            &layoutEstornoPagamento2019(),
            &layoutEstornoPagamento2020(),
            &layoutEstornoPagamentoRestos(),
            &layoutRetencao(),
            &layoutEstornoRetencao2018(),
            &layoutEstornoRetencao2019(),
            &layoutEstornoRetencaoRestos(),
            &layoutReceitaOrcamentaria(),
            &layoutExtraOrcamentaria2018(),
            &layoutExtraOrcamentaria2019(),
            &layoutEstornoExtraOrcamentaria(),
            &layoutTransferencia(),
            &layoutUnidadeOrcamentaria(),
            &layoutProgramas(),
            &layoutAcao(),
            &layoutDotacao(),
            &layoutAtualizacaoOrcamentaria(),
            &layoutDecretosOficios(),
            &layoutReceitaPrevista(),
            &layoutPloaUnidadeOrcamentaria(),
            &layoutPloaPrograma(),
            &layoutPloaAcao(),
            &layoutPloaDotacao(),
            &layoutPloaReceitaPrevista(),
            &layoutConciliacaoBancaria(),
            &layoutSaldoMensal(),
            &layoutLancamentoContabil(),
            &layoutDiarioFinanceiro(),
            &layoutCadastroContaBancaria(),
            &layoutRelacionamentoCCorrenteFontePagadora(),
            &layoutRelacionamentoExtra(),
            &layoutFornecedoresCpf(),
            &layoutFornecedoresCnpj(),
            &layoutOrdenador(),
            &layoutCodigoAgrupamentoFolhaPagamento(),
            &layoutRelacionamentoLiquidacaoFolha(),
            &layoutRelacionamentoEmpenhoObra(),
            &layoutRelacionamentoEmpenhoLicitacao(),
            &layoutRelacionamentoEmpenhoTipoMeta()};
}

} // namespace tavrin
