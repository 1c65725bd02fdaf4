// The journal rebuild on the generator's small year: modes and numbering,
// the journal check, same data giving the same journal, and a failure that
// leaves the journal row for row as it was; the year's closing of the result
// accounts.
#include "DiarioTeste.h"
#include "LinhasConsulta.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosExercicio.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/RegistroMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "shell/TravasControle.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

class DiarioAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static db::Database& banco() { return *banco_; }
    static ResultadoGeracao gerar(ModoGeracao modo, int mes,
                                  const std::vector<GeradorLancamentos>& geradores = geradoresLancamentos())
    {
        return gerarLancamentosContabeis(banco(), modo, Competencia(mes, 2021), geradores);
    }
    static long long contar(const QString& sql) { return banco().value(sql).asInteger(); }
    static QString caminho() { return pasta_->path() + QStringLiteral("ano-gerado.fdb"); }
    static QString trava() { return banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(); }
    // The rows of a query, each as one text.
    static QStringList linhas(const QString& sql) { return linhasConsulta(banco(), sql); }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> DiarioAnoGerado::pasta_;
std::unique_ptr<db::Database> DiarioAnoGerado::banco_;

QString textoLimpo(long long linhas)
{
    return QStringLiteral("Foram realizados ") + QString::number(linhas) + QStringLiteral(" Lançamento Contábeis.");
}

} // namespace

TEST_F(DiarioAnoGerado, ModeTwoRebuildsJanuaryUpToTheCompetencia)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const ResultadoGeracao r = gerar(ModoGeracao::AteCompetencia, 3);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const long long total = contar(QStringLiteral("select count(*) from TBLANCONTABIL"));
    EXPECT_EQ(r.texto, textoLimpo(total));
    EXPECT_GT(total, 0);
    // Month 00 holds the opening lines of the restos a pagar inscribed in these months.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where MMAA not in ('002021', '012021', "
                                    "'022021', '032021') or NUMERO < 1000001 or NUMERO > 3999999")),
              0);
    EXPECT_EQ(contar(QStringLiteral("select min(NUMERO) from TBLANCONTABIL where NUMERO >= 3000000")), 3000001);
    EXPECT_EQ(contar(QStringLiteral("select min(PAR) from TBLANCONTABIL where NUMERO >= 3000000")), 1);
    EXPECT_TRUE(conferirDiario(banco()).aprovado());
}

TEST_F(DiarioAnoGerado, TheWholeYearPassesTheCheckAndAnOrphanDebitFailsIt)
{
    const ResultadoGeracao r = gerar(ModoGeracao::AteCompetencia, 12);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    EXPECT_EQ(r.texto, textoLimpo(contar(QStringLiteral("select count(*) from TBLANCONTABIL"))));
    ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    EXPECT_EQ(c.linhas, r.linhas);
    // Every month's lines, commitments and liquidations alike, and month 00's
    // opening lines.
    EXPECT_EQ(contar(QStringLiteral("select count(distinct MMAA) from TBLANCONTABIL")), 13);

    banco().execute(QStringLiteral(
        "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, PAR, "
        "UND_GESTORA, DIARIO_FIN) select 12999999, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, 1, VALOR, EXTRA, "
        "MMAA, PAR, UND_GESTORA, DIARIO_FIN from TBLANCONTABIL where NUMERO = 12000001"));
    c = conferirDiario(banco());
    banco().execute(QStringLiteral("delete from TBLANCONTABIL where NUMERO = 12999999"));
    EXPECT_FALSE(c.aprovado());
    EXPECT_TRUE(c.erros.contains(QStringLiteral("Lançamento 12999999: débito sem o crédito do seu par na linha "
                                                "seguinte.")))
        << c.erros.join(u'\n').toStdString();
}

