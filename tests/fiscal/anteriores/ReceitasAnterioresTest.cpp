// The previous-year revenue registry: the detail of the resource (fixed
// "0000" up to 2019, chosen and matched with the fonte from 2020), the
// duplicate without the detail, also between two workstations at once, a
// refused edit, and the searches with typed text bound.
#include "AnterioresTeste.h"
#include "DigitacaoRegistro.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "db/Query.h"
#include "fiscal/anteriores/MensagensAnteriores.h"
#include "fiscal/anteriores/ReceitasExercicioAnterior.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "kit/forms/GradeDataset.h"
#include "registries/Registry.h"
#include "registries/forms/RegistryForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <thread>

namespace tavrin::test {

namespace {

class ReceitasAnteriores : public AnterioresTeste {
protected:
    // A new row typed as the operator would; `detalhe` empty: none chosen.
    static void nova(Registry& r, const QString& fonte, const QString& detalhe, const QString& valor = "100.00")
    {
        ASSERT_TRUE(r.incluir());
        r.definir(QStringLiteral("RECEITA"), QStringLiteral("1112500000"));
        r.definir(QStringLiteral("MMAA"), QStringLiteral("032020"));
        r.definir(QStringLiteral("VALOR"), dinheiro(valor));
        r.definir(QStringLiteral("FONTE"), fonte);
        r.definir(QStringLiteral("UND_GESTORA"), QStringLiteral("201001"));
        if (!detalhe.isEmpty())
            r.definir(QStringLiteral("DETALHE_FT"), detalhe);
    }
    static QStringList linhas()
    {
        QStringList l;
        db::Query q(banco());
        q.setSql(QStringLiteral("select RECEITA || '|' || MMAA || '|' || FONTE || '|' || TIPO_LAN_REC || '|' || "
                                "DETALHE_FT || '|' || VERSAO_REC from TBRECEITAEXERCANT order by DETALHE_FT"));
        q.open();
        for (; !q.eof(); q.next())
            l << q.field(0).asString();
        return l;
    }
};

TEST_F(ReceitasAnteriores, UpTo2019ANewRowTakesTheDetailWithoutDetailing)
{
    ScriptedInteraction ui;
    Registry r(registroReceitasExercicioAnterior(QStringLiteral("2019")));
    r.abrir();
    nova(r, QStringLiteral("001"), {});
    EXPECT_FALSE(r.habilitado(QStringLiteral("DETALHE_FT")));
    EXPECT_EQ(r.texto(QStringLiteral("TIPO_LAN_REC")), QStringLiteral("1"));
    ui.yes();
    EXPECT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1112500000|032020|001|1|0000|%1").arg(kVersaoReceitaPadrao)});
    EXPECT_EQ(itensDetalheFonte(QStringLiteral("2019")).size(), 3);
    EXPECT_EQ(itensDetalheFonte(QStringLiteral("2020")).size(), 8);
}

// From 2020: leaving the list and saving both refuse a detail that does not
// suit the fonte, and a save without a detail.
TEST_F(ReceitasAnteriores, From2020TheDetailMustSuitTheFonte)
{
    const struct {
        const char* fonte;
        const char* detalhe;
        QString mensagem;
    } casos[] = {
        {"410", "0000", kMsgDetalheNaoPermitido410e420},
        {"410", "3110", kMsgDetalheNaoPermitido410e420},
        {"001", "1111", kMsgDetalheApenas410e420},
        {"001", "2121", kMsgDetalheApenas410e420},
        {"001", "", kMsgInformeDetalheFonte},
        {"410", "1111", {}},
        {"001", "2100", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fonte) + "/" + c.detalhe);
        banco().execute(QStringLiteral("delete from TBRECEITAEXERCANT"));
        ScriptedInteraction ui;
        Registry r(registroReceitasExercicioAnterior(QStringLiteral("2021")));
        r.abrir();
        nova(r, QString::fromLatin1(c.fonte), QString::fromLatin1(c.detalhe));
        EXPECT_TRUE(r.habilitado(QStringLiteral("DETALHE_FT")));
        r.sairCampo(QStringLiteral("DETALHE_FT"));
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        ui.clear();
        ui.yes();
        EXPECT_EQ(r.gravar(), c.mensagem.isEmpty());
        EXPECT_EQ(ui.messages(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITAEXERCANT")), c.mensagem.isEmpty() ? 1 : 0);
        r.sair();
    }
}

TEST_F(ReceitasAnteriores, TwoRowsDifferingOnlyInTheDetailAreOneRevenue)
{
    ScriptedInteraction ui;
    Registry r(registroReceitasExercicioAnterior(QStringLiteral("2021")));
    r.abrir();
    nova(r, QStringLiteral("410"), QStringLiteral("1111"));
    ui.yes();
    ASSERT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    nova(r, QStringLiteral("410"), QStringLiteral("2111"));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgReceitaAntJaCadastrada});
    EXPECT_EQ(r.foco(), QStringLiteral("RECEITA"));
    // Another kind of entry is another revenue.
    r.definir(QStringLiteral("TIPO_LAN_REC"), 3);
    ui.clear();
    ui.yes();
    EXPECT_TRUE(r.gravar()) << ui.messages().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITAEXERCANT")), 2);
}

// The first workstation holds its save open behind the control lock; the
// second saves the same revenue meanwhile: one row, the duplicate message.
TEST_F(ReceitasAnteriores, TwoWorkstationsSavingOneRevenueKeepOneRow)
{
    ScriptedInteraction ui;
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(segunda);
    segunda.execute(QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, "
                                   "VERSAO_REC, TIPO_LAN_REC, DETALHE_FT) values ('1112500000', 5, '032020', "
                                   "'201001', '410', :v, 1, '2111')"),
                    {{"v", kVersaoReceitaPadrao}}, primeira.get());
    travarControle(segunda, *primeira);
    Registry r(registroReceitasExercicioAnterior(QStringLiteral("2021")));
    r.abrir();
    nova(r, QStringLiteral("410"), QStringLiteral("1111"));
    ui.yes();
    bool esperou = false;
    std::thread outra([&] {
        esperou = esperarOutraConexao(segunda, kTravaLinhaControle);
        primeira->commit();
    });
    const bool gravou = r.gravar();
    outra.join();
    EXPECT_TRUE(esperou);
    EXPECT_FALSE(gravou);
    EXPECT_EQ(ui.messages(), QStringList{kMsgReceitaAntJaCadastrada});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITAEXERCANT")), 1);
}

