/*
 * Builds the rows of one expense annex in memory, for the resource group the caller names, and
 * writes them in one go at the end. The cash payments are first read into two maps by commitment
 * number. The commitments are then walked, each giving a row of its own when it falls in the month
 * and one row per payment group, and the restos payments follow from their own query. The group is
 * decided here by grupoDaFonte on the FONTE of the commitment or restos row, not on the TPPAGO of
 * the payment.
 */
#include "accounting/layouts/fundeb/DespesaEducacaoSaude.h"

#include "db/Query.h"
#include "planning/LinhasRel01.h"

#include <QHash>

namespace tavrin {

namespace {

// The commitments dated up to the competência's month that have an
// appropriation, each with all its annulments summed.
const QString kSqlEmpenhosDaLoa = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.DATA, e.VALOR,
       coalesce((select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP), 0) ANULADO
  from TBEMPENHO e
 where extract(month from e.DATA) <= :mes
   and exists (select 1 from TBLOADESPESAS d
                where d.ORGAO = e.ORGAO and d.FUNCAO = e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO
                  and d.PROGRAMA = e.PROGRAMA and d.ACAO = e.ACAO and d.NDESP = e.NDESP and d.FONTE = e.FONTE
                  and d.ANOLOA = e.ANOLOA)
 order by e.NEMP)");

// Budget payments dated in the competência's month, by commitment, kind, date and resource.
const QString kSqlPagamentosMes = QStringLiteral(R"(
select c.NEMP, c.TPLANCAMENTO, c.DATAMOV, c.TPPAGO, sum(c.VL_EMP) PAGO
  from TBCAIXA c
 where c.RD = 2 and c.OE = 1 and c.NEMP is not null and extract(month from c.DATAMOV) = :mes
 group by c.NEMP, c.TPLANCAMENTO, c.DATAMOV, c.TPPAGO
 order by c.NEMP, c.DATAMOV, c.TPLANCAMENTO, c.TPPAGO)");

// Payments of a commitment up to the competência less their reversals.
const QString kSqlPagoAcumulado = QStringLiteral(R"(
select NEMP, sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end)
  from TBCAIXA
 where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and MMAA <= :competencia
 group by NEMP)");

// Restos-a-pagar payments of the competência with their restos row.
const QString kSqlRestos = QStringLiteral(R"(
select r.ANO, r.NEMP, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.FONTE, c.TPLANCAMENTO, c.VL_EMP
  from TBCAIXA c
  join TBRESTOSAPG r on r.ANO = c.ANO_RP and r.NEMP = c.NEMP_RP
 where c.NEMP_RP is not null and c.MMAA = :competencia and c.RD = 2 and c.OE = 2
 order by c.NEMP_RP, c.ANO_RP, c.CODIGO, c.ID)");

// Serves both as the column names of the target rows and as the order of the seven key columns in
// kSqlEmpenhosDaLoa and kSqlRestos. A change of order here or in either select must be made in all
// three.
const char* const kChaves[] = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};

} // namespace

std::optional<GrupoRecurso> grupoDaFonte(const QString& fonte)
{
    // Text comparison with exclusive bounds: "100", "200" and "300" belong to no group.
    if (fonte > QLatin1String("100") && fonte < QLatin1String("200"))
        return GrupoRecurso::Educacao;
    // Being text, a longer code falls in the group of its prefix: "2001" lies between "200" and
    // "300" and is Saude, as "214" is.
    if (fonte > QLatin1String("200") && fonte < QLatin1String("300"))
        return GrupoRecurso::Saude;
    return std::nullopt;
}

