#pragma once
// A small HTTP server on 127.0.0.1 for the import tests: answers each GET
// with the body registered for its path and query (404 otherwise), from its
// own thread, since the download blocks the test's thread.
#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::test {

class ServidorHttpTeste {
public:
    ServidorHttpTeste()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        fio_ = std::thread([this] { atender(); });
    }
    ~ServidorHttpTeste()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        fio_.join();
    }

    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta_); }
    // The body answered for "/path?query".
    void responder(const QString& alvo, const QByteArray& corpo)
    {
        std::lock_guard<std::mutex> l(m_);
        respostas_[alvo.toUtf8()] = corpo;
    }
    std::vector<QByteArray> pedidos() const
    {
        std::lock_guard<std::mutex> l(m_);
        return pedidos_;
    }

private:
    void atender()
    {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray pedido;
            char buf[4096];
            while (!pedido.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                pedido.append(buf, n);
            }
            const QByteArray alvo = pedido.split(' ').value(1);
            QByteArray resposta;
            {
                std::lock_guard<std::mutex> l(m_);
                pedidos_.push_back(alvo);
                const auto it = respostas_.find(alvo);
                const QByteArray corpo = it == respostas_.end() ? QByteArray("nao encontrado") : it->second;
                resposta = (it == respostas_.end() ? QByteArray("HTTP/1.1 404 Not Found\r\n")
                                                   : QByteArray("HTTP/1.1 200 OK\r\n")) +
                           "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                           QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
            }
            qsizetype enviado = 0;
            while (enviado < resposta.size()) {
                const ssize_t n =
                    ::send(c, resposta.constData() + enviado, size_t(resposta.size() - enviado), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                enviado += n;
            }
            ::close(c);
        }
    }

    int fd_ = -1;
    int porta_ = 0;
    std::thread fio_;
    mutable std::mutex m_;
    std::map<QByteArray, QByteArray> respostas_;
    std::vector<QByteArray> pedidos_;
};

} // namespace tavrin::test