TEST_F(DiarioAnoGerado, SameDataGivesTheSameJournalWhateverTheMonthsRebuilt)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto primeiro = diarioCompleto(banco());
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    EXPECT_EQ(diarioCompleto(banco()), primeiro);

    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 6).falhou);
    const auto ateJunho = diarioCompleto(banco());
    banco().execute(QStringLiteral("delete from TBLANCONTABIL"));
    for (int mes = 1; mes <= 6; ++mes)
        ASSERT_FALSE(gerar(ModoGeracao::Mes, mes).falhou) << mes;
    EXPECT_EQ(diarioCompleto(banco()), ateJunho);
    ASSERT_FALSE(gerar(ModoGeracao::Mes, 4).falhou);
    EXPECT_EQ(diarioCompleto(banco()), ateJunho);
}

TEST_F(DiarioAnoGerado, ModeThreeNumbersFromTheClosingBlockAndLeavesTheMovementLines)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 2).falhou);
    const long long movimento = contar(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO = 2"));
    // An opening generator that also writes a movement pair: the movement
    // pair is still in the journal from the ordinary run and is not written twice.
    GeradorLancamentos abertura{QStringLiteral("Abertura"), QStringLiteral("   * Abertura "),
                                GeradorLancamentos::Meses::Todos, true, [](GeracaoMes& g) {
                                    g.escritor.novoDocumento(QStringLiteral("TESTE"));
                                    ParLancamento p;
                                    p.debito.conta = QStringLiteral("111110100");
                                    p.credito.conta = QStringLiteral("237110100");
                                    p.debito.historico = p.credito.historico = QStringLiteral("Abertura");
                                    p.data = QDate(2021, g.mes, 1);
                                    p.valor = Currency::fromUnits(10);
                                    p.tpMovimento = 1;
                                    g.escritor.escreverPar(p);
                                    p.tpMovimento = 2;
                                    g.escritor.escreverPar(p);
                                }};
    // An ordinary generator, which the run skips, and the opening one.
    const auto empenhos =
        std::find_if(geradoresLancamentos().begin(), geradoresLancamentos().end(),
                     [](const GeradorLancamentos& g) { return g.nome == u"GerarLancamentosEmpenhos"; });
    ASSERT_NE(empenhos, geradoresLancamentos().end());
    const std::vector<GeradorLancamentos> geradores{*empenhos, abertura};
    const ResultadoGeracao r = gerar(ModoGeracao::AberturaEncerramento, 2, geradores);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO <> 2"));
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[0].NUMERO, 1900001);
    EXPECT_EQ(linhas[0].PAR, 90000);
    EXPECT_EQ(linhas[0].DIARIO_FIN, 1900001);
    EXPECT_EQ(linhas[2].NUMERO, 2900001);
    EXPECT_EQ(linhas[2].PAR, 90000);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO = 2")), movimento);
    // Run again: the opening lines are replaced, not added.
    ASSERT_FALSE(gerar(ModoGeracao::AberturaEncerramento, 2, geradores).falhou);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), movimento + 4);
    EXPECT_TRUE(conferirDiario(banco()).aprovado());
}

TEST_F(DiarioAnoGerado, ALiquidationThatCannotBePostedKeepsTheJournalRowForRow)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto antes = diarioCompleto(banco());
    db::Value codigo = banco().value(QStringLiteral(
        "select first 1 l.CODIGO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where l.MMAA = '022021' "
        "and substring(e.NDESP from 5 for 2) = '30' order by l.DATA, l.CODIGO"));
    ASSERT_FALSE(codigo.isNull()) << "the small year has an element-30 liquidation in February";
    const db::Value nemp =
        banco().value(QStringLiteral("select EMPENHO from TBLIQUIDACAO where CODIGO = :c"), {{"c", codigo}});
    const db::Value sub =
        banco().value(QStringLiteral("select SUBELEMENTO from TBEMPENHO where NEMP = :n"), {{"n", nemp}});
    banco().execute(QStringLiteral("update TBEMPENHO set SUBELEMENTO = '0A1' where NEMP = :n"), {{"n", nemp}});
    const ResultadoGeracao r = gerar(ModoGeracao::AteCompetencia, 12);
    banco().execute(QStringLiteral("update TBEMPENHO set SUBELEMENTO = :s where NEMP = :n"), {{"s", sub}, {"n", nemp}});
    EXPECT_TRUE(r.falhou);
    const QString linha =
        QStringLiteral("   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS 022021 - TBLIQUIDACAO CODIGO ") +
        codigo.asString() + QStringLiteral(": ");
    EXPECT_TRUE(r.texto.startsWith(kMsgErrosGeracaoLancamentos + u'\r' + linha)) << r.texto.toStdString();
    EXPECT_EQ(diarioCompleto(banco()), antes);
}

