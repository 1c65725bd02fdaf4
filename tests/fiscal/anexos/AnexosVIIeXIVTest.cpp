// Anexos VII and XIV over hand-made rows of the report fixture: the restos
// a pagar by power and their edition rules, the simplified summary's lines
// and sums, the hand-over values kept with their period, and both prints
// read back from PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"
#include "fiscal/anexos/AnexoXIV_Simplificado.h"
#include "fiscal/anexos/TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao.h"
#include "fiscal/anexos/TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/DbRowSources.h"

#include <QFile>

namespace tavrin::test {

namespace {

// The same CPF is the operator in ctx(), so the rows an annex writes to TBREL_CONTABIL are found
// again by it. The insert helpers below repeat it as a literal in their SQL, so both must change
// together.
const QString kCpf = QStringLiteral("52998224725");
const char* const kExecutivo = "06001";   // PODER '2'
const char* const kLegislativo = "07001"; // PODER '1'
const char* const kConsumo = "3390300000";
const char* const kIntra = "3391300000";

using Valores = std::array<Currency, 12>;

// Builds one row of twelve columns from texts. A shorter list leaves the remaining columns at
// zero, and a list may hold at most twelve texts because the index is not checked against the
// array.
Valores vs(std::initializer_list<const char*> textos)
{
    Valores v{};
    std::size_t i = 0;
    for (const char* t : textos)
        v[i++] = r(t);
    return v;
}

// Fixture over a real test database. The helpers insert single rows, the tests build the annex for
// the period held in ctx(), and the result is read from the returned lines or back from
// TBREL_CONTABIL. The helpers are static and share one counter for their keys.
class AnexosVIIeXIV : public BancoAnoTeste {
protected:
    // The organs and natures are reference data inserted once for the suite. SetUp below does not
    // delete them, so a test may rely on both powers being there. The base class goes first
    // because these inserts already use its database.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        const char* linhas[] = {
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('06001', 'PREFEITURA', 1, 'N', '2', '201001', 'N')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('07001', 'CAMARA', 3, 'N', '1', '301001', 'N')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3391300000', 'MATERIAL DE CONSUMO - INTRA')",
            "insert into TBNDESP (CODIGO, DESCR) values ('4490520000', 'EQUIPAMENTOS')",
        };
        for (const char* l : linhas)
            banco().execute(QString::fromUtf8(l));
    }
    // Leaves empty movement tables, a June 2021 period and a cleared session. It must stay
    // repeatable, because tests with a table of cases call it again by hand before each case.
    void SetUp() override
    {
        for (const char* t : {"TBCANCEL_RESTOS", "TBLIQUIDACAO_RP", "TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        // The update that follows needs a row to act on. On an empty table it would change nothing
        // and raise no error, so one row is made first, and just once.
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        // The targets go back to null because ResultsEducationAndPensionLines fills them. The
        // twelve-month window starts in July 2020, which fits the June 2021 period set next.
        banco().execute(QStringLiteral("update TBINFOR_REORGF set ANO_ANTERIOR = '2020', AN_INICIO = '072020', "
                                       "VL_METAS = null, VL_METAS_RESUL_NOMINAL = null"));
        periodo(QStringLiteral("062021"));
        ctx().CpfOperador = kCpf;
        ctx().AnoExercicio = QStringLiteral("2021");
        // Hand-over values and their period marks live in the session, outside the database.
        // Without this a value registered by an earlier test would pass as already computed in the
        // next one.
        sessaoRREO().zerar();
        // Restarting the keys is possible because the tables numbered by this counter have just
        // been emptied.
        numero_ = 1;
    }
    // The competência emitted for: the end of the reported bimester and of the window.
    static void periodo(const QString& competencia) { ctx().CompetenciaAtual = competencia; }
    // Takes the period from ctx() at the moment of the call, so periodo() must come first. A
    // context made earlier keeps the period it was made with, which StaleValuesAreComputedAgain
    // relies on.
    static ContextoAnexo contexto() { return contextoAnexoAtual(banco()); }

    // One resto with its processed (p) and not processed (np) amounts. ano is the exercise it was
    // inscribed in and separates 2020 from the earlier ones in the columns. mmaa is the month of
    // the row itself, which the 2021 edition looks at for intra-budget cancellations. Amounts may
    // be negative.
    static void resto(int nemp, const char* ano, const char* orgao, const char* ndesp, const char* p, const char* np,
                      const char* mmaa = "012021")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR) values (:n, :a, :o, '04', '122', '0002', '2001', :d, '001', '00', "
                "'2021-01-02', '11222333000181', 'RESTO', '2', 'N', '1', :m, '2021-01-02', :p, :np, '52998224725')"),
            {{"n", nemp},
             {"a", QString::fromLatin1(ano)},
             {"o", QString::fromLatin1(orgao)},
             {"d", QString::fromLatin1(ndesp)},
             {"m", QString::fromLatin1(mmaa)},
             {"p", r(p)},
             {"np", r(np)}});
    }
    // liquidado is 'S' for a cancellation of the processed part and 'N' for the not processed
    // part. orgao is the organ written on the cancellation and may differ from that of the resto,
    // which is where the editions part ways. DATA is fixed in May 2021, so it is mmaa that places
    // the cancellation inside or outside the period.
    static void cancelar(int nemp, const char* ano, const char* orgao, const char* liquidado, const char* valor,
                         const char* mmaa)
    {
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:c, :n, :a, :o, "
                                       "'2021-05-01', :l, :v, 'CANCELAMENTO', :m, '2021-05-01', '52998224725')"),
                        {{"c", numero_++},
                         {"n", nemp},
                         {"a", QString::fromLatin1(ano)},
                         {"o", QString::fromLatin1(orgao)},
                         {"l", QString::fromLatin1(liquidado)},
                         {"v", r(valor)},
                         {"m", QString::fromLatin1(mmaa)}});
    }
    // The counter is advanced once and bound to both CODIGO and PARCELA, which gives a unique
    // pair. DATA is fixed here too, and mmaa decides whether the amount counts.
    static void liquidarResto(int nemp, const char* ano, const char* valor, const char* mmaa)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                       "OPERADOR, DATACAD) values (:c, :c, :n, :a, '2021-04-01', :v, :m, "
                                       "'52998224725', '2021-04-01')"),
                        {{"c", numero_++},
                         {"n", nemp},
                         {"a", QString::fromLatin1(ano)},
                         {"v", r(valor)},
                         {"m", QString::fromLatin1(mmaa)}});
    }
    // A payment of a resto (RD 2, OE 2): its processed and not processed parts.
    static void pagarResto(int nemp, const char* ano, const char* p, const char* np, const char* mmaa, int tpl = 1)
    {
        Caixa c;
        // The code is kept in the struct because the update below finds the new row by it.
        c.codigo = numero_++;
        c.rd = 2;
        c.oe = 2;
        // A filler amount. The annex takes the paid values from VL_PG_RPP and VL_PG_RPNP, so 1.00
        // never shows up in the expected columns.
        c.valor = QStringLiteral("1.00");
        c.mmaa = QString::fromLatin1(mmaa);
        c.tpLancamento = tpl;
        caixa(c);
        // The shared caixa() helper does not set the link to the resto or the split of the
        // payment, so they are written afterwards. CODRECEITA is cleared because this row is an
        // expense.
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = :a, VL_PG_RPP = :p, VL_PG_RPNP = "
                                       ":np, CODRECEITA = null where CODIGO = :c"),
                        {{"n", nemp}, {"a", QString::fromLatin1(ano)}, {"p", r(p)}, {"np", r(np)}, {"c", c.codigo}});
    }
    // With tipo 1, a tpl of 1 adds the amount and a tpl of 2 takes it back as a reversal, as in
    // CapitalAccountsByNationalCode where 700.00 less 50.00 gives 650.00.
    static void receita(const char* codigo, const char* valor, const char* mmaa, int tipo = 1, int tpl = 1)
    {
        caixa(caixaReceita(numero_++, codigo, valor, mmaa, tipo, tpl));
    }
    static void liquidar(int nemp, const char* valor, const char* mmaa)
    {
        inserir(banco(), LiquidacaoTeste{
                             .codigo = numero_++, .nemp = nemp, .valor = r(valor), .mmaa = QString::fromLatin1(mmaa)});
    }

    using Linha = LinhaGravada;
    // The twelve values of the row, null ones as zero.
    static Valores todos(const Linha& l)
    {
        Valores x{};
        // The accessor c() of a stored row counts columns from 1, while v() of a line in memory
        // counts from 0. Column a is c(1) in one and v(0) in the other.
        for (int k = 0; k < 12; ++k)
            x[std::size_t(k)] = l.c(k + 1);
        return x;
    }
    // Reads back what the annex stored for this operator, in print order. A test that goes through
    // here also covers the writing, unlike one that looks at the lines returned by a builder.
    static std::vector<Linha> linhas(int relatorio)
    {
        return linhasGravadas(banco(), relatorio, kCpf, QStringLiteral("SEQUENCIA, REFERENCIA1"));
    }
    // The result refers to a row of the vector passed in, so the vector has to be kept in a
    // variable while the row is in use.
    static const Linha& achar(const std::vector<Linha>& ls, const QString& ref) { return acharLinha(ls, ref); }
    // ordem is placed in the SQL text as it is, since a column name cannot be a bound parameter.
    // Pass a fixed column list, as the tests do.
    static std::shared_ptr<report::MemoryRowSource> consulta(int relatorio, const char* ordem)
    {
        return report::queryRows(banco(),
                                 QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = :o "
                                                "order by %1")
                                     .arg(QLatin1String(ordem)),
                                 {{"r", relatorio}, {"o", kCpf}});
    }
    // The text of the print with each printed line on one line of text.
    static QString imprimir(report::Report& rel) { return textoImpresso(rel, LeituraPdf::Linhas); }
    // Every value the summary reads, marked as computed for this period.
    static void valoresDoPeriodo(const ContextoAnexo& c)
    {
        // Registering marks a group as current without computing it. After zerar() the groups hold
        // zero, so the summary reads zeros and does not run the other annexes, which keeps a test
        // on the summary's own lines.
        for (int codigo : produtoresAnexoXIV())
            sessaoRREO().registrar(codigo, c);
    }
    // The usual restos of the tests: an executive processed resto of 2019,
    // an executive not processed one of 2020, a legislative intra-budget
    // one and an executive intra-budget one, each with movements.
    static void restosDoExemplo()
    {
        // The amounts are chosen so that each rule leaves its own trace. Resto 1 ends with 1000.00
        // inscribed, 100.00 cancelled and 250.00 - 30.00 = 220.00 paid, a balance of 680.00. The
        // rows after June would change those figures if the period limits were lost.
        resto(1, "2019", kExecutivo, kConsumo, "1000.00", "0.00");
        resto(2, "2020", kExecutivo, kConsumo, "0.00", "500.00");
        resto(3, "2020", kLegislativo, kIntra, "300.00", "200.00");
        resto(4, "2020", kExecutivo, kIntra, "400.00", "100.00");
        cancelar(1, "2019", kExecutivo, "S", "100.00", "052021");
        cancelar(1, "2019", kExecutivo, "S", "50.00", "082021"); // after BM_FIM
        pagarResto(1, "2019", "250.00", "0.00", "032021");
        pagarResto(1, "2019", "30.00", "0.00", "042021", 2); // a reversal
        pagarResto(1, "2019", "999.00", "0.00", "072021");   // after AN_FIM
        liquidarResto(2, "2020", "120.00", "042021");
        liquidarResto(2, "2020", "77.00", "072021"); // after AN_FIM
        pagarResto(2, "2020", "0.00", "80.00", "052021");
        cancelar(2, "2020", kExecutivo, "N", "40.00", "052021");
    }
    // Static because the helpers that use it are static. Cancellations, settlements, cash entries
    // and revenue all draw from it, so the keys may have gaps within a table but do not repeat.
    static inline int numero_ = 1;
};

} // namespace

