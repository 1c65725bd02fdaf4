// The previous-year expense registry: the month and action searches match
// inside the column with the typed text bound, a search that finds nothing
// says so and lists everything again, the duplicate names the órgão and the
// month, and an edit keeps the key.
#include "AnterioresTeste.h"
#include "DigitacaoRegistro.h"

#include "ScriptedInteraction.h"
#include "fiscal/anteriores/DespesasExercicioAnterior.h"
#include "fiscal/anteriores/MensagensAnteriores.h"
#include "kit/forms/GradeDataset.h"
#include "registries/Registry.h"
#include "registries/forms/RegistryForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tavrin::test {

namespace {

class DespesasAnteriores : public AnterioresTeste {
protected:
    void SetUp() override
    {
        AnterioresTeste::SetUp();
        for (const char* mmaa : {"012020", "122020", "052019"})
            linha(QString::fromLatin1(mmaa), QStringLiteral("2001"));
    }
    static void linha(const QString& mmaa, const QString& acao)
    {
        banco().execute(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "NDESP, FONTE, MMAA, VALOR) values ('02001', '04', '122', '0002', :acao, "
                                       "'3390300000', '001', :mmaa, 10)"),
                        {{"acao", acao}, {"mmaa", mmaa}});
    }
    static void nova(Registry& r, const QString& mmaa)
    {
        ASSERT_TRUE(r.incluir());
        const std::pair<const char*, const char*> valores[] = {
            {"ORGAO", "02001"}, {"FUNCAO", "04"},        {"SUBFUNCAO", "122"}, {"PROGRAMA", "0002"},
            {"ACAO", "2001"},   {"NDESP", "3390300000"}, {"FONTE", "001"}};
        for (const auto& [c, v] : valores)
            r.definir(QString::fromLatin1(c), QString::fromLatin1(v));
        r.definir(QStringLiteral("MMAA"), mmaa);
        r.definir(QStringLiteral("VALOR"), dinheiro(QStringLiteral("50.00")));
    }
};

TEST_F(DespesasAnteriores, TheSearchesMatchInsideTheColumn)
{
    const struct {
        const char* busca;
        const char* texto;
        int linhas;
        bool naoCadastrada;
    } casos[] = {
        {"edBuscaMMAA", "2020", 2, false}, {"edBuscaMMAA", "05", 1, false}, {"edBuscaMMAA", "1399", 3, true},
        {"edBuscaMMAA", "12'3", 3, true},  {"edBuscaMMAA", "%", 3, true},   {"edBuscaAcao", "200", 3, false},
        {"edBuscaAcao", "9", 3, true},     {"edBuscaMMAA", "", 3, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.busca) + " " + c.texto);
        ScriptedInteraction ui;
        Registry r(registroDespesasExercicioAnterior());
        r.abrir();
        r.definirTextoBusca(QString::fromLatin1(c.busca), QString::fromLatin1(c.texto));
        r.buscar(QString::fromLatin1(c.busca));
        EXPECT_EQ(r.dados().recordCount(), c.linhas);
        EXPECT_EQ(ui.messages(), c.naoCadastrada ? QStringList{kMsgDespesaNaoCadastrada} : QStringList{});
    }
}

TEST_F(DespesasAnteriores, ADuplicateNamesTheOrgaoAndTheMonth)
{
    ScriptedInteraction ui;
    Registry r(registroDespesasExercicioAnterior());
    r.abrir();
    nova(r, QStringLiteral("012020"));
    ui.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgDespesaAntJaCadastrada + QStringLiteral("02001/012020")});
    EXPECT_EQ(r.foco(), QStringLiteral("ORGAO"));
    r.definir(QStringLiteral("MMAA"), QStringLiteral("022020"));
    ui.clear();
    ui.yes();
    EXPECT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDESPESAEXERCANT")), 4);
    // An incomplete row is refused before the question.
    nova(r, QStringLiteral("0220"));
    ui.clear();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesIncompletas});
}

TEST_F(DespesasAnteriores, TheWindowSearchesByItsButtonAndLocksTheKeyOnEdit)
{
    ScriptedInteraction ui;
    RegistryForm f(registroDespesasExercicioAnterior());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), kCaptionDespesasAnteriores);
    EXPECT_EQ(f.abas()->tabText(0), QStringLiteral("Despesas"));
    auto* mes = f.findChild<QLineEdit*>(QStringLiteral("edBuscaMMAA"));
    ASSERT_NE(mes, nullptr);
    QTest::keyClicks(mes, "2a020"); // digits only
    EXPECT_EQ(mes->text(), QStringLiteral("2020"));
    f.findChild<QPushButton*>(QStringLiteral("edBuscaMMAABotao"))->click();
    EXPECT_EQ(f.registro().dados().recordCount(), 2);
    EXPECT_EQ(f.grade()->model()->rowCount(), 2);

    f.botao(QStringLiteral("btnAlterar"))->click();
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    for (QWidget* w : f.findChildren<QWidget*>(QStringLiteral("edORGAO")))
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(f.entrada(QStringLiteral("NDESP"))->isEnabled());
    EXPECT_FALSE(f.entrada(QStringLiteral("MMAA"))->isEnabled());
    EXPECT_TRUE(f.entrada(QStringLiteral("VALOR"))->isEnabled());
    f.botao(QStringLiteral("btnSairManutencao"))->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The month's exit hook leaves the cursor where the operator goes next:
// the value clicked and typed after it reaches the row.
TEST_F(DespesasAnteriores, TheMonthLeftWithTabKeepsTheNextInputTyped)
{
    ScriptedInteraction ui;
    RegistryForm f(registroDespesasExercicioAnterior());
    mostrarAtiva(f);
    f.botao(QStringLiteral("btnIncluir"))->click();
    digitarESair(f, QStringLiteral("MMAA"), QStringLiteral("032020"));
    clicarEDigitar(f, QStringLiteral("VALOR"), QStringLiteral("75,00"));
    Registry& r = f.registro();
    const std::pair<const char*, const char*> valores[] = {
        {"ORGAO", "02001"}, {"FUNCAO", "04"},        {"SUBFUNCAO", "122"}, {"PROGRAMA", "0002"},
        {"ACAO", "2002"},   {"NDESP", "3390300000"}, {"FONTE", "001"}};
    for (const auto& [c, v] : valores)
        r.definir(QString::fromLatin1(c), QString::fromLatin1(v));
    ui.yes();
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBDESPESAEXERCANT where ACAO = '2002' and MMAA = '032020' "
                                    "and VALOR = 75")),
              1)
        << ui.messages().join('|').toStdString();
    f.reject();
}

} // namespace

} // namespace tavrin::test