// The same refusal asked from the MSC page, with the program's own writers:
// the rebuild's failures end saying the journal was kept with its lines of
// before (nothing "realizado"), and the page, which goes on, writes the file
// of that journal and says so under its success.
TEST_F(DiarioAnoGerado, ARefusedRebuildSaysTheJournalWasKeptAndTheMscThatItsFileIsOfIt)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto antes = diarioCompleto(banco());
    const db::Value nemp = banco().value(QStringLiteral(
        "select first 1 l.EMPENHO from TBLIQUIDACAO l where l.MMAA = '022021' order by l.DATA, l.CODIGO"));
    ASSERT_FALSE(nemp.isNull());
    const db::Value sub =
        banco().value(QStringLiteral("select SUBELEMENTO from TBEMPENHO where NEMP = :n"), {{"n", nemp}});
    banco().execute(QStringLiteral("update TBEMPENHO set SUBELEMENTO = '0A1' where NEMP = :n"), {{"n", nemp}});
    ContextoTrabalho& c = ctx();
    c.AnoExercicio = QStringLiteral("2021");
    c.CompetenciaAtual = QStringLiteral("122021");
    c.CpfOperador = QStringLiteral("52998224725");
    c.UnidadeGestora = banco().value(QStringLiteral("select min(UND_GESTORA) from TBEMPRESA")).asString();
    c.TerminalService = false;
    registrarLancamentosContabeis(banco());
    registrarArquivosMSC(banco());
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    QTemporaryDir pasta;
    ScriptedInteraction ui;
    ui.type(QStringLiteral("1")).type(QStringLiteral("S"));
    const bool escrita = ArquivosExternos(banco(), ContextoRotinas::atual(), pasta.path()).gerarMscCsv();
    banco().execute(QStringLiteral("update TBEMPENHO set SUBELEMENTO = :s where NEMP = :n"), {{"s", sub}, {"n", nemp}});
    escritoresContabeis() = {};

    EXPECT_TRUE(escrita);
    ASSERT_EQ(ui.messages().size(), 3) << ui.messages().join(u'|').toStdString();
    const QString recusa = ui.messages()[1];
    EXPECT_TRUE(recusa.startsWith(kMsgErrosGeracaoLancamentos)) << recusa.toStdString();
    EXPECT_TRUE(recusa.endsWith(kMsgLancamentosMantidos + QStringLiteral("\r\r") +
                                kMsgLancamentosMantidosTotal.arg(antes.size())))
        << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QStringLiteral("Foram realizados")));
    EXPECT_EQ(ui.messages()[2], kMsgMscConcluida + u'\r' + kMsgMscDiarioAnterior);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("SiconfiMSC_122021.csv"))));
    EXPECT_EQ(diarioCompleto(banco()), antes);
}

