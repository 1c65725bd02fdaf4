/*
 * Drives the form edits, radio group, combo, list pair and grid with simulated keys, clicks and
 * calls, then checks the text shown, the value held and the record behind them. Typing flows from
 * a control through the binder into the dataset, and moving the dataset's cursor flows back to the
 * bound controls or the grid. The binder, grid and combo tests each fill their own copy of one
 * three-row in-memory list, so a change to its rows or field order shifts expected values in all
 * three. Where focus moves between controls of one window, that window is shown and activated
 * first, because keyboard focus belongs to the active window.
 */
#include "core/Currency.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "kit/forms/SaidaCampo.h"
#include "kit/forms/Vinculador.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;
using db::FieldType;
using db::Value;

namespace {

// An in-memory list of three managing units.
void preencherUnidades(db::Dataset& ds)
{
    // The order of these fields is the grid's column order: RowAndCursorFollowEachOther finds
    // ATIVA at index 5 by counting from here.
    ds.addField("CODIGO", FieldType::String, 6);
    ds.addField("NOME", FieldType::String, 40);
    ds.addField("CNPJ", FieldType::String, 14);
    ds.addField("TIPO", FieldType::String, 1);
    ds.addField("VALOR", FieldType::Currency);
    ds.addField("ATIVA", FieldType::String, 1);
    ds.createDataset();
    const QStringList nomes{"Prefeitura", "Câmara", "Fundo"};
    // The rows differ in ways the tests count on: codes run 201001 to 201003, the CNPJ ends in 10,
    // 11 and 12, TIPO is "1" on the first row and "2" on the others, and VALOR is 1.234,56, then
    // 2.469,12, then 3.703,68.
    for (int i = 0; i < 3; ++i) {
        ds.append();
        ds.setValue("CODIGO", QString("20100%1").arg(i + 1));
        ds.setValue("NOME", nomes[i]);
        ds.setValue("CNPJ", "0912345600011" + QString::number(i));
        ds.setValue("TIPO", i == 0 ? "1" : "2");
        ds.setValue("VALOR", Currency::fromCents(123456 * (i + 1)));
        ds.setValue("ATIVA", "S");
        ds.post();
    }
    // Appending leaves the cursor on the last row; the callers expect to start on Prefeitura.
    ds.first();
}

} // namespace

TEST(KitEdits, TypedTextFollowsTheEditRules)
{
    EditCodigo codigo(5);
    // The letter and the dash are dropped without using up room, so 1, 2, 3, 4 and 5 fill the five
    // places and the 6 is refused.
    QTest::keyClicks(&codigo, "12a-3456");
    EXPECT_EQ(codigo.text(), "12345");
    QTest::keyClick(&codigo, Qt::Key_Backspace);
    EXPECT_EQ(codigo.text(), "1234");

    EditTexto texto;
    QTest::keyClicks(&texto, "rua|das flores");
    EXPECT_EQ(texto.text(), "ruadas flores");
    // Text set by the program passes through the same filter as typed text: the line break goes
    // and the rest joins up.
    texto.setText("linha\num");
    EXPECT_EQ(texto.text(), "linhaum");
    EditTexto maiusculo(EditTexto::Caixa::Maiuscula);
    QTest::keyClicks(&maiusculo, "jose ");
    EXPECT_EQ(maiusculo.text(), "JOSE ");
    // Upper case covers accented letters too, and applies to text set by the program as well as to
    // typing.
    maiusculo.setText("joão");
    EXPECT_EQ(maiusculo.text(), "JOÃO");

    EditMascara data(kMascaraData);
    EXPECT_TRUE(data.vazio());
    EXPECT_EQ(data.displayText(), kDataEmBranco);
    QTest::keyClicks(&data, "15022021");
    // text() carries the mask's slashes while valor() holds only the digits; the binder test
    // relies on the same split for the CNPJ.
    EXPECT_EQ(data.text(), "15/02/2021");
    EXPECT_EQ(data.valor(), "15022021");

    EditDinheiro dinheiro;
    // setText leaves the amount as given; formatar() adds the thousands point and the second
    // decimal, so "1234,5" reads "1.234,50", or 123450 cents.
    dinheiro.setText("1234,5");
    dinheiro.formatar();
    EXPECT_EQ(dinheiro.text(), "1.234,50");
    EXPECT_EQ(dinheiro.valorOuZero(), Currency::fromCents(123450));
    // Text that is no number gives an empty valor(), which a caller can tell apart from a typed
    // zero.
    dinheiro.setText("abc");
    EXPECT_FALSE(dinheiro.valor());
}

