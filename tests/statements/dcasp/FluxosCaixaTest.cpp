// The Demonstração dos Fluxos de Caixa (relatorio 5) over hand-written
// journals: every value row against its amount written as the SQL sums it
// is defined by, in both years; the fixed positions the annual-accounts file
// reads; the cash explained by the flows; the previous year missing and the
// 2018 edition's previous-year codes.
#include "DemonstracoesTeste.h"

#include "execution/TravaPlanoContas.h"

#include <QRandomGenerator>
#include <functional>
#include <map>

namespace tavrin::test {

namespace {

const QString kListaUnidades = QStringLiteral(" '201001' , '201002' ");

struct LancFluxos {
    QString conta;
    int dc = 1;
    Currency valor;
    QString mmaa = QStringLiteral("032021");
    int tipo = 1, tp = 2;
    std::optional<QString> referencia, nd, fs;
    QString ug = QStringLiteral("201001");
};

long long gNumeroDFC = 7000000;

void escrever(const std::vector<LancFluxos>& ls, db::Database& b)
{
    auto texto = [](const std::optional<QString>& s) { return s ? db::Value(*s) : db::Value(); };
    b.atomically([&](db::Transaction& t) {
        for (const LancFluxos& l : ls)
            b.execute(
                QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, "
                               "REFERENCIA, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, MSC_ND, MSC_FS) values (:n, "
                               ":c, '2021-01-01', :tipo, :tp, 'TESTE', :r, :dc, :v, '2', :m, 1, :ug, :nd, :fs)"),
                {{"n", ++gNumeroDFC},
                 {"c", l.conta},
                 {"tipo", l.tipo},
                 {"tp", l.tp},
                 {"r", texto(l.referencia)},
                 {"dc", l.dc},
                 {"v", l.valor},
                 {"m", l.mmaa},
                 {"ug", l.ug},
                 {"nd", texto(l.nd)},
                 {"fs", texto(l.fs)}},
                &t);
    });
}

// The amounts as the SQL sums they are defined by, over one year.
class DefinicaoFluxos {
public:
    DefinicaoFluxos(db::Database& banco, int ano) : banco_(banco), ano_(ano) {}

