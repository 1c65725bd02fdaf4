#include "shell/ConferenciaBanco.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Servico.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace tavrin {

QString NomeProgramaConferencia()
{
#ifdef Q_OS_WIN
    return QStringLiteral("tavrin-conferir-banco.exe");
#else
    return QStringLiteral("tavrin-conferir-banco");
#endif
}

QString ProgramaConferencia()
{
    if (QCoreApplication::instance()) {
        const QString aoLado = QCoreApplication::applicationDirPath() + u'/' + NomeProgramaConferencia();
        if (QFileInfo(aoLado).isExecutable())
            return aoLado;
    }
    return QStringLiteral(TAVRIN_CONFERIR_BANCO_DEFAULT);
}

QString ConferirBancoAno(const QString& arquivo)
{
    try {
        const QStringList erros = db::validacaoCompleta(QString(), arquivo);
        if (!erros.isEmpty())
            return erros.join(u'\n');
        db::Database banco;
        banco.connect(arquivo);
        db::Query tabelas(banco);
        tabelas.setSql(QStringLiteral(R"(select trim(RDB$RELATION_NAME) from RDB$RELATIONS
where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null and RDB$RELATION_TYPE = 0
order by RDB$RELATION_NAME)"));
        tabelas.open();
        QStringList nomes;
        for (; !tabelas.eof(); tabelas.next())
            nomes << tabelas.field(0).asString();
        tabelas.close();
        // Counting visits every record version of the table.
        for (const QString& nome : nomes)
            banco.value(QStringLiteral("select count(*) from \"%1\"").arg(QString(nome).replace(u'"', "\"\"")));
        banco.disconnect();
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

ResultadoConferencia ConferirEmOutroProcesso(const QString& arquivo, int tempoMs, const QString& programa)
{
    using E = ResultadoConferencia::Estado;
    QProcess p;
    p.setProgram(programa);
    p.setArguments({arquivo});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted())
        return {E::NaoConferido, QStringLiteral("o programa de conferência não pôde ser iniciado (") + programa + u')'};
    if (!p.waitForFinished(tempoMs)) {
        p.kill();
        p.waitForFinished();
        return {E::NaoConferido, QStringLiteral("a conferência do banco de dados excedeu o tempo máximo")};
    }
    const QString saida = QString::fromUtf8(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit)
        return {E::Danificado, QStringLiteral("a conferência do banco de dados foi interrompida") +
                                   (saida.isEmpty() ? QString() : QStringLiteral(": ") + saida)};
    if (p.exitCode() != 0)
        return {E::Danificado, saida.isEmpty() ? QStringLiteral("o banco de dados não passou na conferência") : saida};
    return {};
}

} // namespace tavrin
