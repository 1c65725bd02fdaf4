#pragma once
// The execution screen without its widgets: which tab each mode shows, the
// items of every tab, the items an operator level may not use, the function
// keys, and what the OK button of a tab does for the chosen items (the
// window it opens and the values it hands to that window).
//
//   TelaExecucao tela(ctx().ModoTelaExecucao, ctx().NivelAcesso, ctx().CompetenciaAtual);
//   tela.abrir = [](const QString& janela) { ... };     // the registered windows
//   tela.ok(AbaExecucao::MovimentoMensal, {kItemEmpenho});
//
// A window or routine that is not built yet says so ("Rotina ainda não
// disponível nesta versão.") when the screen answers `janelaDisponivel` and
// `rotinaDisponivel`; the level gate is applied here, where the action runs,
// and not only by the disabled items of the form.
#include "core/ValoresExecucao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kCaptionTelaExecucao = QStringLiteral("Dazorez uz Avadararodizo Derorav");
inline const QString kMsgSoCompetenciaJaneiro = QStringLiteral(
    "Este procedimento só deverá ser realizado no início do Exercício. Devendo assim, ser realizado apenas na "
    "competência janeiro.");

enum class AbaExecucao {
    Execucao,
    Inicio,
    MovimentoMensal,
    Atualizacao,
    Relatorios,
    Sagres,
    IndicesLegais,
    Consultas,
    ArquivosExternos,
    Rotinas
};

// One item of a tab and what choosing it does.
struct ItemTela {
    QString legenda;
    QString janela;            // the class opened; empty: a routine of the screen
    QString tipoLancamento;    // set before opening when not empty
    int tipoTransferencia = 0; // set when not 0
    int extratoRestos = -1;    // ExtratoRestosAPagar: 0 false, 1 true, -1 untouched
    bool semEmpenho = false;   // NumeroEmpenhoSelecionado = 0
    bool pagamento = false;    // PagamentoImediato = false
    QString dica;              // the hint the item shows ("" none)
};

// The tabs in page order with their captions, and the items of each.
const std::vector<AbaExecucao>& abasExecucao();
QString legendaAba(AbaExecucao aba);
// The caption of the box that holds a tab's items: the tab's own, except the
// outside-files and SAGRES tabs, which name what their files are for.
QString legendaGrupoAba(AbaExecucao aba);
const std::vector<ItemTela>& itensAba(AbaExecucao aba);
// The tab a mode (1..9) shows; nullopt for any other mode (every tab shown).
std::optional<AbaExecucao> abaDoModo(int modo);

// Items of "Movimento Mensal" named by the tests and the keys.
inline const QString kItemDecreto = QStringLiteral("Decreto (F1)");
inline const QString kItemEmpenho = QStringLiteral("Empenho (F2)");
inline const QString kItemLiquidacao = QStringLiteral("Liquidação de Empenho");
inline const QString kItemPagamentoEmpenho = QStringLiteral("Pagamento de Empenho (F5)");
inline const QString kItemHabilitarExecucao =
    QStringLiteral("Procedimento para habilitar a Execução Orçamentária (Executar apenas na abertura do Exercício)");
inline const QString kItemIncorporacoesDigitadas =
    QStringLiteral("Importar/Exportar Arquivos de Incorporações DIGITADAS");
inline const QString kItemAberturaBalanco = QStringLiteral("Importar/Exportar Arquivos de Abertura de Balanço");
inline const QString kItemContabilidade = QStringLiteral("Importar/Exportar Arquivos da Contabilidade");
inline const QString kLegendaIncorporacao =
    QStringLiteral("Exportar Arquivos de Incorporação (RREO / RGF / Balanço Anual)");
// The scope items of the update tab; the router chooses the second.
inline const QStringList kEscopoAtualizacao = {
    QStringLiteral("Atualizar com as devidas Incorporações (RREO/RGF/Balanço Anual)"),
    QStringLiteral("Atualizar por Grupo de Trabalho (Individual)"),
    QStringLiteral("Atualizar Unidade Gestora (Todos os grupos, sem incorporação)")};

// The items of "Movimento Mensal" an operator level may not use.
QStringList itensBloqueadosNivel(int nivel);

class TelaExecucao {
public:
    TelaExecucao(int modo, int nivel, const QString& competencia);

    // Opens the window of a class name modally (the execution forms'
    // registry); windows of later work are simply absent.
    std::function<void(const QString& janela)> abrir;
    // The year opening (HabilitarExecucaoOrcamentaria); empty: nothing runs.
    std::function<void()> habilitarExecucaoOrcamentaria;
    // A routine of the screen itself (an item without a window), by tab and
    // item; empty: nothing runs.
    std::function<void(AbaExecucao aba, const QString& item)> rotina;
    // Whether a window (by class name) or a routine of the screen is built
    // in this version; an item that is not says so instead of doing
    // nothing. Empty: everything counts as built.
    std::function<bool(const QString& janela)> janelaDisponivel;
    std::function<bool(AbaExecucao aba, const QString& item)> rotinaDisponivel;
    // The "Limites Legais" route (mode 6): the year's current net revenue.
    std::function<void()> limitesLegais;
    // The ticked boxes of "Índices Legais", all at once (CalcularIndicesLegais).
    std::function<void(const QStringList& marcados)> indicesLegais;

    int modo() const { return modo_; }
    // The single tab shown; nullopt when every tab is shown.
    std::optional<AbaExecucao> abaVisivel() const { return abaDoModo(modo_); }
    bool abaMostrada(AbaExecucao aba) const;
    // "MM/AAAA" of the competência, for the tabs' labels.
    QString competenciaMesAno() const;

    bool habilitado(AbaExecucao aba, const QString& item) const;
    // The caption shown for an item (mode 8 renames one from 2019 on).
    QString legenda(AbaExecucao aba, const QString& item) const;

    // The screen opens: what the route of its mode runs besides showing its tab.
    void aoAbrir();
    // OK of a tab: every chosen item, in the tab's order, for what the level
    // allows. On the router tab ("Execução") the item chosen sets the mode.
    void ok(AbaExecucao aba, const QStringList& marcados);
    // F1 to F8 (Qt key codes) while `abaAtual` is shown: the key's item, when
    // enabled, is chosen and run. Answers the item run (empty: none).
    QString tecla(int key, AbaExecucao abaAtual);

private:
    void executar(AbaExecucao aba, const ItemTela& item);

    int modo_;
    int nivel_;
    QString competencia_;
};

} // namespace tavrin
