/*
 * Turns the month's commitments and annulments into balanced pairs of control accounts. Each
 * source row opens its own document, takes the shared columns from parDoEmpenho, and then reuses
 * that one pair object, replacing only the two sides before each write. Both generators read the
 * same account table, the annulment with the sides exchanged, so a change to the table reaches
 * both. Annulments take classification and source from the commitment they point to, but date and
 * amount from their own row.
 */
#include "accounting/lancamentos/LancamentosEmpenhos.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Funcoes.h"

#include <array>

namespace tavrin {

namespace {

struct ContasPar {
    const char* debito;
    const char* credito;
};

// The commitment's pairs; the fifth only for the contract elements.
const std::array<ContasPar, 4> kParesEmpenho{
    {{"622110000", "622130100"}, {"522920101", "622920101"}, {"611200000", "611300000"}, {"821110100", "821120100"}}};
// The available credit: its lines take the key the budget opened it on.
const QLatin1String kCreditoDisponivel("622110000");
const ContasPar kContratoServicos{"712310200", "812310201"};
const ContasPar kContratoBens{"712310400", "812310401"};

// The element is the fifth and sixth digits of NDESP: "339039" gives "39" and so the services
// pair. Null means that the commitment posts no contract pair, and callers must test for it.
const ContasPar* parContrato(const EmpenhoFonte& e)
{
    const QString el = e.NDESP.mid(4, 2);
    if (el == u"36" || el == u"39")
        return &kContratoServicos;
    if (el == u"52")
        return &kContratoBens;
    return nullptr;
}

// NDESP to the element, function and subfunction: the budget line of the
// 6229 and 611 lines.
QString referenciaDotacao(const EmpenhoFonte& e)
{
    return e.NDESP.left(6) + e.FUNCAO + e.SUBFUNCAO;
}

// The '1' before the source is the same prefix that parDoEmpenho puts into CLASSIFIC_DO and FR.
QString referenciaFonte(const EmpenhoFonte& e)
{
    return referenciaDotacao(e) + u'1' + e.FONTE;
}

} // namespace

QString numeroEmpenho(int nemp)
{
    return CompletarZeros(nemp, 7);
}

// Date, amount, type and both sides are left for the caller to fill. The source detail goes both
// to the end of FR and to CF; normalizarInformacoesMSC decides by year which of the two keeps it.
ParLancamento parDoEmpenho(const EmpenhoFonte& e, const UnidadeLancamento& u)
{
    ParLancamento p;
    p.undGestora = u.undGestora;
    p.classificDo = numeroEmpenho(e.NEMP) + e.ANOLOA + e.ORGAO + e.FUNCAO + e.SUBFUNCAO + e.PROGRAMA + e.ACAO +
                    e.NDESP + u'1' + e.FONTE;
    p.msc.PO = u.mscPo;
    p.msc.FR = u'1' + e.FONTE + e.DETALHE_FT;
    p.msc.CF = e.DETALHE_FT;
    p.msc.ND = e.NDESP.left(6) + e.SUBELEMENTO_STN;
    p.msc.FS = e.FUNCAO + e.SUBFUNCAO;
    return p;
}

void gerarLancamentosEmpenhos(GeracaoMes& g)
{
    for (const EmpenhoFonte& e : FontesLancamentos::doMes(g.fontes.empenhos, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBEMPENHO NEMP ") + QString::number(e.NEMP));
        ParLancamento p = parDoEmpenho(e, g.fontes.unidadeDoOrgao(e.ORGAO));
        p.data = e.DATA;
        p.valor = e.VALOR;
        const QString historico =
            QStringLiteral("Despesa Orçamentária. NE: ") + numeroEmpenho(e.NEMP) + QStringLiteral(" ANO: ") + e.ANOLOA;
        // Each call builds both sides afresh, so no history, reference or key flag of the previous
        // pair carries over. The flag must be set after LadoPar::de, because it depends on the
        // account just placed there.
        auto escrever = [&](const ContasPar& c, const QString& referencia) {
            p.debito = LadoPar::de(QString::fromLatin1(c.debito), historico, referencia);
            p.credito = LadoPar::de(QString::fromLatin1(c.credito), historico, referencia);
            p.debito.chaveDaDotacao = p.debito.conta == kCreditoDisponivel;
            p.credito.chaveDaDotacao = p.credito.conta == kCreditoDisponivel;
            g.escritor.escreverPar(p);
        };
        escrever(kParesEmpenho[0], {});
        escrever(kParesEmpenho[1], referenciaFonte(e));
        escrever(kParesEmpenho[2], referenciaFonte(e));
        escrever(kParesEmpenho[3], {});
        if (const ContasPar* contrato = parContrato(e))
            escrever(*contrato, {});
    }
}

void gerarLancamentosAnulacaoEmpenhos(GeracaoMes& g)
{
    for (const AnulacaoEmpenhoFonte& a : FontesLancamentos::doMes(g.fontes.anulacoes, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBESTORNOEMP CODIGO ") + QString::number(a.CODIGO));
        // The commitment is looked up by number, not among the month's rows, since it may have
        // been made in an earlier month than its annulment.
        const EmpenhoFonte& e = g.fontes.empenho(a.EMPENHO);
        ParLancamento p = parDoEmpenho(e, g.fontes.unidadeDoOrgao(e.ORGAO));
        p.data = a.DATA;
        p.valor = a.VALOR;
        p.tipo = 2;
        // The two histories differ in the blank before the colon, line by line
        // as the reports that read them expect.
        const QString semEspaco = QStringLiteral("Anulação do Empenho: ") + numeroEmpenho(a.EMPENHO);
        const QString comEspaco = QStringLiteral("Anulação do Empenho : ") + numeroEmpenho(a.EMPENHO);
        // Debit and credit exchanged: the commitment's credit account is debited.
        auto escrever = [&](const ContasPar& c, const QString& historicoDebito, const QString& referenciaDebito,
                            const QString& historicoCredito, const QString& referenciaCredito) {
            p.debito = LadoPar::de(QString::fromLatin1(c.credito), historicoDebito, referenciaDebito);
            p.credito = LadoPar::de(QString::fromLatin1(c.debito), historicoCredito, referenciaCredito);
            p.debito.chaveDaDotacao = p.debito.conta == kCreditoDisponivel;
            p.credito.chaveDaDotacao = p.credito.conta == kCreditoDisponivel;
            g.escritor.escreverPar(p);
        };
        const QString fonte = referenciaFonte(e);
        // The one pair whose sides differ in reference: the debited 622130100 carries the budget
        // line without the source, while the available credit carries none and takes its key from
        // chaveDaDotacao.
        escrever(kParesEmpenho[0], semEspaco, referenciaDotacao(e), comEspaco, {});
        escrever(kParesEmpenho[1], comEspaco, fonte, comEspaco, fonte);
        escrever(kParesEmpenho[2], comEspaco, fonte, comEspaco, fonte);
        escrever(kParesEmpenho[3], semEspaco, {}, semEspaco, {});
        if (const ContasPar* contrato = parContrato(e)) {
            const QString historico = semEspaco + QStringLiteral(" ANO: ") + e.ANOLOA;
            escrever(*contrato, historico, {}, historico, {});
        }
    }
}

} // namespace tavrin
