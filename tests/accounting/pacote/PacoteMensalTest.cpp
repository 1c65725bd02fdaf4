// The print run of the monthly package over the generated year: the whole
// package to PDF files named after their titles, the questions that come
// back until answered, the scope of the works annex, the no-movement page,
// a failing report that stops the run, and the journal rebuild of the
// financial-patrimonial statement under the lock.
#include "PacoteTeste.h"
#include "PdfTools.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "app/RelatoriosPacoteMensal.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/balancete/TQr_Emi_Exe_Financeiro_Patrimonial_stn.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin::test {

namespace {

// Runs ImprimirAnexos over the generated year with chosen boxes ticked and checks what comes back:
// the boxes concluded, the PDFs written, the questions asked and the messages shown. ordemPacote()
// fixes the order of printing, and with it the order in which answers are queued in
// ScriptedInteraction; one answer too many or too few shifts those after it. The choice goes in as
// EscolhaPacote and the callbacks as ServicosPacote, which some tests replace to watch a run or
// make it fail. The tests of CheckBox20 also share the journal, the stored balances and the lock
// in TBNOTAS.
QStringList todasAsCaixas()
{
    QStringList l;
    for (const LinhaPacote& p : ordemPacote())
        l << p.caixa;
    // This box is not in the order table and has to be added by hand: 34 + 1 = 35 boxes.
    return l << kCaixaSemRelatorio;
}

class PacoteMensal : public PacoteTeste {};

} // namespace

TEST_F(PacoteMensal, TheOrderTableNamesEachOfTheThirtyFourBoxesOnce)
{
    const auto& t = ordemPacote();
    ASSERT_EQ(t.size(), 34u);
    // A set drops repeats, so 34 entries in it show that no box is listed twice.
    QSet<QString> caixas;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Orders count from 1 and indexes from 0: t[18] is order 19 and t[19] is order 20.
        EXPECT_EQ(t[i].ordem, int(i) + 1);
        caixas.insert(t[i].caixa);
    }
    EXPECT_EQ(caixas.size(), 34);
    EXPECT_FALSE(caixas.contains(kCaixaSemRelatorio));
    // Not the screen order.
    EXPECT_EQ(t[6].caixa, QStringLiteral("CheckBox8"));
    EXPECT_EQ(t[18].caixa, QStringLiteral("CheckBox19Of"));
    EXPECT_EQ(t[19].caixa, QStringLiteral("CheckBox20"));
}

