// The registry window driven through its controls: captions, the two tabs,
// insert and save, a refused delete. With TAVRIN_CAPTURA set to a folder, the
// tabs are also saved as pictures for a person to look at.
#include "BancoRegistros.h"

#include "kit/forms/GradeDataset.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "registries/CadastroPrograma.h"
#include "registries/CadastroReceita.h"
#include "registries/forms/TFrmInfomarFonteReceita.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/forms/RegistryForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Janela : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBFUNCAO where CODIGO <> '04'"));
    }
    static void capturar(QWidget& w, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURA");
        if (!pasta.isEmpty())
            w.grab().save(pasta + QLatin1Char('/') + QString::fromLatin1(nome));
    }
};

TEST_F(Janela, FuncaoThroughItsControls)
{
    RegistryForm f(registroFuncao());
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Cadastro de Função");
    EXPECT_EQ(f.abas()->tabText(0), "Função");
    EXPECT_EQ(f.abas()->tabText(1), "Manutenção");
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_FALSE(f.abas()->isTabVisible(1));
    for (const char* b : {"btnIncluir", "btnAlterar", "btnExcluir", "btnSair"})
        ASSERT_NE(f.botao(QString::fromLatin1(b)), nullptr) << b;
    EXPECT_EQ(f.botao("btnIncluir")->text(), "&Incluir");
    EXPECT_EQ(f.grade()->model()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(f.grade()->model()->columnCount(), 2);
    capturar(f, "funcao-lista.png");

    f.botao("btnIncluir")->click();
    EXPECT_FALSE(f.abas()->isTabVisible(0));
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    auto* codigo = qobject_cast<QLineEdit*>(f.entrada("CODIGO"));
    auto* descr = qobject_cast<QLineEdit*>(f.entrada("DESCR"));
    ASSERT_TRUE(codigo && descr);
    EXPECT_TRUE(codigo->isEnabled());
    QTest::keyClicks(codigo, "1a0"); // digits only
    EXPECT_EQ(codigo->text(), "10");
    QTest::keyClicks(descr, "saude");
    EXPECT_EQ(descr->text(), "SAUDE");
    capturar(f, "funcao-manutencao.png");
    ui_.yes();
    f.botao("btnGravar")->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_EQ(contar("select count(*) from TBFUNCAO where CODIGO = '10' and DESCR = 'SAUDE'"), 1);

    f.registro().localizar(QStringLiteral("10"));
    f.botao("btnAlterar")->click();
    EXPECT_FALSE(f.entrada("CODIGO")->isEnabled());
    f.botao("btnSairManutencao")->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));

    dotacao(QStringLiteral("1.00"));
    f.registro().localizar(QStringLiteral("04"));
    ui_.yes();
    f.botao("btnExcluir")->click();
    EXPECT_EQ(ui_.messages().back(),
              "Não foi possível excluir esta função porque já existe referência para ela no sistema!");
    EXPECT_EQ(f.registro().texto("CODIGO"), "04");
    f.reject();
    EXPECT_EQ(f.registro().dados().commandText(), f.registro().dados().defaultCommandText());
}

TEST_F(Janela, EveryRichRegistryBuilds)
{
    programaSelecionado() = {QStringLiteral("0002"), QStringLiteral("GESTAO")};
    for (auto def : {registroOrgao(), registroPrograma()}) {
        RegistryForm f(def);
        f.show();
        QApplication::processEvents();
        f.botao("btnIncluir")->click();
        EXPECT_TRUE(f.abas()->isTabVisible(1));
        if (def.classe == "TOrgaoNovo") {
            EXPECT_FALSE(f.entrada("DATACAD")->isEnabled());
            capturar(f, "orgao-manutencao.png");
        }
        f.botao("btnSairManutencao")->click();
        f.reject();
    }
}

TEST_F(Janela, RevenueSplitThroughItsDialog)
{
    banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('901', '902')"));
    banco().execute(QStringLiteral(
        "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('901', 'RECURSOS PROPRIOS', 'S', 1)"));
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1112500100'"));
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO, ACEITA) "
                                   "values ('1112500100', 'IPTU PRINCIPAL', '1118011101', :v, 'S')"),
                    {{"v", kVersaoReceitaPadrao}});
    ctx().CompetenciaAtual = QStringLiteral("122021");
    RegistryForm f(registroReceita());
    f.show();
    QApplication::processEvents();
    ASSERT_TRUE(f.registro().localizar(QStringLiteral("1112500100")));
    f.botao("btnAlterar")->click();
    ASSERT_TRUE(f.botao("btnIncluirFonte")->isEnabled());
    capturar(f, "receita-manutencao.png");
    bool viu = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmInfomarFonteReceita*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        viu = true;
        d->fonte()->definirChave(QStringLiteral("901"));
        d->percentual()->definirValor(Currency::fromCents(10000));
        d->gravar();
    });
    f.botao("btnIncluirFonte")->click();
    EXPECT_TRUE(viu);
    EXPECT_EQ(percentualComprometido(f.registro()), Currency::fromCents(10000));
    ui_.yes();
    f.botao("btnGravar")->click();
    EXPECT_EQ(
        contar(
            "select count(*) from TBRECEITAFONTE where RECEITA = '1112500100' and FONTE = '901' and PERCENTUAL = 100"),
        1)
        << ui_.messages().join(" | ").toStdString();
    f.reject();
    banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1112500100'"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO = '901'"));
}

} // namespace
