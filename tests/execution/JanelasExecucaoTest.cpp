// The execution windows driven through their controls, offscreen.
#include "MovimentosTeste.h"

#include "execution/forms/TFrmReservaOrcamentaria.h"
#include "execution/forms/TFrmSelecionarCodReduzido.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/Render.h"
#include "report/Report.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTest>

namespace tavrin::test {

namespace {

// Opens the execution windows and drives them through their own widgets, then checks what the
// operator would see and what reached the context or the database. The fixture seeds three
// appropriations that the picking and reservation tests rely on. The tests put the mode, level or
// period in ctx() before building a window, reach widgets by object name or by tab and item
// caption, and send real key and mouse events. Windows that an item would open are replaced by
// counting handlers in the shared janelasExecucao() table, which each such test takes out again at
// its end.
class Janelas : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // Codes 1 and 2 belong to unit 02001 and code 4 to 03001. The pick is expected to list the
        // first two only, and the reservation form to refuse 4. The amounts count too: code 1's
        // 1000.00 is the balance the reservation test uses up.
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
        dotacaoComCodigo(2, QStringLiteral("02001"), QStringLiteral("1002"), "50.00", QStringLiteral("002"));
        dotacaoComCodigo(4, QStringLiteral("03001"), QStringLiteral("2001"), "90.00");
    }
    // A wrong object name is reported with that name, but null is still returned, because a fatal
    // assertion cannot be used in a function that returns a value. Callers that chain a call on
    // the result need the name to exist.
    template <class T>
    static T* achar(QWidget* w, const char* nome)
    {
        T* r = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(r) << nome;
        return r;
    }
    // The caption laid beside an item's button (the label it is the buddy of).
    static QLabel* legendaDoItem(const QAbstractButton* b)
    {
        // The label is looked for under the button's own parent, so caption and button must share
        // that container. Null means no caption was tied to the button, and callers that read the
        // label's text or position assert on it first.
        for (QLabel* l : b->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == b)
                return l;
        return nullptr;
    }
    static void digitar(QLineEdit* e, const QString& texto)
    {
        // Selecting everything first makes the typed text replace the old content. Key clicks
        // alone don't emit editingFinished, which Qt sends on Enter or loss of focus, so it is
        // emitted by hand to run the form's checks on leaving the field.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    }
};

TEST_F(Janelas, MonthlyMovementForLevelFour)
{
    ctx().ModoTelaExecucao = 2;
    ctx().NivelAcesso = 4;
    int pagamentos = 0;
    // The handler counts runs instead of opening the real window. It holds a reference to the
    // local counter, so the entry must be gone before this test returns.
    janelasExecucao()[QStringLiteral("TEXECaixaDespesaOrcamentaria")] = [&](QWidget*) { ++pagamentos; };
    TTelaExecucao tela;
    tela.show();
    const int mensal = tela.paginas()->indexOf(tela.pagina(AbaExecucao::MovimentoMensal));
    // Mode 2 leaves the monthly tab as the only visible one; the others stay in the tab widget,
    // hidden, so indexes don't shift.
    for (int i = 0; i < tela.paginas()->count(); ++i)
        EXPECT_EQ(tela.paginas()->isTabVisible(i), i == mensal) << i;
    EXPECT_FALSE(tela.item(AbaExecucao::MovimentoMensal, kItemEmpenho)->isEnabled());
    EXPECT_TRUE(tela.item(AbaExecucao::MovimentoMensal, kItemPagamentoEmpenho)->isEnabled());
    // The item's number on its button, its caption beside it, greyed with it.
    QRadioButton* empenho = tela.item(AbaExecucao::MovimentoMensal, kItemEmpenho);
    EXPECT_EQ(empenho->text(), QStringLiteral("02"));
    ASSERT_NE(legendaDoItem(empenho), nullptr);
    EXPECT_EQ(legendaDoItem(empenho)->text(), QStringLiteral("Empenho (F2)"));
    EXPECT_FALSE(legendaDoItem(empenho)->isEnabled());
    EXPECT_EQ(achar<QLabel>(tela.pagina(AbaExecucao::MovimentoMensal), "mesano")->text(), QStringLiteral("01/2021"));

    // F2 belongs to the item disabled at level 4, so the key must open nothing. F5 belongs to an
    // enabled one and must both check it and run it once.
    QTest::keyClick(&tela, Qt::Key_F2);
    EXPECT_TRUE(tela.janelasAbertas().isEmpty());
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(tela.janelasAbertas(), QStringList{QStringLiteral("TEXECaixaDespesaOrcamentaria")});
    EXPECT_EQ(pagamentos, 1);
    EXPECT_TRUE(tela.item(AbaExecucao::MovimentoMensal, kItemPagamentoEmpenho)->isChecked());
    // Enabling the controls again keeps the level's gates.
    tela.HabilitarControles(false);
    tela.HabilitarControles(true);
    EXPECT_FALSE(tela.item(AbaExecucao::MovimentoMensal, kItemEmpenho)->isEnabled());
    janelasExecucao().remove(QStringLiteral("TEXECaixaDespesaOrcamentaria"));
}

TEST_F(Janelas, ItemsShowTheirNumberAndCaptionInColumnsOfTheirOwn)
{
    ctx().ModoTelaExecucao = 0; // every tab shown
    ctx().NivelAcesso = 4;
    TTelaExecucao tela;
    tela.show();
    for (AbaExecucao aba : abasExecucao()) {
        if (aba == AbaExecucao::IndicesLegais || itensAba(aba).empty())
            continue; // check boxes with their whole caption; no items
        SCOPED_TRACE(legendaAba(aba).toStdString());
        // Widgets on a tab page that isn't current are not visible, and their layout may still be
        // pending. Bringing the page forward and letting events run is what makes the visibility
        // and position checks below meaningful.
        tela.paginas()->setCurrentWidget(tela.pagina(aba));
        QCoreApplication::processEvents();
        // The box around the items: the tab's caption, or what the files of
        // the outside-files and SAGRES tabs are for.
        const QGroupBox* caixaItens = nullptr;
        // Climbs from the tab's first item through its parents to the nearest group box.
        for (QWidget* w = tela.item(aba, itensAba(aba).front().legenda); w && !caixaItens; w = w->parentWidget())
            caixaItens = qobject_cast<QGroupBox*>(w);
        ASSERT_NE(caixaItens, nullptr);
        const QString titulo =
            aba == AbaExecucao::ArquivosExternos ? QStringLiteral(" Geração de Arquivos Externos da Contabilidade ")
            : aba == AbaExecucao::Sagres         ? QStringLiteral(" Geração Arquivos *.TXT p/ SAGRES  TCE-PB ")
                                                 : legendaAba(aba);
        EXPECT_EQ(caixaItens->title(), titulo);
        QSet<int> xs;
        int n = 0;
        for (const ItemTela& i : itensAba(aba)) {
            SCOPED_TRACE(i.legenda.toStdString());
            QRadioButton* r = tela.item(aba, i.legenda);
            ASSERT_NE(r, nullptr);
            QLabel* l = legendaDoItem(r);
            ASSERT_NE(l, nullptr);
            // Numbers follow the order of itensAba and are padded to two digits: the first item
            // reads "01", the tenth "10".
            EXPECT_EQ(r->text(), QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(l->text(), tela.logica().legenda(aba, i.legenda));
            EXPECT_EQ(l->isEnabled(), r->isEnabled());
            // Both rectangles are mapped to the window's coordinates so they can be compared
            // whatever container each widget sits in.
            const QRect caixa(r->mapTo(&tela, QPoint()), r->size());
            const QRect texto(l->mapTo(&tela, QPoint()), l->size());
            EXPECT_TRUE(r->isVisible() && l->isVisible());
            // QRect::right() is the last pixel inside the box, so a strictly greater left edge
            // means the two don't overlap.
            EXPECT_GT(texto.left(), caixa.right());
            EXPECT_EQ(texto.top(), caixa.top());
            EXPECT_GE(caixa.width(), r->sizeHint().width());
            EXPECT_GE(texto.width(), l->sizeHint().width());
            // Equal positions collapse in the set, so a single entry left after the loop proves
            // the captions are aligned.
            xs.insert(texto.left());
        }
        EXPECT_EQ(xs.size(), 1) << "the captions of a tab start at one x";
    }
}

TEST_F(Janelas, ACaptionClickOrAnArrowKeyChoosesTheItem)
{
    ctx().ModoTelaExecucao = 2;
    ctx().NivelAcesso = 4;
    TTelaExecucao tela;
    tela.show();
    tela.activateWindow();
    // Keyboard focus only takes effect in an active window, and the arrow key step below depends
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    auto item = [&](const QString& legenda) { return tela.item(AbaExecucao::MovimentoMensal, legenda); };
    // A disabled item's caption does not choose it.
    QTest::mouseClick(legendaDoItem(item(kItemEmpenho)), Qt::LeftButton);
    EXPECT_FALSE(item(kItemEmpenho)->isChecked());
    QTest::mouseClick(legendaDoItem(item(kItemLiquidacao)), Qt::LeftButton);
    EXPECT_TRUE(item(kItemLiquidacao)->isChecked());
    // The arrow keys go from item to item, over the disabled ones.
    const auto& itens = itensAba(AbaExecucao::MovimentoMensal);
    auto depois =
        std::find_if(itens.begin(), itens.end(), [](const ItemTela& i) { return i.legenda == kItemLiquidacao; });
    ASSERT_NE(depois, itens.end());
    // Steps at least once, so the search starts after the current item, and tests for the end
    // before looking at the item. What it finds is the next enabled item, the one the Down key
    // should land on.
    do
        ++depois;
    while (depois != itens.end() && !item(depois->legenda)->isEnabled());
    ASSERT_NE(depois, itens.end());
    item(kItemLiquidacao)->setFocus();
    QTest::keyClick(item(kItemLiquidacao), Qt::Key_Down);
    EXPECT_TRUE(item(depois->legenda)->isChecked()) << depois->legenda.toStdString();
    EXPECT_FALSE(item(kItemLiquidacao)->isChecked());
    // The function keys still choose and run their item.
    int pagamentos = 0;
    janelasExecucao()[QStringLiteral("TEXECaixaDespesaOrcamentaria")] = [&](QWidget*) { ++pagamentos; };
    // The key goes to the window, not to the focused item, so the shortcut has to work wherever
    // the focus is.
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_TRUE(item(kItemPagamentoEmpenho)->isChecked());
    EXPECT_EQ(pagamentos, 1);
    janelasExecucao().remove(QStringLiteral("TEXECaixaDespesaOrcamentaria"));
}

TEST_F(Janelas, YearOpeningOutsideJanuaryOnlyWarns)
{
    ScriptedInteraction ui;
    ctx().ModoTelaExecucao = 1;
    // The period is month then year, so this is February 2021. The exact match on the message list
    // also shows that nothing else was asked or reported.
    ctx().CompetenciaAtual = QStringLiteral("022021");
    TTelaExecucao tela;
    tela.item(AbaExecucao::Inicio, kItemHabilitarExecucao)->setChecked(true);
    tela.botaoOk(AbaExecucao::Inicio)->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgSoCompetenciaJaneiro});
}

