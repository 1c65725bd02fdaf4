#pragma once
// The main window: the working context on show (unit, year, logo, status
// panels) and the application menu with the changes of unit, year,
// competência and work group.
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;

namespace tavrin {

class FrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPrincipal(QWidget* parent = nullptr);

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
    void mudarEntidade(int modo);
    void mudarCompetencia();
    void mudarGrupo();
    void dispor();

    QWidget* fundo_;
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
