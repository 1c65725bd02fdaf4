// The account balance summed in SQL gives, on generated years, the figures
// the row-by-row reading of the cash rows gave: for every account the cash
// rows touch, at several dates, in the bank view, the extra view and the
// extra view limited to the managing unit; and still after rows are changed
// and deleted (the daily sums the balance adds are kept by a trigger).
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "treasury/FormularioCaixa.h"

#include <gtest/gtest.h>
#include <QDate>
#include <set>
#include <vector>

namespace tavrin::test {

namespace {

struct LinhaCaixa {
    int rd, oe, tpLancamento, tipoLanRec, codConta, chave;
    QString dc, retencao;
    Currency valor;
    QDate data;
};

std::vector<LinhaCaixa> linhasCaixa(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral(
        "select RD, OE, TPLANCAMENTO, TIPO_LAN_REC, CODCONTA, CHAVE, DC, RETENCAO, VALOR, DATAMOV from TBCAIXA"));
    q.open();
    std::vector<LinhaCaixa> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asInt(), q.field(1).asInt(), q.field(2).asInt(), q.field(3).asInt(), q.field(4).asInt(),
                     q.field(5).asInt(), q.field(6).asString(), q.field(7).asString(), q.field(8).asCurrency(),
                     q.field(9).asDate()});
    return r;
}

std::set<int> inteiros(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    std::set<int> r;
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asInt());
    return r;
}

// The balance as the rows were read one by one: opening rows of any date by
// side, then the movements before the date, transfers out of CODCONTA into
// CHAVE, any other row by its effect on the bank (inverted in the extra view).
Currency saldoLinhaALinha(const std::vector<LinhaCaixa>& linhas, int conta, const QDate& antesDe, bool extra,
                          const std::set<int>* gruposUG, const std::set<int>* contasUG)
{
    Currency saldo;
    for (const LinhaCaixa& l : linhas) {
        if (l.codConta != conta && l.chave != conta)
            continue;
        if (l.rd == 0 && l.oe == 0) {
            if (gruposUG && !gruposUG->count(l.tpLancamento))
                continue;
            saldo += l.codConta == conta ? l.valor : -l.valor;
            continue;
        }
        if (l.rd == 0 || l.rd == 4 || !(l.data < antesDe))
            continue;
        if (!extra && l.retencao != u"N")
            continue;
        if (contasUG && !contasUG->count(l.codConta) && !contasUG->count(l.chave))
            continue;
        if (l.rd == 3) {
            saldo += l.codConta == conta ? -l.valor : l.valor;
            continue;
        }
        Currency v;
        if (l.dc == u"+") {
            const bool entra = (l.oe == 2 && l.tpLancamento == 1) ||
                               (l.oe == 1 && l.tpLancamento == 1 && l.tipoLanRec == 1) ||
                               (l.oe == 1 && l.tpLancamento == 2 && l.tipoLanRec > 1);
            v = entra ? l.valor : -l.valor;
        } else if (l.tpLancamento == 1) {
            v = -l.valor;
        } else if (l.tpLancamento == 2) {
            v = l.valor;
        }
        saldo += extra ? -v : v;
    }
    return saldo;
}

} // namespace

TEST(SaldoContaAno, SqlBalanceMatchesTheRowByRowReadingOnGeneratedYears)
{
    for (const std::uint64_t semente : {std::uint64_t(7), std::uint64_t(11)}) {
        SCOPED_TRACE(semente);
        TempProgramFolder pasta;
        db::Database banco;
        abrirAnoGerado(banco, pasta.path() + QStringLiteral("DBKVEL.FDB"),
                       gerador::ParametrosGeracao::pequeno(semente));
        ctx().UnidadeGestora =
            banco.value(QStringLiteral("select first 1 UND_GESTORA from TBORGAO order by CODIGO")).asString().trimmed();
        ASSERT_FALSE(ctx().UnidadeGestora.isEmpty());

        const db::Params ug{{"ug", ctx().UnidadeGestora}};
        const std::set<int> grupos =
            inteiros(banco, QStringLiteral("select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug"), ug);
        const std::set<int> contasUG =
            inteiros(banco,
                     QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA in "
                                    "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)"),
                     ug);
        const QDate datas[] = {QDate(2021, 1, 1), QDate(2021, 2, 1), QDate(2021, 6, 15), QDate(2021, 12, 31),
                               QDate(2022, 1, 1)};
        int naoNulos = 0;
        // Every account the rows touch, at every date, against the rows read
        // one by one and the sum of the rows in SQL.
        auto conferir = [&] {
            const std::vector<LinhaCaixa> linhas = linhasCaixa(banco);
            ASSERT_GT(linhas.size(), 100u);
            std::set<int> contas;
            for (const LinhaCaixa& l : linhas) {
                contas.insert(l.codConta);
                contas.insert(l.chave);
            }
            for (const int conta : contas)
                for (const QDate& d : datas) {
                    SCOPED_TRACE(
                        QStringLiteral("conta %1 antes de %2").arg(conta).arg(d.toString(Qt::ISODate)).toStdString());
                    const db::Params p{{"conta", conta}, {"data", d}};
                    const Currency banco1 = saldoLinhaALinha(linhas, conta, d, false, nullptr, nullptr);
                    const Currency extra1 = saldoLinhaALinha(linhas, conta, d, true, nullptr, nullptr);
                    EXPECT_EQ(SaldoConta(banco, conta, d, false), banco1);
                    EXPECT_EQ(saldoContaBancaria(banco, conta, d), banco1);
                    EXPECT_EQ(banco.value(SqlSaldoContaLinhas(false, false), p).asCurrency(), banco1);
                    EXPECT_EQ(SaldoConta(banco, conta, d, true), extra1);
                    EXPECT_EQ(banco.value(SqlSaldoContaLinhas(true, false), p).asCurrency(), extra1);
                    EXPECT_EQ(SaldoConta(banco, conta, d, true, true),
                              saldoLinhaALinha(linhas, conta, d, true, &grupos, &contasUG));
                    naoNulos += banco1 != Currency() ? 1 : 0;
                }
        };
        conferir();
        EXPECT_GT(naoNulos, 10);

        // Rows changed in every column a balance reads, moved between days
        // and sides, withheld and released, deleted, and changed in columns
        // it does not read: the daily sums follow.
        banco.atomically([&](db::Transaction& t) {
            for (const char* sql : {
                     "update TBCAIXA set VALOR = VALOR + 1.23 where mod(ID, 7) = 0",
                     "update TBCAIXA set DATAMOV = DATAMOV + 40 where mod(ID, 11) = 0 and DATAMOV < date '2021-11-01'",
                     "update TBCAIXA set CODCONTA = CHAVE, CHAVE = CODCONTA where mod(ID, 13) = 0",
                     "update TBCAIXA set RETENCAO = case when RETENCAO = 'N' then 'S' else 'N' end "
                     "where mod(ID, 17) = 0",
                     "update TBCAIXA set RD = 3, OE = 3 where mod(ID, 23) = 0 and RD = 2",
                     "update TBCAIXA set DC = case when DC = '+' then '-' else '+' end, TPLANCAMENTO = 2 "
                     "where mod(ID, 29) = 0",
                     "update TBCAIXA set HISTORICO = 'ALTERADO', CODIGO = CODIGO + 0 where mod(ID, 5) = 0",
                     "delete from TBCAIXA where mod(ID, 19) = 0",
                 })
                banco.execute(QString::fromLatin1(sql), {}, &t);
        });
        conferir();
    }
}

} // namespace tavrin::test
