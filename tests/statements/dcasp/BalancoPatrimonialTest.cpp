// The Balanço Patrimonial (relatorio 3) over hand-written journals: the
// sides balance with the result of the exercise counted once, the net-equity
// chain, the unit and year-of-inscription lines, and the financial,
// potential-acts and sources tables against the previous exercise.
#include "DemonstracoesTeste.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace tavrin::test {

namespace {

const QString kLista = QStringLiteral(" '201001' , '201002' ");
const QString kHistoricoResultado = QStringLiteral("Encerramento da Conta (Superávit ou Deficits do Execício)");
const QString kPrefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
const QString kCamara = QStringLiteral("CAMARA MUNICIPAL DE TESTE");

// One journal line with the columns the balance sheet reads.
struct Lanc {
    const char* conta;
    int dc;
    const char* valor;
    const char* mmaa = "032021";
    const char* ug = "201001";
    const char* historico = "LANCAMENTO DE TESTE";
    int tp = 2;
    const char* ai = nullptr; // MSC_AI
    const char* fp = nullptr; // MSC_FP
    const char* fr = nullptr; // MSC_FR
};

long long gNumeroBP = 5000000;

class BalancoPatrimonial : public DemonstracoesTeste {
protected:
    void SetUp() override
    {
        DemonstracoesTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBEMPRESA"));
        const char* const unidades[][3] = {{"201001", "11222333000181", "PREFEITURA MUNICIPAL DE TESTE"},
                                           {"201002", "11444777000161", "CAMARA MUNICIPAL DE TESTE"}};
        for (const auto& u : unidades)
            banco().execute(
                QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, RAZSOC) values (:c, :u, :n)"),
                {{"c", QString::fromLatin1(u[1])}, {"u", QString::fromLatin1(u[0])}, {"n", QString::fromLatin1(u[2])}});
    }

public:
    static void lancar(std::initializer_list<Lanc> ls, db::Database* em = nullptr)
    {
        db::Database& b = em ? *em : banco();
        auto texto = [](const char* s) { return s ? db::Value(QString::fromUtf8(s)) : db::Value(); };
        b.atomically([&](db::Transaction& t) {
            for (const Lanc& l : ls)
                b.execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, "
                                         "HISTORICO, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, MSC_AI, MSC_FP, "
                                         "MSC_FR) values (:n, :c, '2021-01-01', 1, :tp, :h, :dc, :v, '2', :m, 1, "
                                         ":ug, :ai, :fp, :fr)"),
                          {{"n", ++gNumeroBP},
                           {"c", QString::fromLatin1(l.conta)},
                           {"tp", l.tp},
                           {"h", QString::fromUtf8(l.historico)},
                           {"dc", l.dc},
                           {"v", dinheiro(l.valor)},
                           {"m", QString::fromLatin1(l.mmaa)},
                           {"ug", QString::fromLatin1(l.ug)},
                           {"ai", texto(l.ai)},
                           {"fp", texto(l.fp)},
                           {"fr", texto(l.fr)}},
                          &t);
        });
    }