TEST_F(PacoteMensal, AWholePackageToPdfWritesOneFilePerReportAndClearsEveryBox)
{
    // The answers below follow the order of printing, not that of the screen. Order 17 asks two
    // questions, so it takes the first two answers.
    ScriptedInteraction ui;
    ui.type(QString())                   // order 17: every account
        .type(QStringLiteral("n"))       // not detailed
        .type(QStringLiteral("1234567")) // order 18: seven characters, every decree of the year
        .type(QStringLiteral("0012"))    // order 19
        .type(QStringLiteral("N"))       // order 20: no journal rebuild
        .type(QStringLiteral("0"))       // order 22
        .type(QStringLiteral("0"));      // order 32
    // The commitment list and the contracts to liquidate of the areas above, as the program wires them.
    registrarRelatoriosPacoteMensal();
    const EscolhaPacote e = escolha(todasAsCaixas());
    const ResultadoPacote r = ImprimirAnexos(banco(), e, servicos());
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    EXPECT_EQ(ui.pending(), 0u);
    // Compared as sets, since the list keeps the order of the run while the choice has none.
    EXPECT_EQ(QSet<QString>(r.concluidas.begin(), r.concluidas.end()), e.caixas);
    // The box without a report is concluded too, though it writes no file: 35 boxes here against
    // 34 PDFs below.
    EXPECT_EQ(r.concluidas.size(), 35);
    // Seven characters are not a complete decree number with its year, so the run falls back to
    // mode 2, every decree.
    EXPECT_EQ(r.modoRelatorioDecreto, 2);
    EXPECT_EQ(r.opcaoImpressao1, false);

    const QString anexoI =
        pastaSaida() + QStringLiteral("/ANEXO I - DEMONSTRATIVO DAS RECEITAS ARRECADADAS_032021.pdf");
    ASSERT_TRUE(QFileInfo::exists(anexoI));
    // The list has one entry per report written, not one per file: with a name that occurs twice,
    // 34 entries stand for at most 33 files.
    EXPECT_TRUE(pdfText(anexoI).contains(QStringLiteral("COMPETÊNCIA: 03/2021")));
    // Each report of the run wrote its file; orders 25 and 29 share a title and so a name.
    EXPECT_EQ(r.pdfs.size(), 34);
    EXPECT_EQ(
        r.pdfs.count(pastaSaida() + QStringLiteral("/DEMONSTRATIVO POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (P,A)_032021.pdf")),
        2);
    for (const QString& arquivo : r.pdfs) {
        EXPECT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
        // A "/" left in a title would make a subfolder of its first part; comparing the absolute
        // path catches that.
        EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(pastaSaida()).absolutePath()) << arquivo.toStdString();
    }
    // The title with "/" of order 33 still names a file in the folder.
    const QString covid = pastaSaida() + u'/' +
                          LimparNomeArquivo(QStringLiteral("Demonstrativo do Controle da Dest. Recursos Oriundas "
                                                           "Parcelas Dívida/Parc. Suspensas")) +
                          QStringLiteral("_032021.pdf");
    EXPECT_TRUE(r.pdfs.contains(covid));
    EXPECT_TRUE(QFileInfo::exists(covid));
    const QString empenhos = pastaSaida() + QStringLiteral("/ANEXO XII - RELAÇÃO DOS EMPENHOS_032021.pdf");
    ASSERT_TRUE(r.pdfs.contains(empenhos));
    const QString lista = pdfText(empenhos);
    // A no-movement page would also leave a file with the right name, so the text has to show that
    // the list printed real commitments.
    EXPECT_FALSE(lista.contains(QStringLiteral("SEM MOVIMENTAÇÃO"))) << lista.left(400).toStdString();
    EXPECT_TRUE(lista.contains(
        banco().value(QStringLiteral("select min(NEMP) from TBEMPENHO where MMAA = '032021'")).asString()));
    // Nothing half-written stays behind.
    EXPECT_TRUE(QDir(pastaSaida()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

// Every report of the package in each of the three print scopes: its
// queries run (no SQL error) and it prints its rows or the no-movement page.
TEST_F(PacoteMensal, EveryReportRunsInEachPrintScope)
{
    registrarRelatoriosPacoteMensal();
    for (const EscopoImpressao escopo :
         {EscopoImpressao::Incorporacoes, EscopoImpressao::GrupoTrabalho, EscopoImpressao::UG}) {
        SCOPED_TRACE(int(escopo));
        // Each pass needs its own script, because a run uses up the answers.
        ScriptedInteraction ui;
        ui.type(QString())
            .type(QStringLiteral("n"))
            .type(QStringLiteral("1234567"))
            .type(QStringLiteral("0012"))
            .type(QStringLiteral("N"))
            .type(QStringLiteral("0"))
            .type(QStringLiteral("0"));
        EscolhaPacote e = escolha(todasAsCaixas(), Competencia(3, 2021), EntidadePacote::Prefeitura, escopo);
        // With this destination the documents are handed to s.imprimir, which is replaced below so
        // that no window opens.
        e.destino = QStringLiteral("1");
        ServicosPacote s = servicos();
        QStringList impressos;
        s.imprimir = [&](const report::Preparer& documento, const QString& titulo) {
            // Laid out as the preview would: a layout's own reads run too.
            EXPECT_FALSE(documento().pages.empty()) << titulo.toStdString();
            impressos << titulo;
        };
        const ResultadoPacote r = ImprimirAnexos(banco(), e, s);
        ASSERT_FALSE(r.erro) << r.erro->toStdString();
        EXPECT_EQ(r.concluidas.size(), 35);
        // A lower bound, one document for each of the 34 reports, which leaves room for a report
        // that hands over more than one.
        EXPECT_GE(impressos.size(), 34);
    }
}

TEST_F(PacoteMensal, TheAnexoIIITitleFollowsTheEntity)
{
    // The same box is printed for three entities; the title chosen shows in the file name, so no
    // text has to be read from the PDF.
    for (auto [entidade, titulo] :
         {std::pair{EntidadePacote::Consorcio, kTituloAnexoVII}, std::pair{EntidadePacote::Instituto, kTituloAnexoVII},
          std::pair{EntidadePacote::Camara, kTituloAnexoIII}}) {
        const ResultadoPacote r =
            ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox3")}, Competencia(3, 2021), entidade), servicos());
        ASSERT_FALSE(r.erro);
        ASSERT_EQ(r.pdfs.size(), 1);
        EXPECT_EQ(QFileInfo(r.pdfs[0]).fileName(), LimparNomeArquivo(titulo) + QStringLiteral("_032021.pdf"));
    }
    // The loop compares the file name with the constant itself and would follow any change in it;
    // the literal pins the wording.
    EXPECT_EQ(kTituloAnexoVII,
              QStringLiteral("ANEXO VII - BALANCETE MENSAL ACUMULADO DA EXECUÇÃO ORCAMENTÁRIA - RE TC 07 1997"));
}

TEST_F(PacoteMensal, TheWorksAnnexOfAWorkGroupListsOnlyItsBlockOfCommitments)
{
    db::Query q(banco());
    q.setSql(QStringLiteral("select NEMP from TBEMPENHO where OBRA = 'S' and MMAA <= '032021' order by NEMP"));
    q.open();
    ASSERT_FALSE(q.rows().empty()) << "the generated year has works commitments";
    const qint64 primeiro = q.rows().front()[0].asInteger();
    // The work group is what stands before the last six digits of the commitment number: 3000012 /
    // 1000000 = 3. Taking it from an existing commitment makes sure that the group has something
    // to print.
    const int grupo = int(primeiro / 1000000);
    EscolhaPacote e = escolha({QStringLiteral("CheckBox10")}, Competencia(3, 2021), EntidadePacote::Prefeitura,
                              EscopoImpressao::GrupoTrabalho);
    e.escopo.grupoTrabalho = grupo;
    const ResultadoPacote r = ImprimirAnexos(banco(), e, servicos());
    ASSERT_FALSE(r.erro);
    ASSERT_EQ(r.pdfs.size(), 1);
    const QString texto = pdfText(r.pdfs[0]);
    for (const auto& l : q.rows()) {
        const qint64 nemp = l[0].asInteger();
        // Both ends are excluded: group 3 covers 3000001 to 3999999.
        const bool doGrupo = nemp > qint64(grupo) * 1000000 && nemp < qint64(grupo + 1) * 1000000;
        // Checked in both directions: a commitment of the group has to be printed, and one of
        // another group must not be.
        EXPECT_EQ(texto.contains(QString::number(nemp)), doGrupo) << nemp;
    }

    // A work group without works commitments: one no-movement page under Anexo V's name.
    e.escopo.grupoTrabalho = 77;
    const ResultadoPacote vazio = ImprimirAnexos(banco(), e, servicos());
    ASSERT_EQ(vazio.pdfs.size(), 1);
    EXPECT_EQ(QFileInfo(vazio.pdfs[0]).fileName(),
              LimparNomeArquivo(kTituloDemonstrativoObras) + QStringLiteral("_032021.pdf"));
    EXPECT_EQ(pdfPages(vazio.pdfs[0]), 1);
    EXPECT_TRUE(pdfText(vazio.pdfs[0]).contains(QStringLiteral("SEM MOVIMENTAÇÃO")));
}

TEST_F(PacoteMensal, QuestionsComeBackUntilTheirAnswerIsValid)
{
    // One box, the answers in the order they are typed, the question to count and how often it
    // must appear: once for each refused answer and once for the accepted one.
    struct Caso {
        QString caixa;
        QStringList respostas;
        QString pergunta;
        int vezes;
    };
    // In the first case the text with "or" is refused and the empty answer accepted, so the
    // account question comes twice; "x" and "s" then answer the question on detail, which is not
    // counted. In the second, two and five characters are refused and four accepted, so the letter
    // question comes three times.
    const std::vector<Caso> casos{
        // An account code is digits only: anything else is asked again.
        {QStringLiteral("CheckBox18"),
         {QStringLiteral("12 or 1=1"), QString(), QStringLiteral("x"), QStringLiteral("s")},
         kPerguntaContaBancaria,
         2},
        {QStringLiteral("CheckBox19Of"),
         {QStringLiteral("12"), QStringLiteral("00123"), QStringLiteral("0012")},
         kPerguntaOficio,
         3},
        {QStringLiteral("CheckBox22"), {QStringLiteral("2"), QStringLiteral("1")}, kPerguntaTipoReceitasCovid, 2},
        {QStringLiteral("CheckBox32"), {QStringLiteral("x"), QStringLiteral("1")}, kPerguntaTipoConferencia, 2},
    };
    for (const Caso& c : casos) {
        ScriptedInteraction ui;
        for (const QString& t : c.respostas)
            ui.type(t);
        const ResultadoPacote r = ImprimirAnexos(banco(), escolha({c.caixa}), servicos());
        ASSERT_FALSE(r.erro) << c.caixa.toStdString();
        // An invalid answer taken as good would leave later ones unused, and pending() would not
        // be zero.
        EXPECT_EQ(ui.pending(), 0u) << c.caixa.toStdString();
        EXPECT_EQ(ui.prompts().count(c.pergunta), c.vezes) << c.caixa.toStdString();
        EXPECT_EQ(r.concluidas, QStringList{c.caixa});
    }
    // "Relatório detalhado?" accepts either case.
    for (auto [resposta, detalhado] : {std::pair{"s", true}, std::pair{"N", false}, std::pair{"S", true}}) {
        ScriptedInteraction ui;
        // The empty text answers the account question that comes first; the letter under test goes
        // to the question on detail.
        ui.type(QString()).type(QString::fromLatin1(resposta));
        const ResultadoPacote r = ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox18")}), servicos());
        EXPECT_EQ(r.opcaoImpressao1, detalhado) << resposta;
    }
}

TEST_F(PacoteMensal, TheDecreeAnswerOfEightCharactersPrintsOneDecree)
{
    // Number and year are joined into one text, as the operator types it: 0007 and 2021 give
    // 00072021, eight characters.
    const QString numero =
        banco().value(QStringLiteral("select first 1 NUMERO || ANO from TBDECRETO order by NUMERO")).asString();
    ASSERT_EQ(numero.size(), 8);
    // The whole text selects one decree, mode 1; cut to seven characters, or left empty, it
    // selects them all, mode 2.
    for (auto [resposta, modo] : {std::pair{numero, 1}, std::pair{numero.left(7), 2}, std::pair{QString(), 2}}) {
        ScriptedInteraction ui;
        ui.type(resposta);
        const ResultadoPacote r = ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox19")}), servicos());
        ASSERT_FALSE(r.erro);
        // The file has the same name in both modes, so the mode in the result is what tells the
        // two runs apart.
        EXPECT_EQ(r.modoRelatorioDecreto, modo) << resposta.toStdString();
        ASSERT_EQ(r.pdfs.size(), 1);
        EXPECT_EQ(QFileInfo(r.pdfs[0]).fileName(), QStringLiteral("DECRETOS_032021.pdf"));
    }
}

TEST_F(PacoteMensal, AFailingReportStopsTheRunWithItsBoxAndTheLaterOnesTicked)
{
    // The folder is a file: the first PDF cannot be written.
    const QString arquivo = saida_->path() + QStringLiteral("/ocupado");
    // An ordinary file standing where the folder should be makes every path below it impossible,
    // whatever rights the user running the tests has.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EscolhaPacote e = escolha({QStringLiteral("CheckBox1"), QStringLiteral("CheckBox23")});
    e.pasta = arquivo;
    QStringList concluidas;
    ServicosPacote s = servicos();
    // The callback and the list in the result are two separate reports of progress; a report that
    // failed must appear in neither.
    s.concluida = [&](const QString& c) { concluidas << c; };
    const ResultadoPacote r = ImprimirAnexos(banco(), e, s);
    ASSERT_TRUE(r.erro);
    EXPECT_FALSE(r.erro->isEmpty());
    EXPECT_TRUE(r.concluidas.isEmpty());
    EXPECT_TRUE(concluidas.isEmpty());

    // A run that fails at its second report keeps the first one done.
    e.pasta = pastaSaida();
    e.caixas = {QStringLiteral("CheckBox1"), QStringLiteral("CheckBox3")};
    relatoriosPacote() = {};
    ServicosPacote s2 = servicos();
    s2.imprimir = nullptr;
    int escritos = 0;
    e.destino = QStringLiteral("2");
    // Make Anexo III fail: a field filter on a column the appropriation lacks.
    e.caixas = {QStringLiteral("CheckBox1"), QStringLiteral("CheckBox5"), QStringLiteral("CheckBox23")};
    s2.escolherCampo = [] { return std::optional<FiltroExtrato>(FiltroExtrato{QStringLiteral("SUBELEMENTO"), "01"}); };
    s2.concluida = [&](const QString&) { ++escritos; };
    const ResultadoPacote r2 = ImprimirAnexos(banco(), e, s2);
    ASSERT_TRUE(r2.erro);
    // CheckBox1 was printed before CheckBox5 failed and stays concluded; CheckBox23 is missing as
    // well, so the run did not skip the failure and go on.
    EXPECT_EQ(r2.concluidas, QStringList{QStringLiteral("CheckBox1")});
    // The callback was told of the same single box, so a caller that clears ticks from it keeps
    // the other two.
    EXPECT_EQ(escritos, 1);
}

TEST_F(PacoteMensal, TheFinancialStatementRebuildsTheBalancesEvenWithoutAJournalRebuild)
{
    // The stored balances are emptied first, so the rows counted afterwards can only come from
    // this run.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO in (898, 899)"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    const ResultadoPacote r = ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox20")}), servicos());
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 899")), 0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 898")), 0);
    // The selected units are kept as text, each code in quotes with a space on either side, and
    // here the list holds the tested unit alone.
    EXPECT_EQ(ctx().CodigosSelecionados, QStringLiteral(" '") + ug_ + QStringLiteral("' "));
    ASSERT_EQ(r.pdfs.size(), 1);
    EXPECT_EQ(QFileInfo(r.pdfs[0]).fileName(),
              LimparNomeArquivo(QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL (UG ") + ug_ + u')') +
                  QStringLiteral("_032021.pdf"));
    EXPECT_TRUE(ui.messages().isEmpty());
    // "N" is the free state of the lock; a run that ended with "S" would bar the next one from
    // updating.
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

TEST_F(PacoteMensal, ALockHeldElsewherePrintsTheStoredTrialBalance)
{
    // These two calls store the balances that the locked run has to print, the second for the
    // tested unit.
    GerarBalanceteContabilExercicio(banco(), Competencia(3, 2021), kCpfPacote);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, Competencia(3, 2021), {ug_}, kCpfPacote);
    const long long antes = contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 899"));
    // Without stored rows the run below would have nothing to print, and its check against the
    // no-movement page would mean nothing.
    ASSERT_GT(antes, 0);
    // Stands for another session holding the lock.
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    ScriptedInteraction ui;
    // The unit list is set by hand, in the same quoted form that an update leaves in the context.
    ctx().CodigosSelecionados = QStringLiteral(" '") + ug_ + QStringLiteral("' ");
    const ResultadoPacote r = ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox20")}), servicos());
    ASSERT_FALSE(r.erro);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemPermissaoRelatorio});
    ASSERT_EQ(r.pdfs.size(), 1);
    const QString texto = pdfText(r.pdfs[0]);
    // Under the lock the report still has content, so it was printed from what was stored before.
    EXPECT_FALSE(texto.contains(QStringLiteral("SEM MOVIMENTAÇÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL")));

    // The pension institute prints its own statement, after the reminder,
    // without the lock; the package's statements then read the RPPS accounts.
    ui.clear();
    // The lock is still held during this run, which shows that the institute's statement does not
    // depend on it.
    const ResultadoPacote rpps = ImprimirAnexos(
        banco(), escolha({QStringLiteral("CheckBox20")}, Competencia(3, 2021), EntidadePacote::Instituto), servicos());
    // Freed before the checks, because a fatal one ends the test at once and would leave the lock
    // held.
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    ASSERT_FALSE(rpps.erro);
    EXPECT_EQ(ui.messages(), QStringList{kMsgNecessarioAtualizacao});
    EXPECT_EQ(ctx().TipoContasRelatorio, kTipoContasRpps);
    EXPECT_EQ(rpps.concluidas, QStringList{QStringLiteral("CheckBox20")});
    for (const QString& arquivo : rpps.pdfs)
        EXPECT_EQ(QFileInfo(arquivo).fileName(),
                  LimparNomeArquivo(kTituloFinanceiroPatrimonialRpps) + QStringLiteral("_032021.pdf"));
}

