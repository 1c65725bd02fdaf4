// The procurement and works windows driven through their controls.
#include "BancoLicitacoes.h"

#include "kit/CampoRecusado.h"

#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/forms/TFrmCadParticipanteLicitacao.h"
#include "registries/forms/TFrmInfomarValor.h"
#include "registries/forms/TFrmLicitacao.h"
#include "registries/forms/TFrmObras.h"
#include "shell/forms/TFrmSelecionarFornec.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/Janela.h"

#include "QuandoAbrir.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tavrin;
using test::BancoLicitacoes;

// Drives the procurement, participants, contract value, amendment and works windows through their
// own child widgets, then checks the messages shown, the cursor, the grids and the stored rows.
// The fixture gives the tests a database through banco(), a session through ctx() and a scripted
// user through ui_, whose yes and no answers are queued before the action that asks for them.
// Windows opened by a click or a save block the caller, so the code that works and closes them is
// scheduled before that call. Tests that look at keyboard focus first show the window and wait
// until it is active.
TEST_F(BancoLicitacoes, ProcurementWindowOffersTheImportOnlyInParaiba)
{
    // The title is set before both windows are built. Neither window is shown, so isVisibleTo() is
    // asked instead of isVisible(), which would be false in both states. The expected value is the
    // rule's own answer, so this checks that the windows follow the rule, not which state it
    // favours.
    for (const char* estado : {"ESTADO DA PARAÍBA", "ESTADO DO RIO GRANDE DO NORTE"}) {
        ctx().TituloEstado = QString::fromUtf8(estado);
        TFrmLicitacao f(banco());
        TFrmObras o(banco());
        EXPECT_EQ(f.botaoImportar()->isVisibleTo(&f), importacaoTCEDisponivel()) << estado;
        EXPECT_EQ(o.botaoImportar()->isVisibleTo(&o), importacaoTCEDisponivel()) << estado;
    }
}

