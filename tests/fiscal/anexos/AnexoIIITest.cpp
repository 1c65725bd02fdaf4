// Anexo III and the annex frame over hand-made months of the report
// fixture: the lines of every edition, the sums line by line, the write
// that replaces one operator's rows in one transaction, and the print.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "shell/Bancos.h"
#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"

#include <QFile>
#include <thread>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");
const QString kOutroCpf = QStringLiteral("11144477735");

// Revenue codes of the 2018 chart (version 7 here) and of the chart before it (version 1).
const struct {
    const char *codigo, *stn;
    int versao;
} kCodigos[] = {
    {"9000000001", "1118011101", 7}, // IPTU
    {"9000000002", "1718012101", 7}, // FPM
    {"9000000003", "1718091101", 7}, // FUNDEB complement
    {"9000000004", "1218011101", 7}, // servant's contribution
    {"9000000005", "1218041101", 7}, // contribution 121804
    {"9000000006", "1713311101", 7}, // a transfer of 171
    {"9000000007", "1990031101", 7}, // compensation between regimes
    {"1112020000", "1112020000", 1}, // old IPTU code, read in 2017 months
};

// Movements are written through receita(), anterior() and previsto(), gerar() computes the annex
// and stores it in TBREL_CONTABIL, and gravadas() reads the stored rows back. The checks therefore
// mostly cover what was written and not only what was returned. The revenue codes are inserted
// once for the suite and shared by its tests.
class AnexoIII : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const auto& c : kCodigos) {
            // RDB$DATABASE has exactly one row, so this inserts one record or none, depending on
            // whether the STN code is already there. The cast gives the parameter a type, which
            // Firebird cannot infer for a bare parameter in a select list.
            banco().execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                           "select cast(:s as varchar(10)), 'RECEITA', 'S', '2021' from RDB$DATABASE "
                                           "where not exists (select 1 from TBRECEITA_STNTCE where CODIGO = :s)"),
                            {{"s", QString::fromLatin1(c.stn)}});
            banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                           "(:c, 'RECEITA', :s, :v)"),
                            {{"c", QString::fromLatin1(c.codigo)}, {"s", QString::fromLatin1(c.stn)}, {"v", c.versao}});
        }
    }
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // Rows of these two tables would otherwise carry over from the test before and change both
        // the earlier months and the row counts.
        for (const char* t : {"TBRECEITAEXERCANT", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // contextoAnexoAtual() throws without a row here, and NoParameterRowStopsBeforeDeleting
        // removes it, so it is put back when absent.
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(
                QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, AN_INICIO) values ('2021', '072020')"));
        ctx().CompetenciaAtual = QStringLiteral("062021");
        ctx().CpfOperador = kCpf;
        codigo_ = 1;
    }
    // Starts from the current context, so it needs the parameter row in TBINFOR_REORGF, then
    // overrides period and operator. The year is cut from the period: "062021" gives "2021".
    static ContextoAnexo contexto(const QString& competencia = QStringLiteral("062021"), const QString& cpf = kCpf)
    {
        ContextoAnexo c = contextoAnexoAtual(banco());
        c.competencia = competencia;
        c.ano = competencia.mid(2, 4);
        c.cpf = cpf;
        return c;
    }
    // A tbCaixa revenue row of the code in the month (tpl 2 reverses).
    void receita(const char* codigo, const char* valor, const char* mmaa, int tipo = 1, int tpl = 1,
                 const char* detalhe = nullptr)
    {
        // Each movement takes the next key, and the update below uses that key to put the detail
        // on this row only.
        const Caixa c = caixaReceita(codigo_++, codigo, valor, mmaa, tipo, tpl);
        caixa(c);
        if (detalhe)
            banco().execute(QStringLiteral("update TBCAIXA set DETALHE_FT = :d where CODIGO = :c"),
                            {{"d", QString::fromLatin1(detalhe)}, {"c", c.codigo}});
    }
    // Rows for the part of the window that falls in the year before. There is no reversal
    // argument; tipo has the same meaning as in receita().
    static void anterior(const char* codigo, const char* valor, const char* mmaa, int tipo = 1)
    {
        banco().execute(
            QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, "
                           "VERSAO_REC, TIPO_LAN_REC, DETALHE_FT) values (:r, :v, :m, '201001', '001', 1, "
                           ":t, '0000')"),
            {{"r", QString::fromLatin1(codigo)}, {"v", r(valor)}, {"m", QString::fromLatin1(mmaa)}, {"t", tipo}});
    }
    // The amount is given positive for every kind; the annex applies the sign, so a kind 3
    // forecast of 2400.00 is expected as -2400.00 in line DED.
    static void previsto(const char* codigo, const char* valor, int tipo = 1, const char* ano = "2021")
    {
        inserir(banco(), PrevisaoTeste{.codigo = QString::fromLatin1(codigo),
                                       .valor = r(valor),
                                       .tipo = tipo,
                                       .ano = QString::fromLatin1(ano),
                                       .versao = 7});
    }
    // v holds the twelve window months, t1 their total and t2 the forecast for the year.
    struct Linha {
        int sequencia = 0;
        QString tipo, ref, desc;
        std::array<Currency, 12> v{};
        Currency t1, t2;
    };
    // The operator's stored rows by REFERENCIA1, in SEQUENCIA order.
    static std::vector<Linha> gravadas(const QString& cpf = kCpf)
    {
        db::Query q(banco());
        q.setSql(
            QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 203 and OPERADOR = :o order by SEQUENCIA"));
        q.bind(QStringLiteral("o"), cpf);
        q.open();
        std::vector<Linha> ls;
        for (; !q.eof(); q.next()) {
            Linha l;
            l.sequencia = q.field(QStringLiteral("SEQUENCIA")).asInt();
            l.tipo = q.field(QStringLiteral("TIPO")).asString();
            l.ref = q.field(QStringLiteral("REFERENCIA1")).asString();
            l.desc = q.field(QStringLiteral("DESC1")).asString();
            // The column number is padded to two digits: k = 0 reads VALOR01 and k = 11 reads
            // VALOR12.
            for (int k = 0; k < 12; ++k)
                l.v[std::size_t(k)] =
                    q.field(QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0'))).asCurrency();
            l.t1 = q.field(QStringLiteral("TOTAL01")).asCurrency();
            l.t2 = q.field(QStringLiteral("TOTAL02")).asCurrency();
            ls.push_back(l);
        }
        return ls;
    }
    // The result points into ls, so the vector must live as long as the reference is used. A
    // missing line records a failure and yields an empty row, which lets the remaining checks of
    // the test run.
    static const Linha& achar(const std::vector<Linha>& ls, const QString& ref)
    {
        for (const Linha& l : ls)
            if (l.ref == ref)
                return l;
        static Linha vazia;
        ADD_FAILURE() << "sem a linha " << ref.toStdString();
        return vazia;
    }
    // Edition, window start and period are independent arguments, and the caller has to keep them
    // consistent. The rows are stored under kCpf, replacing those of the previous call.
    static ResultadoAnexoIII gerar(EdicaoRREO e = EdicaoRREO::E2021, const QString& inicio = QStringLiteral("072020"),
                                   const QString& competencia = QStringLiteral("062021"))
    {
        return GerarAnexoIII(banco(), contexto(competencia), e, inicio);
    }
    int codigo_ = 1;
};

} // namespace

