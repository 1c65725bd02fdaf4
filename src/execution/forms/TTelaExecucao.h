#pragma once
// The execution screen: the data modules every execution form needs, the
// tab of the mode, the radio items of each tab with their level gates, the
// OK and "Sair" buttons and the function keys of "Movimento Mensal". What
// each choice does lives in TelaExecucao (execution/TelaExecucao.h); the
// windows it opens are found by class name in janelasExecucao().
#include "execution/TelaExecucao.h"
#include "kit/forms/Janela.h"

#include <QMap>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

namespace db {
class DataModule;
}

// The windows the execution screen can open, by class name (each opens
// its window modally with `dono` as owner). Windows of later work register
// here; a name without a window says it is not available yet.
using AbrirJanelaExecucao = std::function<void(QWidget* dono)>;
QMap<QString, AbrirJanelaExecucao>& janelasExecucao();
// Opens the window registered under `nome`; a window not built yet says so
// instead of leaving the button silent. False when there was none.
bool abrirJanelaExecucao(const QString& nome, QWidget* dono);
// Opens a print window (the print dialog, a document previewed at once)
// with the document asked for.
bool abrirDocumentoExecucao(const QString& nome, const PedidoDocumento& pedido, QWidget* dono);
// The data modules of higher areas (reports, fiscal) the screen holds while
// it is open, beside its own: the program adds them where it wires those
// areas in.
std::vector<std::function<std::shared_ptr<void>()>>& modulosExecucao();
// The "Atualizar" run of the "Atualização" tab (the monthly account totals):
// the scope item index of ComboBox2, the sink of the memo's lines and the
// gauge's (position, maximum). The accounting area fills it at start; empty,
// the button says the routine is not available.
using AtualizarTotais = std::function<void(int indiceEscopo, const std::function<void(const QString&)>& log,
                                           const std::function<void(int, int)>& progresso)>;
AtualizarTotais& atualizacaoTotais();
// The SAGRES tab's "Relatório para Conferência do Demonstrativo Financeiro -
// SAGRES ": the managing-unit choice and the statement's preview, owned by
// `dono`. The accounting area fills it at start; empty, the item says the
// routine is not available.
using DemonstrativoFinanceiroSagres = std::function<void(QWidget* dono)>;
DemonstrativoFinanceiroSagres& demonstrativoFinanceiroSagres();
inline const QString kItemDemonstrativoFinanceiroSagres =
    QStringLiteral("Relatório para Conferência do Demonstrativo Financeiro - SAGRES ");
// The SAGRES tab's "Relatório para Conferência do CVD SAGRES " (the
// managing-unit choice, then the CVD conference sheet) and "Emisão do
// 'Check List' das Contas Bancárias" (the bank accounts' check list), each
// previewed over `dono`. The export area fills them at start; empty, the
// item says the routine is not available.
using ImpressaoSagres = std::function<void(QWidget* dono)>;
ImpressaoSagres& impressaoConferenciaCvdSagres();
ImpressaoSagres& impressaoCheckListContasSagres();
inline const QString kItemConferenciaCvdSagres = QStringLiteral("Relatório para Conferência do CVD SAGRES ");
inline const QString kItemCheckListContasSagres = QStringLiteral("Emisão do 'Check List' das Contas Bancárias");
// The "Financeiro Patrimonial" button (SpeedButton4) of the "Atualização" tab:
// the trial balance rebuilt and previewed over the screen `dono`. The
// accounting area fills it at start; empty, the button stays disabled.
using FinanceiroPatrimonial = std::function<void(QWidget* dono)>;
FinanceiroPatrimonial& financeiroPatrimonial();

class TTelaExecucao : public JanelaModal {
    Q_OBJECT
public:
    explicit TTelaExecucao(QWidget* parent = nullptr);
    ~TTelaExecucao() override;

    TelaExecucao& logica() { return tela_; }
    QTabWidget* paginas() const { return paginas_; }
    QWidget* pagina(AbaExecucao aba) const;
    QRadioButton* item(AbaExecucao aba, const QString& legenda) const;
    QPushButton* botaoOk(AbaExecucao aba) const;
    // The window class names opened, in order (what a test or a log reads).
    const QStringList& janelasAbertas() const { return abertas_; }

    // Whether the screen has the routine of an item (RotinasTelaExecucao.cpp).
    static bool temRotina(AbaExecucao aba, const QString& item);

    // Enables or disables every control of the screen.
    void HabilitarControles(bool habilitar);
    // The empty-report notice under the report's title, without subtitle:
    // previewed when the destination is "1", printed otherwise.
    void ImprimirSemMovimentacao(const QString& tituloRelatorio, const QString& destinoImpressao);
    QComboBox* escopoAtualizacao() const { return escopo_; }
    // "Atualizar" (SpeedButton3), the log memo (Memo1) and the gauge (Gauge1) of the update tab.
    QPushButton* botaoAtualizar() const { return atualizar_; }
    QPlainTextEdit* memoAtualizacao() const { return memoAtualizacao_; }
    // The start number of the renumbering and the memo of refused parcels.
    QLineEdit* inicioRenumeracao() const { return inicio_; }
    QPlainTextEdit* memoRotinas() const { return memo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* montarAba(AbaExecucao aba);
    void aplicarModo();
    void confirmar(AbaExecucao aba);
    std::optional<AbaExecucao> abaAtual() const;
    // The screen's own routines (RotinasTelaExecucao.cpp).
    void ligarRotinas();
    void executarRotina(AbaExecucao aba, const QString& item);
    void calcularIndices(const QStringList& marcados);
    void montarRotinas(QWidget* grupo, QBoxLayout* layout);
    void escolherPastaExtratos();
    void SpeedButton3Click();

    TelaExecucao tela_;
    std::vector<std::shared_ptr<void>> modulos_;
    QTabWidget* paginas_;
    QMap<int, QWidget*> abas_;
    QMap<int, QMap<QString, QRadioButton*>> itens_;
    QMap<int, QPushButton*> oks_;
    QComboBox* escopo_ = nullptr;
    QPushButton* atualizar_ = nullptr;
    QPlainTextEdit* memoAtualizacao_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QMap<QString, QCheckBox*> indices_;
    QLineEdit* pastaExtratos_ = nullptr;
    QLineEdit* inicio_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QString destinoImpressao_ = QStringLiteral("0");
    QStringList abertas_;
};

} // namespace tavrin
