#pragma once
// A desktop calculator stand-in: while it lives, PATH holds only a folder
// whose name a shell would split ("com espaço;true"), with the named
// programs in it (none: no calculator installed). Each program, a script,
// writes how many arguments it got into a file of its own, which
// iniciada() waits for.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace tavrin::test {

class CalculadoraFalsa {
public:
    explicit CalculadoraFalsa(const QStringList& programas = {}) : pathAntes_(qgetenv("PATH"))
    {
        pasta_ = raiz_.filePath(QStringLiteral("com espaço;true"));
        QDir().mkpath(pasta_);
        for (const QString& p : programas) {
            QFile f(caminho(p));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\nprintf '%s' \"$#\" > \"$0.iniciado\"\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(pasta_));
    }
    ~CalculadoraFalsa() { qputenv("PATH", pathAntes_); }
    CalculadoraFalsa(const CalculadoraFalsa&) = delete;
    CalculadoraFalsa& operator=(const CalculadoraFalsa&) = delete;

    QString caminho(const QString& programa) const { return pasta_ + u'/' + programa; }
    // The arguments the program got once it ran ("0"); empty when it did not
    // run within ten seconds.
    QString iniciada(const QString& programa) const
    {
        QFile marca(caminho(programa) + QStringLiteral(".iniciado"));
        const QDeadlineTimer prazo(10000);
        while (!(marca.exists() && marca.size() > 0) && !prazo.hasExpired())
            QThread::msleep(20);
        return marca.open(QIODevice::ReadOnly) ? QString::fromUtf8(marca.readAll()) : QString();
    }

private:
    QByteArray pathAntes_;
    QTemporaryDir raiz_;
    QString pasta_;
};

} // namespace tavrin::test
