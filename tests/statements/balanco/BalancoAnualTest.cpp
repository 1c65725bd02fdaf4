// The annual balance run on the 2021 fixture: the print scope, the order and
// the failure of the run, the file names, the Anexo XXII question, "ZERAR",
// the RGPS rows and the annual frame variants, read back from real PDFs.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "db/Query.h"
#include "execution/TelaExecucao.h"
#include "execution/TravaPlanoContas.h"
#include "planning/EmissaoLOA.h"
#include "report/Render.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/TdmSiai.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");
const QString kOutroCpf = QStringLiteral("11144477735");

// A report of the annual frame over `linhas` rows of one column, tall enough for two pages with 60.
class RelatorioAnualTeste : public report::FramedReport {
public:
    RelatorioAnualTeste(report::HeaderVariant v, int linhas, bool assinaturas = true) : FramedReport(v)
    {
        auto rows = std::make_shared<report::MemoryRowSource>(QStringList{QStringLiteral("N")});
        for (int i = 0; i < linhas; ++i)
            rows->addRow({db::Value(i)});
        setRows(rows);
        detail.height = 5;
        detail.field(0, 0, 40, 4, QStringLiteral("N"));
        summary.height = 6;
        summary.text(0, 0, 60, 4, QStringLiteral("TOTAL GERAL"));
        frame.addSignatureBlock(summary, 6, assinaturas);
    }
};

QString gravar(report::Report& r, const QString& arquivo)
{
    gravarPDFLOA(r, arquivo);
    return pdfText(arquivo);
}