// relatorio and grupo are not checked against each other, so the caller must pair them. Payments
// are reached through their commitment: one whose commitment is not returned by kSqlEmpenhosDaLoa,
// or is of the other group, gives no row.
int GerarDespesaEducacaoSaude(db::Database& banco, const PedidoDemonstrativo& pedido, const QString& relatorio,
                              GrupoRecurso grupo)
{
    const Competencia& c = pedido.competencia;
    LinhasRel01 linhas;
    const auto nova = [&](const QString& sit, const QString& referencia, const db::Query& q, int primeiraChave) {
        // The key is the row count so far, not the document, because one commitment may give
        // several "002" rows that must not merge.
        LinhasRel01::Linha& l = linhas.inserir(QString::number(linhas.tamanho()));
        l[QStringLiteral("TIPO")] = QStringLiteral("0000");
        l[QStringLiteral("SIT")] = sit;
        l[QStringLiteral("REFERENCIA2")] = referencia;
        for (int i = 0; i < 7; ++i)
            l[QLatin1String(kChaves[i])] = q.field(primeiraChave + i).asString();
        // The deduced return type of a lambda drops references. Without std::ref the callers would
        // set VALOR01 on a copy and the stored row would stay without it.
        return std::ref(l);
    };

    QHash<qint64, Currency> pagoAcumulado;
    {
        db::Query q(banco);
        q.setSql(kSqlPagoAcumulado);
        q.bind(QStringLiteral("competencia"), c.mmaaaa());
        q.open();
        for (; !q.eof(); q.next())
            pagoAcumulado.insert(q.field(0).asInteger(), q.field(1).asCurrency());
    }
    struct Pagamento {
        int tpl;
        Currency pago;
    };
    // Each list keeps the query's order, by date and then kind. TPPAGO is not kept, yet it still
    // splits the sums, so two resources paid on one day stay two entries.
    QHash<qint64, std::vector<Pagamento>> pagamentosMes;
    {
        db::Query q(banco);
        q.setSql(kSqlPagamentosMes);
        q.bind(QStringLiteral("mes"), c.mes());
        q.open();
        for (; !q.eof(); q.next())
            pagamentosMes[q.field(0).asInteger()].push_back({q.field(1).asInt(), q.field(4).asCurrency()});
    }

    db::Query e(banco);
    e.setSql(kSqlEmpenhosDaLoa);
    e.bind(QStringLiteral("mes"), c.mes());
    e.open();
    for (; !e.eof(); e.next()) {
        // An empty optional differs from any group, so a resource that belongs to none is skipped
        // here as well.
        if (grupoDaFonte(e.field(7).asString()) != grupo)
            continue;
        const qint64 nemp = e.field(0).asInteger();
        const QString ref = QString::number(nemp);
        const Currency empenhado = e.field(9).asCurrency() - e.field(10).asCurrency();
        // A commitment of an earlier month, or one annulled in full, gets no "001" row but still
        // goes on to the payments below.
        if (!empenhado.isZero() && e.field(8).asDate().month() == c.mes())
            nova(QStringLiteral("001"), ref, e, 1).get()[QStringLiteral("VALOR01")] = empenhado;
        // Kind 2 turns negative and the others keep their sign. With 500.00 paid and 120.00
        // reversed in the month and nothing before, the rows carry 500.00 and -120.00, and both
        // repeat 380.00 in VALOR02, so that column must not be added up across rows.
        for (const Pagamento& p : pagamentosMes.value(nemp)) {
            const Currency pago = p.tpl == 2 ? -p.pago : p.pago;
            if (pago.isZero())
                continue;
            LinhasRel01::Linha& l = nova(QStringLiteral("002"), ref, e, 1);
            l[QStringLiteral("VALOR01")] = pago;
            l[QStringLiteral("VALOR02")] = pagoAcumulado.value(nemp);
        }
    }

    db::Query r(banco);
    r.setSql(kSqlRestos);
    r.bind(QStringLiteral("competencia"), c.mmaaaa());
    r.open();
    for (; !r.eof(); r.next()) {
        if (grupoDaFonte(r.field(8).asString()) != grupo)
            continue;
        const Currency v = r.field(10).asCurrency();
        // The keys start at column 2 here, after ANO and NEMP. Kind 1 is positive and all others
        // negative, and a zero amount still gives a row.
        nova(QStringLiteral("003"), r.field(0).asString() + u'-' + r.field(1).asString(), r, 2)
            .get()[QStringLiteral("VALOR01")] = r.field(9).asInt() == 1 ? v : -v;
    }

    linhas.gravar(banco, relatorio, pedido.operador);
    return linhas.tamanho();
}

} // namespace tavrin