// With no restos at all the annex still writes its fixed frame of eight rows with zeros, in the
// four editions. The wording of the captions is compared literally, leading spaces included, since
// these spaces are the indentation of the print.
TEST_F(AnexosVIIeXIV, RestosOnAnEmptyYearAreEightZeroRows)
{
    const char* esperadas[][2] = {{"01.00", "RESTOS A PAGAR (EXCETO INTRA-ORÇAMENTÁRIOS)(I)"},
                                  {"01.01", "     PODER EXECUTIVO"},
                                  {"01.02", "     PODER LEGISLATIVO"},
                                  {"01.03", "     PODER JUDICIÁRIO"},
                                  {"01.04", "     MINISTÉRIO PÚBLICO"},
                                  {"01.05", "     DEFENSORIA PÚBLICO"},
                                  {"01.06", "RESTOS A PAGAR (INTRA-ORÇAMENTÁRIOS)(II)"},
                                  {"01.07", "TOTAL (III) = (I+II)"}};
    for (EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021}) {
        // A leftover value is planted before each run. The builder has to overwrite it even when
        // there is nothing to sum, otherwise the summary would pick up the figure of an earlier
        // run; the check after the row loop looks for exactly that.
        sessaoRREO().valores().anexoVII.Executivo.ProcessadosSaldo = r("1.00");
        ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoVII, e));
        const std::vector<Linha> ls = linhas(kRelatorioAnexoVII);
        // Each pass writes the same report for the same operator, so a count that stays at eight
        // also shows that a new run replaces the old rows instead of adding to them.
        ASSERT_EQ(ls.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(ls[i].seq, int(i) + 1);
            EXPECT_EQ(ls[i].tipo, u"0001");
            EXPECT_EQ(ls[i].ref, QString::fromLatin1(esperadas[i][0]));
            EXPECT_EQ(ls[i].desc, QString::fromUtf8(esperadas[i][1]));
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ(ls[i].v[std::size_t(k)], Currency()) << i << " " << k; // 0, not null
        }
        EXPECT_TRUE(sessaoRREO().valores().anexoVII.Executivo.ProcessadosSaldo.isZero());
        // Building through the table also registers the annex for this period, which is what later
        // allows the summary to use the values without computing them again.
        EXPECT_TRUE(sessaoRREO().doPeriodo(kRelatorioAnexoVII, contexto()));
    }
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao")), nullptr);
}

