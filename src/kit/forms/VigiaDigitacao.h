#pragma once
// Watches what the operator types on a page where a record is edited (a
// maintenance tab): a line edit typed into, a list or a box chosen, a memo
// written. What the program itself writes into the fields (a record shown,
// a code's name filled in) does not count. The page starts clean each time
// it is shown or hidden, and after a save that keeps it (limpar).
//
// A record whose fields are spread over several tabs is watched as one: a
// tab left for the next does not drop what was typed on it, and the window
// says when the record starts, is saved or dropped (limpar).
//
//   VigiaDigitacao vigia(paginaManutencao);  ...  if (vigia.alterado()) ...
//   new VigiaDigitacao({abaDotacao, abaInformacoes});  ...  vigia->limpar() on "Incluir"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <initializer_list>

class QWidget;

namespace tavrin {

class VigiaDigitacao : public QObject {
    Q_OBJECT
public:
    explicit VigiaDigitacao(QWidget* pagina);
    // The tabs of one record (the first one owns the watch).
    explicit VigiaDigitacao(std::initializer_list<QWidget*> paginas);

    QWidget* pagina() const { return paginas_.isEmpty() ? nullptr : paginas_.front().data(); }
    // Typed into while a page is shown, and not saved or left since.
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
    void vigiarCampos(QWidget* pagina);
    void marcar(QObject* campo)
    {
        if (!ignorados_.contains(campo))
            alterado_ = true;
    }

    QList<QPointer<QWidget>> paginas_;
    // One page: its showing or hiding starts a new record.
    bool limparAoMostrar_ = true;
    QSet<QObject*> vigiados_, ignorados_;
    bool alterado_ = false;
};

} // namespace tavrin
