#include "accounting/lancamentos/LancamentosTesouraria.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/FontesOrdinarias.h"
#include "core/Funcoes.h"

#include <utility>

namespace tavrin {

namespace {

// Extra-budget accounts whose payment commits or frees available resources:
// receivables (1132, 1138) and restitutable values (2188).
bool contaDeControleExtra(const QString& conta)
{
    for (const char* grupo : {"1132", "1138", "2188"})
        if (conta.startsWith(QLatin1String(grupo)))
            return true;
    return false;
}

// Sources counted as ordinary resources by the transfers' control pairs in
// the year `ano`.
bool fonteOrdinariaTransferencia(const QString& tpPago, int ano)
{
    return tpPago == u"001" || tpPago == u"099" || fonteNaoVinculadaTabela2022(tpPago, ano);
}

LadoPar lado(const QString& conta, const QString& historico, const QString& referencia, const char* fp)
{
    LadoPar l = LadoPar::de(conta, historico, referencia);
    l.fp = QString::fromLatin1(fp);
    return l;
}

} // namespace

ParLancamento parDaCaixa(const CaixaFonte& c, const UnidadeLancamento& u)
{
    ParLancamento p;
    p.data = c.DATAMOV;
    p.tipo = c.estorno() ? 2 : 1;
    p.undGestora = u.undGestora;
    p.msc.PO = u.mscPo;
    return p;
}

QString contaDoBanco(const ContaFonte& banco)
{
    if (banco.CONTA == u"000000000000")
        return QStringLiteral("111110100");
    return FontesTesouraria::contabil(banco);
}

namespace {

// The pair of an extra-budget movement, between its bank account (CODCONTA)
// and its extra-budget account (CHAVE), the bank debited when `entrada`;
// debit and credit exchanged for a reversal. Both accounts are named on
// every line, the history ends with the extra-budget account's name.
ParLancamento parExtraorcamentario(const GeracaoMes& g, const CaixaFonte& c, bool entrada, const QString& historico,
                                   const QString& historicoEstorno, const QString& referencia)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    const ContaFonte& banco = t.conta(c.CODCONTA);
    const ContaFonte& extra = t.conta(c.CHAVE);
    ParLancamento p = parDaCaixa(c, unidadeDoGrupo(g.fontes, banco));
    p.valor = c.VALOR;
    p.extra = QStringLiteral("1");
    p.pcontas = c.CODCONTA;
    p.pcontasExtra = c.CHAVE;
    p.msc.FR = c.fonteRecursos();
    p.msc.CF = c.DETALHE_FT;
    QString debito = FontesTesouraria::contabil(entrada ? banco : extra);
    QString credito = FontesTesouraria::contabil(entrada ? extra : banco);
    if (c.estorno())
        std::swap(debito, credito);
    const QString texto = (c.estorno() ? historicoEstorno : historico) + extra.DESCRICAO;
    p.debito = lado(debito, texto, referencia, "1");
    p.credito = lado(credito, texto, referencia, "1");
    return p;
}

} // namespace

void gerarLancamentosDespesaExtra(GeracaoMes& g)
{
    for (const CaixaFonte& c : FontesLancamentos::doMes(g.fontes.tesouraria.despesasExtra, g.mmaa)) {
        g.escritor.novoDocumento(c.origem());
        const ParLancamento p =
            parExtraorcamentario(g, c, false, QStringLiteral("Pagamento da Despesa Extraorçamentária de "),
                                 QStringLiteral("Estorno de Pagamento da Despesa Extraorçamentária de "), {});
        g.escritor.escreverPar(p);
        if (c.NEMP)
            continue;
        // The control pairs are opening lines (TPMOVIMENTO 1) of kind 1 even
        // for a reversal; the opening and closing run writes them again.
        ParLancamento controle = p;
        controle.tipo = 1;
        controle.tpMovimento = 1;
        controle.extra = QStringLiteral("2");
        controle.pcontas.reset();
        controle.pcontasExtra.reset();
        auto escreverControle = [&](const char* d, const char* k) {
            controle.debito = LadoPar::de(QString::fromLatin1(d), p.debito.historico);
            controle.credito = LadoPar::de(QString::fromLatin1(k), p.debito.historico);
            g.escritor.escreverPar(controle);
        };
        // Committed by retentions and consignments, then used by them.
        if (contaDeControleExtra(p.debito.conta))
            escreverControle("821130200", "821140200");
        if (contaDeControleExtra(p.credito.conta))
            escreverControle("821140200", "821130200");
    }
}

