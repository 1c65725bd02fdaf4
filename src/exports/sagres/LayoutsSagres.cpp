#include "exports/sagres/LayoutsSagres.h"

namespace tavrin {

namespace {

const QString& V = kSeparadorValorSagres;

// The table with one field's width and source changed and every later field
// moved by the difference.
RecordLayout comCampoAlterado(RecordLayout base, const QString& nome, int largura, Origem origem)
{
    int deslocamento = 0;
    for (CampoFixo& c : base.campos) {
        c.inicio += deslocamento;
        if (c.nome == nome) {
            deslocamento = largura - c.largura;
            c.largura = largura;
            c.origem = std::move(origem);
        }
    }
    base.comprimento += deslocamento;
    return base;
}

} // namespace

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

const RecordLayout& layoutEmpenhos2020()
{
    static const RecordLayout l =
        comCampoAlterado(layoutEmpenhos2019(), QStringLiteral("Subelemento"), 3, column(QStringLiteral("SUBELEMENTO")));
    return l;
}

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

std::vector<const RecordLayout*> layoutsSagres()
{
    return {&layoutEmpenhos2019(), &layoutEmpenhos2020(), &layoutEstorno()};
}

} // namespace tavrin