TEST_F(AnexosVIIeXIV, RestosByPowerAndColumn)
{
    // Executive row: a is 1000.00 from 2019 and b is zero. The balance e is 1000.00 - 100.00 -
    // 220.00 = 680.00. On the not processed side g is 500.00 from 2020, h is 120.00 settled, i
    // 80.00 paid and j 40.00 cancelled, so k is 500.00 - 80.00 - 40.00 = 380.00; h does not reduce
    // it. L is e + k = 1060.00.
    restosDoExemplo();
    // a, b, d (cancelled), c (paid), e, f, g, h, i, j, k, L.
    const Valores executivo = vs(
        {"1000.00", "0", "100.00", "220.00", "680.00", "0", "500.00", "120.00", "80.00", "40.00", "380.00", "1060.00"});
    // All from resto 3, whose nature is intra-budget. The 300.00 processed and 200.00 not
    // processed stay with the power, and L is 500.00.
    const Valores legislativo =
        vs({"0", "300.00", "0", "0", "300.00", "0", "200.00", "0", "0", "0", "200.00", "500.00"});
    const Valores intra = vs({"0", "400.00", "0", "0", "400.00", "0", "100.00", "0", "0", "0", "100.00", "500.00"});
    Valores linhaI{}, linhaIII{};
    for (std::size_t k = 0; k < 12; ++k) {
        linhaI[k] = executivo[k] + legislativo[k];
        linhaIII[k] = linhaI[k] + intra[k];
    }
    // The four editions select alike when every row is positive and every
    // cancellation carries its resto's organ; a second run gives the same.
    for (EdicaoRREO e :
         {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021, EdicaoRREO::E2021}) {
        const ResultadoAnexoVII res = GerarAnexoVII(banco(), contexto(), e);
        const std::vector<Linha> ls = linhas(kRelatorioAnexoVII);
        ASSERT_EQ(ls.size(), 8u);
        EXPECT_EQ(todos(achar(ls, QStringLiteral("01.01"))), executivo);
        EXPECT_EQ(todos(achar(ls, QStringLiteral("01.02"))), legislativo);
        EXPECT_EQ(todos(achar(ls, QStringLiteral("01.06"))), intra);
        EXPECT_EQ(todos(achar(ls, QStringLiteral("01.00"))), linhaI);
        EXPECT_EQ(todos(achar(ls, QStringLiteral("01.07"))), linhaIII);
        for (const char* zero : {"01.03", "01.04", "01.05"})
            EXPECT_EQ(todos(achar(ls, QString::fromLatin1(zero))), Valores{});
        const RestosPagarPoder& x = res.valores.Executivo;
        EXPECT_EQ(x.ProcessadosInscritos, r("1400.00"));
        EXPECT_EQ(x.ProcessadosCancelados, r("100.00"));
        EXPECT_EQ(x.ProcessadosPagos, r("220.00"));
        EXPECT_EQ(x.ProcessadosSaldo, r("1080.00"));
        EXPECT_EQ(x.NaoProcessadosInscritos, r("600.00"));
        EXPECT_EQ(x.NaoProcessadosCancelados, r("40.00"));
        EXPECT_EQ(x.NaoProcessadosPagos, r("80.00"));
        EXPECT_EQ(x.NaoProcessadosSaldo, r("480.00"));
        const RestosPagarPoder& l = res.valores.Legislativo;
        EXPECT_EQ(l.ProcessadosInscritos, r("300.00"));
        EXPECT_EQ(l.ProcessadosSaldo, r("300.00"));
        EXPECT_EQ(l.NaoProcessadosInscritos, r("200.00"));
        EXPECT_EQ(l.NaoProcessadosSaldo, r("200.00"));
        EXPECT_TRUE(l.ProcessadosPagos.isZero());
    }
}