// A journal rebuild the engine refuses (a resto of an organ the year does
// not register) stops the financial statement there, as the execution
// screen's button stops: the failure is shown, the journal kept, no unit
// dialog, no trial balance rebuilt and nothing printed.
TEST_F(PacoteMensal, ARefusedRebuildShowsWhyAndPrintsNoTrialBalance)
{
    ASSERT_EQ(contar(QStringLiteral("select count(*) from TBORGAO where CODIGO = '09999'")), 0);
    // The row is removed by the destructor, so it goes even when a fatal check leaves the test
    // early. Left behind, it would make later journal rebuilds fail too.
    struct RestoSemOrgao {
        RestoSemOrgao()
        {
            banco().execute(QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR, SUBELEMENTO_STN, DETALHE_FT) values (9999999, '2019', '09999', '04', '122', "
                "'0002', '2001', '3390390000', '001', '001', '2019-12-10', '11222333000181', 'RESTO', '2', '7', "
                "'1', '012021', '2021-01-04', 15356.37, 0, '52998224725', '01', '0131')"));
        }
        ~RestoSemOrgao()
        {
            banco().execute(QStringLiteral("delete from TBRESTOSAPG where NEMP = 9999999 and ANO = '2019'"));
        }
    } resto;
    // Emptied before the run, so that a count of zero at the end proves that no trial balance was
    // built.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO in (898, 899)"));
    const long long diario = contar(QStringLiteral("select count(*) from TBLANCONTABIL"));
    ScriptedInteraction ui;
    // Asks for the journal rebuild, the step that meets the unknown organ.
    ui.type(QStringLiteral("S"));
    bool dialogo = false;
    ServicosPacote s = servicos();
    // The replacement returns a usable unit, so the run could go on if it asked; the flag staying
    // false shows that it stopped earlier.
    s.escolherUnidades = [&dialogo] {
        dialogo = true;
        return std::optional<QString>(QStringLiteral(" '") + ug_ + QStringLiteral("' "));
    };
    const ResultadoPacote r = ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox20")}), s);
    // The refusal is not an error of the run: r.erro stays empty and the reason reaches the
    // operator as a message.
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'|').toStdString();
    // The failure is one message whose parts are separated by carriage returns: the heading comes
    // first, and the note that the journal was kept is one of the parts.
    const QStringList falha = ui.messages()[0].split(u'\r');
    EXPECT_EQ(falha.front(), kMsgErrosGeracaoLancamentos);
    EXPECT_TRUE(falha.contains(kMsgLancamentosMantidos));
    EXPECT_TRUE(
        ui.messages()[0].contains(QStringLiteral("TBRESTOSAPG NEMP 9999999 ANO 2019: órgão 09999 não encontrado")))
        << ui.messages()[0].toStdString();
    EXPECT_FALSE(dialogo);
    EXPECT_TRUE(r.pdfs.isEmpty());
    // The folder is looked at as well as the list, so a file written without being reported would
    // show.
    EXPECT_TRUE(QDir(pastaSaida()).entryList(QDir::Files).isEmpty());
    // The journal has as many lines as before the attempt, as the message tells the operator.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL")), diario);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO in (898, 899)")), 0);
    // The lock has to be released on the way out of a refused rebuild as well.
    EXPECT_EQ(banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

TEST_F(PacoteMensal, PrintingAnEarlierMonthKeepsTheJournalOfTheLaterOnes)
{
    ScriptedInteraction ui;
    // Asks for the journal rebuild, which replaces entries; the question is how far it reaches.
    ui.type(QStringLiteral("S"));
    // The session is in 05/2021; printing 01/2021 rebuilds up to 05/2021.
    const ResultadoPacote r =
        ImprimirAnexos(banco(), escolha({QStringLiteral("CheckBox20")}, Competencia(1, 2021)), servicos());
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    EXPECT_EQ(ui.messages(), QStringList{kMsgValoresAtualizadosPacote});
    // A rebuild that stopped at the printed month, 01/2021, could leave these four months without
    // entries.
    for (const char* mes : {"022021", "032021", "042021", "052021"})
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBLANCONTABIL where MMAA = :m"), {{"m", mes}}), 0) << mes;
    // MMAA is compared as text with the month first, which follows the calendar within one year:
    // 062021 sorts after 052021. Nothing may be written past the session's month.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLANCONTABIL where MMAA > '052021' and MMAA <> '002021'")),
              0);
    // Printing another month must not move the session to it.
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("052021"));
}

} // namespace tavrin::test
