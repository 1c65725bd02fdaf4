// The kit's guards, driven through windows offscreen: edits bound to
// database columns stop at the column's size, a refusal from the database
// inside a button's handler becomes a message and the window stays usable,
// dates read "dd/MM/yyyy", Escape asks before losing typed changes, and
// grids title, fit and mask their columns.
#include "DbFixtures.h"
#include "ScriptedInteraction.h"
#include "core/Currency.h"
#include "db/Dataset.h"
#include "kit/Mascaras.h"
#include "core/forms/QtInteraction.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Janela.h"
#include "kit/forms/LarguraColunas.h"
#include "kit/forms/Vinculador.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tavrin;
using db::FieldType;
using db::Value;

namespace {

class JanelasKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.db().executeRaw(R"(create table TB_LIMITE (
            ID integer not null primary key, SIGLA varchar(5), RAZSOC varchar(40), OBS varchar(10),
            DATA date, VALOR numeric(15, 2)))");
        banco.db().executeRaw("create exception E_VALOR_RECUSADO 'Valor negativo recusado pelo banco'");
        banco.db().executeRaw(R"(create trigger TB_LIMITE_BU for TB_LIMITE before update as
            begin if (new.VALOR < 0) then exception E_VALOR_RECUSADO; end)");
        banco.db().execute("insert into TB_LIMITE (ID, SIGLA, RAZSOC, OBS, DATA, VALOR) "
                           "values (1, 'AB', 'PM SOUSA', '', '2026-12-13', 10)");
        ds.open();
    }
    test::TempDatabase banco;
    db::Dataset ds{"cdsLimite", &banco.db(), "select * from TB_LIMITE"};
    test::ScriptedInteraction respostas;
};

} // namespace

TEST_F(JanelasKit, BoundEditsStopAtTheColumnSize)
{
    EditTexto sigla, razao;
    QPlainTextEdit obs;
    Vinculador v(ds);
    v.ligar(&sigla, "SIGLA");
    v.ligar(&razao, "RAZSOC");
    v.ligar(&obs, "OBS");

    sigla.selectAll();
    QTest::keyClicks(&sigla, "ABCDEF");
    EXPECT_EQ(sigla.text(), "ABCDE");
    razao.selectAll();
    QTest::keyClicks(&razao, QString(60, u'X'));
    EXPECT_EQ(razao.text().size(), 40);
    QTest::keyClicks(&obs, "observacao longa");
    EXPECT_EQ(obs.toPlainText(), "observacao");
    EXPECT_EQ(ds.value("SIGLA").asString(), "ABCDE");
    EXPECT_EQ(ds.value("RAZSOC").asString(), QString(40, u'X'));
    EXPECT_EQ(ds.value("OBS").asString(), "observacao");
    EXPECT_TRUE(respostas.messages().isEmpty());

    // A field declared without a size takes its column's when opened.
    db::Dataset declarado("cdsDeclarado", &banco.db(), "select ID, SIGLA from TB_LIMITE");
    declarado.addField("ID", FieldType::Integer);
    declarado.addField("SIGLA", FieldType::String);
    declarado.open();
    EditTexto outra;
    Vinculador v2(declarado);
    v2.ligar(&outra, "SIGLA");
    EXPECT_EQ(outra.maxLength(), 5);
}

TEST_F(JanelasKit, ValueTheFieldCannotHoldIsRefusedByTheBinder)
{
    // A mask longer than its column: the sixth digit is refused with the
    // field's reason, and the edit goes back to what the record holds.
    EditMascara cpf(kMascaraCpf);
    Vinculador v(ds);
    v.ligar(&cpf, "SIGLA");
    cpf.selectAll();
    QTest::keyClicks(&cpf, "123456");
    ASSERT_FALSE(respostas.messages().isEmpty());
    EXPECT_EQ(respostas.messages().front(), db::kMsgTextoLongo.arg("SIGLA").arg(5).arg(6));
    EXPECT_EQ(ds.value("SIGLA").asString(), "12345");
    EXPECT_EQ(cpf.valor(), "12345");
}