// Alt with a letter is a shortcut of the window (a button's "&Gravar" or
// none at all), never text: the edits type nothing of it.
TEST(KitEdits, AltWithALetterTypesNothing)
{
    QDialog janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* maiusculo = new EditTexto(EditTexto::Caixa::Maiuscula);
    auto* livre = new EditTexto;
    auto* gravar = new QPushButton("&Gravar");
    layout->addWidget(maiusculo);
    layout->addWidget(livre);
    layout->addWidget(gravar);
    int gravacoes = 0;
    QObject::connect(gravar, &QPushButton::clicked, [&] { ++gravacoes; });
    janela.show();
    // Qt matches a button's mnemonic only in the active window, so without this Alt+G would click
    // nothing.
    QApplication::setActiveWindow(&janela);
    int esperadas = 0;
    for (EditTexto* e : {maiusculo, livre}) {
        e->setFocus();
        QTest::keyClicks(e, "ab");
        QTest::keyClick(e, Qt::Key_G, Qt::AltModifier); // the button's shortcut
        QTest::keyClick(e, Qt::Key_X, Qt::AltModifier); // no shortcut
        // A plain letter after the two Alt keys shows that the edit still takes text, and that
        // nothing of G or X slipped in between "ab" and "c".
        QTest::keyClick(e, Qt::Key_C);
        // A mnemonic clicks its button after a short animation.
        ++esperadas;
        // The wait ends as soon as the click is counted; the minute is only a ceiling. Going on to
        // the second edit earlier could press the shortcut while the button is still animating,
        // and that press would not count as another click.
        QTest::qWaitFor([&] { return gravacoes >= esperadas; }, 60000);
    }
    EXPECT_EQ(maiusculo->text(), "ABC");
    EXPECT_EQ(livre->text(), "abc");
    EXPECT_EQ(gravacoes, 2);
}

// A click past what is typed puts the cursor where typing goes on (the start
// of the empty part); a click inside what is typed stays where it fell.
TEST(KitEdits, AClickInAMaskedEditLandsWhereTypingGoesOn)
{
    // Positions count the mask's literals. "52998" in a CPF shows as 529.98, six characters, so
    // typing goes on at 6; "1502" in a date fills 15/02/ and also gives 6; a whole CPF ends at 14.
    const struct {
        const QString& mascara;
        char16_t branco;
        const char* valor;
        bool noFim; // clicked near the right end, else on the first character
        int posicao;
    } casos[] = {
        {kMascaraCpf, u'_', "", true, 0},      {kMascaraCpf, u' ', "", true, 0},
        {kMascaraCpf, u'_', "52998", true, 6}, {kMascaraCpf, u'_', "52998", false, 0},
        {kMascaraData, u' ', "1502", true, 6}, {kMascaraCpf, u'_', "52998224725", true, 14},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + (c.noFim ? " fim" : " início"));
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* edit = new EditMascara(c.mascara, nullptr, QChar(c.branco));
        edit->setMinimumWidth(200);
        layout->addWidget(edit);
        janela.show();
        edit->definirValor(QString::fromLatin1(c.valor));
        // Six pixels from the right edge falls in the empty part of a wide edit, and four from the
        // left falls on the first character. The height is halved to hit the middle of the line.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(c.noFim ? edit->width() - 6 : 4, edit->height() / 2));
        EXPECT_EQ(edit->cursorPosition(), c.posicao);
        EXPECT_EQ(edit->valor(), QString::fromLatin1(c.valor));
    }
}