TEST_F(AnexoIII, EditionsByExactYear)
{
    EXPECT_EQ(edicaoDaCompetencia(QStringLiteral("062018")), EdicaoRREO::E2018);
    EXPECT_EQ(edicaoDaCompetencia(QStringLiteral("122021")), EdicaoRREO::E2021);
    // Years outside 2018 to 2021 give no edition here, while edicao2018Ou2019 below is a two-way
    // choice that places 2020 with 2019.
    EXPECT_EQ(edicaoDaCompetencia(QStringLiteral("022022")), std::nullopt);
    EXPECT_EQ(edicaoDaCompetencia(QStringLiteral("122017")), std::nullopt);
    EXPECT_EQ(edicao2018Ou2019(QStringLiteral("042020")), EdicaoRREO::E2019);
    EXPECT_EQ(edicao2018Ou2019(QStringLiteral("042018")), EdicaoRREO::E2018);
}

TEST_F(AnexoIII, PercentageKeepsFourPlacesAndIsStoredWithTwo)
{
    // Currency keeps four decimal places, so the raw 333333 is 33.3333 percent. The stored column
    // keeps two, which is why the row read back below holds 33.33.
    EXPECT_EQ(percentualAnexo(r("1.00"), r("3.00")), Currency::fromRaw(333333));
    EXPECT_EQ(percentualAnexo(r("1.00"), Currency()), Currency());
    // A zero base gives zero by default; the third argument turns that into no value at all, so a
    // caller can tell the two apart.
    EXPECT_EQ(percentualAnexo(r("1.00"), Currency(), true), std::nullopt);
    LinhasAnexo ls;
    ls.adicionar(1, QStringLiteral("1"), QStringLiteral("P"), QStringLiteral("PERCENTUAL")).valor[0] =
        percentualAnexo(r("1.00"), r("3.00"));
    gravarAnexo(banco(), 203, kCpf, ls);
    EXPECT_EQ(gravadas().at(0).v[0], r("33.33"));
}

