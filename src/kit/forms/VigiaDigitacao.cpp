/*
 * Keeps one flag saying whether the operator changed a field on the watched pages. vigiarCampos
 * connects the fields' signals to marcar, which raises the flag unless the field is ignored. The
 * event filter looks for new fields each time a page is shown or hidden, and with a single page
 * also lowers the flag then.
 */
#include "kit/forms/VigiaDigitacao.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace tavrin {

VigiaDigitacao::VigiaDigitacao(QWidget* pagina) : QObject(pagina), paginas_{pagina}
{
    pagina->installEventFilter(this);
    vigiarCampos();
}

// The list must hold at least one page, since the first is read at once as the parent. Moving
// between these tabs leaves the flag alone; limpar lowers it.
VigiaDigitacao::VigiaDigitacao(std::initializer_list<QWidget*> paginas)
    : QObject(*paginas.begin()), limparAoMostrar_(false)
{
    for (QWidget* p : paginas) {
        paginas_ << p;
        p->installEventFilter(this);
    }
    vigiarCampos();
}

bool VigiaDigitacao::alterado() const
{
    // A page its tab widget hides is not being edited, whatever was typed
    // before it was left; of a record's tabs, one shown is enough.
    if (!alterado_)
        return false;
    // isHidden() tells of the page's own hiding: a page left open in a window that is itself out
    // of sight still counts.
    for (const QPointer<QWidget>& p : paginas_)
        if (p && !p->isHidden())
            return true;
    return false;
}

bool VigiaDigitacao::eventFilter(QObject* objeto, QEvent* evento)
{
    // These two events tell of the page itself being shown or hidden, not of a window around it,
    // so hiding the whole window does not start a new record.
    if ((evento->type() == QEvent::ShowToParent || evento->type() == QEvent::HideToParent) &&
        std::any_of(paginas_.begin(), paginas_.end(), [objeto](const QPointer<QWidget>& p) { return p == objeto; })) {
        if (limparAoMostrar_)
            limpar();
        vigiarCampos();
    }
    return QObject::eventFilter(objeto, evento);
}

void VigiaDigitacao::vigiarCampos()
{
    for (const QPointer<QWidget>& p : paginas_)
        if (p)
            vigiarCampos(p);
}

void VigiaDigitacao::vigiarCampos(QWidget* pagina)
{
    // Answers true only the first time a field is met, so that repeated looks never connect it
    // twice. A destroyed field leaves both sets, or a new one made at the same address would pass
    // for watched or ignored.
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
    for (QLineEdit* e : pagina->findChildren<QLineEdit*>())
        if (novo(e))
            connect(e, &QLineEdit::textEdited, this, [this, e] { marcar(e); });
    for (QComboBox* c : pagina->findChildren<QComboBox*>())
        if (novo(c))
            connect(c, &QComboBox::activated, this, [this, c] { marcar(c); });
    // A plain push button is passed over before novo records it: pressing one changes no field.
    for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>())
        if (b->isCheckable() && novo(b))
            connect(b, &QAbstractButton::clicked, this, [this, b] { marcar(b); });
    // A memo's text set by the program starts a new undo history; typing
    // leaves something to undo.
    for (QPlainTextEdit* m : pagina->findChildren<QPlainTextEdit*>())
        if (novo(m))
            connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
                if (m->document()->isUndoAvailable())
                    marcar(m);
            });
    for (QTextEdit* m : pagina->findChildren<QTextEdit*>())
        if (novo(m))
            connect(m, &QTextEdit::textChanged, this, [this, m] {
                if (m->document()->isUndoAvailable())
                    marcar(m);
            });
}

} // namespace tavrin