TEST_F(JanelasKit, DatabaseRefusalInAHandlerIsShownAndTheWindowStaysUsable)
{
    JanelaModal janela;
    auto* valor = new EditDinheiro(&janela);
    auto* gravar = new QPushButton("Gravar", &janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(valor);
    layout->addWidget(gravar);
    auto* v = new Vinculador(ds, &janela);
    v->ligar(valor, "VALOR");
    QObject::connect(gravar, &QPushButton::clicked, &janela, [this] {
        if (ds.state() != db::Dataset::State::Browse)
            ds.post();
        ds.applyUpdates();
    });
    janela.show();

    valor->selectAll();
    QTest::keyClicks(valor, "-5,00");
    QTest::mouseClick(gravar, Qt::LeftButton);
    ASSERT_EQ(respostas.messages().size(), 1);
    EXPECT_TRUE(respostas.messages().front().contains("Valor negativo recusado pelo banco"));
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(banco.db().value("select VALOR from TB_LIMITE where ID = 1").asCurrency(), Currency::fromUnits(10));

    // Corrected, the same button saves.
    valor->selectAll();
    QTest::keyClicks(valor, "7,00");
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_EQ(respostas.messages().size(), 1);
    EXPECT_EQ(banco.db().value("select VALOR from TB_LIMITE where ID = 1").asCurrency(), Currency::fromUnits(7));
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(JanelasKit, DateColumnInAMaskedEditReadsDayMonthYear)
{
    EditMascara data(kMascaraData);
    Vinculador v(ds);
    v.ligar(&data, "DATA");
    EXPECT_EQ(data.text(), "13/12/2026");

    data.selectAll();
    QTest::keyClicks(&data, "0102");
    EXPECT_TRUE(ds.value("DATA").isNull()) << "a date not fully typed holds no value";
    QTest::keyClicks(&data, "2027");
    EXPECT_EQ(ds.value("DATA").asDate(), QDate(2027, 2, 1));
    ds.cancel();
    EXPECT_EQ(data.text(), "13/12/2026");
}

TEST(JanelaEscape, AsksOnlyOverUnsavedChanges)
{
    test::ScriptedInteraction respostas;
    db::Dataset ds("cdsMemoria");
    ds.addField("NOME", FieldType::String, 20);
    ds.createDataset();
    ds.append();
    ds.setValue("NOME", "Prefeitura");
    ds.post();

    JanelaModal janela;
    auto* nome = new EditTexto(EditTexto::Caixa::Livre, &janela);
    (new QVBoxLayout(&janela))->addWidget(nome);
    (new Vinculador(ds, &janela))->ligar(nome, "NOME");

    // Nothing typed: closes as always, without asking.
    janela.show();
    QTest::keyClick(nome, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(respostas.questions().isEmpty());

    janela.show();
    QTest::keyClicks(nome, " Municipal");
    respostas.no();
    QTest::keyClick(nome, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(respostas.questions(), QStringList{kMsgDescartarAlteracoes});
    // Enter on the question keeps what was typed.
    EXPECT_TRUE(respostas.shown().back().defaultNo);

    respostas.yes();
    QTest::keyClick(nome, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(respostas.questions().size(), 2);

    // Saved changes are no longer pending.
    ds.post();
    janela.show();
    QTest::keyClick(nome, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(respostas.questions().size(), 2);
}

// Enter on the discard question, as a real dialog shows it, answers "Não":
// the window and what was typed in it stay. The window's own body is the
// page of its record here, as in a dialog of one contract.
TEST(JanelaEscape, EnterOnTheQuestionKeepsWhatWasTyped)
{
    test::ScriptedInteraction roteiro;
    QtInteraction dialogos;
    setInteraction(&dialogos);
    JanelaModal janela;
    auto* nome = new QLineEdit(&janela);
    (new QVBoxLayout(&janela))->addWidget(nome);
    janela.paginaDeManutencao(&janela);
    janela.show();
    QTest::keyClicks(nome, "Prefeitura");
    QStringList perguntas;
    QTimer::singleShot(0, [&perguntas] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            perguntas << caixa->text();
            QTest::keyClick(caixa, Qt::Key_Return);
        }
    });
    QTest::keyClick(nome, Qt::Key_Escape);
    setInteraction(&roteiro);
    EXPECT_EQ(perguntas, QStringList{kMsgDescartarAlteracoes});
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(nome->text(), QStringLiteral("Prefeitura"));
}

// The wheel turned over a list the operator has not chosen scrolls the page
// it stands on and leaves the list as it was; a list with the cursor in it
// answers to the wheel. Passing over a list does not put the cursor in it.
TEST(RodaDoMouse, OnlyAChosenListAnswersTheWheel)
{
    JanelaModal janela;
    auto* corpo = new QWidget;
    auto* v = new QVBoxLayout(corpo);
    auto* campo = new QLineEdit(corpo);
    auto* lista = new QComboBox(corpo);
    lista->addItems({QStringLiteral("LOA 2021"), QStringLiteral("Crédito Especial"), QStringLiteral("Remanejamento")});
    v->addWidget(campo);
    v->addWidget(lista);
    v->addSpacing(2000);
    auto* pagina = new CorpoRolavel(corpo, &janela);
    (new QVBoxLayout(&janela))->addWidget(pagina);
    janela.resize(400, 300);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    const auto roda = [lista] {
        const QPointF centro = QRectF(lista->rect()).center();
        QWheelEvent e(centro, QPointF(lista->mapToGlobal(centro.toPoint())), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lista, &e);
    };
    roda();
    EXPECT_EQ(lista->currentIndex(), 0);
    EXPECT_GT(pagina->verticalScrollBar()->value(), 0);
    EXPECT_NE(lista->focusPolicy(), Qt::WheelFocus);
    lista->setFocus();
    roda();
    EXPECT_EQ(lista->currentIndex(), 1);
}

// A window that grows while shown (its record's pages joining) comes back
// inside the screen where it stood near the edge; the layout check names
// a window left past the edge.
TEST(JanelaNaTela, AWindowThatGrowsStaysInsideTheScreen)
{
    JanelaModal janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* campo = new QPlainTextEdit(&janela);
    campo->setMinimumSize(200, 100);
    layout->addWidget(campo);
    janela.show();
    QApplication::processEvents();
    const QRect tela = janela.screen()->availableGeometry();
    janela.move(tela.right() + 1 - janela.frameGeometry().width() - 10, tela.top() + 10);
    QApplication::processEvents();
    EXPECT_TRUE(conferirLeiaute(&janela).filter(QStringLiteral("além da tela")).isEmpty());

    campo->setMinimumSize(tela.width() / 2, tela.height() / 2);
    QApplication::processEvents();
    const QRect quadro = janela.frameGeometry();
    ASSERT_GE(quadro.width(), tela.width() / 2);
    EXPECT_TRUE(tela.contains(quadro)) << quadro.x() << "," << quadro.y() << " " << quadro.width() << "x"
                                       << quadro.height();
    EXPECT_TRUE(conferirLeiaute(&janela).filter(QStringLiteral("além da tela")).isEmpty());

    // A plain dialog is not moved: the check names it.
    QDialog simples;
    (new QVBoxLayout(&simples))->addWidget(new QPlainTextEdit(&simples));
    simples.show();
    simples.move(tela.right() - 20, tela.top());
    QApplication::processEvents();
    EXPECT_EQ(conferirLeiaute(&simples).filter(QStringLiteral("além da tela")).size(), 1)
        << conferirLeiaute(&simples).join(u'|').toStdString();

    // Larger than the screen: at its top-left corner.
    EXPECT_EQ(posicaoNaTela({300, 40}, {tela.width() + 100, 200}, tela), QPoint(tela.left(), 40));
}

TEST(KitGridColumns, TitlesMasksAlignmentAndWidths)
{
    db::Dataset ds("cdsGrade");
    ds.addField("CODIGO", FieldType::Integer);
    ds.addField("CPFCNPJ", FieldType::String, 14);
    ds.addField("DATA_PAGAMENTO", FieldType::Date);
    ds.addField("VALOR_EMP", FieldType::Currency);
    ds.addField("HISTORICO", FieldType::String, 400).setLabel("Histórico do Empenho");
    ds.addField("MM_DATABASE", FieldType::String, 2);
    ds.addField("CONTA_DEB", FieldType::String, 9).setLabel("Conta de Débito").setMask(kMascaraContaPcasp);
    ds.createDataset();
    const QString longo = QString(300, u'h');
    const struct {
        const char* documento;
        const char* historico;
    } linhas[] = {{"52998224725", "curto"}, {"11222333000181", nullptr}};
    for (const auto& l : linhas) {
        ds.append();
        ds.setValue("CODIGO", 1);
        ds.setValue("CPFCNPJ", l.documento);
        ds.setValue("DATA_PAGAMENTO", QDate(2026, 12, 13));
        ds.setValue("VALOR_EMP", Currency::fromCents(123456789));
        ds.setValue("HISTORICO", l.historico ? QString::fromUtf8(l.historico) : longo);
        ds.setValue("MM_DATABASE", "05");
        ds.setValue("CONTA_DEB", "111110100");
        ds.post();
    }
    GradeDataset grade(ds);
    grade.show();
    QApplication::processEvents();

    struct Caso {
        const char* titulo;
        const char* textoLinha1; // the first row as shown
        const char* textoLinha2;
        bool direita;
    };
    const Caso casos[] = {
        {"Código", "1", "1", true},
        {"CPF/CNPJ", "529.982.247-25", "11.222.333/0001-81", false},
        {"Data Pagamento", "13/12/2026", "13/12/2026", false},
        {"Valor Emp", "1.234.567,89", "1.234.567,89", true},
        {"Histórico do Empenho", "curto", nullptr, false},
        {"Mm Database", "05", "05", false},
        {"Conta de Débito", "1.1.1.1.1.01.00", "1.1.1.1.1.01.00", false},
    };
    const QAbstractItemModel* m = grade.model();
    ASSERT_EQ(m->columnCount(), int(std::size(casos)));
    const QFontMetrics fm = grade.horizontalHeader()->fontMetrics();
    for (int c = 0; c < m->columnCount(); ++c) {
        const Caso& k = casos[c];
        SCOPED_TRACE(k.titulo);
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(k.titulo));
        EXPECT_EQ(m->data(m->index(0, c)).toString(), QString::fromUtf8(k.textoLinha1));
        if (k.textoLinha2) {
            EXPECT_EQ(m->data(m->index(1, c)).toString(), QString::fromUtf8(k.textoLinha2));
        }
        const auto alinhamento = Qt::Alignment(m->data(m->index(0, c), Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(bool(alinhamento & Qt::AlignRight), k.direita);
        const int largura = grade.columnWidth(c);
        EXPECT_GE(largura, fm.horizontalAdvance(QString::fromUtf8(k.titulo)));
        EXPECT_LE(largura, kLarguraMaximaColuna);
    }
    // The long history is capped; a short column stays narrow.
    EXPECT_EQ(grade.columnWidth(4), kLarguraMaximaColuna);
    EXPECT_LT(grade.columnWidth(0), 150);
}

namespace {

// A window as the system's windows are: its dataset a member, freed before
// the grid its base class frees; what the grid hears when hidden reads the
// record (a caption, a total), the way a control of a form can.
class JanelaComDados : public JanelaModal {
public:
    explicit JanelaComDados(QString* lido) : lido_(lido)
    {
        ds.addField("CODIGO", FieldType::String, 6);
        ds.addField("NOME", FieldType::String, 40);
        ds.createDataset();
        for (const char* nome : {"Prefeitura", "Câmara"}) {
            ds.append();
            ds.setValue("CODIGO", QString::number(ds.recordCount() + 1));
            ds.setValue("NOME", QString::fromUtf8(nome));
            ds.post();
        }
        ds.first();
        grade = new GradeDataset(ds, this);
        grade->installEventFilter(this);
        (new QVBoxLayout(this))->addWidget(grade);
    }
    db::Dataset ds{"cdsMembro"};
    GradeDataset* grade;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == grade && e->type() == QEvent::Hide)
            *lido_ = ds.value("NOME").asString();
        return JanelaModal::eventFilter(o, e);
    }

private:
    QString* lido_;
};

} // namespace

// A signal ends the program by ending every event loop: a dialog's exec
// returns with the dialog still shown. The window hides as its loop ends, so
// its controls hear of it while its dataset still exists; and a
// grid whose dataset is gone reads nothing from it (no rows, no columns, no
// titles), however it is shown, hidden or freed.
TEST(JanelaFechadaPorFora, NoControlReadsADatasetAlreadyGone)
{
    QString lido;
    {
        JanelaComDados janela(&lido);
        QTimer::singleShot(0, &janela, [] { QCoreApplication::exit(0); });
        janela.exibir();
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(lido, "Prefeitura");
    }
    // The loops end at once after exit(0) until the application's own loop runs again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    // Shown and freed without its loop: the dataset goes first, then the
    // dialog hides its grid.
    {
        auto janela = std::make_unique<JanelaComDados>(&lido);
        janela->show();
        QApplication::processEvents();
        janela.reset();
    }

    auto ds = std::make_unique<db::Dataset>("cdsSolto");
    ds->addField("NOME", FieldType::String, 40);
    ds->createDataset();
    ds->append();
    ds->setValue("NOME", "Prefeitura");
    ds->post();
    GradeDataset grade(*ds);
    grade.show();
    ASSERT_EQ(grade.model()->columnCount(), 1);
    ASSERT_EQ(grade.model()->rowCount(), 1);
    ds.reset();
    const QAbstractItemModel* m = grade.model();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->columnCount(), 0);
    EXPECT_FALSE(m->headerData(0, Qt::Horizontal).isValid());
    EXPECT_FALSE(m->data(m->index(0, 0)).isValid());
    grade.hide();
    grade.show();
    grade.selectRow(0);
    EXPECT_FALSE(grade.grab().isNull());
}