// Focus given by the program (a form's "Incluir" sending the cursor to its
// first field) lands where typing goes on, so the keys typed next are taken;
// a value already whole keeps the cursor at its end.
TEST(KitEdits, AMaskedEditFocusedByTheProgramTakesTheKeysTypedNext)
{
    // In the last case the value is already whole, so the extra "1" finds no free place and the
    // CPF stays as it was.
    const struct {
        const QString& mascara;
        const char* antes;
        const char* digitado;
        const char* depois;
    } casos[] = {
        {kMascaraCpf, "", "52998224725", "52998224725"},
        {kMascaraCpf, "52998", "224725", "52998224725"},
        {kMascaraData, "", "15022021", "15022021"},
        {kMascaraCpf, "52998224725", "1", "52998224725"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " + " + c.digitado);
        QWidget janela;
        auto* layout = new QVBoxLayout(&janela);
        auto* outro = new QLineEdit;
        auto* edit = new EditMascara(c.mascara);
        layout->addWidget(outro);
        layout->addWidget(edit);
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        // The focus starts elsewhere so that setFocus() on the masked edit is a real change; Qt
        // sends no focus event to a control that already has it. The value is set in between, so
        // the cursor is placed for a value already there.
        outro->setFocus();
        edit->definirValor(QString::fromLatin1(c.antes));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QString::fromLatin1(c.digitado));
        EXPECT_EQ(edit->valor(), QString::fromLatin1(c.depois));
    }
}

TEST(KitEdits, EnterMovesToTheNextControl)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* a = new EditCodigo;
    auto* b = new EditTexto;
    layout->addWidget(a);
    layout->addWidget(b);
    // Applied once to the window, not to each edit; Enter in the first edit then moves on as Tab
    // would.
    EnterAvanca::aplicar(&janela);
    janela.show();
    QApplication::setActiveWindow(&janela);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}

TEST(KitBinder, TypingGoesToTheRecordAndMovingRefreshes)
{
    db::Dataset ds("cdsUnidades");
    preencherUnidades(ds);
    EditMascara cnpj(kMascaraCnpj);
    EditTexto nome(EditTexto::Caixa::Maiuscula);
    EditDinheiro valor;
    GrupoRadio tipo("Tipo", {"Um", "Dois"});
    QCheckBox ativa;
    // Each ligar() shows the current record at once: the expectations below hold before the
    // dataset has moved.
    Vinculador v(ds);
    v.ligar(&cnpj, "CNPJ");
    v.ligar(&nome, "NOME");
    v.ligar(&valor, "VALOR");
    // The list gives the stored code for each button by position, so button 0 stands for "1" and
    // button 1 for "2". The check box likewise stores "S" when checked and "N" when not.
    v.ligar(&tipo, "TIPO", {"1", "2"});
    v.ligar(&ativa, "ATIVA", "S", "N");

    EXPECT_EQ(cnpj.text(), "09.123.456/0001-10");
    EXPECT_EQ(valor.text(), "1.234,56");
    EXPECT_EQ(tipo.indice(), 0);
    EXPECT_TRUE(ativa.isChecked());

    ds.next();
    // A stored name is shown as it is, even in an upper case edit; only what is typed over it
    // becomes upper case, as "CAMARA" below shows.
    EXPECT_EQ(nome.text(), "Câmara");
    EXPECT_EQ(tipo.indice(), 1);

    // Typing puts the dataset in edit and writes the value without literals.
    cnpj.selectAll();
    QTest::keyClicks(&cnpj, "11222333000181");
    EXPECT_EQ(ds.state(), db::Dataset::State::Edit);
    EXPECT_EQ(ds.value("CNPJ").asString(), "11222333000181");
    nome.setFocus();
    nome.selectAll();
    QTest::keyClicks(&nome, "camara|");
    EXPECT_EQ(ds.value("NOME").asString(), "CAMARA");
    tipo.botao(0)->click();
    EXPECT_EQ(ds.value("TIPO").asString(), "1");
    ativa.click();
    EXPECT_EQ(ds.value("ATIVA").asString(), "N");
    valor.selectAll();
    // The amount reaches the record as it is typed, with no call to formatar(): "10,5" is already
    // 1050 cents.
    QTest::keyClicks(&valor, "10,5");
    EXPECT_EQ(ds.value("VALOR").asCurrency(), Currency::fromCents(1050));
    ds.post();

    // Leaving the row and coming back makes the controls reload from the record, so what they show
    // next is what was posted and not what was left in them.
    ds.first();
    EXPECT_EQ(nome.text(), "Prefeitura");
    ds.next();
    EXPECT_EQ(cnpj.valor(), "11222333000181");
    EXPECT_FALSE(ativa.isChecked());
}