TEST_F(BancoLicitacoes, ProcurementWindowSavesWhatIsTyped)
{
    TFrmLicitacao f(banco());
    f.incluir();
    f.findChild<QLineEdit*>("edNumeroLicitacao")->setText("000012021");
    // Position 10 of the combo is expected to be stored as modality '10', which the count below
    // looks for.
    f.findChild<QComboBox*>("cbModalidade")->setCurrentIndex(10);
    f.findChild<QLineEdit*>("edDescricaoObjeto")->setText("MERENDA ESCOLAR");
    // The digits go in as key presses so that they pass through the mask as a user's typing would;
    // they read day, month, year.
    QTest::keyClicks(f.findChild<EditMascara*>("edDataHomologacao"), "05012021");
    f.findChild<QLineEdit*>("edPropostas")->setText("2");
    f.findChild<EditDinheiro*>("edValorLicitado")->definirValor(test::dinheiro("750.00"));
    ui_.yes();
    // The participants window opens after the save; close it at once.
    QTimer::singleShot(0, [] {
        // The timer fires inside the event loop of the participants window, while gravar() is
        // still waiting for it. Without this the save would never return. The cast to QDialog
        // relies on the object name having matched first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TFrmCadParticipanteLicitacao")
                static_cast<QDialog*>(w)->accept();
    });
    f.gravar();
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join("|").toStdString();
    EXPECT_EQ(contar("select count(*) from TBLICITACAO where NUMERO = '000012021' and TIPOLICI = '10' and VALOR = 750"),
              1);
    // The window's own list must already hold the new row, without being reopened.
    EXPECT_EQ(f.lista().recordCount(), 1);
    // The list titles the procurement's fields as the table does.
    auto* grade = f.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // Stops the test here when the grid is not found, since the pointer is dereferenced next.
    ASSERT_TRUE(grade);
    QStringList titulos;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
    // Each title is looked for by itself, so neither the order of the columns nor further columns
    // matter here.
    for (const char* t : {"Número", "Modalidade", "Unid. Gestora", "Descrição", "Data de Homologação",
                          "Quantidade de Propostas", "Objeto da Licitação", "Nº Recibo TCE"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << " in " << titulos.join(u'|').toStdString();

    // The save above leaves its procurement selected, so the dialog works against the ceiling of
    // 750.00 typed there.
    TFrmInfomarValor valor(banco(), licitacaoSelecionada(), "MARIA", ModoCadastro::Incluir, {});
    valor.findChild<QLineEdit*>("edNumeroContrato")->setText("000000000001");
    QTest::keyClicks(valor.findChild<EditMascara*>("edVigencia"), "31122021");
    valor.findChild<EditDinheiro*>("edValorContratado")->definirValor(test::dinheiro("900.00"));
    // The first ok() finds 900.00 above the 750.00 procured: it warns, cuts the amount to 750.00
    // and leaves the dialog unaccepted. The second ok() confirms the cut amount and accepts.
    valor.ok();
    EXPECT_EQ(ui_.messages(), QStringList{kMsgSomaSuperaLicitado});
    EXPECT_EQ(valor.findChild<EditDinheiro*>("edValorContratado")->valorOuZero(), test::dinheiro("750.00"));
    valor.ok();
    EXPECT_EQ(valor.result(), QDialog::Accepted);
    EXPECT_EQ(valor.contrato().DATA, QDate(2021, 12, 31));
}

// "Participante e Valor Contratado" left by Escape or by its window's close
// asks before dropping the contract typed: Enter there (No) keeps the
// dialog and what was typed; Yes leaves it and nothing is saved.
TEST_F(BancoLicitacoes, TheContractDialogAsksBeforeDroppingWhatWasTyped)
{
    // This test saves no procurement; the window is given the selection built here, with 750.00 as
    // its value.
    TFrmCadParticipanteLicitacao janela(banco(), {"000012021", "10", "201001", 1, test::dinheiro("750.00")});
    // These are filled while the dialogs are open and checked after they have closed, because the
    // widgets cannot be relied on once the click returns.
    bool ficouAberto = false, padraoNao = false;
    QString numeroMantido;
    // The handlers nest as the windows do: "btnIncluir" opens the picker, and the picker's select
    // button opens the value dialog. Each handler is registered before the click that opens its
    // window, because that click does not return until the window closes.
    test::quandoAbrir(QStringLiteral("TFrmSelecionarFornec"), [&](QWidget* w) {
        auto* pick = static_cast<TFrmSelecionarFornec*>(w);
        pick->nome()->setText(QStringLiteral("MARIA"));
        test::quandoAbrir(QStringLiteral("TFrmInfomarValor"), [&](QWidget* d) {
            auto* numero = d->findChild<QLineEdit*>(QStringLiteral("edNumeroContrato"));
            numero->setFocus();
            QTest::keyClicks(numero, QStringLiteral("000000000001"));
            // This answer is for the question raised by Escape; the yes() further down is for the
            // one raised by close(). Each is queued just before its own action.
            ui_.no();
            QTest::keyClick(numero, Qt::Key_Escape);
            ficouAberto = d->isVisible();
            // The check for an empty list comes first because back() on an empty container is
            // undefined.
            padraoNao = !ui_.shown().empty() && ui_.shown().back().defaultNo;
            numeroMantido = numero->text();
            ui_.yes();
            d->close(); // the window's close button
        });
        pick->botaoSelecionar()->click();
    });
    janela.findChild<QPushButton*>(QStringLiteral("btnIncluir"))->click();
    // QStringList(2, x) holds x twice: one question for Escape and one for the close, with the
    // same words.
    EXPECT_EQ(ui_.questions(), QStringList(2, kMsgDescartarAlteracoes));
    EXPECT_TRUE(ficouAberto);
    EXPECT_TRUE(padraoNao);
    EXPECT_EQ(numeroMantido, QStringLiteral("000000000001"));
    // Including a participant writes to both TBCONTRATO and TBLICIFORNEC, so both must be empty.
    EXPECT_EQ(contar("select count(*) from TBCONTRATO"), 0);
    EXPECT_EQ(contar("select count(*) from TBLICIFORNEC"), 0);
}

// "&Incluir" of the participants offers the creditors registered up to the
// active competência (one of the year before among them), by name or by
// document alike; one registered in a later month is not offered.
TEST_F(BancoLicitacoes, ParticipantPickerOffersTheCreditorsRegisteredUpToTheCompetencia)
{
    // The value is month then year, so comparing it as plain text would go wrong: "122020" sorts
    // after "032021" although December 2020 comes before March 2021. MARTA COSTA, registered in
    // 122020, must still be offered.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    // All three creditors' names, with the fixture's MARIA SOUZA, start with "MAR", so a search
    // for it would also find MARCOS LIMA if the month did not keep him out.
    const struct {
        int codigo;
        const char *nome, *mmaa, *cpfcnpj;
    } credores[] = {{3, "MARCOS LIMA", "042021", "00039053344705"}, {4, "MARTA COSTA", "122020", "00011144477735"}};
    for (const auto& c : credores)
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (:c, :nome, '1', :mmaa, '2021-01-02', :doc, '52998224725')"),
                        {{"c", c.codigo}, {"nome", c.nome}, {"mmaa", c.mmaa}, {"doc", c.cpfcnpj}});
    TFrmCadParticipanteLicitacao janela(banco(), {"000012021", "10", "201001", 1, test::dinheiro("750.00")});
    QStringList oferecidos, porNome, porCpf;
    // Runs inside the picker's event loop, while the click on "btnIncluir" is waiting. A failed
    // ASSERT_TRUE leaves only this lambda; the lists then stay empty and the checks after the
    // click fail too.
    QTimer::singleShot(0, [&] {
        auto* pick = qobject_cast<TFrmSelecionarFornec*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pick);
        // Walks the list from its first record on each call, so it shows whatever filter is in
        // force at that moment.
        const auto nomes = [pick] {
            QStringList r;
            for (pick->lista().first(); !pick->lista().eof(); pick->lista().next())
                r << pick->lista().value(QStringLiteral("NOME")).asString().trimmed();
            return r;
        };
        oferecidos = nomes();
        pick->nome()->setText(QStringLiteral("MAR"));
        porNome = nomes();
        // The name is cleared first so that the document search is tried alone.
        pick->nome()->clear();
        // "390" occurs in the document of MARCOS LIMA (00039053344705) but not in that of MARTA
        // COSTA. An empty result therefore shows that searching by document does not bring back a
        // creditor registered in a later month.
        QTest::keyClicks(pick->cpf(), QStringLiteral("390"));
        porCpf = nomes();
        // Closes the picker without a choice, which lets the click below return.
        pick->reject();
    });
    janela.findChild<QPushButton*>(QStringLiteral("btnIncluir"))->click();
    EXPECT_TRUE(oferecidos.contains(QStringLiteral("MARIA SOUZA")));
    EXPECT_TRUE(oferecidos.contains(QStringLiteral("MARTA COSTA")));
    EXPECT_FALSE(oferecidos.contains(QStringLiteral("MARCOS LIMA")));
    EXPECT_EQ(porNome, QStringList({"MARIA SOUZA", "MARTA COSTA"}));
    EXPECT_TRUE(porCpf.isEmpty()) << porCpf.join(u'|').toStdString();
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(u'|').toStdString();
}

