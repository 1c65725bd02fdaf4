// The managing unit's organs and bank accounts as the outside files select
// them, run on a small register of organs and accounts of three units: the
// legislative ("101001", PODER '1'), the executive ("201001", two organs,
// two work groups) and a fund ("201002"); every account group but the
// fund's holds a bank account, and one account belongs to no unit.
#include "DbFixtures.h"
#include "db/Query.h"
#include "shell/SelecaoUnidade.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Runs a query with its named parameters bound and returns the first column, trimmed, in the order
// of the rows. The callers' "order by" is what makes the lists comparable.
QStringList codigos(db::Database& banco, const QString& sql, const db::Params& params)
{
    db::Query q(banco);
    q.setSql(sql);
    for (const auto& [nome, valor] : params)
        q.bind(nome, valor);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.field(0).asString().trimmed();
    return r;
}

} // namespace

TEST(SelecaoUnidade, OrgansAndBankAccountsOfTheUnit)
{
    // A database holding just the three tables and the columns these selections touch, so each
    // expected list can be worked out from the rows below.
    TempDatabase banco;
    db::Database& db = banco.db();
    db.executeRaw("create table TBORGAO (CODIGO varchar(10), UND_GESTORA varchar(6), GRUPO_CONT integer, "
                  "PODER char(1))");
    db.executeRaw("create table TBPCONTAS (CODIGO integer, GRUPO_CONTA integer)");
    db.executeRaw("create table TBEMPENHO (NEMP integer, ORGAO varchar(10))");
    // Each line is the value list of one organ: code, managing unit, account group, PODER. Unit
    // 201001 owns groups 2 and 3, 101001 owns group 1 and 201002 owns group 4.
    for (const char* linha : {"'01001', '101001', 1, '1'", "'02001', '201001', 2, '2'", "'02002', '201001', 3, '2'",
                              "'03001', '201002', 4, '2'"})
        db.execute(QStringLiteral("insert into TBORGAO (CODIGO, UND_GESTORA, GRUPO_CONT, PODER) values (%1)")
                       .arg(QLatin1String(linha)));
    // Account and its group. Group 2 has two accounts, group 4 has none, and group 9 is no
    // organ's, so account 90 must not turn up in any result.
    for (const char* linha : {"10, 1", "20, 2", "21, 2", "30, 3", "90, 9"})
        db.execute(QStringLiteral("insert into TBPCONTAS (CODIGO, GRUPO_CONTA) values (%1)").arg(QLatin1String(linha)));
    // One commitment for each organ, numbered 1 to 4 in the order of the organs.
    for (const char* linha : {"1, '01001'", "2, '02001'", "3, '02002'", "4, '03001'"})
        db.execute(QStringLiteral("insert into TBEMPENHO (NEMP, ORGAO) values (%1)").arg(QLatin1String(linha)));

    // The selections under test are SQL fragments that take the place of %1 right after "in", so
    // they have to bring their own parentheses.
    const QString orgaos = QStringLiteral("select CODIGO from TBORGAO where CODIGO in %1 order by 1");
    const QString contas = QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA in %1 order by 1");
    // Binds the unit under the name "unidade", the one the fragments use when called without an
    // argument.
    const auto u = [](const char* unidade) { return db::Params{{QStringLiteral("unidade"), QString(unidade)}}; };
    struct Caso {
        const char* nome;
        QString sql;
        db::Params params;
        QStringList esperado;
    };
    // The executive shows the path: unit 201001 has organs 02001 and 02002, these have groups 2
    // and 3, and the groups hold accounts 20, 21 and 30. The argument of a fragment is put in as
    // SQL, so it may be another parameter, a list of parameters or a column of the outer query.
    const Caso casos[] = {
        {"executive's organs", orgaos.arg(orgaosDaUnidade()), u("201001"), {"02001", "02002"}},
        {"fund's organs", orgaos.arg(orgaosDaUnidade()), u("201002"), {"03001"}},
        {"no such unit", orgaos.arg(orgaosDaUnidade()), u("999999"), {}},
        {"executive's and legislative's",
         orgaos.arg(orgaosDaUnidadeELegislativo()),
         u("201001"),
         {"01001", "02001", "02002"}},
        {"legislative's own, once", orgaos.arg(orgaosDaUnidadeELegislativo()), u("101001"), {"01001"}},
        {"executive's bank accounts", contas.arg(gruposContaDaUnidade()), u("201001"), {"20", "21", "30"}},
        {"fund: none", contas.arg(gruposContaDaUnidade()), u("201002"), {}},
        {"another parameter's name",
         contas.arg(gruposContaDaUnidade(QStringLiteral(":ug"))),
         {{QStringLiteral("ug"), QStringLiteral("101001")}},
         {"10"}},
        {"two units' organs",
         orgaos.arg(orgaosDasUnidades(QStringLiteral(":a, :b"))),
         {{QStringLiteral("a"), QStringLiteral("101001")}, {QStringLiteral("b"), QStringLiteral("201002")}},
         {"01001", "03001"}},
        {"two units' bank accounts",
         contas.arg(gruposContaDasUnidades(QStringLiteral(":a, :b"))),
         {{QStringLiteral("a"), QStringLiteral("101001")}, {QStringLiteral("b"), QStringLiteral("201001")}},
         {"10", "20", "21", "30"}},
        // The unit of the outer query's row: each commitment's organ among its own unit's.
        {"the outer row's unit",
         QStringLiteral("select e.NEMP from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO where "
                        "o.UND_GESTORA = '201001' and e.ORGAO in %1 order by 1")
             .arg(orgaosDaUnidade(QStringLiteral("o.UND_GESTORA"))),
         {},
         {"2", "3"}},
    };
    for (const Caso& c : casos) {
        // Adds the case's name to a failure, since all the cases fail on the same line.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(codigos(db, c.sql, c.params), c.esperado);
    }
}

} // namespace tavrin::test
