// The restos a pagar windows and the supplier statement driven through their
// controls, offscreen, on the 2021 fixture.
#include "MovimentosTeste.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/RestosAPagar.h"
#include "execution/forms/JanelasRestosAPagar.h"
#include "execution/forms/TFrmConsultarExtratoFinancFornecedor.h"
#include "execution/forms/TTelaExecucao.h"
#include "execution/forms/TfrmCadRestosAPg.h"
#include "execution/forms/TfrmCanRestosAPg.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/Janela.h"
#include "report/Render.h"
#include "report/Report.h"
#include "shell/forms/TFrmPrincipal.h"

#include "ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

namespace {

// Converts the whole PDF with the external pdftotext program, which writes to standard output
// because of the final "-". simplified() then reduces the column gaps kept by -layout to single
// spaces, so a label and its amount can be matched as one phrase. If the program cannot run, the
// text is empty and the caller's contains() check fails. The wait is limited to 30 seconds.
QString textoDaPagina(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Fixture that sets the period 032021, the session date 10/03/2021 and an individual as creditor.
// A test usually registers a commitment with inscrito, builds a window, works its controls by
// object name and then checks the table. Questions and messages go to a ScriptedInteraction, so no
// dialog waits for a user.
class JanelasRestos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Emptied before the base SetUp runs, so no cancellation or liquidation from an earlier
        // test remains when it prepares its own rows.
        for (const char* t : {"TBCANCEL_RESTOS", "TBLIQUIDACAO_RP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("032021");
        // The deletion rule quotes this date in its message; the tests register rows on this day
        // or the day before to get either side of it.
        ctx().DataSessao = QStringLiteral("10/03/2021");
        // The document is stored with leading zeros to fill 14 digits, while the windows show it
        // as an 11-digit CPF. "Update or insert" lets the set-up run again over an existing row.
        banco().execute(
            QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                           "OPERADOR) values (2, 'MARIA DA SILVA', '1', '012021', '2021-01-02', "
                           "'00052998224725', '52998224725') matching (CODIGO)"));
        codigosDosRestos();
    }
    // A register row of MARIA DA SILVA inserted on `dia`: 300 processed, 200 not.
    static void inscrito(int nemp, const QDate& dia)
    {
        ContextoRP c{QStringLiteral("032021"), QStringLiteral("201001"), QStringLiteral("52998224725"),
                     QStringLiteral("1")};
        // Sets the day on which the row is registered, separately from the session date.
        c.hoje = dia;
        RestoAPagar rp;
        rp.nemp = nemp;
        rp.ano = QStringLiteral("2020");
        rp.orgao = QStringLiteral("02001");
        rp.funcao = QStringLiteral("04");
        rp.subfuncao = QStringLiteral("122");
        rp.programa = QStringLiteral("0002");
        rp.acao = QStringLiteral("2001");
        rp.ndesp = QStringLiteral("3390300000");
        rp.fonte = QStringLiteral("001");
        rp.subelemento = QStringLiteral("001");
        rp.subelementoStn = QStringLiteral("01");
        rp.data = QDate(2020, 5, 4);
        rp.fornecedor = QStringLiteral("00052998224725");
        rp.historico = QStringLiteral("MATERIAL");
        rp.empenhado = dinheiro("500");
        // 300 of the 500 was liquidated before and nothing was paid or cancelled: 300 is
        // processed, and the other 200 is not.
        rp.liquidadoAnt = dinheiro("300");
        // The save asks for confirmation, and this local interaction answers it. The tests call
        // inscrito before they create their own, so the question does not show up in their lists.
        ScriptedInteraction ui;
        ui.yes();
        // A fatal assertion in a helper returns only from the helper; the calling test goes on
        // after recording the failure.
        ASSERT_TRUE(gravarRestoAPagar(banco(), c, rp)) << ui.messages().join('|').toStdString();
    }
    // Both the object name and the type must match. A renamed control, or one of another class, is
    // reported here by the name that was looked for.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    // Replaces the field's text through real key events, then emits editingFinished itself,
    // because keyClicks alone does not. That signal stands for leaving the field, when windows do
    // things such as padding a number. setText sends neither the key events nor this signal.
    static void digitar(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
};

TEST_F(JanelasRestos, LevelsAndWiring)
{
    for (int nivel : {1, 2, 3, 4}) {
        // Only level 1 may register, while levels 1 and 2 may cancel. Level 3 is therefore refused
        // by both, which is why it is used for the two actions below.
        EXPECT_EQ(nivelCadastroRestosPermitido(nivel), nivel == 1) << nivel;
        EXPECT_EQ(nivelCancelamentoRestosPermitido(nivel), nivel <= 2) << nivel;
    }
    TFrmPrincipal principal;
    registrarJanelasRestosAPagar(principal);
    EXPECT_TRUE(janelasExecucao().contains(QStringLiteral("TFrmConsultarExtratoFinancFornecedor")));
    // A level the window refuses opens nothing (it would block on a modal window otherwise).
    ScriptedInteraction ui;
    ctx().NivelAcesso = 3;
    principal.executarAcao(QStringLiteral("ActionRP"));
    principal.executarAcao(QStringLiteral("ActionCancelRP"));
}

TEST_F(JanelasRestos, CancellationIsCappedThenSavedAndListed)
{
    inscrito(20, QDate(2021, 3, 10));
    ScriptedInteraction ui;
    TfrmCanRestosAPg janela;
    QTemporaryDir pasta;
    QString pdf;
    // Takes the place of the window's own output: the report is written to a PDF when the print
    // button is clicked, and only then does pdf receive its path.
    janela.emitir = [&](report::Report& r) {
        pdf = pasta.filePath(QStringLiteral("lista.pdf"));
        ASSERT_TRUE(report::writePdf(r.prepare(), pdf));
    };
    achar<QPushButton>(&janela, "btnIncluir")->click();
    digitar(achar<QLineEdit>(&janela, "EditEmpenho"), QStringLiteral("20"));
    // Number and year together identify the commitment; once both are in, the window fills in the
    // creditor and the balances.
    digitar(achar<QLineEdit>(&janela, "EditAno"), QStringLiteral("2020"));
    EXPECT_EQ(achar<QLabel>(&janela, "lbDocumento")->text(), QStringLiteral("C.P.F"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditDocumento")->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditValorRPNP")->text(), QStringLiteral("200,00"));
    EXPECT_EQ(achar<GrupoRadio>(&janela, "rgLiquidado")->indice(), 1); // 'N' while NP has a balance
    // setText does not emit editingFinished, so the 250,00 is still in the field when gravar
    // compares it with the balance of 200,00.
    achar<QLineEdit>(&janela, "EditValor")->setText(QStringLiteral("250,00"));
    achar<QLineEdit>(&janela, "EditData")->setText(QStringLiteral("09/03/2021"));
    achar<QPlainTextEdit>(&janela, "MemoHistorico")->setPlainText(QString(60, QLatin1Char('H')));
    EXPECT_FALSE(janela.gravar());
    EXPECT_EQ(ui.messages().last(), QStringLiteral("O valor dos Restos a Pagar Não Processados R$200,00 é inferior "
                                                   "ao que está sendo CANCELADO!"));
    // The refused save has already replaced the amount with the balance, so the next one passes
    // without retyping.
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditValor")->text(), QStringLiteral("200,00"));
    ui.yes();
    EXPECT_TRUE(janela.gravar()) << ui.messages().join('|').toStdString();
    // The list is up to date after the save, without a new search.
    EXPECT_EQ(janela.lista().recordCount(), 1);
    achar<QPushButton>(&janela, "btnImprimirRelatorio")->click();
    const QString texto = textoDaPagina(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Geral R$ 200,00"))) << texto.toStdString();
}

// The commitment typed into a new cancellation only to look at its
// balances is no change: "&Sair", Escape and the window's close leave
// without asking. A value typed then is one, and leaving asks.
TEST_F(JanelasRestos, LookingAtACommitmentInACancellationIsNoChange)
{
    inscrito(20, QDate(2021, 3, 10));
    ScriptedInteraction ui;
    // Uses digitar, so the window receives the same signals as for real typing, and those must not
    // count as a change. The balance check confirms that the commitment was really loaded.
    const auto olhar = [](TfrmCanRestosAPg& janela) {
        achar<QPushButton>(&janela, "btnIncluir")->click();
        digitar(achar<QLineEdit>(&janela, "EditEmpenho"), QStringLiteral("20"));
        digitar(achar<QLineEdit>(&janela, "EditAno"), QStringLiteral("2020"));
        EXPECT_EQ(achar<QLineEdit>(&janela, "EditValorRPNP")->text(), QStringLiteral("200,00"));
    };
    {
        TfrmCanRestosAPg janela;
        // The window has to be shown, since the test later tells by isVisible() whether it closed.
        janela.show();
        olhar(janela);
        achar<QPushButton>(&janela, "btnSairManutencao")->click();
        // Tab 0 is the list, tab 1 the maintenance page.
        EXPECT_EQ(janela.findChild<QTabWidget*>()->currentIndex(), 0);
        // Looking again in the same window checks that leaving by the button also left it ready
        // for a new cancellation.
        olhar(janela);
        QTest::keyClick(&janela, Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
        // Covers both exits at once, because any question from the button or from Escape would be
        // in this list.
        EXPECT_EQ(ui.questions(), QStringList{});
    }
    TfrmCanRestosAPg janela;
    janela.show();
    olhar(janela);
    digitar(achar<QLineEdit>(&janela, "EditValor"), QStringLiteral("50,00"));
    // The answer must be queued before close(), which asks while it runs. "No" refuses the close,
    // so the window stays visible with the typed amount.
    ui.no();
    janela.close();
    EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCANCEL_RESTOS")).asInt(), 0);
}

TEST_F(JanelasRestos, RedatedRowIsStillNotDeletableAndShowsAnIndividual)
{
    // Registered the day before the session date, so the row may not be deleted; the test tries to
    // get round that by changing its date.
    inscrito(15, QDate(2021, 3, 9));
    ScriptedInteraction ui;
    TfrmCadRestosAPg janela;
    ASSERT_EQ(janela.lista().recordCount(), 1);
    ASSERT_TRUE(janela.alterar());
    // The 14 stored digits are recognised as a CPF, so both the creditor type and the mask are
    // those of an individual.
    EXPECT_EQ(achar<GrupoRadio>(&janela, "rgTipoCredor")->indice(), 0); // "P. Física"
    EXPECT_EQ(achar<EditMascara>(&janela, "EditCpfCnpj")->mascara(), kMascaraCpf);
    // In an alteration the committed amount is locked.
    EXPECT_FALSE(achar<QLineEdit>(&janela, "EditVALOR_EMP")->isEnabled());
    // The box is ticked before the new registration date is entered, and the save then writes that
    // date.
    achar<QCheckBox>(&janela, "cbAlterarDataCad")->setChecked(true);
    achar<QLineEdit>(&janela, "EditDataCad")->setText(QStringLiteral("10/03/2021"));
    ui.yes();
    ASSERT_TRUE(janela.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select DATACAD from TBRESTOSAPG")).asDate(), QDate(2021, 3, 10));
    achar<QPushButton>(&janela, "btnExcluir")->click();
    // DATACAD now equals the session date, yet the deletion is still refused. The rule therefore
    // cannot rest on that column alone.
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a "
                                                   "exclusão dos registros feitos em 10/03/2021."));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt(), 1);
}

TEST_F(JanelasRestos, RegisterInsertsWhatWasTyped)
{
    // The two rows match the codes typed below: element 30 is the fifth and sixth digits of
    // 3390300000, and 339030 its first six.
    banco().execute(QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) "
                                   "values ('30', '001', 'GENEROS') matching (COD_ELEMENTO, COD_SUBELEMENTO)"));
    banco().execute(
        QStringLiteral("update or insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) "
                       "values ('01', '339030', 'GENEROS', 'S', '2021') matching (SUBELEMENTO, NDESP, ANO)"));
    ScriptedInteraction ui;
    TfrmCadRestosAPg janela;
    achar<QPushButton>(&janela, "btnIncluir")->click();
    const std::pair<const char*, const char*> campos[] = {
        {"EditNEMP", "31"},         {"EditANO", "2020"},           {"EditORGAO", "02001"},
        {"EditFUNCAO", "04"},       {"EditSUBFUNCAO", "122"},      {"EditPROGRAMA", "0002"},
        {"EditACAO", "2001"},       {"EditNDESP", "3390300000"},   {"EditFONTE", "002"},
        {"EditSUBELEMENTO", "001"}, {"EditSUBELEMENTO_STN", "01"},
    };
    for (const auto& [nome, valor] : campos)
        digitar(achar<QLineEdit>(&janela, nome), QString::fromLatin1(valor));
    // Leaving the field pads the number with zeros to seven digits.
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditNEMP")->text(), QStringLiteral("0000031"));
    // The paid amount comes last because it is compared with the liquidated one already in its
    // field: 900,00 against 700,00.
    for (const auto& [nome, valor] :
         {std::pair{"EditVALOR_EMP", "1.000,00"}, std::pair{"EditVALOR_CANC_ANT", "100,00"},
          std::pair{"EditVALOR_LIQ_ANT", "700,00"}, std::pair{"EditVALOR_PG_ANT", "900,00"}})
        digitar(achar<QLineEdit>(&janela, nome), QString::fromLatin1(valor));
    // P above L is corrected in place with its message.
    EXPECT_EQ(ui.messages().first(), kMsgPagoMaiorLiquidado);
    EXPECT_EQ(achar<QLineEdit>(&janela, "EditVALOR_PG_ANT")->text(), QStringLiteral("700,00"));
    // With 200,00 paid, the save has to work out 500 processed (700 liquidated less 200 paid) and
    // 200 not processed (1.000 less 100 cancelled less 700 liquidated).
    digitar(achar<QLineEdit>(&janela, "EditVALOR_PG_ANT"), QStringLiteral("200,00"));
    achar<QLineEdit>(&janela, "EditData")->setText(QStringLiteral("04/05/2020"));
    achar<QPlainTextEdit>(&janela, "MemoHistorico")->setPlainText(QStringLiteral("MATERIAL"));
    auto* cpf = achar<QLineEdit>(&janela, "EditCpfCnpj");
    cpf->setText(QStringLiteral("52998224725"));
    // Typing the document is not enough; this button fetches the creditor for the record.
    achar<QPushButton>(&janela, "btnBuscaDocumento")->click();
    auto* semDisponibilidade = achar<QCheckBox>(&janela, "chkInscSemDisponib");
    EXPECT_FALSE(semDisponibilidade->isChecked()); // 'N' unless ticked
    semDisponibilidade->setChecked(true);
    ui.yes();
    ASSERT_TRUE(janela.gravar()) << ui.messages().join('|').toStdString();
    db::Query q(banco());
    q.setSql(QStringLiteral("select FORNECEDOR, VALOR_RP_P, VALOR_RP_NP, TPCRED, DETALHE_FT, INSC_SEM_DISPONIB from "
                            "TBRESTOSAPG where NEMP = 31"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString().trimmed(), QStringLiteral("00052998224725"));
    EXPECT_EQ(q.field(1).asCurrency(), dinheiro("500"));
    EXPECT_EQ(q.field(2).asCurrency(), dinheiro("200"));
    EXPECT_EQ(q.field(3).asString(), QStringLiteral("1"));
    // Nothing above types this value, so "0000" is what the save puts in by itself.
    EXPECT_EQ(q.field(4).asString(), QStringLiteral("0000"));
    EXPECT_EQ(q.field(5).asString(), QStringLiteral("S"));
    ASSERT_EQ(janela.lista().recordCount(), 1);
    EXPECT_EQ(janela.lista().value(QStringLiteral("INSC_SEM_DISPONIB")).asString(), QStringLiteral("S"));

    // The alteration shows the stored mark and saves it taken off.
    ASSERT_TRUE(janela.alterar());
    EXPECT_TRUE(semDisponibilidade->isChecked());
    EXPECT_TRUE(semDisponibilidade->isEnabled());
    semDisponibilidade->setChecked(false);
    // The alteration asks for confirmation again, and each question needs its own answer.
    ui.yes();
    ASSERT_TRUE(janela.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select INSC_SEM_DISPONIB from TBRESTOSAPG where NEMP = 31")).asString(),
              QStringLiteral("N"));
    EXPECT_EQ(janela.lista().value(QStringLiteral("INSC_SEM_DISPONIB")).asString(), QStringLiteral("N"));
}

// Leaving the maintenance tab by "Sair", Escape or the window's close asks
// before dropping what was typed and not saved; No keeps it. What the window
// fills in itself (a new record, a row opened for alteration) is not typed.
TEST_F(JanelasRestos, LeavingTypedUnsavedChangesAsksFirst)
{
    inscrito(15, QDate(2021, 3, 10));
    ScriptedInteraction ui;
    TfrmCadRestosAPg janela;
    janela.show();
    auto* paginas = janela.findChild<QTabWidget*>();
    ASSERT_TRUE(paginas);
    auto* sair = achar<QPushButton>(&janela, "btnSairManutencao");
    auto* nemp = achar<QLineEdit>(&janela, "EditNEMP");

    // An insertion and an alteration are opened and left untouched. Both fill in fields on their
    // own, and neither may lead to a question.
    achar<QPushButton>(&janela, "btnIncluir")->click();
    sair->click();
    ASSERT_TRUE(janela.alterar());
    sair->click();
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_EQ(paginas->currentIndex(), 0);

    achar<QPushButton>(&janela, "btnIncluir")->click();
    digitar(nemp, QStringLiteral("31"));
    // One answer for each way out tried below, in the order button, Escape, close.
    ui.no().no().no();
    sair->click();
    QTest::keyClick(&janela, Qt::Key_Escape);
    janela.close();
    EXPECT_EQ(ui.questions(), QStringList(3, kMsgDescartarAlteracoes));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(paginas->currentIndex(), 1);
    // The typed number is still there after three refusals, in the padded form it got on leaving
    // the field.
    EXPECT_EQ(nemp->text(), QStringLiteral("0000031"));

    ui.yes();
    sair->click();
    EXPECT_EQ(paginas->currentIndex(), 0);
    // Only the row registered at the start: answering "Yes" dropped the new one without saving it.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt(), 1);

    // A history typed into a row opened for alteration: the window's close asks, Yes closes.
    ui.clear();
    ASSERT_TRUE(janela.alterar());
    auto* historico = achar<QPlainTextEdit>(&janela, "MemoHistorico");
    historico->setFocus();
    // Key events rather than setPlainText, so the text reaches the window as something the user
    // typed.
    QTest::keyClicks(historico, QStringLiteral(" E LIMPEZA"));
    ui.yes();
    janela.close();
    EXPECT_EQ(ui.questions(), QStringList{kMsgDescartarAlteracoes});
    EXPECT_FALSE(janela.isVisible());
    // The stored history is unchanged, so the accepted close discarded the text instead of saving
    // it.
    EXPECT_EQ(banco().value(QStringLiteral("select HISTORICO from TBRESTOSAPG")).asString(),
              QStringLiteral("MATERIAL"));
}

// A save refused for a field names the first field at fault in the tab's
// order and puts the cursor there: a creditor whose document was typed but
// not fetched through "...", then a missing history.
TEST_F(JanelasRestos, ARefusedSaveNamesAndFocusesTheFirstFieldAtFault)
{
    banco().execute(QStringLiteral("update or insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) "
                                   "values ('30', '001', 'GENEROS') matching (COD_ELEMENTO, COD_SUBELEMENTO)"));
    banco().execute(
        QStringLiteral("update or insert into TBSUBELEMENTO_STN (SUBELEMENTO, NDESP, DESCRICAO, ATIVA, ANO) "
                       "values ('01', '339030', 'GENEROS', 'S', '2021') matching (SUBELEMENTO, NDESP, ANO)"));
    ScriptedInteraction ui;
    TfrmCadRestosAPg janela;
    janela.show();
    achar<QPushButton>(&janela, "btnIncluir")->click();
    // The first amount is included here, and so everything up to the date is filled. Only the
    // creditor and the history are left to be refused.
    const std::pair<const char*, const char*> campos[] = {
        {"EditNEMP", "31"},         {"EditANO", "2020"},           {"EditORGAO", "02001"},
        {"EditFUNCAO", "04"},       {"EditSUBFUNCAO", "122"},      {"EditPROGRAMA", "0002"},
        {"EditACAO", "2001"},       {"EditNDESP", "3390300000"},   {"EditFONTE", "002"},
        {"EditSUBELEMENTO", "001"}, {"EditSUBELEMENTO_STN", "01"}, {"EditVALOR_EMP", "1.000,00"},
    };
    for (const auto& [nome, valor] : campos)
        digitar(achar<QLineEdit>(&janela, nome), QString::fromLatin1(valor));
    digitar(achar<QLineEdit>(&janela, "EditData"), QStringLiteral("04052020"));
    auto* cpf = achar<QLineEdit>(&janela, "EditCpfCnpj");
    digitar(cpf, QStringLiteral("52998224725"));
    // Removes whatever the typing may have shown, so the next comparison sees only the refusal.
    ui.clear();

    EXPECT_FALSE(janela.gravar());
    // The history is missing too, but only the first field in the tab's order is named.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Informações Inválidas para Gravação!\nCampo: Fornecedor")});
    // focusWidget() on the window gives the child that last took the focus, whether or not the
    // window is active, so it also works offscreen.
    EXPECT_EQ(janela.focusWidget(), cpf);

    achar<QPushButton>(&janela, "btnBuscaDocumento")->click();
    EXPECT_FALSE(janela.gravar());
    EXPECT_EQ(ui.messages().last(), QStringLiteral("Informações Inválidas para Gravação!\nCampo: Histórico"));
    auto* historico = achar<QPlainTextEdit>(&janela, "MemoHistorico");
    EXPECT_EQ(janela.focusWidget(), historico);

    // The keys go straight to the history, which already has the focus from the refused save.
    QTest::keyClicks(historico, QStringLiteral("MATERIAL"));
    ui.yes();
    EXPECT_TRUE(janela.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select FORNECEDOR from TBRESTOSAPG where NEMP = 31")).asString().trimmed(),
              QStringLiteral("00052998224725"));
}

TEST_F(JanelasRestos, StatementOfAnIndividualFoundByCpf)
{
    inscrito(7, QDate(2021, 3, 10));
    ScriptedInteraction ui;
    TFrmConsultarExtratoFinancFornecedor janela(true);
    auto* cpf = achar<QLineEdit>(&janela, "EditCpf");
    cpf->setFocus();
    // No editingFinished is sent here: the list of creditors has to narrow down from the typing
    // alone.
    QTest::keyClicks(cpf, QStringLiteral("52998224725"));
    ASSERT_EQ(janela.credores().recordCount(), 1);
    achar<QPushButton>(&janela, "btnSelecionar")->click();
    EXPECT_EQ(achar<QLabel>(&janela, "lbDocumento")->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(janela.textoTotal("Total Empenhado"), QStringLiteral("500,00"));
    // The full 500,00 is still payable because nothing was paid or cancelled; the 300,00 already
    // liquidated does not reduce it.
    EXPECT_EQ(janela.textoTotal("Valor a Pagar"), QStringLiteral("500,00"));
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("extrato.pdf"));
    // Must be set before the statement button is clicked, since the report is handed over during
    // that click.
    janela.emitir = [&](report::Report& r) { ASSERT_TRUE(report::writePdf(r.prepare(), pdf)); };
    achar<QPushButton>(&janela, "btnExtrato")->click();
    const QString texto = textoDaPagina(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo a Pagar R$ 500,00"))) << texto.toStdString();
}

} // namespace

} // namespace tavrin::test
