/*
 * Finds again, after a month is imported, the links between rows that the exchanged files cannot
 * carry, and handles the extra file that helps to find them. On the way out, vinculosCompetencia
 * gathers a month's links and linhasVinculos turns them into text; on the way in,
 * lerVinculosConjunto checks that text and parses it into a VinculosConjunto. Hints about
 * reversals come from the set and from the database before the deletion, both as maps keyed by the
 * reversal's ID, the shape religarEstornosCaixa takes. What ties sender and receiver is a row's
 * place by date, code and ID, so linhasNaOrdemDoArquivo must keep that order. Everything runs in
 * the caller's transaction and nothing here commits.
 */
#include "interchange/VinculosImportacao.h"

#include "core/Windows1252.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "treasury/Transferencia.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <limits>
#include <stdexcept>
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
    // The month is padded to two digits so that the result compares equal to MMAA: "102024" gives
    // "092024", and "012024" gives "122023".
    return mes <= 1 ? u"12%1"_s.arg(ano - 1) : u"%1%2"_s.arg(mes - 1, 2, 10, QChar(u'0')).arg(ano);
}

// The items whose source no longer exists (the import deleted and read it
// again under a new code): they lose the dead link and are matched again.
const QString kSqlCopiasOrfas = uR"(
select c.CODIGO from TBCONCILIACAO c
 where c.CODIGO_ORIGEM is not null
   and not exists (select 1 from TBCONCILIACAO o where o.CODIGO = c.CODIGO_ORIGEM))"_s;

// Three months are read because a copy's source lies one month back: the month before holds the
// sources of the competência's items, and the competência holds those of the month after. The
// order by code is what makes "first" mean the lowest code in the matching.
const QString kSqlItensConciliacao = uR"(
select CODIGO, trim(MMAA), PCONTAS, CHEQUE, DOCUMENTO, TIPO, VALOR, DTDOCUMENTO, CODIGO_ORIGEM, trim(DESCRICAO)
  from TBCONCILIACAO where TIPO <> '1' and MMAA in (:anterior, :mes, :seguinte) order by CODIGO)"_s;

// The fields the carry-over copies and a user rarely changes afterwards.
QString camposItem(const db::Query& q)
{
    // Two items count as equal when these joined texts are identical, so a field added here makes
    // the matching stricter. The description stays out on purpose of the key: it only chooses
    // between equal items.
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

// The reversal's candidates, the most likely first, with what tells them
// apart: one bit per agreement, the weightiest first, so that two
// candidates the evidence cannot tell apart share their number. The
// reversal repeats its movement's document, cheque, automatic-debit
// document, fonte, resource, detail and, an extra-budget one, its reference
// month and year (a transfer's, its history under its prefix); the set
// tells the movement's date, its place in its month and its code.
const QString kSqlMovimentoEstornado = uR"(
select first 10 o.ID, o.CODIGO,
       case when o.DATAMOV = cast(:data as date) then 8192 else 0 end
     + case when r.RD = 3 and r.HISTORICO = left(:prefixo || o.HISTORICO, 255) then 4096 else 0 end
     + case when coalesce(trim(o.DOC), '') = coalesce(trim(r.DOC), '') then 2048 else 0 end
     + case when coalesce(trim(o.CHEQUE), '') = coalesce(trim(r.CHEQUE), '') then 1024 else 0 end
     + case when coalesce(trim(o.DOC_DEBAUT), '') = coalesce(trim(r.DOC_DEBAUT), '') then 512 else 0 end
     + case when coalesce(trim(o.TPPAGO), '') = coalesce(trim(r.TPPAGO), '') then 256 else 0 end
     + case when o.FT_EXERCICIO is not distinct from r.FT_EXERCICIO then 128 else 0 end
     + case when coalesce(trim(o.DETALHE_FT), '') = coalesce(trim(r.DETALHE_FT), '') then 64 else 0 end
     + case when r.OE = 2 and coalesce(trim(o.COMPETENCIA_REF), '') = coalesce(trim(r.COMPETENCIA_REF), '')
            then 32 else 0 end
     + case when r.OE = 2 and coalesce(trim(o.ANO_REF_EXTRA), '') = coalesce(trim(r.ANO_REF_EXTRA), '')
            then 16 else 0 end
     + case when o.ID = cast(:posicional as bigint) then 8 else 0 end
     + case when o.CODIGO = cast(:codigo as integer) then 4 else 0 end
     + case when o.VALOR = r.VALOR then 2 else 0 end
     + case when o.FORNECEDOR is not distinct from r.FORNECEDOR then 1 else 0 end as EVIDENCIA,
       case when o.DATAMOV <= r.DATAMOV then 0 else 1 end as DEPOIS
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
 order by 3 desc, 4, o.DATAMOV desc, o.ID)"_s;

