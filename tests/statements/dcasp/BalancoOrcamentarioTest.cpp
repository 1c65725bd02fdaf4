// The Balanço Orçamentário (relatorio 1) over hand-written journals: every
// line against its amounts written as one SQL sum each (the statement's own
// definition), the totals, the balancing, and the small cases of each
// quadro.
#include "DemonstracoesTeste.h"

#include "shell/ListaCodigos.h"
#include "statements/dcasp/BalancoOrcamentario.h"

#include <QRandomGenerator>
#include <functional>

namespace tavrin::test {

namespace {

// The definition of each amount as the SQL sum of the journal it is, over
// the period and the managing units of a run.
class Definicao {
public:
    Definicao(db::Database& banco, const QString& fim, const QString& lista)
        : banco_(banco), cauda_(QStringLiteral(" and mmaa <= '%1'  and UND_GESTORA in (%2) ").arg(fim, lista))
    {}

    Currency soma(const QString& expressao, const QString& condicao) const
    {
        return banco_
            .value(QStringLiteral("select sum(%1) soma_valor from tbLanContabil where %2%3")
                       .arg(expressao, condicao, cauda_))
            .asCurrency();
    }
    static QString com(const QString& conta, const QString& filtro)
    {
        return filtro.isEmpty() ? conta : conta + QStringLiteral(" and ") + filtro;
    }
    Currency D(const QString& conta, const QString& filtro = {}) const
    {
        return soma(QStringLiteral("valor"), com(conta, QStringLiteral("DC = 1")) + and_(filtro));
    }
    Currency C(const QString& conta, const QString& filtro = {}) const
    {
        return soma(QStringLiteral("valor"), com(conta, QStringLiteral("DC = 2")) + and_(filtro));
    }
    // Credits less debits.
    Currency S(const QString& conta, const QString& filtro = {}) const
    {
        return soma(QStringLiteral("valor * (case when DC = 2 then 1 else -1 end)"), com(conta, filtro));
    }
    // Debits less credits.
    Currency Sd(const QString& conta, const QString& filtro = {}) const
    {
        return soma(QStringLiteral("valor * (case when DC = 1 then 1 else -1 end)"), com(conta, filtro));
    }

private:
    static QString and_(const QString& f) { return f.isEmpty() ? f : QStringLiteral(" and ") + f; }
    db::Database& banco_;
    QString cauda_;
};

QString c(const char* conta)
{
    return QStringLiteral("contabil = '%1'").arg(QLatin1String(conta));
}
QString prefixo(const char* inicio)
{
    return QStringLiteral("substring(contabil from 1 for %1) = '%2'").arg(qstrlen(inicio)).arg(QLatin1String(inicio));
}
QString ref1(const char* a, const char* b = nullptr)
{
    return b ? QStringLiteral("substring(referencia from 1 for 1) in ('%1', '%2')")
                   .arg(QLatin1String(a), QLatin1String(b))
             : QStringLiteral("substring(referencia from 1 for 1) = '%1'").arg(QLatin1String(a));
}
QString ref2(const char* a, const char* b = nullptr)
{
    return b ? QStringLiteral("substring(referencia from 1 for 2) in ('%1', '%2')")
                   .arg(QLatin1String(a), QLatin1String(b))
             : QStringLiteral("substring(referencia from 1 for 2) = '%1'").arg(QLatin1String(a));
}
QString r5(const char* v)
{
    return QStringLiteral("substring(referencia from 5 for %1) = '%2'").arg(qstrlen(v)).arg(QLatin1String(v));
}
QString nd(const char* v)
{
    return QStringLiteral("substring(MSC_ND from 1 for %1) = '%2'").arg(qstrlen(v)).arg(QLatin1String(v));
}
const QString kOC =
    QStringLiteral("('21110020','81110020','21180160','81180160','21210020','81210020','21280160','81280160')");
// Capital revenue: a line without MSC_NR is not a credit operation.
const QString kForaOC = QStringLiteral("(MSC_NR is null or MSC_NR not in ") + kOC + QLatin1Char(')');

using Valores = std::array<std::optional<Currency>, 6>;

struct Esperado {
    QString chave;
    std::function<Valores(const Definicao&)> valores;
};

Valores receita(const Definicao& d, const QString& f, const QString& prevConta = {}, const QString& prevFiltro = {},
                const QString& g = {})
{
    Valores v;
    Currency a = d.D(c("521110000"), f);
    if (!prevConta.isEmpty())
        a -= d.C(prevConta, prevFiltro);
    Currency r = d.C(c("621200000"), f) - d.D(c("621200000"), f);
    if (!g.isEmpty())
        r = r - d.D(prefixo("6213"), g) + d.C(prefixo("6213"), g);
    v[1] = a;
    v[3] = a;
    v[4] = r;
    v[5] = r - a;
    return v;
}

Valores despesa(const Definicao& d, const QString& f, const QString& x)
{
    const QString emp = QStringLiteral("contabil in ('622130100','622130200','622130300','622130400','622130500',"
                                       "'622130600','622130700')");
    const QString liq = QStringLiteral("contabil in ('622130300','622130400','622130700')");
    Valores v;
    v[0] = d.D(c("522110100"), f);
    v[1] = *v[0] + d.D(c("522120100"), f) + d.D(c("522120201"), f) + d.D(c("522120301"), f) - d.C(c("522190400"), f);
    v[2] = d.S(emp, x);
    v[3] = d.S(liq, x);
    v[4] = d.S(c("622130400"), x);
    v[5] = *v[1] - *v[2];
    return v;
}

Valores rpnp(const Definicao& d, const QString& f, const QString& x)
{
    Valores v;
    v[0] = d.D(c("531200000"), f);
    v[1] = d.D(c("531100000"), f);
    v[2] = d.S(QStringLiteral("contabil in ('631300000','631400000')"), x);
    v[3] = d.S(c("631400000"), x);
    v[4] = d.C(c("631990000"), f);
    v[5] = *v[0] + *v[1] - *v[3] - *v[4];
    return v;
}

Valores rpp(const Definicao& d, const QString& f)
{
    Valores v;
    v[0] = d.D(c("532200000"), f);
    v[1] = d.D(c("532100000"), f);
    v[3] = d.C(c("632200000"), f) - d.D(c("632200000"), f);
    v[4] = d.C(c("632990000"), f);
    v[5] = *v[0] + *v[1] - *v[3] - *v[4];
    return v;
}

Valores zeros()
{
    return {Currency(), Currency(), Currency(), Currency(), Currency(), Currency()};
}

// The 69 lines in order; totals and the balanced lines are checked apart
// (empty function).
std::vector<Esperado> definicoes(Currency superavit)
{
    auto R = [](const char* k, std::function<Valores(const Definicao&)> f) { return Esperado{QLatin1String(k), f}; };
    auto oc = [](const QString& lista) {
        return [lista](const Definicao& d) { return receita(d, QStringLiteral("MSC_NR in (") + lista + u')'); };
    };
    return {
        R("1000000000",
          [](const Definicao& d) {
              return receita(d, ref1("1", "7"), prefixo("52112"), ref1("1", "7"), ref1("1", "7"));
          }),
        R("1100000000",
          [](const Definicao& d) { return receita(d, ref2("11", "71"), prefixo("52112"), ref2("11"), ref2("11")); }),
        R("1200000000", [](const Definicao& d) { return receita(d, ref2("12", "72")); }),
        R("1300000000",
          [](const Definicao& d) {
              return receita(d, ref2("13", "73"), prefixo("52112"), ref2("13"), ref2("13", "73"));
          }),
        R("1400000000", [](const Definicao& d) { return receita(d, ref2("14", "74")); }),
        R("1500000000", [](const Definicao& d) { return receita(d, ref2("15", "75")); }),
        R("1600000000", [](const Definicao& d) { return receita(d, ref2("16", "76")); }),
        R("1700000000",
          [](const Definicao& d) {
              return receita(d, ref2("17", "77"), c("521120101"), ref2("17", "77"), ref2("17", "77"));
          }),
        R("1900000000", [](const Definicao& d) { return receita(d, ref2("19", "79")); }),
        R("2000000000", [](const Definicao& d) { return receita(d, ref1("2", "8") + " and " + kForaOC); }),
        R("2100000000", [](const Definicao& d) { return receita(d, ref2("21", "81") + " and " + kForaOC); }),
        R("2200000000", [](const Definicao& d) { return receita(d, ref2("22", "82")); }),
        R("2300000000", [](const Definicao& d) { return receita(d, ref2("23", "83")); }),
        R("2400000000", [](const Definicao& d) { return receita(d, ref2("24", "84")); }),
        R("2900000000", [](const Definicao& d) { return receita(d, ref2("29", "89")); }),
        R("TOTAL III", {}),
        R("O.C. IV", oc(QStringLiteral("'21110020','81110020','21180160','81180160','21210020','81210020','21280160',"
                                       "'81280160'"))),
        R("O.C.", oc(QStringLiteral("'21110020','81110020','21180160','81180160'"))),
        R("O.C.", oc(QStringLiteral("'21110020','81110020'"))),
        R("O.C.", oc(QStringLiteral("'21180160','81180160'"))),
        R("O.C.", oc(QStringLiteral("'21210020','81210020','21280160','81280160'"))),
        R("O.C.", oc(QStringLiteral("'21210020','81210020'"))),
        R("O.C.", oc(QStringLiteral("'21280160','81280160'"))),
        R("TOTAL V", {}),
        R("DEF VI", {}),
        R("TOTAL VII", {}),
        R("SD ANT C.A", {}),
        R("9999000000",
          [](const Definicao& d) {
              Valores v;
              v[3] = Currency();
              v[4] = d.C(c("621200000"), QStringLiteral("substring(referencia from 1 for 4) = '9999'")) -
                     d.D(c("621200000"), QStringLiteral("substring(referencia from 1 for 4) = '9999'"));
              return v;
          }),
        R("SP FIN",
          [superavit](const Definicao& d) {
              Valores v;
              v[3] = superavit;
              v[4] = d.Sd(c("522130100"));
              return v;
          }),
        R("R.C.A.",
          [](const Definicao& d) {
              Valores v;
              v[4] = d.Sd(QStringLiteral("contabil in ('522120202','522120302','522120203','522120303')"));
              return v;
          }),
        R("3000000000", [](const Definicao& d) { return despesa(d, ref1("3"), nd("3")); }),
        R("3100000000", [](const Definicao& d) { return despesa(d, ref2("31"), nd("31")); }),
        R("3200000000", [](const Definicao& d) { return despesa(d, ref2("32"), nd("32")); }),
        R("3300000000", [](const Definicao& d) { return despesa(d, ref2("33"), nd("33")); }),
        R("4000000000", [](const Definicao& d) { return despesa(d, ref1("4"), nd("4")); }),
        R("4400000000", [](const Definicao& d) { return despesa(d, ref2("44"), nd("44")); }),
        R("4500000000", [](const Definicao& d) { return despesa(d, ref2("45"), nd("45")); }),
        R("4600000000", [](const Definicao& d) { return despesa(d, ref2("46"), nd("46")); }),
        R("9990000000",
          [](const Definicao& d) {
              return despesa(d, QStringLiteral("substring(MSC_FS from 3 for 3) = '999' and ") + nd("999999"),
                             nd("99") + QStringLiteral(" and MSC_FS = '99999'"));
          }),
        R("TOTAL XI", {}),
        R("A.D.R. XII", [](const Definicao&) { return zeros(); }),
        R("A.D.I.", [](const Definicao&) { return zeros(); }),
        R("D.M.I.", [](const Definicao&) { return zeros(); }),
        R("O.D.I.", [](const Definicao&) { return zeros(); }),
        R("A.D.E.", [](const Definicao&) { return zeros(); }),
        R("D.M.E", [](const Definicao&) { return zeros(); }),
        R("O.D.E.", [](const Definicao&) { return zeros(); }),
        R("TOTAL XIII", {}),
        R("SUP XIV", {}),
        R("TOTAL XV", {}),
        R("9970000000",
          [](const Definicao& d) {
              return despesa(d, nd("999999") + QStringLiteral(" and substring(MSC_FS from 3 for 3) = '997'"),
                             nd("99") + QStringLiteral(" and MSC_FS = '99997'"));
          }),
        R("RPNP300000", [](const Definicao& d) { return rpnp(d, r5("3"), nd("3")); }),
        R("RPNP310000", [](const Definicao& d) { return rpnp(d, r5("31"), nd("31")); }),
        R("RPNP320000", [](const Definicao& d) { return rpnp(d, r5("32"), nd("32")); }),
        R("RPNP330000", [](const Definicao& d) { return rpnp(d, r5("33"), nd("33")); }),
        R("RPNP400000", [](const Definicao& d) { return rpnp(d, r5("4"), nd("4")); }),
        R("RPNP440000", [](const Definicao& d) { return rpnp(d, r5("44"), nd("44")); }),
        R("RPNP450000", [](const Definicao& d) { return rpnp(d, r5("45"), nd("45")); }),
        R("RPNP460000", [](const Definicao& d) { return rpnp(d, r5("46"), nd("46")); }),
        R("TOTALRPNP", {}),
        R("RPP3000000", [](const Definicao& d) { return rpp(d, r5("3")); }),
        R("RPP3100000", [](const Definicao& d) { return rpp(d, r5("31")); }),
        R("RPP3200000", [](const Definicao& d) { return rpp(d, r5("32")); }),
        R("RPP3300000", [](const Definicao& d) { return rpp(d, r5("33")); }),
        R("RPP4000000", [](const Definicao& d) { return rpp(d, r5("4")); }),
        R("RPP4400000", [](const Definicao& d) { return rpp(d, r5("44")); }),
        R("RPP4500000", [](const Definicao& d) { return rpp(d, r5("45")); }),
        R("RPP4600000", [](const Definicao& d) { return rpp(d, r5("46")); }),
        R("TOTALRPP", {}),
    };
}

Valores soma(std::initializer_list<Valores> parcelas, std::initializer_list<int> colunas)
{
    Valores v;
    for (int k : colunas) {
        Currency t;
        for (const Valores& p : parcelas)
            t += p[k - 1].value_or(Currency());
        v[k - 1] = t;
    }
    return v;
}

class BalancoOrcamentario : public DemonstracoesTeste {
protected:
    // A journal that touches every filter of the statement: each account it
    // reads, with classifications, natures, credit-operation natures and
    // functions drawn from lists that hit and miss each line, in months
    // inside and after June and in three managing units.
    static void diarioVariado()
    {
        const char* const contas[] = {"521110000", "521120100", "521120101", "521129900", "621200000", "621310100",
                                      "621390000", "522130100", "522120202", "522120302", "522120203", "522120303",
                                      "522110100", "522120100", "522120201", "522120301", "522190400", "622130100",
                                      "622130200", "622130300", "622130400", "622130500", "622130600", "622130700",
                                      "531100000", "531200000", "631300000", "631400000", "631990000", "532100000",
                                      "532200000", "632200000", "632990000"};
        // Classifications by the kind of account, so that each filter is hit
        // often: revenue, expense, restos a pagar (year, then the nature).
        const std::vector<std::optional<QString>> receitas{
            std::nullopt, "1112500100", "7112000000", "1321010000", "7321000000", "1200000000",
            "7200000000", "1400000000", "1500000000", "1600000000", "1718010000", "7718000000",
            "1911000000", "1800000000", "2111000000", "8118000000", "2212000000", "8200000000",
            "2300000000", "2400000000", "2900000000", "9999000000", "1",          "33 "};
        const std::vector<std::optional<QString>> despesas{std::nullopt, "3190110100", "3290000000", "3390300000",
                                                           "4490520000", "4590000000", "4690710000", "9999999999",
                                                           "3",          "1112500100"};
        const std::vector<std::optional<QString>> restos{std::nullopt,  "20203190110", "20203390300",
                                                         "20204490520", "20204590000", "20204690710",
                                                         "20203290000", "2020",        "3390300000"};
        auto referencias = [&](const char* conta) -> const std::vector<std::optional<QString>>& {
            const QLatin1String c(conta);
            if (c.startsWith(QLatin1String("53")) || c.startsWith(QLatin1String("63")))
                return restos;
            if (c.startsWith(QLatin1String("5221")))
                return despesas;
            return receitas;
        };
        const std::vector<std::optional<QString>> naturezas{std::nullopt, "31901101", "32900000", "33903000",
                                                            "44905200",   "45900000", "46907100", "99999999",
                                                            "99999900",   "3",        "999999"};
        const std::vector<std::optional<QString>> naturezasReceita{std::nullopt, "21110020", "81110020", "21180160",
                                                                   "81180160",   "21210020", "81210020", "21280160",
                                                                   "81280160",   "11125001", "21110099"};
        const std::vector<std::optional<QString>> funcoes{std::nullopt, "04122", "99999", "09997",
                                                          "99997",      "10999", "99"};
        const char* const meses[] = {"002021", "032021", "062021", "072021", "122021"};
        const char* const unidades[] = {"201001", "201002", "201002", "201099"};
        QRandomGenerator sorteio(71);
        auto um = [&sorteio](const auto& lista) { return lista[sorteio.bounded(int(std::size(lista)))]; };
        std::vector<LinhaJournal> ls;
        for (const char* conta : contas)
            for (int i = 0; i < 60; ++i) {
                LinhaJournal l;
                l.conta = QLatin1String(conta);
                l.dc = 1 + sorteio.bounded(2);
                l.valor = Currency::fromCents(100 + sorteio.bounded(100000));
                l.mmaa = QLatin1String(um(meses));
                l.ug = QLatin1String(um(unidades));
                l.referencia = um(referencias(conta));
                l.nd = um(naturezas);
                l.nr = um(naturezasReceita);
                l.fs = um(funcoes);
                ls.push_back(l);
                l.conta = QStringLiteral("111110100");
                l.dc = 3 - l.dc;
                ls.push_back(l);
            }
        lancarVarios(ls);
    }

