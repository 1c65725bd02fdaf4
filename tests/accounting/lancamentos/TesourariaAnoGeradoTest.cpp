// The treasury and payment entries on the generator's small year with the
// rules a fresh year ships: the journal check passes, every generator posts
// lines, and each bank account's journal balance, its opening included, is
// the cash balance, with no receipt left without its bank and VPA pair.
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "treasury/ReceitaOrcamentaria.h"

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

// The year's code of IPTU's dívida ativa (nature 1118011301 of the
// journal's edition), collected in December through the receipt save the
// form calls: its pairs take the bank against the short-term credit and move
// the long-term part to short term, as the shipped pairs of that nature
// read; no line of the code's receipts touches a VPA, and the credits are
// settled by all the code has collected.
TEST_F(TesourariaAnoGerado, ACollectionOfDividaAtivaSavedByTheFormSettlesTheReceivable)
{
    const QString codigo = QStringLiteral("1112500300");
    ASSERT_EQ(banco()
                  .value(QStringLiteral("select CODIGOSTN from TBRECEITA where CODIGO = :c and VERSAO = :v"),
                         {{"c", codigo}, {"v", kVersaoReceitaPadrao}})
                  .asString()
                  .trimmed(),
              u"1118011301");
    EntradaReceita e;
    e.conta = int(banco()
                      .value(QStringLiteral("select min(CODCONTA) from TBCAIXA where CODRECEITA = :c and RD = 1"),
                             {{"c", codigo}})
                      .asInteger());
    e.codReceita = codigo;
    e.fonte = QStringLiteral("001");
    e.data = QDate(2021, 12, 10);
    e.valor = moeda("1234.56");
    e.fornecedor = banco().value(QStringLiteral("select min(CNPJ) from TBEMPRESA")).asString();
    e.historico = QStringLiteral("COBRANCA DA DIVIDA ATIVA DO IPTU DE 2019");
    {
        ScriptedInteraction ui;
        ui.yes();
        ASSERT_EQ(
            salvarReceitaOrcamentaria(banco(), e,
                                      {QStringLiteral("122021"), QString::number(kVersaoReceitaPadrao),
                                       QStringLiteral("52998224725"), QStringLiteral("OPERADOR"), QDate(2021, 12, 31)})
                .size(),
            1u)
            << ui.messages().join(u'\n').toStdString();
    }

    const ResultadoGeracao r = gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const QString bancoPcasp =
        banco()
            .value(QStringLiteral("select CONTABIL_PCASP from TBPCONTAS where CODIGO = :c"), {{"c", e.conta}})
            .asString()
            .trimmed();
    const auto linhas =
        linhasDiario(banco(), QStringLiteral("where HISTORICO = 'Receita Orçamentária Arrecadada "
                                             "1112500300' and DATA = '2021-12-10' and VALOR = 1234.56"));
    EXPECT_EQ(
        contas(linhas),
        QStringLiteral("621100000/621200000 721110000/821110100 %1/112510105 112510105/121150400").arg(bancoPcasp));

    const Currency arrecadado =
        banco()
            .value(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end) from TBCAIXA "
                                  "where RD = 1 and OE = 1 and CODRECEITA = :c"),
                   {{"c", codigo}})
            .asCurrency();
    EXPECT_GT(arrecadado, moeda("1234.56")); // the generated year's collection too
    const QString porContas = QStringLiteral(
        "select coalesce(sum(case when DC = 2 then VALOR else -VALOR end), 0) from TBLANCONTABIL where HISTORICO in "
        "('Receita Orçamentária Arrecadada 1112500300', 'Estorno da Receita Orçamentária Arrecadada 1112500300') "
        "and (%1)");
    EXPECT_EQ(banco()
                  .value(porContas.arg(QStringLiteral("CONTABIL starting with '112' or CONTABIL starting with '121'")))
                  .asCurrency(),
              arrecadado);
    EXPECT_EQ(banco().value(porContas.arg(QStringLiteral("CONTABIL starting with '4'"))).asCurrency(), Currency());
}

} // namespace tavrin::test
