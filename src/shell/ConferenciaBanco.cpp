#include "shell/ConferenciaBanco.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Servico.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>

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

namespace {

// "41 erros (12 em páginas de dados, 29 em páginas de índice)".
QString descreverContagens(const db::ResultadoValidacao& v, bool erros)
{
    const qint64 total = erros ? v.erros() : v.avisos();
    QStringList partes;
    for (const db::ContagemValidacao& c : v.porTipo)
        if (const qint64 n = erros ? c.erros : c.avisos; n > 0)
            partes << QStringLiteral("%1 em %2").arg(n).arg(db::rotuloTipoValidacao(c.tipo));
    const QString nome = erros ? (total == 1 ? QStringLiteral("erro") : QStringLiteral("erros"))
                               : (total == 1 ? QStringLiteral("aviso") : QStringLiteral("avisos"));
    return QStringLiteral("%1 %2 (%3)").arg(total).arg(nome, partes.join(QStringLiteral(", ")));
}

// "60 minutos", "1 segundo": a time limit as the operator reads it.
QString duracao(int ms)
{
    const bool minutos = ms >= 60000 && ms % 60000 == 0;
    const int n = minutos ? ms / 60000 : std::max(1, (ms + 999) / 1000);
    return QString::number(n) + u' ' +
           (minutos ? (n == 1 ? QStringLiteral("minuto") : QStringLiteral("minutos"))
                    : (n == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos")));
}

} // namespace

ResultadoConferencia ConferirBancoAno(const QString& arquivo)
{
    using E = ResultadoConferencia::Estado;
    try {
        db::ResultadoValidacao v = db::validacaoCompleta(QString(), arquivo);
        // A write cut short leaves back versions of the rows it changed on
        // pages the pointer page does not list yet (a page is written before
        // the pointer page that lists it): the engine counts them as errors
        // of the pointer pages, and collecting the versions of the
        // transaction that never committed, which the engine does on its own
        // in use, takes them away. It is done here, before the program
        // attaches; what it leaves is damage.
        QString recolhidos;
        if (v.errosSoDe(db::TipoValidacao::Ponteiros)) {
            recolhidos = descreverContagens(v, true);
            db::sweepServico(QString(), arquivo);
            v = db::validacaoCompleta(QString(), arquivo);
        }
        if (v.erros() > 0) {
            QString motivo = QStringLiteral("a validação do banco de dados encontrou ") + descreverContagens(v, true);
            if (v.avisos() > 0)
                motivo += QStringLiteral(" e ") + descreverContagens(v, false);
            return {E::Danificado, motivo, {}};
        }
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
        QString avisos = v.avisos() > 0 ? descreverContagens(v, false) : QString();
        if (!recolhidos.isEmpty())
            avisos = recolhidos + QStringLiteral(", desfeitos pela limpeza das alterações que ficaram sem confirmar") +
                     (avisos.isEmpty() ? QString() : QStringLiteral(", e ") + avisos);
        return {E::Sao, {}, avisos};
    } catch (const std::exception&) {
        // The engine's own text names its internals; the operator is told
        // what it means for the file.
        return {E::Danificado,
                QStringLiteral("o banco de dados não pôde ser lido até o fim pela conferência (está danificado ou em "
                               "uso por outro programa)"),
                {}};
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
        return {
            E::NaoConferido, QStringLiteral("o programa de conferência não pôde ser iniciado (") + programa + u')', {}};
    if (!p.waitForFinished(tempoMs)) {
        p.kill();
        p.waitForFinished();
        return {E::NaoConferido,
                QStringLiteral("a conferência do banco de dados passou de %1 sem terminar e foi interrompida")
                    .arg(duracao(tempoMs)),
                {}};
    }
    const QString saida = QString::fromUtf8(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit)
        return {E::Danificado,
                QStringLiteral("a conferência do banco de dados foi interrompida") +
                    (saida.isEmpty() ? QString() : QStringLiteral(": ") + saida),
                {}};
    if (p.exitCode() == kSaidaConferenciaComAvisos)
        return {E::Sao, {}, saida};
    if (p.exitCode() != kSaidaConferenciaSao)
        return {
            E::Danificado, saida.isEmpty() ? QStringLiteral("o banco de dados não passou na conferência") : saida, {}};
    return {};
}

} // namespace tavrin
