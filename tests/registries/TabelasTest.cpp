// The table hub: its twenty-one options, the ten table listings read back
// from PDF, the registry windows it opens and the data modules it owns.
#include "BancoRegistros.h"

#include "PdfTools.h"
#include "QuandoAbrir.h"

#include "registries/CadastrarReceitaInexistente.h"
#include "registries/Registros.h"
#include "registries/forms/RegistryForm.h"
#include "shell/RelacionamentosPCASP.h"
#include "registries/TDMCadastro.h"
#include "registries/TDMExe.h"
#include "registries/TQr_Rel_Tabela.h"
#include "registries/TdmEmpresa.h"
#include "registries/TdmFornec.h"
#include "registries/forms/TfrmTabelas.h"
#include "execution/TdmFinanceiro.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "report/Render.h"
#include "shell/TdmRelFinanceiro.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// pdftotext collapses runs of blanks: compare without blanks.
bool contem(const QString& texto, const QString& esperado)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(texto).remove(brancos).contains(QString(esperado).remove(brancos));
}

class Tabelas : public BancoRegistros {
protected:
    QString listagemComoTexto(const ListagemTabela& l)
    {
        TQr_Rel_Tabela r(l);
        r.setRows(consultaListagem(banco(), l, QStringLiteral("1"), QStringLiteral("1")));
        const QString pdf = dir_.filePath(l.classe + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(r.prepare(), pdf));
        return pdfText(pdf);
    }
    QTemporaryDir dir_;
};