protected:
    // The trial balances of the two units, then the statements, as the
    // update runs them.
    static std::vector<LinhaLida> balanco(const Competencia& c = Competencia(12, 2021),
                                          db::Database* anterior = nullptr)
    {
        GerarBalanceteContabilExercicio(banco(), c, ctx().CpfOperador);
        GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, c,
                                          {QStringLiteral("201001"), QStringLiteral("201002")}, ctx().CpfOperador);
        TravaPlanoContas trava(banco());
        EXPECT_TRUE(trava.obtida());
        const ResultadoDemonstracoes r =
            GerarDemonstracoesDCASP(banco(), trava, {c, kLista, ctx().CpfOperador, anterior, {}});
        EXPECT_FALSE(r.falhas.contains(kErroBalancoPatrimonial));
        return linhas(kRelatorioBalancoPatrimonial);
    }

    static Currency v(const std::vector<LinhaLida>& ls, const char* chave, int coluna = 0)
    {
        return linha(ls, QString::fromLatin1(chave)).v[coluna].value_or(Currency::fromCents(-999999));
    }

    // The lines of one quadro, "key|caption|valor01|valor02".
    static QStringList quadro(const std::vector<LinhaLida>& ls, const char* tipo)
    {
        QStringList r;
        for (const LinhaLida& l : ls)
            if (l.tipo == QLatin1String(tipo))
                r << QStringLiteral("%1|%2|%3|%4")
                         .arg(l.referencia1, l.desc1, l.v[0] ? l.v[0]->toPlainString() : QString(),
                              l.v[1] ? l.v[1]->toPlainString() : QString());
        return r;
    }
};

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A year with an opening credited to the result account, revenue, expense,
// a liability by year of inscription, depreciation and the closing.
void anoCompleto(bool comEncerramento)
{
    BalancoPatrimonial::lancar({
        {"111110100", 1, "1000.00", "002021", "201001", "Abertura do Exercício", 1, nullptr, "1"},
        {"237110100", 2, "1000.00", "002021", "201001", "Abertura do Exercício", 1},
        {"111110100", 1, "500.00", "032021", "201001", "RECEITA", 2, nullptr, "1"},
        {"411210100", 2, "500.00", "032021"},
        {"311110101", 1, "200.00", "042021"},
        {"111110100", 2, "200.00", "042021", "201001", "PAGAMENTO", 2, nullptr, "1"},
        {"311110101", 1, "300.00", "052021", "201002"},
        {"211110101", 2, "300.00", "052021", "201002", "FOLHA", 2, "2020", "1"},
        {"311110101", 1, "40.00", "052021", "201002"},
        {"211110101", 2, "25.00", "052021", "201002", "FOLHA", 2, "", "1"},
        {"211110101", 2, "15.00", "052021", "201002", "FOLHA", 2, nullptr, "1"},
        {"311110101", 1, "60.00", "062021"},
        {"123810101", 2, "60.00", "062021", "201001", "DEPRECIACAO", 2, nullptr, "2"},
        // A closing entry the trial balance keeps: it counts there only.
        {"111110100", 1, "50.00", "122021", "201001", "Lançamento de Encerramento do Exercício", 3, nullptr, "1"},
        {"237110100", 2, "50.00", "122021", "201001", "Lançamento de Encerramento do Exercício", 3},
    });
    if (comEncerramento) {
        const QByteArray h = kHistoricoResultado.toUtf8();
        BalancoPatrimonial::lancar({
            {"411210100", 1, "500.00", "122021", "201001", h.constData(), 3},
            {"237110100", 2, "500.00", "122021", "201001", h.constData(), 3},
            {"237110100", 1, "260.00", "122021", "201001", h.constData(), 3},
            {"311110101", 2, "260.00", "122021", "201001", h.constData(), 3},
            {"237110100", 1, "340.00", "122021", "201002", h.constData(), 3},
            {"311110101", 2, "340.00", "122021", "201002", h.constData(), 3},
        });
    }
}

} // namespace