// The winners' grid lists one row per contract under the creditor and
// contract titles, the amount in "#,##0.00", and keeps them after a reload.
TEST_F(BancoLicitacoes, ParticipantsGridShowsTheContractsUnderTheirTitles)
{
    // One answer serves the procurement's save; the two participant saves that follow queue none.
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "5000.00"), ModoCadastro::Incluir));
    const QString kPessoa = QStringLiteral("00052998224725");
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    // Both calls name the same creditor, so the second adds a contract to a participant that
    // already exists. The grid must then show two rows for one creditor.
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000001", {2021, 6, 30}, test::dinheiro("1300.00"), {}}));
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000002", {2021, 7, 30}, test::dinheiro("200.00"), {}}));
    TFrmCadParticipanteLicitacao janela(banco(), lic);
    auto* grade = janela.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grade);
    // Reads the titles and the first row anew on each call, so the same check serves before and
    // after the reload. The result is the titles joined by "|", a line break, then the values
    // joined the same way.
    auto linha = [grade] {
        QStringList titulos, valores;
        for (int c = 0; c < grade->model()->columnCount(); ++c) {
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
            valores << grade->model()->index(0, c).data().toString();
        }
        return titulos.join(u'|') + u'\n' + valores.join(u'|');
    };
    ASSERT_EQ(grade->model()->rowCount(), 2);
    const QString esperado = QStringLiteral("Código|CPF/CNPJ|Nome|Nº Contrato|R$ Valor");
    // The line break after the expected titles marks the end of the header, so a sixth column
    // would fail the check.
    EXPECT_TRUE(linha().startsWith(esperado + u'\n')) << linha().toStdString();
    // Deleting a contract reloads the list: the titles stay.
    ui_.clear();
    ui_.yes().yes();
    janela.findChild<QPushButton*>(QStringLiteral("btnExcluir"))->click();
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_TRUE(linha().startsWith(esperado + u'\n')) << linha().toStdString();
    // Which of the two contracts was deleted is left open, so either remaining amount will do. The
    // leading "|" ties the match to the whole cell: "1.200,00" would not pass for "200,00".
    EXPECT_TRUE(linha().endsWith(QStringLiteral("|200,00")) || linha().endsWith(QStringLiteral("|1.300,00")))
        << linha().toStdString();
}

