// The window driven offscreen on the small generated 2021: the daily
// capture from its box to the files and the send date, the decrees the
// unit sends daily, "Arquivos Mensais", a start date outside the
// competência, and the check prints it shows (the daily totals after a
// daily capture, the monthly ones, the summary offered in 2018 only).
#include "AnoGeradoSagres.h"
#include "ScriptedInteraction.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "exports/forms/TFrmSagresBalanceteMensal.h"
#include "exports/sagres/ConferenciaSagres.h"
#include "exports/sagres/TQrRel_Sagres_Resumo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Fixture shared by the window's tests. It fills the global context and remembers the unit's send
// date, then puts the TBEMPRESA columns back after each test, since the database and the context
// outlive a single test. Tests find widgets by object name, queue answers in ScriptedInteraction,
// click, and then compare messages, files, rows and the prints gathered in previas_.
class JanelaBalanceteSagres : public ::testing::Test {
protected:
    // The context has to be complete before a test builds its window, because the constructor
    // derives the opening dates from CompetenciaAtual. A test that needs another competência or
    // operator overrides it first and constructs the window afterwards.
    void SetUp() override
    {
        banco_ = &anoGeradoSagres(2021);
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().UnidadeGestora = kUnidadeSagres;
        ctx().TerminalService = false;
        ctx().CpfOperador = QStringLiteral("44444444444");
        // A successful daily run overwrites this column, so the value found here is both what
        // TearDown writes back and what a refused run is expected to leave untouched.
        antes_ = banco_->value(QStringLiteral("select DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :ug"),
                               {{"ug", kUnidadeSagres}});
    }
    // Undoes what individual tests switch on: terminal mode, the daily decrees flag and the send
    // date. It also runs when an ASSERT ends a test early, so a test stopped halfway does not pass
    // these settings on to the next one.
    void TearDown() override
    {
        ctx().TerminalService = false;
        banco_->execute(QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = :d, DECRETO_DIARIO = 'N' "
                                       "where UND_GESTORA = :ug"),
                        {{"d", antes_}, {"ug", kUnidadeSagres}});
    }
    // Searches the window's whole widget tree by object name and type. A failed expectation does
    // not end the test and callers use the pointer straight away, so the name must match an
    // existing widget of type T exactly.
    template <class T>
    static T* achar(QWidget& w, const char* nome)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // The path is queued before the click because click() runs the button's handler before it
    // returns; an answer given afterwards would come too late for the prompt.
    void escolherPasta(TFrmSagresBalanceteMensal& w, ScriptedInteraction& ui, const QString& pasta)
    {
        ui.type(pasta);
        achar<QPushButton>(w, "BitBtn1")->click();
    }
    // The check prints the window shows, laid out instead of previewed.
    void capturarPrevias(TFrmSagresBalanceteMensal& w)
    {
        // Replaces the window's preview callback, so each print shown becomes one entry in
        // previas_ and the vector's size counts the prints. The lambda holds the fixture's
        // pointer, which is valid because the tests' windows are locals that end before the
        // fixture does.
        w.visualizar = [this](report::Report& r) { previas_.push_back(r.prepare()); };
    }
    // Refers to the generated 2021 database and does not own it. The test for 2018 passes its own
    // database to the window, while TearDown still works on this one.
    db::Database* banco_ = nullptr;
    db::Value antes_;
    std::vector<report::Document> previas_;
};

} // namespace

