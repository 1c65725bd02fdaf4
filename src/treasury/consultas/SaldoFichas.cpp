#include "treasury/consultas/SaldoFichas.h"

#include "db/Database.h"
#include "db/Query.h"
#include "planning/SqlDotacao.h"

namespace tavrin {

namespace {

// The first arg call takes nine strings and fills %1 to %9 in one pass; the second fills what is
// left, %10 to %13. The key list goes into both places marked %1, so the rows are sorted by the
// same columns that are selected. The inserted SQL must not contain a % followed by a digit,
// because the second call would take it for a marker. The S transfers land in VALOR_REMANDEB,
// which figurasFicha adds, and the A transfers in VALOR_REMANCRED, which it subtracts.
QString sqlFichas()
{
    using namespace sqldot;
    return QStringLiteral(R"(
select d.SEQUENCIA, %1, d.VL_LEIATUAL, %2 VL_EMP, %3 VL_ANUEMP,
       %4 VALOR_SUP, %5 VALOR_ESP, %6 VALOR_EXT, %7 VALOR_ANU, %8 VALOR_REMANDEB, %9 VALOR_REMANCRED,
       %10 VL_LIQ, %11 VL_ESTLIQ, %12 VL_PAGO, %13 VL_ESTPAGO
  from TBLOADESPESAS d
 where d.ANOLOA = :ano
 order by %1)")
        .arg(chave(QStringLiteral("d")), somaEmpenhado(QStringLiteral("d")), somaAnulado(QStringLiteral("d")),
             somaDecreto(QStringLiteral("d"), QStringLiteral("S")),
             somaDecreto(QStringLiteral("d"), QStringLiteral("E")),
             somaDecreto(QStringLiteral("d"), QStringLiteral("X")),
             somaDecreto(QStringLiteral("d"), QStringLiteral("A")),
             somaRemanejamento(QStringLiteral("d"), QStringLiteral("S")),
             somaRemanejamento(QStringLiteral("d"), QStringLiteral("A")))
        .arg(somaLiquidado(QStringLiteral("d")), somaEstornoLiq(QStringLiteral("d")), somaPago(QStringLiteral("d"), 1),
             somaPago(QStringLiteral("d"), 2));
}

const QString kSqlDecretos = QStringLiteral(R"(
select NUMERO, DATA, TIPO, VALOR from TBDECRETO
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
   and NDESP = :ndesp and FONTE = :fonte
 order by NUMERO, DATA)");

// RDB$DATABASE has exactly one row, so the query returns one row even when no code matches; a
// missing code gives null in its own column without losing the others. "first 1" keeps a subquery
// from failing when a code is found more than once.
const QString kSqlDescricoes = QStringLiteral(R"(
select (select first 1 DESCR from TBORGAO where CODIGO = :orgao) ORGAO,
       (select first 1 DESCR from TBACAO where CODIGO = :acao) ACAO,
       (select first 1 DESCR from TBNDESP where CODIGO = :ndesp) NDESP,
       (select first 1 DESCR from TBFONTE where CODIGO = :fonte and ATIVA = 'S' and VERSAO = :versao) FONTE
  from RDB$DATABASE)");

} // namespace

// No eof test is needed, as the query yields one row. A versaoFonte that is empty or not a number
// becomes 0 through toInt.
DescricoesFicha descricoesFicha(db::Database& banco, const LinhaFicha& l, const QString& versaoFonte)
{
    db::Query q(banco);
    q.setSql(kSqlDescricoes);
    q.bind({{QStringLiteral("orgao"), l.ORGAO},
            {QStringLiteral("acao"), l.ACAO},
            {QStringLiteral("ndesp"), l.NDESP},
            {QStringLiteral("fonte"), l.FONTE},
            {QStringLiteral("versao"), versaoFonte.trimmed().toInt()}});
    q.open();
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    // The order must follow the members of DescricoesFicha: NDESP fills natureza.
    return {t("ORGAO"), t("ACAO"), t("NDESP"), t("FONTE")};
}

// With a law value of 1000, VALOR_SUP 200 and VALOR_ANU 50, autorizada is 1150. Commitments of 600
// less 100 annulled give empenhada 500, payments of 300 less 20 reversed give paga 280, so aPagar
// is 220 and saldo is 650.
FigurasFicha figurasFicha(const LinhaFicha& l)
{
    FigurasFicha f;
    f.autorizada =
        l.VL_LEIATUAL + l.VALOR_SUP + l.VALOR_ESP + l.VALOR_EXT + l.VALOR_REMANDEB - l.VALOR_ANU - l.VALOR_REMANCRED;
    f.empenhada = l.VL_EMP - l.VL_ANUEMP;
    f.liquidada = l.liquidado - l.estornoLiquidacao;
    f.paga = l.pago - l.estornoPagamento;
    // Measured from the commitment, not the liquidation, so it includes amounts not yet
    // liquidated.
    f.aPagar = f.empenhada - f.paga;
    f.saldo = f.autorizada - f.empenhada;
    return f;
}

int larguraFiltroFicha(FiltroFicha f)
{
    switch (f) {
    case FiltroFicha::Orgao:
        return 5;
    case FiltroFicha::Acao:
        return 4;
    case FiltroFicha::Natureza:
        return 10;
    }
    // Reached only by a value outside the enum; with no default in the switch, a compiler can warn
    // about a choice added without a width.
    return 4;
}

void SaldoFichas::carregar(db::Database& banco, int ano)
{
    db::Query q(banco);
    q.setSql(sqlFichas());
    q.bind(QStringLiteral("ano"), QString::number(ano));
    q.open();
    // Cleared after open, so if the query throws, the previous lists are still in place.
    todas_.clear();
    for (; !q.eof(); q.next()) {
        // Codes are trimmed because filtrar compares them exactly; trailing padding from the
        // database would make every comparison fail.
        auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
        auto v = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
        LinhaFicha l;
        l.SEQUENCIA = q.field(QStringLiteral("SEQUENCIA")).asInt();
        l.ORGAO = t("ORGAO");
        l.FUNCAO = t("FUNCAO");
        l.SUBFUNCAO = t("SUBFUNCAO");
        l.PROGRAMA = t("PROGRAMA");
        l.ACAO = t("ACAO");
        l.NDESP = t("NDESP");
        l.FONTE = t("FONTE");
        l.VL_LEIATUAL = v("VL_LEIATUAL");
        l.VL_EMP = v("VL_EMP");
        l.VL_ANUEMP = v("VL_ANUEMP");
        l.VALOR_SUP = v("VALOR_SUP");
        l.VALOR_ESP = v("VALOR_ESP");
        l.VALOR_EXT = v("VALOR_EXT");
        l.VALOR_ANU = v("VALOR_ANU");
        l.VALOR_REMANDEB = v("VALOR_REMANDEB");
        l.VALOR_REMANCRED = v("VALOR_REMANCRED");
        // The list columns VL_PAG and VL_ESTPAG keep their defaults; the payments go into these
        // separate members, which figurasFicha reads.
        l.liquidado = v("VL_LIQ");
        l.estornoLiquidacao = v("VL_ESTLIQ");
        l.pago = v("VL_PAGO");
        l.estornoPagamento = v("VL_ESTPAGO");
        todas_.push_back(l);
    }
    // A reload drops whatever filter was in force.
    visiveis_ = todas_;
}

// Starts again from todas_ on each call, so successive filters replace one another instead of
// narrowing the result.
void SaldoFichas::filtrar(FiltroFicha f, const QString& texto)
{
    visiveis_.clear();
    for (const LinhaFicha& l : todas_) {
        const QString& codigo = f == FiltroFicha::Orgao ? l.ORGAO : f == FiltroFicha::Acao ? l.ACAO : l.NDESP;
        // Without the isEmpty test, an empty text would keep the lines whose code is blank.
        if (!texto.isEmpty() && codigo == texto)
            visiveis_.push_back(l);
    }
}

void SaldoFichas::todos()
{
    visiveis_ = todas_;
}

// Takes the codes from the line as loaded, all seven of which must match. Returns an empty vector
// when the appropriation has no decree.
std::vector<DecretoFicha> decretosDaFicha(db::Database& banco, const LinhaFicha& l)
{
    db::Query q(banco);
    q.setSql(kSqlDecretos);
    q.bind({{QStringLiteral("orgao"), l.ORGAO},
            {QStringLiteral("funcao"), l.FUNCAO},
            {QStringLiteral("subfuncao"), l.SUBFUNCAO},
            {QStringLiteral("programa"), l.PROGRAMA},
            {QStringLiteral("acao"), l.ACAO},
            {QStringLiteral("ndesp"), l.NDESP},
            {QStringLiteral("fonte"), l.FONTE}});
    q.open();
    std::vector<DecretoFicha> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(QStringLiteral("NUMERO")).asString(), q.field(QStringLiteral("DATA")).asDate(),
                     q.field(QStringLiteral("TIPO")).asString(), q.field(QStringLiteral("VALOR")).asCurrency()});
    return r;
}

} // namespace tavrin