// Where the 2021 edition selects otherwise than 2018 to 2020.
TEST_F(AnexosVIIeXIV, EditionRulesOfTheRestos)
{
    // coluna counts from 1 as on the printed form, and is lowered by one when the line is read.
    // antes is a single expectation shared by the 2018, 2019 and 2020 editions.
    struct Caso {
        const char* nome;
        std::function<void()> dados;
        const char* linha;
        int coluna;
        const char* em2021;
        const char* antes;
    };
    // Each case isolates one rule with as few rows as possible. The second case has a lone
    // negative resto of -200.00: 2021 sums it and the older editions skip it, yet all show 0.00
    // because a negative total is not shown.
    const Caso casos[] = {
        {"a negative processed row lowers the 2021 sum",
         [] {
             resto(1, "2019", kExecutivo, kConsumo, "1000.00", "0.00");
             // The 2021 edition adds this row, 1000.00 - 200.00 = 800.00. The older ones take just
             // positive amounts and stay at 1000.00.
             resto(5, "2018", kExecutivo, kConsumo, "-200.00", "0.00");
         },
         "01.01", 1, "800.00", "1000.00"},
        {"a negative sum shows 0", [] { resto(5, "2018", kExecutivo, kConsumo, "-200.00", "0.00"); }, "01.01", 1,
         "0.00", "0.00"},
        {"a cancellation recorded on the chamber counts by the resto in 2021",
         [] {
             resto(1, "2019", kExecutivo, kConsumo, "1000.00", "0.00");
             cancelar(1, "2019", kLegislativo, "S", "100.00", "052021");
         },
         "01.01", 3, "100.00", "0.00"},
        {"... and by its own organ before",
         [] {
             resto(1, "2019", kExecutivo, kConsumo, "1000.00", "0.00");
             // The same rows as in the case before, seen from the chamber's line, so the 100.00 is
             // shown to move between lines and not to vanish.
             cancelar(1, "2019", kLegislativo, "S", "100.00", "052021");
         },
         "01.02", 3, "0.00", "100.00"},
        {"not processed likewise",
         [] {
             resto(2, "2020", kExecutivo, kConsumo, "0.00", "500.00");
             // Column 10 is j, the cancelled not processed amount. The 40.00 lands on the
             // chamber's line in the older editions and is absent from it in 2021.
             cancelar(2, "2020", kLegislativo, "N", "40.00", "052021");
         },
         "01.02", 10, "0.00", "40.00"},
        {"an intra-budget processed cancellation after BM_FIM counts in 2021",
         [] {
             resto(4, "2020", kExecutivo, kIntra, "400.00", "0.00", "012021");
             // The period ends in June. For intra-budget restos the 2021 edition tests the month
             // of the resto row, January, and so counts this August cancellation. The older
             // editions test the month of the cancellation and leave it out.
             cancelar(4, "2020", kExecutivo, "S", "60.00", "082021");
         },
         "01.06", 3, "60.00", "0.00"},
        {"... when its resto row is up to BM_FIM",
         [] {
             resto(4, "2020", kExecutivo, kIntra, "400.00", "0.00", "072021");
             // The mirror image: the resto row is of July and the cancellation of May. In 2021 the
             // 60.00 drops out because of the row's month, while the older editions still count
             // it.
             cancelar(4, "2020", kExecutivo, "S", "60.00", "052021");
         },
         "01.06", 3, "0.00", "60.00"},
        {"an intra-budget not processed cancellation goes by its own organ",
         [] {
             resto(4, "2020", kExecutivo, kIntra, "0.00", "100.00");
             // For the not processed part of line II the organ of the cancellation decides in all
             // four editions. It names the chamber, so the executive's intra-budget line shows
             // nothing.
             cancelar(4, "2020", kLegislativo, "N", "30.00", "052021");
         },
         "01.06", 10, "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework runs SetUp once per test, not per case. Without this call the restos of
        // one case would add to the next and their numbers would clash.
        SetUp();
        c.dados();
        const Currency em2021 = montarAnexoVII(banco(), contexto(), EdicaoRREO::E2021)
                                    .linhas.achar(QString::fromLatin1(c.linha))
                                    .v(c.coluna - 1);
        EXPECT_EQ(em2021, r(c.em2021));
        for (EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020})
            EXPECT_EQ(montarAnexoVII(banco(), contexto(), e).linhas.achar(QString::fromLatin1(c.linha)).v(c.coluna - 1),
                      r(c.antes));
    }
}