// A month's cash rows in the order its CAIXA file holds them.
const QString kSqlOrdemArquivoCaixa =
    u"select ID, TPLANCAMENTO from TBCAIXA where MMAA = :m order by DATAMOV, CODIGO, ID"_s;

// Gives each row's ID and TPLANCAMENTO, with record n of the CAIXA file at index n - 1. Both the
// writing of the links and their reading count places through this one function, so the two sides
// agree only while its order stays the same.
std::vector<std::pair<qint64, int>> linhasNaOrdemDoArquivo(db::Database& banco, db::Transaction& t, const QString& mmaa)
{
    db::Query q(banco, &t);
    q.setSql(kSqlOrdemArquivoCaixa);
    q.bind(u"m"_s, mmaa);
    q.open();
    std::vector<std::pair<qint64, int>> linhas;
    for (; !q.eof(); q.next())
        linhas.emplace_back(q.field(0).asInteger(), q.field(1).asInt());
    return linhas;
}

// The same format lerVinculos parses, so a date written to the links file reads back as the same
// day.
QString textoData(const QDate& d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

} // namespace

// Works in three steps: clears the dead links, indexes the items nobody copies by month and
// fields, then lets each unlinked item take one from the month before its own. Dead links are
// cleared in any month, but only items of the three months loaded can be matched again.
int religarCopiasConciliacao(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    db::Query q(banco, &transacao);
    q.setSql(kSqlCopiasOrfas);
    q.open();
    // The codes are collected before any update, so the rows are not changed under the open query
    // that selects them. The set is used again below, to tell an item that lost its source from
    // one that never had any.
    QSet<int> orfas;
    for (; !q.eof(); q.next())
        orfas.insert(q.field(0).asInt());
    q.close();
    for (const int codigo : orfas)
        banco.execute(u"update TBCONCILIACAO set CODIGO_ORIGEM = null where CODIGO = :c"_s, {{u"c"_s, codigo}},
                      &transacao);

    // An item as the matching sees it: campos is the equality key built by camposItem, and an
    // origem of 0 means that it has no source.
    struct Item {
        int codigo = 0;
        QString mmaa, campos;
        int origem = 0;
        QString descricao;
    };
    const int mes = competencia.left(2).toInt();
    const int ano = competencia.mid(2, 4).toInt();
    // December rolls over to January of the next year: "122024" gives "012025", while "092024"
    // gives "102024".
    const QString seguinte = mes >= 12 ? u"01%1"_s.arg(ano + 1) : u"%1%2"_s.arg(mes + 1, 2, 10, QChar(u'0')).arg(ano);
    QList<Item> itens;
    QSet<int> fontesUsadas;
    q.setSql(kSqlItensConciliacao);
    // This must come after the dead links are cleared, or the orphans would still be read with a
    // source and be passed over below.
    q.bind({{u"anterior"_s, mesAnteriorVinculo(competencia)}, {u"mes"_s, competencia}, {u"seguinte"_s, seguinte}});
    q.open();
    for (; !q.eof(); q.next()) {
        itens.append(
            {q.field(0).asInt(), q.field(1).asString(), camposItem(q), q.field(8).asInt(), q.field(9).asString()});
        // A source already named by a surviving link is reserved, so that no second copy takes it.
        if (itens.back().origem)
            fontesUsadas.insert(itens.back().origem);
    }
    q.close();
    // The items of each month and fields, in code order, that no copy names.
    QHash<QString, QList<int>> livres;
    // The lists of free sources hold codes only; this finds a candidate's description from its
    // code.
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
        // The key is that of the month before the item: a "052024" item looks under "042024" and
        // its own fields. A key not in the hash yields an empty list, and the item stays without a
        // source. The reference is used only within this turn of the loop, before another lookup
        // can move the hash's contents.
        QList<int>& fontes = livres[mesAnteriorVinculo(i.mmaa) + u'|' + i.campos];
        if (fontes.isEmpty())
            continue;
        // Of equal items, the one whose description the copy repeats (the
        // carry-over copies it, as it copies the document and its date).
        qsizetype escolhida = 0;
        // With no equal description the index stays 0, which is the lowest code, since the items
        // were read in code order.
        for (qsizetype f = 0; f < fontes.size(); ++f)
            if (descricoes.value(fontes[f]) == i.descricao) {
                escolhida = f;
                break;
            }
        // takeAt removes the source as it hands it over, which keeps one source to one copy. With
        // free sources 10 and 12 and equal copies 20 and 21, all of one description, 20 is given
        // 10 and 21 is given 12.
        banco.execute(u"update TBCONCILIACAO set CODIGO_ORIGEM = :origem where CODIGO = :codigo"_s,
                      {{u"origem"_s, fontes.takeAt(escolhida)}, {u"codigo"_s, i.codigo}}, &transacao);
        ++ligados;
    }
    return ligados;
}

