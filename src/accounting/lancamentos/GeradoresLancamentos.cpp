// The table of entry generators, in the order the journal is built each
// month. A generator of a later kind of entry is one more line here, at its
// place: the budget opening (January) and the restos-a-pagar inscriptions,
// credits and restos-a-pagar cancellations come before the commitments; the
// liquidation reversals, payments, extra-budget movements, transfers,
// revenue, closing and debt interest after the liquidations; the year-end
// inscription and result closing last.
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/LancamentosEstornoLiquidacoes.h"
#include "accounting/lancamentos/LancamentosExercicio.h"
#include "accounting/lancamentos/LancamentosLiquidacoes.h"
#include "accounting/lancamentos/LancamentosOrcamento.h"
#include "accounting/lancamentos/LancamentosRestos.h"
#include "accounting/lancamentos/LancamentosPagamentos.h"
#include "accounting/lancamentos/LancamentosReceita.h"
#include "accounting/lancamentos/LancamentosTesouraria.h"

namespace tavrin {

const std::vector<GeradorLancamentos>& geradoresLancamentos()
{
    using M = GeradorLancamentos::Meses;
    static const std::vector<GeradorLancamentos> geradores{
        {QStringLiteral("GerarLancamentosPPA"), QStringLiteral("   * Lançamentos do PPA "), M::Janeiro, true,
         gerarLancamentosPPA},
        {QStringLiteral("GerarLancamentosLOA"), QStringLiteral("   * Lançamentos da LOA "), M::Janeiro, true,
         gerarLancamentosLOA},
        {QStringLiteral("GerarLancamentosAberturaExercicio"), QStringLiteral("   * Lançamentos de ABERTURA EXERCÍCIO "),
         M::Janeiro, true, gerarLancamentosAberturaExercicio},
        {QStringLiteral("GerarLancamentosInscricaoRPProcessados"),
         QStringLiteral("   * Lançamentos das INSC. RP PROC "), M::Todos, true, gerarLancamentosInscricaoRPProcessados},
        {QStringLiteral("GerarLancamentosInscricaoRPNaoProcessados"),
         QStringLiteral("   * Lançamentos das INSC. RP NÃO PROC "), M::Todos, false,
         gerarLancamentosInscricaoRPNaoProcessados},
        {QStringLiteral("GerarLancamentosDecretos"), QStringLiteral("   * Lançamentos de DECRETOS "), M::Todos, false,
         gerarLancamentosDecretos},
        {QStringLiteral("GerarLancamentosCreditosOficio"), QStringLiteral("   * Lançamentos de CRÉDITOS POR OFICIO "),
         M::Todos, false, gerarLancamentosCreditosOficio},
        {QStringLiteral("GerarLancamentosCancelamentoRP"), QStringLiteral("   * Lançamentos dos CANCELAMENTOS DE RP "),
         M::Todos, false, gerarLancamentosCancelamentoRP},
        {QStringLiteral("GerarLancamentosEmpenhos"), QStringLiteral("   * Lançamentos dos EMPENHOS "), M::Todos, false,
         gerarLancamentosEmpenhos},
        {QStringLiteral("GerarLancamentosAnulacaoEmpenhos"),
         QStringLiteral("   * Lançamentos das ANULAÇÃO DOS EMPENHOS "), M::Todos, false,
         gerarLancamentosAnulacaoEmpenhos},
        {QStringLiteral("GerarLancamentosLiquidacoes"),
         QStringLiteral("   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS "), M::Todos, false,
         gerarLancamentosLiquidacoes},
        {QStringLiteral("GerarLancamentosEstornoLiquidacoes"),
         QStringLiteral("   * Lançamentos dos ESTORNOS DE LIQ. DOS EMPENHOS "), M::Todos, false,
         gerarLancamentosEstornoLiquidacoes},
        {QStringLiteral("GerarLancamentosPagamentos"), QStringLiteral("   * Lançamentos dos PAGAMENTOS DOS EMPENHOS "),
         M::Todos, false, gerarLancamentosPagamentos},
        // Its control pairs are opening lines: the opening and closing run,
        // which deletes them, writes them again.
        {QStringLiteral("GerarLancamentosDespesaExtra"),
         QStringLiteral("   * Lançamentos das DESPESAS EXTRAORÇAMENTÁRIAS "), M::Todos, true,
         gerarLancamentosDespesaExtra},
        {QStringLiteral("GerarLancamentosLiquidacaoRP"), QStringLiteral("   * Lançamentos dos PAGAMENTOS DE RP NP "),
         M::Todos, false, gerarLancamentosLiquidacaoRP},
        {QStringLiteral("GerarLancamentosPagamentoRPProcessados"),
         QStringLiteral("   * Lançamentos dos PAGAMENTOS DE RP P "), M::Todos, false,
         gerarLancamentosPagamentoRPProcessados},
        {QStringLiteral("GerarLancamentosPagamentoRPNaoProcessados"),
         QStringLiteral("   * Lançamentos dos PAGAMENTOS DE RP NP "), M::Todos, false,
         gerarLancamentosPagamentoRPNaoProcessados},
        {QStringLiteral("GerarLancamentosReceitaExtra"),
         QStringLiteral("   * Lançamentos das RECEITAS EXTRAORÇAMENTÁRIAS "), M::Todos, false,
         gerarLancamentosReceitaExtra},
        {QStringLiteral("GerarLancamentosTransferencias"), QStringLiteral("   * Lançamentos das TRANSFERÊCIAS "),
         M::Todos, false, gerarLancamentosTransferencias},
        {QStringLiteral("GerarLancamentosReceitaOrcamentaria"),
         QStringLiteral("   * Lançamentos das RECEITAS ORÇAMENTÁRIAS "), M::Todos, false,
         gerarLancamentosReceitaOrcamentaria},
        // In the opening and closing run only its closing entries (OE 6) are
        // written again: its movement lines were not deleted.
        {QStringLiteral("GerarLancamentosEncerramentoExercicio"),
         QStringLiteral("   * Lançamentos do ENCERAMENTO DO EXERCÍCIO "), M::Todos, true,
         gerarLancamentosEncerramentoExercicio},
        {QStringLiteral("GerarLancamentosJurosDivida"), QStringLiteral("   * Lançamentos dos JUROS DA DÍVIDA "),
         M::Todos, false, gerarLancamentosJurosDivida},
        // Movement lines only: the opening and closing run keeps those it has.
        {QStringLiteral("GerarLancamentosInscricaoRPExercicio"),
         QStringLiteral("   * Lançamentos das INSC. EMEPENHOS EM RP DO EXECÍCIO "), M::DezembroNaCompetencia, false,
         gerarLancamentosInscricaoRPExercicio},
        {QStringLiteral("GerarLancamentosSuperavitDeficit"),
         QStringLiteral("   * Lançamentos de SUPERÁVITS OU DÉFICITS DO EXECÍCIO "), M::DezembroNaCompetencia, true,
         gerarLancamentosSuperavitDeficit},
    };
    return geradores;
}

} // namespace tavrin
