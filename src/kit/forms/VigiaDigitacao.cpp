#include "kit/forms/VigiaDigitacao.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavrin {

VigiaDigitacao::VigiaDigitacao(QWidget* pagina) : QObject(pagina), pagina_(pagina)
{
    pagina->installEventFilter(this);
    vigiarCampos();
}

bool VigiaDigitacao::alterado() const
{
    // A page its tab widget hides is not being edited, whatever was typed
    // before it was left.
    return alterado_ && pagina_ && !pagina_->isHidden();
}

bool VigiaDigitacao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == pagina_ && (evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent)) {
        limpar();
        vigiarCampos();
    }
    return QObject::eventFilter(objeto, evento);
}

void VigiaDigitacao::vigiarCampos()
{
    if (!pagina_)
        return;
    auto novo = [this](QObject* o) {
        if (vigiados_.contains(o))
            return false;
        vigiados_.insert(o);
        connect(o, &QObject::destroyed, this, [this, o] {
            vigiados_.remove(o);
            ignorados_.remove(o);
        });
        return true;
    };
    // textEdited, activated and clicked come from the operator only.
    for (QLineEdit* e : pagina_->findChildren<QLineEdit*>())
        if (novo(e))
            connect(e, &QLineEdit::textEdited, this, [this, e] { marcar(e); });
    for (QComboBox* c : pagina_->findChildren<QComboBox*>())
        if (novo(c))
            connect(c, &QComboBox::activated, this, [this, c] { marcar(c); });
    for (QAbstractButton* b : pagina_->findChildren<QAbstractButton*>())
        if (b->isCheckable() && novo(b))
            connect(b, &QAbstractButton::clicked, this, [this, b] { marcar(b); });
    // A memo's text set by the program starts a new undo history; typing
    // leaves something to undo.
    for (QPlainTextEdit* m : pagina_->findChildren<QPlainTextEdit*>())
        if (novo(m))
            connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
                if (m->document()->isUndoAvailable())
                    marcar(m);
            });
    for (QTextEdit* m : pagina_->findChildren<QTextEdit*>())
        if (novo(m))
            connect(m, &QTextEdit::textChanged, this, [this, m] {
                if (m->document()->isUndoAvailable())
                    marcar(m);
            });
}

} // namespace tavrin