    Currency soma(const QString& expressao, const QString& condicao, const QString& periodo = {}) const
    {
        const QString p = periodo.isEmpty() ? QStringLiteral("mmaa <= '12%1'").arg(ano_) : periodo;
        return banco_
            .value(QStringLiteral("select sum(%1) soma_valor from tbLanContabil where %2 and %3 and UND_GESTORA in "
                                  "('201001', '201002')")
                       .arg(expressao, condicao, p))
            .asCurrency();
    }
    Currency credoras(const QString& c) const
    {
        return soma(QStringLiteral("valor * (case when DC = 2 then 1 else -1 end)"), c);
    }
    Currency devedoras(const QString& c) const
    {
        return soma(QStringLiteral("valor * (case when DC = 1 then 1 else -1 end)"), c);
    }
    Currency receita(const QString& c) const
    {
        return credoras(QStringLiteral("contabil = '621200000' and (%1)").arg(c)) -
               devedoras(QStringLiteral("substring(contabil from 1 for 4) = '6213' and (%1)").arg(c));
    }
    Currency pago(const QString& c) const
    {
        Currency t;
        for (const char* conta : {"622130400", "631400000", "632200000"})
            t += credoras(QStringLiteral("contabil = '%1' and (%2)").arg(QLatin1String(conta), c));
        return t;
    }
    // Plain credits less debits on an account.
    Currency cmd(const char* conta, const QString& c) const
    {
        const QString k = QStringLiteral("contabil = '%1' and (%2)").arg(QLatin1String(conta), c);
        return soma(QStringLiteral("valor"), k + QStringLiteral(" and DC = 2")) -
               soma(QStringLiteral("valor"), k + QStringLiteral(" and DC = 1"));
    }
    Currency recebiveis(int dc, int tipo) const
    {
        return soma(QStringLiteral("valor"),
                    QStringLiteral("substring(contabil from 1 for 4) in ('1132', '1138', '1212', '2188') and DC = %1 "
                                   "and TIPO = %2 and tpMovimento < 3")
                        .arg(dc)
                        .arg(tipo),
                    QStringLiteral("mmaa > '00%1' and mmaa <= '12%1'").arg(ano_));
    }
    Currency caixa(bool abertura) const
    {
        const QString p = abertura ? QStringLiteral("mmaa = '00%1'").arg(ano_) : QString();
        return soma(QStringLiteral("valor"), QStringLiteral("substring(contabil from 1 for 3) = '111' and DC = 1"), p) -
               soma(QStringLiteral("valor"), QStringLiteral("substring(contabil from 1 for 3) = '111' and DC = 2"), p);
    }
    int ano() const { return ano_; }

private:
    db::Database& banco_;
    int ano_;
};

QString em(const char* coluna, int de, int n, const char* lista)
{
    return QStringLiteral("substring(%1 from %2 for %3) in (%4)")
        .arg(QLatin1String(coluna))
        .arg(de)
        .arg(n)
        .arg(QLatin1String(lista));
}
QString ref(int n, const char* l)
{
    return em("referencia", 1, n, l);
}
QString nd(int de, int n, const char* l)
{
    return em("MSC_ND", de, n, l);
}

using Formula = std::function<Currency(const DefinicaoFluxos&)>;

// Every value row by SEQUENCIA (the functions' rows are checked apart).
std::map<int, Formula> formulas()
{
    auto R = [](QString c) { return Formula([c](const DefinicaoFluxos& d) { return d.receita(c); }); };
    auto P = [](QString c) { return Formula([c](const DefinicaoFluxos& d) { return d.pago(c); }); };
    const QString remuneracao =
        QStringLiteral("'1321001','1321002','1321003','1321004','7321001','7321002','7321003','7321004'");
    const QString aquisicao =
        QStringLiteral("((substring(MSC_ND from 1 for 2) = '44' and %1) or (substring(MSC_ND from 1 for 2) = '45' "
                       "and %2)) and substring(MSC_ND from 3 for 2) not in ('91')")
            .arg(nd(5, 2, "'51','52','61'"), nd(5, 2, "'63','64','65'"));
    const QString concessao =
        QStringLiteral("substring(MSC_ND from 1 for 2) = '45' and substring(MSC_ND from 5 for 2) = '66'");
    const QString juros = nd(1, 6, "'329021','329023','329025','329521','329621','469073','469074','469075'");
    return {
        {3, R(ref(2, "'11','71'"))},
        {4, R(ref(2, "'12','72'"))},
        {5, R(ref(2, "'13','73'") + QStringLiteral(" and substring(referencia from 1 for 7) not in (") + remuneracao +
              u')')},
        {6, R(ref(2, "'14','74'"))},
        {7, R(ref(2, "'15','75'"))},
        {8, R(ref(2, "'16','76'"))},
        {9,
         R(ref(7,
               "'1321001','1321002','1321003','1321004','7321001','7321002','7321003','7321004','2930000','8930000'"))},
        {10, R(ref(2, "'17','77','24','84'"))},
        {11,
         [](const DefinicaoFluxos& d) {
             return d.recebiveis(2, 1) - d.recebiveis(1, 2) +
                    d.receita(ref(2, "'19','79'") + " or " + ref(6, "'292000','892000'") + " or " +
                              ref(7, "'8212041'") + " or " + ref(8, "'29400011','29900011','89400011','89900011'")) +
                    d.credoras("substring(contabil from 1 for 3) in ('451', '457') and tpMovimento = 2");
         }},
        {13, P(nd(1, 2, "'31','33'") + " and substring(MSC_ND from 3 for 2) not in ('91')")},
        {14, P(nd(1, 6, "'329021','329022','329023','329024','329025','329521','329621','469073','469074','469075'") +
               " and MSC_FS in ('28841','28842','28843','28844')")},
        {15, P(nd(3, 2, "'91'"))},
        {16,
         [](const DefinicaoFluxos& d) {
             return d.recebiveis(1, 1) - d.recebiveis(2, 2) +
                    d.devedoras("substring(contabil from 1 for 3) in ('351', '357') and tpMovimento = 2");
         }},
        {21, R(ref(2, "'22','82'"))},
        {22, R(ref(2, "'23','83'"))},
        {23, [](const DefinicaoFluxos&) { return Currency(); }},
        {25, P(aquisicao)},
        {26, P(concessao)},
        {27,
         [=](const DefinicaoFluxos& d) {
             return d.pago(nd(1, 2, "'44','45'")) - d.pago(aquisicao) - d.pago(concessao);
         }},
        {32, R(ref(2, "'21','81'"))},
        {33, R(ref(4, "'2910','8910'"))},
        {34, [](const DefinicaoFluxos&) { return Currency(); }},
        {36,
         P(QStringLiteral("substring(MSC_ND from 1 for 2) = '46' and ") +
           "substring(MSC_ND from 1 for 6) not in ('469071','469072','469076','469077','469073','469074','469075')")},
        {37, P(nd(1, 6, "'469071','469072','469076','469077'"))},
        {43, [](const DefinicaoFluxos& d) { return d.caixa(true); }},
        {44, [](const DefinicaoFluxos& d) { return d.caixa(false); }},
        {46, R(ref(3, "'171','172','173','241','242','243'"))},
        {47, R(ref(3, "'171','241'"))},
        {48, R(ref(3, "'172','242'"))},
        {49, R(ref(3, "'173','243'"))},
        {50, R(ref(3, "'771','772','773','841','842','843'"))},
        {51, R(ref(3, "'174','175','176','177','178','244','245','246','247','248','274','275','276','277','278','844',"
                      "'845','846','847','848'"))},
        {55, P(nd(1, 4, "'3320','3322','4420','4422'"))},
        {56, P(nd(1, 4, "'3130','3330','3331','3332','3335','4430','4431','4432','4435','4436','4530','4532'"))},
        {57, P(nd(1, 4, "'3340','3341','3342','3345','3346','4440','4441','4442','4445','4446','4540','4542'"))},
        {58, P(nd(1, 4, "'3171','3173','3174','3371','3372','3373','3374','4471','4472','4473','4474'"))},
        {59, P(nd(1, 4, "'3191','3391','4491','4591'"))},
        {60, P(nd(1, 4, "'3180','3350','3360','3370','3380','4450','4470','4476','4480','4550','4580'"))},
        {-1, P(juros + " and MSC_FS in ('28841','28843')")},
        {-2, P(juros + " and MSC_FS in ('28842','28844')")},
        {-3, P(QStringLiteral("substring(MSC_ND from 1 for 2) = '32' and (substring(MSC_ND from 1 for 6) not in "
                              "('329021','329023','329095','329521','329621') and MSC_FS not in "
                              "('28841','28842','28843','28844'))"))},
    };
}

// A journal that touches every filter of the statement, nulls included.
std::vector<LancFluxos> diarioAleatorio(int ano, quint32 semente)
{
    QRandomGenerator g(semente);
    const std::vector<const char*> contas{"621200000", "621310100", "621320000", "622130400", "631400000", "632200000",
                                          "111110100", "111110200", "113210101", "113810101", "121210101", "218810101",
                                          "451110000", "457110000", "351110000", "357110000", "622130300"};
    const std::vector<const char*> referencias{
        "1112500100", "7112000000", "1210000000", "1321001100", "1321005000", "7321004000", "1310000000", "1400000000",
        "1500000000", "1600000000", "2930000000", "8930000000", "1718000000", "1728000000", "1738000000", "1758000000",
        "7718000000", "2418000000", "8418000000", "1900000000", "7900000000", "2920000000", "8212041000", "2940001100",
        "8990001100", "2200000000", "8200000000", "2300000000", "2100000000", "8100000000", "2910000000", "8910000000",
        "1721000000", "1761000000", "2520000000", "1922000000", "77"};
    const std::vector<const char*> naturezas{"319011", "339039", "339139", "319113", "329021", "329022", "329095",
                                             "469073", "469071", "449051", "449052", "449161", "459063", "459066",
                                             "449039", "469001", "465000", "332041", "333041", "334041", "455041",
                                             "454041", "337170", "339170", "319113", "44",     "3"};
    const std::vector<const char*> funcoes{"28841", "28842", "28843", "28844", "10301", "12361", "04122", "28"};
    std::vector<LancFluxos> ls;
    for (int i = 0; i < 400; ++i) {
        LancFluxos l;
        l.conta = QString::fromLatin1(contas[g.bounded(int(contas.size()))]);
        l.dc = 1 + g.bounded(2);
        l.valor = Currency::fromCents(100 + g.bounded(100000));
        l.mmaa = QStringLiteral("%1%2").arg(g.bounded(13), 2, 10, QLatin1Char('0')).arg(ano);
        l.tipo = 1 + g.bounded(2);
        l.tp = 1 + g.bounded(3);
        l.ug = g.bounded(10) == 0 ? QStringLiteral("201003")
               : g.bounded(2)     ? QStringLiteral("201001")
                                  : QStringLiteral("201002");
        if (g.bounded(8))
            l.referencia = QString::fromLatin1(referencias[g.bounded(int(referencias.size()))]);
        if (g.bounded(8))
            l.nd = QString::fromLatin1(naturezas[g.bounded(int(naturezas.size()))]);
        if (g.bounded(6))
            l.fs = QString::fromLatin1(funcoes[g.bounded(int(funcoes.size()))]);
        ls.push_back(l);
    }
    return ls;
}

class FluxosCaixa : public DemonstracoesTeste {
protected:
    static std::vector<LinhaLida> fluxos(const Competencia& c = Competencia(12, 2021), db::Database* anterior = nullptr)
    {
        TravaPlanoContas trava(banco());
        EXPECT_TRUE(trava.obtida());
        const ResultadoDemonstracoes r =
            GerarDemonstracoesDCASP(banco(), trava, {c, kListaUnidades, ctx().CpfOperador, anterior, {}});
        EXPECT_FALSE(r.falhas.contains(kErroFluxosCaixa));
        return linhas(kRelatorioFluxosCaixa);
    }
    static const LinhaLida& seq(const std::vector<LinhaLida>& ls, int sequencia)
    {
        for (const LinhaLida& l : ls)
            if (l.sequencia == sequencia)
                return l;
        static const LinhaLida vazia;
        ADD_FAILURE() << "sem a linha " << sequencia;
        return vazia;
    }
    static Currency c(const std::optional<Currency>& v) { return v.value_or(Currency()); }
};

LancFluxos lanc(const char* conta, int dc, const char* valor, std::optional<QString> referencia = {},
                std::optional<QString> nd = {}, const char* mmaa = "032021")
{
    LancFluxos l;
    l.conta = QString::fromLatin1(conta);
    l.dc = dc;
    l.valor = dinheiro(valor);
    l.referencia = std::move(referencia);
    l.nd = std::move(nd);
    l.mmaa = QString::fromLatin1(mmaa);
    return l;
}

} // namespace