TEST_F(Janelas, UpdateTabScopeIsTheWorkGroup)
{
    ctx().ModoTelaExecucao = 3;
    TTelaExecucao tela;
    EXPECT_EQ(tela.escopoAtualizacao()->currentText(), QStringLiteral("Atualizar por Grupo de Trabalho (Individual)"));
    EXPECT_TRUE(tela.paginas()->isTabVisible(tela.paginas()->indexOf(tela.pagina(AbaExecucao::Atualizacao))));
}

TEST_F(Janelas, ReducedCodePick)
{
    // A leftover choice from an earlier pick, there to show that opening the window clears it.
    ctx().CodigosSelecionados = QStringLiteral("7");
    TFrmSelecionarCodReduzido pick;
    pick.show();
    auto* grade = achar<QTableView>(&pick, "DBGrid1");
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_TRUE(ctx().CodigosSelecionados.isEmpty());
    // The reduced code the entry forms ask for leads each row.
    auto primeiraColuna = [grade] { return grade->horizontalHeader()->logicalIndex(0); };
    EXPECT_EQ(grade->model()->headerData(primeiraColuna(), Qt::Horizontal).toString(), QStringLiteral("Cód. Reduzido"));
    // No seeded row matches this, so the grid empties; choosing with nothing listed must leave the
    // window open and the context empty.
    QTest::keyClicks(achar<QLineEdit>(&pick, "EditOrgao"), QStringLiteral("9"));
    EXPECT_EQ(grade->model()->rowCount(), 0);
    achar<QPushButton>(&pick, "btnSelecionar")->click();
    EXPECT_TRUE(pick.isVisible());
    EXPECT_TRUE(ctx().CodigosSelecionados.isEmpty());
    achar<QPushButton>(&pick, "btnTodos")->click();
    EXPECT_TRUE(achar<QLineEdit>(&pick, "EditOrgao")->text().isEmpty());
    // Of the actions 2001 and 1002 only the first matches "200", which leaves the row of code 1.
    QTest::keyClicks(achar<QLineEdit>(&pick, "EditAcao"), QStringLiteral("200"));
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EXPECT_EQ(grade->model()->headerData(primeiraColuna(), Qt::Horizontal).toString(), QStringLiteral("Cód. Reduzido"));
    EXPECT_EQ(grade->model()->index(0, primeiraColuna()).data().toString(), QStringLiteral("1"));
    // The nature under "Nat.Desp." in its dotted form, the year's free balance under its own title.
    QMap<QString, QString> celulas;
    // Cells are gathered by column title, so the checks don't depend on column order.
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        celulas[grade->model()->headerData(c, Qt::Horizontal).toString()] =
            grade->model()->index(0, c).data().toString();
    EXPECT_EQ(celulas.value(QStringLiteral("Nat.Desp.")), QStringLiteral("3.3.90.30.00.00"));
    EXPECT_EQ(celulas.value(QStringLiteral("Valor Saldo da Ficha")), QStringLiteral("1.000,00"));
    achar<QPushButton>(&pick, "btnSelecionar")->click();
    EXPECT_FALSE(pick.isVisible());
    EXPECT_EQ(pick.result(), int(QDialog::Accepted));
    EXPECT_EQ(ctx().CodigosSelecionados, QStringLiteral("1"));
}