// Takes the reversals in ID order and gives each the best candidate still free. Each link is
// written at once, and the candidates' query leaves out movements that a reversal already names,
// so an earlier reversal's choice narrows what the later ones can take.
int religarEstornosCaixa(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                         const std::map<qint64, PistaEstorno>& pistas, QStringList* ambiguos)
{
    // The IDs are read in full first, because the loop below changes ESTORNO_ID, the column this
    // query selects by, and uses the same query object again.
    std::vector<qint64> estornos;
    db::Query q(banco, &transacao);
    q.setSql(kSqlEstornosSemOrigem);
    q.bind(u"mes"_s, competencia);
    q.open();
    for (; !q.eof(); q.next())
        estornos.push_back(q.field(0).asInteger());
    q.close();
    // A month's rows in its file's order, read once per month named.
    std::map<QString, std::vector<std::pair<qint64, int>>> ordem;
    // Turns a hint's place into the ID the movement has in this database. Keeping each month's
    // order is sound here, since the loop only changes ESTORNO_ID, which takes no part in that
    // order.
    const auto naPosicao = [&](const PistaEstorno& p) -> db::Value {
        if (p.posicao <= 0 || p.mmaa.isEmpty())
            return db::Value::null();
        auto it = ordem.find(p.mmaa);
        if (it == ordem.end())
            it = ordem.emplace(p.mmaa, linhasNaOrdemDoArquivo(banco, transacao, p.mmaa)).first;
        // Places count from 1, so place 3 is element 2. A place beyond the month's rows gives
        // null, which scores nothing rather than pointing at another row.
        return p.posicao <= static_cast<int>(it->second.size())
                   ? db::Value(it->second[static_cast<std::size_t>(p.posicao - 1)].first)
                   : db::Value::null();
    };
    int ligados = 0;
    for (const qint64 id : estornos) {
        // A dead link is removed even if no candidate turns up, so the row ends with no link
        // instead of the ID of a row that is gone.
        banco.execute(u"update TBCAIXA set ESTORNO_ID = null where ID = :id"_s, {{u"id"_s, id}}, &transacao);
        const auto pista = pistas.find(id);
        // Stands in for a reversal without a hint: its date is invalid and its numbers are 0, so
        // the date, place and code below are all bound as null. It must outlive the reference p,
        // hence the named object.
        const PistaEstorno nenhuma;
        const PistaEstorno& p = pista == pistas.end() ? nenhuma : pista->second;
        q.setSql(kSqlMovimentoEstornado);
        // A null hint makes its SQL comparison unknown, and the case falls to its else, 0. Hints
        // therefore only raise a candidate's score; they never exclude one.
        q.bind({{u"id"_s, id},
                {u"prefixo"_s, kPrefixoHistoricoEstorno},
                {u"data"_s, p.data.isValid() ? db::Value(p.data) : db::Value::null()},
                {u"posicional"_s, naPosicao(p)},
                {u"codigo"_s, p.codigo > 0 ? db::Value(p.codigo) : db::Value::null()}});
        q.open();
        // No movement on the same accounts and commitment is free: the reversal keeps a null link
        // and is not counted.
        if (q.eof()) {
            q.close();
            continue;
        }
        // The candidates nothing tells from the one taken (a movement dated
        // after the reversal is no equal of one dated before it).
        const qint64 estornado = q.field(0).asInteger();
        // The score adds one power of two per agreement, so a weightier one outranks all the
        // lighter ones together: a candidate matching only the hinted date has 8192, while one
        // matching everything else has at most 8191. Equal scores thus mean the very same
        // agreements.
        const qint64 evidencia = q.field(2).asInteger();
        const qint64 depois = q.field(3).asInteger();
        QStringList iguais;
        // Starts at the row just taken, so the list's first code is the chosen movement's. Dates
        // within the same side of the reversal do not separate candidates: of two equal ones dated
        // the 10th and the 12th, both before it, the 12th is taken and both are listed. The
        // query's limit keeps the list to ten codes.
        for (; !q.eof() && q.field(2).asInteger() == evidencia && q.field(3).asInteger() == depois; q.next())
            iguais << q.field(1).asString();
        q.close();
        banco.execute(u"update TBCAIXA set ESTORNO_ID = :o where ID = :id"_s, {{u"o"_s, estornado}, {u"id"_s, id}},
                      &transacao);
        ++ligados;
        // One code in the list is the chosen movement alone, with no doubt to report; a caller
        // that passes no list still gets the links.
        if (iguais.size() > 1 && ambiguos) {
            db::Query e(banco, &transacao);
            e.setSql(u"select CODIGO, DATAMOV, VALOR from TBCAIXA where ID = :id"_s);
            e.bind(u"id"_s, id);
            e.open();
            *ambiguos << kEstornoAmbiguo.arg(e.field(0).asString(), textoData(e.field(1).asDate()),
                                             e.field(2).asCurrency().format(), iguais.join(u", "_s), iguais.front());
        }
    }
    return ligados;
}