TEST_F(FluxosCaixa, EveryValueRowIsItsDefinitionInBothYears)
{
    escrever(diarioAleatorio(2021, 73), banco());
    escrever(diarioAleatorio(2020, 37), banco2020());
    const auto ls = fluxos(Competencia(12, 2021), &banco2020());
    const DefinicaoFluxos atual(banco(), 2021), anterior(banco2020(), 2020);
    // The positions after the function quadro.
    int funcoes = 0;
    for (const LinhaLida& l : ls)
        funcoes += l.tipo == u"04" ? 1 : 0;
    ASSERT_GT(funcoes, 1);
    const int juros = 62 + funcoes;
    for (const auto& [sequencia, f] : formulas()) {
        const int s = sequencia > 0 ? sequencia : juros - sequencia - 1;
        const LinhaLida& l = seq(ls, s);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(s).arg(l.referencia1).toStdString());
        EXPECT_EQ(c(l.v[0]), f(atual));
        EXPECT_EQ(c(l.v[1]), f(anterior));
    }
    // Each function by its first two characters of MSC_FS.
    for (const LinhaLida& l : ls) {
        if (l.tipo != u"04" || l.referencia1 == u"TOTAL_FUNC")
            continue;
        const QString cond = QStringLiteral("substring(MSC_ND from 1 for 2) in ('31','33') and substring(MSC_FS from 1 "
                                            "for 2) = '%1'")
                                 .arg(l.referencia1.mid(6));
        EXPECT_EQ(c(l.v[0]), atual.pago(cond)) << l.referencia1.toStdString();
        EXPECT_EQ(c(l.v[1]), anterior.pago(cond)) << l.referencia1.toStdString();
    }
    // Headings, subtotals and totals.
    for (int k : {0, 1}) {
        auto v = [&](int s) { return c(seq(ls, s).v[k]); };
        auto soma = [&](int de, int ate) {
            Currency t;
            for (int s = de; s <= ate; ++s)
                t += v(s);
            return t;
        };
        EXPECT_EQ(v(2), soma(3, 11));
        EXPECT_EQ(v(12), soma(13, 16));
        EXPECT_EQ(v(17), v(2) - v(12));
        EXPECT_EQ(v(20), soma(21, 23));
        EXPECT_EQ(v(24), soma(25, 27));
        EXPECT_EQ(v(28), v(20) - v(24));
        EXPECT_EQ(v(31), soma(32, 34));
        EXPECT_EQ(v(35), soma(36, 37));
        EXPECT_EQ(v(38), v(31) - v(35));
        EXPECT_EQ(v(40), v(17) + v(28) + v(38));
        EXPECT_EQ(v(52), soma(47, 51));
        EXPECT_EQ(v(54), soma(55, 58));
        EXPECT_EQ(v(61), soma(55, 60));
        EXPECT_EQ(v(62 + funcoes - 1), soma(62, 62 + funcoes - 2));
        EXPECT_EQ(v(juros + 3), soma(juros, juros + 2));
    }
}