class BalancoAnual : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = kCpf;
        ctx().NotaRodape = QStringLiteral("Nota do sistema.");
        ctx().NomeGestor = QStringLiteral("GESTOR TESTE");
        ctx().NomeContador = QStringLiteral("CONTADOR TESTE");
        for (const char* t : {"TBREL01", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
        totaisAtualizados();
    }
    // The monthly "Atualizar" has run: a revenue total is stored.
    static void totaisAtualizados()
    {
        banco().execute(QStringLiteral("delete from TBRECFOR"));
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORLEI) values ('1000000000', 0)"));
    }
    PedidoBalancoAnual pedido(const QSet<QString>& marcados)
    {
        PedidoBalancoAnual p = pedidoBalancoAnual(marcados, ctx());
        p.pasta = dir_.path();
        return p;
    }
    int linhasRel01(const QString& rel, const QString& operador)
    {
        return banco()
            .value(QStringLiteral("select count(*) from TBREL01 where REL = :rel and OPERADOR = :op"),
                   {{"rel", rel}, {"op", operador}})
            .asInt();
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(BalancoAnual, TheScopeFiltersFollowTheLastMonthlyUpdate)
{
    const FiltrosEscopoBalanco todos = filtrosEscopoBalanco(99, 3, QStringLiteral("201001"));
    for (const QString& f : {todos.contas, todos.chave, todos.grupoConta, todos.empenho, todos.unidadeGestora})
        EXPECT_TRUE(f.isEmpty());

    const FiltrosEscopoBalanco ug = filtrosEscopoBalanco(98, 3, QStringLiteral("201001"));
    EXPECT_EQ(ug.contas, QStringLiteral(" and codConta in (select codigo from tbPcontas where grupo_conta not in "
                                        "(select grupo_cont from tborgao where incorporado = 'S' ) ) "));
    EXPECT_EQ(ug.empenho, QStringLiteral(" and e.orgao not in (select codigo from tborgao where incorporado = 'S' ) "));
    EXPECT_EQ(ug.unidadeGestora,
              QStringLiteral(" and und_gestora not in (select und_gestora from tborgao where incorporado = 'S' )"));

    // Any other value is the work group of the session, not that value.
    const FiltrosEscopoBalanco grupo = filtrosEscopoBalanco(7, 3, QStringLiteral("20'001"));
    EXPECT_EQ(grupo.contas, QStringLiteral(" and codconta in (select codigo from tbPContas where grupo_conta = 3) "));
    EXPECT_EQ(grupo.chave, QStringLiteral(" and chave in (select codigo from tbPContas where grupo_conta = 3) "));
    EXPECT_EQ(grupo.grupoConta, QStringLiteral(" and grupo_conta = 3 "));
    EXPECT_EQ(grupo.empenho, QStringLiteral(" and e.nemp > 3000000 and e.nemp < 4000000 "));
    EXPECT_EQ(grupo.unidadeGestora, QStringLiteral(" and und_gestora = '20''001' "));
    for (const QString& f : {grupo.contas, grupo.chave, grupo.grupoConta, grupo.empenho})
        EXPECT_FALSE(f.contains(QLatin1Char('7'))) << f.toStdString();

    // The run sets them and they stay for the later reports.
    ctx().UltimaAtualizacao = 7;
    ctx().GrupoTrabalho = 3;
    PedidoBalancoAnual p = pedido({});
    emitirBalancoAnual(banco(), p, [](report::Report&, const QString&) {}, {});
    EXPECT_EQ(escopoProgramaBalanco().filtros.empenho, grupo.empenho);
}

TEST_F(BalancoAnual, TickedStepsRunInCatalogueOrderAndAFailureStopsAtItsStep)
{
    dotacao(QStringLiteral("100.00"));
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_VEMES = 60"));
    banco().execute(QStringLiteral("insert into TBREL01 (REL, TIPO, SIT, OPERADOR) values ('406', '0001', '001', :op)"),
                    {{"op", kOutroCpf}});
    QList<int> vistos;
    int linhasDurante = 0;
    const FabricaLayoutBalanco fabrica = [&](db::Database&, const PassoBalanco& p, const ExecucaoPasso&) {
        vistos << p.numero;
        if (p.numero == 8) {
            linhasDurante = linhasRel01(QStringLiteral("406"), kCpf);
            if (vistos.contains(-1))
                throw std::runtime_error("impressora");
        }
        return std::unique_ptr<report::FramedReport>();
    };
    PedidoBalancoAnual p = pedido({QStringLiteral("CheckBox37"), QStringLiteral("CheckBox8"),
                                   QStringLiteral("CheckBox1"), QStringLiteral("CheckBox4")});
    const QStringList arquivos = emitirBalancoAnual(
        banco(), p, [](report::Report&, const QString&) {}, {}, fabrica);
    EXPECT_EQ(vistos, (QList<int>{1, 4, 8, 24}));
    EXPECT_TRUE(p.marcados.isEmpty());
    EXPECT_GT(linhasDurante, 0);
    for (const char* rel : {"402", "401", "406", "421"})
        EXPECT_EQ(linhasRel01(QString::fromLatin1(rel), kCpf), 0) << rel;
    EXPECT_EQ(linhasRel01(QStringLiteral("406"), kOutroCpf), 1);
    // Without their layouts the steps print the no-movement page, named by the competência.
    EXPECT_EQ(
        arquivos.front(),
        QDir(dir_.path())
            .filePath(QStringLiteral("DEMONSTRATIVO DA RECEITA E DESPESA SEGUNDO A CATEGORIA ECONÔMICA_012021.pdf")));

    vistos = {-1};
    p = pedido({QStringLiteral("CheckBox1"), QStringLiteral("CheckBox8"), QStringLiteral("CheckBox9")});
    EXPECT_THROW(emitirBalancoAnual(
                     banco(), p, [](report::Report&, const QString&) {}, {}, fabrica),
                 std::runtime_error);
    EXPECT_EQ(p.marcados, (QSet<QString>{QStringLiteral("CheckBox8"), QStringLiteral("CheckBox9")}));
    EXPECT_EQ(linhasRel01(QStringLiteral("406"), kCpf), 0);
    EXPECT_EQ(linhasRel01(QStringLiteral("406"), kOutroCpf), 1);
}

TEST_F(BalancoAnual, AYearNeverUpdatedSaysSoAndPrintsNothing)
{
    banco().execute(QStringLiteral("delete from TBRECFOR"));
    banco().execute(QStringLiteral("delete from TBDESPFOR"));
    ScriptedInteraction ui;
    int impressos = 0;
    PedidoBalancoAnual p = pedido({QStringLiteral("CheckBox1"), QStringLiteral("CheckBox9")});
    p.competencia = QStringLiteral("122021");
    const QStringList arquivos =
        emitirBalancoAnual(banco(), p, [&](report::Report&, const QString&) { ++impressos; }, {});
    EXPECT_TRUE(arquivos.isEmpty());
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral(
                  "Os totais mensais não foram atualizados até 12/2021: execute Atualizar antes de emitir.")});
    // The boxes stay ticked for the run after the update.
    EXPECT_EQ(p.marcados, (QSet<QString>{QStringLiteral("CheckBox1"), QStringLiteral("CheckBox9")}));
    // Steps that read no monthly totals still print.
    p = pedido({QStringLiteral("CheckBox9")});
    emitirBalancoAnual(banco(), p, [&](report::Report&, const QString&) { ++impressos; }, {});
    EXPECT_EQ(impressos, 1);
}

