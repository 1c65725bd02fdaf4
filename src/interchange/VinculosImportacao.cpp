#include "interchange/VinculosImportacao.h"

#include "db/Query.h"
#include "treasury/Transferencia.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// "MMAAAA" of the month before (December of the year before for January:
// not in this database, so a January item finds no source).
QString mesAnteriorVinculo(const QString& mmaa)
{
    const int mes = mmaa.left(2).toInt();
    const int ano = mmaa.mid(2, 4).toInt();
    return mes <= 1 ? u"12%1"_s.arg(ano - 1) : u"%1%2"_s.arg(mes - 1, 2, 10, QChar(u'0')).arg(ano);
}

// The items whose source no longer exists (the import deleted and read it
// again under a new code): they lose the dead link and are matched again.
const QString kSqlCopiasOrfas = uR"(
select c.CODIGO from TBCONCILIACAO c
 where c.CODIGO_ORIGEM is not null
   and not exists (select 1 from TBCONCILIACAO o where o.CODIGO = c.CODIGO_ORIGEM))"_s;

const QString kSqlItensConciliacao = uR"(
select CODIGO, trim(MMAA), PCONTAS, CHEQUE, DOCUMENTO, TIPO, VALOR, DTDOCUMENTO, CODIGO_ORIGEM, trim(DESCRICAO)
  from TBCONCILIACAO where TIPO <> '1' and MMAA in (:anterior, :mes, :seguinte) order by CODIGO)"_s;

// The fields the carry-over copies and a user rarely changes afterwards.
QString camposItem(const db::Query& q)
{
    return QStringList{q.field(2).asString(),
                       q.field(3).asString().trimmed(),
                       q.field(4).asString().trimmed(),
                       q.field(5).asString().trimmed(),
                       q.field(6).asCurrency().toPlainString(),
                       q.field(7).asDate().toString(Qt::ISODate)}
        .join(u'|');
}

// The reversals to link: those of the competência with no link, and those
// of any month whose link names a movement no longer there. A budget
// revenue's reversal (receipt side, budget kind, no commitment and no restos
// a pagar) never carries one, nor an opening balance (side 0).
const QString kSqlEstornosSemOrigem = uR"(
select r.ID from TBCAIXA r
 where r.TPLANCAMENTO = 2 and r.RD in (1, 2, 3)
   and not (r.RD = 1 and r.OE = 1 and r.NEMP is null and r.NEMP_RP is null)
   and ((r.MMAA = :mes and r.ESTORNO_ID is null)
        or (r.ESTORNO_ID is not null and not exists (select 1 from TBCAIXA o where o.ID = r.ESTORNO_ID)))
 order by r.ID)"_s;

const QString kSqlMovimentoEstornado = uR"(
select first 1 o.ID
  from TBCAIXA r join TBCAIXA o
    on o.TPLANCAMENTO = 1 and o.RD = r.RD and o.OE = r.OE
   and ((r.RD = 3 and o.CHAVE = r.CODCONTA and o.CODCONTA = r.CHAVE)
        or (r.RD <> 3 and o.CHAVE = r.CHAVE and o.CODCONTA = r.CODCONTA))
   and o.NEMP is not distinct from r.NEMP and o.PARCELA is not distinct from r.PARCELA
   and o.NEMP_RP is not distinct from r.NEMP_RP
   and coalesce(trim(o.ANO_RP), '') = coalesce(trim(r.ANO_RP), '')
   and substring(o.MMAA from 3 for 4) || substring(o.MMAA from 1 for 2)
       <= substring(r.MMAA from 3 for 4) || substring(r.MMAA from 1 for 2)
 where r.ID = :id
   and not exists (select 1 from TBCAIXA x where x.ESTORNO_ID = o.ID and x.TPLANCAMENTO = 2)
 order by case when r.RD = 3 and r.HISTORICO = left(:prefixo || o.HISTORICO, 255) then 0 else 1 end,
          case when coalesce(trim(o.DOC), '') = coalesce(trim(r.DOC), '') then 0 else 1 end,
          case when coalesce(trim(o.CHEQUE), '') = coalesce(trim(r.CHEQUE), '') then 0 else 1 end,
          case when coalesce(trim(o.DOC_DEBAUT), '') = coalesce(trim(r.DOC_DEBAUT), '') then 0 else 1 end,
          case when o.VALOR = r.VALOR then 0 else 1 end,
          case when o.FORNECEDOR is not distinct from r.FORNECEDOR then 0 else 1 end,
          case when o.DATAMOV <= r.DATAMOV then 0 else 1 end, o.DATAMOV desc, o.ID)"_s;

} // namespace