// ---------------------------------------------------------------- the set's file

namespace {

// The first field of each kind of line. Writer and reader share these constants, and the reader
// compares them as raw bytes before decoding anything.
const QByteArray kMarcaEstorno = "ESTORNO";
const QByteArray kMarcaAnoRestos = "ANO_RP";
const QByteArray kMarcaCoRestos = "CO_RESTOS";
const QByteArray kMarcaCoEmpenho = "CO_EMPENHO";

} // namespace

QStringList linhasVinculos(const VinculosConjunto& vinculos)
{
    QStringList linhas;
    // The "|" after the last field is part of the format: lerVinculos counts on the empty piece it
    // leaves at the end.
    for (const VinculoEstornoArquivo& v : vinculos.estornos)
        linhas << u"%1|%2|%3|%4|%5|%6|"_s.arg(QString::fromLatin1(kMarcaEstorno))
                      .arg(v.posicao)
                      .arg(v.estornado.mmaa)
                      .arg(v.estornado.posicao)
                      .arg(v.estornado.codigo)
                      .arg(textoData(v.estornado.data));
    // Codes are padded with zeros, account 12 as "00012", and a longer one is not cut. Giving arg
    // all the texts in one call replaces the markers in a single pass, so a "%" inside a value is
    // not taken for a marker.
    for (const auto& [conta, ano] : vinculos.anosRestos)
        linhas << u"%1|%2|%3|"_s.arg(QString::fromLatin1(kMarcaAnoRestos),
                                     QString::number(conta).rightJustified(5, u'0'), ano);
    for (const auto& [chave, co] : vinculos.coRestos)
        linhas << u"%1|%2|%3|%4|"_s.arg(QString::fromLatin1(kMarcaCoRestos),
                                        QString::number(chave.first).rightJustified(7, u'0'), chave.second, co);
    for (const auto& [nemp, co] : vinculos.coEmpenhos)
        linhas << u"%1|%2|%3|"_s.arg(QString::fromLatin1(kMarcaCoEmpenho),
                                     QString::number(nemp).rightJustified(7, u'0'), co);
    return linhas;
}