TEST_F(BalancoPatrimonial, TheSidesBalanceWithEveryResultLineCountedOnce)
{
    anoCompleto(true);
    const auto ls = balanco();
    // Cash 1000 + 500 - 200 + 50, depreciation -60; the payroll 340; the
    // result account 1000 opening + 50 kept by the trial balance - 100
    // closing result.
    EXPECT_EQ(v(ls, "TOTAL_AT"), dinheiro("1290.00"));
    EXPECT_EQ(v(ls, "TOTAL_AT", 1), dinheiro("1000.00"));
    for (int k : {0, 1}) {
        EXPECT_EQ(v(ls, "TOTAL_AT", k), v(ls, "TOTAL_PA", k)) << k;
        EXPECT_EQ(v(ls, "TOTAL_ATC", k), v(ls, "11", k)) << k;
        EXPECT_EQ(v(ls, "TOTAL_AT", k), v(ls, "TOTAL_ATC", k) + v(ls, "TOTAL_ATNC", k)) << k;
        EXPECT_EQ(v(ls, "TOTAL_PA", k), v(ls, "TOTAL_PAC", k) + v(ls, "TOTAL_PANC", k) + v(ls, "TOTAL_PAPL", k)) << k;
        EXPECT_EQ(v(ls, "TOTAL_PAPL", k), v(ls, "23", k)) << k;
    }
    // The opening credit of 237110100 is already in the trial balance's
    // opening: added again it would give 2000; the closing entry that is no
    // "Encer..." line would count twice (1000).
    for (const char* chave : {"23", "237", "2371", "237110100"}) {
        EXPECT_EQ(v(ls, chave), dinheiro("950.00")) << chave;
        EXPECT_EQ(v(ls, chave, 1), dinheiro("1000.00")) << chave;
    }
    EXPECT_EQ(v(ls, "TOTAL_PANC"), Currency());

    // Account, unit and year-of-inscription lines, in order.
    QStringList passivo = quadro(ls, "02");
    passivo = passivo.mid(0, passivo.indexOf(QStringLiteral("TOTAL_PAC|Total do Passivo Circulante|340.00|0.00")) + 1);
    EXPECT_EQ(passivo.filter(QStringLiteral("211110101")).size(), 1);
    const int conta = passivo.indexOf(QRegularExpression(QStringLiteral("211110101\\|.*")));
    ASSERT_GE(conta, 0);
    EXPECT_EQ(passivo.mid(conta),
              (QStringList{QStringLiteral("211110101|") + blanks(12) +
                               QStringLiteral("Salários, remunerações e "
                                              "benefícios|340.00|0.00"),
                           QStringLiteral("|") + blanks(16) + kCamara + QStringLiteral("|340.00|0.00"),
                           QStringLiteral("|") + blanks(20) + QStringLiteral("Exercício 2021|40.00|0.00"),
                           QStringLiteral("|") + blanks(20) + QStringLiteral("Exercício 2020|300.00|0.00"),
                           QStringLiteral("TOTAL_PAC|Total do Passivo Circulante|340.00|0.00")}));
    // A contra-account line is negative, its unit line by nature.
    const QStringList ativo = quadro(ls, "01");
    const int depreciacao = ativo.indexOf(QRegularExpression(QStringLiteral("123810101\\|.*")));
    ASSERT_GE(depreciacao, 0);
    EXPECT_TRUE(ativo[depreciacao].endsWith(QStringLiteral("|-60.00|0.00")));
    EXPECT_EQ(ativo[depreciacao + 1], QStringLiteral("|") + blanks(16) + kPrefeitura + QStringLiteral("|60.00|0.00"));
    // The result account's units: the closing result of each added.
    const QStringList pl = quadro(ls, "02");
    const int resultado = pl.indexOf(QRegularExpression(QStringLiteral("237110100\\|.*")));
    ASSERT_GE(resultado, 0);
    EXPECT_EQ(pl.mid(resultado + 1, 2),
              (QStringList{QStringLiteral("|") + blanks(16) + kPrefeitura + QStringLiteral("|1290.00|1000.00"),
                           QStringLiteral("|") + blanks(16) + kCamara + QStringLiteral("|-340.00|0.00")}));
}

// Each unit line under a posting account is the unit's balance by the
// account's nature over the journal lines the trial balance reads, at the
// competência and at the opening, also where a unit's account moves on
// both sides.
TEST_F(BalancoPatrimonial, EachUnitLineIsTheUnitsBalanceByTheAccountsNature)
{
    anoCompleto(false);
    // The chamber pays part of its payroll and collects revenue.
    lancar({{"211110101", 1, "120.00", "082021", "201002", "PAGAMENTO", 2, "2020", "1"},
            {"111110100", 2, "120.00", "082021", "201002", "PAGAMENTO", 2, nullptr, "1"},
            {"111110100", 1, "200.00", "092021", "201002", "RECEITA", 2, nullptr, "1"},
            {"411210100", 2, "200.00", "092021", "201002"}});
    const auto ls = balanco();
    const auto saldo = [](const QString& conta, const QString& ug, const char* meses) {
        return banco()
            .value(QStringLiteral("select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) * "
                                  "max(case when p.NATUREZA = 'C' then -1 else 1 end) from TBLANCONTABIL l join "
                                  "TBCONTABIL_PCASP p on p.CODIGO = l.CONTABIL where l.CONTABIL = :c and "
                                  "l.UND_GESTORA = :u and l.HISTORICO not starting with 'Encer' and %1")
                       .arg(QLatin1String(meses)),
                   {{"c", conta}, {"u", ug}})
            .asCurrency();
    };
    const std::map<QString, QString> unidades{{kPrefeitura, QStringLiteral("201001")},
                                              {kCamara, QStringLiteral("201002")}};
    QString conta;
    std::set<QString> vistas;
    for (const LinhaLida& l : ls) {
        if (l.tipo != u"01" && l.tipo != u"02")
            continue;
        if (!l.referencia1.isEmpty()) {
            conta = l.referencia1.size() == 9 && l.referencia1 != u"237110100" ? l.referencia1 : QString();
            continue;
        }
        if (conta.isEmpty() || !l.desc1.startsWith(blanks(16)) || l.desc1.startsWith(blanks(20)))
            continue;
        const QString ug = unidades.at(l.desc1.trimmed());
        SCOPED_TRACE((conta + u' ' + ug).toStdString());
        EXPECT_EQ(l.v[0], saldo(conta, ug, "l.MMAA <= '122021'"));
        EXPECT_EQ(l.v[1], saldo(conta, ug, "l.MMAA = '002021'"));
        vistas.insert(conta + u' ' + ug);
    }
    // Cash and the payroll owed with movements on both sides.
    for (const char* linha : {"111110100 201001", "111110100 201002", "211110101 201002", "123810101 201001"})
        EXPECT_TRUE(vistas.count(QString::fromLatin1(linha))) << linha;
}