// Follows one daily run from end to end: ticking the daily box selects the files, the two dates
// give the interval, and the run writes files, send date and check rows before resetting the
// boxes.
TEST_F(JanelaBalanceteSagres, DiarioDaCaixaAosArquivosEADataDeEnvio)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-diario"));
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    achar<QCheckBox>(w, "CheckBox33")->setChecked(true);
    // Ticking the daily box alone shows the interval message and changes the other boxes. Empenhos
    // is ticked here without the test touching it, and that selection is what later produces the
    // daily Empenhos files.
    EXPECT_EQ(ui.messages(), QStringList{kMsgIntervaloDiario});
    EXPECT_TRUE(achar<QCheckBox>(w, "Empenhos")->isChecked());
    EXPECT_FALSE(achar<QCheckBox>(w, "ReceitaOrcamentaria")->isChecked());
    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, 3));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 5));

    // Renders the window to an image for a person to look at. The result of save() is not checked,
    // so no expectation depends on it.
    w.resize(1100, 700);
    w.grab().save(QStringLiteral("/tmp/sagres-balancete-mensal.png"));

    // Drops the interval message recorded above, so that the single message expected next can come
    // from the generation run alone.
    ui.clear();
    achar<QPushButton>(w, "SpeedButton5")->click();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(sucessoSagres(ui.messages()[0], {pasta.caminho()}));
    // One file per day of the interval, named unit, day, competência, kind: for 3 March that is
    // 201001 + 03 + 032021 + Empenhos.txt.
    for (const char* dia : {"03", "04", "05"})
        EXPECT_TRUE(QFile::exists(
            pasta.arquivo(kUnidadeSagres + QString::fromLatin1(dia) + QStringLiteral("032021Empenhos.txt"))))
            << dia;
    // The send date becomes the end of the interval, 5 March, and not the last day of the month.
    // The context must carry the same day as dd/MM/yyyy text.
    EXPECT_EQ(banco_
                  ->value(QStringLiteral("select DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :ug"),
                          {{"ug", kUnidadeSagres}})
                  .asDate(),
              QDate(2021, 3, 5));
    EXPECT_EQ(ctx().DataEnvioTCE, QStringLiteral("05/03/2021"));
    EXPECT_TRUE(QFile::exists(pasta.arquivo(QStringLiteral("20100103032021Pagamentos.txt"))));
    // The daily check totals of the interval, the operator's.
    EXPECT_EQ(banco_
                  ->value(QStringLiteral("select list(SIT, ' ') from (select SIT from TBREL_CONTABIL where "
                                         "RELATORIO = 599 and OPERADOR = :o and UND_GESTORA = :ug order by SEQUENCIA)"),
                          {{"o", ctx().CpfOperador}, {"ug", kUnidadeSagres}})
                  .asString(),
              QStringLiteral("03032021 04032021 05032021"));
    // The run unticks what it handled and switches the daily capture off.
    EXPECT_FALSE(achar<QCheckBox>(w, "CheckBox33")->isChecked());
    EXPECT_FALSE(achar<QCheckBox>(w, "Empenhos")->isChecked());
}

// Covers the two stored checks: RELATORIO 598 holds the monthly row and 599 the daily ones. The
// monthly check must replace its own row, and a failure to store the daily totals must not stop
// the files.
TEST_F(JanelaBalanceteSagres, ConferenciaMensalEFalhaDaConferenciaDiaria)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-conferencia"));
    // An operator of its own keeps this test's rows apart from those of the other tests, and lets
    // the constraint added further down hit this test alone.
    ctx().CpfOperador = QStringLiteral("55555555555");
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, 1));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 20));
    auto* conferencia = achar<QPushButton>(w, "BitBtn3");
    ASSERT_TRUE(conferencia->isEnabled());
    const QString linhas598 = QStringLiteral("select count(*), max(SIT) from TBREL_CONTABIL where RELATORIO = 598 and "
                                             "OPERADOR = '55555555555' and UND_GESTORA = '201001'");
    ui.clear();
    // Two clicks on purpose: the second must replace the first one's row instead of adding to it,
    // so the count stays at 1. SIT then holds the end date as ddMMyyyy, 20032021 for 20 March.
    conferencia->click();
    conferencia->click();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_EQ(banco_->value(linhas598).asInt(), 1);
    EXPECT_EQ(banco_
                  ->value(QStringLiteral("select SIT from TBREL_CONTABIL where RELATORIO = 598 and "
                                         "OPERADOR = '55555555555'"))
                  .asString(),
              QStringLiteral("20032021"));

    // The daily totals refused by the table: the error, then the files' message.
    banco_->executeRaw(QStringLiteral("alter table TBREL_CONTABIL add constraint CK_TESTE_JANELA "
                                      "check (OPERADOR <> '55555555555' or RELATORIO <> 599)"));
    // The constraint refuses a row only when operator and report both match, so the 598 row stored
    // above satisfies it and just the 599 insert of this run fails.
    achar<QCheckBox>(w, "CheckBox33")->setChecked(true);
    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, 3));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 3));
    ui.clear();
    achar<QPushButton>(w, "SpeedButton5")->click();
    // Dropped before the ASSERT below, which would leave the test on failure and keep the
    // constraint in the shared database.
    banco_->executeRaw(QStringLiteral("alter table TBREL_CONTABIL drop constraint CK_TESTE_JANELA"));
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0], kMsgErroConferenciaDiaria);
    EXPECT_TRUE(sucessoSagres(ui.messages()[1], {pasta.caminho()}));
}

