// The money edit's rule for text that is no amount: marked when the cursor
// leaves it, refused by the save that asks for its amount, the refusal
// naming the field as the window captions it, shown by the application's
// guard with the cursor put back; nothing is written, and a readable amount
// is written exactly. On a real database, through a bound field and free ones.
#include "DbFixtures.h"
#include "ScriptedInteraction.h"

#include "core/Currency.h"
#include "kit/CampoRecusado.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/Vinculador.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A window of three money fields, each captioned its own way (a form row, a
// grid row, a label before it on its line; the last bound to a column) and a
// "&Gravar" writing them.
class JanelaValores : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.db().executeRaw(
            "create table TB_VALORES (ID integer not null primary key, VALOR numeric(15, 2), OBS varchar(10))");
        banco.db().execute("insert into TB_VALORES (ID, VALOR) values (1, 10)");
        ds.open();
        auto* v = new QVBoxLayout(&janela);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Valor do Aditivo"), aditivo);
        v->addLayout(form);
        auto* grade = new QGridLayout;
        grade->addWidget(new QLabel(QStringLiteral("Dívida Consolidada")), 0, 0);
        grade->addWidget(divida, 0, 1);
        v->addLayout(grade);
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Saldo*")));
        linha->addWidget(saldo);
        v->addLayout(linha);
        v->addWidget(gravar);
        vinculo.ligar(saldo, "VALOR");
        QObject::connect(gravar, &QPushButton::clicked, &janela, [this] {
            vinculo.conferir();
            const Currency a = aditivo->valorConferido();
            const Currency d = divida->valorConferido();
            banco.db().execute("insert into TB_VALORES (ID, VALOR) values (2, :v)", {{"v", a}});
            banco.db().execute("insert into TB_VALORES (ID, VALOR) values (3, :v)", {{"v", d}});
            ds.post();
            ds.applyUpdates();
        });
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    QString valores()
    {
        return banco.db()
            .value("select list(ID || '=' || coalesce(cast(VALOR as varchar(20)), 'nulo'), ' ') from (select ID, VALOR "
                   "from TB_VALORES "
                   "order by ID)")
            .asString();
    }
    static void digitar(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    test::TempDatabase banco;
    db::Dataset ds{"cdsValores", &banco.db(), "select * from TB_VALORES"};
    test::ScriptedInteraction respostas;
    QDialog janela;
    EditDinheiro* aditivo = new EditDinheiro(&janela);
    EditDinheiro* divida = new EditDinheiro(&janela);
    EditDinheiro* saldo = new EditDinheiro(&janela);
    QPushButton* gravar = new QPushButton(QStringLiteral("&Gravar"), &janela);
    Vinculador vinculo{ds};
};

} // namespace

TEST_F(JanelaValores, TextThatIsNoAmountIsRefusedNamingTheFieldAndNothingIsWritten)
{
    const struct {
        const char* campo;
        int edit; // 0 aditivo, 1 divida, 2 saldo
        const char* texto;
    } casos[] = {
        {"Valor do Aditivo", 0, "5000,000,00"},
        {"Dívida Consolidada", 1, "1.00,00"},
        {"Saldo", 2, "5000,000,00"},
        {"Saldo", 2, "12a"},
    };
    EditDinheiro* const edits[] = {aditivo, divida, saldo};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        for (EditDinheiro* e : {aditivo, divida, saldo})
            digitar(e, QStringLiteral("1,00"));
        EditDinheiro* e = edits[c.edit];
        digitar(e, QString::fromUtf8(c.texto));
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(Qt::red));
        respostas.clear();
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(respostas.messages(), QStringList{kMsgValorIlegivel.arg(QString::fromUtf8(c.texto)) +
                                                    QStringLiteral("\nCampo: ") + QString::fromUtf8(c.campo)});
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(valores(), QStringLiteral("1=10.00"));
        ds.cancel();
    }
    // Readable, or left empty (no amount typed: zero, as before).
    digitar(aditivo, QStringLiteral("5.000,00"));
    digitar(divida, QString());
    divida->clear();
    digitar(saldo, QStringLiteral("1234,5"));
    QTest::keyClick(saldo, Qt::Key_Tab);
    EXPECT_NE(saldo->palette().color(QPalette::Text), QColor(Qt::red));
    respostas.clear();
    QTest::mouseClick(gravar, Qt::LeftButton);
    EXPECT_TRUE(respostas.messages().isEmpty()) << respostas.messages().join(u'|').toStdString();
    EXPECT_EQ(valores(), QStringLiteral("1=1234.50 2=5000.00 3=0.00"));
}

// The refusal itself, asked without the window's guard: the field and the
// text it holds, and the caption the field carries when it has one of its own.
TEST(KitMoney, TheCheckedAmount)
{
    QDialog janela;
    auto* form = new QFormLayout(&janela);
    auto* e = new EditDinheiro;
    form->addRow(QStringLiteral("Valor R$ *"), e);
    const struct {
        const char* texto;
        const char* valor; // empty: refused
    } casos[] = {{"", "0.00"},          {"   ", "0.00"},     {"1.234,56", "1234.56"}, {"-5,00", "-5.00"},
                 {"R$ 10,00", "10.00"}, {"5000,000,00", ""}, {"1,2,3", ""},           {"dez", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        e->setText(QString::fromUtf8(c.texto));
        if (*c.valor) {
            EXPECT_EQ(e->valorConferido(), Currency::parse(QString::fromLatin1(c.valor)).value());
            continue;
        }
        try {
            e->valorConferido();
            ADD_FAILURE() << "taken";
        } catch (const RecusaDeCampo& r) {
            EXPECT_EQ(r.campo(), e);
            EXPECT_EQ(r.mensagem(),
                      kMsgValorIlegivel.arg(QString::fromUtf8(c.texto)) + QStringLiteral("\nCampo: Valor R$"));
        }
    }
    e->setProperty("tavrinLegenda", QStringLiteral("Valor do Empenho"));
    e->setText(QStringLiteral("1,,0"));
    EXPECT_THROW(conferirDinheiro(&janela), RecusaDeCampo);
    try {
        conferirDinheiro(&janela);
    } catch (const RecusaDeCampo& r) {
        EXPECT_TRUE(r.mensagem().endsWith(QStringLiteral("\nCampo: Valor do Empenho")));
    }
}