TEST_F(BalancoAnual, FileNamesAndTheUnitChoice)
{
    ScriptedInteraction ui;
    const FabricaLayoutBalanco fabrica = [](db::Database& b, const PassoBalanco& p, const ExecucaoPasso& e) {
        if (p.numero == 16)
            return std::unique_ptr<report::FramedReport>(
                std::make_unique<RelatorioAnualTeste>(report::HeaderVariant::Anual, 3));
        return layoutPadraoBalanco(b, p, e);
    };
    int escolhas = 0;
    PassosBalancoAnual passos;
    passos.escolherUnidades = [&]() -> std::optional<QString> {
        ++escolhas;
        return std::nullopt;
    };
    PedidoBalancoAnual p =
        pedido({QStringLiteral("CheckBox9"), QStringLiteral("CheckBox15"), QStringLiteral("CheckBox16"),
                QStringLiteral("CheckBox17"), QStringLiteral("CheckBox20"), QStringLiteral("CheckBox2")});
    QStringList arquivos = emitirBalancoAnual(banco(), p, gravarPDFLOA, passos, fabrica);
    QStringList nomes;
    for (const QString& a : arquivos)
        nomes << QFileInfo(a).fileName();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANEXO II - ESPECIFICAÇÃO DA RECEITA - LEI 4320 de 1964_012021.pdf"),
                                  QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM ARRECADADA_012021.pdf"),
                                  QStringLiteral("DEMONSTRATIVO DA DÍVIDA FUNDADA INTERNA - ANEXO 16_012021.pdf"),
                                  QStringLiteral("DEMONSTRATIVO DA DÍVIDA FUNDADA EXTERNA - ANEXO 16_PCA.pdf")}));
    for (const QString& a : arquivos)
        EXPECT_TRUE(QFileInfo::exists(a)) << a.toStdString();
    EXPECT_EQ(escolhas, 3);
    EXPECT_TRUE(p.marcados.isEmpty());

    // The units reach the selection as bound values.
    ExecucaoPasso e{p, {}, {}, {}, {}, 0};
    e.unidades = {QStringLiteral("201001' or 1=1 --")};
    const SelecaoPasso s = selecaoPassoBalanco(*passoBalancoAnual(15), e);
    EXPECT_FALSE(s.sql.contains(QStringLiteral("201001"))) << s.sql.toStdString();
    EXPECT_EQ(linhasPassoBalanco(banco(), *passoBalancoAnual(15), e)->rowCount(), 0);
}