TEST_F(Janelas, ReservationTypedAndSaved)
{
    ScriptedInteraction ui;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("voucher.pdf"));
    TFrmReservaOrcamentaria form;
    // Both hooks are set before the form is used: the voucher is written to a PDF in the temporary
    // folder, and the pick answers code 1 without opening its window.
    form.emitirComprovante = [&](report::Report& r) { report::writePdf(r.prepare(), pdf); };
    form.selecionarCodigo = [] { return QStringLiteral("1"); };
    form.show();
    achar<QPushButton>(&form, "btnIncluir")->click();
    auto* rotuloSaldo = achar<QLabel>(&form, "lbSaldo");
    digitar(achar<QLineEdit>(&form, "Edit1"), QStringLiteral("4"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgDotacaoOutraUnidade});
    EXPECT_EQ(rotuloSaldo->text(), QStringLiteral("Saldo disponível R$ 0,00"));
    // F5 with the code field holding something still opens the pick.
    auto* codigo = achar<QLineEdit>(&form, "Edit1");
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_F5);
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(rotuloSaldo->text(), QStringLiteral("Saldo disponível R$ 1.000,00"));
    EXPECT_FALSE(achar<QLineEdit>(&form, "EditAcao")->isEnabled());
    // 1200,00 is above the 1.000,00 available, so the form warns and brings the amount down to the
    // whole balance.
    digitar(achar<QLineEdit>(&form, "EditValorReserva"), QStringLiteral("1200,00"));
    EXPECT_EQ(ui.messages().last(), kMsgSaldoInsuficienteReserva);
    EXPECT_EQ(form.cadastro().reservas().value(QStringLiteral("VALORRESERVA")).asCurrency(), dinheiro("1000.00"));
    digitar(achar<QLineEdit>(&form, "EditProcesso"), QStringLiteral("77/2021"));
    digitar(achar<QLineEdit>(&form, "EditData"), QStringLiteral("10012021"));
    auto* justificativa = form.findChild<QPlainTextEdit*>(QStringLiteral("MemoJustificativa"));
    ASSERT_TRUE(justificativa);
    QTest::keyClicks(justificativa, QStringLiteral("abc"));
    // Drops the earlier warnings so that the next check sees only what this save reports.
    ui.clear();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas});
    justificativa->moveCursor(QTextCursor::End);
    // Three characters were refused; the added "d" makes the text long enough. The "|" is typed
    // too but must not reach the stored value, which is "abcd".
    QTest::keyClicks(justificativa, QStringLiteral("d|"));
    // The answer has to be queued before the click, since the question is asked while the click is
    // being handled.
    ui.yes();
    achar<QPushButton>(&form, "btnGravar")->click();
    EXPECT_EQ(banco().value(QStringLiteral("select JUSTIFICATIVA from TBRESERVAORC where CODIGO = 1")).asString(),
              QStringLiteral("abcd"));
    // The reservation took the full 1000.00, so nothing is left by December.
    EXPECT_EQ(saldo(QStringLiteral("122021")), Currency());
    // Line breaks and repeated spaces in the extracted text are collapsed, so the match doesn't
    // depend on how the PDF lays the words out.
    EXPECT_TRUE(pdfText(pdf).simplified().contains(QStringLiteral("PROCESSO Nº 77/2021")));
    form.reject();
}

} // namespace

} // namespace tavrin::test