TEST_F(FluxosCaixa, TheAnnualAccountsFileFindsEveryRowAtItsPosition)
{
    const auto ls = fluxos();
    const std::vector<std::pair<int, const char*>> fixas{
        {1, "FCAO"},    {2, "INGRES_AO"}, {11, "ORIO"},    {12, "DESEMB_AO"}, {16, "ODO"},      {17, "FCLAO"},
        {18, "ESPAÇO"}, {19, "FCAI"},     {21, "AB"},      {22, "AEFC"},      {23, "OII"},      {25, "AANC"},
        {26, "CEF"},    {27, "ODI"},      {28, "FCLAI"},   {30, "FCAF"},      {32, "OP"},       {33, "ICSED"},
        {34, "OIF"},    {36, "ARD"},      {37, "ODI"},     {38, "FCLAI"},     {40, "GLCEC"},    {43, "CECI"},
        {44, "CECI"},   {45, "QTR"},      {46, "TRI"},     {50, "INTRA"},     {52, "TOTAL_TR"}, {54, "TCI"},
        {59, "INTRA"},  {61, "TOTAL_TC"}, {62, "FUNCAO01"}};
    for (const auto& [s, chave] : fixas)
        EXPECT_EQ(seq(ls, s).referencia1, QString::fromUtf8(chave)) << s;
    int tipo01 = 0, tipo03 = 0;
    for (const LinhaLida& l : ls) {
        tipo01 += l.tipo == u"01";
        tipo03 += l.tipo == u"03";
        EXPECT_NE(l.tipo, QStringLiteral("02"));
    }
    EXPECT_EQ(tipo01, 44);
    EXPECT_EQ(tipo03, 17);
    const QStringList ultimas{ls[ls.size() - 4].referencia1, ls[ls.size() - 3].referencia1,
                              ls[ls.size() - 2].referencia1, ls[ls.size() - 1].referencia1};
    EXPECT_EQ(ultimas, (QStringList{"DJDI", "DJDE", "DJDOE", "TOTAL_DJD"}));
    EXPECT_EQ(ls[ls.size() - 5].referencia1, QStringLiteral("TOTAL_FUNC"));

    // No previous year: the value rows of the sections empty but 23 and 34,
    // cash and granted transfers 0.
    for (int s : {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 21, 22, 25, 26, 27, 32, 33, 36, 37, 46, 47, 51, 62})
        EXPECT_FALSE(seq(ls, s).v[1].has_value()) << s;
    for (int s : {2, 12, 17, 23, 34, 40, 43, 44, 52, 54, 55, 56, 57, 58, 59, 60, 61})
        EXPECT_EQ(seq(ls, s).v[1], Currency()) << s;
    for (int s : {23, 34})
        EXPECT_EQ(seq(ls, s).v[0], Currency()) << s;
    for (int s : {1, 18, 19, 29, 30, 39, 41, 42, 45, 53})
        EXPECT_FALSE(seq(ls, s).v[0].has_value()) << s;
}

