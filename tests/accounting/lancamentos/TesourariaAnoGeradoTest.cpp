// The treasury and payment entries on the generator's small year, with rules
// of events 2, 21 and 22 that move the bank on every receipt and restos a
// pagar payment: the journal check passes, every generator posts lines, and
// each bank account's journal balance, its opening included, is the cash
// balance.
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
        abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("tesouraria-ano.fdb"));
        gerador::gerarAno(*banco_, gerador::ParametrosGeracao::pequeno(7));
        banco_->execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO in (2, 21, 22)"));
        const struct {
            int evento;
            const char* debito;
            const char* credito;
        } regras[] = {
            {2, "721110000", "821110100"},  {2, "111110200", "411110000"},  {2, "621100000", "621200000"},
            {21, "213110199", "111110200"}, {22, "213110199", "111110200"},
        };
        int codigo = 9000;
        for (const auto& r : regras)
            banco_->execute(QStringLiteral("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, "
                                           "REFERENCIA, PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, "
                                           "'0000000000', 'N', '2021-01-01', '52998224725')"),
                            {{"c", ++codigo},
                             {"e", r.evento},
                             {"d", QString::fromLatin1(r.debito)},
                             {"k", QString::fromLatin1(r.credito)}});
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    void SetUp() override { ctx().VersaoReceita = QStringLiteral("1"); }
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
    ASSERT_FALSE(gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021)).falhou);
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
