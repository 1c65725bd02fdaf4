#include "exports/sagres/LayoutsSagres.h"

// The files of the monthly balance beside the budget's movements: the bank
// accounts and their reconciliation, the registries the court joins the
// movements on, and the journals.
namespace tavrin {

// The account is written whole: number, branch and bank code padded to
// their widths, so every field keeps its place.
const RecordLayout& layoutConciliacaoBancaria()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("ConciliacaoBancaria"), 235, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Zero",                     7,    1, Kind::Number, constant("0")},
        {"ContaBancaria",            8,   12, Kind::Text,   column("CONTA")},
        {"Agencia",                 20,    6, Kind::Text,   column("AGENCIA")},
        {"Banco",                   26,    3, Kind::Text,   column("BANCO")},
        {"Codigo",                  29,    8, Kind::Number, column("CODIGO")},
        {"Tipo",                    37,    1, Kind::Text,   column("TIPO")},
        {"Descricao",               38,  150, Kind::Text,   column("DESCRICAO")},
        {"DataDocumento",          188,    8, Kind::Date,   column("DTDOCUMENTO")},
        {"Cheque",                 196,    6, Kind::RightFilledCode, column("CHEQUE")},
        {"Documento",              202,   11, Kind::ZeroFilledCode, column("DOCUMENTO")},
        {"Valor",                  213,   16, Kind::Money,  column("VALOR"), kSeparadorValorSagres},
        {"TipoContaCorrente",      229,    1, Kind::Text,   column("TIPO_CC")},
        {"Zeros",                  230,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutSaldoMensal()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("SaldoMensal"), 51, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Zero",                     7,    1, Kind::Number, constant("0")},
        {"ContaBancaria",            8,   12, Kind::Text,   column("CONTA")},
        {"Agencia",                 20,    6, Kind::Text,   column("AGENCIA")},
        {"Banco",                   26,    3, Kind::Text,   column("BANCO")},
        {"Saldo",                   29,   16, Kind::Money,  column("VALOR"), kSeparadorValorSagres},
        {"TipoContaCorrente",       45,    1, Kind::Text,   column("TIPO_CC")},
        {"Zeros",                   46,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The account as the bank files write it: number, branch and bank padded
// to their widths, so every field keeps its place; here the situation
// ("1" active) comes before the bank.
const RecordLayout& layoutCadastroContaBancaria()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("CadastroContaBancaria"), 96, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Zero",                     7,    1, Kind::Number, constant("0")},
        {"ContaBancaria",            8,   12, Kind::Text,   column("CONTA")},
        {"Situacao",                20,    1, Kind::Text,   column("CA")},
        {"Banco",                   21,    3, Kind::Text,   column("BANCO")},
        {"Agencia",                 24,    6, Kind::Text,   column("AGENCIA")},
        {"Descricao",               30,   60, Kind::Text,   column("DESCRICAO")},
        {"TipoContaCorrente",       90,    1, Kind::Text,   column("TIPO_CC")},
        {"Zeros",                   91,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutRelacionamentoCCorrenteFontePagadora()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoCCorrenteFontePagadora"), 39, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Zero",                     7,    1, Kind::Number, constant("0")},
        {"ContaBancaria",            8,   12, Kind::Text,   column("CONTA")},
        {"Agencia",                 20,    6, Kind::Text,   column("AGENCIA")},
        {"Banco",                   26,    3, Kind::Text,   column("BANCO")},
        {"FonteExercicio",          29,    1, Kind::Number, column("FT_EXERCICIO")},
        {"Fonte",                   30,    3, Kind::Code,   column("TPPAGO")},
        {"TipoContaCorrente",       33,    1, Kind::Text,   column("TIPO_CC")},
        {"Zeros",                   34,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutRelacionamentoExtra()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoExtra"), 29, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"ContaPcasp",               7,    9, Kind::Code,   column("CONTABIL_PCASP")},
        {"CodigoSagres",            16,    8, Kind::Code,   column("CODIGO_SAGRES")},
        {"Zeros",                   24,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The document as registered; a CNPJ's line is three characters longer.
const RecordLayout& layoutFornecedoresCpf()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Fornecedores"), 104, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"CpfCnpj",                  7,   11, Kind::Code,   column("CPFCNPJ")},
        {"Nome",                    18,   80, Kind::Text,   column("NOME")},
        {"TipoCredor",              98,    1, Kind::Text,   column("TIPOCREDOR")},
        {"Zeros",                   99,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutFornecedoresCnpj()
{
    static const RecordLayout l =
        trocarCampos(layoutFornecedoresCpf(), QStringLiteral("CpfCnpj"), QStringLiteral("CpfCnpj"),
                     {{QStringLiteral("CpfCnpj"), 14, Kind::Code, column(QStringLiteral("CPFCNPJ"))}});
    return l;
}

const RecordLayout& layoutOrdenador()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("Ordenador"), 73, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Cpf",                      7,   11, Kind::Code,   column("CPF")},
        {"Nome",                    18,   50, Kind::Text,   column("NOME")},
        {"Zeros",                   68,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutCodigoAgrupamentoFolhaPagamento()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("CodigoAgrupamentoFolhaPagamento"), 102, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Codigo",                   7,   10, Kind::Number, column("CODIGO")},
        {"Descricao",               17,   80, Kind::Text,   column("DESCRICAO")},
        {"Zeros",                   97,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The payroll group as the liquidation file writes it.
const RecordLayout& layoutRelacionamentoLiquidacaoFolha()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento"), 41, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Orgao",                    7,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           12,    7, Kind::Number, column("EMPENHO")},
        {"NumeroLiquidacao",        19,    7, Kind::Number, column("CODIGO")},
        {"GrupoFolha",              26,   10, Kind::Text,   column("GRUPOFOLHA")},
        {"Zeros",                   36,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

// The work's and the procurement's numbers as the commitment file writes
// them (zeros on the left), so the court joins the two files on them.
const RecordLayout& layoutRelacionamentoEmpenhoObra()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoEmpenhoObra"), 38, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Orgao",                    7,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           12,    7, Kind::Number, column("NEMP")},
        {"UnidadeGestoraObra",      19,    6, Kind::Text,   column("UND_GESTORA_OBRA")},
        {"NumeroObra",              25,    8, Kind::Number, column("NUMEROOBRA")},
        {"Zeros",                   33,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutRelacionamentoEmpenhoLicitacao()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoEmpenhoLicitacao"), 41, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Orgao",                    7,    5, Kind::Text,   column("ORGAO")},
        {"NumeroEmpenho",           12,    7, Kind::Number, column("NEMP")},
        {"UnidadeGestoraLicitacao", 19,    6, Kind::Text,   column("UND_GESTORA_LICI")},
        {"NumeroLicitacao",         25,    9, Kind::Number, column("NUMEROLICI")},
        {"TipoLicitacao",           34,    2, Kind::Number, column("TPLICI")},
        {"Zeros",                   36,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutRelacionamentoEmpenhoTipoMeta()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("RelacionamentoEmpenhoTipoMeta"), 23, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"Orgao",                    7,    5, Kind::Text,   column("ORGAO")},
        {"Exercicio",               12,    4, Kind::Number, column("ANOLOA")},
        {"NumeroEmpenho",           16,    7, Kind::Number, column("NEMP")},
        {"TipoMeta",                23,    1, Kind::Text,   column("TPMETA")},
    }};
    // clang-format on
    return l;
}

// A journal line carries the pieces of its commitment's classification
// (budget year, organ, number) in blanks when the line has none.
const RecordLayout& layoutLancamentoContabil()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("LancamentoContabil"), 95, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"DiarioFinanceiro",         7,    8, Kind::Number, column("DIARIO_FIN")},
        {"ContaContabil",           15,    9, Kind::Number, column("CONTABIL")},
        {"DebitoCredito",           24,    1, Kind::Number, column("DC")},
        {"Valor",                   25,   16, Kind::Money,  column("VALOR"), kSeparadorValorSagres},
        {"Brancos",                 41,   30, Kind::Text,   constant("")},
        {"Zeros1",                  71,    2, Kind::Number, constant("00")},
        {"Extra",                   73,    1, Kind::Text,   column("EXTRA")},
        {"AnoEmpenho",              74,    4, Kind::Text,   column("ANO_EMPENHO")},
        {"OrgaoEmpenho",            78,    5, Kind::Text,   column("ORGAO_EMPENHO")},
        {"NumeroEmpenho",           83,    7, Kind::Text,   column("NUMERO_EMPENHO")},
        {"Zeros2",                  90,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

const RecordLayout& layoutDiarioFinanceiro()
{
    // clang-format off
    static const RecordLayout l{QStringLiteral("DiarioFinanceiro"), 180, {
        //  field                 start width kind           source
        {"UnidadeGestora",           1,    6, Kind::Text,   column("UND_GESTORA")},
        {"DiarioFinanceiro",         7,    8, Kind::Number, column("DIARIO_FIN")},
        {"Data",                    15,    8, Kind::Date,   column("DATA")},
        {"Tipo",                    23,    1, Kind::Number, column("TIPO")},
        {"TipoMovimento",           24,    1, Kind::Number, column("TPMOVIMENTO")},
        {"Historico",               25,  150, Kind::Text,   column("HISTORICO")},
        {"Zeros",                  175,    6, Kind::Number, constant("000000")},
    }};
    // clang-format on
    return l;
}

} // namespace tavrin
