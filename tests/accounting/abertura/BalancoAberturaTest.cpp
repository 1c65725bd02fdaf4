// The opening balance sheet on hand-made month-00 journals: reports 198 and
// 199 (contra accounts, synthetic sums, units chosen), report 0 with no line,
// the balance of the sheet and the 237 rows, an account the chart lacks, and
// the button's protocol (picker, lock, question, failure, print).
#include "AberturaTeste.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "accounting/abertura/BalancoAbertura.h"
#include "accounting/abertura/LancamentoAbertura.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "report/Render.h"
#include "shell/ListaCodigos.h"

#include <QTemporaryDir>
#include <algorithm>

namespace tavrin::test {

namespace {

const QString kDuasUnidades = QStringLiteral(" '201001' , '301001' ");
const QString kUmaUnidade = QStringLiteral(" '201001' ");

class BalancoAbertura : public AberturaTeste {
protected:
    void TearDown() override { layoutBalancoPatrimonialAbertura() = nullptr; }

    static CalculoBalancoAbertura calcular(const QString& lista,
                                           const std::function<void(const QString&)>& antesDoPasso = {})
    {
        ParametrosBalancoAbertura p;
        p.ano = 2021;
        p.competencia = QStringLiteral("032021");
        p.lista = lista;
        p.operador = QStringLiteral("52998224725");
        p.antesDoPasso = antesDoPasso;
        CalculoBalancoAbertura c;
        banco().atomically([&](db::Transaction& t) { c = GerarBalancoAbertura(banco(), t, p); });
        return c;
    }
    static PassosBalancoAbertura passos(std::optional<QString> lista = kUmaUnidade)
    {
        PassosBalancoAbertura p;
        p.escolherUnidades = [lista] { return lista; };
        return p;
    }
    static ResultadoBalancoAbertura botao(const PassosBalancoAbertura& p)
    {
        return executarBalancoAbertura(banco(), Competencia(3, 2021), QStringLiteral("52998224725"), p);
    }
    // The printed rows as (REFERENCIA1, DESC1, VALOR02) in print order.
    struct Impressa {
        QString referencia1, desc1;
        std::optional<Currency> valor;
        bool operator==(const Impressa&) const = default;
    };
    static std::vector<Impressa> impressas(const report::RowSource& r)
    {
        std::vector<Impressa> v;
        const int ref = r.columnIndex(QStringLiteral("REFERENCIA1")), desc = r.columnIndex(QStringLiteral("DESC1")),
                  valor = r.columnIndex(QStringLiteral("VALOR02"));
        for (int i = 0; i < r.rowCount(); ++i) {
            const db::Value x = r.value(i, valor);
            v.push_back({r.value(i, ref).asString(), r.value(i, desc).asString(),
                         x.isNull() ? std::nullopt : std::optional<Currency>(x.asCurrency())});
        }
        return v;
    }
    static Currency total(const std::vector<Impressa>& v, const QString& marcador)
    {
        for (const Impressa& i : v)
            if (i.referencia1 == marcador)
                return i.valor.value_or(Currency());
        ADD_FAILURE() << marcador.toStdString();
        return {};
    }
};

} // namespace

TEST_F(BalancoAbertura, ConsolidatedBalancesInvertContraAccountsAndSkipSyntheticZeros)
{
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1000.00");
    par(QStringLiteral("113110101"), QStringLiteral("112910101"), "200.00"); // 1129: contra, nature C
    par(QStringLiteral("212810100"), QStringLiteral("211110101"), "50.00");  // 2128: contra, nature D
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "300.00", QStringLiteral("301001"));
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "7.00", QStringLiteral("401001")); // not chosen
    lancar(QStringLiteral("121110101"), 1, "100.00"); // a balance of zero under 12
    lancar(QStringLiteral("121110101"), 2, "100.00");
    lancar(QStringLiteral("731110000"), 1, "5.00"); // other classes are not read
    calcular(kDuasUnidades);

    const auto r198 = relatorio(kRelatorioSaldosAbertura);
    // An account in two units: a row per unit, every unit of the journal.
    ASSERT_TRUE(achar(r198, QStringLiteral("111110100"), QStringLiteral("00000"), QStringLiteral("201001")));
    EXPECT_EQ(achar(r198, QStringLiteral("111110100"), QStringLiteral("00000"), QStringLiteral("301001"))->valor01,
              moeda("300.00"));
    EXPECT_TRUE(achar(r198, QStringLiteral("111110100"), QStringLiteral("00000"), QStringLiteral("401001")));
    const LinhaRel* caixa198 =
        achar(r198, QStringLiteral("111110100"), QStringLiteral("00000"), QStringLiteral("201001"));
    EXPECT_EQ(caixa198->tipo, QStringLiteral("1"));
    EXPECT_EQ(caixa198->referencia2, QStringLiteral("D"));
    EXPECT_EQ(caixa198->desc1, QStringLiteral("CAIXA"));
    EXPECT_EQ(caixa198->valor01, moeda("1000.00"));
    EXPECT_EQ(caixa198->valor02, moeda("0.00"));
    EXPECT_FALSE(achar(r198, QStringLiteral("731110000")));

    const auto r199 = relatorio(kRelatorioSaldosAberturaConsolidados);
    struct Caso {
        const char* conta;
        const char* sit;
        std::optional<int> nivel;
        const char* valor;
    };
    const Caso casos[] = {
        {"111110100", "00000", 9, "1300.00"}, // both chosen units in one row
        {"112910101", "00000", 9, "-200.00"}, // credit balance of a contra asset: negative
        {"212810100", "00000", 9, "-50.00"},  // debit balance of a contra liability: negative
        {"211110101", "00000", 9, "1350.00"}, {"121110101", "00000", 9, "0.00"},
        {"112900000", "", 4, "-200.00"}, // the synthetic accounts sum the inverted value
        {"110000000", "", 2, "1300.00"},      {"100000000", "", 1, "1300.00"},
        {"212800000", "", 4, "-50.00"},       {"210000000", "", 2, "1300.00"},
    };
    for (const Caso& c : casos) {
        const LinhaRel* l = achar(r199, QString::fromLatin1(c.conta), QString::fromLatin1(c.sit));
        ASSERT_TRUE(l) << c.conta;
        EXPECT_EQ(l->nivel, c.nivel) << c.conta;
        EXPECT_EQ(l->valor01, moeda(c.valor)) << c.conta;
    }
    int caixas = 0;
    for (const LinhaRel& l : r199)
        caixas += l.referencia1 == u"111110100" && l.sit == u"00000";
    EXPECT_EQ(caixas, 1);
    // Synthetic accounts whose analytic accounts sum to zero get no row.
    for (const char* conta : {"120000000", "121000000", "121100000", "121110000"})
        EXPECT_FALSE(achar(r199, QString::fromLatin1(conta), QString())) << conta;
    // Report 0: the contra asset under its section with its inverted unit line.
    const auto r0 = relatorio(kRelatorioBalancoAbertura);
    bool contra = false;
    for (std::size_t i = 0; i + 1 < r0.size(); ++i)
        if (r0[i].referencia1 == u"112910101") {
            contra = true;
            EXPECT_EQ(r0[i].valor02, moeda("-200.00"));
            EXPECT_EQ(r0[i].desc1, QStringLiteral("            (-) perdas estimadas em impostos"));
            EXPECT_EQ(r0[i + 1].desc1, QString(16, u' ') + QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"));
            EXPECT_EQ(r0[i + 1].valor02, moeda("-200.00"));
        }
    EXPECT_TRUE(contra);
}