// The amendments are listed under the amendment table's titles, the
// amount in "#,##0.00".
TEST_F(BancoLicitacoes, AmendmentsAreListedUnderTheTablesTitles)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000032021", "01", {2021, 2, 5}, "5000.00", "AQUISICAO DE PNEUS", 2),
                                ModoCadastro::Incluir));
    const QString kPessoa = QStringLiteral("00052998224725");
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    // The records are built from the top down: the procurement, then the participant with its
    // contract, then the amendment.
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000001", {2021, 6, 30}, test::dinheiro("3000.00"), {}}));
    ui_.yes().yes();
    ASSERT_TRUE(gravarAditivo(banco(), lic, kPessoa, {"00000001", {2021, 9, 1}, test::dinheiro("1250.00")},
                              ModoCadastro::Incluir));
    TFrmCadAditivoLicitacao janela(banco(), lic, kPessoa, "MARIA");
    // Searched by type alone, so this takes the first table view found in the window.
    auto* grade = janela.findChild<QTableView*>();
    ASSERT_TRUE(grade);
    ASSERT_EQ(grade->model()->rowCount(), 1);
    // Keyed by title, so the order of the columns does not matter. A missing title gives an empty
    // string and fails its comparison instead of crashing.
    QMap<QString, QString> linha;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        linha.insert(grade->model()->headerData(c, Qt::Horizontal).toString(),
                     grade->model()->index(0, c).data().toString());
    EXPECT_EQ(linha.value("Número"), "00000001");
    EXPECT_EQ(linha.value("Licitação"), "000032021");
    EXPECT_EQ(linha.value("Modalidade"), "01");
    // The stored date 2021-09-01 is shown day first, and 1250.00 with a point for thousands and a
    // comma for cents.
    EXPECT_EQ(linha.value("Data da Vigência"), "01/09/2021");
    EXPECT_EQ(linha.value("Valor R$"), "1.250,00");
}

// The works list titles its columns as the table's fields are captioned,
// and keeps them when a search by description reopens it.
TEST_F(BancoLicitacoes, WorksListShowsTheFieldsUnderTheTablesTitles)
{
    TFrmObras o(banco());
    auto* grade = o.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grade);
    // Asks the grid for its model on each call, so the second call sees the titles as they stand
    // after the search.
    auto titulos = [grade] {
        QStringList r;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            r << grade->model()->headerData(c, Qt::Horizontal).toString();
        return r;
    };
    // The whole list is compared, so a column added, dropped or moved fails the test.
    const QStringList esperados = {"Número",
                                   "Data de Cadastro",
                                   "Descrição",
                                   "Localização da Obra",
                                   "Tipo",
                                   "Categoria",
                                   "Fonte de Recursos",
                                   "Situação",
                                   "Prazo de Conclusão",
                                   "Data de Inicio",
                                   "Data de Finalização",
                                   "Data de Recebimento",
                                   "Valor Empenhado no exercício Anterior",
                                   "Valor Pago no Exercício Anterior",
                                   "Competência",
                                   "Data da Gravação",
                                   "Incorpora",
                                   "Valor Orçado R$",
                                   "Contábil PCASP",
                                   "Operador",
                                   "Unid. Gestora",
                                   "GEOPB",
                                   "Nº Recibo - TCE-RN"};
    EXPECT_EQ(titulos(), esperados);
    o.findChild<QLineEdit*>("edPorDescricao")->setText("PRACA");
    EXPECT_EQ(titulos(), esperados);
}

