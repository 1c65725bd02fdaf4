/*
 * Reads the journal table TBLANCONTABIL back for the tests and supplies the codes and amounts they
 * compare with. One reader maps rows to LinhaDiario in NUMERO order, and the pairing and filtering
 * helpers work on that vector, so they rely on its order. Another returns the raw rows for
 * whole-journal comparison. Apart from these, the list of expense natures is gathered from CSV
 * files on disk, and comes back empty when no folder is found.
 */
#include "DiarioTeste.h"

#include "db/Database.h"
#include "db/Query.h"

#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace tavrin::test {

// Works in whole cents, with no floating point: "12.5" pads its decimals to "50" and gives 1250.
// The sign is taken off first and put back at the end, because "-0.05" has a whole part of 0 that
// could not carry it.
Currency moeda(const char* texto)
{
    const QString t = QString::fromLatin1(texto);
    const bool negativo = t.startsWith(u'-');
    const QStringList partes = t.mid(negativo ? 1 : 0).split(u'.');
    const long long centavos =
        partes[0].toLongLong() * 100 + (partes.size() > 1 ? partes[1].leftJustified(2, u'0').toLongLong() : 0);
    return Currency::fromCents(negativo ? -centavos : centavos);
}

// The condition goes in before the order by, so it must be a complete where clause or empty.
std::vector<LinhaDiario> linhasDiario(db::Database& banco, const QString& condicao)
{
    db::Query q(banco);
    // `condicao` is a fixed text of the tests.
    q.setSql(QStringLiteral("select * from TBLANCONTABIL ") + condicao + QStringLiteral(" order by NUMERO"));
    q.open();
    std::vector<LinhaDiario> r;
    for (; !q.eof(); q.next()) {
        auto s = [&](const char* c) { return q.field(QString::fromLatin1(c)).asString(); };
        LinhaDiario l;
        l.NUMERO = q.field(QStringLiteral("NUMERO")).asInteger();
        l.CONTABIL = s("CONTABIL");
        l.DATA = q.field(QStringLiteral("DATA")).asDate();
        l.TIPO = q.field(QStringLiteral("TIPO")).asInt();
        l.TPMOVIMENTO = q.field(QStringLiteral("TPMOVIMENTO")).asInt();
        l.DC = q.field(QStringLiteral("DC")).asInt();
        l.HISTORICO = s("HISTORICO");
        l.REFERENCIA = s("REFERENCIA");
        l.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
        l.EXTRA = s("EXTRA");
        l.MMAA = s("MMAA");
        l.PAR = q.field(QStringLiteral("PAR")).asInt();
        l.UND_GESTORA = s("UND_GESTORA");
        l.DIARIO_FIN = q.field(QStringLiteral("DIARIO_FIN")).asInteger();
        l.CLASSIFIC_DO = s("CLASSIFIC_DO");
        // A null leaves the member at its initial value instead of being read as a number.
        if (!q.field(QStringLiteral("PCONTAS_EXTRA")).isNull())
            l.PCONTAS_EXTRA = q.field(QStringLiteral("PCONTAS_EXTRA")).asInt();
        l.MSC_PO = s("MSC_PO");
        l.MSC_FP = s("MSC_FP");
        l.MSC_DC = s("MSC_DC");
        l.MSC_FR = s("MSC_FR");
        l.MSC_CF = s("MSC_CF");
        l.MSC_ND = s("MSC_ND");
        l.MSC_FS = s("MSC_FS");
        l.MSC_AI = s("MSC_AI");
        r.push_back(l);
    }
    return r;
}

// Every column is selected, so comparing two results also shows a change in a field that
// LinhaDiario lacks.
std::vector<std::vector<db::Value>> diarioCompleto(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select * from TBLANCONTABIL order by NUMERO"));
    q.open();
    return q.takeRows();
}

// Takes the lines two by two: accounts A, B, C, D give "A/B C/D", and an odd last line is left
// out. Writing the bound as i + 1 keeps an empty vector from wrapping the unsigned size.
QString contas(const std::vector<LinhaDiario>& linhas)
{
    QStringList r;
    for (std::size_t i = 0; i + 1 < linhas.size(); i += 2)
        r << linhas[i].CONTABIL + u'/' + linhas[i + 1].CONTABIL;
    return r.join(u' ');
}

std::vector<LinhaDiario> doDiario(const std::vector<LinhaDiario>& linhas, long long diario)
{
    std::vector<LinhaDiario> r;
    for (const LinhaDiario& l : linhas)
        if (l.DIARIO_FIN == diario)
            r.push_back(l);
    return r;
}

// The federal expense-nature tables: the folder named by TAVRIN_REFERENCIA,
// else the shared one above the checkout.
static QString pastaNaturezasDespesa()
{
    const QString env = qEnvironmentVariable("TAVRIN_REFERENCIA");
    if (!env.isEmpty())
        return env + QStringLiteral("/despesa/");
    for (const QString& r :
         {QStringLiteral("/../shared/reference/despesa/"), QStringLiteral("/../../shared/reference/despesa/")})
        if (QFileInfo::exists(sourceDir() + r))
            return sourceDir() + r;
    return {};
}

// Every element row (and sub-element row) of every edition: the eight
// digits CGMMEESS, elements other than 00.
QStringList naturezasComElemento()
{
    QSet<QString> codigos;
    const QString pasta = pastaNaturezasDespesa();
    if (pasta.isEmpty())
        return {};
    for (const QFileInfo& arquivo : QDir(pasta).entryInfoList({QStringLiteral("natureza_despesa_ND_*.csv")})) {
        QFile f(arquivo.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QStringList c = linha.split(u';');
            // The code is the sixth column: 33903000 has element 30 and stays, 33900000 has 00 and
            // is dropped.
            if (c.size() < 6 || c[5].trimmed().size() != 8 || c[5].trimmed().mid(4, 2) == u"00")
                continue;
            codigos.insert(c[5].trimmed());
        }
    }
    // Modality 71 (transfers to public consortia) books any element alike:
    // every element of the table once more under it.
    QSet<QString> consorcio;
    // For example, 33903014 adds 33713000. A second set is filled because inserting into the one
    // being iterated could invalidate the loop.
    for (const QString& c : std::as_const(codigos))
        consorcio.insert(c.left(2) + QStringLiteral("71") + c.mid(4, 2) + QStringLiteral("00"));
    codigos.unite(consorcio);
    QStringList r(codigos.begin(), codigos.end());
    // QSet has no fixed order, so sorting makes the list repeatable.
    r.sort();
    return r;
}

} // namespace tavrin::test