TEST_F(BalancoAbertura, TheContraAccountsOfTheOpeningSheet)
{
    const struct {
        const char* conta;
        bool redutora;
    } casos[] = {
        {"112810101", true},  {"112910101", true},  {"121119901", true},  {"121139901", false}, // 1211399: not here
        {"113110101", false}, {"212110102", true},  {"212110101", false}, {"212810100", true},  {"237110100", false},
        {"237110200", false}, {"234110000", false}, {"234210000", false}, {"236110100", false}, {"227210501", true},
        {"239110000", true},  {"218419701", true},  {"411219701", false}, // other classes are not on the sheet
    };
    for (const auto& c : casos)
        EXPECT_EQ(contaRedutoraAbertura(QString::fromLatin1(c.conta)), c.redutora) << c.conta;
}

TEST_F(BalancoAbertura, CashAndPayableAccountsAreBrokenDownByGroupAndRegisteredAccount)
{
    lancar(QStringLiteral("111110200"), 1, "500.00", QStringLiteral("201001"), kBanco);
    lancar(QStringLiteral("211110101"), 2, "500.00");
    lancar(QStringLiteral("113110101"), 1, "300.00");
    lancar(QStringLiteral("213110199"), 2, "300.00", QStringLiteral("201001"), std::nullopt, kFornecedores);
    calcular(kUmaUnidade);

    const auto r199 = relatorio(kRelatorioSaldosAberturaConsolidados);
    struct Caso {
        const char *conta, *sit, *desc1, *valor;
    };
    const Caso casos[] = {
        {"111110200", "00000", "CONTA ÚNICA", "500.00"},
        {"111110200", "", "BANCO TESTE", "500.00"}, // the group of bank accounts
        {"111110200", "00010", "CONTA 10", "500.00"},
        {"213110199", "00000", "DEMAIS FORNECEDORES A PAGAR", "300.00"},
        {"213110199", "00025", "CONTA 25 (25)", "300.00"},
    };
    for (const Caso& c : casos) {
        const LinhaRel* l = achar(r199, QString::fromLatin1(c.conta), QString::fromLatin1(c.sit));
        ASSERT_TRUE(l) << c.conta << ' ' << c.sit;
        EXPECT_EQ(l->desc1, QString::fromUtf8(c.desc1)) << c.conta << ' ' << c.sit;
        EXPECT_EQ(l->valor01, moeda(c.valor)) << c.conta << ' ' << c.sit;
        // Breakdown rows carry no level: neither the sums nor the sheet read them.
        EXPECT_EQ(l->nivel.has_value(), QLatin1String(c.sit) == QLatin1String("00000")) << c.conta << ' ' << c.sit;
    }

    // The sheet: the unit line under each account, then its group or registered-account lines.
    const auto r0 = relatorio(kRelatorioBalancoAbertura);
    const QString unidade = QString(16, u' ') + QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    const QString detalhe(20, u' ');
    for (const auto& [conta, linhas] : std::vector<std::pair<QString, std::vector<std::pair<QString, const char*>>>>{
             {QStringLiteral("111110200"), {{unidade, "500.00"}, {detalhe + QStringLiteral("BANCO TESTE"), "500.00"}}},
             {QStringLiteral("213110199"), {{unidade, "300.00"}, {detalhe + QStringLiteral("CONTA 25"), "300.00"}}}}) {
        std::size_t i = 0;
        while (i < r0.size() && r0[i].referencia1 != conta)
            ++i;
        ASSERT_LT(i + linhas.size(), r0.size()) << conta.toStdString();
        for (std::size_t k = 0; k < linhas.size(); ++k) {
            EXPECT_EQ(r0[i + 1 + k].desc1, linhas[k].first) << conta.toStdString();
            EXPECT_EQ(r0[i + 1 + k].valor02, moeda(linhas[k].second)) << conta.toStdString();
        }
    }
}

