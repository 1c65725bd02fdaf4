// The net ledger against the bank balance on a generated small year: for
// every bank account and month, the ledger's final balance is the balance
// CalcularSaldoConta gives on the first day of the next month.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

TEST(RazaoAnoGerado, EveryLedgerEndsAtTheAccountBalanceOfTheNextDay)
{
    TempProgramFolder pasta;
    const QString caminho = pasta.path() + QStringLiteral("Dados/2021/ANO.FDB");
    ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/2021")));
    {
        db::Database b;
        abrirAnoGerado(b, caminho, gerador::ParametrosGeracao::pequeno(7));
        b.disconnect();
    }
    BancoAno().connect(caminho);
    auto rel = TdmRelFinanceiro::criar();
    QList<int> contas;
    {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select distinct CODCONTA from TBCAIXA where CODCONTA in "
                                "(select CODIGO from TBPCONTAS where TIPOCONTA = '1') order by 1"));
        q.open();
        for (; !q.eof(); q.next())
            contas << q.field(QStringLiteral("CODCONTA")).asInt();
    }
    ASSERT_FALSE(contas.isEmpty());
    int razoes = 0;
    for (int conta : contas)
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate inicio(2021, mes, 1), fim = inicio.addMonths(1).addDays(-1);
            const Currency anterior =
                CalcularSaldoConta(conta, inicio.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("N"), {});
            const Currency depois = CalcularSaldoConta(conta, fim.addDays(1).toString(QStringLiteral("MM/dd/yyyy")),
                                                       QStringLiteral("N"), {});
            auto linhas = consultaExtratoConta(BancoAno(), {{conta}, inicio, fim, VisaoRazao::Liquido, {}, {}});
            TQrEmi_ExtratoConta razao(QStringLiteral("RAZÃO"), {}, anterior);
            razao.setRows(linhas);
            razao.prepare();
            EXPECT_EQ(razao.saldoFinal(), depois) << "conta " << conta << " mês " << mes;
            razoes += linhas->rowCount() > 0;
        }
    EXPECT_GT(razoes, 0);
    rel.reset();
    BancoAno().disconnect();
}

} // namespace tavrin::test
