// The layout rule of the data-entry sections and its mechanical checks.
#include "kit/Mascaras.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

QLineEdit* texto(int tamanho)
{
    auto* e = new QLineEdit;
    e->setMaxLength(tamanho);
    return e;
}

void exibir(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

QString juntos(const QStringList& l)
{
    return l.join(QStringLiteral("\n"));
}

} // namespace

TEST(GradeCampos, CaptionsOfAColumnStartTogetherAndFieldsAreAsWideAsTheirContents)
{
    QDialog janela;
    janela.setObjectName("janela");
    auto* secao = new QGroupBox("Endereço", &janela);
    (new QVBoxLayout(&janela))->addWidget(secao);
    GradeCampos g(secao, 2);
    auto* nome = texto(80);
    auto* rua = texto(50);
    auto* numero = texto(5);
    auto* uf = new QComboBox;
    uf->addItems({"PB", "PE", "RN"});
    auto* cep = new EditMascara("99.999-999");
    auto* data = new EditMascara(kMascaraData);
    auto* valor = new EditDinheiro;
    auto* outroValor = new EditDinheiro;
    auto* codigo = new EditCodigo(3);
    QList<QLabel*> rotulos;
    rotulos << g.adicionar("Nome * ", nome, 2);
    rotulos << g.adicionar("Rua", rua) << g.adicionar("Número", numero);
    rotulos << g.adicionar("UF", uf) << g.adicionar("CEP", cep);
    rotulos << g.adicionar("Data", data) << g.adicionar("Valor", valor);
    rotulos << g.adicionarObrigatorio("Outro Valor", outroValor) << g.adicionar("Banco", codigo);
    janela.resize(900, 300);
    exibir(janela);

    // Required, written one way.
    EXPECT_EQ(rotulos[0]->text(), "Nome*");
    EXPECT_TRUE(nome->property(kPropriedadeObrigatorio).toBool());
    EXPECT_EQ(rotulos[7]->text(), "Outro Valor*");
    EXPECT_FALSE(rua->property(kPropriedadeObrigatorio).toBool());
    EXPECT_EQ(rotulos[0]->buddy(), nome);

    // One x for the captions of each column of pairs, right-aligned text.
    const int x0 = rotulos[0]->x();
    for (int i : {1, 3, 5, 7})
        EXPECT_EQ(rotulos[i]->x(), x0) << rotulos[i]->text().toStdString();
    const int x1 = rotulos[2]->x();
    EXPECT_GT(x1, x0);
    for (int i : {4, 6, 8})
        EXPECT_EQ(rotulos[i]->x(), x1) << rotulos[i]->text().toStdString();
    EXPECT_TRUE(rotulos[2]->alignment() & Qt::AlignRight);

    // Widths follow the contents.
    EXPECT_LT(numero->width(), rua->width());
    EXPECT_LT(uf->width(), cep->width());
    EXPECT_LT(cep->width(), nome->width());
    EXPECT_LT(codigo->width(), cep->width());
    EXPECT_EQ(valor->width(), outroValor->width());
    EXPECT_LT(data->width(), valor->width() + 40);
    EXPECT_LE(nome->width(), kLarguraMaximaCampo);
    // With room to spare a field takes the whole width of its contents.
    EXPECT_EQ(nome->width(), std::min(larguraDoConteudo(nome), kLarguraMaximaCampo));
    EXPECT_EQ(conferirLeiaute(&janela), QStringList()) << juntos(conferirLeiaute(&janela)).toStdString();

    // A narrow window narrows the long fields, never past its edge.
    janela.resize(janela.minimumSizeHint().width(), 300);
    QApplication::processEvents();
    EXPECT_EQ(conferirLeiaute(&janela), QStringList()) << juntos(conferirLeiaute(&janela)).toStdString();
}