TEST_F(AnexosVIIeXIV, RestosPrint)
{
    // The source carries just the two amounts whose placement is checked, so the print is tested
    // without the database rows. VALOR03 is the cancelled amount and VALOR04 the paid one.
    auto fonte = std::make_shared<report::MemoryRowSource>(QStringList{
        QStringLiteral("REFERENCIA1"), QStringLiteral("DESC1"), QStringLiteral("VALOR03"), QStringLiteral("VALOR04")});
    fonte->addRow({QStringLiteral("01.01"), QStringLiteral("     PODER EXECUTIVO"), r("100.00"), r("250.00")});
    fonte->addRow({QStringLiteral("01.07"), QStringLiteral("TOTAL (III) = (I+II)"), r("100.00"), r("250.00")});
    // The restos are those inscribed on 31 December of the year before the competência's.
    const struct {
        const char* competencia;
        bool umaLinha;
        const char* inscricao;
    } casos[] = {{"062020", true, "31/Dez/2019"}, {"062019", false, "31/Dez/2018"}};
    for (const auto& [competencia, umaLinha, inscricao] : casos) {
        SCOPED_TRACE(competencia);
        // The report is built after the period is set. The edition stays at E2020 in both cases,
        // so the difference in headings comes from the competência alone.
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao rel(banco(), EdicaoRREO::E2020);
        rel.setRows(fonte);
        const QString texto = imprimir(rel);
        // The searched text is the caption as printed, letter for letter. The two headings exclude
        // each other: one appears for 2020 and the other for 2019.
        EXPECT_EQ(texto.contains(QStringLiteral("RESTOA A PAGAR PROCESSADO")), umaLinha);
        EXPECT_EQ(texto.contains(QStringLiteral("LIQUIDADOS EM EXERCICIOS ANTERIORES")), !umaLinha);
        EXPECT_TRUE(texto.contains(QString::fromLatin1(inscricao))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL (III) = (I+II)")));
        EXPECT_TRUE(texto.contains(QStringLiteral("RREO - ANEXO VII ( LRF, Art. 53, Inciso V)")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Bimestre: ")));
        // Paid (c) prints before cancelled (d).
        const QString linha = texto.section(QStringLiteral("PODER EXECUTIVO"), 1).section(u'\n', 0, 0);
        // Each printed line is read as one line of text, so the position of an amount in it tells
        // its column order.
        EXPECT_LT(linha.indexOf(QStringLiteral("250,00")), linha.indexOf(QStringLiteral("100,00")))
            << linha.toStdString();
        EXPECT_NE(linha.indexOf(QStringLiteral("100,00")), -1);
    }
}

TEST_F(AnexosVIIeXIV, SummaryLinesOfEveryEdition)
{
    // LINHAS_ANEXO_XIV is a path supplied by the build as a string literal. Each line of that file
    // holds five fields separated by tabs: year, sequence, reference, type and description. Lines
    // starting with # and empty lines are skipped.
    QFile f(QStringLiteral(LINHAS_ANEXO_XIV));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<int, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperadas[l.section(u'\t', 0, 0).toInt()].push_back(l.split(u'\t').mid(1));
    // The expected row counts are repeated here so that a shortened data file is noticed. A year
    // in the file without an entry here makes at() throw.
    const std::map<int, std::size_t> tamanhos{{2018, 56}, {2019, 58}, {2020, 60}, {2021, 60}};
    for (const auto& [ano, esperado] : esperadas) {
        SCOPED_TRACE(ano);
        ASSERT_EQ(esperado.size(), tamanhos.at(ano));
        periodo(QStringLiteral("06%1").arg(ano));
        // The edition is derived from the competência, so the period has to be set first. The
        // result is dereferenced without a test and must exist for each year in the data file.
        const EdicaoRREO e = *edicaoDaCompetencia(ctx().CompetenciaAtual);
        valoresDoPeriodo(contexto());
        ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoXIV, e));
        const std::vector<Linha> ls = linhas(kRelatorioAnexoXIV);
        ASSERT_EQ(ls.size(), esperado.size());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            EXPECT_EQ(QString::number(ls[i].seq), esperado[i][0]);
            EXPECT_EQ(ls[i].ref, esperado[i][1]);
            EXPECT_EQ(ls[i].tipo, esperado[i][2]);
            EXPECT_EQ(ls[i].desc, esperado[i][3]);
            // The summary uses four value columns. They hold zero even without data, while the
            // other eight stay null in the table.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(ls[i].v[std::size_t(k)], Currency()) << ls[i].ref.toStdString() << " " << k;
            for (int k = 4; k < 12; ++k)
                EXPECT_FALSE(ls[i].v[std::size_t(k)].has_value());
        }
    }
    for (const char* classe : {"TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO",
                               "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed"})
        EXPECT_NE(layoutAnexoRREO(QString::fromLatin1(classe)), nullptr);
}

