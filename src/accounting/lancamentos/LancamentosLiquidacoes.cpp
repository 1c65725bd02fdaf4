/*
 * Posts the month's liquidations in two passes over the same rows. The first only gathers the
 * commitments that amortizacaoSemDivida picks out and throws if there are any, before this
 * generator opens a document or writes a pair. The second fills one ParLancamento per liquidation
 * from its commitment and sends it through g.escritor for the control pairs, then again for the
 * pairs paresDoElemento chose.
 */
#include "accounting/lancamentos/LancamentosLiquidacoes.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/TabelaElementos.h"

namespace tavrin {

void gerarLancamentosLiquidacoes(GeracaoMes& g)
{
    const ContextoElemento contexto{g.ano(), g.fontes};
    // Every commitment of the month the journal cannot book, named at once.
    QStringList semDivida;
    for (const LiquidacaoFonte& l : FontesLancamentos::doMes(g.fontes.liquidacoes, g.mmaa)) {
        const EmpenhoFonte& e = g.fontes.empenho(l.EMPENHO);
        // The element is characters 5 and 6 of NDESP: 33903000 is named as element 30. A
        // commitment with several liquidations in the month is listed once.
        const QString nome = numeroEmpenho(e.NEMP) + QStringLiteral(" (elemento ") + e.NDESP.mid(4, 2) + u')';
        if (amortizacaoSemDivida(e, g.fontes) && !semDivida.contains(nome))
            semDivida << nome;
    }
    if (!semDivida.isEmpty())
        throw FalhaLancamento(empenhosSemDivida(semDivida));
    for (const LiquidacaoFonte& l : FontesLancamentos::doMes(g.fontes.liquidacoes, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBLIQUIDACAO CODIGO ") + QString::number(l.CODIGO));
        const EmpenhoFonte& e = g.fontes.empenho(l.EMPENHO);
        ParLancamento p = parDoEmpenho(e, g.fontes.unidadeDoOrgao(e.ORGAO));
        // The element's pairs are chosen before any line is written, so a
        // commitment the table refuses leaves no line of its liquidation.
        const std::vector<ParElemento> elemento = paresDoElemento(e, contexto);
        // The answer is only recorded, and the liquidation is still posted. A null map skips the
        // check.
        if (g.empenhosSemRegistro)
            if (const QString falta = registroNaoCadastrado(e, g.fontes); !falta.isEmpty())
                (*g.empenhosSemRegistro)[e.NEMP] = falta;
        p.data = l.DATA;
        p.valor = l.VALOR;
        // The year's payable-commitments account, 0 when the chart has none.
        p.pcontasExtra = g.fontes.contaRPExercicio.value_or(0);

        const QString historico = QStringLiteral("Liquidação do Empenho: ") + numeroEmpenho(l.EMPENHO);
        const QString controle = historico + QStringLiteral(" Parcela: ") + QString::number(l.PARCELA);
        // Only the two sides of p change between calls, so date, amount and classification carry
        // over. The reference goes to the credit line alone.
        auto escrever = [&](const char* debito, const char* credito, const QString& referenciaCredito) {
            p.debito = LadoPar::de(QString::fromLatin1(debito), controle);
            p.credito = LadoPar::de(QString::fromLatin1(credito), controle, referenciaCredito);
            g.escritor.escreverPar(p);
        };
        escrever("622130100", "622130300", {});
        // NDESP 33903000 with FUNCAO 10 and SUBFUNCAO 301 gives the reference 33903010301.
        escrever("622920101", "622920103", e.NDESP.left(6) + e.FUNCAO + e.SUBFUNCAO);
        escrever("821120100", "821130100", {});

        for (const ParElemento& r : elemento) {
            const QString referencia = r.referenciaAno ? e.ANOLOA : QString();
            p.debito = {r.debito, historico, referencia, r.fpDebito, r.dcDebito};
            p.credito = {r.credito, historico, referencia, r.fpCredito, r.dcCredito};
            g.escritor.escreverPar(p);
        }
    }
}

} // namespace tavrin
