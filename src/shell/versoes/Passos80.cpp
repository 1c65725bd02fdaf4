// Step to version 80: the standard accounting-event rules shipped with the
// system (TBEVENTO_CONTABIL_PADRAO.sql, which a new year database loads with
// its reference tables) reach the years created before them. A year keeps
// every rule it has, shipped or the user's: only the rules it lacks are
// added, a rule being its event, reference and two accounts. A rule takes the
// code the file gives it or, when the year already uses that code, a code
// above every code of the year and of the file. A rule naming an account the
// year's chart lacks (a chart of another edition put in by the user) is left
// out: the chart's key would refuse it and keep the year from opening.
#include "shell/versoes/Passos.h"

#include <QRegularExpression>
#include <algorithm>

namespace tavrin::versoes {

namespace {

const QString kArquivoRegras = QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql");

struct RegraArquivo {
    int codigo = 0;
    int evento = 0;
    QByteArray debito, credito, referencia, datacad;
};

// The rules of the file, one insert a line.
std::vector<RegraArquivo> regrasDoArquivo(const QString& texto)
{
    static const QRegularExpression valores(QStringLiteral(
        R"(SELECT (\d+), (\d+), '(\d{9})', '(\d{9})', '(\d{1,10})', 'S', '(\d{4}-\d\d-\d\d)', 'IMPO' FROM)"));
    std::vector<RegraArquivo> regras;
    int numero = 0;
    for (const QString& linha : texto.split(u'\n')) {
        ++numero;
        if (linha.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch m = valores.match(linha);
        if (!m.hasMatch())
            throw FalhaPasso(QStringLiteral("%1, linha %2: regra fora do formato").arg(kArquivoRegras).arg(numero));
        regras.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toLatin1(),
                          m.captured(4).toLatin1(), m.captured(5).toLatin1(), m.captured(6).toLatin1()});
    }
    return regras;
}

void inserirRegrasPadrao(Atualizador& a, db::Transaction& t, const std::vector<RegraArquivo>& regras)
{
    // Codes for the rules whose own code the year uses: above every code of
    // the year and of the file, so that no later rule of the file meets them.
    int proximo = a.valor(t, QStringLiteral("select coalesce(max(CODIGO), 0) from TBEVENTO_CONTABIL")).asInt();
    for (const RegraArquivo& r : regras)
        proximo = std::max(proximo, r.codigo);
    for (const RegraArquivo& r : regras) {
        const db::Params regra{{"evento", r.evento},
                               {"ref", QString::fromLatin1(r.referencia)},
                               {"deb", QString::fromLatin1(r.debito)},
                               {"cred", QString::fromLatin1(r.credito)}};
        if (a.valor(t,
                    QStringLiteral("select count(*) from TBEVENTO_CONTABIL where EVENTO = :evento and "
                                   "REFERENCIA = :ref and CONTA_DEB = :deb and CONTA_CRED = :cred"),
                    regra)
                .asInt() > 0)
            continue;
        if (a.valor(t,
                    QStringLiteral("select count(distinct CODIGO) from TBCONTABIL_PCASP where CODIGO in "
                                   "(:deb, :cred)"),
                    {{"deb", QString::fromLatin1(r.debito)}, {"cred", QString::fromLatin1(r.credito)}})
                .asInt() < (r.debito == r.credito ? 1 : 2))
            continue;
        int codigo = r.codigo;
        if (a.valor(t, QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO = :c"), {{"c", codigo}})
                .asInt() > 0)
            codigo = ++proximo;
        inserirRegra(a, t,
                     {codigo, r.evento, r.debito.constData(), r.credito.constData(), r.referencia.constData(),
                      r.datacad.constData()});
    }
}

bool passo80(db::Database& banco)
{
    Atualizador a(banco);
    const std::vector<RegraArquivo> regras = regrasDoArquivo(a.textoScript(kArquivoRegras));
    a.concluir(80, [&](db::Transaction& t) { inserirRegrasPadrao(a, t, regras); });
    return true;
}

} // namespace

void registrarPassos80(std::map<int, PassoVersao>& p)
{
    p[80] = passo80;
}

} // namespace tavrin::versoes