// Every edition's rows on a year without movements, against the lines typed
// from the statement's own tables.
TEST_F(AnexoIII, LinesOfEveryEditionOnAnEmptyYear)
{
    QFile f(QStringLiteral(LINHAS_ANEXO_III));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line of the file is tab-separated: edition year, sequence, type, reference and
    // description. The year becomes the map key and is dropped from the list, so index 0 below is
    // the sequence.
    std::map<int, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperadas[l.section(u'\t', 0, 0).toInt()].push_back(l.split(u'\t').mid(1));
    for (const auto& [ano, linhas] : esperadas) {
        SCOPED_TRACE(ano);
        const QString comp = QStringLiteral("06%1").arg(ano);
        // The window runs from July of the year before to June: 2021 gives "072020" and "062021".
        // The optional is dereferenced directly, so the file may only name years that have an
        // edition.
        gerar(*edicaoDaCompetencia(comp), QStringLiteral("07%1").arg(ano - 1), comp);
        const std::vector<Linha> ls = gravadas();
        // The size is asserted because the loop indexes both lists with the same i.
        ASSERT_EQ(ls.size(), linhas.size());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            EXPECT_EQ(QString::number(ls[i].sequencia), linhas[i][0]);
            EXPECT_EQ(ls[i].tipo, linhas[i][1]);
            EXPECT_EQ(ls[i].ref, linhas[i][2]);
            EXPECT_EQ(ls[i].desc, linhas[i][3]);
            EXPECT_EQ(ls[i].t1, Currency());
            EXPECT_EQ(ls[i].t2, Currency());
        }
    }
}

TEST_F(AnexoIII, WindowKeysRunOverTheYearEnd)
{
    // From December the year rolls over after the first key, and index 11 is the month before the
    // start, one year later. A month number of 13 is refused.
    const auto m = mesesJanelaRCL(QStringLiteral("122020"));
    EXPECT_EQ(m[0], u"122020");
    EXPECT_EQ(m[1], u"012021");
    EXPECT_EQ(m[11], u"112021");
    EXPECT_THROW(mesesJanelaRCL(QStringLiteral("132020")), ErroAnexo);
    // The window follows the start it is given and not the period: with 062021 as the period, a
    // start in 052020 still ends in 042021.
    EXPECT_EQ(gerar(EdicaoRREO::E2021, QStringLiteral("052020")).valores.MesesJanelaRCL[11], u"042021");
}

