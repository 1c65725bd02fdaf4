#pragma once
// The program's application object: an error thrown inside any window's
// event handler (a button's click, a typed key) is caught here and shown as
// a message, and the window it came from stays open. Qt cannot carry an
// exception across its event loop, so without this one error ends the
// program and loses the operator's unsaved work. What the handler had begun
// in the database is undone by its transaction, which rolls back when the
// error leaves it. A field refused by its edit (RecusaDeCampo) is a
// warning naming the field, with the cursor put there.
//
// It also keeps Alt with a letter from typing: that is a shortcut, and when
// no control of the window answers to it, an edit or a list takes nothing
// (the letter would land in the field the cursor is in, turned upper case in
// the upper-case edits).
//
//   Aplicacao app(argc, argv);   // instead of QApplication, in main() and in window tests
#include <QApplication>

#include <exception>

namespace tavrin {

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The text the operator sees for an error that reached the guard.
QString textoDoErro(std::exception_ptr erro);

} // namespace tavrin
