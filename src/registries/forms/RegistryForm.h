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
#include <memory>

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

    std::unique_ptr<Registry> registro_;
    Vinculador* vinculo_ = nullptr;
    QTabWidget* abas_ = nullptr;
    GradeDataset* grade_ = nullptr;
    QLineEdit* buscaCodigo_ = nullptr;
    QLineEdit* buscaDescricao_ = nullptr;
    QMap<QString, QWidget*> entradas_;
    QList<QPair<QString, QWidget*>> todasEntradas_; // a column may have two inputs
    QMap<QString, QLabel*> leituras_;
    QList<std::function<void()>> atualizacoes_;
    db::Subscription ouvinte_;
    bool aberto_ = false;
};

// Opens a registry window by its form's class name, modally; false when the
// class is no registry.
bool abrirRegistro(const QString& classe, QWidget* dono);

} // namespace tavrin
