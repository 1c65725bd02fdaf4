#pragma once
// The links between rows the interchange does not carry, told by the rows'
// columns (codes and IDs change through an import): a reversal and the
// movement it reverses, a carried reconciliation item and its source.
#include "db/Database.h"
#include "db/Query.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrin::test {

// Every column of each row of `tabela` but those the receiving database
// gives (`fora`), keyed by `chave`.
inline QMap<qint64, QString> descricoesVinculo(db::Database& b, const QString& tabela, const QString& chave,
                                               const QStringList& fora)
{
    QMap<qint64, QString> r;
    db::Query q(b);
    q.setSql(QStringLiteral("select * from %1").arg(tabela));
    q.open();
    const auto colunas = q.columns();
    for (const auto& linha : q.rows()) {
        QStringList campos;
        qint64 id = 0;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const QString nome = colunas[i].name.toUpper();
            if (nome == chave)
                id = linha[i].asInteger();
            if (!fora.contains(nome) && nome != chave)
                // A null text comes back empty, a null amount as zero.
                campos << nome + u'=' +
                              (colunas[i].type == db::FieldType::Currency
                                   ? QString::number(linha[i].isNull() ? 0 : linha[i].asCurrency().raw())
                                   : linha[i].asString().trimmed());
        }
        r[id] = campos.join(u' ');
    }
    return r;
}

inline const QStringList& foraVinculoCaixa()
{
    static const QStringList fora = {QStringLiteral("CODIGO"), QStringLiteral("ID"), QStringLiteral("ESTORNO_ID"),
                                     QStringLiteral("DATACAD")};
    return fora;
}

inline QString descricaoCaixaVinculo(db::Database& b, qint64 id)
{
    return descricoesVinculo(b, QStringLiteral("TBCAIXA"), QStringLiteral("ID"), foraVinculoCaixa()).value(id);
}

// "<reversal> -> <reversed>" for every reversal ("-" when it names none),
// sorted; the rows told by their columns but those of `alemDe` too.
inline QStringList vinculosEstornos(db::Database& b, const QStringList& alemDe = {})
{
    const auto d = descricoesVinculo(b, QStringLiteral("TBCAIXA"), QStringLiteral("ID"), foraVinculoCaixa() + alemDe);
    QStringList r;
    db::Query q(b);
    q.setSql(QStringLiteral("select ID, ESTORNO_ID from TBCAIXA where TPLANCAMENTO = 2 or ESTORNO_ID is not null"));
    q.open();
    for (; !q.eof(); q.next())
        r << d.value(q.field(0).asInteger()) + QStringLiteral(" -> ") +
                 (q.field(1).isNull() ? QStringLiteral("-") : d.value(q.field(1).asInteger(), QStringLiteral("?")));
    r.sort();
    return r;
}

// "<item> -> <source>" for every reconciliation item naming a source, sorted.
inline QStringList vinculosConciliacao(db::Database& b)
{
    const QStringList fora = {QStringLiteral("CODIGO_ORIGEM"), QStringLiteral("DATACAD")};
    const auto d = descricoesVinculo(b, QStringLiteral("TBCONCILIACAO"), QStringLiteral("CODIGO"), fora);
    QStringList r;
    db::Query q(b);
    q.setSql(QStringLiteral("select CODIGO, CODIGO_ORIGEM from TBCONCILIACAO where CODIGO_ORIGEM is not null"));
    q.open();
    for (; !q.eof(); q.next())
        r << d.value(q.field(0).asInteger()) + QStringLiteral(" -> ") +
                 d.value(q.field(1).asInteger(), QStringLiteral("?"));
    r.sort();
    return r;
}

} // namespace tavrin::test
