/*
 * Undoes liquidations: for each reversal of the month it writes three fixed control pairs and then
 * the pairs that the element table gives for the commitment, all for the reversal's amount. The
 * shared columns come from parDoEmpenho, and the same pair object serves all the writes of one
 * reversal.
 */
#include "accounting/lancamentos/LancamentosEstornoLiquidacoes.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/TabelaElementos.h"

namespace tavrin {

void gerarLancamentosEstornoLiquidacoes(GeracaoMes& g)
{
    const ContextoElemento contexto{g.ano(), g.fontes};
    for (const EstornoLiquidacaoFonte& r : FontesLancamentos::doMes(g.fontes.tesouraria.estornosLiquidacao, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBESTORNOLIQ CODIGO ") + QString::number(r.CODIGO));
        const EmpenhoFonte& e = g.fontes.empenho(r.EMPENHO);
        // The managing unit is the reversal's own body's; the classification
        // and the MSC values are the commitment's.
        ParLancamento p = parDoEmpenho(e, g.fontes.unidadeDoOrgao(r.ORGAO));
        // Chosen before any line is written: a commitment the table refuses
        // leaves no line of its reversal.
        const std::vector<ParElemento> elemento = paresDoElemento(e, contexto);
        p.data = r.DATA;
        p.valor = r.VALOR;
        p.tipo = 2;
        // Set once for all the pairs of the reversal; 0 stands in when the sources hold no such
        // account.
        p.pcontasExtra = g.fontes.contaRPExercicio.value_or(0);

        const QString historico = QStringLiteral("Estorno da Liquidação do Empenho: ") + numeroEmpenho(r.EMPENHO);
        const QString controle = historico + QStringLiteral(" Parcela: ") + QString::number(r.PARCELA);
        // The control pairs carry the instalment in their history, and only the debit side takes a
        // reference.
        auto escrever = [&](const char* debito, const char* credito, const QString& referenciaDebito) {
            p.debito = LadoPar::de(QString::fromLatin1(debito), controle, referenciaDebito);
            p.credito = LadoPar::de(QString::fromLatin1(credito), controle);
            g.escritor.escreverPar(p);
        };
        escrever("622130300", "622130100", {});
        escrever("622920103", "622920101", e.NDESP.left(6) + e.FUNCAO + e.SUBFUNCAO);
        escrever("821130100", "821120100", {});

        // The table lists each pair as the liquidation posts it. Its credit account becomes the
        // debit here and takes its own FP and DC along, so that each account is reversed under the
        // same MSC values it was posted with. The history leaves out the instalment.
        for (const ParElemento& x : elemento) {
            const QString referencia = x.referenciaAno ? e.ANOLOA : QString();
            p.debito = LadoPar::de(x.credito, historico, referencia);
            p.debito.fp = x.fpCredito;
            p.debito.dc = x.dcCredito;
            p.credito = LadoPar::de(x.debito, historico, referencia);
            p.credito.fp = x.fpDebito;
            p.credito.dc = x.dcDebito;
            g.escritor.escreverPar(p);
        }
    }
}

} // namespace tavrin
