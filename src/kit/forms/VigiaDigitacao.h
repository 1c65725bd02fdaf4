#pragma once
// Watches what the operator types on a page where a record is edited (a
// maintenance tab): a line edit typed into, a list or a box chosen, a memo
// written. What the program itself writes into the fields (a record shown,
// a code's name filled in) does not count. The page starts clean each time
// it is shown or hidden, and after a save that keeps it (limpar).
//
//   VigiaDigitacao vigia(paginaManutencao);  ...  if (vigia.alterado()) ...
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace tavrin {

class VigiaDigitacao : public QObject {
    Q_OBJECT
public:
    explicit VigiaDigitacao(QWidget* pagina);

    QWidget* pagina() const { return pagina_; }
    // Typed into while the page is shown, and not saved or left since.
    bool alterado() const;
    void limpar() { alterado_ = false; }
    // A field typed into only to find what to show (a record's key looked
    // up): typing there is no change.
    void ignorar(QObject* campo) { ignorados_.insert(campo); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Fields made after the last look (a page that grows) are watched too.
    void vigiarCampos();
    void marcar(QObject* campo)
    {
        if (!ignorados_.contains(campo))
            alterado_ = true;
    }

    QPointer<QWidget> pagina_;
    QSet<QObject*> vigiados_, ignorados_;
    bool alterado_ = false;
};

} // namespace tavrin
