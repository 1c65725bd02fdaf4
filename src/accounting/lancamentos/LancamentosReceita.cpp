#include "accounting/lancamentos/LancamentosReceita.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosTesouraria.h"
#include "core/FontesOrdinarias.h"

#include <utility>
#include <vector>

namespace tavrin {

namespace {

constexpr int kReceitaPropria = 1;
// Deductions above this kind (investment yields, others) book their own
// accounts instead of the FUNDEB ones.
constexpr int kDeducaoFundeb = 3;

} // namespace

void gerarLancamentosReceitaOrcamentaria(GeracaoMes& g)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    const RegrasReceita& regras = t.regrasReceita;
    const QString variacaoDeducao = g.fontes.contaDaEdicao(g.ano(), 2019, "449010000", "449110000");
    for (const CaixaFonte& c : FontesLancamentos::doMes(t.receitasOrcamentarias, g.mmaa)) {
        const QString origem = c.origem();
        g.escritor.nomearOrigem(origem);
        const QString& stn = t.codigoSTN(c.CODRECEITA);
        const ContaFonte& banco = t.conta(c.CODCONTA);
        ParLancamento p = parDaCaixa(c, unidadeDoGrupo(g.fontes, banco));
        p.valor = c.VALOR;
        p.pcontas = c.CODCONTA;
        p.msc.FR = c.fonteRecursos();
        p.msc.CF = c.DETALHE_FT;
        p.msc.NR = stn;
        const QString codigo = stn.leftJustified(10, u'0');
        const QString referencia = codigo + c.FT_EXERCICIO + c.TPPAGO;
        const bool deducao = c.TIPO_LAN_REC > kReceitaPropria;

        auto conta = [&](const QString& daRegra) {
            if (daRegra == kContaBancoDaRegra)
                return contaDoBanco(banco);
            if (c.TIPO_LAN_REC > kDeducaoFundeb) {
                if (daRegra == u"352240000")
                    return variacaoDeducao;
                if (daRegra == u"621310100")
                    return QStringLiteral("621390000");
            }
            return daRegra;
        };
        struct Par {
            QString debito, credito, historico;
        };
        // Every account is known before the first line is written.
        std::vector<Par> pares;
        auto acrescentar = [&](QString debito, QString credito, const QString& historico) {
            if (c.estorno())
                std::swap(debito, credito);
            pares.push_back({conta(debito), conta(credito), historico + c.CODRECEITA});
        };
        const RegrasDaReceita daReceita = regras.daReceita(stn, deducao);
        // A row none of whose pairs reaches its bank is listed at the end of
        // the rebuild: its money is in the bank and nowhere in the journal.
        if (!daReceita.movimentaBanco() && g.receitasSemBanco)
            (*g.receitasSemBanco)[c.CODRECEITA] += c.estorno() ? -c.VALOR : c.VALOR;
        const QString historico = deducao ? (c.estorno() ? QStringLiteral("Estorno da Dedução da Receita Orçamentária ")
                                                         : QStringLiteral("Dedução da Receita Orçamentária "))
                                          : (c.estorno() ? QStringLiteral("Estorno da Receita Orçamentária Arrecadada ")
                                                         : QStringLiteral("Receita Orçamentária Arrecadada "));
        for (const RegraEvento* r : daReceita.gerais) {
            const bool vinculado = r->CONTA_DEB == u"721110000" && !fonteOrdinaria(c.TPPAGO, g.ano());
            acrescentar(vinculado ? QStringLiteral("721120000") : r->CONTA_DEB, r->CONTA_CRED, historico);
        }
        for (const RegraEvento* r : daReceita.especificas)
            acrescentar(r->CONTA_DEB, r->CONTA_CRED, historico);

        for (const Par& par : pares) {
            g.escritor.novoDocumento(origem);
            p.debito = LadoPar::de(par.debito, par.historico, referencia);
            p.credito = LadoPar::de(par.credito, par.historico, referencia);
            p.debito.fp = p.credito.fp = QStringLiteral("1");
            g.escritor.escreverPar(p);
        }
    }
}

} // namespace tavrin
