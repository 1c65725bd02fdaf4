#pragma once
// SIGTERM and SIGINT (a session logging out, a service stopping, Ctrl+C in a
// terminal) asking the program to end: the handler only writes the signal's
// number into a pipe (the one thing a signal handler may safely do), and the
// event loop, reading that pipe, ends every loop that runs, the main window's
// and any dialog's, so that the program leaves main() the way it does when
// its main window closes, closing its databases on the way. A second signal
// of the same kind, if the program has not ended by then, ends it at once.
//
//   TerminoPorSinal termino;            // after the application object
//   ...
//   if (!termino.recebido()) app.exec(); // a signal that came before the loop
#include <QSocketNotifier>

#include <memory>

namespace tavrin {

class TerminoPorSinal {
public:
    TerminoPorSinal();
    ~TerminoPorSinal();
    TerminoPorSinal(const TerminoPorSinal&) = delete;
    TerminoPorSinal& operator=(const TerminoPorSinal&) = delete;

    // Whether a signal came, read now if no event loop has read it yet.
    bool recebido();

private:
    void ler();

    int canal_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> leitor_;
    bool recebido_ = false;
};

} // namespace tavrin
