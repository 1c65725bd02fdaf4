#include "kit/forms/SaidaCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace tavrin {

namespace {

// Swallows the focus-out of a control that never had the focus.
class EngolirSaida : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* evento) override { return evento->type() == QEvent::FocusOut; }
};

class SaidaCampo : public QObject {
public:
    SaidaCampo(QLineEdit* campo, std::function<void()> conferir, std::function<bool()> semConferir)
        : QObject(campo), campo_(campo), conferir_(std::move(conferir)), semConferir_(std::move(semConferir))
    {
        campo->installEventFilter(this);
        // Enter (which the windows turn into editingFinished before moving
        // on), Return and a value put by a search leave through here too.
        // The edit reports one too when another window on the screen takes
        // the activation (a message box the save opens): no leaving, the
        // cursor stays. A search closed before putting its value is gone
        // from the screen.
        connect(campo, &QLineEdit::editingFinished, this, [this] {
            if (QWidget* ativa = QApplication::activeWindow(); ativa && ativa != campo_->window() && ativa->isVisible())
                return;
            disparar();
        });
        // A new text, typed or put, is checked again on the next leaving.
        connect(campo, &QLineEdit::textChanged, this, [this] {
            if (!correndo_)
                feito_ = false;
        });
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (alvo != campo_)
            return false;
        if (evento->type() == QEvent::FocusIn) {
            dentro_ = true;
            feito_ = false;
        } else if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
            // A popup of the edit or a message box over the window: the
            // operator is still in the field.
            if (razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason)
                return false;
            // The focus handed on by a check that put it back elsewhere,
            // before this edit ever had it: no leaving of this edit. Nor is
            // a focus that goes nowhere (the window closing or destroyed).
            if (!dentro_ || !QApplication::focusWidget())
                return false;
            dentro_ = false;
            // While the check runs, the control the operator was going to
            // has not had the focus yet: a check that puts the focus back
            // here takes it from that control without a leaving of its own
            // (its own checks on leaving do not run).
            QPointer<QWidget> indo = QApplication::focusWidget();
            EngolirSaida engolir;
            if (indo)
                indo->installEventFilter(&engolir);
            disparar();
            if (indo)
                indo->removeEventFilter(&engolir);
            // The check put the focus back here: this leaving is over, and
            // the edit keeps its cursor.
            if (campo_->hasFocus())
                return true;
        }
        return false;
    }

private:
    void disparar()
    {
        if (correndo_ || feito_)
            return;
        feito_ = true;
        if (semConferir_ && semConferir_())
            return;
        correndo_ = true;
        conferir_();
        correndo_ = false;
    }

    QLineEdit* campo_;
    std::function<void()> conferir_;
    std::function<bool()> semConferir_;
    bool dentro_ = false;   // the edit has the focus
    bool feito_ = false;    // this visit's check ran
    bool correndo_ = false; // inside the check
};

} // namespace

bool indoParaBotao()
{
    return qobject_cast<const QAbstractButton*>(QApplication::focusWidget()) &&
           (QApplication::mouseButtons() & Qt::LeftButton);
}

void aoSairDoCampo(QLineEdit* campo, std::function<void()> conferir, std::function<bool()> semConferir)
{
    new SaidaCampo(campo, std::move(conferir), std::move(semConferir));
}

} // namespace tavrin
