#include "accounting/lancamentos/LancamentosReceita.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosTesouraria.h"
#include "core/FontesOrdinarias.h"

#include <set>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

constexpr int kReceitaPropria = 1;
// Deductions above this kind (investment yields, others) book their own
// accounts instead of the FUNDEB ones.
constexpr int kDeducaoFundeb = 3;

// The pairs a budget revenue row posts, every account known.
struct ParReceita {
    QString debito, credito, historico;
};

struct ParesReceita {
    std::vector<ParReceita> pares;
    bool movimentaBanco = false;
};

ParesReceita paresDaReceita(const FontesTesouraria& t, int ano, const CaixaFonte& c, const QString& variacaoDeducao)
{
    const RegrasReceita& regras = t.regrasReceita;
    const QString& stn = t.codigoSTN(c.CODRECEITA);
    const ContaFonte& banco = t.conta(c.CODCONTA);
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
    ParesReceita r;
    auto acrescentar = [&](QString debito, QString credito, const QString& historico) {
        if (c.estorno())
            std::swap(debito, credito);
        r.pares.push_back({conta(debito), conta(credito), historico + c.CODRECEITA});
    };
    const RegrasDaReceita daReceita = regras.daReceita(stn, deducao);
    r.movimentaBanco = daReceita.movimentaBanco();
    const QString historico = deducao ? (c.estorno() ? QStringLiteral("Estorno da Dedução da Receita Orçamentária ")
                                                     : QStringLiteral("Dedução da Receita Orçamentária "))
                                      : (c.estorno() ? QStringLiteral("Estorno da Receita Orçamentária Arrecadada ")
                                                     : QStringLiteral("Receita Orçamentária Arrecadada "));
    for (const RegraEvento* regra : daReceita.gerais) {
        const bool vinculado = regra->CONTA_DEB == u"721110000" && !fonteOrdinaria(c.TPPAGO, ano);
        acrescentar(vinculado ? QStringLiteral("721120000") : regra->CONTA_DEB, regra->CONTA_CRED, historico);
    }
    for (const RegraEvento* regra : daReceita.especificas)
        acrescentar(regra->CONTA_DEB, regra->CONTA_CRED, historico);
    return r;
}

QString variacaoDeducaoDoAno(const FontesLancamentos& f, int ano)
{
    return f.contaDaEdicao(ano, 2019, "449010000", "449110000");
}

} // namespace

void gerarLancamentosReceitaOrcamentaria(GeracaoMes& g)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    const QString variacaoDeducao = variacaoDeducaoDoAno(g.fontes, g.ano());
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
        const QString referencia = stn.leftJustified(10, u'0') + c.FT_EXERCICIO + c.TPPAGO;
        // Every account is known before the first line is written.
        const ParesReceita daReceita = paresDaReceita(t, g.ano(), c, variacaoDeducao);
        // A row none of whose pairs reaches its bank is listed at the end of
        // the rebuild: its money is in the bank and nowhere in the journal.
        if (!daReceita.movimentaBanco && g.receitasSemBanco)
            (*g.receitasSemBanco)[c.CODRECEITA] += c.estorno() ? -c.VALOR : c.VALOR;
        for (const ParReceita& par : daReceita.pares) {
            g.escritor.novoDocumento(origem);
            p.debito = LadoPar::de(par.debito, par.historico, referencia);
            p.credito = LadoPar::de(par.credito, par.historico, referencia);
            p.debito.fp = p.credito.fp = QStringLiteral("1");
            g.escritor.escreverPar(p);
        }
    }
}

std::map<std::pair<QString, QString>, Currency> creditosDaReceitaNasContas(const FontesLancamentos& f, int ano,
                                                                           const std::set<QString>& contas)
{
    std::map<std::pair<QString, QString>, Currency> r;
    if (contas.empty())
        return r;
    const FontesTesouraria& t = f.tesouraria;
    const QString variacaoDeducao = variacaoDeducaoDoAno(f, ano);
    for (const std::vector<CaixaFonte>& mes : t.receitasOrcamentarias)
        for (const CaixaFonte& c : mes) {
            const QString unidade = unidadeDoGrupo(f, t.conta(c.CODCONTA)).undGestora;
            for (const ParReceita& par : paresDaReceita(t, ano, c, variacaoDeducao).pares) {
                if (contas.count(par.credito))
                    r[{par.credito, unidade}] += c.VALOR;
                if (contas.count(par.debito))
                    r[{par.debito, unidade}] -= c.VALOR;
            }
        }
    return r;
}

} // namespace tavrin