// A cash row without its fonte cannot be posted, of whatever kind: the
// rebuild names it and keeps the journal, and never writes an FR of no fonte.
TEST_F(DiarioAnoGerado, ACashRowWithoutItsFonteKeepsTheJournalAndIsNamed)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto antes = diarioCompleto(banco());
    const struct {
        const char* tipo;
        const char* condicao;
    } casos[] = {
        {"receita orçamentária", "RD = 1 and OE = 1 and TPLANCAMENTO = 1"},
        {"receita extraorçamentária", "RD = 1 and OE = 2 and TPLANCAMENTO = 1"},
        {"recolhimento de retenções", "RD = 2 and OE = 2 and NEMP_RP is null"},
        {"transferência", "RD = 3"},
    };
    for (const auto& c : casos) {
        // Table columns and conditions are the fixed texts above.
        // The first of its kind from March on: the earliest month the
        // small year has one of each.
        const db::Value id =
            banco().value(QStringLiteral("select min(ID) from TBCAIXA where %1 and DATAMOV >= '2021-03-01'")
                              .arg(QLatin1String(c.condicao)));
        ASSERT_FALSE(id.isNull()) << c.tipo << ": the small year has one from March on";
        const db::Value codigo = banco().value(QStringLiteral("select CODIGO from TBCAIXA where ID = :i"), {{"i", id}});
        const QString mmaa =
            banco().value(QStringLiteral("select MMAA from TBCAIXA where ID = :i"), {{"i", id}}).asString();
        const db::Value fonte = banco().value(QStringLiteral("select TPPAGO from TBCAIXA where ID = :i"), {{"i", id}});
        banco().execute(QStringLiteral("update TBCAIXA set TPPAGO = null where ID = :i"), {{"i", id}});
        const ResultadoGeracao r = gerar(ModoGeracao::AteCompetencia, 12);
        banco().execute(QStringLiteral("update TBCAIXA set TPPAGO = :f where ID = :i"), {{"f", fonte}, {"i", id}});
        EXPECT_TRUE(r.falhou) << c.tipo;
        const QString linha = QStringLiteral(" - TBCAIXA CODIGO %1 ID %2: movimento de caixa sem fonte de recursos "
                                             "(TPPAGO)")
                                  .arg(codigo.asString(), id.asString());
        EXPECT_TRUE(r.texto.contains(mmaa + linha)) << c.tipo << "\n" << r.texto.toStdString();
        EXPECT_EQ(diarioCompleto(banco()), antes) << c.tipo;
    }
}

// The opening and closing run after a full one: the movement lines stay as
// they were, the opening and closing lines come back the same in account,
// side, amount, month and history (the year's opening, the extra-budget
// controls, the closing entries and the result closing), and running it
// again changes nothing.
TEST_F(DiarioAnoGerado, ModeThreeWritesAgainExactlyWhatItDeletes)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const QString movimento = QStringLiteral("select * from TBLANCONTABIL where TPMOVIMENTO = 2 order by NUMERO");
    const QString outras = QStringLiteral("select CONTABIL, DC, VALOR, MMAA, HISTORICO, TPMOVIMENTO from TBLANCONTABIL "
                                          "where TPMOVIMENTO <> 2 order by 1, 2, 3, 4, 5, 6");
    const QStringList movimentoAntes = linhas(movimento), outrasAntes = linhas(outras);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO = 1 and HISTORICO "
                                    "starting with 'Abertura do Exerc'")),
              0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO = 3 and HISTORICO = '") +
                     kHistoricoResultado + u'\''),
              0);

    const ResultadoGeracao r = gerar(ModoGeracao::AberturaEncerramento, 12);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    EXPECT_EQ(linhas(movimento), movimentoAntes);
    EXPECT_EQ(linhas(outras), outrasAntes);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO <> 2 and "
                                    "mod(NUMERO, 1000000) < 900000")),
              0);
    const auto primeiro = diarioCompleto(banco());
    ASSERT_FALSE(gerar(ModoGeracao::AberturaEncerramento, 12).falhou);
    EXPECT_EQ(diarioCompleto(banco()), primeiro);
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
}