TEST_F(FluxosCaixa, TheFlowsExplainTheChangeInCash)
{
    // Every cash line's counterpart is a line a row takes: revenue,
    // payments, a transfer between cash accounts.
    std::vector<LancFluxos> ls{
        lanc("111110100", 1, "1000.00", {}, {}, "002021"),
        lanc("237110100", 2, "1000.00", {}, {}, "002021"),
        lanc("111110100", 1, "700.00", {}, {}, "032021"),
        lanc("621200000", 2, "700.00", QStringLiteral("1112500100")),
        lanc("111110100", 1, "80.00", {}, {}, "042021"),
        lanc("621200000", 2, "80.00", QStringLiteral("2210000000"), {}, "042021"),
        lanc("111110100", 2, "300.00", {}, {}, "052021"),
        lanc("622130400", 2, "300.00", {}, QStringLiteral("319011"), "052021"),
        lanc("111110100", 2, "120.00", {}, {}, "062021"),
        lanc("622130400", 2, "120.00", {}, QStringLiteral("449051"), "062021"),
        lanc("111110100", 2, "45.00", {}, {}, "072021"),
        lanc("631400000", 2, "45.00", {}, QStringLiteral("469001"), "072021"),
        lanc("111110200", 1, "200.00", {}, {}, "082021"),
        lanc("111110100", 2, "200.00", {}, {}, "082021"),
        lanc("111110100", 2, "30.00", {}, {}, "092021"),
        lanc("622130400", 2, "30.00", {}, QStringLiteral("455041"), "092021"),
        lanc("111110100", 2, "20.00", {}, {}, "092021"),
        lanc("622130400", 2, "20.00", {}, QStringLiteral("454041"), "092021"),
    };
    escrever(ls, banco());
    std::vector<LancFluxos> anterior{lanc("111110100", 1, "400.00", {}, {}, "002020"),
                                     lanc("111110100", 1, "60.00", {}, {}, "032020"),
                                     lanc("621200000", 2, "60.00", QStringLiteral("1112500100"), {}, "032020")};
    escrever(anterior, banco2020());
    const auto r = fluxos(Competencia(12, 2021), &banco2020());
    for (int k : {0, 1})
        EXPECT_EQ(c(seq(r, 44).v[k]), c(seq(r, 43).v[k]) + c(seq(r, 40).v[k])) << k;
    EXPECT_EQ(seq(r, 43).v[0], dinheiro("1000.00"));
    EXPECT_EQ(seq(r, 44).v[0], dinheiro("1265.00"));
    EXPECT_EQ(seq(r, 43).v[1], dinheiro("400.00"));
    EXPECT_EQ(seq(r, 44).v[1], dinheiro("460.00"));
    // 4550 only as another granted transfer, 4540 to municipalities.
    EXPECT_EQ(seq(r, 60).v[0], dinheiro("30.00"));
    EXPECT_EQ(seq(r, 57).v[0], dinheiro("20.00"));
    EXPECT_EQ(seq(r, 56).v[0], Currency());
    // A function without expense still has its row.
    EXPECT_EQ(seq(r, 62).v[0], Currency());
    EXPECT_EQ(seq(r, 62).v[1], Currency());
}