void gerarLancamentosReceitaExtra(GeracaoMes& g)
{
    for (const CaixaFonte& c : FontesLancamentos::doMes(g.fontes.tesouraria.receitasExtra, g.mmaa)) {
        g.escritor.novoDocumento(c.origem());
        g.escritor.escreverPar(parExtraorcamentario(g, c, true, QStringLiteral("Receita Extraorçamentária de "),
                                                    QStringLiteral("Estorno de Receita Extraorçamentária de "),
                                                    CompletarZeros(c.CHAVE, 5)));
    }
}

void gerarLancamentosTransferencias(GeracaoMes& g)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    for (const CaixaFonte& c : FontesLancamentos::doMes(t.transferencias, g.mmaa)) {
        g.escritor.novoDocumento(c.origem());
        const ContaFonte& recebe = t.conta(c.CHAVE);
        const ContaFonte& cede = t.conta(c.CODCONTA);
        // The unit of the bank account that gives, else of the one that
        // receives; between two accounts that are not bank accounts, of the
        // receiving account's group too, so that the journal does not depend
        // on who rebuilds it.
        ParLancamento p = parDaCaixa(c, unidadeDoGrupo(g.fontes, cede.bancaria() ? cede : recebe));
        p.valor = c.VALOR;
        p.msc.FR = c.fonteRecursos();
        const QString k = FontesTesouraria::contabil(recebe), b = FontesTesouraria::contabil(cede);
        const QString historico = c.estorno() ? QStringLiteral("Estorno de Transferência Entre Contas")
                                              : QStringLiteral("Transferência Entre Contas");
        const QString controle =
            QString::fromLatin1(fonteOrdinariaTransferencia(c.TPPAGO, g.ano()) ? "721110000" : "721120000");
        const QString numero = QString::number(c.CODIGO);
        // A line of the receiving account names it first, one of the giving
        // account the other way round; a fixed account's line neither.
        struct Linha {
            LadoPar lado;
            ParLancamento::PContasLinha contas;
        };
        auto linhaK = [&](const QString& referencia, const char* fp) {
            return Linha{lado(k, historico, referencia, fp), {c.CHAVE, c.CODCONTA}};
        };
        auto linhaB = [&](const QString& referencia, const char* fp) {
            return Linha{lado(b, historico, referencia, fp), {c.CODCONTA, c.CHAVE}};
        };
        auto fixa = [&](const QString& conta, const char* fp) { return Linha{lado(conta, historico, {}, fp), {}}; };
        auto escrever = [&](Linha debito, Linha credito) {
            p.debito = std::move(debito.lado);
            p.pcontasDebito = debito.contas;
            p.credito = std::move(credito.lado);
            p.pcontasCredito = credito.contas;
            g.escritor.escreverPar(p);
        };
        const QString outrasConcedidas = QStringLiteral("351220199"), outrasRecebidas = QStringLiteral("451220199");
        // The accounts the transfer's control pairs use: a resource given
        // away by a transfer is of the other uses (821149900), the receivable
        // of the other transfers received an intra-OFSS short-term credit
        // (113829900); their summary accounts take no entries.
        const QString disponivel = QStringLiteral("821110100"), utilizada = QStringLiteral("821149900");
        auto transferenciaIntra = [&](const QString& conta) {
            return (conta.startsWith(u"35") && conta != outrasConcedidas) ||
                   (conta.startsWith(u"45") && conta != outrasRecebidas);
        };
        if (k.startsWith(u'1') && b.startsWith(u'1')) {
            escrever(linhaK(numero, "1"), linhaB(numero, "1"));
        } else if (transferenciaIntra(k) && b.startsWith(u"1111")) {
            escrever(linhaK(numero, ""), linhaB(numero, "1"));
            escrever(fixa(disponivel, ""), fixa(utilizada, ""));
        } else if (k.startsWith(u"1111") && transferenciaIntra(b)) {
            escrever(linhaK(numero, "1"), linhaB(numero, ""));
            escrever(fixa(controle, ""), fixa(disponivel, ""));
        } else if (k == outrasConcedidas && b.startsWith(u"1111")) {
            const QString obrigacao = QStringLiteral("218919800"), comprometida = QStringLiteral("821139900");
            escrever(linhaK({}, ""), fixa(obrigacao, "1"));
            escrever(fixa(disponivel, ""), fixa(comprometida, ""));
            escrever(fixa(obrigacao, "1"), linhaB({}, "1"));
            escrever(fixa(comprometida, ""), fixa(utilizada, ""));
        } else if (k.startsWith(u"1111") && b == outrasRecebidas) {
            const QString credito = QStringLiteral("113829900");
            escrever(fixa(credito, "1"), linhaB({}, ""));
            escrever(fixa(controle, ""), fixa(disponivel, ""));
            escrever(linhaK({}, "1"), fixa(credito, "1"));
        }
    }
}

} // namespace tavrin
