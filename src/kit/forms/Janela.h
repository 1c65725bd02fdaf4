#pragma once
// The base of the system's dialogs: shown modally, brought to the front when
// shown, Enter moving to the next control, Escape and the window's close
// closing it (after asking, when typed changes are not saved yet). What a
// dialog owns (its data modules among them) is freed with it when it closes.
//
// A window whose records are typed on a maintenance page registers the page
// and its "Sair" once; leaving the page by "Sair", Escape or the window's
// close then asks before typed changes are dropped:
//
//   class TFrmX : public JanelaModal { ... };   TFrmX f(this); f.exibir();
//   paginaDeManutencao(manutencao, btnSair, [this] { mostrarLista(); });
//
// A record typed over several tabs registers them together
// (registroEmPaginas) and says when a record begins, is saved or dropped.
#include <QDialog>
#include <QRect>

#include <functional>
#include <initializer_list>

class QAbstractButton;

namespace tavrin {

// Escape over typed changes not saved yet.
inline const QString kMsgDescartarAlteracoes = QStringLiteral("Existem alterações não gravadas. Deseja descartá-las?");

// Where a top-level window of `tamanho` at `posicao` belongs on a screen
// whose available area is `area`: inside it, or, when larger, at its top-left
// corner (the title bar and the first fields in view).
QPoint posicaoNaTela(const QPoint& posicao, const QSize& tamanho, const QRect& area);

class JanelaModal : public QDialog {
    Q_OBJECT
public:
    explicit JanelaModal(QWidget* parent = nullptr);
    // Installs Enter-advances over every control (call once the controls exist)
    // and shows the dialog modally; it returns with the dialog hidden, even
    // when its loop was ended from outside.
    int exibir();

    // Typed changes not saved yet: by default, a field binder of the window
    // (Vinculador) wrote into a record still being edited. A window that
    // keeps its changes elsewhere answers for itself.
    virtual bool alteracoesPendentes() const;
    // "Sair": closes the window as Escape does, after asking when typed
    // changes are not saved yet (kMsgDescartarAlteracoes); kept open on No.
    void sair();
    // No changes pending, or the operator chose to discard them (the
    // question's default button, Enter, keeps them).
    bool descartarAlteracoes();

    // A page where one record is typed: what the operator types there counts
    // as a change not saved yet (alteracoesPendentes) until the page is shown
    // again, left or saved. Its "Sair" (`sair`, when given) runs `voltar`
    // only when nothing typed is pending or the operator chose to discard it.
    void paginaDeManutencao(QWidget* pagina, QAbstractButton* sair = nullptr, std::function<void()> voltar = {});
    // The tabs of one record, typed as one: what the operator types on any
    // of them counts as a change not saved yet while one of them is shown,
    // through moves from tab to tab, until the window says the record was
    // saved, dropped or begun anew (alteracoesGravadas).
    void registroEmPaginas(std::initializer_list<QWidget*> paginas);
    // What was typed on the maintenance pages is saved (or dropped by the
    // window's own button); the page stays for the next record.
    void alteracoesGravadas();
    // Fields of the maintenance pages typed into only to look a record up
    // (the commitment a cancellation is of): typing there is no change.
    void camposDeConsulta(std::initializer_list<QWidget*> campos);

protected:
    void showEvent(QShowEvent* e) override;
    // A window that grows while shown (the pages of a record joining its tabs
    // on "Incluir") would reach past the screen's edge where it stood.
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void manterNaTela();
};

} // namespace tavrin
