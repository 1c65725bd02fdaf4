#pragma once
// The one window of every table registry: a list tab (operations, search by
// code and by description, navigator, grid) and a maintenance tab with the
// declared inputs, child grids, "&Gravar" and "&Sair". Only one tab shows at
// a time. Every rule is the Registry's; the window binds and forwards.
//
//   RegistryForm f(registroFuncao(), dono);  f.exibir();
#include "kit/forms/Janela.h"
#include "registries/Registry.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QLabel;

namespace tavrin {

class GradeDataset;
class Vinculador;

class RegistryForm : public JanelaModal {
    Q_OBJECT
public:
    explicit RegistryForm(RegistryDef def, QWidget* parent = nullptr);
    ~RegistryForm() override;

    Registry& registro() { return *registro_; }
    QTabWidget* abas() const { return abas_; }
    GradeDataset* grade() const { return grade_; }
    // An input of the maintenance tab by its column (or control) name.
    QWidget* entrada(const QString& nome) const { return entradas_.value(nome); }
    QPushButton* botao(const QString& nome) const;

    // The window as a pick: a row of the list double-clicked, or Enter on
    // the list, answers that row's code and closes the window (Enter no
    // longer reaches "&Incluir"). The other work of the window stays.
    void permitirEscolha();
    // The code picked; nullopt when the window closed without a pick.
    const std::optional<db::Value>& escolhido() const { return escolhido_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* montarLista();
    QWidget* montarManutencao();
    QWidget* criarEntrada(const CampoRegistro& c);
    QPushButton* criarBotao(const BotaoRegistro& b, QWidget* dono);
    void sincronizar();
    void abrirJanela(const QString& classe);
    void escolher();

    std::unique_ptr<Registry> registro_;
    Vinculador* vinculo_ = nullptr;
    QTabWidget* abas_ = nullptr;
    GradeDataset* grade_ = nullptr;
    QLineEdit* buscaCodigo_ = nullptr;
    QLineEdit* buscaDescricao_ = nullptr;
    QMap<QString, QWidget*> entradas_;
    QList<QPair<QString, QWidget*>> todasEntradas_; // a column may have two inputs
    QMap<QString, QLabel*> leituras_;
    QMap<QObject*, QPair<QString, QString>> janelasF1_; // input -> its column and its F1 window
    QMap<QString, QLabel*> legendas_;                   // each column's caption, hidden with its input
    QSet<QString> ocultas_;
    QList<std::function<void()>> atualizacoes_;
    db::Subscription ouvinte_;
    bool aberto_ = false;
    bool escolha_ = false;
    std::optional<db::Value> escolhido_;
};

// Opens a registry window by its form's class name, modally; false when the
// class is no registry.
bool abrirRegistro(const QString& classe, QWidget* dono);
// Opens it as a pick (RegistryForm::permitirEscolha): the code of the row
// picked, nullopt when none was (or the class is no registry).
std::optional<db::Value> escolherRegistro(const QString& classe, QWidget* dono);

} // namespace tavrin