TEST_F(BalancoAbertura, WithoutMonth00LinesTheSheetHoldsItsFrameWithZeros)
{
    calcular(kDuasUnidades);
    const auto r0 = relatorio(kRelatorioBalancoAbertura);
    const Currency z;
    const QString unidade(16, u' ');
    const std::vector<Impressa> esperadas{
        {QStringLiteral("TOTAL_ATC"), QStringLiteral("Total do Ativo Circulante"), z},
        {{}, {}, std::nullopt},
        {QStringLiteral("TOTAL_ATNC"), QStringLiteral("Total do Ativo Não Circulante"), z},
        {{}, {}, std::nullopt},
        {QStringLiteral("TOTAL_AT"), QStringLiteral("TOTAL DO ATIVO"), z},
        {QStringLiteral("TOTAL_PAC"), QStringLiteral("Total do Passivo Circulante"), z},
        {{}, {}, std::nullopt},
        {QStringLiteral("TOTAL_PANC"), QStringLiteral("Total do Passivo Não Circulante"), z},
        {{}, {}, std::nullopt},
        {QStringLiteral("23"), QStringLiteral("Patrimônio líquido"), z},
        {QStringLiteral("237"), QStringLiteral("    Resultados acumulados"), z},
        {QStringLiteral("2371"), QStringLiteral("        Superávits ou déficits acumulados"), z},
        {QStringLiteral("237110100"), QStringLiteral("            Superávits ou déficits do exercício"), z},
        {{}, unidade + QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), z},
        {{}, unidade + QStringLiteral("FUNDO MUNICIPAL DE SAUDE"), z},
        {QStringLiteral("TOTAL_PAPL"), QStringLiteral("Total do Patrimônio Líquido"), z},
        {{}, {}, std::nullopt},
        {QStringLiteral("TOTAL_PA"), QStringLiteral("TOTAL DO PASSIVO E DO PATRIMÔNIO LÍQUIDO"), z},
    };
    std::vector<Impressa> lidas;
    for (const LinhaRel& l : r0) {
        lidas.push_back({l.referencia1, l.desc1, l.valor02});
        EXPECT_EQ(l.referencia3, RotuloUnidades(kDuasUnidades));
        EXPECT_EQ(l.tipo, l.sequencia <= 5 ? QStringLiteral("01") : QStringLiteral("02")) << l.sequencia;
        // The "Exercício Atual" column is zero, empty on the blank rows.
        EXPECT_EQ(l.valor01, l.valor02 ? std::optional<Currency>(z) : std::nullopt) << l.sequencia;
    }
    EXPECT_EQ(lidas, esperadas);
}