TEST_F(FluxosCaixa, The2018EditionTakesThePreviousYearFromTheOlderCodes)
{
    std::vector<LancFluxos> atual{lanc("621200000", 2, "10.00", QStringLiteral("2910000000"), {}, "032018"),
                                  lanc("621200000", 2, "20.00", QStringLiteral("1718000000"), {}, "032018"),
                                  lanc("621200000", 2, "40.00", QStringLiteral("7718000000"), {}, "032018")};
    escrever(atual, banco());
    std::vector<LancFluxos> anterior{
        lanc("621200000", 2, "5.00", QStringLiteral("2520000000"), {}, "032017"),
        lanc("621200000", 2, "7.00", QStringLiteral("8522000000"), {}, "032017"),
        lanc("621200000", 2, "99.00", QStringLiteral("2910000000"), {}, "032017"),
        lanc("621200000", 2, "11.00", QStringLiteral("1721000000"), {}, "032017"),
        lanc("621310100", 1, "1.00", QStringLiteral("1721000000"), {}, "032017"),
        lanc("621200000", 2, "13.00", QStringLiteral("1723000000"), {}, "032017"),
        lanc("621200000", 2, "17.00", QStringLiteral("1724000000"), {}, "032017"),
        lanc("621200000", 2, "19.00", QStringLiteral("7700000000"), {}, "032017"),
    };
    escrever(anterior, banco2020());
    const auto r = fluxos(Competencia(12, 2018), &banco2020());
    EXPECT_EQ(seq(r, 33).v[0], dinheiro("10.00"));
    EXPECT_EQ(seq(r, 33).v[1], dinheiro("12.00"));
    EXPECT_EQ(seq(r, 46).v[1], dinheiro("23.00")); // 11 - 1 + 13
    EXPECT_EQ(seq(r, 47).v[1], dinheiro("10.00"));
    EXPECT_EQ(seq(r, 48).v[1], Currency());
    EXPECT_EQ(seq(r, 49).v[1], dinheiro("13.00"));
    EXPECT_EQ(seq(r, 50).v[0], Currency());
    EXPECT_EQ(seq(r, 50).v[1], Currency());
    EXPECT_EQ(seq(r, 51).v[1], dinheiro("36.00"));
    EXPECT_EQ(seq(r, 47).v[0], dinheiro("20.00"));
    EXPECT_EQ(seq(r, 52).v[0], dinheiro("20.00"));
}

} // namespace tavrin::test
