#pragma once
// What the government files' windows share: the output folder (where it
// starts, and the folder dialog that asks again while the folder chosen does
// not exist) and the naming of their controls.
#include <QString>
#include <optional>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace tavrin {

// "\\TSCLIENT\" + the generation path in terminal-service mode, else the
// installation's folder (PastaPrograma).
QString pastaGeracaoInicial();
// The widget under the name tests find it by.
template <class W>
W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The folder chosen; nullopt when the dialog is closed without one.
std::optional<QString> escolherPastaGeracao(const QString& atual);

// The SAGRES windows ask once: the folder chosen, nullopt when the dialog is
// closed without one; a path that is not a folder is refused with "Informe
// um local válido" and `recusada` set (the window then closes).
std::optional<QString> escolherPastaSagres(bool& recusada);

// The form's folder row: the read-only box "Edit1" starting at
// pastaGeracaoInicial() and its "..." button "BitBtn1" that asks for
// another folder. Answers the box.
QLineEdit* linhaPastaGeracao(QWidget* dono, QFormLayout* form, const QString& rotulo);

// A gauge at 0 named `nome` in its box titled `titulo`, added to `raiz`.
QProgressBar* barraProgresso(QWidget* dono, QBoxLayout* raiz, const QString& titulo, const char* nome);

} // namespace tavrin