// The net equity is of either balance: the accumulated results (237) and the
// valuation adjustments (2341, 2342) print their balance signed (credit
// positive, debit negative), the result of the exercise once, and the
// liability side meets the assets whatever the signs.
TEST_F(BalancoAbertura, TheNetEquityPrintsItsSignedBalanceAndTheSheetBalances)
{
    struct Par {
        const char *debito, *credito, *valor;
    };
    const struct {
        const char* caso;
        std::vector<Par> pares;
    } casos[] = {
        {"no net equity", {}},
        {"surpluses of previous years and of the exercise",
         {{"111110100", "237110200", "400.00"}, {"111110100", "237110100", "250.00"}}},
        {"deficits of previous years and of the exercise",
         {{"237110200", "211110101", "900.00"}, {"237110100", "111110100", "50.00"}}},
        {"a deficit of previous years, a surplus of the exercise",
         {{"237110200", "211110101", "300.00"}, {"111110100", "237110100", "100.00"}}},
        {"valuation adjustments of either balance",
         {{"234110000", "111110100", "120.00"}, {"121110101", "234210000", "30.00"}}},
        {"valuation adjustments of the other balances and a deficit",
         {{"121110101", "234110000", "70.00"},
          {"234210000", "111110100", "45.00"},
          {"237110200", "211110101", "9.00"}}},
    };
    // Credits less debits of month 00 under a prefix, in the unit chosen.
    auto credor = [](const char* prefixo) {
        return banco()
            .value(QStringLiteral("select coalesce(sum(iif(DC = 2, VALOR, -VALOR)), 0) from TBLANCONTABIL where MMAA = "
                                  "'002021' and UND_GESTORA = '201001' and CONTABIL starting with '%1'")
                       .arg(QLatin1String(prefixo)))
            .asCurrency();
    };
    for (const auto& c : casos) {
        banco().execute(QStringLiteral("delete from TBLANCONTABIL"));
        par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1000.00");
        par(QStringLiteral("121110101"), QStringLiteral("222110101"), "600.00");
        par(QStringLiteral("113110101"), QStringLiteral("112910101"), "80.00"); // a contra asset
        for (const Par& p : c.pares)
            par(QString::fromLatin1(p.debito), QString::fromLatin1(p.credito), p.valor);
        calcular(kUmaUnidade);
        std::vector<Impressa> v;
        for (const LinhaRel& l : relatorio(kRelatorioBalancoAbertura))
            v.push_back({l.referencia1, l.desc1, l.valor02});
        EXPECT_EQ(total(v, QStringLiteral("TOTAL_AT")), -credor("1")) << c.caso;
        EXPECT_EQ(total(v, QStringLiteral("TOTAL_PA")), total(v, QStringLiteral("TOTAL_AT"))) << c.caso;
        EXPECT_EQ(total(v, QStringLiteral("TOTAL_PAPL")), credor("23")) << c.caso;
        // A result level after the section's last account is not added:
        // only a row of no balance may be missing.
        for (const char* conta : {"23", "237", "2371", "237110100", "234110000", "234210000", "237110200"}) {
            const auto linha = std::find_if(v.begin(), v.end(),
                                            [&](const Impressa& i) { return i.referencia1 == QLatin1String(conta); });
            if (linha == v.end()) {
                EXPECT_EQ(credor(conta), Currency()) << c.caso << ' ' << conta;
                continue;
            }
            EXPECT_EQ(linha->valor, credor(conta)) << c.caso << ' ' << conta;
            // The unit line under an account, signed alike.
            if (qstrlen(conta) == 9 && credor(conta) != Currency())
                EXPECT_EQ((linha + 1)->valor, credor(conta)) << c.caso << ' ' << conta;
        }
    }
}