// The flag in TBEMPRESA is read when a window is constructed and is then visible through
// decretoDiarioSagres(). Each update therefore has to come before the window that should see it.
TEST_F(JanelaBalanceteSagres, DecretoDiarioLidoACadaAbertura)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-decretos"));
    banco_->execute(QStringLiteral("update TBEMPRESA set DECRETO_DIARIO = 'S' where UND_GESTORA = :ug"),
                    {{"ug", kUnidadeSagres}});
    {
        // This window lives in an inner block, so it is destroyed before the flag changes and the
        // second window opens.
        TFrmSagresBalanceteMensal w(*banco_);
        capturarPrevias(w);
        EXPECT_TRUE(decretoDiarioSagres());
        escolherPasta(w, ui, pasta.caminho());
        // AtualizacaoOrcamentatia is the widget's object name as it stands; spelling it
        // differently here would make the lookup fail.
        for (const char* caixa : {"AtualizacaoOrcamentatia", "Decretos"})
            achar<QCheckBox>(w, caixa)->setChecked(true);
        // CheckBox33 is left unticked, so this is not a daily run. With the flag at 'S' the two
        // decree files belong to the daily capture, which leaves this run with nothing to write.
        achar<QPushButton>(w, "SpeedButton5")->click();
        // Nothing written is no success: the user is told why.
        EXPECT_EQ(ui.messages(), QStringList{kMsgNenhumArquivoGerado + u'\r' + kMsgDecretosSoNoDiario});
        // The boxes are unticked even though no file came out of them: they count as handled. A
        // run refused for its dates, by contrast, keeps its ticks.
        for (const char* caixa : {"AtualizacaoOrcamentatia", "Decretos"})
            EXPECT_FALSE(achar<QCheckBox>(w, caixa)->isChecked()) << caixa;
        EXPECT_EQ(pasta.nomes(), QStringList());
    }
    banco_->execute(QStringLiteral("update TBEMPRESA set DECRETO_DIARIO = 'N' where UND_GESTORA = :ug"),
                    {{"ug", kUnidadeSagres}});
    // A second opening must read 'N' afresh; a value kept from the first window would still answer
    // true here.
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    EXPECT_FALSE(decretoDiarioSagres());
}

// Walks one window through several states in sequence, so the steps depend on their order: monthly
// selection, refused date, change of month, and finally the bad folder that closes it.
TEST_F(JanelaBalanceteSagres, ArquivosMensaisEDataForaDaCompetencia)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-mensal"));
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    achar<QPushButton>(w, "SpeedButton1")->click();
    EXPECT_FALSE(achar<QCheckBox>(w, "Empenhos")->isChecked());
    EXPECT_TRUE(achar<QCheckBox>(w, "ReceitaOrcamentaria")->isChecked());
    EXPECT_FALSE(achar<QCheckBox>(w, "CheckBox18")->isChecked());

    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 2, 15));
    achar<QPushButton>(w, "SpeedButton5")->click();
    // The messages were not cleared before this, so the exact list also shows that choosing the
    // folder and pressing the monthly button displayed nothing.
    EXPECT_EQ(ui.messages(), QStringList{kMsgDataForaCompetenciaSagres});
    // The refused start date, 15 February, is moved to the first day of the competência. The ticks
    // stay, so the user can press the button again without selecting anew.
    EXPECT_EQ(achar<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2021, 3, 1));
    EXPECT_TRUE(achar<QCheckBox>(w, "ReceitaOrcamentaria")->isChecked());
    EXPECT_EQ(pasta.nomes(), QStringList());

    // The combo moves the working competência while the window is open; closing puts it back.
    achar<QComboBox>(w, "ComboBox2")->setCurrentIndex(1);
    // The combo's index counts from zero, so 1 is February. The end date follows to the month's
    // last day, the 28th in 2021.
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("022021"));
    EXPECT_EQ(achar<QDateEdit>(w, "DateTimePicker2")->date(), QDate(2021, 2, 28));
    // A folder that is not there: the message, and the window closes.
    ui.clear();
    // A widget that was not shown already reports isVisible() as false. Showing it first is what
    // makes the later check prove that the window closed.
    w.show();
    ui.type(pasta.caminho() + QStringLiteral("/nao-existe"));
    achar<QPushButton>(w, "BitBtn1")->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgLocalValidoSagres});
    EXPECT_FALSE(w.isVisible());
    // The window object still exists at this point, so the competência is put back by the closing
    // itself and not by the destructor.
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("032021"));
}