TEST_F(Tabelas, TwentyOneOptionsTenOfThemWithAListing)
{
    const auto opcoes = opcoesTabelas();
    ASSERT_EQ(opcoes.size(), 21u);
    QList<int> semListagem;
    for (const OpcaoTabela& o : opcoes)
        if (!o.listagem)
            semListagem << o.numero;
    EXPECT_EQ(semListagem, (QList<int>{10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
}

TEST_F(Tabelas, EveryListingPrintsItsTitleHeadingsAndRows)
{
    banco().execute(
        QStringLiteral("update TBORGAO set RESPONSAVEL = 'MARIA', CPF = '52998224725' where CODIGO = '02001'"));
    banco().execute(QStringLiteral("delete from TBGRUPOFOLHA"));
    for (const char* ug : {"201001", "301001"})
        banco().execute(
            QStringLiteral(
                "insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:c, 'GRUPO', :ug, '012021')"),
            {{"c", QStringLiteral("G") + QString::fromLatin1(ug)}, {"ug", QString::fromLatin1(ug)}});
    for (const OpcaoTabela& o : opcoesTabelas()) {
        if (!o.listagem)
            continue;
        SCOPED_TRACE(o.listagem->classe.toStdString());
        const QString t = listagemComoTexto(*o.listagem);
        EXPECT_TRUE(contem(t, o.listagem->titulo));
        EXPECT_TRUE(contem(t, o.listagem->linhaSistema));
        EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/1")));
        for (const ColunaListagem& c : o.listagem->colunas)
            if (!c.titulo.isEmpty())
                EXPECT_TRUE(contem(t, c.titulo)) << c.titulo.toStdString();
    }
    const auto opcoes = opcoesTabelas();
    const QString orgaos = listagemComoTexto(*opcoes[0].listagem);
    EXPECT_TRUE(orgaos.contains(QStringLiteral("529.982.247-25")));
    EXPECT_TRUE(orgaos.contains(QStringLiteral("SECRETARIA DE ADMINISTRACAO")));
    EXPECT_TRUE(listagemComoTexto(*opcoes[5].listagem).contains(QStringLiteral("3.3.90.30.00.00")));
    // Every managing unit's payroll groups.
    const QString grupos = listagemComoTexto(*opcoes[10].listagem);
    EXPECT_TRUE(grupos.contains(QStringLiteral("G201001")) && grupos.contains(QStringLiteral("G301001")));
}

TEST_F(Tabelas, RevenueListingShowsTheSTNDescriptionWhenLinked)
{
    banco().execute(QStringLiteral(
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1999000000', 'OUTRA', null, 1)"));
    const QString t = listagemComoTexto(*opcoesTabelas()[6].listagem);
    EXPECT_TRUE(t.contains(QStringLiteral("1.1.1.2.50.0.0.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("1112500100")));
    EXPECT_TRUE(t.contains(QStringLiteral("RENDIMENTOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("OUTRA")));
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = '1999000000'"));
}

// A 2021 year whose control row names LOA 2022, with a code of the
// exercise's revenue version that its budget uses and that no STN code ties
// (one the month's import brought): the update's check sends the user to
// Tabelas, "Receita Orçamentária" (versão 2). That window opens on the next
// LOA's version 3, where the code is not; its "Exibir Versão 2 (exercício)"
// lists the exercise's codes, where the user finds the code and ties it.
// The check then passes, and the version in use is the exercise's again.
TEST_F(Tabelas, TheUntiedCodeIsTiedFromTheWindowTheUpdatesCheckNames)
{
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2022'"));
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().UnidadeGestora = QStringLiteral("201001");
    const QString codigo = QStringLiteral("1999999100");
    CadastrarReceitaInexistente(banco(), codigo, QStringLiteral("RECEITA IMPORTADA"), QStringLiteral("001"));
    const QString linha = linhaReceitaSemSTN(codigo, QStringLiteral("RECEITA IMPORTADA"), QStringLiteral("2"));
    ASSERT_TRUE(VerificarRelacionamentosPCASP(banco()).contains(linha))
        << VerificarRelacionamentosPCASP(banco()).toStdString();
    {
        TfrmTabelas hub;
        hub.show();
        QApplication::processEvents();
        hub.escolher(7);
        bool dirigida = false;
        const QString aberta =
            abrirPorClique(hub.findChild<QPushButton*>(QStringLiteral("btAcessar")), &hub, [&](QWidget* w) {
                auto* f = qobject_cast<RegistryForm*>(w);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(ctx().VersaoReceita, QStringLiteral("3"));
                QPushButton* versao = f->botao(QStringLiteral("btnVersaoReceita"));
                ASSERT_NE(versao, nullptr);
                EXPECT_TRUE(versao->isVisible());
                EXPECT_EQ(versao->text(), QStringLiteral("Exibir Versão 2 (exercício)"));
                EXPECT_FALSE(f->registro().localizar(codigo));
                versao->click();
                EXPECT_EQ(versao->text(), QStringLiteral("Exibir Versão 3 (LOA 2022)"));
                auto* busca = f->findChild<QLineEdit*>(QStringLiteral("edBuscaCodigo"));
                ASSERT_NE(busca, nullptr);
                QTest::keyClicks(busca, codigo);
                ASSERT_EQ(f->registro().texto(QStringLiteral("CODIGO")), codigo);
                f->botao(QStringLiteral("btnAlterar"))->click();
                auto* stn = qobject_cast<QLineEdit*>(f->entrada(QStringLiteral("CODIGOSTN")));
                ASSERT_NE(stn, nullptr);
                QTest::keyClicks(stn, QStringLiteral("1321001101"));
                ui_.yes();
                f->botao(QStringLiteral("btnGravar"))->click();
                dirigida = true;
            });
        EXPECT_EQ(aberta, QStringLiteral("TTBReceitaNovo"));
        EXPECT_TRUE(dirigida);
        hub.reject();
    }
    EXPECT_EQ(ctx().VersaoReceita, QString::number(kVersaoReceitaPadrao));
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = :c and VERSAO = 2 and CODIGOSTN = '1321001101'",
                     {{"c", codigo}}),
              1)
        << ui_.messages().join(u'|').toStdString();
    EXPECT_FALSE(VerificarRelacionamentosPCASP(banco()).contains(kMsgReceitaSemSTN))
        << VerificarRelacionamentosPCASP(banco()).toStdString();
    banco().execute(QStringLiteral("delete from TBLOARECEITA where CODIGO = :c"), {{"c", codigo}});
    banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO = :c"), {{"c", codigo}});
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
}

TEST_F(Tabelas, HubOpensEveryOptionsWindowAndFreesItsModulesOnClose)
{
    // The execution and planning modules, as the program adds them to the hub.
    modulosTabelas() = {[] { return std::shared_ptr<void>(TdmFinanceiro::criar()); },
                        [] { return std::shared_ptr<void>(TdmCadastroPPA_LOA::criar()); }};
    {
        TfrmTabelas hub;
        hub.show();
        QApplication::processEvents();
        EXPECT_EQ(hub.windowTitle(), QStringLiteral("Tabelas"));
        EXPECT_EQ(hub.opcao(), 0);
        EXPECT_NE(db::currentModule<TDMCadastro>(), nullptr);
        EXPECT_NE(db::currentModule<TdmFinanceiro>(), nullptr);

        for (const OpcaoTabela& o : opcoesTabelas()) {
            // Every option opens its window, the works and procurement
            // registers (windows of their own) as much as the declared ones.
            hub.escolher(o.numero);
            // "Acessar Tabela" clicked; a window that does not open fails
            // here instead of leaving the test waiting.
            EXPECT_EQ(abrirPorClique(hub.findChild<QPushButton*>(QStringLiteral("btAcessar")), &hub), o.registro)
                << o.numero;
            EXPECT_TRUE(ui_.messages().isEmpty()) << o.numero;
        }
        hub.escolher(10);
        EXPECT_FALSE(hub.emitirListagem(QStringLiteral("2"), dir_.filePath(QStringLiteral("leis.pdf"))));
        hub.escolher(2);
        EXPECT_TRUE(hub.emitirListagem(QStringLiteral("2"), dir_.filePath(QStringLiteral("funcao.pdf"))));
        EXPECT_TRUE(
            pdfText(dir_.filePath(QStringLiteral("funcao.pdf"))).contains(QStringLiteral("Relação de Funções")));
        hub.reject();
    }
    EXPECT_EQ(db::currentModule<TDMCadastro>(), nullptr);
    EXPECT_EQ(db::currentModule<TdmFinanceiro>(), nullptr);
    EXPECT_EQ(db::currentModule<TdmRelFinanceiro>(), nullptr);
    EXPECT_EQ(db::currentModule<TdmEmpresa>(), nullptr);
    EXPECT_EQ(db::currentModule<TdmCadastroPPA_LOA>(), nullptr);
    EXPECT_EQ(db::currentModule<TDMExe>(), nullptr);
    EXPECT_EQ(db::currentModule<TdmFornec>(), nullptr);
}

} // namespace