TEST(GradeCampos, TheChecksNameWindowAndWidgetOfEachFault)
{
    QDialog janela;
    janela.setObjectName("TFrmRuim");
    janela.resize(300, 200);
    auto* numero1 = new QLabel("Número", &janela);
    numero1->setObjectName("lbNumero");
    numero1->setGeometry(0, 0, 80, 20);
    auto* numero2 = new QLabel("Número:", &janela);
    numero2->setObjectName("lbNumeroResp");
    numero2->setGeometry(0, 30, 80, 20);
    auto* cortado = new QLabel("Nome do Prefeito Municipal", &janela);
    cortado->setObjectName("lbPrefeito");
    cortado->setGeometry(0, 60, 30, 20);
    auto* largo = new QLineEdit(&janela);
    largo->setObjectName("edLargo");
    largo->setGeometry(100, 90, 400, 20);
    auto* obrigatorio = new QLineEdit(&janela);
    obrigatorio->setObjectName("edNome");
    obrigatorio->setGeometry(100, 120, 100, 20);
    obrigatorio->setProperty(kPropriedadeObrigatorio, true);
    auto* rotuloNome = new QLabel("Nome", &janela);
    rotuloNome->setGeometry(0, 120, 90, 20);
    rotuloNome->setBuddy(obrigatorio);
    auto* estrela = new QLabel("Tipo *", &janela);
    estrela->setObjectName("lbTipo");
    estrela->setGeometry(0, 150, 90, 20);
    auto* escondido = new QLabel("Número", &janela);
    escondido->hide();
    // One caption in two titled groups reads apart by its group: no fault.
    for (const char* titulo : {"Regime Geral", "Regime Próprio"}) {
        auto* grupo = new QGroupBox(QString::fromUtf8(titulo), &janela);
        grupo->setGeometry(0, titulo[7] == 'G' ? 180 : 240, 250, 50);
        new QLabel("Receitas", grupo);
    }
    exibir(janela);

    const QString p = juntos(conferirLeiaute(&janela));
    EXPECT_TRUE(p.contains("TFrmRuim: lbNumeroResp: rótulo igual ao de lbNumero")) << p.toStdString();
    EXPECT_TRUE(p.contains("TFrmRuim: lbPrefeito: rótulo cortado")) << p.toStdString();
    EXPECT_TRUE(p.contains("TFrmRuim: edLargo: campo além da janela")) << p.toStdString();
    EXPECT_TRUE(p.contains("TFrmRuim: edNome: campo obrigatório sem \"*\"")) << p.toStdString();
    EXPECT_TRUE(p.contains("TFrmRuim: lbTipo: o \"*\" de obrigatório escrito de outro modo")) << p.toStdString();
    EXPECT_EQ(conferirLeiaute(&janela).size(), 5) << p.toStdString();
}

// A window taller or wider than a 1366x768 screen holds is a fault; the same
// body in a CorpoRolavel fits, with the buttons laid after it inside the
// window; maximized, what the window cannot go below must fit.
TEST(ConferenciaLeiaute, AWindowLargerThanTheScreenIsAFaultUntilItsBodyScrolls)
{
    const struct {
        const char* nome;
        int campos, largura; // fields of the body; a fixed width of one of them (0: none)
        bool rolavel, maximizada, falha;
    } casos[] = {
        {"alta", 40, 0, false, false, true},    {"alta rolando", 40, 0, true, false, false},
        {"larga", 3, 1400, false, false, true}, {"alta maximizada", 40, 0, false, true, true},
        {"curta", 5, 0, false, false, false},   {"alta rolando maximizada", 40, 0, true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDialog janela;
        janela.setObjectName("TFrmAlta");
        auto* v = new QVBoxLayout(&janela);
        auto* corpo = new QWidget;
        auto* campos = new QFormLayout(corpo);
        for (int i = 0; i < c.campos; ++i) {
            auto* e = new QLineEdit;
            if (i == 0 && c.largura)
                e->setFixedWidth(c.largura);
            campos->addRow(QString("Campo %1").arg(i + 1), e);
        }
        if (c.rolavel)
            v->addWidget(new CorpoRolavel(corpo, &janela), 1);
        else
            v->addWidget(corpo);
        auto* gravar = new QPushButton("&Gravar");
        v->addWidget(gravar);
        if (c.maximizada)
            janela.setWindowState(Qt::WindowMaximized);
        exibir(janela);
        const QString p = juntos(conferirLeiaute(&janela));
        EXPECT_EQ(p.contains("TFrmAlta: janela maior que 1366x740"), c.falha) << p.toStdString();
        if (!c.falha) {
            EXPECT_TRUE(p.isEmpty()) << p.toStdString();
            EXPECT_LE(gravar->mapTo(&janela, QPoint(0, gravar->height())).y(), janela.height());
        }
        if (c.rolavel) {
            // The last field, once the cursor goes there, is scrolled into view.
            auto* area = janela.findChild<CorpoRolavel*>();
            QWidget* ultimo = campos->itemAt(campos->rowCount() - 1, QFormLayout::FieldRole)->widget();
            ultimo->setFocus();
            QApplication::processEvents();
            const QRect r(ultimo->mapTo(area->viewport(), QPoint(0, 0)), ultimo->size());
            EXPECT_TRUE(area->viewport()->rect().contains(r)) << r.y() << " " << area->viewport()->height();
        }
    }
}