TEST_F(BancoLicitacoes, WorksWindowWarnsOnEnteringTheFinishedWorkDatesOnce)
{
    TFrmObras o(banco());
    auto* final = o.findChild<EditMascara*>("edDataFinal");
    // Focus events are sent by hand because the window is not shown here and no real focus moves.
    QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(final, &entrada);
    // Qt gives this reason when a window becomes active again, as after a message box closes. If
    // it counted as entering the field, closing the notice would bring the notice up again.
    QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(final, &volta);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgAvisoDataFinalizacao});
    // A date not fully typed is kept and named (the cursor sent back to it
    // brings no second notice).
    ui_.clear();
    QTest::keyClicks(final, "3112");
    // Emitted by hand to stand for leaving the field, since key clicks alone do not end the
    // editing.
    emit final->editingFinished();
    // The message quotes the text with the mask's slashes, "31/12/", while valor() below gives the
    // bare digits "3112".
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDataDigitadaInvalida.arg(QStringLiteral("31/12/")) +
                                          QStringLiteral("\nCampo: Data de Finalização")});
    EXPECT_EQ(final->valor(), QStringLiteral("3112"));
}

// "00/00/0000" typed as a work's receipt date and left with Tab is named
// with the field, stays in it with the cursor, and the save is refused
// naming it: nothing is stored.
TEST_F(BancoLicitacoes, AWorksDateThatDoesNotExistIsNamedAndKept)
{
    TFrmObras o(banco());
    o.show();
    o.activateWindow();
    // Activation is asynchronous, and hasFocus() is true only inside the active window, so the
    // focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
    o.findChild<QPushButton*>("btnIncluir")->click();
    // Selecting everything first makes the typing replace what the field holds. A failed
    // ASSERT_TRUE returns from the lambda alone: the test is marked as failed but carries on with
    // the next field.
    auto digitar = [&o](const char* nome, const char* texto) {
        auto* e = o.findChild<QLineEdit*>(nome);
        ASSERT_TRUE(e) << nome;
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, texto);
    };
    // The other fields get acceptable values so that the receipt date is the one thing left to
    // refuse. It is typed last, which leaves the cursor in it for the Tab below.
    digitar("edNumeroObra", "00052021");
    digitar("edDataCadastro", "04012021");
    digitar("edDescricaoObra", "PONTE DO RIO");
    digitar("edLocalizacao", "ZONA RURAL");
    digitar("edPrazoConclusao", "122021");
    digitar("edDataInicio", "04012021");
    digitar("edValorOrcado", "5.000,00");
    o.findChild<QComboBox*>("cbContaPCASP")->setCurrentIndex(0);
    digitar("edDataRecebimento", "00000000");
    auto* recebimento = o.findChild<EditMascara*>("edDataRecebimento");
    // Drops whatever was shown while the fields were being filled, so the next check counts only
    // what Tab brings.
    ui_.clear();
    QTest::keyClick(recebimento, Qt::Key_Tab);
    // Built once because leaving the field and saving must refuse with the same words.
    const QString recusa =
        kMsgDataDigitadaInvalida.arg(QStringLiteral("00/00/0000")) + QStringLiteral("\nCampo: Data de Recebimento");
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_TRUE(recebimento->hasFocus());
    EXPECT_EQ(recebimento->text(), QStringLiteral("00/00/0000"));
    ui_.clear();
    // A confirmation is ready even though the save must fail, so the refusal cannot be put down to
    // a missing answer.
    ui_.yes();
    QTest::mouseClick(o.findChild<QPushButton*>("btnGravar"), Qt::LeftButton);
    EXPECT_EQ(ui_.messages(), QStringList{recusa});
    EXPECT_EQ(recebimento->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(contar("select count(*) from TBOBRA where NUMERO = '00052021'"), 0);
}