// The competência's month of another year is outside it too: the window
// opens on today only when today is in the competência, and "Gerar" refuses
// a start or end date of another year before any file, putting it back
// inside; the send date stays where it was.
TEST_F(JanelaBalanceteSagres, OMesDaCompetenciaEmOutroAnoFicaForaDela)
{
    ScriptedInteraction ui;
    {
        // Today's month in 2021: not today's year, so its last day.
        const int mes = QDate::currentDate().month();
        // Pads the month to two digits, so March gives "03" + "2021" = 032021, the MMyyyy form the
        // context uses.
        ctx().CompetenciaAtual = QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) + QStringLiteral("2021");
        TFrmSagresBalanceteMensal w(*banco_);
        // Going to the first of the next month and back one day gives the right length for each
        // month, including December: 1 January 2022 less a day is 31 December 2021.
        const QDate ultimo = QDate(2021, mes, 1).addMonths(1).addDays(-1);
        EXPECT_EQ(achar<QDateEdit>(w, "DateTimePicker1")->date(), ultimo);
        EXPECT_EQ(achar<QDateEdit>(w, "DateTimePicker2")->date(), ultimo);
    }
    ctx().CompetenciaAtual = QStringLiteral("032021");
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-outro-ano"));
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    achar<QCheckBox>(w, "CheckBox33")->setChecked(true);
    // Each case breaks one end of the interval and keeps the other valid. The month is March
    // throughout, so comparing months alone would let both through. A bad start goes to the 1st, a
    // bad end to the 31st.
    const struct {
        QDate inicio, fim;
        const char* corrigido;
        QDate dentro;
    } casos[] = {
        {QDate(2020, 3, 3), QDate(2021, 3, 5), "DateTimePicker1", QDate(2021, 3, 1)},
        {QDate(2021, 3, 3), QDate(2022, 3, 5), "DateTimePicker2", QDate(2021, 3, 31)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corrigido);
        ui.clear();
        // Both dates are set on each pass, so the value corrected in the previous case does not
        // carry over into the next.
        achar<QDateEdit>(w, "DateTimePicker1")->setDate(c.inicio);
        achar<QDateEdit>(w, "DateTimePicker2")->setDate(c.fim);
        achar<QPushButton>(w, "SpeedButton5")->click();
        EXPECT_EQ(ui.messages(), QStringList{kMsgDataForaCompetenciaSagres});
        EXPECT_EQ(achar<QDateEdit>(w, c.corrigido)->date(), c.dentro);
        // The daily box is ticked once, before the loop. The second case relies on the first
        // refusal having left the selection alone.
        EXPECT_TRUE(achar<QCheckBox>(w, "Empenhos")->isChecked());
    }
    EXPECT_EQ(pasta.nomes(), QStringList());
    EXPECT_EQ(banco_
                  ->value(QStringLiteral("select DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :ug"),
                          {{"ug", kUnidadeSagres}})
                  .asDate(),
              antes_.asDate());
}