TEST_F(AnexoIII, LinesOf2021FromRevenueDeductionsAndAmendments)
{
    // The amounts are chosen so that each rule leaves its own trace: kinds 1, 3 and 4, reversals,
    // codes that change line between months and forecast, and amendments told apart by their
    // detail alone. Months of 2021 start at index 6 of the window.
    receita("9000000001", "1000.00", "012021");              // IPTU
    receita("9000000001", "100.00", "012021", 1, 2);         // its reversal
    receita("9000000001", "50.00", "012021", 4);             // deduction of kind 4
    receita("9000000001", "200.00", "012021", 3);            // FUNDEB deduction
    receita("9000000001", "20.00", "022021", 3, 2);          // its reversal
    receita("9000000002", "3000.00", "022021");              // FPM
    receita("9000000003", "400.00", "022021");               // FUNDEB complement, 1718091
    receita("9000000004", "300.00", "032021");               // servant, line 26
    receita("9000000005", "70.00", "032021");                // 121804: line 27's months
    receita("9000000007", "30.00", "032021");                // line 27
    receita("9000000006", "500.00", "042021", 1, 1, "3110"); // individual amendments
    receita("9000000006", "250.00", "042021", 1, 1, "3120"); // bench amendments
    anterior("9000000001", "800.00", "072020");              // a month of the year before
    anterior("9000000001", "40.00", "072020", 5);
    anterior("9000000001", "60.00", "072020", 3);
    previsto("9000000001", "12000.00");
    previsto("9000000001", "900.00", 4);
    previsto("9000000005", "700.00"); // 121804: line 26's forecast
    previsto("9000000001", "2400.00", 3);

    const ResultadoAnexoIII res = gerar();
    const auto ls = gravadas();
    ASSERT_EQ(ls.size(), 33u);
    const Linha& iptu = achar(ls, QStringLiteral("1118011"));
    EXPECT_EQ(iptu.v[0], r("760.00")); // 072020: 800 less the deduction of kind 5
    EXPECT_EQ(iptu.v[6], r("850.00")); // 012021: 1000 - 100 - 50; kind 3 does not touch it
    EXPECT_EQ(iptu.t1, r("1610.00"));
    // 12000 less the kind 4 forecast of 900. The kind 3 forecast of 2400 goes to DED and not to
    // this line.
    EXPECT_EQ(iptu.t2, r("11100.00"));
    const Linha& ded = achar(ls, QStringLiteral("DED"));
    EXPECT_EQ(ded.v[0], r("-60.00"));
    EXPECT_EQ(ded.v[6], r("-200.00"));
    // February holds only the reversal of a deduction, so the line turns positive: deductions are
    // stored negative and their reversal has the opposite sign.
    EXPECT_EQ(ded.v[7], r("20.00"));
    EXPECT_EQ(ded.t2, r("-2400.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("121801")).v[8], r("-300.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("121801")).t2, r("-700.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("1990031")).v[8], r("-100.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("1990031")).t2, Currency());
    EXPECT_EQ(achar(ls, QStringLiteral("175801")).v[7], r("400.00"));
    // 3000 of FPM and 400 of the FUNDEB complement. Both have lines of their own, so the remainder
    // 17X is zero in the same month.
    EXPECT_EQ(achar(ls, QStringLiteral("17")).v[7], r("3400.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("17X")).v[7], Currency());
    // The two amendments, 500 and 250, fall under 17 but under none of its named lines, so they
    // stay in the remainder and are also shown in IV and VI.
    EXPECT_EQ(achar(ls, QStringLiteral("17X")).v[9], r("750.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("IV")).t1, r("500.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("VI")).t1, r("250.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("IV")).t2, Currency());
    EXPECT_EQ(achar(ls, QStringLiteral("II")).t1, r("-640.00"));

    // Derived lines are held to the same rule as the direct ones: the total is the sum of the
    // twelve stored months.
    for (const Linha& l : ls) {
        Currency soma;
        for (Currency v : l.v)
            soma += v;
        EXPECT_EQ(l.t1, soma) << l.ref.toStdString();
    }
    // Checks one line as a signed sum of others in all fourteen columns: 0 to 11 are the months,
    // 12 is the total and 13 the forecast. Working on stored rows, it also catches a line computed
    // right but written to the wrong column.
    auto combina = [&](const char* alvo, std::vector<std::pair<const char*, int>> partes) {
        const Linha& a = achar(ls, QString::fromLatin1(alvo));
        for (int k = 0; k < 14; ++k) {
            Currency esperado;
            for (const auto& [ref, sinal] : partes) {
                const Linha& p = achar(ls, QString::fromLatin1(ref));
                esperado += (k < 12 ? p.v[std::size_t(k)] : k == 12 ? p.t1 : p.t2) * sinal;
            }
            EXPECT_EQ(k < 12 ? a.v[std::size_t(k)] : k == 12 ? a.t1 : a.t2, esperado) << alvo << " coluna " << k;
        }
    };
    // The X lines are what is left of a group after its named lines. A named line added to the
    // statement has to be subtracted here as well, or its amount would be counted twice.
    combina("11X", {{"11", 1}, {"1118011", -1}, {"1118023", -1}, {"1118014", -1}, {"1113", -1}});
    combina("13X", {{"13", 1}, {"1321", -1}});
    combina("17X", {{"17", 1},
                    {"17180121", -1},
                    {"17280111", -1},
                    {"17280121", -1},
                    {"17180151", -1},
                    {"17180611", -1},
                    {"1728013", -1},
                    {"175801", -1}});
    combina("II", {{"121801", 1}, {"1990031", 1}, {"DED", 1}});
    combina("III", {{"1", 1}, {"II", 1}});
    combina("V", {{"III", 1}, {"IV", -1}});
    combina("VII", {{"V", 1}, {"VI", -1}});
    // The values handed to the other annexes must be the totals of the stored lines, so that the
    // printed report and later calculations agree.
    EXPECT_EQ(res.valores.ReceitaCorrenteLiquida, achar(ls, QStringLiteral("III")).t1);
    EXPECT_EQ(res.valores.EmendasIndividuais, r("500.00"));
    EXPECT_EQ(res.valores.RCLAjustadaEndividamento, achar(ls, QStringLiteral("V")).t1);
    EXPECT_EQ(res.valores.EmendasBancada, r("250.00"));
    EXPECT_EQ(res.valores.RCLAjustadaPessoal, achar(ls, QStringLiteral("VII")).t1);

    // 2019: 121804 in line 26, in the months and in the forecast; 28 rows.
    ctx().CompetenciaAtual = QStringLiteral("062019");
    // Only the month changes and the year stays, so "012021" becomes "032021", which lies outside
    // the 2019 window. The next update moves the single 121804 movement into 032019, leaving it
    // alone in that window at index 8.
    banco().execute(QStringLiteral("update TBCAIXA set MMAA = '03' || substring(MMAA from 3 for 4)"));
    banco().execute(QStringLiteral("update TBCAIXA set MMAA = '032019' where CODRECEITA = '9000000005'"));
    banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = '2019'"));
    const ResultadoAnexoIII r19 = gerar(EdicaoRREO::E2019, QStringLiteral("072018"), QStringLiteral("062019"));
    const auto l19 = gravadas();
    ASSERT_EQ(l19.size(), 28u);
    EXPECT_EQ(achar(l19, QStringLiteral("121801")).v[8], r("-70.00"));
    EXPECT_EQ(achar(l19, QStringLiteral("121801")).t2, r("-700.00"));
    // This edition has no amendment lines, so both adjusted values equal the plain one and the
    // amendments stay at zero.
    EXPECT_EQ(r19.valores.ReceitaCorrenteLiquida,
              achar(l19, QStringLiteral("1")).t1 + achar(l19, QStringLiteral("II")).t1);
    EXPECT_EQ(r19.valores.RCLAjustadaPessoal, r19.valores.ReceitaCorrenteLiquida);
    EXPECT_EQ(r19.valores.RCLAjustadaEndividamento, r19.valores.ReceitaCorrenteLiquida);
    EXPECT_EQ(r19.valores.EmendasIndividuais, Currency());
}

TEST_F(AnexoIII, Edition2018ReadsOldCodesIn2017AndLeavesLineXAtZero)
{
    anterior("1112020000", "123.45", "112017");   // old IPTU code "111202"
    anterior("9000000001", "10.00", "112017");    // a new code is not read in 2017
    anterior("9000000001", "77.00", "012018", 3); // line 28 of a month before 2018's exercise reads nothing
    const ResultadoAnexoIII res = gerar(EdicaoRREO::E2018, QStringLiteral("112017"), QStringLiteral("062018"));
    const auto ls = gravadas();
    ASSERT_EQ(ls.size(), 28u);
    // The window starts in 112017, so index 0 is a month of the old chart. The 123.45 booked under
    // 1112020000 appears in the line that carries the new code 1118011.
    EXPECT_EQ(achar(ls, QStringLiteral("1118011")).v[0], r("123.45"));
    EXPECT_EQ(achar(ls, QStringLiteral("X")).t1, Currency());
    EXPECT_EQ(achar(ls, QStringLiteral("DED")).t1, Currency());
    // The exact total shows that neither the 10.00 of the new code in 2017 nor the 77.00 of kind 3
    // came in.
    EXPECT_EQ(res.valores.ReceitaCorrenteLiquida, r("123.45"));
}

TEST_F(AnexoIII, RerunAndOtherOperatorsKeepTheirRows)
{
    receita("9000000001", "1000.00", "012021");
    // The other operator's rows are written first, so both runs below delete with foreign rows in
    // the table. Had either delete ignored the operator, the last count would be 0.
    GerarAnexoIII(banco(), contexto(QStringLiteral("062021"), kOutroCpf), EdicaoRREO::E2021, QStringLiteral("072020"));
    gerar();
    const auto antes = gravadas();
    gerar();
    const auto depois = gravadas();
    // A run that added to its earlier rows would leave 66.
    ASSERT_EQ(depois.size(), 33u);
    for (std::size_t i = 0; i < depois.size(); ++i)
        EXPECT_EQ(depois[i].t1, antes[i].t1);
    EXPECT_EQ(gravadas(kOutroCpf).size(), 33u);
}

TEST_F(AnexoIII, NoParameterRowStopsBeforeDeleting)
{
    gerar();
    // Taken while the parameter row still exists, because building a context without it throws, as
    // checked further down. This way the refusal tested first comes from GerarAnexoIII itself.
    const ContextoAnexo c = contexto();
    banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
    try {
        GerarAnexoIII(banco(), c, EdicaoRREO::E2021, QStringLiteral("072020"));
        ADD_FAILURE() << "sem recusa";
    } catch (const ErroAnexo& e) {
        EXPECT_EQ(e.mensagem(), kMsgSemParametrosRREO);
    }
    EXPECT_THROW(contextoAnexoAtual(banco()), ErroAnexo);
    // The rows of the first run are still there, so the parameters are checked before the old rows
    // are deleted.
    EXPECT_EQ(gravadas().size(), 33u);
}

TEST_F(AnexoIII, RefusedInsertLeavesTheOldRowsAndValues)
{
    receita("9000000001", "1000.00", "012021");
    // Stored in the session as a window would do it, so the failed run can be checked against both
    // the table and the session.
    sessaoRREO().valores().anexoIII = gerar().valores;
    const Currency rcl = sessaoRREO().valores().anexoIII.ReceitaCorrenteLiquida;
    receita("9000000001", "5000.00", "022021");
    banco().executeRaw(QStringLiteral("create exception E_RECUSA_TESTE 'linha recusada'"));
    // Counts the inserts of one transaction in a context variable, which starts as null and is
    // gone when the transaction ends. The 20th of the 33 rows is refused, after the old rows were
    // deleted and 19 new ones written, so only a rollback of the whole write brings the old rows
    // back.
    banco().executeRaw(QStringLiteral(R"(
create trigger TR_RECUSA_TESTE for TBREL_CONTABIL before insert as
declare n integer;
begin
  n = coalesce(cast(rdb$get_context('USER_TRANSACTION', 'N_TESTE') as integer), 0) + 1;
  rdb$set_context('USER_TRANSACTION', 'N_TESTE', n);
  if (n = 20) then exception E_RECUSA_TESTE;
end)"));
    // The exception leaves gerar() before the assignment takes place, so the session keeps the
    // earlier values.
    EXPECT_THROW(sessaoRREO().valores().anexoIII = gerar().valores, db::DbError);
    // The trigger goes first, because Firebird does not drop an exception that a trigger still
    // uses. Both must go, or every later run on this database would stop at its 20th row.
    banco().executeRaw(QStringLiteral("drop trigger TR_RECUSA_TESTE"));
    banco().executeRaw(QStringLiteral("drop exception E_RECUSA_TESTE"));
    EXPECT_EQ(gravadas().size(), 33u);
    EXPECT_EQ(achar(gravadas(), QStringLiteral("1")).t1, r("1000.00"));
    EXPECT_EQ(sessaoRREO().valores().anexoIII.ReceitaCorrenteLiquida, rcl);
}

TEST_F(AnexoIII, TwoConnectionsOfTheSameOperatorLeaveOneSetOfRows)
{
    receita("9000000001", "1000.00", "012021");
    // Built before the threads start, so that neither of them touches the shared context or the
    // fixture's connection.
    const ContextoAnexo c = contexto();
    for (int vez = 0; vez < 3; ++vez) {
        // Starting from an empty table, neither run has old rows to delete, so a conflict over the
        // same rows cannot keep them apart by itself. Two runs unaware of each other would leave
        // 66.
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        auto rodar = [&] {
            // Each thread opens its own connection to the same file, so the two runs are separate
            // transactions of one operator.
            db::Database outro;
            outro.connect(caminhoBanco());
            GerarAnexoIII(outro, c, EdicaoRREO::E2021, QStringLiteral("072020"));
        };
        std::thread a(rodar), b(rodar);
        a.join();
        b.join();
        EXPECT_EQ(gravadas().size(), 33u);
    }
}

TEST_F(AnexoIII, PreviousYearRevenueStopsAtThePreviousYear)
{
    ctx().CompetenciaAtual = QStringLiteral("062021");
    auto rel = TdmRelFinanceiro::criar();
    anterior("9000000001", "10.00", "052020");
    anterior("9000000001", "20.00", "122019"); // an earlier year: "122019" < "062020" as text
    anterior("9000000001", "40.00", "072020");
    ctx().VersaoReceita = QStringLiteral("7");
    // Of the three amounts only that of 052020 counts: 122019 belongs to an earlier year, and
    // 072020 comes after June, the month of the current period.
    EXPECT_EQ(ConsultarReceitaExercicioAnterior({}, QStringLiteral("1118011"), QStringLiteral("201001"), 1),
              r("10.00"));
}

TEST_F(AnexoIII, PrintsTheNewLayoutWithTheWindowMonths)
{
    receita("9000000001", "1234.56", "012021");
    // The window starts in May here, so the headings expected below, 05/2020 to 04/2021, can only
    // come from the window and not from the period 062021.
    const ResultadoAnexoIII res = gerar(EdicaoRREO::E2021, QStringLiteral("052020"));
    // The report takes the months for its headings from the result, while its amounts come from
    // the stored rows, so both must belong to the same run.
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII rel(banco(), EdicaoRREO::E2021, res.valores.MesesJanelaRCL);
    rel.setRows(consultaAnexoIII(banco(), kCpf));
    const QString texto = textoImpresso(rel);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA (III) = (I-II)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("05/2020")));
    EXPECT_TRUE(texto.contains(QStringLiteral("04/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234,56")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ATULAIZADA")));
    EXPECT_FALSE(rel.layoutAntigo());

    // The old layout closes with lines I and II summed under the caption.
    gerar(EdicaoRREO::E2019, QStringLiteral("072018"), QStringLiteral("062019"));
    // These movements are added after a first 2019 run, so the amount checked at the end depends
    // on the second run replacing the stored rows.
    receita("9000000001", "1200.00", "032019");
    receita("9000000001", "200.00", "032019", 3);
    const ResultadoAnexoIII r19 = gerar(EdicaoRREO::E2019, QStringLiteral("072018"), QStringLiteral("062019"));
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII antigo(banco(), EdicaoRREO::E2019, r19.valores.MesesJanelaRCL);
    antigo.setRows(consultaAnexoIII(banco(), kCpf));
    const QString t19 = textoImpresso(antigo);
    ASSERT_FALSE(t19.isEmpty());
    EXPECT_TRUE(t19.contains(QStringLiteral("RECEITA CORRENTE LÍQUIDA (III) = (I-II)"))) << t19.toStdString();
    EXPECT_TRUE(t19.contains(QStringLiteral("1.000,00"))) << t19.toStdString();
}

} // namespace tavrin::test

namespace tavrin::test {

// The session values belong to the database path and unit held in the context. No database is
// opened; changing the context is enough.
TEST(SessaoRREO, ValuesStartFromZeroForAnotherEntityAndOnOpening)
{
    ctx().CaminhoBancoExercicio = QStringLiteral("/dados/01/2021/DBKVEL.FDB");
    ctx().IdUnidade = 1;
    SessaoEmissaoRREO s;
    s.valores().anexoIII.ReceitaCorrenteLiquida = Currency::fromUnits(10);
    s.valores().anexoVIII.TotalMDELimiteAnexoVIII = Currency::fromUnits(5);
    s.valores().anexoVIII.ValorMDEAnexoVIII_2021[0] = Currency::fromUnits(7);
    s.valores().anexoXII.TotalASPSAnexoXII = Currency::fromUnits(3);
    s.aoAbrirEmissao();
    // Opening the emission clears only part of the session: the totals of annexes VIII and XII go
    // back to zero, while the annex III value and the 2021 array of annex VIII stay.
    EXPECT_EQ(s.valores().anexoIII.ReceitaCorrenteLiquida, Currency::fromUnits(10));
    EXPECT_EQ(s.valores().anexoVIII.TotalMDELimiteAnexoVIII, Currency());
    EXPECT_EQ(s.valores().anexoVIII.ValorMDEAnexoVIII_2021[0], Currency::fromUnits(7));
    EXPECT_EQ(s.valores().anexoXII.TotalASPSAnexoXII, Currency());
    // The change is noticed on the next call of valores(), with no call to aoAbrirEmissao() in
    // between.
    ctx().IdUnidade = 2;
    EXPECT_EQ(s.valores().anexoIII.ReceitaCorrenteLiquida, Currency());
    s.valores().anexoIII.ReceitaCorrenteLiquida = Currency::fromUnits(4);
    // Same unit but the database of another year: the path alone is enough to start again from
    // zero.
    ctx().CaminhoBancoExercicio = QStringLiteral("/dados/01/2020/DBKVEL.FDB");
    EXPECT_EQ(s.valores().anexoIII.ReceitaCorrenteLiquida, Currency());
}

} // namespace tavrin::test