TEST_F(BalancoAnual, AnnexXXIIAsksItsOwnScopeAndPrintsNoHistory)
{
    empenho(1000001, QStringLiteral("100.00"), QStringLiteral("012021"));
    empenho(3000001, QStringLiteral("200.00"), QStringLiteral("012021"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '03001' where NEMP = 3000001"));
    ScriptedInteraction ui;
    ui.type(QString()).type(QStringLiteral("4")).type(QStringLiteral("2"));
    ctx().UltimaAtualizacao = 98;
    PedidoBalancoAnual p = pedido({QStringLiteral("CheckBox22")});
    QString texto;
    emitirBalancoAnual(banco(), p, [&](report::Report& r, const QString& arquivo) { texto = gravar(r, arquivo); }, {});
    EXPECT_EQ(ui.prompts(), (QStringList{kPromptAnexoXXII, kPromptAnexoXXII, kPromptAnexoXXII}));
    EXPECT_TRUE(texto.contains(QStringLiteral("1000001"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("3000001")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Histórico:")));
    EXPECT_EQ(escopoProgramaBalanco().empenhoGrupo, QStringLiteral(" and nemp > 1000000 and nemp < 2000000"));
}

TEST_F(BalancoAnual, SubtitlesOfTheRppsAnnexesAndTheStatements)
{
    const struct {
        int passo;
        const char* competencia;
        const char* subtitulo;
    } casos[] = {
        {26, "012021", "PERÍODO: 01/2021"},
        {25, "062021", "PERÍODO: 01/2021 à 06/2021"},
        {1, "062021", "EXERCÍCIO:2021"},
        {16, "062021", "EXERCÍCIO: 2021"},
        {18, "062021", "EXERCICIO: 2021"},
        {31, "062021", "ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL "},
        {36, "062021", ""},
    };
    for (const auto& c : casos) {
        PedidoBalancoAnual p;
        p.competencia = QString::fromLatin1(c.competencia);
        ExecucaoPasso e{p, {}, {}, {}, {}, 0};
        EXPECT_EQ(subtituloPassoBalanco(banco(), *passoBalancoAnual(c.passo), e), QString::fromUtf8(c.subtitulo))
            << c.passo;
    }
    // The DMPL takes the period line of the lowest statement with rows.
    banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, REFERENCIA3) values "
                                   "(3, 1, '01', 'EXERCÍCIO: 2021')"));
    PedidoBalancoAnual p;
    ExecucaoPasso e{p, {}, {}, {}, {}, 0};
    EXPECT_EQ(subtituloPassoBalanco(banco(), *passoBalancoAnual(36), e), QStringLiteral("EXERCÍCIO: 2021"));
}

TEST_F(BalancoAnual, ZerarClearsThePreviousYearOfTheFinancialBalanceForEveryOperator)
{
    for (const QString& op : {kCpf, kOutroCpf})
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, VALOR01, VALOR02, "
                                       "VALOR03, VALOR04, OPERADOR) values (2, 1, '01', 1, 2, 3, 4, :op)"),
                        {{"op", op}});
    const auto valores = [&] {
        QStringList l;
        db::Query q(banco());
        q.setSql(QStringLiteral("select VALOR01, VALOR02, VALOR03, VALOR04 from TBREL_CONTABIL where RELATORIO = 2"));
        q.open();
        for (; !q.eof(); q.next())
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString());
        return l;
    };
    const QStringList antes = valores();
    ScriptedInteraction ui;
    PedidoBalancoAnual p = pedido({kCaixaZerar});
    emitirBalancoAnual(banco(), p, [](report::Report&, const QString&) {}, {});
    EXPECT_EQ(valores(), antes);
    EXPECT_EQ(p.marcados, QSet<QString>{kCaixaZerar});

    // Held by another workstation: refused, the rows print as they are.
    db::Database outra;
    outra.connect(banco().connection());
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    p = pedido({kCaixaZerar, QStringLiteral("CheckBox30")});
    emitirBalancoAnual(banco(), p, [](report::Report&, const QString&) {}, {});
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorios});
    EXPECT_EQ(valores(), antes);
    outra.execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));

    p = pedido({kCaixaZerar, QStringLiteral("CheckBox30")});
    emitirBalancoAnual(banco(), p, [](report::Report&, const QString&) {}, {});
    EXPECT_EQ(valores(), (QStringList{QStringLiteral("1.00|0.00|3.00|0.00"), QStringLiteral("1.00|0.00|3.00|0.00")}));
    EXPECT_EQ(p.marcados, QSet<QString>{kCaixaZerar});
    EXPECT_TRUE(planoContasLivre(banco()));
}

TEST_F(BalancoAnual, TheMcaspStepCallsItsHookAndUnticks)
{
    int chamadas = 0;
    PedidoBalancoAnual p = pedido({kCaixaAtualizarMcasp});
    emitirBalancoAnual(banco(), p, [](report::Report&, const QString&) {}, {});
    EXPECT_TRUE(p.marcados.isEmpty());
    atualizacaoMCASP() = [&](db::Database&, const QString& competencia, const QString& operador,
                             const PassosAtualizacaoMCASP& passos) {
        ++chamadas;
        EXPECT_EQ(competencia, QStringLiteral("012021"));
        EXPECT_EQ(operador, kCpf);
        EXPECT_TRUE(bool(passos.escolherUnidades));
    };
    p = pedido({kCaixaAtualizarMcasp});
    PassosBalancoAnual passos;
    passos.escolherUnidades = [] { return std::optional<QString>(); };
    emitirBalancoAnual(
        banco(), p, [](report::Report&, const QString&) {}, passos);
    atualizacaoMCASP() = nullptr;
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(p.marcados.isEmpty());
}

