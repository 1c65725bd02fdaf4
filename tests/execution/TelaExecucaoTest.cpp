// The execution screen's rules without widgets: tabs by mode, the level
// split, the keys and what the OK of a tab hands to the window it opens.
#include "core/Contexto.h"
#include "execution/TelaExecucao.h"
#include "shell/Faixa.h"

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Stands in for the opening of windows by noting their names in order. The hook keeps a pointer to
// this object, so it must stay alive and in place as long as a screen it was attached to may open
// something.
struct Aberturas {
    QStringList janelas;
    void ligar(TelaExecucao& t)
    {
        t.abrir = [this](const QString& j) { janelas << j; };
    }
};

TEST(TelaExecucao, EachModeShowsItsTabAndOtherModesShowAll)
{
    // The position in this list is the mode minus one: mode 1 expects Inicio and mode 9 expects
    // Rotinas.
    const AbaExecucao esperadas[] = {AbaExecucao::Inicio,     AbaExecucao::MovimentoMensal,  AbaExecucao::Atualizacao,
                                     AbaExecucao::Relatorios, AbaExecucao::Sagres,           AbaExecucao::IndicesLegais,
                                     AbaExecucao::Consultas,  AbaExecucao::ArquivosExternos, AbaExecucao::Rotinas};
    for (int modo = 1; modo <= 9; ++modo) {
        TelaExecucao t(modo, 1, QStringLiteral("052021"));
        EXPECT_EQ(t.abaVisivel(), esperadas[modo - 1]) << modo;
        // The tab with the router items is hidden in all nine single-tab modes, so it can be used
        // only from a mode that shows everything, such as 0 below.
        EXPECT_FALSE(t.abaMostrada(AbaExecucao::Execucao));
    }
    TelaExecucao todas(0, 1, QStringLiteral("052021"));
    for (AbaExecucao a : abasExecucao())
        EXPECT_TRUE(todas.abaMostrada(a));
    // The router sets the mode of its item; "Alterar Competência" does nothing.
    todas.ok(AbaExecucao::Execucao, {QStringLiteral("Alterar Competência")});
    EXPECT_EQ(todas.modo(), 0);
    // The blank at the end belongs to the text passed for the item, here as in other captions of
    // these tests.
    todas.ok(AbaExecucao::Execucao, {QStringLiteral("Consultas ")});
    EXPECT_EQ(todas.abaVisivel(), AbaExecucao::Consultas);
    // Pins the number of items, so an item added to or dropped from the monthly tab has to be
    // acknowledged here.
    EXPECT_EQ(itensAba(AbaExecucao::MovimentoMensal).size(), 22u);
}