int religarCopiasConciliacao(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    db::Query q(banco, &transacao);
    q.setSql(kSqlCopiasOrfas);
    q.open();
    QSet<int> orfas;
    for (; !q.eof(); q.next())
        orfas.insert(q.field(0).asInt());
    q.close();
    for (const int codigo : orfas)
        banco.execute(u"update TBCONCILIACAO set CODIGO_ORIGEM = null where CODIGO = :c"_s, {{u"c"_s, codigo}},
                      &transacao);

    struct Item {
        int codigo = 0;
        QString mmaa, campos;
        int origem = 0;
        QString descricao;
    };
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2, 4).toInt();
    const QString seguinte = mes >= 12 ? u"01%1"_s.arg(ano + 1) : u"%1%2"_s.arg(mes + 1, 2, 10, QChar(u'0')).arg(ano);
    QList<Item> itens;
    QSet<int> fontesUsadas;
    q.setSql(kSqlItensConciliacao);
    q.bind({{u"anterior"_s, mesAnteriorVinculo(competencia)}, {u"mes"_s, competencia}, {u"seguinte"_s, seguinte}});
    q.open();
    for (; !q.eof(); q.next()) {
        itens.append(
            {q.field(0).asInt(), q.field(1).asString(), camposItem(q), q.field(8).asInt(), q.field(9).asString()});
        if (itens.back().origem)
            fontesUsadas.insert(itens.back().origem);
    }
    q.close();
    // The items of each month and fields, in code order, that no copy names.
    QHash<QString, QList<int>> livres;
    QHash<int, QString> descricoes;
    for (const Item& i : itens) {
        descricoes.insert(i.codigo, i.descricao);
        if (!fontesUsadas.contains(i.codigo))
            livres[i.mmaa + u'|' + i.campos].append(i.codigo);
    }
    int ligados = 0;
    for (const Item& i : itens) {
        // The competência's own items; of the month after, only those whose
        // source this import took away (an item typed there stays as it is).
        if (i.origem || !(i.mmaa == competencia || orfas.contains(i.codigo)))
            continue;
        QList<int>& fontes = livres[mesAnteriorVinculo(i.mmaa) + u'|' + i.campos];
        if (fontes.isEmpty())
            continue;
        // Of equal items, the one whose description the copy repeats (the
        // carry-over copies it, as it copies the document and its date).
        qsizetype escolhida = 0;
        for (qsizetype f = 0; f < fontes.size(); ++f)
            if (descricoes.value(fontes[f]) == i.descricao) {
                escolhida = f;
                break;
            }
        banco.execute(u"update TBCONCILIACAO set CODIGO_ORIGEM = :origem where CODIGO = :codigo"_s,
                      {{u"origem"_s, fontes.takeAt(escolhida)}, {u"codigo"_s, i.codigo}}, &transacao);
        ++ligados;
    }
    return ligados;
}

int religarEstornosCaixa(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    std::vector<qint64> estornos;
    db::Query q(banco, &transacao);
    q.setSql(kSqlEstornosSemOrigem);
    q.bind(u"mes"_s, competencia);
    q.open();
    for (; !q.eof(); q.next())
        estornos.push_back(q.field(0).asInteger());
    q.close();
    int ligados = 0;
    for (const qint64 id : estornos) {
        banco.execute(u"update TBCAIXA set ESTORNO_ID = null where ID = :id"_s, {{u"id"_s, id}}, &transacao);
        const db::Value estornado =
            banco.value(kSqlMovimentoEstornado, {{u"id"_s, id}, {u"prefixo"_s, kPrefixoHistoricoEstorno}}, &transacao);
        if (estornado.isNull())
            continue;
        banco.execute(u"update TBCAIXA set ESTORNO_ID = :o where ID = :id"_s, {{u"o"_s, estornado}, {u"id"_s, id}},
                      &transacao);
        ++ligados;
    }
    return ligados;
}

} // namespace tavrin::intercambio
