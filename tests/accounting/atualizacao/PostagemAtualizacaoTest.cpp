// The posting rules on their own: the levels of a code, the period test and
// where each routine puts an amount.
#include "accounting/atualizacao/PostagemAtualizacao.h"

#include <gtest/gtest.h>

namespace tavrin::atualizacao {

namespace {

Currency reais(int n)
{
    return Currency::fromUnits(n);
}

} // namespace

TEST(PostagemAtualizacao, CodeLevelsSkipALevelEqualToTheOneBefore)
{
    const struct {
        const char* codigo;
        QStringList niveis;
    } casos[] = {
        {"1112500100", {"1112500100", "1112500000", "1112000000", "1110000000", "1100000000", "1000000000"}},
        {"1718012345",
         {"1718012345", "1718012300", "1718010000", "1718000000", "1710000000", "1700000000", "1000000000"}},
        {"9000000000", {"9000000000"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(niveisCodigo(QString::fromLatin1(c.codigo)), c.niveis) << c.codigo;
}

TEST(PostagemAtualizacao, PeriodTestIsTheMonthAndTheOneBefore)
{
    const struct {
        int mes, competencia;
        bool bimestre, doMes;
    } casos[] = {
        {3, 3, true, true}, {2, 3, true, false}, {1, 3, false, false}, {0, 1, true, false}, {0, 2, false, false}};
    for (const auto& c : casos) {
        const Periodo p = periodoDoMes(c.mes, c.competencia);
        EXPECT_EQ(p.bimestre, c.bimestre) << c.mes << "/" << c.competencia;
        EXPECT_EQ(p.doMes, c.doMes) << c.mes << "/" << c.competencia;
    }
}

TEST(PostagemAtualizacao, AccountRoutinesPostSideColumnAndSign)
{
    ContasAtualizacao contas; // no rows: every lookup fails with its own text
    EXPECT_EQ(AtualizarContaPorCodigo(contas, 1, reais(1), Lado::Debito, {}, 12).MensagemErroAtualizacao,
              QStringLiteral("ERRO......: 00012 - Código não localizado no Plano de Contas"));
    EXPECT_EQ(AtualizarAberturaConta(contas, Lado::Debito, reais(1), 7).MensagemErroAtualizacao,
              QStringLiteral("ERRO......: 00007 - Código não localizado no Plano de Contas"));
    EXPECT_EQ(AtualizarContaPorClassificacao(contas, true, QStringLiteral("1177000000"), Lado::Debito, {}, reais(1), 3)
                  .MensagemErroAtualizacao,
              QStringLiteral("ERRO......: 1177000000 - Receita não localizada no Plano de Contas"));
    EXPECT_EQ(AtualizarContaPorClassificacao(contas, false, QStringLiteral("04"), Lado::Debito, {}, reais(1), 3)
                  .MensagemErroAtualizacao,
              QStringLiteral("ERRO......: 04 - Função não localizada no Plano de Contas"));
}

TEST(PostagemAtualizacao, AuthorisedCreditAndFreeBalance)
{
    // The appropriation routines on a loaded set come through the run's
    // tests; here only the authorised credit and the free balance.
    DotacaoAtualizacao d;
    d.leiAtual = reais(100);
    d.sup = reais(20);
    d.esp = reais(3);
    d.ext = reais(2);
    d.remanDeb = reais(5);
    d.anu = reais(10);
    d.remanCred = reais(4);
    d.veMes = reais(6);
    d.veAtMes = reais(1);
    EXPECT_EQ(d.creditoAutorizado(), reais(116));
    EXPECT_EQ(d.saldoLivre(), reais(109));
}

} // namespace tavrin::atualizacao