// Accepts the whole text or throws at the first line it cannot read, so a caller never gets part
// of the links. Where a key is repeated in the year or CO lines, the later line replaces the
// earlier one.
VinculosConjunto lerVinculos(const QByteArray& bytes)
{
    VinculosConjunto v;
    for (const LinhaNumerada& l : linhasNumeradas(bytes)) {
        // Builds the exception for the caller to throw. Its text is UTF-8, which
        // lerVinculosConjunto decodes the same way to show it.
        const auto recusar = [&l](const QString& motivo) {
            return std::runtime_error(u"linha %1: %2"_s.arg(l.numero).arg(motivo).toStdString());
        };
        // The closing "|" yields one more, empty piece: "ANO_RP|00012|2023|" splits into four. The
        // size and the empty last piece together catch a line cut short.
        const QList<QByteArray> campos = l.texto.split('|');
        // Accepts 1 up to the largest int, which makes the casts to int below lossless. Zero is
        // refused because PistaEstorno uses it for "not known".
        const auto numero = [](const QByteArray& c, bool& ok) {
            const qint64 n = c.toLongLong(&ok);
            ok = ok && n > 0 && n <= std::numeric_limits<int>::max();
            return n;
        };
        bool ok1 = false, ok2 = false, ok3 = false;
        if (campos.size() == 7 && campos[0] == kMarcaEstorno && campos[6].isEmpty()) {
            VinculoEstornoArquivo e;
            e.posicao = static_cast<int>(numero(campos[1], ok1));
            e.estornado.mmaa = QString::fromLatin1(campos[2]);
            e.estornado.posicao = static_cast<int>(numero(campos[3], ok2));
            e.estornado.codigo = numero(campos[4], ok3);
            e.estornado.data = QDate::fromString(QString::fromLatin1(campos[5]), u"dd/MM/yyyy"_s);
            const bool mes = e.estornado.mmaa.size() == 6 && e.estornado.mmaa.toInt() > 0;
            if (!ok1 || !ok2 || !ok3 || !mes || !e.estornado.data.isValid())
                throw recusar(u"linha ESTORNO danificada (ESTORNO|registro|MMAA|registro|código|data|)"_s);
            v.estornos.push_back(e);
        } else if (campos.size() == 4 && campos[0] == kMarcaAnoRestos && campos[3].isEmpty()) {
            const qint64 conta = numero(campos[1], ok1);
            const QString ano = textoWindows1252(campos[2]).trimmed();
            if (!ok1 || ano.size() != 4 || ano.toInt() <= 0)
                throw recusar(u"linha ANO_RP danificada (ANO_RP|conta|ano|)"_s);
            v.anosRestos[conta] = ano;
        } else if (campos.size() == 5 && campos[0] == kMarcaCoRestos && campos[4].isEmpty()) {
            const qint64 nemp = numero(campos[1], ok1);
            const QString ano = textoWindows1252(campos[2]).trimmed();
            const QString co = textoWindows1252(campos[3]).trimmed();
            if (!ok1 || ano.size() != 4 || ano.toInt() <= 0 || co.isEmpty() || co.size() > 4)
                throw recusar(u"linha CO_RESTOS danificada (CO_RESTOS|empenho|ano|CO|)"_s);
            v.coRestos[{nemp, ano}] = co;
        } else if (campos.size() == 4 && campos[0] == kMarcaCoEmpenho && campos[3].isEmpty()) {
            const qint64 nemp = numero(campos[1], ok1);
            const QString co = textoWindows1252(campos[2]).trimmed();
            if (!ok1 || co.isEmpty() || co.size() > 4)
                throw recusar(u"linha CO_EMPENHO danificada (CO_EMPENHO|empenho|CO|)"_s);
            v.coEmpenhos[nemp] = co;
        } else {
            // Also reached by a known mark with the wrong number of fields or without its closing
            // "|".
            throw recusar(u"não é uma linha ESTORNO, ANO_RP, CO_RESTOS nem CO_EMPENHO"_s);
        }
    }
    return v;
}

