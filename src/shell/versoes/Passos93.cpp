// Step to version 93: a reconciliation item carried over into the next
// competência remembers the item it was copied from (CODIGO_ORIGEM). The
// carry-over then offers an item until it has a copy of its own, so two
// equal pending items (two bank fees of one day) are carried as two, and an
// equal item typed in the new month hides nothing. The copies made before
// kept nothing of their source, and an item was taken as carried when the
// next month held an equal one (account, cheque, document, type, value and
// document date): the step gives each such item of the next month the first
// equal item of its month before that no other copy names, one source for
// one copy, so what was carried is not offered again.
#include "core/Currency.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace tavrin::versoes {

namespace {

const QString kSqlItens = QStringLiteral(R"(
select CODIGO, MMAA, PCONTAS, CHEQUE, DOCUMENTO, TIPO, VALOR, DTDOCUMENTO, CODIGO_ORIGEM
  from TBCONCILIACAO where TIPO <> '1' order by CODIGO)");
const QString kSqlOrigem = QStringLiteral("update TBCONCILIACAO set CODIGO_ORIGEM = :origem where CODIGO = :codigo");

// "MMAAAA" of the month before.
QString mesAnterior(const QString& mmaa)
{
    const int mes = mmaa.left(2).toInt();
    const int ano = mmaa.mid(2, 4).toInt();
    return mes <= 1 ? QStringLiteral("12%1").arg(ano - 1)
                    : QStringLiteral("%1%2").arg(mes - 1, 2, 10, QLatin1Char('0')).arg(ano);
}

struct Item {
    int codigo = 0;
    QString mmaa, campos;
    int origem = 0; // a copy that already names its source
};

void ligarCopiasAntigas(Atualizador& a, db::Transaction& t)
{
    QList<Item> itens;
    QSet<int> fontesUsadas;
    db::Query q(a.banco(), &t);
    q.setSql(kSqlItens);
    q.open();
    for (; !q.eof(); q.next()) {
        const QStringList campos{q.field(2).asString(),
                                 q.field(3).asString().trimmed(),
                                 q.field(4).asString().trimmed(),
                                 q.field(5).asString().trimmed(),
                                 q.field(6).asCurrency().toPlainString(),
                                 q.field(7).asDate().toString(Qt::ISODate)};
        itens.append({q.field(0).asInt(), q.field(1).asString().trimmed(), campos.join(u'|'), q.field(8).asInt()});
        if (itens.back().origem)
            fontesUsadas.insert(itens.back().origem);
    }
    // The items of each month and fields, in code order, that no copy names yet.
    QHash<QString, QList<int>> livres;
    for (const Item& i : itens)
        if (!fontesUsadas.contains(i.codigo))
            livres[i.mmaa + u'|' + i.campos].append(i.codigo);
    for (const Item& i : itens) {
        if (i.origem)
            continue;
        QList<int>& fontes = livres[mesAnterior(i.mmaa) + u'|' + i.campos];
        if (!fontes.isEmpty())
            a.exec(t, kSqlOrigem, {{"origem", fontes.takeFirst()}, {"codigo", i.codigo}});
    }
}

bool passo93(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBCONCILIACAO", "CODIGO_ORIGEM", "INTEGER");
    a.criarIndice(QStringLiteral("IDX_TBCONCILIACAO_ORIGEM"),
                  QStringLiteral("CREATE INDEX IDX_TBCONCILIACAO_ORIGEM ON TBCONCILIACAO (CODIGO_ORIGEM)"));
    a.concluir(93, [&](db::Transaction& t) { ligarCopiasAntigas(a, t); });
    return true;
}

} // namespace

void registrarPassos93(std::map<int, PassoVersao>& p)
{
    p[93] = passo93;
}

} // namespace tavrin::versoes
