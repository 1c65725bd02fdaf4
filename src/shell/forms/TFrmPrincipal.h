#pragma once
// The main window: the working context on show (unit, year, logo, status
// panels), the application menu with the changes of unit, year, competência
// and work group, and the ribbon built from the command table (shell/Faixa.h)
// whose actions run through AcoesPrincipal.
#include "shell/AcoesPrincipal.h"

#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace tavrin {

class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The window opened by a class name; windows built later register here.
    using AbrirJanela = std::function<void(QWidget* dono, const ComandoFaixa& comando)>;
    void registrarJanela(const QString& classe, AbrirJanela abrir);
    bool janelaRegistrada(const QString& classe) const;
    // The class names of every registered window.
    QStringList janelasRegistradas() const { return janelas_.keys(); }
    // Runs a ribbon action the way a click does ("Sair" closes the window).
    void executarAcao(const QString& acao);
    AcoesPrincipal& acoes() { return acoes_; }
    QTabWidget* faixa() const { return faixa_; }

    // Refills the labels, the logo and the six status panels from the
    // working context.
    void atualizarTela();
    // Ends the program without the exit question (a failure that the
    // program cannot recover from).
    void encerrar();

    QStringList textosPaineis() const;
    QString textoUnidade() const;
    QString textoExercicio() const;
    QMenu* menuAplicacao() const { return menu_; }
    QAction* acaoMudarEntidade() const { return mudarEntidade_; }
    QAction* acaoMudarExercicio() const { return mudarExercicio_; }
    QAction* acaoMudarCompetencia() const { return mudarCompetencia_; }
    QAction* acaoMudarGrupo() const { return mudarGrupo_; }
    QAction* acaoSair() const { return sair_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void montarFaixa();
    void mudarEntidade(int modo);
    void mudarCompetencia();
    void mudarGrupo();
    void dispor();

    AcoesPrincipal acoes_;
    QMap<QString, AbrirJanela> janelas_;
    QTabWidget* faixa_;
    QWidget* fundo_;
    QLabel* caption_;
    QLabel* unidade_;
    QLabel* exercicio_;
    QLabel* logo_;
    QList<QLabel*> paineis_;
    QMenu* menu_;
    QAction* mudarEntidade_;
    QAction* mudarExercicio_;
    QAction* mudarCompetencia_;
    QAction* mudarGrupo_;
    QAction* sair_;
    bool encerrando_ = false;
};

} // namespace tavrin