// Places are worked out from the rows themselves, so this has to see the same rows as the export
// of the CAIXA file; one snapshot transaction for both gives that.
VinculosConjunto vinculosCompetencia(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    VinculosConjunto v;
    const auto linhas = linhasNaOrdemDoArquivo(banco, transacao, competencia);
    std::map<qint64, int> posicaoNoMes;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        posicaoNoMes[linhas[i].first] = static_cast<int>(i) + 1;
    // The movements the month's reversals name, each found in its own month.
    db::Query q(banco, &transacao);
    // The inner join leaves out reversals with no link, and those whose link names a row that is
    // gone.
    q.setSql(u"select r.ID, o.ID, trim(o.MMAA), o.CODIGO, o.DATAMOV from TBCAIXA r join TBCAIXA o on o.ID = "
             u"r.ESTORNO_ID where r.MMAA = :m"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    // Holds each month's places once worked out, starting with the competência's own, as several
    // reversals may point into the same earlier month.
    std::map<QString, std::map<qint64, int>> posicoes = {{competencia, posicaoNoMes}};
    for (const auto& l : q.rows()) {
        VinculoEstornoArquivo e;
        // at() relies on this query and the list of places reading the same month in the same
        // transaction; a row absent from the list would throw instead of being written with a
        // wrong place.
        e.posicao = posicaoNoMes.at(l[0].asInteger());
        e.estornado.mmaa = l[2].asString();
        auto mes = posicoes.find(e.estornado.mmaa);
        if (mes == posicoes.end()) {
            std::map<qint64, int> p;
            int n = 0;
            for (const auto& [id, tipo] : linhasNaOrdemDoArquivo(banco, transacao, e.estornado.mmaa))
                p[id] = ++n;
            mes = posicoes.emplace(e.estornado.mmaa, std::move(p)).first;
        }
        e.estornado.posicao = mes->second.at(l[1].asInteger());
        e.estornado.codigo = l[3].asInteger();
        e.estornado.data = l[4].asDate();
        // lerVinculos refuses a line with no positive code or no valid date, and with it the whole
        // file, so such a link is left out here and that reversal is later matched without this
        // hint.
        if (e.estornado.codigo > 0 && e.estornado.data.isValid())
            v.estornos.push_back(e);
    }
    // The query sets no order; sorting by the reversal's record makes the same links give the same
    // text.
    std::sort(v.estornos.begin(), v.estornos.end(),
              [](const VinculoEstornoArquivo& a, const VinculoEstornoArquivo& b) { return a.posicao < b.posicao; });
    // The comparison with '' drops null years as well as blank ones, since null is never different
    // from anything in SQL.
    q.setSql(u"select CODIGO, trim(ANO_RP) from TBPCONTAS where MMAA = :m and trim(ANO_RP) <> ''"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    for (; !q.eof(); q.next())
        v.anosRestos[q.field(0).asInteger()] = q.field(1).asString();
    q.setSql(u"select NEMP, trim(ANO), trim(CO) from TBRESTOSAPG where MMAA = :m and trim(CO) <> ''"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    for (; !q.eof(); q.next())
        v.coRestos[{q.field(0).asInteger(), q.field(1).asString()}] = q.field(2).asString();
    q.setSql(u"select NEMP, trim(CO) from TBEMPENHO where MMAA = :m and trim(CO) <> ''"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    for (; !q.eof(); q.next())
        v.coEmpenhos[q.field(0).asInteger()] = q.field(1).asString();
    return v;
}

// Returns nothing both when the file was read and when there is none to read; only `vinculos`
// tells the two apart. It is emptied first and filled only after the whole text is parsed, so a
// failure leaves it empty.
std::optional<FalhaArquivoImportacao> lerVinculosConjunto(const QString& pasta, const QString& unidadeGestora,
                                                          const QString& competencia, VinculosConjunto& vinculos)
{
    vinculos = {};
    const QString nome = nomeArquivoIntercambio(unidadeGestora, kArquivoVinculos, competencia);
    const QString caminho = QDir(pasta).filePath(nome);
    const QString caminhoRegistro =
        QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, kArquivoConferencia, competencia));
    const int leitor = static_cast<int>(leitoresImportacao().size()) - 1; // read with the cash rows
    std::optional<ArquivoConferido> registrado;
    if (QFileInfo::exists(caminhoRegistro)) {
        try {
            for (const ArquivoConferido& a : lerConferencia(bytesArquivoImportacao(caminhoRegistro)))
                if (a.nome == nome)
                    registrado = a;
        } catch (const std::runtime_error& e) {
            return FalhaArquivoImportacao{leitor, kArquivoConferencia, 0, QString::fromUtf8(e.what()), true};
        }
        if (!registrado)
            return std::nullopt; // written by an export that did not write this file
    } else if (!QFileInfo::exists(caminho) && !QFileInfo(caminho).isSymLink()) {
        // With neither the record nor the file, the set simply has no links to offer. A symbolic
        // link whose target is gone does not count as existing, so it is tested apart: it goes on
        // to the read instead of passing for a set without the file.
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = bytesArquivoImportacao(caminho);
    } catch (const ArquivoImportacaoAusente& e) {
        return FalhaArquivoImportacao{leitor,
                                      kArquivoVinculos,
                                      0,
                                      QString::fromUtf8(e.what()),
                                      registrado.has_value(),
                                      kArquivoImportacaoNaoEncontrado};
    } catch (const std::runtime_error& e) {
        return FalhaArquivoImportacao{leitor,
                                      kArquivoVinculos,
                                      0,
                                      QString::fromUtf8(e.what()),
                                      registrado.has_value(),
                                      kArquivoImportacaoIlegivel};
    }
    // The check runs on the bytes already in memory, the same ones parsed next, so what was
    // compared with the record is what gets used. An empty reason means they agree.
    if (registrado)
        if (const QString motivo = conferirArquivoExportado(*registrado, bytes); !motivo.isEmpty())
            return FalhaArquivoImportacao{leitor, kArquivoVinculos, 0, motivo, true};
    try {
        vinculos = lerVinculos(bytes);
    } catch (const std::runtime_error& e) {
        return FalhaArquivoImportacao{leitor, kArquivoVinculos,          0, QString::fromUtf8(e.what()),
                                      false,  kLinhaImportacaoDanificada};
    }
    return std::nullopt;
}

// Has to run while the old rows are still there, as place, code and date are all read from them.
// The reversals kept belong to other months, so their IDs, the map's keys, are not those of the
// competência's rows.
std::map<qint64, PistaEstorno> pistasEstornosDeOutrosMeses(db::Database& banco, db::Transaction& transacao,
                                                           const QString& competencia)
{
    std::map<qint64, PistaEstorno> pistas;
    db::Query q(banco, &transacao);
    q.setSql(u"select r.ID, o.ID, o.CODIGO, o.DATAMOV from TBCAIXA r join TBCAIXA o on o.ID = r.ESTORNO_ID "
             u"where o.MMAA = :m and r.MMAA <> :m"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    const auto linhas = q.takeRows();
    // Leaves before reading the month's whole order, which is needed only when some reversal
    // points into it.
    if (linhas.empty())
        return pistas;
    std::map<qint64, int> posicao;
    int n = 0;
    for (const auto& [id, tipo] : linhasNaOrdemDoArquivo(banco, transacao, competencia))
        posicao[id] = ++n;
    // A movement not found in the order gets place 0 from the map, which is the "not known" that
    // religarEstornosCaixa skips.
    for (const auto& l : linhas)
        pistas[l[0].asInteger()] = {competencia, posicao[l[1].asInteger()], l[2].asInteger(), l[3].asDate()};
    return pistas;
}

// Turns record numbers into IDs of this database, so it needs the competência's rows already
// stored. Record 5 is element 4 of the ordered rows, and its hint is kept under that row's ID.
std::map<qint64, PistaEstorno> pistasEstornosDoConjunto(db::Database& banco, db::Transaction& transacao,
                                                        const QString& competencia, const VinculosConjunto& vinculos)
{
    std::map<qint64, PistaEstorno> pistas;
    if (vinculos.estornos.empty())
        return pistas;
    const auto linhas = linhasNaOrdemDoArquivo(banco, transacao, competencia);
    for (const VinculoEstornoArquivo& v : vinculos.estornos) {
        // A record that is no reversal here is no link of this set's rows.
        if (v.posicao < 1 || v.posicao > static_cast<int>(linhas.size()))
            continue;
        const auto& [id, tipo] = linhas[static_cast<std::size_t>(v.posicao - 1)];
        // TPLANCAMENTO 2 marks a reversal, 1 an ordinary entry. The test keeps a hint from being
        // attached to a row of another kind when the places do not line up.
        if (tipo == 2)
            pistas[id] = v.estornado;
    }
    return pistas;
}

void coDoConjunto(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                  const VinculosConjunto& vinculos)
{
    // The year is part of the key because a restos a pagar is told by its number and year
    // together. A key with no row in the competência updates nothing and raises no error.
    for (const auto& [chave, co] : vinculos.coRestos)
        banco.execute(u"update TBRESTOSAPG set CO = :co where NEMP = :n and ANO = :a and MMAA = :m"_s,
                      {{u"co"_s, co}, {u"n"_s, chave.first}, {u"a"_s, chave.second}, {u"m"_s, competencia}},
                      &transacao);
    for (const auto& [nemp, co] : vinculos.coEmpenhos)
        banco.execute(u"update TBEMPENHO set CO = :co where NEMP = :n and MMAA = :m"_s,
                      {{u"co"_s, co}, {u"n"_s, nemp}, {u"m"_s, competencia}}, &transacao);
}

QString anosRestosDoConjunto(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                             const VinculosConjunto& vinculos)
{
    // Only accounts with a blank year are filled: a year already held here wins over the set's,
    // unlike the CO in coDoConjunto, which is overwritten.
    for (const auto& [conta, ano] : vinculos.anosRestos)
        banco.execute(u"update TBPCONTAS set ANO_RP = :ano where CODIGO = :c and MMAA = :m "
                      u"and coalesce(trim(ANO_RP), '') = ''"_s,
                      {{u"ano"_s, ano}, {u"c"_s, conta}, {u"m"_s, competencia}}, &transacao);
    db::Query q(banco, &transacao);
    // Asked after the updates, so it lists just the accounts that neither this database nor the
    // set could give a year.
    q.setSql(u"select CODIGO from TBPCONTAS where MMAA = :m and EXTRAORC in (4, 5) "
             u"and coalesce(trim(ANO_RP), '') = '' order by CODIGO"_s);
    q.bind(u"m"_s, competencia);
    q.open();
    QStringList contas;
    for (; !q.eof(); q.next())
        contas << QString::number(q.field(0).asInteger()).rightJustified(5, u'0');
    return contas.isEmpty() ? QString() : kContasRestosSemAno.arg(contas.join(u", "_s));
}

} // namespace tavrin::intercambio