TEST(TelaExecucao, LevelFourMayPayButNotCommit)
{
    ScriptedInteraction ui;
    TelaExecucao t(2, 4, QStringLiteral("052021"));
    Aberturas a;
    a.ligar(t);
    EXPECT_FALSE(t.habilitado(AbaExecucao::MovimentoMensal, kItemEmpenho));
    EXPECT_TRUE(t.habilitado(AbaExecucao::MovimentoMensal, kItemPagamentoEmpenho));
    // Set to true beforehand so that the check further down proves the key press cleared it. These
    // values are shared and outlive the screen object.
    valoresExecucao().PagamentoImediato = true;
    // The key returns the caption of the item it ran, and that item goes the same way as a chosen
    // one: the values are handed over and the window is opened.
    EXPECT_EQ(t.tecla(Qt::Key_F5, AbaExecucao::MovimentoMensal), kItemPagamentoEmpenho);
    EXPECT_EQ(a.janelas, QStringList{QStringLiteral("TEXECaixaDespesaOrcamentaria")});
    EXPECT_EQ(valoresExecucao().TipoLancamentoExecucao, QStringLiteral("1"));
    EXPECT_FALSE(valoresExecucao().PagamentoImediato);
    // F2 does nothing, nor does a chosen item the level may not use.
    EXPECT_TRUE(t.tecla(Qt::Key_F2, AbaExecucao::MovimentoMensal).isEmpty());
    // Both items are refused at level 4, so the list still holds only the window opened by F5.
    t.ok(AbaExecucao::MovimentoMensal, {kItemEmpenho, kItemDecreto});
    EXPECT_EQ(a.janelas.size(), 1);
    // Level 3 is the other way round.
    TelaExecucao orc(2, 3, QStringLiteral("052021"));
    EXPECT_TRUE(orc.habilitado(AbaExecucao::MovimentoMensal, kItemEmpenho));
    EXPECT_FALSE(orc.habilitado(AbaExecucao::MovimentoMensal, kItemPagamentoEmpenho));
    // Items the level may not use are passed over without a message. This differs from an item
    // whose window is not available, which is reported.
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(TelaExecucao, KeysOnlyOnTheMonthlyTab)
{
    TelaExecucao t(0, 1, QStringLiteral("052021"));
    Aberturas a;
    a.ligar(t);
    // Mode 0 shows all tabs, so it is the tab passed with the key that makes F1 do nothing. F9
    // does nothing even on the monthly tab.
    EXPECT_TRUE(t.tecla(Qt::Key_F1, AbaExecucao::Consultas).isEmpty());
    EXPECT_TRUE(t.tecla(Qt::Key_F9, AbaExecucao::MovimentoMensal).isEmpty());
    EXPECT_EQ(t.tecla(Qt::Key_F8, AbaExecucao::MovimentoMensal), QStringLiteral("Transferência Bancária (F8)"));
    // F8 hands over 2, while the item "Transferência Concedida/Recebida" in the next test opens
    // the same window with 1. The value is what tells the two uses apart.
    EXPECT_EQ(valoresExecucao().TipoTransferencia, 2);
    // Mode 7 does not show the monthly tab, so a key is ignored there even when that tab is passed
    // in. The shared recorder still holds just the F8 window.
    TelaExecucao consultas(7, 1, QStringLiteral("052021"));
    a.ligar(consultas);
    EXPECT_TRUE(consultas.tecla(Qt::Key_F2, AbaExecucao::MovimentoMensal).isEmpty());
    EXPECT_EQ(a.janelas, QStringList{QStringLiteral("TEXECaixaTransferenciaEntreContas")});
}

TEST(TelaExecucao, HandOversBeforeOpening)
{
    TelaExecucao t(2, 1, QStringLiteral("052021"));
    Aberturas a;
    a.ligar(t);
    // A number left from an earlier selection. The settlement item must reset it to 0 before its
    // window opens, or the window would start on that commitment.
    ctx().NumeroEmpenhoSelecionado = 2000015;
    t.ok(AbaExecucao::MovimentoMensal, {kItemLiquidacao});
    EXPECT_EQ(ctx().NumeroEmpenhoSelecionado, 0);
    t.ok(AbaExecucao::MovimentoMensal, {QStringLiteral("Estorno de Receita Orçamentária")});
    // The reversal differs from a plain entry only in this value; it is "2" here, where the
    // payment by F5 above hands over "1".
    EXPECT_EQ(valoresExecucao().TipoLancamentoExecucao, QStringLiteral("2"));
    t.ok(AbaExecucao::MovimentoMensal, {QStringLiteral("Transferência Concedida/Recebida")});
    EXPECT_EQ(valoresExecucao().TipoTransferencia, 1);
    // An item of a tab the mode does not show runs nothing.
    t.ok(AbaExecucao::Consultas, {QStringLiteral("Extrato Financeiro de Fornecedores (Restos a Pagar)")});
    TelaExecucao c(7, 1, QStringLiteral("052021"));
    a.ligar(c);
    c.ok(AbaExecucao::Consultas, {QStringLiteral("Extrato Financeiro de Fornecedores (Restos a Pagar)")});
    EXPECT_TRUE(valoresExecucao().ExtratoRestosAPagar);
    // The supplier statement was asked for twice but is listed once, which shows that the first
    // request, made in mode 2, opened nothing.
    EXPECT_EQ(a.janelas, (QStringList{"TFrmLiquidacao", "TEXECaixaReceitaOrcamentaria",
                                      "TEXECaixaTransferenciaEntreContas", "TFrmConsultarExtratoFinancFornecedor"}));
}

TEST(TelaExecucao, YearOpeningOnlyInJanuary)
{
    ScriptedInteraction ui;
    int aberturas = 0;
    // The mode and the level are the same for both screens and only the month differs, so the
    // month alone decides between the message and the run.
    TelaExecucao fevereiro(1, 1, QStringLiteral("022021"));
    fevereiro.habilitarExecucaoOrcamentaria = [&] { ++aberturas; };
    fevereiro.ok(AbaExecucao::Inicio, {kItemHabilitarExecucao});
    EXPECT_EQ(ui.messages(), QStringList{kMsgSoCompetenciaJaneiro});
    EXPECT_EQ(ui.shown().at(0).caption, QStringLiteral("Atenção"));
    EXPECT_EQ(aberturas, 0);
    TelaExecucao janeiro(1, 1, QStringLiteral("012021"));
    janeiro.habilitarExecucaoOrcamentaria = [&] { ++aberturas; };
    janeiro.ok(AbaExecucao::Inicio, {kItemHabilitarExecucao});
    EXPECT_EQ(aberturas, 1);
    // Still the single message from February: the January run adds none.
    EXPECT_EQ(ui.messages().size(), 1);
}

TEST(TelaExecucao, OutsideFilesAfter2018)
{
    // The two years on either side of the limit, with the same month, mode and level: 2018 still
    // has the items enabled, 2019 does not.
    TelaExecucao em2018(8, 1, QStringLiteral("052018"));
    EXPECT_TRUE(em2018.habilitado(AbaExecucao::ArquivosExternos, kItemIncorporacoesDigitadas));
    EXPECT_EQ(em2018.legenda(AbaExecucao::ArquivosExternos, kItemContabilidade), kItemContabilidade);
    TelaExecucao em2019(8, 1, QStringLiteral("052019"));
    EXPECT_FALSE(em2019.habilitado(AbaExecucao::ArquivosExternos, kItemIncorporacoesDigitadas));
    EXPECT_FALSE(em2019.habilitado(AbaExecucao::ArquivosExternos, kItemAberturaBalanco));
    // Only the caption shown changes. kItemContabilidade remains the key by which the item is
    // looked up in both years.
    EXPECT_EQ(em2019.legenda(AbaExecucao::ArquivosExternos, kItemContabilidade), kLegendaIncorporacao);
}

TEST(TelaExecucao, RoutinesAndIndicesRunForTheAdministratorOnly)
{
    // Taken by its position in the tab, as the screen test also does, so reordering the items of
    // Rotinas would make both run a different one.
    const QString renumerar = itensAba(AbaExecucao::Rotinas)[1].legenda;
    // Passed with SUS first on purpose, so that the result coming back as MDE, SUS shows the order
    // is taken from the tab and not from the caller.
    const QStringList indices = {QStringLiteral("Índice de Saúde - SUS"), QStringLiteral("Índice de Educação MDE ")};
    for (int nivel : {1, 2, 5}) {
        SCOPED_TRACE(nivel);
        // Fresh lists for each level, so a level that runs nothing leaves them empty and cannot
        // pass on the result of the level before.
        QStringList rotinas, calculados;
        TelaExecucao rot(9, nivel, QStringLiteral("052021"));
        rot.rotina = [&](AbaExecucao, const QString& item) { rotinas << item; };
        rot.ok(AbaExecucao::Rotinas, {renumerar});
        TelaExecucao ind(6, nivel, QStringLiteral("052021"));
        ind.indicesLegais = [&](const QStringList& m) { calculados = m; };
        ind.ok(AbaExecucao::IndicesLegais, indices);
        EXPECT_EQ(rotinas, nivel == 1 ? QStringList{renumerar} : QStringList{});
        // All ticked boxes at once, in the tab's order.
        EXPECT_EQ(calculados, nivel == 1 ? (QStringList{indices[1], indices[0]}) : QStringList{});
    }
    // A routine item of another tab goes to the same hook.
    QStringList rotinas;
    // Level 3 may run this one: the limit to level 1 checked above does not reach the routines of
    // the outside files tab.
    TelaExecucao ext(8, 3, QStringLiteral("052021"));
    ext.rotina = [&](AbaExecucao aba, const QString& item) {
        EXPECT_EQ(aba, AbaExecucao::ArquivosExternos);
        rotinas << item;
    };
    ext.ok(AbaExecucao::ArquivosExternos, {QStringLiteral("MSC SICONFI - .CSV"), QStringLiteral("MSC SICONFI - XBRL")});
    EXPECT_EQ(rotinas, QStringList{"MSC SICONFI - .CSV"}); // the XBRL item stays disabled
}

TEST(TelaExecucao, AnItemWhoseWindowOrRoutineIsNotBuiltSaysSo)
{
    ScriptedInteraction ui;
    TelaExecucao t(2, 1, QStringLiteral("052021"));
    QStringList janelas, rotinas;
    t.abrir = [&](const QString& j) { janelas << j; };
    // Says yes to one window only, so a single OK with two items covers both paths: the first item
    // opens and the second is answered with the message.
    t.janelaDisponivel = [](const QString& j) { return j == QStringLiteral("TFrmEmpenho"); };
    // A known value put in first, to be found unchanged after the second item is refused.
    // Availability must therefore be checked before the values are handed over.
    valoresExecucao().TipoLancamentoExecucao = QStringLiteral("2");
    t.ok(AbaExecucao::MovimentoMensal, {kItemEmpenho, QStringLiteral("Receita Orçamentária (F3)")});
    EXPECT_EQ(janelas, QStringList{QStringLiteral("TFrmEmpenho")});
    EXPECT_EQ(ui.messages(), QStringList{kMsgRotinaIndisponivel});
    // Nothing is handed over for a window that does not open.
    EXPECT_EQ(valoresExecucao().TipoLancamentoExecucao, QStringLiteral("2"));

    TelaExecucao sagres(5, 1, QStringLiteral("052021"));
    sagres.rotina = [&](AbaExecucao, const QString& item) { rotinas << item; };
    // The availability check for routines goes by item, not by tab, so within one OK the first
    // item is refused and the second still runs.
    sagres.rotinaDisponivel = [](AbaExecucao, const QString& item) {
        return item.startsWith(QStringLiteral("Renomear"));
    };
    const auto& itens = itensAba(AbaExecucao::Sagres);
    sagres.ok(AbaExecucao::Sagres, {itens[2].legenda, itens[3].legenda});
    EXPECT_EQ(rotinas, QStringList{itens[3].legenda});
    // The interaction is the same as in the first half, so the list holds one message from there
    // and one from here.
    EXPECT_EQ(ui.messages(), QStringList(2, kMsgRotinaIndisponivel));
}

} // namespace

} // namespace tavrin::test