TEST_F(BalancoAbertura, AnAccountTheChartLacksIsNamedAndKeptWithoutNature)
{
    par(QStringLiteral("119999999"), QStringLiteral("211110101"), "10.00");
    const CalculoBalancoAbertura c = calcular(kUmaUnidade);
    EXPECT_EQ(c.contasForaDoPlano, QStringList{QStringLiteral("119999999")});
    const LinhaRel* l = achar(relatorio(kRelatorioSaldosAbertura), QStringLiteral("119999999"));
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->referencia2.isEmpty());
    EXPECT_TRUE(l->desc1.isEmpty());
    // The button names it once the sheet is computed.
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    EXPECT_EQ(botao(passos()).situacao, SituacaoBalancoAbertura::Calculado);
    EXPECT_EQ(ui.messages(), QStringList{kMsgContasForaDoPlano + QStringLiteral("119999999")});
}

TEST_F(BalancoAbertura, TheButtonAsksAfterThePickerAndTheLockAndComputesFromTheLinesThere)
{
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1000.00");
    ScriptedInteraction ui;
    // A cancelled picker: no lock, no question, nothing computed.
    bool gerou = false;
    PassosBalancoAbertura p = passos(std::nullopt);
    p.gerarLancamentos = [&] {
        gerou = true;
        return ResultadoGeracao{};
    };
    EXPECT_EQ(botao(p).situacao, SituacaoBalancoAbertura::Cancelado);
    EXPECT_TRUE(ui.prompts().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL")), 0);

    // "N" (after an answer that is neither): nothing rebuilt, the sheet from the month-00 lines present.
    p = passos();
    p.gerarLancamentos = [&] {
        gerou = true;
        return ResultadoGeracao{};
    };
    std::vector<bool> espera;
    p.espera = [&](bool b) {
        espera.push_back(b);
        // The lock is held while the wait form is up.
        EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("S"));
    };
    ui.type(QStringLiteral("X")).type(QStringLiteral("n"));
    const ResultadoBalancoAbertura r = botao(p);
    ASSERT_EQ(r.situacao, SituacaoBalancoAbertura::Calculado);
    EXPECT_FALSE(gerou);
    EXPECT_EQ(ui.prompts(), QStringList(2, kPerguntaAtualizarLancamentos));
    EXPECT_EQ(espera, (std::vector<bool>{true, false}));
    EXPECT_EQ(total(impressas(*r.linhas), QStringLiteral("TOTAL_AT")), moeda("1000.00"));
    // Report 0 went with the print's rows; 198 and 199 stay; the lock is back.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 0")), 0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 199")), 0);
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));

    // "S": the rebuild runs; a rebuild that lists failures is shown.
    ui.clear();
    ui.type(QStringLiteral("S"));
    p.gerarLancamentos = [&] {
        gerou = true;
        return ResultadoGeracao{QStringLiteral("Falha no gerador X"), true, 0, {}};
    };
    EXPECT_EQ(botao(p).situacao, SituacaoBalancoAbertura::Calculado);
    EXPECT_TRUE(gerou);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Falha no gerador X")});
}

TEST_F(BalancoAbertura, ALockHeldElsewhereGivesItsMessageOnlyAndTouchesNoReport)
{
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1000.00");
    // Another user's computation in progress: its report 0 and its lock.
    banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, DESC1, OPERADOR) values "
                                   "(0, 1, '01', 'DO OUTRO USUARIO', '11111111111')"));
    db::Database outra;
    outra.connect(caminhoBanco());
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    ScriptedInteraction ui;
    const ResultadoBalancoAbertura r = botao(passos());
    EXPECT_EQ(r.situacao, SituacaoBalancoAbertura::Ocupado);
    EXPECT_FALSE(r.linhas);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorio});
    EXPECT_TRUE(ui.prompts().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 0 and DESC1 = 'DO "
                                    "OUTRO USUARIO'")),
              1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO <> 0")), 0);
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("S"));
}

