/*
 * Posts the month's payments, both of the year's commitments and of restos a pagar. The year's
 * payments use fixed control accounts plus one pair of liability against bank. Restos a pagar take
 * their pairs from the event rules, 21 for processed and 22 for unprocessed, through one shared
 * function. In both paths a reversal keeps the amount and exchanges debit and credit.
 */
#include "accounting/lancamentos/LancamentosPagamentos.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/LancamentosTesouraria.h"

#include <optional>
#include <utility>

namespace tavrin {

namespace {

// Where an event rule names this account, the liability that fits the commitment's expense element
// is posted instead.
const QString kPassivoFornecedores = QStringLiteral("213110199");

QString numeroOuVazio(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

void gerarPagamentosRestos(GeracaoMes& g, bool processados)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    const std::vector<const RegraEvento*> regras = g.fontes.regras.universais(processados ? 21 : 22);
    for (const CaixaFonte& c : FontesLancamentos::doMes(t.pagamentosRestos, g.mmaa)) {
        // Both runs read the same rows and each takes its own column. A row with VL_PG_RPP 100 and
        // VL_PG_RPNP 0 posts under event 21 and is skipped under 22, before a document is opened
        // for it.
        const Currency valor = processados ? c.VL_PG_RPP : c.VL_PG_RPNP;
        if (!(valor > Currency()))
            continue;
        g.escritor.novoDocumento(c.origem());
        const RestoAPagarFonte& r = g.fontes.restoObrigatorio(*c.NEMP_RP, c.ANO_RP);
        const UnidadeLancamento u = g.fontes.unidadeDoOrgao(r.ORGAO);
        const ContaFonte& banco = t.conta(c.CODCONTA);
        // Stays null when the commitment names no debt; contaPassivoPorElemento receives it either
        // way.
        const RegistroPatrimonial* divida = r.DIVIDACONSOLIDADA ? g.fontes.divida(*r.DIVIDACONSOLIDADA) : nullptr;

        ParLancamento p = parDaCaixa(c, u);
        p.valor = valor;
        p.extra = QStringLiteral("1");
        p.pcontas = c.CODCONTA;
        p.pcontasExtra = c.CHAVE;
        p.classificDo = numeroEmpenho(r.NEMP) + r.ANO + r.ORGAO + r.FUNCAO + r.SUBFUNCAO + r.PROGRAMA + r.ACAO +
                        r.NDESP + c.FT_EXERCICIO + r.FONTE;
        // The first part comes from the payment row, the rest from the commitment: FT_EXERCICIO 2,
        // FONTE 500 and DETALHE_FT 0000 give 25000000.
        p.msc.FR = c.FT_EXERCICIO + r.FONTE + r.DETALHE_FT;
        p.msc.CF = r.DETALHE_FT;
        p.msc.ND = r.NDESP.left(6) + r.SUBELEMENTO_STN;
        p.msc.FS = r.FUNCAO + r.SUBFUNCAO;
        p.msc.AI = r.ANO;
        // A 2023 commitment with NDESP 33903000 and FUNCAO 10 gives 202333903010.
        const QString referencia = r.ANO + r.NDESP.left(6) + r.FUNCAO;
        const QString historico =
            (processados
                 ? (c.estorno() ? QStringLiteral("Estorno de Pagamento de Restos a Pagar Processados - EMP:")
                                : QStringLiteral("Pagamento de Restos a Pagar Processados - EMP:"))
                 : (c.estorno() ? QStringLiteral("Estorno de Pagamento de Restos a Pagar Não Processados - EMP:")
                                : QStringLiteral("Pagamento de Restos a Pagar Não Processados - EMP:"))) +
            u' ' + QString::number(*c.NEMP_RP) + QStringLiteral(" ANO: ") + c.ANO_RP;
        const QString passivo = contaPassivoPorElemento(r.NDESP, r.SUBELEMENTO_STN, divida);
        // Translates a rule's account for this payment. Two accounts act as placeholders, for the
        // bank and for the liability; any other is posted as the rule has it.
        auto conta = [&](const QString& daRegra) {
            if (daRegra == kContaBancoDaRegra)
                return contaDoBanco(banco);
            if (daRegra == kPassivoFornecedores)
                return passivo;
            return daRegra;
        };
        for (const RegraEvento* regra : regras) {
            // Both accounts are read afresh from each rule, so the exchange for a reversal does
            // not carry over to the next one.
            QString debito = conta(regra->CONTA_DEB), credito = conta(regra->CONTA_CRED);
            if (c.estorno())
                std::swap(debito, credito);
            p.debito = LadoPar::de(debito, historico, referencia);
            p.credito = LadoPar::de(credito, historico, referencia);
            // LadoPar::de replaces the whole side, so fp has to be set after it.
            p.debito.fp = p.credito.fp = QStringLiteral("1");
            g.escritor.escreverPar(p);
        }
    }
}

} // namespace

void gerarLancamentosPagamentos(GeracaoMes& g)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    for (const CaixaFonte& c : FontesLancamentos::doMes(t.pagamentos, g.mmaa)) {
        g.escritor.novoDocumento(c.origem());
        const EmpenhoFonte& e = g.fontes.empenho(c.NEMP.value_or(0));
        ParLancamento p = parDoEmpenho(e, g.fontes.unidadeDoOrgao(e.ORGAO));
        const ContaFonte& banco = t.conta(c.CODCONTA);
        const RegistroPatrimonial* divida = e.DIVIDACONSOLIDADA ? g.fontes.divida(*e.DIVIDACONSOLIDADA) : nullptr;
        const QString passivo = contaPassivoPorElemento(e.NDESP, e.SUBELEMENTO_STN, divida);
        const QString contaBanco = FontesTesouraria::contabil(banco);
        p.data = c.DATAMOV;
        p.tipo = c.estorno() ? 2 : 1;
        p.valor = c.VL_EMP;
        p.pcontasExtra = g.fontes.contaRPExercicio.value_or(0);
        const QString historico = (c.estorno() ? QStringLiteral("Estorno do Pagamento do Empenho: ")
                                               : QStringLiteral("Pagamento do Empenho: ")) +
                                  numeroOuVazio(c.NEMP) + QStringLiteral(" Parcela: ") + numeroOuVazio(c.PARCELA);
        // A reversal exchanges the debit and the credit of every pair.
        auto escrever = [&](LadoPar debito, LadoPar credito) {
            // The sides are copies, but pcontasDebito and pcontasCredito belong to p and stay
            // exchanged after the call. That works because this function sets pcontasCredito just
            // before the last pair. Set earlier, it would reach the control lines too and change
            // sides at each call of a reversal.
            if (c.estorno()) {
                std::swap(debito, credito);
                std::swap(p.pcontasDebito, p.pcontasCredito);
            }
            p.debito = std::move(debito);
            p.credito = std::move(credito);
            g.escritor.escreverPar(p);
        };
        auto controle = [&](const char* conta, const QString& referencia = {}) {
            return LadoPar::de(QString::fromLatin1(conta), historico, referencia);
        };
        const QString dotacao = e.NDESP.left(6) + e.FUNCAO + e.SUBFUNCAO;
        escrever(controle("622130300"), controle("622130400"));
        // Debits 622920103 under the same reference the liquidation gave its credit, so the
        // payment meets the balance left there. The pairs before and after likewise debit
        // 622130300 and 821130100, which the liquidation credited.
        escrever(controle("622920103", dotacao), controle("622920104", dotacao));
        // The resource committed by the liquidation is used by the budget's own
        // execution (the summary 821140000 takes no entries).
        escrever(controle("821130100"), controle("821140100"));
        // A payment of 500 debits the liability and credits the bank with 500; its reversal debits
        // the bank and credits the liability. Only this pair carries the budget year as reference
        // and sets fp.
        LadoPar liquidado = LadoPar::de(passivo, historico, e.ANOLOA);
        LadoPar pago = LadoPar::de(contaBanco, historico, e.ANOLOA);
        liquidado.fp = pago.fp = QStringLiteral("1");
        // The bank line names the bank account.
        p.pcontasCredito = ParLancamento::PContasLinha{c.CODCONTA, p.pcontasExtra};
        escrever(liquidado, pago);
    }
}

void gerarLancamentosPagamentoRPProcessados(GeracaoMes& g)
{
    gerarPagamentosRestos(g, true);
}

void gerarLancamentosPagamentoRPNaoProcessados(GeracaoMes& g)
{
    gerarPagamentosRestos(g, false);
}

} // namespace tavrin
