#include "core/Download.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>
#include <memory>
#include <stdexcept>

namespace tavrin {

namespace {

struct Alvo {
    QFile* file;
    bool writeFailed = false;
};

size_t escrever(char* data, size_t size, size_t n, void* user)
{
    auto* alvo = static_cast<Alvo*>(user);
    const qint64 len = static_cast<qint64>(size * n);
    if (alvo->file->write(data, len) != len) {
        alvo->writeFailed = true;
        return 0;
    }
    return size * n;
}

} // namespace

bool BaixarArquivoUrl(const QString& url, const QString& destino, int timeoutSegundos)
{
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado)
        return false;

    // Written beside the destination and renamed once complete, so a failed
    // download never leaves a partial or empty file for the callers to read.
    const QString parcial = destino + QStringLiteral(".part");
    QFile file(parcial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot create " + parcial.toStdString());

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        file.remove();
        return false;
    }
    const QByteArray u = url.toUtf8();
    const QByteArray agent = QCoreApplication::instance()
                                 ? QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8()
                                 : QByteArrayLiteral("tavrin");
    Alvo alvo{&file};
    curl_easy_setopt(curl.get(), CURLOPT_URL, u.constData());
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(timeoutSegundos));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, escrever);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &alvo);
    static const char* const semCache[] = {"Cache-Control: no-cache", "Pragma: no-cache"};
    curl_slist* headers = nullptr;
    for (const char* h : semCache)
        headers = curl_slist_append(headers, h);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl.get());
    curl_slist_free_all(headers);
    file.close();

    if (alvo.writeFailed) {
        QFile::remove(parcial);
        throw std::runtime_error("cannot write " + destino.toStdString());
    }
    if (rc != CURLE_OK) {
        QFile::remove(parcial);
        return false;
    }
    QFile::remove(destino);
    if (!QFile::rename(parcial, destino)) {
        QFile::remove(parcial);
        throw std::runtime_error("cannot write " + destino.toStdString());
    }
    return true;
}

} // namespace tavrin