// Until the closing carries the result into the net equity, the result of
// the period stands there with the exercise's result, so the statement of
// any month balances; a closed year's earlier month shows that month.
TEST_F(BalancoPatrimonial, BeforeTheClosingTheResultOfThePeriodStandsInTheNetEquity)
{
    const struct {
        const char* nome;
        bool encerrado;
        Competencia competencia;
        const char* ativo;     // cash and depreciation up to the month
        const char* resultado; // 237110100: the opening, the kept closing entry and the result of the period
        const char* camara;    // the chamber's unit line under 237110100
    } casos[] = {
        // 1000 + 500 - 200; 1000 + revenue 500 - expense 200.
        {"April, not closed", false, Competencia(4, 2021), "1300.00", "1300.00", nullptr},
        {"April of a closed year", true, Competencia(4, 2021), "1300.00", "1300.00", nullptr},
        // 1000 + 500 - 200 + 50 - 60 and the payroll 340 owed; 1000 + 50 + 500 - 600.
        {"December, not closed", false, Competencia(12, 2021), "1290.00", "950.00", "-340.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        anoCompleto(caso.encerrado);
        const auto ls = balanco(caso.competencia);
        EXPECT_EQ(v(ls, "TOTAL_AT"), dinheiro(caso.ativo));
        EXPECT_EQ(v(ls, "TOTAL_AT"), v(ls, "TOTAL_PA"));
        EXPECT_EQ(v(ls, "TOTAL_AT", 1), v(ls, "TOTAL_PA", 1));
        EXPECT_EQ(v(ls, "TOTAL_PAPL"), v(ls, "23"));
        for (const char* chave : {"23", "237", "2371", "237110100"})
            EXPECT_EQ(v(ls, chave), dinheiro(caso.resultado)) << chave;
        if (!caso.camara)
            continue;
        const QStringList pl = quadro(ls, "02");
        const int resultado = pl.indexOf(QRegularExpression(QStringLiteral("237110100\\|.*")));
        ASSERT_GE(resultado, 0);
        EXPECT_EQ(pl.value(resultado + 2), QStringLiteral("|") + blanks(16) + kCamara + QStringLiteral("|") +
                                               caso.camara + QStringLiteral("|0.00"));
    }
}

TEST_F(BalancoPatrimonial, TheResultChainStandsWhereTheTrialBalanceLacksIt)
{
    const QByteArray h = kHistoricoResultado.toUtf8();
    struct Caso {
        const char* nome;
        std::vector<Lanc> journal;
        QStringList chaves; // REFERENCIA1 of the net-equity lines, "" for unit lines
    };
    const std::vector<Caso> casos{
        {"no group 23 in the trial balance",
         {{"111110100", 1, "100.00"}, {"411210100", 2, "100.00"}},
         {"23", "237", "2371", "237110100", "", "", "TOTAL_PAPL"}},
        {"only 231 accounts",
         {{"111110100", 1, "100.00"}, {"411210100", 2, "100.00"}, {"111110100", 1, "70.00"}, {"231110000", 2, "70.00"}},
         {"23", "231", "2311", "231110000", "", "237", "2371", "237110100", "", "", "TOTAL_PAPL"}},
        {"237110100 with zero balances",
         {{"111110100", 1, "100.00"}, {"411210100", 2, "100.00"}, {"237110100", 1, "30.00"}, {"237110100", 2, "30.00"}},
         {"23", "237", "2371", "237110100", "", "TOTAL_PAPL"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        for (const Lanc& l : caso.journal)
            lancar({l});
        lancar({{"411210100", 1, "100.00", "122021", "201001", h.constData(), 3},
                {"237110100", 2, "100.00", "122021", "201001", h.constData(), 3}});
        const auto ls = balanco();
        QStringList chaves;
        bool dentro = false;
        for (const LinhaLida& l : ls) {
            dentro = dentro || l.referencia1 == u"23";
            if (dentro && l.tipo == u"02" && !l.desc1.isEmpty())
                chaves << l.referencia1;
            if (l.referencia1 == u"TOTAL_PAPL")
                break;
        }
        EXPECT_EQ(chaves, caso.chaves);
        EXPECT_EQ(v(ls, "TOTAL_PAPL"), v(ls, "23"));
        EXPECT_EQ(v(ls, "TOTAL_AT"), v(ls, "TOTAL_PA"));
        EXPECT_EQ(v(ls, "237110100"), dinheiro("100.00"));
    }
}

TEST_F(BalancoPatrimonial, TheFinancialPotentialAndSourcesTablesReadBothYears)
{
    banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA) values ('001', 'RECURSOS "
                                   "ORDINARIOS', 'S') matching (CODIGO)"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('999', '777')"));
    lancar({
        {"111110100", 1, "800.00", "032021", "201001", "X", 2, nullptr, "1"},
        {"211110101", 2, "300.00", "032021", "201001", "X", 2, nullptr, "1"},
        {"112110101", 1, "200.00", "032021", "201002", "X", 2, nullptr, "2"},
        {"221110100", 2, "150.00", "032021", "201002", "X", 2, nullptr, "2"},
        {"622130100", 2, "90.00", "032021", "201001", "X", 2, nullptr, "2"},
        // Class 1 without a financial attribute counts in neither.
        {"111110100", 1, "5.00", "032021", "201001", "X", 2, nullptr, nullptr},
        {"811110101", 2, "10.00"},
        {"811110199", 2, "20.00"}, // not in its group's list
        {"812910000", 2, "7.00"},
        {"821110100", 2, "300.00", "032021", "201001", "X", 2, nullptr, nullptr, "1001"},
        {"821110100", 1, "20.00", "032021", "201002", "X", 2, nullptr, nullptr, "1001"},
        {"821110100", 2, "90.00", "032021", "201001", "X", 2, nullptr, nullptr, "1999"},
        {"821110100", 2, "4.00", "032021", "201003", "X", 2, nullptr, nullptr, "1001"}, // another unit
    });
    lancar(
        {
            {"111110100", 1, "100.00", "052020", "201001", "X", 2, nullptr, "1"},
            {"211110101", 2, "40.00", "052020", "201001", "X", 2, nullptr, "1"},
            {"811210101", 2, "3.00", "052020"},
            {"811110199", 2, "8.00", "052020"},
            {"821110100", 2, "55.00", "052020", "201001", "X", 2, nullptr, nullptr, "1001"},
            {"821110100", 2, "11.00", "052020", "201002", "X", 2, nullptr, nullptr, "1777"},
        },
        &banco2020());
    const auto ls = balanco(Competencia(12, 2021), &banco2020());
    EXPECT_EQ(quadro(ls, "03"), (QStringList{
                                    "1|Ativo (I)|1000.00|100.00",
                                    "|    Ativo Financeiro|800.00|100.00",
                                    "|    Ativo Permanente|200.00|0.00",
                                    "TOTAL_AFP|Total do Ativo|1000.00|100.00",
                                    "|||",
                                    "2|Passivo (II)|540.00|40.00",
                                    "|    Passivo Financeiro|390.00|40.00",
                                    "|    Passivo Permanente|150.00|0.00",
                                    "TOTAL_PFP|Total do Passivo|540.00|40.00",
                                    "|||",
                                    "SD_PATRIM|Saldo Patrimonial (III) = (I -II)|460.00|60.00",
                                }));
    // The annual-accounts file's selection.
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from tbRel_Contabil where relatorio = 3 and tipo = 3 and referencia1 = '' order "
                            "by tipo, sequencia"));
    q.open();
    QStringList lidas;
    for (; !q.eof(); q.next())
        lidas << q.field(QStringLiteral("DESC1")).asString().trimmed();
    EXPECT_EQ(lidas, (QStringList{"Ativo Financeiro", "Ativo Permanente", "Passivo Financeiro", "Passivo Permanente"}));

    EXPECT_EQ(quadro(ls, "04"), (QStringList{
                                    "811|Atos Potenciais Ativos||",
                                    "8111|    Garantias e Contragarantias recebidas|10.00|0.00",
                                    "8112|    Direitos Conveniados e outros instrumentos congêneres|0.00|3.00",
                                    "8113|    Direitos Contratuais|0.00|0.00",
                                    "8119|    Outros atos potenciais ativo|0.00|0.00",
                                    "TOTAL_APA|Total dos Atos Potenciais Ativos|10.00|3.00",
                                    "|||",
                                    "812|Atos Potenciais Passivos||",
                                    "8121|    Garantias e Contragarantias concedidas|0.00|0.00",
                                    "8122|    Obrigações conveniadas e outros instrumentos congêneres|0.00|0.00",
                                    "8123|    Obrigações Contratuais|0.00|0.00",
                                    "8129|    Outros atos potenciais passivos|7.00|0.00",
                                    "TOTAL_APP|Total dos Atos Potenciais Passivos|7.00|0.00",
                                    "|||",
                                }));
    EXPECT_EQ(quadro(ls, "05"), (QStringList{
                                    "|FONTES DE RECURSOS||",
                                    "FT-001|    001  RECURSOS ORDINARIOS|280.00|55.00",
                                    "FT-999|    999  Descrição da Fonte não localizado|90.00|0.00",
                                    "FT-777|    777  Descrição da Fonte não localizado |0.00|11.00",
                                    "TOTAL_SDF|Total das Fontes de Recursos|370.00|66.00",
                                }));
    q.setSql(QStringLiteral(
        "select REFERENCIA2 from tbRel_Contabil where relatorio = 3 and referencia2 is not null order by referencia2"));
    q.open();
    QStringList fontes;
    for (; !q.eof(); q.next())
        fontes << q.field(0).asString();
    EXPECT_EQ(fontes, (QStringList{"001", "777", "999"}));
}

TEST_F(BalancoPatrimonial, In2018TheFinancialLiabilitiesTakeTheGapToTheSources)
{
    lancar({
        {"111110100", 1, "800.00", "032018", "201001", "X", 2, nullptr, "1"},
        {"211110101", 2, "300.00", "032018", "201001", "X", 2, nullptr, "1"},
        {"821110100", 2, "370.00", "032018", "201001", "X", 2, nullptr, nullptr, "1001"},
    });
    const auto ls = balanco(Competencia(12, 2018));
    auto valor = [&](const char* descricao) {
        for (const LinhaLida& l : ls)
            if (l.tipo == u"03" && l.desc1 == QString::fromUtf8(descricao))
                return *l.v[0];
        return Currency::fromCents(-1);
    };
    // 800 - 300 = 500 against 370 of sources: 130 more financial liabilities.
    EXPECT_EQ(valor("    Passivo Financeiro"), dinheiro("430.00"));
    EXPECT_EQ(valor("Passivo (II)"), dinheiro("430.00"));
    EXPECT_EQ(valor("Total do Passivo"), dinheiro("430.00"));
    EXPECT_EQ(valor("Saldo Patrimonial (III) = (I -II)"), dinheiro("370.00"));
    EXPECT_EQ(valor("    Ativo Financeiro") - valor("    Passivo Financeiro"), v(ls, "TOTAL_SDF"));
}

TEST_F(BalancoPatrimonial, AYearOfInscriptionLeftEmptyIsTheExercise)
{
    for (int ano : {2021, 2022}) {
        SCOPED_TRACE(ano);
        SetUp();
        const QByteArray mes = QStringLiteral("05%1").arg(ano).toLatin1();
        lancar({{"311110101", 1, "40.00", mes.constData(), "201002"},
                {"211110101", 2, "40.00", mes.constData(), "201002", "FOLHA", 2, "", "1"}});
        const auto ls = balanco(Competencia(12, ano));
        EXPECT_EQ(quadro(ls, "02").filter(QStringLiteral("Exercício")),
                  QStringList{QStringLiteral("|") + blanks(20) + QStringLiteral("Exercício %1|40.00|0.00").arg(ano)});
    }
}

TEST_F(BalancoPatrimonial, AUnitMissingFromTheRegisterIsShownByItsCode)
{
    banco().execute(QStringLiteral("delete from TBEMPRESA where UND_GESTORA = '201002'"));
    lancar({{"111110100", 1, "10.00", "032021", "201002"}, {"411210100", 2, "10.00", "032021", "201002"}});
    const auto ls = balanco();
    EXPECT_TRUE(quadro(ls, "01").contains(QStringLiteral("|") + blanks(16) + QStringLiteral("201002|10.00|0.00")));
}

} // namespace tavrin::test
