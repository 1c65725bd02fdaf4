/*
 * Cuts a script into statements and runs them one after another. splitScript() reads isql syntax
 * character by character, while scriptLines() takes one statement per line; both hand their list
 * to runAll(), which stops at the first error. The overloads differ in the transaction they pass
 * on: with none, the database runs each statement by itself. The isql-only commands are filtered
 * out for scripts but not for line files, where a COMMIT line is sent to the server.
 */
#include "db/Script.h"

#include "db/Database.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrin::db {

namespace {

// "SET TERM x" (the old terminator already cut off): answers the new one.
bool isSetTerm(const QString& stmt, QString* term)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(stmt);
    if (!m.hasMatch())
        return false;
    *term = m.captured(1);
    return true;
}

} // namespace

QStringList splitScript(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = script.size();
    // Closes the statement gathered in cur; empty ones (two terminators in a row) vanish. A SET
    // TERM changes the terminator for the text after it and is not listed: "SET TERM ^ ;" arrives
    // here as "SET TERM ^" and makes "^" the terminator.
    auto flush = [&] {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        QString newTerm;
        if (isSetTerm(s, &newTerm)) {
            term = newTerm;
            return;
        }
        out.append(s);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // Quoted text is copied whole, so terminators and comment marks inside it do not count. A
        // doubled quote stays inside: 'd''agua; x' is one literal. Without a closing quote the
        // rest of the script is taken.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            cur += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            // Goes on at the line break, not after it, so the words on either side of the comment
            // stay apart.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            cur += u' ';
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += term.size();
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    // The last statement may lack its terminator.
    flush();
    return out;
}

namespace {

// Expects a trimmed statement without comments, as splitScript() gives. SET is matched by its
// second word, so "SET NAMES UTF8" is skipped but "SET GENERATOR G TO 1" reaches the server.
bool skipped(const QString& stmt)
{
    static const QRegularExpression commit(QStringLiteral(R"(^(COMMIT|COMMIT\s+WORK)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression set(
        QStringLiteral(R"(^SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|STATS|PLAN|COUNT|HEADING|BAIL|WARNINGS)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return commit.match(stmt).hasMatch() || set.match(stmt).hasMatch();
}

// isqlCommands: skip what only isql understands (COMMIT, SET ...); the line files send every line as it stands.
int runAll(Database& db, const QStringList& stmts, Transaction* t = nullptr, bool isqlCommands = true)
{
    int ran = 0;
    for (const QString& s : stmts) {
        if (isqlCommands && skipped(s))
            continue;
        try {
            if (t)
                db.executeRaw(s, *t);
            else
                db.executeRaw(s);
        } catch (const DbError& e) {
            // The codes of the first error are passed on, so a caller can still tell errors apart
            // by number.
            throw DbError(e.message() + QStringLiteral("\nComando: ") + s, e.sqlCode(), e.codes(), s);
        }
        ++ran;
    }
    return ran;
}

QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QStringList scriptLines(const QString& text)
{
    QStringList stmts;
    for (QString line : text.split(u'\n')) {
        // The file is read as bytes, without translating line ends, so the CR of a CR LF is still
        // here.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Only a terminator is cut: Firebird takes one statement without it.
        qsizetype fim = line.size();
        // Cannot run past the start, because blank lines were skipped above. "DELETE FROM T;  "
        // becomes "DELETE FROM T"; a line without a final ';' keeps its trailing blanks.
        while (fim > 0 && line.at(fim - 1).isSpace())
            --fim;
        if (line.at(fim - 1) == u';')
            line.truncate(fim - 1);
        stmts.append(line);
    }
    return stmts;
}

} // namespace

int runScript(Database& db, const QString& script)
{
    return runAll(db, splitScript(script));
}
int runScriptFile(Database& db, const QString& path)
{
    return runScript(db, readScript(path));
}
int runScriptLines(Database& db, const QString& text)
{
    return runAll(db, scriptLines(text), nullptr, false);
}

int runScript(Database& db, const QString& script, Transaction& t)
{
    return runAll(db, splitScript(script), &t);
}
int runScriptFile(Database& db, const QString& path, Transaction& t)
{
    return runScript(db, readScript(path), t);
}
int runScriptLines(Database& db, const QString& text, Transaction& t)
{
    return runAll(db, scriptLines(text), &t, false);
}

} // namespace tavrin::db
