// The account balance summed in SQL gives, on generated years, the figures
// the row-by-row reading of the cash rows gave: for every account the cash
// rows touch, at several dates, in the bank view, the extra view and the
// extra view limited to the managing unit.
#include "GeradorAno.h"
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
        CriarBancoAno(banco, pasta.path() + QStringLiteral("DBKVEL.FDB"), 2021);
        gerador::gerarAno(banco, gerador::ParametrosGeracao::pequeno(semente));
        ctx().UnidadeGestora =
            banco.value(QStringLiteral("select first 1 UND_GESTORA from TBORGAO order by CODIGO")).asString().trimmed();
        ASSERT_FALSE(ctx().UnidadeGestora.isEmpty());

        const std::vector<LinhaCaixa> linhas = linhasCaixa(banco);
        ASSERT_GT(linhas.size(), 100u);
        const db::Params ug{{"ug", ctx().UnidadeGestora}};
        const std::set<int> grupos =
            inteiros(banco, QStringLiteral("select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug"), ug);
        const std::set<int> contasUG =
            inteiros(banco,
                     QStringLiteral("select CODIGO from TBPCONTAS where GRUPO_CONTA in "
                                    "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)"),
                     ug);
        std::set<int> contas;
        for (const LinhaCaixa& l : linhas) {
            contas.insert(l.codConta);
            contas.insert(l.chave);
        }
        const QDate datas[] = {QDate(2021, 1, 1), QDate(2021, 2, 1), QDate(2021, 6, 15), QDate(2021, 12, 31),
                               QDate(2022, 1, 1)};
        int naoNulos = 0;
        for (const int conta : contas)
            for (const QDate& d : datas) {
                SCOPED_TRACE(
                    QStringLiteral("conta %1 antes de %2").arg(conta).arg(d.toString(Qt::ISODate)).toStdString());
                const Currency banco1 = saldoLinhaALinha(linhas, conta, d, false, nullptr, nullptr);
                EXPECT_EQ(SaldoConta(banco, conta, d, false), banco1);
                EXPECT_EQ(saldoContaBancaria(banco, conta, d), banco1);
                EXPECT_EQ(SaldoConta(banco, conta, d, true),
                          saldoLinhaALinha(linhas, conta, d, true, nullptr, nullptr));
                EXPECT_EQ(SaldoConta(banco, conta, d, true, true),
                          saldoLinhaALinha(linhas, conta, d, true, &grupos, &contasUG));
                naoNulos += banco1 != Currency() ? 1 : 0;
            }
        EXPECT_GT(naoNulos, 10);
    }
}

} // namespace tavrin::test
