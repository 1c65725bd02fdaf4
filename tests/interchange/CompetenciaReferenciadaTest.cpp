// The refusal of a month that rows of another month refer to: one case per
// kind of reference. In the generated year, inside a transaction taken back
// at the end, one parent row and everything that refers to it are moved
// into a month of their own, and then one of its referring rows is put back
// in its month: the refusal must name that row's kind and month, and only
// it.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

// A month no row of the generated year (2021) is in.
const QString kMesProprio = u"012020"_s;

// Everything that refers to a commitment, to one liquidation, to one restos
// a pagar, moved into :c with the row itself.
const QStringList kMoverEmpenho = {
    u"update TBEMPENHO set MMAA = :c where NEMP = :k1"_s,
    u"update TBESTORNOEMP set MMAA = :c where EMPENHO = :k1"_s,
    u"update TBLIQUIDACAO set MMAA = :c where EMPENHO = :k1"_s,
    u"update TBESTORNOLIQ set MMAA = :c where EMPENHO = :k1"_s,
    u"update TBCAIXA set MMAA = :c where NEMP = :k1"_s,
};
const QStringList kMoverLiquidacao = {
    u"update TBLIQUIDACAO set MMAA = :c where EMPENHO = :k1 and PARCELA = :k2"_s,
    u"update TBESTORNOLIQ set MMAA = :c where EMPENHO = :k1 and PARCELA = :k2"_s,
};
const QStringList kMoverRestos = {
    u"update TBRESTOSAPG set MMAA = :c where NEMP = :k1 and ANO = :k2"_s,
    u"update TBCANCEL_RESTOS set MMAA = :c where NEMP = :k1 and ANO = :k2"_s,
    u"update TBLIQUIDACAO_RP set MMAA = :c where EMPENHO = :k1 and ANO = :k2"_s,
    u"update TBCAIXA set MMAA = :c where NEMP_RP = :k1 and ANO_RP = :k2"_s,
};

TEST(CompetenciaReferenciada, EachKindOfLaterReferenceRefusesTheMonthNamingItself)
{
    QTemporaryDir pasta;
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));

    struct Caso {
        const char* tipo;
        // One referring row: the parent's keys, the row's table, key column,
        // key and month.
        QString escolher;
        QString tabela, chave;
        const QStringList& mover;
    };
    const std::vector<Caso> casos = {
        {"anulação de empenho",
         u"select first 1 x.EMPENHO, null, x.CODIGO, x.MMAA from TBESTORNOEMP x order by x.CODIGO"_s, u"TBESTORNOEMP"_s,
         u"CODIGO"_s, kMoverEmpenho},
        {"liquidação de empenho",
         u"select first 1 x.EMPENHO, null, x.CODIGO, x.MMAA from TBLIQUIDACAO x order by x.CODIGO"_s, u"TBLIQUIDACAO"_s,
         u"CODIGO"_s, kMoverEmpenho},
        {"pagamento de empenho",
         u"select first 1 x.NEMP, null, x.ID, x.MMAA from TBCAIXA x where x.NEMP is not null order by x.ID"_s,
         u"TBCAIXA"_s, u"ID"_s, kMoverEmpenho},
        {"estorno de liquidação",
         u"select first 1 x.EMPENHO, x.PARCELA, x.CODIGO, x.MMAA from TBESTORNOLIQ x order by x.CODIGO"_s,
         u"TBESTORNOLIQ"_s, u"CODIGO"_s, kMoverLiquidacao},
        {"cancelamento de restos a pagar",
         u"select first 1 x.NEMP, x.ANO, x.NUMERO_EST, x.MMAA from TBCANCEL_RESTOS x order by x.NUMERO_EST"_s,
         u"TBCANCEL_RESTOS"_s, u"NUMERO_EST"_s, kMoverRestos},
        {"liquidação de restos a pagar",
         u"select first 1 x.EMPENHO, x.ANO, x.CODIGO, x.MMAA from TBLIQUIDACAO_RP x order by x.CODIGO"_s,
         u"TBLIQUIDACAO_RP"_s, u"CODIGO"_s, kMoverRestos},
        {"pagamento de restos a pagar",
         u"select first 1 x.NEMP_RP, x.ANO_RP, x.ID, x.MMAA from TBCAIXA x where x.NEMP_RP is not null order by x.ID"_s,
         u"TBCAIXA"_s, u"ID"_s, kMoverRestos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        db::Transaction t(b);
        db::Query q(b, &t);
        q.setSql(c.escolher);
        q.open();
        ASSERT_FALSE(q.eof()) << "o ano gerado não tem " << c.tipo;
        const db::Params chaves = {{u"k1"_s, q.field(0)}, {u"k2"_s, q.field(1)}, {u"c"_s, kMesProprio}};
        const db::Value linha = q.field(2);
        const QString mes = q.field(3).asString().trimmed();
        q.close();
        // Nothing refers to the month before the parent goes there.
        ASSERT_FALSE(referenciaOutroMes(b, t, kMesProprio));
        for (const QString& sql : c.mover) {
            db::Params p;
            for (const auto& par : chaves)
                if (sql.contains(u':' + par.first))
                    p.push_back(par);
            b.execute(sql, p, &t);
        }
        ASSERT_FALSE(referenciaOutroMes(b, t, kMesProprio)) << "a linha e as que se referem a ela no mesmo mês";
        b.execute(u"update %1 set MMAA = :m where %2 = :id"_s.arg(c.tabela, c.chave), {{u"m"_s, mes}, {u"id"_s, linha}},
                  &t);
        const auto r = referenciaOutroMes(b, t, kMesProprio);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->tipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(r->competencia, mes);
        EXPECT_TRUE(
            mensagemCompetenciaReferenciada(kMesProprio, *r)
                .startsWith(u"Não é possível importar a competência 01/2020: há %1 de %2/%3 que se refere"_s.arg(
                    QString::fromUtf8(c.tipo), mes.left(2), mes.mid(2))));
        t.rollback();
    }
}

} // namespace