// The rebuild under the lock: a free flag is taken for the work and given
// back; a taken or empty one refuses and is left as it was; a rebuild that
// fails midway, and then the work that throws, leave the flag free and the
// journal as it was.
TEST_F(DiarioAnoGerado, TheLockRunsTheRebuildOnlyWhenFreeAndAlwaysGivesItBack)
{
    ScriptedInteraction ui;
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto antes = diarioCompleto(banco());
    for (const char* flag : {"S", "", "X"}) {
        banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = :f"), {{"f", QString::fromLatin1(flag)}});
        ui.clear();
        bool rodou = false;
        EXPECT_FALSE(executarComPlanoContasTravado(banco(), kMsgSemPermissaoLancamentos, [&] { rodou = true; }));
        EXPECT_FALSE(rodou) << flag;
        EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoLancamentos});
        EXPECT_EQ(trava(), QString::fromLatin1(flag));
    }

    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    ui.clear();
    QString durante;
    std::vector<GeradorLancamentos> geradores = geradoresLancamentos();
    geradores.insert(geradores.begin() + 8, {QStringLiteral("Falha"), QStringLiteral("   * Falha "),
                                             GeradorLancamentos::Meses::Todos, false, [](GeracaoMes& g) {
                                                 if (g.mes == 6)
                                                     throw std::runtime_error("falha injetada");
                                             }});
    EXPECT_THROW(executarComPlanoContasTravado(banco(), kMsgSemPermissaoLancamentos,
                                               [&] {
                                                   durante = trava();
                                                   const ResultadoGeracao r =
                                                       gerar(ModoGeracao::AteCompetencia, 12, geradores);
                                                   EXPECT_TRUE(r.falhou);
                                                   EXPECT_TRUE(r.texto.contains(QStringLiteral("   * Falha 062021")));
                                                   throw std::runtime_error("depois da falha");
                                               }),
                 std::runtime_error);
    EXPECT_EQ(durante, QStringLiteral("S"));
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(diarioCompleto(banco()), antes);
}

// Two workstations asking at the same moment: one is refused with the text,
// the other's journal is that of a single rebuild, and the flag is free after.
TEST_F(DiarioAnoGerado, TwoWorkstationsRebuildingAtOnceOneIsRefused)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto unica = diarioCompleto(banco());
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    ScriptedInteraction ui;
    db::Database a, b;
    a.connect(caminho());
    b.connect(caminho());
    std::atomic<int> prontos{0};
    bool rodouA = false, rodouB = false;
    std::atomic<bool> falhou{false};
    auto reconstruir = [&prontos, &falhou](db::Database& d, bool& rodou) {
        ++prontos;
        while (prontos < 2) {}
        rodou = executarComPlanoContasTravado(d, kMsgSemPermissaoLancamentos, [&] {
            falhou = gerarLancamentosContabeis(d, ModoGeracao::AteCompetencia, Competencia(12, 2021)).falhou;
        });
    };
    std::thread ta(reconstruir, std::ref(a), std::ref(rodouA));
    std::thread tb(reconstruir, std::ref(b), std::ref(rodouB));
    ta.join();
    tb.join();
    EXPECT_NE(rodouA, rodouB);
    EXPECT_FALSE(falhou);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoLancamentos});
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(diarioCompleto(banco()), unica);
}

// A run killed with the lock taken (a process of its own, killed with
// SIGKILL while it holds it) leaves the flag set: the next rebuild takes it
// over, says so, and rebuilds. A holder alive on another connection still
// refuses it.
TEST_F(DiarioAnoGerado, ALockLeftByAKilledRunIsTakenOverAndALiveOneStillRefuses)
{
    ASSERT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou);
    const auto completo = diarioCompleto(banco());
    banco().execute(QStringLiteral("delete from TBLANCONTABIL where MMAA = '122021'"));
    // Embedded, the file belongs to one process at a time.
    banco().disconnect();
    QProcess filho;
    filho.start(QStringLiteral(TAVRIN_SEGURAR_TRAVA), {caminho()});
    ASSERT_TRUE(filho.waitForReadyRead(60000));
    ASSERT_EQ(filho.readLine().trimmed(), "tomada");
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
    banco().connect(caminho());
    ASSERT_EQ(trava(), QStringLiteral("S"));

    ScriptedInteraction ui;
    EXPECT_TRUE(executarComPlanoContasTravado(banco(), kMsgSemPermissaoLancamentos,
                                              [&] { EXPECT_FALSE(gerar(ModoGeracao::AteCompetencia, 12).falhou); }));
    EXPECT_EQ(ui.messages(), QStringList{kMsgTravaRetomada});
    EXPECT_EQ(trava(), QStringLiteral("N"));
    EXPECT_EQ(diarioCompleto(banco()), completo);

    db::Database outra;
    outra.connect(caminho());
    ASSERT_TRUE(travarPlanoContas(outra));
    ui.clear();
    bool rodou = false;
    EXPECT_FALSE(executarComPlanoContasTravado(banco(), kMsgSemPermissaoLancamentos, [&] { rodou = true; }));
    EXPECT_FALSE(rodou);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoLancamentos});
    liberarPlanoContas(outra);
    EXPECT_EQ(trava(), QStringLiteral("N"));
}

} // namespace tavrin::test