TEST_F(BalancoAbertura, AFailureInASectionKeepsThePreviousReportsAndPrintsNothing)
{
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1000.00");
    calcular(kUmaUnidade);
    const auto antes198 = relatorio(kRelatorioSaldosAbertura).size(), antes0 = relatorio(0).size();
    par(QStringLiteral("113110101"), QStringLiteral("211110101"), "5.00");
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    PassosBalancoAbertura p = passos();
    std::vector<bool> espera;
    p.espera = [&](bool b) { espera.push_back(b); };
    p.antesDoPasso = [](const QString& passo) {
        if (passo == u"21")
            throw std::runtime_error("falha na seção 21");
    };
    const ResultadoBalancoAbertura r = botao(p);
    EXPECT_EQ(r.situacao, SituacaoBalancoAbertura::Falhou);
    EXPECT_FALSE(r.linhas);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first(), kMsgFalhaBalancoAbertura + QStringLiteral("falha na seção 21"));
    EXPECT_EQ(relatorio(kRelatorioSaldosAbertura).size(), antes198);
    EXPECT_EQ(relatorio(0).size(), antes0);
    EXPECT_EQ(espera, (std::vector<bool>{true, false}));
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

TEST_F(BalancoAbertura, TheSheetPrintsThroughTheLayoutHookUnderItsTitle)
{
    par(QStringLiteral("111110100"), QStringLiteral("211110101"), "1234.56");
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    const ResultadoBalancoAbertura r = botao(passos());
    ASSERT_EQ(r.situacao, SituacaoBalancoAbertura::Calculado);
    bool emitido = false;
    // Without the layout: a clear message, nothing printed.
    EXPECT_FALSE(imprimirBalancoAbertura(banco(), r.linhas, [&](const report::Preparer&) { emitido = true; }));
    EXPECT_FALSE(emitido);
    EXPECT_EQ(ui.messages().last(), kMsgSemLayoutBalancoAbertura);

    layoutBalancoPatrimonialAbertura() = [](db::Database&, std::shared_ptr<const report::RowSource> linhas) {
        return std::make_unique<BalancoTeste>(std::move(linhas));
    };
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("balanco.pdf"));
    EXPECT_TRUE(imprimirBalancoAbertura(banco(), r.linhas,
                                        [&](const report::Preparer& p) { ASSERT_TRUE(report::writePdf(p(), pdf)); }));
    const QString texto = pdfText(pdf);
    for (const QString& esperado :
         {kTituloBalancoAbertura, QStringLiteral("UG 201001"), QStringLiteral("Caixa e equivalentes de caixa"),
          QStringLiteral("1.234,56"), QStringLiteral("TOTAL DO PASSIVO E DO PATRIMÔNIO LÍQUIDO")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(BalancoAbertura, OpeningEntriesRebuiltInMode3BalancePerUnitAndPrint)
{
    const struct {
        int debito, credito, grupo;
        const char* valor;
    } entradas[] = {
        {kBanco, kPessoal, 1, "1000.00"}, {kAdiantamento, kPerdas, 1, "150.00"}, {kBancoFundo, kPessoal, 2, "700.00"}};
    for (const auto& e : entradas) {
        LancamentoAbertura l;
        l.codConta = e.debito;
        l.chave = e.credito;
        l.tpPago = QStringLiteral("001");
        l.detalheFt = QStringLiteral("0000");
        l.fornecedor = kFornecedor;
        l.grupo = e.grupo;
        l.valor = moeda(e.valor);
        l.historico = historicoAbertura(2021);
        gravarLancamentoAbertura(banco(), l, operador(), 2021, QStringLiteral("2"));
    }
    ScriptedInteraction ui;
    ui.type(QStringLiteral("S"));
    const ResultadoBalancoAbertura r = botao(passos(kDuasUnidades));
    ASSERT_EQ(r.situacao, SituacaoBalancoAbertura::Calculado) << ui.messages().join(u'\n').toStdString();
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    db::Query q(banco());
    q.setSql(QStringLiteral("select UND_GESTORA, sum(iif(DC = 1, VALOR, -VALOR)) from TBLANCONTABIL where MMAA = "
                            "'002021' group by UND_GESTORA"));
    q.open();
    int unidades = 0;
    for (; !q.eof(); q.next(), ++unidades)
        EXPECT_EQ(q.field(1).asCurrency(), Currency()) << q.field(0).asString().toStdString();
    EXPECT_EQ(unidades, 2);
    const auto v = impressas(*r.linhas);
    // Banks 1,700.00; the advance 150.00 and its estimated loss -150.00.
    EXPECT_EQ(total(v, QStringLiteral("TOTAL_AT")), moeda("1700.00"));
    EXPECT_EQ(total(v, QStringLiteral("TOTAL_PA")), moeda("1700.00"));
}

} // namespace tavrin::test