TEST_F(ReceitasAnteriores, AFailedEditSaysSoAlone)
{
    ScriptedInteraction ui;
    Registry r(registroReceitasExercicioAnterior(QStringLiteral("2021")));
    r.abrir();
    nova(r, QStringLiteral("001"), QStringLiteral("0000"));
    ui.yes();
    ASSERT_TRUE(r.gravar());
    ASSERT_TRUE(r.alterar());
    EXPECT_FALSE(r.habilitado(QStringLiteral("FONTE")));
    EXPECT_FALSE(r.habilitado(QStringLiteral("MMAA")));
    // Another workstation deletes the row meanwhile: the update finds nothing.
    banco().execute(QStringLiteral("delete from TBRECEITAEXERCANT"));
    r.definir(QStringLiteral("VALOR"), dinheiro(QStringLiteral("90.00")));
    ui.clear();
    ui.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroGravarDados});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITAEXERCANT")), 0);
}

TEST_F(ReceitasAnteriores, TheSearchesBindWhatIsTyped)
{
    ScriptedInteraction ui;
    for (const auto& [receita, mmaa] : {std::pair{"1112500000", "012020"}, std::pair{"1321000000", "022020"}})
        banco().execute(
            QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, "
                           "VERSAO_REC, TIPO_LAN_REC, DETALHE_FT) values (:r, 1, :m, '201001', '001', "
                           ":v, 1, '0000')"),
            {{"r", QString::fromLatin1(receita)}, {"m", QString::fromLatin1(mmaa)}, {"v", kVersaoReceitaPadrao}});
    Registry r(registroReceitasExercicioAnterior(QStringLiteral("2021")));
    r.abrir();
    const struct {
        const char* codigo;
        const char* competencia;
        int linhas;
    } casos[] = {{"11", "", 1}, {"1", "", 2}, {"1", "022020", 1}, {"1_", "", 0}, {"%", "", 0}, {"1'", "", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.competencia);
        r.recarregar();
        r.definirTextoBusca(QStringLiteral("edBuscaCompetencia"), QString::fromLatin1(c.competencia));
        r.definirTextoBusca(QStringLiteral("edBuscaReceita"), QString::fromLatin1(c.codigo));
        r.buscar(QStringLiteral("edBuscaReceita"));
        EXPECT_EQ(r.dados().recordCount(), c.linhas);
    }
    r.definirTextoBusca(QStringLiteral("edBuscaCompetencia"), QStringLiteral("012020"));
    r.buscar(QStringLiteral("edBuscaCompetencia"));
    EXPECT_EQ(r.dados().recordCount(), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ReceitasAnteriores, TheWindowShowsOneTabAndTheYearsDetails)
{
    ScriptedInteraction ui;
    RegistryForm f(registroReceitasExercicioAnterior(QStringLiteral("2019")));
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), kCaptionReceitasAnteriores);
    EXPECT_EQ(f.abas()->tabText(0), QStringLiteral("Receitas"));
    EXPECT_EQ(f.abas()->tabText(1), QStringLiteral("Manutenção dos Dados"));
    ASSERT_NE(f.findChild<QLabel*>(QStringLiteral("lblObrigatorio")), nullptr);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblObrigatorio"))->text(),
              QStringLiteral("* Informação Obrigatória"));
    ASSERT_NE(f.findChild<QLineEdit*>(QStringLiteral("edBuscaReceita")), nullptr);
    ASSERT_NE(f.findChild<QLineEdit*>(QStringLiteral("edBuscaCompetencia")), nullptr);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edBuscaCodigo")), nullptr);
    f.botao(QStringLiteral("btnIncluir"))->click();
    EXPECT_FALSE(f.abas()->isTabVisible(0));
    EXPECT_TRUE(f.abas()->isTabVisible(1));
    auto* detalhe = qobject_cast<QComboBox*>(f.entrada(QStringLiteral("DETALHE_FT")));
    ASSERT_NE(detalhe, nullptr);
    EXPECT_FALSE(detalhe->isEnabled());
    EXPECT_EQ(detalhe->count(), 3);
    EXPECT_EQ(detalhe->currentText(), QStringLiteral("0000 - Sem Detalhamento "));
    EXPECT_EQ(f.botao(QStringLiteral("btnSairManutencao"))->text(), QStringLiteral("&Cancelar"));
    f.botao(QStringLiteral("btnSairManutencao"))->click();
    EXPECT_TRUE(f.abas()->isTabVisible(0));
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The month's exit hook leaves the cursor where the operator goes next:
// the value clicked and typed after it reaches the row.
TEST_F(ReceitasAnteriores, TheMonthLeftWithTabKeepsTheNextInputTyped)
{
    ScriptedInteraction ui;
    RegistryForm f(registroReceitasExercicioAnterior(QStringLiteral("2021")));
    mostrarAtiva(f);
    f.botao(QStringLiteral("btnIncluir"))->click();
    digitarESair(f, QStringLiteral("MMAA"), QStringLiteral("042020"));
    clicarEDigitar(f, QStringLiteral("VALOR"), QStringLiteral("75,00"));
    Registry& r = f.registro();
    r.definir(QStringLiteral("RECEITA"), QStringLiteral("1112500000"));
    r.definir(QStringLiteral("FONTE"), QStringLiteral("001"));
    r.definir(QStringLiteral("DETALHE_FT"), QStringLiteral("0000"));
    r.definir(QStringLiteral("UND_GESTORA"), QStringLiteral("201001"));
    ui.yes();
    f.botao(QStringLiteral("btnGravar"))->click();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1112500000|042020|001|1|0000|%1").arg(kVersaoReceitaPadrao)})
        << ui.messages().join('|').toStdString();
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBRECEITAEXERCANT")).asCurrency(), dinheiro("75.00"));
    f.reject();
}

} // namespace

} // namespace tavrin::test