namespace tavrin::test {

// December closes each side of every result account (classes 3 and 4) of
// each managing unit against the accumulated result: every such account ends
// the year at zero in every unit, each unit's 237110100 takes exactly its
// increases less its decreases, and a side is closed by its own pair, not
// netted with the other. Expected figures: typed SQL over the year's lines.
// The checks on one year's journal rebuilt up to December.
void conferirEncerramento(db::Database& banco)
{
    const QString encerramento = QStringLiteral("HISTORICO = '") + kHistoricoResultado + u'\'';
    const QString resultado = QStringLiteral("(CONTABIL starting with '3' or CONTABIL starting with '4')");
    auto contar = [&banco](const QString& sql) { return banco.value(sql).asInteger(); };
    auto linhas = [&banco](const QString& sql) { return linhasConsulta(banco, sql); };

    EXPECT_GT(contar(QStringLiteral("select count(*) from TBLANCONTABIL where ") + encerramento), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from (select CONTABIL, UND_GESTORA from TBLANCONTABIL where ") +
                     resultado +
                     QStringLiteral(" group by CONTABIL, UND_GESTORA having sum(iif(DC = 1, VALOR, -VALOR)) <> 0)")),
              0);

    // Each unit's result: credits less debits of the result accounts before
    // the closing, against what the closing credits 237110100.
    const QStringList esperado = linhas(
        QStringLiteral("select UND_GESTORA, sum(iif(DC = 2, VALOR, -VALOR)) from TBLANCONTABIL where ") + resultado +
        QStringLiteral(" and not ") + encerramento + QStringLiteral(" group by UND_GESTORA order by 1"));
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("select UND_GESTORA, sum(iif(DC = 2, VALOR, -VALOR)) from TBLANCONTABIL "
                                    "where CONTABIL = '237110100' and ") +
                     encerramento + QStringLiteral(" group by UND_GESTORA order by 1")),
              esperado);

    // One closing line on the result account per account, side and unit
    // moved, on the side opposite to it, dated the year's last day.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where ") + resultado + QStringLiteral(" and ") +
                     encerramento),
              contar(QStringLiteral("select count(*) from (select distinct CONTABIL, DC, UND_GESTORA from "
                                    "TBLANCONTABIL where ") +
                     resultado + QStringLiteral(" and not ") + encerramento + QStringLiteral(")")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where ") + encerramento +
                     QStringLiteral(" and (DATA <> '2021-12-31' or MMAA <> '122021' or TPMOVIMENTO <> 3)")),
              0);
}

TEST_F(DiarioAnoGerado, TheYearsClosingZeroesEveryResultAccountAndCarriesEachUnitsResult)
{
    const ResultadoGeracao r = gerar(ModoGeracao::AteCompetencia, 12);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    conferirEncerramento(banco());

    // Another seed: another year's units, accounts and sides.
    db::Database outro;
    abrirAnoGerado(outro, caminho() + QStringLiteral(".semente13.fdb"), gerador::ParametrosGeracao::pequeno(13));
    const ResultadoGeracao r13 = gerarLancamentosContabeis(outro, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r13.falhou) << r13.texto.toStdString();
    conferirEncerramento(outro);
}

} // namespace tavrin::test
