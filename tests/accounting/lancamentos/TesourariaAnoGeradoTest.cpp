// The treasury and payment entries on the generator's small year with the
// rules a fresh year ships: the journal check passes, every generator posts
// lines, and each bank account's journal balance, its opening included, is
// the cash balance, with no receipt left without its bank and VPA pair.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

class TesourariaAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("tesouraria-ano.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    void SetUp() override { ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao); }
    static db::Database& banco() { return *banco_; }
    static long long contar(const QString& sql) { return banco().value(sql).asInteger(); }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> TesourariaAnoGerado::pasta_;
std::unique_ptr<db::Database> TesourariaAnoGerado::banco_;

} // namespace

TEST_F(TesourariaAnoGerado, TheYearRebuiltPassesTheCheckAndEveryGeneratorPosts)
{
    const ResultadoGeracao r = gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    for (const char* historico :
         {"Estorno da Liquidação do Empenho: ", "Pagamento do Empenho: ", "Estorno do Pagamento do Empenho: ",
          "Pagamento da Despesa Extraorçamentária de ", "Pagamento de Restos a Pagar Processados - EMP: ",
          "Pagamento de Restos a Pagar Não Processados - EMP: ", "Receita Extraorçamentária de ",
          "Transferência Entre Contas", "Receita Orçamentária Arrecadada ",
          "Estorno da Receita Orçamentária Arrecadada "})
        EXPECT_GT(banco()
                      .value(QStringLiteral("select count(*) from TBLANCONTABIL where HISTORICO starting with :h"),
                             {{"h", QString::fromUtf8(historico)}})
                      .asInteger(),
                  0)
            << historico;
}

TEST_F(TesourariaAnoGerado, EachBankAccountsJournalBalanceWithItsOpeningIsItsCashBalance)
{
    const ResultadoGeracao r = gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    // Every receipt reached a bank and a VPA account.
    EXPECT_TRUE(r.receitasSemBancoVpa.empty()) << avisoReceitasSemBancoVpa(r).toStdString();
    db::Query q(banco());
    q.setSql(QStringLiteral(R"(
select p.CODIGO,
       (select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) from TBLANCONTABIL l
         where l.PCONTAS = p.CODIGO and l.CONTABIL = p.CONTABIL_PCASP)
  from TBPCONTAS p where p.TIPOCONTA = '1' order by p.CODIGO)"));
    q.open();
    int contas = 0;
    for (; !q.eof(); q.next(), ++contas) {
        const int conta = q.field(0).asInt();
        const Currency diario = q.field(1).asCurrency();
        EXPECT_EQ(diario, SaldoConta(banco(), conta, QDate(2022, 1, 1), false))
            << "conta " << conta << ": diário " << diario.format().toStdString();
    }
    EXPECT_GT(contas, 1);
}

} // namespace tavrin::test
