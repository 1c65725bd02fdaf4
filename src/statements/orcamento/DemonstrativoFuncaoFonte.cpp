/*
 * Works out net commitments per função and fonte and stores them as report rows. The annulment
 * sums are read first into a hash; the commitment query then drives the rows, each taking its
 * annulled amount from that hash by the same key. The rows are collected in memory and written in
 * one call at the end.
 */
#include "statements/orcamento/DemonstrativoFuncaoFonte.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

namespace {

// The commitments of the scope up to the competência, and their
// annulments up to it, each summed by função and fonte in one query.
constexpr auto kSqlEmpenhado = R"(
select e.FUNCAO, e.FONTE, sum(e.VALOR) as VALOR
  from TBEMPENHO e
 where e.MMAA <= :competencia %1
 group by e.FUNCAO, e.FONTE
 order by e.FUNCAO, e.FONTE)";

// An annulment gets its função and fonte from the commitment it belongs to, hence the join. The
// second date condition and the scope in %1 hold this query to the same commitments as the other
// one.
constexpr auto kSqlAnulado = R"(
select e.FUNCAO, e.FONTE, sum(a.VALOR) as VALOR
  from TBESTORNOEMP a
  join TBEMPENHO e on e.NEMP = a.EMPENHO
 where a.MMAA <= :competencia and e.MMAA <= :competencia %1
 group by e.FUNCAO, e.FONTE)";

// The bar keeps the two codes apart: without it "1" with "23" and "12" with "3" would share one
// key. Both queries must build their keys here for the subtraction to find its match.
QString chave(const db::Query& q)
{
    return q.field(QStringLiteral("FUNCAO")).asString().trimmed() + u'|' +
           q.field(QStringLiteral("FONTE")).asString().trimmed();
}

} // namespace

void GerarDemonstrativoFuncaoFonte(db::Database& banco, const QString& rel, const QString& competencia,
                                   const EscopoPacote& escopo, const QString& operador, const QString& versaoFonte)
{
    const QHash<QString, QString> funcoes = descricoesRegistroLOA(banco, RegistroLOA::Funcao);
    const QHash<QString, QString> fontes = descricoesFonteLOA(banco, versaoFonte);

    // The scope call receives pa as well as returning SQL text, so it has to come before the bind.
    // The commitment query below has its own set.
    db::Params pa{{QStringLiteral("competencia"), competencia}};
    const QString escopoAnulado = escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), pa);
    QHash<QString, Currency> anulado;
    {
        db::Query q(banco);
        q.setSql(QString::fromLatin1(kSqlAnulado).arg(escopoAnulado));
        q.bind(pa);
        q.open();
        for (; !q.eof(); q.next())
            anulado.insert(chave(q), q.field(QStringLiteral("VALOR")).asCurrency());
    }

    db::Params pe{{QStringLiteral("competencia"), competencia}};
    const QString escopoEmpenho = escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), pe);
    db::Query q(banco);
    q.setSql(QString::fromLatin1(kSqlEmpenhado).arg(escopoEmpenho));
    q.bind(pe);
    q.open();
    LinhasRel01 linhas;
    for (; !q.eof(); q.next()) {
        const QString funcao = q.field(QStringLiteral("FUNCAO")).asString().trimmed();
        const QString fonte = q.field(QStringLiteral("FONTE")).asString().trimmed();
        bool nova = false;
        LinhasRel01::Linha& l = linhas.obter(chave(q), &nova);
        if (nova) {
            l[QStringLiteral("TIPO")] = QStringLiteral("0001");
            // The remainder holds the number within three digits, so it returns to zero when the
            // count reaches 1000.
            l[QStringLiteral("SIT")] = CompletarZeros(linhas.tamanho() % 1000, 3);
            l[QStringLiteral("FUNCAO")] = funcao;
            l[QStringLiteral("FONTE")] = fonte;
            l[QStringLiteral("DESC0")] = funcoes.value(funcao).left(50);
            l[QStringLiteral("DESC1")] = fontes.value(fonte).left(50);
        }
        // A pair without annulments finds a default Currency and keeps its full amount; 1000
        // committed with 150 annulled gives 850. A pair annulled in full still keeps its row.
        LinhasRel01::somar(l, QStringLiteral("VALOR01"),
                           q.field(QStringLiteral("VALOR")).asCurrency() - anulado.value(chave(q)));
    }
    linhas.gravar(banco, rel, operador);
}

} // namespace tavrin