// Leaving the last field ("Nº Recibo - TCE-RN (") checks the start date
// again, and the cursor goes back to it; after a save the cursor waits on
// "&Incluir" in the list.
TEST_F(BancoLicitacoes, WorksWindowChecksTheStartDateOnLeavingTheLastFieldAndReturnsToTheList)
{
    TFrmObras o(banco());
    o.show();
    o.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
    o.findChild<QPushButton*>("btnIncluir")->click();
    auto digitar = [&o](const char* nome, const char* texto) {
        auto* e = o.findChild<QLineEdit*>(nome);
        ASSERT_TRUE(e) << nome;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    };
    // edDataInicio is passed over in this filling, so the check made on leaving the last field
    // finds it empty.
    digitar("edNumeroObra", "00032021");
    digitar("edDataCadastro", "04012021");
    digitar("edDescricaoObra", "PRACA DO CENTRO");
    digitar("edLocalizacao", "CENTRO");
    digitar("edPrazoConclusao", "122021");
    digitar("edValorOrcado", "5.000,00");
    auto* conta = o.findChild<QComboBox*>("cbContaPCASP");
    // On an empty combo setCurrentIndex(0) would leave nothing selected, and the save further down
    // would then fail for another reason.
    ASSERT_GT(conta->count(), 0);
    conta->setCurrentIndex(0);
    ui_.clear();
    digitar("edReciboTCE", "123");
    // Tab from the receipt field is what triggers the check; without the typed "123" before it the
    // final query would find no row.
    QTest::keyClick(o.findChild<QLineEdit*>("edReciboTCE"), Qt::Key_Tab);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDataInicioObra});
    auto* inicio = o.findChild<QLineEdit*>("edDataInicio");
    EXPECT_TRUE(inicio->hasFocus());
    // Typed without setting the focus, because the window has already moved the cursor here.
    // 04012021 must be stored as 2021-01-04.
    QTest::keyClicks(inicio, "04012021");
    ui_.clear();
    ui_.yes();
    o.gravar();
    EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join("|").toStdString();
    EXPECT_EQ(contar("select count(*) from TBOBRA where NUMERO = '00032021' and DTINICIO = '2021-01-04' and "
                     "RECIBO_TCE = 123"),
              1);
    EXPECT_EQ(QApplication::focusWidget(), o.findChild<QPushButton*>("btnIncluir"));
}

// "A&ditivos" opens the amendments of a participant whose contract has its
// validity date, and refuses, naming it, one without it (a participant row
// brought by an import with no date).
TEST_F(BancoLicitacoes, AmendmentsNeedTheParticipantsContractValidityDate)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(),
                                licitacao("000042021", "01", {2021, 2, 5}, "5000.00", "AQUISICAO DE COMBUSTIVEL", 2),
                                ModoCadastro::Incluir));
    const QString kPessoa = QStringLiteral("00052998224725");
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000001", {2021, 6, 30}, test::dinheiro("3000.00"), {}}));
    // The order matters: the second pass erases the date in the database and nothing puts it back.
    for (const bool comData : {true, false}) {
        SCOPED_TRACE(comData ? "with the date" : "without the date");
        // Only the participant's row loses its date; the contract's row in TBCONTRATO is not
        // touched. The refusal expected below therefore rests on the participant's own date.
        if (!comData)
            banco().execute(QStringLiteral("update TBLICIFORNEC set DATA = null where NUMERO = '000042021'"));
        ui_.clear();
        // Built after the update so that the window loads the row as it now stands.
        TFrmCadParticipanteLicitacao janela(banco(), lic);
        QString aberta;
        // When the amendments are refused no window runs a loop for this timer, so it is still
        // pending after the click. It holds references to janela and aberta, and must run before
        // this pass of the loop destroys them.
        QTimer::singleShot(0, [&] {
            if (auto* w = QApplication::activeModalWidget(); w && w != &janela) {
                aberta = w->objectName();
                w->close();
            }
        });
        janela.findChild<QPushButton*>(QStringLiteral("btnAditivos"))->click();
        QApplication::processEvents(); // the timer runs before the window goes
        if (comData) {
            EXPECT_EQ(aberta, QStringLiteral("TFrmCadAditivoLicitacao"));
            EXPECT_TRUE(ui_.messages().isEmpty()) << ui_.messages().join(u'|').toStdString();
        } else {
            EXPECT_TRUE(aberta.isEmpty());
            EXPECT_EQ(ui_.messages(),
                      QStringList{QStringLiteral("É necessário informa a data de vigência do contrato.")});
        }
    }
}