// In terminal mode the run writes to the profile folder and then moves the files to CaminhoGeracao
// at the client, so no folder is chosen through the button here.
TEST_F(JanelaBalanceteSagres, ServicoDeTerminalCopiaParaOClienteEGuardaOQueFalha)
{
    ScriptedInteraction ui;
    PastaArquivosTeste perfil(QStringLiteral("sagres"), QStringLiteral("janela-perfil"));
    PastaArquivosTeste cliente(QStringLiteral("sagres"), QStringLiteral("janela-cliente"));
    ctx().TerminalService = true;
    ctx().CaminhoGeracao = cliente.caminho();
    // A folder at the client holds one day's name: that copy fails.
    const QString ocupado = cliente.arquivo(QStringLiteral("20100104032021Empenhos.txt"));
    // The directory takes the exact name of the file for 4 March, and the subdirectory inside
    // keeps it from being empty, so it cannot be removed as an empty directory to make room.
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/outro")));
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    // Points the staging folder at the test's own directory. It must be set before the generation
    // button is clicked, as that run writes there.
    w.pastaPerfil = perfil.caminho();
    achar<QCheckBox>(w, "CheckBox33")->setChecked(true);
    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, 3));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 5));
    ui.clear();
    achar<QPushButton>(w, "SpeedButton5")->click();
    const QStringList mensagens = ui.messages();
    // The failed transfer is reported first and names the file; the message for the generation
    // still follows. Both folders are passed to the check because the files end up divided between
    // them.
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_TRUE(mensagens[0].startsWith(kMsgErroTransferencia)) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("20100104032021Empenhos.txt")));
    EXPECT_TRUE(sucessoSagres(mensagens[1], {perfil.caminho(), cliente.caminho()}));
    // What could not be copied stays staged; the rest moved to the client.
    EXPECT_EQ(perfil.nomes(), QStringList{QStringLiteral("20100104032021Empenhos.txt")});
    // isFile() is used instead of exists() because a directory would satisfy exists(), and this
    // test does put a directory where a file is expected.
    for (const char* dia : {"03", "05"})
        EXPECT_TRUE(
            QFileInfo(cliente.arquivo(kUnidadeSagres + QString::fromLatin1(dia) + QStringLiteral("032021Empenhos.txt")))
                .isFile())
            << dia;
}

TEST_F(JanelaBalanceteSagres, ImpressoesDaConferenciaDiariaEDaMensal)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-impressoes"));
    ctx().CpfOperador = QStringLiteral("12312312312");
    TFrmSagresBalanceteMensal w(*banco_);
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    // The daily box is ticked again on each call, since a run unticks it. Messages are cleared
    // after the ticking, which shows the interval message itself, so what remains belongs to the
    // run.
    const auto diario = [&](int de, int ate) {
        achar<QCheckBox>(w, "CheckBox33")->setChecked(true);
        achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, de));
        achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, ate));
        ui.clear();
        achar<QPushButton>(w, "SpeedButton5")->click();
    };
    diario(1, 3);
    // 2021: no summary offered; the daily print, a page per day.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(sucessoSagres(ui.messages()[0], {pasta.caminho()}));
    EXPECT_EQ(ui.questions(), QStringList());
    ASSERT_EQ(previas_.size(), 1u);
    ASSERT_EQ(previas_[0].pages.size(), 3u);
    // Pages follow the days in order: index 0 must mention 01/03/2021 and index 2 must mention
    // 03/03/2021.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(previas_[0].pages[std::size_t(n)].findText(
            QStringLiteral("referentes ao dia %1/03/2021").arg(n + 1, 2, 10, QChar(u'0'))))
            << n;

    // No day in the interval: no file, no row stored, nothing shown.
    diario(5, 4);
    // The start, 5 March, is after the end, 4 March, but both lie in the competência, so the date
    // check lets them pass and the run ends with no file. The print count stays at 1.
    EXPECT_EQ(ui.messages(), QStringList{kMsgNenhumArquivoGerado});
    EXPECT_EQ(previas_.size(), 1u);

    achar<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2021, 3, 10));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 20));
    achar<QPushButton>(w, "BitBtn3")->click();
    ASSERT_EQ(previas_.size(), 2u);
    ASSERT_EQ(previas_[1].pages.size(), 1u);
    const QStringList textos = previas_[1].pages[0].texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("Resumo dos Valores de Geração SAGRES Mensal")));
    // The start picker says 10 March, yet the print begins on the 1st: the monthly check runs from
    // the start of the month and takes just its end from the pickers.
    EXPECT_TRUE(textos.contains(QStringLiteral("01/03/2021 até 20/03/2021")));

    // A monthly check that cannot be stored shows nothing, not the row of the earlier one.
    banco_->executeRaw(QStringLiteral("alter table TBREL_CONTABIL add constraint CK_TESTE_MENSAL "
                                      "check (OPERADOR <> '12312312312' or RELATORIO <> 598)"));
    achar<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2021, 3, 25));
    ui.clear();
    achar<QPushButton>(w, "BitBtn3")->click();
    banco_->executeRaw(QStringLiteral("alter table TBREL_CONTABIL drop constraint CK_TESTE_MENSAL"));
    // Unlike the daily totals, whose failure brings up kMsgErroConferenciaDiaria, a monthly check
    // that cannot be stored ends without a message or a print.
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_EQ(previas_.size(), 2u);
}