    static void conferir(const Competencia& competencia, const QString& lista, Currency superavit)
    {
        gerar(competencia, lista);
        const auto ls = linhas(kRelatorioBalancoOrcamentario);
        const auto defs = definicoes(superavit);
        ASSERT_EQ(ls.size(), defs.size());
        const Definicao d(banco(), competencia.mmaaaa(), lista);
        for (std::size_t i = 0; i < ls.size(); ++i) {
            SCOPED_TRACE(defs[i].chave.toStdString() + " " + competencia.mmaaaa().toStdString());
            EXPECT_EQ(ls[i].sequencia, int(i + 1));
            EXPECT_EQ(ls[i].referencia1, defs[i].chave);
            EXPECT_EQ(ls[i].tipo, i < 30 ? "01" : i < 51 ? "02" : i < 60 ? "03" : "04");
            EXPECT_EQ(ls[i].referencia3, RotuloUnidades(lista));
            if (defs[i].valores)
                EXPECT_EQ(ls[i].v, defs[i].valores(d));
        }
        auto v = [&ls](const char* chave) { return linha(ls, QLatin1String(chave)).v; };
        const std::initializer_list<int> receita{2, 4, 5, 6}, todas{1, 2, 3, 4, 5, 6};
        EXPECT_EQ(v("TOTAL III"), soma({v("1000000000"), v("2000000000")}, receita));
        EXPECT_EQ(v("TOTAL V"), soma({v("TOTAL III"), v("O.C. IV")}, receita));
        EXPECT_EQ(v("TOTAL XI"), soma({v("3000000000"), v("4000000000"), v("9990000000")}, todas));
        EXPECT_EQ(v("TOTAL XIII"), v("TOTAL XI"));
        EXPECT_EQ(v("SD ANT C.A"), soma({v("9999000000"), v("SP FIN"), v("R.C.A.")}, {4, 5}));
        EXPECT_EQ(v("TOTALRPNP"), soma({v("RPNP300000"), v("RPNP400000")}, todas));
        EXPECT_EQ(v("TOTALRPP"), soma({v("RPP3000000"), v("RPP4000000")}, {1, 2, 4, 5, 6}));
        // Exactly one of déficit and superávit carries the difference.
        const Currency r = *v("TOTAL V")[4] - *v("TOTAL XIII")[2];
        Valores def, sup, vii = v("TOTAL V"), xv = v("TOTAL XIII");
        if (r < Currency()) {
            def[4] = -r;
            vii[4] = *vii[4] - r;
        }
        if (r > Currency()) {
            sup[2] = r;
            xv[2] = *xv[2] + r;
        }
        EXPECT_EQ(v("DEF VI"), def);
        EXPECT_EQ(v("SUP XIV"), sup);
        EXPECT_EQ(v("TOTAL VII"), vii);
        EXPECT_EQ(v("TOTAL XV"), xv);
        EXPECT_EQ(*v("TOTAL VII")[4], *v("TOTAL XV")[2]);
    }