TEST_F(BalancoAnual, TheAnnualAccountsFileAnswersByItsHook)
{
    ScriptedInteraction ui;
    int chamadas = 0;
    bool resposta = false;
    const auto pasta = [] { return QStringLiteral("/tmp"); };
    gerarArquivoContasAnuais(QStringLiteral(" '201001' "), pasta);
    GerarXMLContasAnuais() = [&](const QString& p, const QString& unidades) {
        ++chamadas;
        EXPECT_EQ(p, QStringLiteral("/tmp"));
        EXPECT_EQ(unidades, QStringLiteral(" '201001' "));
        return ResultadoXMLContasAnuais(resposta);
    };
    gerarArquivoContasAnuais(std::nullopt, pasta);
    gerarArquivoContasAnuais(QStringLiteral(" '201001' "), pasta);
    resposta = true;
    gerarArquivoContasAnuais(QStringLiteral(" '201001' "), pasta);
    GerarXMLContasAnuais() = nullptr;
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgXMLErro, kMsgXMLErro, kMsgXMLConcluido}));
}

TEST_F(BalancoAnual, TheRgpsRowsAreCreatedOnceEvenFromTwoWorkstations)
{
    std::vector<std::thread> estacoes;
    const QString conexao = banco().connection();
    for (int i = 0; i < 2; ++i)
        estacoes.emplace_back([conexao] {
            db::Database b;
            b.connect(conexao);
            TdmSiai dm(b);
            carregarContribuicoesRGPS(dm);
        });
    for (auto& t : estacoes)
        t.join();
    auto dm = TdmSiai::criar(banco());
    carregarContribuicoesRGPS(*dm);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 1000")).asInt(), 26);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 1000 and VALOR01 = 0 "
                                        "and VALOR05 = 0 and REFERENCIA1 = '01/01/1900' and REFERENCIA2 = "
                                        "'01/01/1900'"))
                  .asInt(),
              26);
    EXPECT_EQ(dm->cdsBlocoB.recordCount(), 13);
    dm->cdsBlocoB.last();
    EXPECT_EQ(dm->cdsBlocoB.value(QStringLiteral("SEQUENCIA")).asInt(), 13);
}

TEST_F(BalancoAnual, TheAnnualFrameVariants)
{
    ctx().ImprimirDataHora = true;
    const QString pdf = QDir(dir_.path()).filePath(QStringLiteral("x.pdf"));
    {
        RelatorioAnualTeste r(report::HeaderVariant::Anual, 60);
        r.frame.dados.tituloRelatorio = QStringLiteral("TITULO A");
        const QString t = gravar(r, pdf);
        EXPECT_TRUE(t.contains(report::kLinhaPrestacaoContas)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/2")));
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 2/2")));
        EXPECT_TRUE(t.contains(QStringLiteral(" Data de emissão: ")));
        EXPECT_TRUE(t.contains(QStringLiteral("GESTOR TESTE")));
    }
    {
        // The budget annexes without signatures keep their totals; the DCASP footers carry the note alone.
        RelatorioAnualTeste r(report::HeaderVariant::Dcasp, 3, false);
        r.frame.dados.rotuloExercicio = QStringLiteral("Exercício 2021");
        const QString t = gravar(r, pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL GERAL")));
        EXPECT_FALSE(t.contains(QStringLiteral("GESTOR TESTE")));
        EXPECT_FALSE(t.contains(QStringLiteral("CONTADOR")));
        EXPECT_TRUE(t.contains(QStringLiteral("Exercício 2021")));
        EXPECT_TRUE(t.contains(QStringLiteral("Nota do sistema.")));
        EXPECT_FALSE(t.contains(QStringLiteral("Data de emissão")));
        EXPECT_FALSE(t.contains(report::kLinhaPrestacaoContas));
    }
    {
        report::TQr_Rel_SemMovimento r(QStringLiteral("ANEXO SEM LINHAS"));
        const QString t = gravar(r, pdf);
        EXPECT_TRUE(t.contains(QStringLiteral("ANEXO SEM LINHAS")));
        EXPECT_TRUE(t.contains(QStringLiteral("SEM MOVIMENTO")));
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 1")));
        EXPECT_FALSE(t.contains(QStringLiteral("Página : 1/")));
        EXPECT_FALSE(t.contains(QStringLiteral("GESTOR")));
    }
    ctx().ImprimirDataHora = false;
}

TEST_F(BalancoAnual, TheExecutionScreenOffersTheAnnualBalanceToLevelsOneAndTwo)
{
    for (int nivel : {1, 2, 3, 4})
        EXPECT_EQ(TelaExecucao(4, nivel, QStringLiteral("012021"))
                      .habilitado(AbaExecucao::Relatorios, QStringLiteral("Balanço Anual")),
                  nivel <= 2)
            << nivel;
}

} // namespace tavrin::test