// Generates the same file twice, answering yes and then no, to show that the question comes up
// both times and that the answer alone decides whether the summary is printed.
TEST_F(JanelaBalanceteSagres, ResumoDaGeracaoOferecidoEm2018)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-resumo"));
    ctx().CompetenciaAtual = QStringLiteral("032018");
    TFrmSagresBalanceteMensal w(anoGeradoSagres(2018));
    capturarPrevias(w);
    escolherPasta(w, ui, pasta.caminho());
    for (bool sim : {true, false}) {
        // Ticked again on each pass because the run before it unticked the box.
        achar<QCheckBox>(w, "Empenhos")->setChecked(true);
        ui.clear();
        (sim ? ui.yes() : ui.no());
        achar<QPushButton>(w, "SpeedButton5")->click();
        EXPECT_EQ(ui.messages(), QStringList{kMsgArquivosGerados});
        EXPECT_EQ(ui.questions(), QStringList{kPerguntaResumoSagres});
    }
    // Two runs but one print: the "no" run added nothing, so entry 0 is the summary from the "yes"
    // run.
    ASSERT_EQ(previas_.size(), 1u);
    const QStringList textos = previas_[0].allText().split(u'\n');
    EXPECT_TRUE(textos.contains(kTituloSagresResumo));
    // The count of the file just written, after its caption.
    ASSERT_GT(contadoresSagres().Empenhos.qtd, 0);
    const qsizetype empenhos = textos.indexOf(QStringLiteral("Empenhos"));
    // Without this stop, a caption that was not found would give index -1, and the next line would
    // compare the count with the first text of the print.
    ASSERT_GE(empenhos, 0);
    EXPECT_EQ(textos.value(empenhos + 1), QString::number(contadoresSagres().Empenhos.qtd));
}

