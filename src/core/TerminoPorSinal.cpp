#include "core/TerminoPorSinal.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr int kSinais[] = {SIGTERM, SIGINT};

// The pipe's writing end, for the handler.
volatile int g_escrita = -1;

// Only async-signal-safe calls: write() and sigaction().
void aoReceber(int sinal)
{
    const int salvo = errno;
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_escrita, &c, 1);
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    ::sigaction(sinal, &padrao, nullptr);
    errno = salvo;
}

} // namespace

TerminoPorSinal::TerminoPorSinal()
{
    if (::pipe2(canal_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_escrita = canal_[1];
    leitor_ = std::make_unique<QSocketNotifier>(canal_[0], QSocketNotifier::Read);
    QObject::connect(leitor_.get(), &QSocketNotifier::activated, [this] { ler(); });
    struct sigaction a {};
    a.sa_handler = aoReceber;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    for (int s : kSinais)
        ::sigaction(s, &a, nullptr);
}

TerminoPorSinal::~TerminoPorSinal()
{
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    for (int s : kSinais)
        ::sigaction(s, &padrao, nullptr);
    leitor_.reset();
    g_escrita = -1;
    for (int fd : canal_)
        if (fd >= 0)
            ::close(fd);
}

bool TerminoPorSinal::recebido()
{
    if (!recebido_)
        ler();
    return recebido_;
}

void TerminoPorSinal::ler()
{
    char c;
    bool veio = false;
    while (canal_[0] >= 0 && ::read(canal_[0], &c, 1) == 1)
        veio = true;
    if (!veio || recebido_)
        return;
    recebido_ = true;
    // Every event loop running ends, and the ones the closing code opens
    // end at once, until main() leaves.
    QCoreApplication::exit(0);
}

} // namespace tavrin
