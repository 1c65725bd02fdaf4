#include "accounting/lancamentos/LancamentosRestos.h"

#include "accounting/lancamentos/CorrecoesLiquidacaoRP.h"
#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/TabelaElementos.h"

#include <QStringList>

namespace tavrin {

namespace {

const QString kContaRestosFornecedores = QStringLiteral("213110199");
const QString kParticipacaoConsorcio = QStringLiteral("122110107");

// The columns every restos a pagar line takes from its row: managing unit,
// CLASSIFIC_DO (the "2" marks restos a pagar) and the MSC values but FP and DC.
ParLancamento parDoResto(const RestoAPagarFonte& r, const UnidadeLancamento& u)
{
    ParLancamento p;
    p.undGestora = u.undGestora;
    p.classificDo = numeroEmpenho(r.NEMP) + r.ANO + r.ORGAO + r.FUNCAO + r.SUBFUNCAO + r.PROGRAMA + r.ACAO + r.NDESP +
                    u'2' + r.FONTE;
    p.msc.PO = u.mscPo;
    p.msc.FR = u'2' + r.FONTE + r.DETALHE_FT;
    p.msc.CF = r.DETALHE_FT;
    p.msc.ND = r.NDESP.left(6) + r.SUBELEMENTO_STN;
    p.msc.FS = r.FUNCAO + r.SUBFUNCAO;
    p.msc.AI = r.ANO;
    return p;
}

QString referenciaResto(const RestoAPagarFonte& r)
{
    return r.ANO + r.NDESP.left(6);
}

// A restos liability booked without its year's restos account: the journal
// is written, and the rebuild names the liability and the year so the user
// registers the account (the trial balance details it under a blank code).
void anotarSemConta(GeracaoMes& g, const QString& passivo, const QString& ano)
{
    if (g.restosSemConta)
        g.restosSemConta->insert(passivo + QStringLiteral(" - Restos a Pagar de ") + ano);
}

// Writes `p` on `debito` / `credito`, both lines with `historico` and the
// row's reference; the debit line with MSC FP `fpDebito` and DC `dcDebito`,
// the credit line with `fp` and "1".
void escrever(GeracaoMes& g, ParLancamento& p, const RestoAPagarFonte& r, const QString& historico,
              const QString& debito, const QString& credito, const QString& fp, const QString& fpDebito,
              const QString& dcDebito)
{
    const QString referencia = referenciaResto(r);
    p.debito = {debito, historico, referencia, fpDebito, dcDebito};
    p.credito = {credito, historico, referencia, fp, QStringLiteral("1")};
    g.escritor.escreverPar(p);
}

// Both lines with MSC FP `fp` and DC "1".
void escrever(GeracaoMes& g, ParLancamento& p, const RestoAPagarFonte& r, const QString& historico,
              const QString& debito, const QString& credito, const QString& fp)
{
    escrever(g, p, r, historico, debito, credito, fp, fp, QStringLiteral("1"));
}

// The inscription of one part of the month's restos a pagar: `processados`
// the processed part (event 7, with its opening pair from 2021), otherwise
// the not processed part (event 8).
void inscrever(GeracaoMes& g, bool processados)
{
    const int evento = processados ? 7 : 8;
    const QString fp = processados ? QStringLiteral("1") : QString();
    const QString titulo = processados ? QStringLiteral("Inscrição de Restos a Pagar (Processado). NE: ")
                                       : QStringLiteral("Inscrição de Restos a Pagar (Não Processado). NE: ");
    // Restos of the year just closed are inscribed on their own control account.
    const QString anoAnterior = QString::number(g.ano() - 1);
    const QString debitoOutrosAnos = processados ? QStringLiteral("532200000") : QStringLiteral("531200000");
    const QString debitoAnoAnterior = processados ? QStringLiteral("532100000") : QStringLiteral("531100000");
    const bool comRegras = g.modo != ModoGeracao::AberturaEncerramento;
    const bool comAbertura = processados && g.ano() > 2020;
    const auto universais = g.fontes.regras.universais(evento);
    for (const RestoAPagarFonte& r : FontesLancamentos::doMes(g.fontes.restos, g.mmaa)) {
        const Currency valor = processados ? r.VALOR_RP_P : r.VALOR_RP_NP;
        if (valor <= Currency())
            continue;
        g.escritor.novoDocumento(QStringLiteral("TBRESTOSAPG NEMP ") + QString::number(r.NEMP) +
                                 QStringLiteral(" ANO ") + r.ANO);
        ParLancamento p = parDoResto(r, g.fontes.unidadeDoOrgao(r.ORGAO));
        p.valor = valor;
        const QString historico = titulo + numeroEmpenho(r.NEMP) + QStringLiteral(" ANO: ") + r.ANO;
        if (comAbertura) {
            // The pair names the restos account the liability is kept under,
            // as its payments and cancellations do, so the trial balance's
            // detail of the liability shows it under that account.
            const QString passivo = contaPassivoRestos(r, g.fontes);
            if (const int conta = g.fontes.contaRestos(r.ANO, passivo))
                p.pcontasExtra = conta;
            else
                anotarSemConta(g, passivo, r.ANO);
            p.data = QDate(g.ano(), 1, 1);
            p.tpMovimento = 1;
            p.mmaa = QStringLiteral("00") + QString::number(g.ano());
            escrever(g, p, r, historico, QStringLiteral("237110200"), passivo, fp);
            p.tpMovimento = 2;
            p.mmaa.clear();
            p.pcontasExtra.reset();
        }
        if (!comRegras)
            continue;
        p.data = QDate(g.ano(), g.mes, 1);
        for (const RegraEvento* regra : universais) {
            const QString debito =
                regra->CONTA_DEB == debitoOutrosAnos && r.ANO == anoAnterior ? debitoAnoAnterior : regra->CONTA_DEB;
            escrever(g, p, r, historico, debito, regra->CONTA_CRED, fp);
        }
        for (const RegraEvento* regra : g.fontes.regras.porPrefixo(evento, r.NDESP, 4))
            escrever(g, p, r, historico, regra->CONTA_DEB, regra->CONTA_CRED, fp);
    }
}

// The columns of a liquidation's lines.
ParLancamento parLiquidacao(const LiquidacaoRPFonte& l, const RestoAPagarFonte& r, const UnidadeLancamento& u,
                            int contaExtra)
{
    ParLancamento p = parDoResto(r, u);
    p.data = l.DATA;
    p.valor = l.VALOR;
    p.pcontasExtra = contaExtra;
    return p;
}

// The commitment a restos a pagar row carries, as the element table reads it.
EmpenhoFonte empenhoDoResto(const RestoAPagarFonte& r)
{
    EmpenhoFonte e;
    e.NEMP = r.NEMP;
    e.NDESP = r.NDESP;
    e.SUBELEMENTO = r.SUBELEMENTO;
    e.SUBELEMENTO_STN = r.SUBELEMENTO_STN;
    e.ANOLOA = r.ANO;
    bool ok = false;
    const int tpCredor = r.TPCRED.trimmed().toInt(&ok);
    if (ok)
        e.TPCREDOR = tpCredor;
    e.DIVIDACONSOLIDADA = r.DIVIDACONSOLIDADA;
    return e;
}

QString historicoLiquidacao(const LiquidacaoRPFonte& l)
{
    return QStringLiteral("Liquidação de Restos a Pagar - EMP: ") + numeroEmpenho(l.EMPENHO) +
           QStringLiteral(" ANO: ") + l.ANO;
}

} // namespace

QString contaPassivoRestos(const RestoAPagarFonte& r, const FontesLancamentos& f)
{
    const RegistroPatrimonial* divida = r.DIVIDACONSOLIDADA ? f.divida(*r.DIVIDACONSOLIDADA) : nullptr;
    return contaPassivoPorElemento(r.NDESP, r.SUBELEMENTO_STN, divida);
}

void registrarLiquidacaoRP(GeracaoMes& g, const LiquidacaoRPFonte& l, const RestoAPagarFonte& r,
                           const UnidadeLancamento& u, const QString& debito, const QString& credito, int contaExtra)
{
    ParLancamento p = parLiquidacao(l, r, u, contaExtra);
    p.classificDo.clear();
    escrever(g, p, r, historicoLiquidacao(l), debito, credito, QStringLiteral("1"));
}

void gerarLancamentosInscricaoRPProcessados(GeracaoMes& g)
{
    inscrever(g, true);
}

void gerarLancamentosInscricaoRPNaoProcessados(GeracaoMes& g)
{
    inscrever(g, false);
}

void gerarLancamentosLiquidacaoRP(GeracaoMes& g)
{
    const FontesLancamentos& f = g.fontes;
    const bool semRegras = f.regras.doEvento(25).empty();
    const auto universais = f.regras.universais(25);
    const QString aporteConsorcio = f.contaDaEdicao(g.ano(), 2019, "355010000", "355110000");
    const QString um = QStringLiteral("1");
    for (const LiquidacaoRPFonte& l : FontesLancamentos::doMes(f.liquidacoesRP, g.mmaa)) {
        const RestoAPagarFonte* r = f.resto(l.EMPENHO, l.ANO);
        if (!r)
            continue;
        // The liability account the commitment's payments use, else the
        // account of its year's restos a pagar, else 0.
        const int contaExtra = f.chavePagamentoRPNP.value({l.EMPENHO, l.ANO}, f.contaRestosPorAno.value(l.ANO, 0));
        g.escritor.novoDocumento(QStringLiteral("TBLIQUIDACAO_RP CODIGO ") + QString::number(l.CODIGO));
        if (contaExtra == 0)
            anotarSemConta(g, contaPassivoRestos(*r, f), l.ANO);
        const UnidadeLancamento u = f.unidadeDoOrgao(r->ORGAO);
        ParLancamento p = parLiquidacao(l, *r, u, contaExtra);
        const QString historico = historicoLiquidacao(l);
        for (const RegraEvento* regra : universais)
            escrever(g, p, *r, historico, regra->CONTA_DEB, regra->CONTA_CRED, um);
        // Transfers to public consortia: the participation and its
        // contribution, instead of the element's rules.
        if (r->NDESP.mid(2, 2) == u"71") {
            if (semRegras)
                continue;
            registrarLiquidacaoRP(g, l, *r, u, kParticipacaoConsorcio, contaPassivoRestos(*r, f), contaExtra);
            registrarLiquidacaoRP(g, l, *r, u, aporteConsorcio, kParticipacaoConsorcio, contaExtra);
            continue;
        }
        // A five-character REFERENCIA names the nature up to the modality,
        // a two-character one the element.
        const QString ndesp = r->NDESP;
        const auto regras = f.regras.porReferencia(25, [&](const QString& ref) {
            return (ref.size() == 5 && ndesp.left(5) == ref) || (ref.size() == 2 && ndesp.mid(4, 2) == ref);
        });
        for (const RegraEvento* regra : regras) {
            const ContasLiquidacaoRP c = corrigirRegraLiquidacaoRP(*regra, *r, g.ano(), f);
            escrever(g, p, *r, historico, c.debito, c.credito, um, c.fpDebito, c.dcDebito);
        }
        // No rule of the element: the pairs its year's liquidation would have
        // posted, so the liability its payment settles is recognised.
        if (regras.empty())
            for (const ParElemento& par : paresDoElemento(empenhoDoResto(*r), {g.ano(), f}))
                escrever(g, p, *r, historico, par.debito, par.credito, um, par.fpDebito, par.dcDebito);
    }
}

void gerarLancamentosCancelamentoRP(GeracaoMes& g)
{
    const FontesLancamentos& f = g.fontes;
    const QString um = QStringLiteral("1");
    for (const CancelamentoRPFonte& c : FontesLancamentos::doMes(f.cancelamentosRP, g.mmaa)) {
        const RestoAPagarFonte* r = f.resto(c.NEMP, c.ANO);
        if (!r)
            continue;
        g.escritor.novoDocumento(QStringLiteral("TBCANCEL_RESTOS NUMERO_EST ") + QString::number(c.NUMERO_EST));
        const bool processado = c.LIQUIDADO == u"S";
        ParLancamento p = parDoResto(*r, f.unidadeDoOrgao(r->ORGAO));
        p.data = c.DATA;
        p.valor = c.VALOR;
        p.tipo = 2;
        p.pcontasExtra = f.contaRestosFornecedoresPorAno.value(r->ANO, 0);
        const QString historico = QStringLiteral("Cancelamento de Restos a Pagar ") +
                                  (processado ? QStringLiteral("(Processado)") : QStringLiteral("(Não Processado)")) +
                                  QStringLiteral(" - EMP: ") + numeroEmpenho(c.NEMP) + QStringLiteral(" ANO: ") + c.ANO;
        const bool liquidadoNoExercicio = c.LIQUIDADO_EXRC == u"S";
        // The suppliers' liability of the rules stands for the row's own, the
        // one its inscription opened.
        const QString passivo = contaPassivoRestos(*r, f);
        if (p.pcontasExtra == 0 && f.contaRestos(r->ANO, passivo) == 0)
            anotarSemConta(g, passivo, r->ANO);
        for (const RegraEvento* regra : f.regras.universais(processado ? 9 : 10)) {
            QString debito = regra->CONTA_DEB, credito = regra->CONTA_CRED;
            if (liquidadoNoExercicio) {
                if (debito == u"632100000")
                    debito = QStringLiteral("631300000");
                if (credito == u"632990000")
                    credito = QStringLiteral("631990000");
            }
            if (debito == kContaRestosFornecedores)
                debito = passivo;
            if (credito == kContaRestosFornecedores)
                credito = passivo;
            escrever(g, p, *r, historico, debito, credito, um);
        }
        // Left open, and chosen here: the rules of event 9 alone are matched
        // on the nature, for every processed cancellation. A pass over the
        // rules of both events, run only when the first rule after the
        // universal ones is of event 9, gives the same lines whenever event
        // 10 has only universal rules and that first rule is of event 9; for
        // other rule sets which reading is meant is not settled.
        if (processado)
            for (const RegraEvento* regra : f.regras.porPrefixo(9, r->NDESP, 4))
                escrever(g, p, *r, historico, regra->CONTA_DEB, regra->CONTA_CRED, um);
    }
}

} // namespace tavrin