// A run through the window as the user makes it, the folder typed in the
// "Local" box: nothing ticked, a year without a layout, a folder that is not
// there or is a file, and the month's balance of bank accounts registered
// after the competência. Each says what it did; none calls a missing or
// empty file a success.
TEST_F(JanelaBalanceteSagres, CadaGeracaoDizOQueFezSemSucessoSobreArquivoAusenteOuVazio)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("janela-casos"));
    // An ordinary file inside the test folder, used later as the path of the case where a file
    // stands in place of a folder. The block below closes it as soon as it has been created.
    const QString arquivoComum = pasta.arquivo(QStringLiteral("um-arquivo"));
    {
        QFile f(arquivoComum);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The unit's active bank accounts, registered in December as a window
    // entering them then would stamp them: none is in the January balance.
    const QString contasUnidade =
        QStringLiteral("from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null and CA = '1' and GRUPO_CONTA in "
                       "(select GRUPO_CONT from TBORGAO where UND_GESTORA = '201001')");
    // Keeps each account's registration month as "code:MMAA" pairs in one comma-separated text,
    // taken before the update overwrites the column. The shared filter tests neither MMAA nor
    // DATACAD, so it selects the same accounts after the update.
    const db::Value mmaaAntes = banco_->value(QStringLiteral("select list(CODIGO || ':' || MMAA) ") + contasUnidade);
    banco_->execute(QStringLiteral("update TBPCONTAS set MMAA = '122021', DATACAD = '2021-12-10' where CODIGO in "
                                   "(select CODIGO ") +
                    contasUnidade + u')');
    // Builds the account descriptions the warning should contain. The order by is part of the
    // expectation, because the joined list is compared as one exact text.
    QStringList contas;
    db::Query q(*banco_);
    q.setSql(QStringLiteral("select CONTA, AGENCIA, BANCO ") + contasUnidade +
             QStringLiteral(" order by CONTA, AGENCIA, BANCO"));
    q.open();
    for (; !q.eof(); q.next())
        contas << QStringLiteral("conta %1 agência %2 banco %3 (cadastro 12/2021)")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                           q.field(2).asString().trimmed());
    // With no accounts the last case would have nothing to warn about, so the test stops here
    // instead.
    ASSERT_FALSE(contas.isEmpty());

    struct Caso {
        const char* nome;
        QString competencia;
        QString local;
        QStringList caixas;
        QStringList mensagens;
        QStringList arquivos; // what the folder holds after
    };
    // The cases share one folder and their order matters: the first four must leave it without
    // output, and the last writes a file that a case placed after it would also find. That file's
    // name has no day, unlike the daily ones: 201001 + 012021 + SaldoMensal.txt.
    const Caso casos[] = {
        {"nada marcado", QStringLiteral("012021"), pasta.caminho(), {}, {kMsgNenhumArquivoMarcado}, {}},
        {"exercício sem leiaute",
         QStringLiteral("012022"),
         pasta.caminho(),
         {QStringLiteral("SaldoMensal")},
         {kMsgExercicioSemSagres.arg(QStringLiteral("2022"))},
         {}},
        {"pasta inexistente",
         QStringLiteral("012021"),
         pasta.arquivo(QStringLiteral("nao-existe")),
         {QStringLiteral("SaldoMensal")},
         {kMsgPastaInexistenteSagres.arg(pasta.arquivo(QStringLiteral("nao-existe")))},
         {}},
        {"arquivo no lugar da pasta",
         QStringLiteral("012021"),
         arquivoComum,
         {QStringLiteral("SaldoMensal")},
         {kMsgPastaInexistenteSagres.arg(arquivoComum)},
         {}},
        {"contas cadastradas depois",
         QStringLiteral("012021"),
         pasta.caminho(),
         {QStringLiteral("SaldoMensal")},
         // The warning stands above the success line.
         {QStringLiteral("Saldo Mensal: contas bancárias ativas cadastradas depois da competência 01/2021 ficaram "
                         "fora do arquivo (o SAGRES só recebe as contas cadastradas até a competência; corrija a "
                         "data de cadastro da conta no Plano de Contas se ela já existia): ") +
          contas.join(QStringLiteral("; ")) + u'\r' + kMsgArquivosGerados + u'\r' +
          kMsgArquivosVaziosSagres.arg(QStringLiteral("201001012021SaldoMensal.txt"))},
         {QStringLiteral("201001012021SaldoMensal.txt")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before the window is constructed, which reads it. The new ScriptedInteraction in
        // each pass starts with an empty message list, so no clearing is needed.
        ctx().CompetenciaAtual = c.competencia;
        ScriptedInteraction ui;
        TFrmSagresBalanceteMensal w(*banco_);
        gerarPelaJanela(w, c.local, c.caixas);
        EXPECT_EQ(ui.messages(), c.mensagens);
        QStringList nomes = pasta.nomes();
        // The plain file is there during each case and is not output, so it is taken out before
        // the comparison.
        nomes.removeAll(QStringLiteral("um-arquivo"));
        EXPECT_EQ(nomes, c.arquivos);
        w.close();
    }
    ctx().CompetenciaAtual = QStringLiteral("032021");
    // Splits each saved pair at its first colon: "12:032020" would give code 12 and MMAA 032020.
    for (const QString& par : mmaaAntes.asString().split(u','))
        banco_->execute(QStringLiteral("update TBPCONTAS set MMAA = :m where CODIGO = :c"),
                        {{"m", par.section(u':', 1)}, {"c", par.section(u':', 0, 0).toInt()}});
}

} // namespace tavrin::test
