#include "accounting/lancamentos/ConferenciaDiario.h"

#include "core/Currency.h"
#include "db/Query.h"

#include <QDate>
#include <QHash>
#include <map>
#include <set>

namespace tavrin {

namespace {

constexpr long long kBloco = 1000000;

const QString kSqlBlocos =
    QStringLiteral(R"(select distinct cast(NUMERO / 1000000 as bigint) from TBLANCONTABIL order by 1)");
const QString kSqlLinhasDoBloco = QStringLiteral(R"(
select NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, DC, VALOR, MMAA, PAR, UND_GESTORA, DIARIO_FIN
  from TBLANCONTABIL where NUMERO >= :inicio and NUMERO < :fim order by NUMERO)");
const QString kSqlPlano = QStringLiteral(R"(select CODIGO, ESCRITURACAO from TBCONTABIL_PCASP)");

struct Linha {
    long long numero = 0;
    QString contabil;
    QDate data;
    int tipo = 0, tpMovimento = 0, dc = 0;
    Currency valor;
    QString mmaa;
    long long par = 0;
    QString ug;
    long long diario = 0;
};

bool mesmoPar(const Linha& d, const Linha& c)
{
    return c.numero == d.numero + 1 && c.dc == 2 && c.valor == d.valor && c.par == d.par && c.mmaa == d.mmaa &&
           c.data == d.data && c.tipo == d.tipo && c.tpMovimento == d.tpMovimento;
}

QString grupoDeClasses(const QString& conta)
{
    const QChar c = conta.isEmpty() ? QChar() : conta.front();
    if (c >= u'1' && c <= u'4')
        return QStringLiteral("1 a 4");
    if (c == u'5' || c == u'6')
        return QStringLiteral("5 e 6");
    if (c == u'7' || c == u'8')
        return QStringLiteral("7 e 8");
    return QStringLiteral("outras");
}

// Every key whose debits and credits differ, as one error each.
template <class Chave, class Texto>
void conferirSaldos(const std::map<Chave, Currency>& saldos, const QString& oque, Texto texto, QStringList& erros)
{
    for (const auto& [chave, saldo] : saldos)
        if (saldo != Currency())
            erros << QStringLiteral("Débitos e créditos diferem em ") + saldo.format() + QStringLiteral(" ") + oque +
                         texto(chave) + QStringLiteral(".");
}

} // namespace

ConferenciaDiario conferirDiario(db::Database& banco)
{
    ConferenciaDiario r;
    db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
    QHash<QString, QString> plano;
    {
        db::Query q(banco, &t);
        q.setSql(kSqlPlano);
        q.open();
        for (; !q.eof(); q.next())
            plano.insert(q.field(0).asString(), q.field(1).asString());
    }
    std::vector<long long> blocos;
    {
        db::Query q(banco, &t);
        q.setSql(kSqlBlocos);
        q.open();
        for (; !q.eof(); q.next())
            blocos.push_back(q.field(0).asInteger());
    }
    std::map<long long, Currency> porBloco, porDiario;
    std::map<QString, Currency> porMmaa, porUnidade;
    std::map<std::pair<QString, QString>, Currency> porClasses;
    Currency total;
    std::set<QString> foraDoPlano;
    for (long long bloco : blocos) {
        std::vector<Linha> linhas;
        {
            db::Query q(banco, &t);
            q.setSql(kSqlLinhasDoBloco);
            q.bind(QStringLiteral("inicio"), db::Value(bloco * kBloco));
            q.bind(QStringLiteral("fim"), db::Value((bloco + 1) * kBloco));
            q.open();
            linhas.reserve(q.recordCount());
            for (; !q.eof(); q.next())
                linhas.push_back({q.field(0).asInteger(), q.field(1).asString(), q.field(2).asDate(),
                                  q.field(3).asInt(), q.field(4).asInt(), q.field(5).asInt(), q.field(6).asCurrency(),
                                  q.field(7).asString(), q.field(8).asInteger(), q.field(9).asString(),
                                  q.field(10).asInteger()});
        }
        r.linhas += static_cast<long long>(linhas.size());
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            const QString n = QString::number(l.numero);
            if (i > 0 && linhas[i - 1].numero == l.numero)
                r.erros << QStringLiteral("Lançamento ") + n + QStringLiteral(": NUMERO repetido.");
            if (l.contabil.trimmed().isEmpty())
                r.erros << QStringLiteral("Lançamento ") + n + QStringLiteral(": sem conta contábil.");
            else if (plano.value(l.contabil) != u"S")
                foraDoPlano.insert(l.contabil);
            if (l.dc == 1) {
                if (i + 1 < linhas.size() && mesmoPar(l, linhas[i + 1]))
                    ++i; // the credit is this debit's: both checked
                else
                    r.erros << QStringLiteral("Lançamento ") + n +
                                   QStringLiteral(": débito sem o crédito do seu par na linha seguinte.");
            } else if (l.dc == 2) {
                r.erros << QStringLiteral("Lançamento ") + n + QStringLiteral(": crédito sem o débito do seu par.");
            } else {
                r.erros << QStringLiteral("Lançamento ") + n + QStringLiteral(": DC ") + QString::number(l.dc) +
                               QStringLiteral(" não é débito nem crédito.");
            }
        }
        for (const Linha& l : linhas) {
            const Currency v = l.dc == 1 ? l.valor : -l.valor;
            porBloco[bloco] += v;
            porDiario[l.diario] += v;
            porMmaa[l.mmaa] += v;
            porUnidade[l.ug] += v;
            porClasses[{l.ug, grupoDeClasses(l.contabil)}] += v;
            total += v;
        }
    }
    auto numero = [](long long v) { return QString::number(v); };
    conferirSaldos(porBloco, QStringLiteral("no bloco de NUMERO "), numero, r.erros);
    conferirSaldos(porDiario, QStringLiteral("no DIARIO_FIN "), numero, r.erros);
    conferirSaldos(
        porMmaa, QStringLiteral("no MMAA "), [](const QString& s) { return s; }, r.erros);
    conferirSaldos(
        porUnidade, QStringLiteral("na unidade gestora "), [](const QString& s) { return s; }, r.erros);
    conferirSaldos(
        porClasses, QStringLiteral("nas classes "),
        [](const std::pair<QString, QString>& k) {
            return k.second + QStringLiteral(" da unidade gestora ") + k.first;
        },
        r.erros);
    if (total != Currency())
        r.erros << QStringLiteral("Débitos e créditos diferem em ") + total.format() +
                       QStringLiteral(" no diário inteiro.");
    for (const QString& conta : foraDoPlano)
        r.avisos << QStringLiteral("Conta ") + conta +
                        (plano.contains(conta) ? QStringLiteral(" não aceita lançamentos no plano do exercício.")
                                               : QStringLiteral(" não está no plano de contas do exercício."));
    return r;
}

} // namespace tavrin