TEST(KitGrid, RowAndCursorFollowEachOther)
{
    db::Dataset ds("cdsUnidades");
    preencherUnidades(ds);
    // Set before the grid is built, so its model offers a check state for the column; "S" counts
    // as checked.
    ds.field("ATIVA").setCheckBox();
    GradeDataset grade(ds);
    EXPECT_EQ(grade.modelo()->rowCount(), 3);
    const int colAtiva = 5;
    EXPECT_EQ(grade.model()->data(grade.model()->index(0, colAtiva), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(grade.model()->data(grade.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xE6, 0xF2, 0xFF));

    // Grid rows count from 0 and recNo() from 1, so row 2 is record 3.
    grade.setCurrentIndex(grade.model()->index(2, 0));
    EXPECT_EQ(ds.recNo(), 3);
    ds.first();
    EXPECT_EQ(grade.currentIndex().row(), 0);
}

TEST(KitCombos, LookupHoldsTheKeyAndListPairMovesItems)
{
    db::Dataset ds("cdsUnidades");
    preencherUnidades(ds);
    ComboLookup combo;
    combo.configurar(ds, "CODIGO", "NOME");
    EXPECT_EQ(combo.count(), 3);
    combo.definirChave(Value("201002"));
    EXPECT_EQ(combo.currentText(), "Câmara");
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.chave().asString(), "201003");
    // A key not in the list clears the choice instead of leaving the earlier 201003 in place.
    combo.definirChave(Value("999999"));
    EXPECT_TRUE(combo.chave().isNull());

    ListaDupla par;
    par.definirItens({{"01", "Um"}, {"02", "Dois"}, {"03", "Três"}});
    par.disponiveis()->item(1)->setSelected(true);
    par.botaoIncluir()->click();
    EXPECT_EQ(par.codigosEscolhidos(), QStringList({"02"}));
    // The remaining items go in after those already chosen, so "02", moved first, stays ahead of
    // "01" and "03". That is why item 0 of the chosen list, taken back below, is "02".
    par.botaoIncluirTodos()->click();
    EXPECT_EQ(par.codigosEscolhidos(), QStringList({"02", "01", "03"}));
    EXPECT_TRUE(par.codigosDisponiveis().isEmpty());
    par.escolhidos()->item(0)->setSelected(true);
    par.botaoRetirar()->click();
    EXPECT_EQ(par.codigosDisponiveis(), QStringList({"02"}));
    par.botaoRetirarTodos()->click();
    EXPECT_EQ(par.codigosDisponiveis().size(), 3);
}

// Leaving an edit runs its check once per leaving, whatever way it is left
// and whether its text changed; a leaving the window lets go unchecked
// (towards its cancel button) runs nothing; a check that puts the cursor
// back takes it from the control the operator was going to without running
// that control's own check.
TEST(KitSaidaCampo, EachLeavingChecksOnceAndACheckMayKeepTheCursor)
{
    QDialog janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* campo = new QLineEdit(QStringLiteral("10"));
    auto* proximo = new QLineEdit;
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    for (QWidget* w : std::initializer_list<QWidget*>{campo, proximo, cancelar})
        layout->addWidget(w);
    int conferidas = 0, doProximo = 0;
    bool segurar = false;
    // The first function is the check and the second says which leavings go unchecked. The second
    // looks at the focus widget, so it must be asked after the focus has reached the control being
    // entered.
    aoSairDoCampo(
        campo,
        [&] {
            ++conferidas;
            if (segurar)
                campo->setFocus();
        },
        [&] { return QApplication::focusWidget() == cancelar; });
    // The next edit checks itself the plain way, on editingFinished.
    QObject::connect(proximo, &QLineEdit::editingFinished, [&] { ++doProximo; });
    // Makes Enter leave the edit, which the "typed, then Enter" case needs. QLineEdit can signal
    // the end of editing both on Enter and on losing focus, so a count of one there is not a
    // given.
    EnterAvanca::aplicar(&janela);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    const struct {
        const char* como;
        std::function<void()> sair;
        int esperadas;
    } casos[] = {
        {"Tab, unchanged", [&] { QTest::keyClick(campo, Qt::Key_Tab); }, 1},
        {"Tab again, unchanged", [&] { QTest::keyClick(campo, Qt::Key_Tab); }, 1},
        {"typed, then Enter",
         [&] {
             QTest::keyClicks(campo, QStringLiteral("5"));
             QTest::keyClick(campo, Qt::Key_Return);
         },
         1},
        {"a click on the next edit", [&] { QTest::mouseClick(proximo, Qt::LeftButton); }, 1},
        {"a click on the cancel button", [&] { QTest::mouseClick(cancelar, Qt::LeftButton); }, 0},
    };
    for (const auto& c : casos) {
        campo->setFocus();
        // Cleared after the focus is back in the edit, so that only the leaving made by this case
        // is counted.
        conferidas = 0;
        c.sair();
        EXPECT_EQ(conferidas, c.esperadas) << c.como;
        EXPECT_FALSE(campo->hasFocus()) << c.como;
    }

    segurar = true;
    campo->setFocus();
    proximo->setText(QStringLiteral("x")); // a text its next leaving would check
    conferidas = doProximo = 0;
    // Tab reaches the next edit, then the check calls the cursor back. The next edit thus loses
    // focus with changed text, yet its own check must not run, and the return itself must not
    // count as a second leaving.
    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_EQ(conferidas, 1);
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_EQ(doProximo, 0);
    // The cursor kept, the next leaving checks again.
    segurar = false;
    QTest::keyClick(campo, Qt::Key_Tab);
    // The count was not cleared, so 2 is the held leaving plus this one.
    EXPECT_EQ(conferidas, 2);
    EXPECT_TRUE(proximo->hasFocus());
}

// Another window taking the activation while the cursor is in a typed edit
// (a message box the save opens) is no leaving: nothing is checked and the
// cursor stays; back in the window, the next leaving checks.
TEST(KitSaidaCampo, AWindowOpenedOverTheEditIsNoLeaving)
{
    QDialog janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* campo = new QLineEdit;
    layout->addWidget(campo);
    // Gives the final Tab somewhere to go; with a single control the focus would have nowhere to
    // move.
    layout->addWidget(new QLineEdit);
    int conferidas = 0;
    aoSairDoCampo(campo, [&] { ++conferidas; });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QTest::keyClicks(campo, QStringLiteral("5"));

    QMessageBox caixa(QMessageBox::Question, QStringLiteral("TAVRIN"), QStringLiteral("Confirmar?"),
                      QMessageBox::Yes | QMessageBox::No);
    // Shown with show() and not exec(), which would block here until the box was answered.
    caixa.show();
    caixa.activateWindow();
    // The counts mean something only once the activation has really changed hands; read earlier,
    // they would be zero whatever the code did.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&caixa));
    EXPECT_EQ(conferidas, 0);
    caixa.close();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_EQ(conferidas, 0);

    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_EQ(conferidas, 1);
}