// The balance compares revenue with the settled expense during the year and with the committed
// expense in December. The excess appears on just one side: 01.04 as deficit or 02.07 as surplus,
// the other being zero.
TEST_F(AnexosVIIeXIV, BudgetBalanceOfTheSummary)
{
    struct Caso {
        const char* bmFim;
        const char* liquidado; // of a commitment of 1.200,00 (900,00 in December)
        const char* deficit;
        const char* superavit;
    };
    // Revenue is 1000.00 in the three cases. April with 1200.00 settled gives a deficit of 200.00;
    // December with 900.00 committed gives a surplus of 100.00; equal amounts give zero on both
    // sides.
    const Caso casos[] = {
        {"042021", "1200.00", "200.00", "0.00"}, // R 1.000,00 against L
        {"122021", "0.00", "0.00", "100.00"},    // against E 900,00
        {"042021", "1000.00", "0.00", "0.00"},   // equal
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bmFim);
        SetUp();
        // Comes after SetUp, which puts the period back to June.
        periodo(QString::fromLatin1(c.bmFim));
        receita("1112500000", "1000.00", "022021");
        const bool dezembro = QLatin1String(c.bmFim).startsWith(QLatin1String("12"));
        empenho(1, dezembro ? QStringLiteral("900.00") : QStringLiteral("1200.00"), QStringLiteral("022021"));
        // Nothing is settled in the December case. The surplus of 100.00 can therefore come from
        // the commitment alone; settled expense would have given 1000.00.
        if (!r(c.liquidado).isZero())
            liquidar(1, c.liquidado, "032021");
        const ContextoAnexo cx = contexto();
        valoresDoPeriodo(cx);
        const ResultadoAnexoXIV res = montarAnexoXIV(banco(), cx, EdicaoRREO::E2021, sessaoRREO().valores());
        EXPECT_EQ(res.linhas.achar(QStringLiteral("01.03")).v(3), r("1000.00"));
        EXPECT_EQ(res.linhas.achar(QStringLiteral("01.04")).v(3), r(c.deficit));
        EXPECT_EQ(res.linhas.achar(QStringLiteral("02.07")).v(3), r(c.superavit));
        EXPECT_EQ(res.linhas.achar(QStringLiteral("01.01")).v(3), res.linhas.achar(QStringLiteral("01.02")).v(3));
    }
}