    // A journal line of unit 201001 in March with its counterpart.
    static void lancarEm(const char* conta, int dc, const char* valor, const char* referencia,
                         const char* natureza = nullptr, std::optional<QString> nr = std::nullopt)
    {
        LinhaJournal l;
        l.conta = QLatin1String(conta);
        l.dc = dc;
        l.valor = dinheiro(valor);
        if (referencia)
            l.referencia = QLatin1String(referencia);
        if (natureza)
            l.nd = QLatin1String(natureza);
        l.nr = std::move(nr);
        lancarPar(l);
    }
};

} // namespace

TEST_F(BalancoOrcamentario, EveryLineIsItsJournalSumsAndTheTotalsAddUp)
{
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = 321.09"));
    diarioVariado();
    conferir(Competencia(12, 2021), QStringLiteral(" '201001' , '201002' "), dinheiro("321.09"));
    // June leaves July and December out; one unit leaves the others out.
    conferir(Competencia(6, 2021), QStringLiteral(" '201002' "), dinheiro("321.09"));
}

} // namespace tavrin::test

namespace tavrin::test {

TEST_F(BalancoOrcamentario, TheSmallCasesOfEachQuadro)
{
    // Revenue: realised 500 credited and 50 debited, a deduction of 20.
    lancarEm("621200000", 2, "500.00", "1321010000");
    lancarEm("621200000", 1, "50.00", "1321010000");
    lancarEm("621310100", 1, "20.00", "7321000000");
    // Capital revenue without MSC_NR is capital revenue; with a credit
    // operation's nature it is refinancing.
    lancarEm("621200000", 2, "70.00", "2111000000");
    lancarEm("621200000", 2, "25.00", "2111000000", nullptr, QStringLiteral("21110020"));
    // Expense: dotation, supplement, cancellation; commitments.
    lancarEm("522110100", 1, "1000.00", "3390300000");
    lancarEm("522120100", 1, "200.00", "3390300000");
    lancarEm("522190400", 2, "100.00", "3390300000");
    lancarEm("622130100", 2, "100.00", nullptr, "33903000");
    lancarEm("622130300", 2, "50.00", nullptr, "33903000");
    lancarEm("622130400", 2, "150.00", nullptr, "33903000");
    // Restos a pagar não processados.
    lancarEm("531100000", 1, "100.00", "20213390300");
    lancarEm("531200000", 1, "40.00", "20213390300");
    lancarEm("631300000", 2, "30.00", nullptr, "33903000");
    lancarEm("631400000", 2, "50.00", nullptr, "33903000");
    lancarEm("631990000", 2, "10.00", "20213390300");
    // A processados payment reversed.
    lancarEm("632200000", 2, "60.00", "20213390300");
    lancarEm("632200000", 1, "60.00", "20213390300");

    EXPECT_TRUE(gerar().falhas.isEmpty());
    const auto ls = linhas(kRelatorioBalancoOrcamentario);
    auto v = [&ls](const char* chave, int coluna) { return linha(ls, QLatin1String(chave)).v[coluna - 1]; };
    EXPECT_EQ(v("1300000000", 5), dinheiro("430.00"));
    EXPECT_EQ(v("1000000000", 5), dinheiro("430.00"));
    EXPECT_EQ(v("2000000000", 5), dinheiro("70.00"));
    EXPECT_EQ(v("2100000000", 5), dinheiro("70.00"));
    EXPECT_EQ(v("O.C. IV", 5), dinheiro("25.00"));
    EXPECT_EQ(ls[17].v[4], dinheiro("25.00")); // Operações de Crédito Interna
    EXPECT_EQ(ls[18].v[4], dinheiro("25.00")); // its Mobiliária
    EXPECT_EQ(ls[19].v[4], Currency());
    EXPECT_EQ(ls[20].v[4], Currency());
    EXPECT_EQ(v("TOTAL V", 5), dinheiro("525.00"));
    for (const char* chave : {"3000000000", "3300000000"}) {
        SCOPED_TRACE(chave);
        const Valores esperado{dinheiro("1000.00"), dinheiro("1100.00"), dinheiro("300.00"),
                               dinheiro("200.00"),  dinheiro("150.00"),  dinheiro("800.00")};
        EXPECT_EQ(linha(ls, QLatin1String(chave)).v, esperado);
    }
    for (const char* chave : {"RPNP330000", "RPNP300000", "TOTALRPNP"}) {
        SCOPED_TRACE(chave);
        const Valores esperado{dinheiro("40.00"), dinheiro("100.00"), dinheiro("80.00"),
                               dinheiro("50.00"), dinheiro("10.00"),  dinheiro("80.00")};
        EXPECT_EQ(linha(ls, QLatin1String(chave)).v, esperado);
    }
    EXPECT_EQ(v("RPP3300000", 4), Currency());
    EXPECT_FALSE(v("TOTALRPP", 3).has_value());
    // Realised 525 against 300 committed: a superávit of 225.
    EXPECT_EQ(v("SUP XIV", 3), dinheiro("225.00"));
    EXPECT_EQ(v("TOTAL XV", 3), dinheiro("525.00"));
}

TEST_F(BalancoOrcamentario, TheDifferenceGoesToExactlyOneOfDeficitAndSuperavit)
{
    struct Caso {
        const char *realizado, *empenhado;
        std::optional<Currency> deficit, superavit;
    };
    const Caso casos[] = {
        {"1000.00", "800.00", std::nullopt, dinheiro("200.00")},
        {"800.00", "1000.00", dinheiro("200.00"), std::nullopt},
        {"900.00", "900.00", std::nullopt, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.realizado);
        SetUp();
        lancarEm("621200000", 2, caso.realizado, "1112500100");
        lancarEm("622130100", 2, caso.empenhado, nullptr, "33903000");
        EXPECT_TRUE(gerar().falhas.isEmpty());
        const auto ls = linhas(kRelatorioBalancoOrcamentario);
        const LinhaLida &def = linha(ls, QStringLiteral("DEF VI")), &sup = linha(ls, QStringLiteral("SUP XIV"));
        EXPECT_EQ(def.v[4], caso.deficit);
        EXPECT_EQ(sup.v[2], caso.superavit);
        for (int k : {0, 1, 2, 3, 5})
            EXPECT_FALSE(def.v[k].has_value());
        for (int k : {0, 1, 3, 4, 5})
            EXPECT_FALSE(sup.v[k].has_value());
        const Currency maior = std::max(dinheiro(caso.realizado), dinheiro(caso.empenhado));
        EXPECT_EQ(linha(ls, QStringLiteral("TOTAL VII")).v[4], maior);
        EXPECT_EQ(linha(ls, QStringLiteral("TOTAL XV")).v[2], maior);
    }
}

TEST_F(BalancoOrcamentario, AYearWithoutJournalGivesZerosAndTheParameterSuperavit)
{
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = 123.45"));
    EXPECT_TRUE(gerar().falhas.isEmpty());
    const auto ls = linhas(kRelatorioBalancoOrcamentario);
    ASSERT_EQ(ls.size(), 69u);
    EXPECT_EQ(linha(ls, QStringLiteral("SP FIN")).v[3], dinheiro("123.45"));
    EXPECT_EQ(linha(ls, QStringLiteral("SD ANT C.A")).v[3], dinheiro("123.45"));
    EXPECT_EQ(linha(ls, QStringLiteral("9999000000")).v[3], Currency());
    EXPECT_EQ(linha(ls, QStringLiteral("1000000000")).v[5], Currency());
    EXPECT_EQ(linha(ls, QStringLiteral("D.M.E")).v[0], Currency());
    EXPECT_FALSE(linha(ls, QStringLiteral("DEF VI")).v[4].has_value());
    EXPECT_FALSE(linha(ls, QStringLiteral("SUP XIV")).v[2].has_value());
    for (const auto& l : ls)
        EXPECT_EQ(l.operador, QStringLiteral("52998224725"));
}

TEST_F(BalancoOrcamentario, ALongUnitListIsCutInTheSubtitleButSummedWhole)
{
    QStringList codigos;
    for (int i = 1; i <= 14; ++i)
        codigos << QStringLiteral("'2010%1'").arg(i, 2, 10, QLatin1Char('0'));
    const QString lista = u' ' + codigos.join(QStringLiteral(" , ")) + u' ';
    LinhaJournal l;
    l.conta = QStringLiteral("621200000");
    l.dc = 2;
    l.valor = dinheiro("10.00");
    l.referencia = QStringLiteral("1112500100");
    l.ug = QStringLiteral("201014"); // the last unit, past the cut
    lancarPar(l);
    gerar(Competencia(12, 2021), lista);
    const auto ls = linhas(kRelatorioBalancoOrcamentario);
    ASSERT_EQ(ls.size(), 69u);
    EXPECT_EQ(ls.front().referencia3, RotuloUnidades(lista).left(100));
    EXPECT_EQ(ls.front().referencia3.size(), 100);
    EXPECT_EQ(ls.front().v[4], dinheiro("10.00"));
}

} // namespace tavrin::test