TEST_F(AnexosVIIeXIV, ResultsEducationAndPensionLines)
{
    // The values are handed straight to the builder, so the session plays no part and each line
    // can be traced to a field set here. The committed and settled pension expenses differ on
    // purpose, to show which of the two is used.
    ValoresRREO v;
    v.anexoVI.ResultadoPrimarioAnexoVI = r("250.00");
    v.anexoVI.ResultadoNominalAnexoVI = r("-80.00");
    v.anexoIV.ReceitasPrevidenciariasPlanoPrevidenciario = r("1000.00");
    v.anexoIV.DespesasEmpenhadasPlanoPrevidenciario = r("700.00");
    v.anexoIV.DespesasLiquidadasPlanoPrevidenciario = r("600.00");
    v.anexoVIII.ValorFUNDEB60AnexoVIII = r("5000.00");
    v.anexoVIII.ValorComplementacaoUniaoFUNDEB = r("300.00");
    v.anexoVIII.ValorMDEAnexoVIII_2021 = {r("1.00"), r("2.00"), r("3.00"), r("4.00"), r("5.00"), r("6.00")};
    // One target is usable and the other is zero, which covers both the percentage and the case
    // where it cannot be calculated.
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_METAS = 1000, VL_METAS_RESUL_NOMINAL = 0"));

    periodo(QStringLiteral("122021"));
    ResultadoAnexoXIV x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2021, v);
    // This refers to a line inside x, so it may be read only until x is assigned again below.
    const LinhaAnexo& primario = x.linhas.achar(QStringLiteral("08.00"));
    EXPECT_EQ(primario.v(1), r("1000.00"));
    EXPECT_EQ(primario.v(2), r("250.00"));
    // Result over target in percent: 250.00 / 1000.00 gives 25.00. A zero target gives zero
    // instead of a division.
    EXPECT_EQ(primario.v(3), r("25.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("09.00")).v(3), Currency()); // zero target
    EXPECT_EQ(x.linhas.achar(QStringLiteral("09.00")).v(2), r("-80.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("06.04")).v(3), r("300.00")); // December: less committed
    // The six values of the 2021 array are spread over the lines from 13.00 on; the first and the
    // last are checked, 1.00 and 6.00.
    EXPECT_EQ(x.linhas.achar(QStringLiteral("13.00")).v(1), r("1.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("15.00")).v(3), r("6.00"));

    periodo(QStringLiteral("062021"));
    x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2021, v);
    // Outside December the settled expense is subtracted, 1000.00 - 600.00 = 400.00. With the
    // committed 700.00 the December result above was 300.00.
    EXPECT_EQ(x.linhas.achar(QStringLiteral("06.04")).v(3), r("400.00"));

    periodo(QStringLiteral("122019"));
    x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2019, v);
    EXPECT_EQ(x.linhas.achar(QStringLiteral("06.04")).v(3), r("400.00")); // never committed before 2020
    EXPECT_EQ(x.linhas.achar(QStringLiteral("09.00")).v(3), r("25.00"));  // 2019: 09.00 is the primary
    // The nominal result sits at 08.00 in this edition and at 09.00 in 2021, so a reference has no
    // fixed meaning without its edition.
    EXPECT_EQ(x.linhas.achar(QStringLiteral("08.00")).v(2), r("-80.00"));

    periodo(QStringLiteral("062020"));
    x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2020, v);
    // The 2021 array is filled, yet the 2020 edition must not read it. Its own fields for this
    // line were left at zero.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(x.linhas.achar(QStringLiteral("13.00")).v(k), Currency());
    EXPECT_EQ(x.linhas.achar(QStringLiteral("14.00")).v(1), r("5000.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("15.00")).v(1), r("300.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("15.00")).v(3), Currency()); // zero base
    // With a base the percentage appears: 300.00 / 1200.00 gives 25.00. Before this line the base
    // was zero and the column showed zero.
    v.anexoVIII.BaseComplementacaoUniaoFUNDEB = r("1200.00");
    x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2020, v);
    EXPECT_EQ(x.linhas.achar(QStringLiteral("15.00")).v(3), r("25.00"));

    periodo(QStringLiteral("062018"));
    x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2018, v);
    // The 2018 edition numbers its pension lines differently: the settled expense is at 06.02 and
    // the result, 1000.00 - 600.00, at 06.03.
    EXPECT_EQ(x.linhas.achar(QStringLiteral("06.02")).v(3), r("600.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("06.03")).v(3), r("400.00"));
}

TEST_F(AnexosVIIeXIV, RestosLinesOfTheSummary)
{
    ValoresRREO v;
    // The lists fill the struct by position: inscribed, cancelled, paid and balance of the
    // processed restos, then the same four of the not processed ones. Changing the order of its
    // fields would silently shift these values.
    v.anexoVII.Executivo = {r("10"), r("1"), r("2"), r("7"), r("20"), r("3"), r("4"), r("13")};
    v.anexoVII.Legislativo = {r("100"), r("10"), r("20"), r("70"), r("200"), r("30"), r("40"), r("130")};
    const ResultadoAnexoXIV x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2021, v);
    auto linha = [&](const char* ref) {
        const LinhaAnexo& l = x.linhas.achar(QString::fromLatin1(ref));
        return std::array<Currency, 4>{l.v(0), l.v(1), l.v(2), l.v(3)};
    };
    using A = std::array<Currency, 4>;
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(linha("10.01"), (A{r("10"), r("1"), r("2"), r("7")}));
    EXPECT_EQ(linha("10.00"), (A{r("110"), r("11"), r("22"), r("77")}));
    EXPECT_EQ(linha("11.02"), (A{r("200"), r("30"), r("40"), r("130")}));
    EXPECT_EQ(linha("11.00"), (A{r("220"), r("33"), r("44"), r("143")}));
    EXPECT_EQ(linha("11.05"), (A{r("330"), r("44"), r("66"), r("220")}));
    EXPECT_EQ(linha("10.03"), A{});
}

// Revenue of credit operations and of asset sales by the national code,
// whatever the entity's own code; capital expense by the nature.
TEST_F(AnexosVIIeXIV, CapitalAccountsByNationalCode)
{
    const char* codigos[][2] = {{"9100000000", "2111011101"}, // own code, STN credit operation
                                {"2100000000", "1118011101"}, // begins with 21, STN tax
                                {"9200000000", "2210011101"}};
    // The rows are written so that repeating them updates instead of failing on the key. The
    // national code goes in before the entity's code that refers to it.
    for (const auto& c : codigos) {
        banco().execute(QStringLiteral("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                       "values (:s, 'R', 'S', '2021') matching (CODIGO)"),
                        {{"s", QString::fromLatin1(c[1])}});
        banco().execute(
            QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values (:c, "
                           "'R', :s, :v) matching (CODIGO, VERSAO)"),
            {{"c", QString::fromLatin1(c[0])}, {"s", QString::fromLatin1(c[1])}, {"v", kVersaoReceitaPadrao}});
    }
    receita("9100000000", "700.00", "032021");
    receita("9100000000", "50.00", "042021", 1, 2); // its reversal
    receita("9100000000", "999.00", "072021");      // after AN_FIM
    receita("2100000000", "400.00", "032021");
    receita("9200000000", "90.00", "032021");
    inserir(banco(), PrevisaoTeste{.codigo = QStringLiteral("9100000000"), .valor = r("1000.00")});
    dotacao(QStringLiteral("5000.00"), QStringLiteral("4490520000"));
    empenho(7, QStringLiteral("800.00"), QStringLiteral("022021"), QStringLiteral("4490520000"));
    anulacao(1, 7, QStringLiteral("100.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_DESP_ALIENACAO_INVEST = 30, "
                                   "VL_DESP_ALIENACAO_INV_FINAN = 20, VL_DESP_ALIENACAO_AMORT_DIV = 10"));
    // Empty hand-over values are enough, because the lines checked here are read from the
    // database.
    const ResultadoAnexoXIV x = montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2021, ValoresRREO{});
    EXPECT_EQ(x.linhas.achar(QStringLiteral("16.00")).v(2), r("650.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("16.00")).v(3), r("350.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("20.00")).v(2), r("90.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("17.00")).v(2), r("700.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("17.00")).v(3), r("4300.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("21.00")).v(2), r("60.00"));
    EXPECT_EQ(x.linhas.achar(QStringLiteral("21.00")).v(3), r("4940.00"));
}

// The summary never reads a value of another period or entity: a stale
// group is computed again, a group that cannot be reads as zero.
TEST_F(AnexosVIIeXIV, StaleValuesAreComputedAgain)
{
    restosDoExemplo();
    periodo(QStringLiteral("042021"));
    ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoVII, EdicaoRREO::E2021));
    // A copy, not a reference, since the session's group is computed again for June further down.
    const ValoresAnexoVII abril = sessaoRREO().valores().anexoVII;

    periodo(QStringLiteral("062021"));
    const ContextoAnexo junho = contexto();
    EXPECT_FALSE(sessaoRREO().doPeriodo(kRelatorioAnexoVII, junho));
    // Building the lines this way neither stores rows nor marks the annex in the session. It gives
    // the expected June values while the session still holds those of April.
    const ValoresAnexoVII fresco = montarAnexoVII(banco(), junho, EdicaoRREO::E2021).valores;
    // The two periods must differ or the test would prove nothing. The cancellation of 100.00 is
    // of May, so April has zero and June has 100.00.
    ASSERT_NE(fresco.Executivo.ProcessadosCancelados, abril.Executivo.ProcessadosCancelados);
    // Every other value is of June already.
    for (int codigo : produtoresAnexoXIV())
        if (codigo != kRelatorioAnexoVII)
            sessaoRREO().registrar(codigo, junho);
    sessaoRREO().valores().anexoVI.ResultadoPrimarioAnexoVI = r("500.00");

    const ResultadoAnexoXIV x = GerarAnexoXIV(banco(), junho, EdicaoRREO::E2021);
    // Exactly one group is recomputed: neither the stale one is missed nor the current ones
    // repeated.
    EXPECT_EQ(x.recalculados, std::vector<int>{kRelatorioAnexoVII});
    const std::vector<Linha> ls = linhas(kRelatorioAnexoXIV);
    EXPECT_EQ(achar(ls, QStringLiteral("10.01")).c(2), fresco.Executivo.ProcessadosCancelados);
    EXPECT_EQ(achar(ls, QStringLiteral("10.01")).c(1), fresco.Executivo.ProcessadosInscritos);
    EXPECT_EQ(achar(ls, QStringLiteral("11.01")).c(3), fresco.Executivo.NaoProcessadosPagos);
    EXPECT_EQ(achar(ls, QStringLiteral("08.00")).c(3), r("500.00"));
    // Recomputing also renews the mark, so a second summary for June would find the annex current.
    EXPECT_TRUE(sessaoRREO().doPeriodo(kRelatorioAnexoVII, junho));

    // Another year database: nothing of the first shows, and nothing counts as computed.
    const QString caminho = ctx().CaminhoBancoExercicio;
    // The session belongs to the path of the year database. Changing the path is enough to hide
    // its values; no database is opened under the new name.
    ctx().CaminhoBancoExercicio = caminho + QStringLiteral("-outro");
    EXPECT_TRUE(sessaoRREO().valores().anexoVI.ResultadoPrimarioAnexoVI.isZero());
    EXPECT_TRUE(sessaoRREO().valores().anexoVII.Executivo.ProcessadosInscritos.isZero());
    for (int codigo : produtoresAnexoXIV())
        EXPECT_FALSE(sessaoRREO().doPeriodo(codigo, junho)) << codigo;
    // The path is put back so that the code running after this test finds its own database again.
    ctx().CaminhoBancoExercicio = caminho;
}

TEST_F(AnexosVIIeXIV, SummaryPrintsByReference)
{
    // The 2018 rows on the first edition: every line at its own caption.
    periodo(QStringLiteral("062018"));
    ValoresRREO v;
    v.anexoIV.ReceitasPrevidenciariasPlanoPrevidenciario = r("1234.00");
    v.anexoIV.DespesasLiquidadasPlanoPrevidenciario = r("234.00");
    v.anexoIII.ReceitaCorrenteLiquida = r("98765.43");
    v.anexoVII.Executivo.ProcessadosInscritos = r("4321.00");
    // The print reads its rows from TBREL_CONTABIL, so the lines are built with known values and
    // stored without running the annexes they come from.
    gravarAnexo(banco(), kRelatorioAnexoXIV, kCpf, montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2018, v).linhas);
    {
        TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO rel(banco(), EdicaoRREO::E2018, false);
        rel.setRows(consulta(kRelatorioAnexoXIV, "SEQUENCIA"));
        const QString texto = imprimir(rel);
        EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA")));
        EXPECT_FALSE(texto.contains(QStringLiteral("RELATÓRIO DE GESTÃO FISCAL")));
        // Returns what follows the first occurrence of a caption up to the end of that printed
        // line. It ties an amount to its own caption, where a search in the whole text would
        // accept it anywhere.
        auto depois = [&](const QString& legenda) { return texto.section(legenda, 1).section(u'\n', 0, 0); };
        EXPECT_TRUE(depois(QStringLiteral("Receitas Previdenciárias Realizadas")).contains(QStringLiteral("1.234,00")));
        EXPECT_TRUE(depois(QStringLiteral("Despesas Previdenciárias Liquidadas")).contains(QStringLiteral("234,00")));
        // The result is calculated by the summary: 1234.00 - 234.00 = 1000.00.
        EXPECT_TRUE(depois(QStringLiteral("Resultado Previdenciário")).contains(QStringLiteral("1.000,00")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Despesas Previdenciárias Empenhadas")));
        // SetUp left the nominal target null, which prints as 0% and not as an empty space.
        EXPECT_TRUE(depois(QStringLiteral("Resultado Nominal")).contains(QStringLiteral("0%")));
        // The minimum of section 7 is the municipal 25 %, not the caption's placeholder.
        EXPECT_TRUE(depois(QStringLiteral("Impostos na MDE")).contains(QStringLiteral("25%")));
        EXPECT_TRUE(texto.contains(QStringLiteral("(Continua)")));
        EXPECT_TRUE(texto.contains(QStringLiteral("NOTA:")));
    }
    // The 2020 rows on the second edition.
    periodo(QStringLiteral("062020"));
    gravarAnexo(banco(), kRelatorioAnexoXIV, kCpf, montarAnexoXIV(banco(), contexto(), EdicaoRREO::E2020, v).linhas);
    // The last argument picks the layout: false above for the first one, true here for the second.
    TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO rel(banco(), EdicaoRREO::E2020, true);
    rel.setRows(consulta(kRelatorioAnexoXIV, "SEQUENCIA"));
    const QString texto = imprimir(rel);
    auto depois = [&](const QString& legenda) { return texto.section(legenda, 1).section(u'\n', 0, 0); };
    EXPECT_TRUE(depois(QStringLiteral("Receita Corrente Líquida")).contains(QStringLiteral("98.765,43")));
    const QString processados = depois(QStringLiteral("Poder Executivo"));
    EXPECT_TRUE(processados.contains(QStringLiteral("4.321,00"))) << processados.toStdString();
    // The inscribed amount ends in 1,00 and so does not match the searched text. The three matches
    // are the cancelled, paid and balance columns.
    EXPECT_EQ(processados.count(QStringLiteral("0,00")), 3); // and three zeros
    EXPECT_TRUE(texto.contains(QStringLiteral("RESTOS A PAGAR PROCESSADOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("70%")));
    // The power is listed once under the processed restos and once under the not processed ones.
    EXPECT_EQ(texto.count(QStringLiteral("Defensoria Pública")), 2);
}

} // namespace tavrin::test
