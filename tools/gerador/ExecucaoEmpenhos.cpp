// The road of a generated commitment, as the execution windows walk it:
// the commitment, its liquidations and their reversals, the payment with
// its withholdings, the payment's reversal and the annulment.
#include "ExecucaoAno.h"

#include "CadastrosAno.h"
#include "DocumentosDespesaAno.h"
#include "ReceitasFiscaisAno.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "execution/PagamentoEmpenho.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

// A rate in hundredths of a percent (500 = 5 %), to the cent, half up.
Currency aliquota(Currency v, std::int64_t centesimos)
{
    return Currency::fromCents((v.cents() * centesimos + 5000) / 10000);
}

Currency minimo(Currency a, Currency b)
{
    return a < b ? a : b;
}

// The bases the payment form proposes for an element: 100 % of the gross
// for the services SEFIP and DIRF read, none for the others.
db::Value baseSefip(const QString& ndesp)
{
    SituacaoEmpenho s;
    s.ndesp = ndesp;
    return s.temBaseSefip() ? db::Value(Currency::fromUnits(100)) : db::Value();
}

} // namespace

Currency tetoInss(int ano)
{
    switch (ano) {
    case 2018:
        return Currency::fromCents(564580);
    case 2019:
        return Currency::fromCents(583945);
    case 2020:
        return Currency::fromCents(610106);
    default:
        return Currency::fromCents(643357);
    }
}

// --- Commitments and their road ---------------------------------------------

bool ExecucaoAno::regimeProprio(const Dotacao& d) const
{
    return m_.credorDaUg.count(kUgPrevidencia) > 0 && m_.orgaos[std::size_t(d.orgao)].poder != u"1" &&
           !fonteVinculada(d.fonte);
}

const Credor& ExecucaoAno::credorDoEmpenho(int credor, const Dotacao& d) const
{
    if (credor != m_.credorEntidade)
        return m_.credor(credor);
    if (d.ndesp.startsWith(kElementoPatronal))
        return regimeProprio(d) ? m_.credorDaUg.at(kUgPrevidencia) : m_.pagadores.inss;
    // The entity as creditor is the órgão's own managing unit.
    return m_.credorDaUg.at(m_.orgaos[std::size_t(d.orgao)].ug);
}

void ExecucaoAno::empenhar(const Plano& p)
{
    Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    d.planejado -= p.valor;
    const Currency livre = d.livre();
    Currency valor = p.valor;
    // The commitment form refuses a value above the free balance: the
    // operator commits what is left, or gives up when it is next to nothing.
    if (valor > livre) {
        if (livre < Currency::fromUnits(10))
            return;
        valor = livre;
    }
    int& proximo = proximoEmpenho_[o.grupo];
    if (proximo == 0)
        proximo = o.grupo * 1000000 + 1;
    if (proximo > o.grupo * 1000000 + 999999)
        throw std::runtime_error("Bloco de numeração de empenhos esgotado");
    Empenho e;
    e.nemp = proximo++;
    e.dotacao = p.dotacao;
    e.credor = p.credor;
    e.grupo = o.grupo;
    e.data = p.data;
    e.tipo = p.tipo;
    e.valor = valor;
    e.estornarLiq = p.estornarLiq;
    e.estornarPag = p.estornarPag;
    const Credor& c = credorDoEmpenho(p.credor, d);
    // The commitments of a procurement to one participant stay within its
    // contract and amendment; beyond them the operator commits without it.
    int licitacao = p.licitacao;
    if (licitacao >= 0) {
        const Licitacao& l = m_.licitacoes[std::size_t(licitacao)];
        const Currency limite = l.valorContrato + (l.participantes.front() == p.credor ? l.valorAditivo : Currency());
        Currency& usado = empenhadoLicitacao_[{licitacao, p.credor}];
        if (usado + valor > limite)
            licitacao = -1;
        else
            usado += valor;
    }
    const QString subelemento = subelementoDoEmpenho(d.ndesp, d.funcao, e.nemp, regimeProprio(d));
    empenho_->gravar(
        {e.nemp, p.data, c.doc, o.codigo, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte, subelemento,
         naturezaDePessoal(d.ndesp) ? 3
         : c.pj                     ? 2
                                    : 1,
         kTipoServicoGerado, QString(QChar::fromLatin1(p.tipo)), QString(QChar::fromLatin1(p.meta)), valor, livre,
         // Without a procurement ("09 - SEM LICITAÇÃO") the window clears the modality.
         licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].tipoLici) : db::Value(),
         p.obra >= 0 ? "S" : "N", p.bem >= 0 ? "S" : "N",
         historicoDoEmpenho(QStringLiteral("EMPENHO REFERENTE A %1 - %2").arg(n.descr, c.nome), m_.ano), mmaa(p.data),
         p.data, QString::number(m_.ano), m_.operador, QStringLiteral("GERADOR"),
         detalheDaFonte(d.fonte, m_.ano, o.poder),
         pedeCompetenciaReferencia(d.ndesp) ? db::Value(mmaa(p.data)) : db::Value(),
         licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].numero) : db::Value(),
         licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].ug) : db::Value(),
         p.obra >= 0 ? db::Value(m_.obras[std::size_t(p.obra)].numero) : db::Value(),
         p.bem >= 0 ? db::Value(m_.bens[std::size_t(p.bem)].codigo) : db::Value(),
         p.convenio >= 0 ? db::Value(m_.convenios[std::size_t(p.convenio)].numero) : db::Value(),
         p.divida >= 0 ? db::Value(m_.dividas[std::size_t(p.divida)].id) : db::Value(),
         subelementoStnDoEmpenho(banco_, d.ndesp, &subelementosStn_, subelemento)});
    d.empenhado += valor;
    const int indice = int(empenhos_.size());
    empenhos_.push_back(e);

    // The road: liquidations, and an annulment of what will not be used.
    Currency aAnular;
    if (p.anular)
        aAnular = parte(valor, s_.inteiro(10, 50));
    else if (p.tipo == '2' && !n.folha)
        aAnular = parte(valor, s_.inteiro(5, 20));
    const Currency aLiquidar = valor - aAnular;
    QDate ultima = p.data;
    if (!p.naoLiquidar) {
        for (int k = 0; k < p.parcelas; ++k) {
            const Currency v = k == p.parcelas - 1 ? aLiquidar - Currency::fromCents(aLiquidar.cents() / p.parcelas * k)
                                                   : Currency::fromCents(aLiquidar.cents() / p.parcelas);
            QDate d2;
            if (n.folha)
                d2 = QDate(m_.ano, k + 1, 25);
            else if (p.tipo == '2')
                d2 = p.data.addMonths(k + 1);
            else
                d2 = p.data.addDays(p.tipo == '1' ? s_.inteiro(3, 30) : 10 + 25 * k + s_.inteiro(0, 9));
            // What a late commitment delivers by the year's end is liquidated
            // on its last day, before the books close.
            if (p.tipo == '1' && d2.year() > m_.ano)
                d2 = QDate(m_.ano, 12, 31);
            agendar(d2, {Tipo::Liquidar, indice, v});
            ultima = std::max(ultima, d2);
        }
    }
    if (aAnular > Currency()) {
        const QDate d3 = p.tipo == '2' ? QDate(m_.ano, 12, int(s_.inteiro(10, 20))) : ultima.addDays(s_.inteiro(5, 20));
        agendar(std::max(d3, p.data.addDays(1)), {Tipo::Anular, indice, aAnular});
    }
}

void ExecucaoAno::liquidar(Empenho& e, Currency valor)
{
    // The liquidation form caps a parcel at what is left to liquidate.
    const Currency saldo = e.valor - e.anulado - (e.liquidado - e.estornadoLiq);
    const Currency v = minimo(valor, saldo);
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    Liquidacao l;
    l.codigo = ++codigoLiquidacao_;
    l.parcela = ++e.parcelaLiq;
    l.empenho = int(&e - empenhos_.data());
    l.valor = v;
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Credor& c = credorDoEmpenho(e.credor, d);
    const QString subelemento = subelementoDoEmpenho(d.ndesp, d.funcao, e.nemp, regimeProprio(d));
    // The document the liquidation window asks for: a payroll group, or an
    // invoice (a payroll's other elements name only its kind).
    DocumentoFiscal doc;
    if (!n.folha) {
        const int numero = int(s_.inteiro(1, 99999));
        l.dataNf = std::max(e.data, hoje_.addDays(-s_.inteiro(0, 5)));
        doc = documentoFiscal(d.ndesp, subelemento, c.doc, c.pj, l.dataNf, numero);
        l.numeroNf = doc.numero;
        if (l.numeroNf.isEmpty())
            l.dataNf = QDate();
    } else {
        doc.tipo = documentoFiscal(d.ndesp, subelemento, c.doc, c.pj, hoje_, 0).tipo;
    }
    const QString grupo =
        liquidacaoDeFolha(d.ndesp, subelemento) ? grupoFolhaLivre(banco_, t_, o.ug, mmaa(hoje_), r_) : QString();
    liquidacao_->gravar({l.codigo, e.nemp, l.parcela, QString::number(m_.ano), hoje_, v,
                         l.numeroNf.isEmpty() ? db::Value() : db::Value(l.numeroNf),
                         l.numeroNf.isEmpty() ? db::Value() : db::Value(doc.serie),
                         l.dataNf.isValid() ? db::Value(l.dataNf) : db::Value(), o.codigo, mmaa(hoje_), hoje_,
                         m_.operador, l.numeroNf.isEmpty() ? db::Value() : db::Value(v), doc.tipo,
                         grupo.isEmpty() ? db::Value() : db::Value(grupo),
                         doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave)});
    e.liquidado += v;
    const int li = int(liquidacoes_.size());
    liquidacoes_.push_back(l);
    const int ei = l.empenho;
    if (e.estornarLiq) {
        e.estornarLiq = false;
        const Currency r = parte(v, s_.inteiro(10, 50));
        agendar(hoje_.addDays(s_.inteiro(1, 3)), {Tipo::EstornarLiquidacao, ei, r, li});
        agendar(hoje_.addDays(s_.inteiro(5, 12)), {Tipo::Pagar, ei, v - r, li});
        agendar(hoje_.addDays(s_.inteiro(14, 25)), {Tipo::Anular, ei, r});
    } else if (n.folha) {
        agendar(hoje_.addDays(3), {Tipo::Pagar, ei, v, li});
    } else if (e.estornarPag || s_.chance(960)) {
        agendar(hoje_.addDays(s_.inteiro(1, 20)), {Tipo::Pagar, ei, v, li});
    }
}

void ExecucaoAno::estornarLiquidacao(Empenho& e, int liquidacao, Currency valor)
{
    const Liquidacao& l = liquidacoes_[std::size_t(liquidacao)];
    // Only what is liquidated and not yet paid can be reversed.
    const Currency v = minimo(minimo(valor, l.valor), e.liquidoAPagar());
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    estornoLiq_->gravar({++codigoEstornoLiq_, e.nemp, m_.orgaos[std::size_t(d.orgao)].codigo, l.codigo, l.parcela,
                         hoje_, v, mmaa(hoje_), QStringLiteral("SERVICO PRESTADO EM QUANTIDADE MENOR QUE A LIQUIDADA"),
                         hoje_, m_.operador});
    e.estornadoLiq += v;
}

void ExecucaoAno::pagar(Empenho& e, Currency bruto, int liquidacao)
{
    const Currency g = minimo(bruto, e.liquidoAPagar());
    if (g <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    const Credor& c = credorDoEmpenho(e.credor, d);
    const Liquidacao& l = liquidacoes_[std::size_t(liquidacao)];

    struct Retida {
        int conta;
        int oe;
        QString receita;
        QString descr;
        Currency valor;
    };
    std::vector<Retida> retidas;
    auto reter = [&](int conta, int oe, const QString& receita, const char* descr, std::int64_t centesimos) {
        const Currency v = aliquota(g, centesimos);
        if (v > Currency())
            retidas.push_back({conta, oe, receita, QString::fromLatin1(descr), v});
    };
    // An individual provider's INSS: 11 % of what the month's payments
    // leave under the ceiling.
    auto reterInss = [&]() {
        Currency& base = baseInss_[{e.credor, hoje_.month()}];
        const Currency abaixo = minimo(g, tetoInss(m_.ano) - base);
        base += g;
        if (abaixo > Currency()) {
            const Currency v = aliquota(abaixo, 1100);
            if (v > Currency())
                retidas.push_back({m_.contaINSS, 2, {}, QStringLiteral("INSS RETIDO"), v});
        }
    };
    switch (n.retencoes) {
    case Retencoes::Folha:
        reter(m_.contaRPPS, 2, {}, "CONTRIBUICAO AO REGIME PROPRIO", 1100);
        reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF SOBRE A FOLHA", 750);
        break;
    case Retencoes::ServicoPJ:
        reter(m_.contaISS, 1, m_.receitaISS, "ISS RETIDO", 500);
        if (c.pj)
            reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF RETIDO", 150);
        else
            reterInss();
        break;
    case Retencoes::ServicoPF:
        reterInss();
        if (g > Currency::fromUnits(2000))
            reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF RETIDO", 750);
        break;
    case Retencoes::Nenhuma:
        break;
    }
    Currency retido;
    for (const Retida& r : retidas)
        retido += r.valor;

    const int banco = m_.banco(o.grupo, d.fonte);
    // Paid from the fonte's cash of the year, or later when it has the cash
    // (not this year when the year ends first).
    Currency& caixa = caixaDoAno_[{banco, d.fonte}];
    const bool ordinariaDoExecutivo = o.grupo == 2 && d.fonte == u"001";
    if (caixa - (ordinariaDoExecutivo ? duodecimosReservados() : Currency()) < g) {
        agendar(hoje_.addDays(7), {Tipo::Pagar, int(&e - empenhos_.data()), bruto, liquidacao});
        return;
    }
    caixa -= g;
    const int parcela = ++e.parcelaPag;
    Caixa p;
    p.codigo = ++codigoCaixa_;
    p.id = ++idCaixa_;
    p.chave = m_.contaEmpenhosAPagar;
    p.conta = banco;
    p.rd = 2;
    p.oe = 1;
    p.dc = QStringLiteral("-");
    p.nemp = e.nemp;
    p.parcela = parcela;
    p.vlEmp = g;
    p.valor = g - retido;
    p.data = hoje_;
    p.fornecedor = c.doc;
    p.tpPago = d.fonte;
    p.doc = QStringLiteral("NE: %1-%2").arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2));
    p.cheque = CompletarZeros(s_.inteiro(1, 999999), 6);
    p.historico = historico(QStringLiteral("PAGAMENTO DO EMPENHO %1 PARCELA %2 - %3 - %4")
                                .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2), n.descr, c.nome));
    p.vibInss = p.vibIrrf = p.vibRpps = baseSefip(d.ndesp);
    if (!l.numeroNf.isEmpty()) {
        p.numeroNf = l.numeroNf;
        p.dataNf = l.dataNf;
    }
    gravarCaixa(p);
    for (const Retida& r : retidas) {
        Caixa q;
        q.codigo = p.codigo;
        q.id = ++idCaixa_;
        q.conta = banco;
        q.chave = r.conta;
        q.rd = 1;
        q.oe = r.oe;
        q.codReceita = r.receita;
        q.dc = QStringLiteral("+");
        q.valor = r.valor;
        q.vlEmp = g;
        q.historico = historico(
            QStringLiteral("%1 - Redito sobre o pagamento do Empenho Nº %2.").arg(r.descr, CompletarZeros(e.nemp, 7)));
        q.retencao = QStringLiteral("S");
        q.tipoLanRec = 1;
        q.tpPago = d.fonte;
        q.doc = QStringLiteral("%1-%2.%3")
                    .arg(r.oe == 1 ? QStringLiteral("RO") : QStringLiteral("RE"), CompletarZeros(p.codigo, 6),
                         CompletarZeros(r.conta, 5));
        q.data = hoje_;
        q.fornecedor = c.doc;
        q.parcela = parcela;
        q.nemp = e.nemp;
        q.competenciaRef = mmaa(hoje_);
        if (r.oe == 1) {
            // Withheld taxes of group 11 are ordinary resources whatever the
            // payment's source; the account must carry that source.
            if (d.fonte != u"001" && d.fonte != u"111" && d.fonte != u"211") {
                q.tpPago = QStringLiteral("001");
                if (tpPago_.insert({banco, q.tpPago}).second)
                    tpPago_i_->gravar({banco, q.tpPago, "N"});
            }
            ligarReceitaConta(banco, r.receita, o.ug);
            arrecadado_[{r.receita, q.tpPago}] += r.valor;
        } else {
            aRecolher_[{hoje_.month(), r.conta, banco, q.tpPago}] += r.valor;
        }
        gravarCaixa(q);
        if (e.estornarPag)
            retidasDoPagamento_[p.id].push_back(q);
    }
    e.pago += g;
    if (e.estornarPag) {
        chequeDoPagamento_[p.id] = p.cheque;
        e.estornarPag = false;
        // The cheque comes back within a few days, before the month's last
        // one, when the treasury closes the month's bank statement.
        QDate devolucao = hoje_.addDays(s_.inteiro(1, 5));
        if (devolucao.addDays(1).month() != devolucao.month() && devolucao.addDays(-1) >= hoje_)
            devolucao = devolucao.addDays(-1);
        agendar(devolucao, {Tipo::EstornarPagamento, int(&e - empenhos_.data()), g, p.id, parcela, liquidacao});
    }
}

void ExecucaoAno::estornarPagamento(Empenho& e, int id, int parcela, Currency bruto, int liquidacao)
{
    const Currency g = minimo(bruto, e.pago);
    if (g <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    Caixa p;
    p.codigo = ++codigoCaixa_;
    p.id = ++idCaixa_;
    p.chave = m_.contaEmpenhosAPagar;
    p.conta = m_.banco(e.grupo, d.fonte);
    p.tpLancamento = 2;
    p.rd = 2;
    p.oe = 1;
    p.dc = QStringLiteral("-");
    p.nemp = e.nemp;
    p.parcela = parcela;
    p.vlEmp = g;
    p.valor = g;
    p.data = hoje_;
    p.fornecedor = credorDoEmpenho(e.credor, m_.dotacoes[std::size_t(e.dotacao)]).doc;
    p.tpPago = d.fonte;
    p.doc = QStringLiteral("NE: %1-%2").arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2));
    p.historico = historico(QStringLiteral("ESTORNO DO PAGAMENTO DO EMPENHO %1 PARCELA %2 - CHEQUE DEVOLVIDO")
                                .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2)));
    p.estornoId = id;
    // The reversal window copies the reversed payment's cheque.
    if (const auto cheque = chequeDoPagamento_.find(id); cheque != chequeDoPagamento_.end()) {
        p.cheque = cheque->second;
        chequeDoPagamento_.erase(cheque);
    }
    p.vibInss = p.vibIrrf = p.vibRpps = baseSefip(d.ndesp);
    // The payment window's save of a reversal takes the invoice of the
    // commitment's liquidation, the reversed payment's.
    if (const Liquidacao& l = liquidacoes_[std::size_t(liquidacao)]; !l.numeroNf.isEmpty()) {
        p.numeroNf = l.numeroNf;
        p.dataNf = l.dataNf;
    }
    gravarCaixa(p);
    // As the payment form reverses them: one row per withholding of the
    // movement, on its account and revenue code, naming it in ESTORNO_ID.
    const auto retidas = retidasDoPagamento_.find(id);
    int sequencia = 0;
    for (const Caixa& r : retidas != retidasDoPagamento_.end() ? retidas->second : std::vector<Caixa>{}) {
        Caixa q = r;
        q.codigo = p.codigo;
        q.id = ++idCaixa_;
        q.tpLancamento = 2;
        q.estornoId = r.id;
        q.retencao = QStringLiteral("N");
        q.data = hoje_;
        q.competenciaRef = mmaa(hoje_);
        q.complemento = CompletarZeros(p.codigo, 5) + CompletarZeros(++sequencia, 2);
        q.doc = QStringLiteral("%1-%2.%3")
                    .arg(r.oe == 1 ? QStringLiteral("RO") : QStringLiteral("RE"), CompletarZeros(p.codigo, 6),
                         CompletarZeros(r.chave, 5));
        q.historico = historico(QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO EMPENHO: %1 - PARCELA: %2, PELO "
                                               "MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO.")
                                    .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2)));
        gravarCaixa(q);
        if (r.oe == 1) {
            arrecadado_[{r.codReceita, r.tpPago}] -= r.valor;
        } else {
            // Not yet paid over: the month's remittance shrinks.
            const auto a = aRecolher_.find({r.data.month(), r.chave, r.conta, r.tpPago});
            if (a != aRecolher_.end() && a->second >= r.valor)
                a->second -= r.valor;
        }
    }
    // The fonte gets back what the bank got back: the gross less the
    // withholdings reversed with it.
    Currency devolvido = g;
    if (retidas != retidasDoPagamento_.end()) {
        for (const Caixa& r : retidas->second)
            devolvido -= r.valor;
        retidasDoPagamento_.erase(retidas);
    }
    caixaDoAno_[{p.conta, d.fonte}] += std::max(devolvido, Currency());
    e.pago -= g;
    agendar(hoje_.addDays(s_.inteiro(2, 10)), {Tipo::Pagar, int(&e - empenhos_.data()), g, liquidacao});
}

void ExecucaoAno::anular(Empenho& e, Currency valor)
{
    // An annulment may exceed neither what is unliquidated nor what is unpaid.
    const Currency usado = std::max(e.liquidado - e.estornadoLiq, e.pago);
    const Currency v = minimo(valor, e.valor - e.anulado - usado);
    if (v <= Currency())
        return;
    int& proximo = proximaAnulacao_[e.grupo];
    if (proximo == 0)
        proximo = e.grupo * 1000000 + 1;
    Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    // The reason given matches its kind ("Tipo do Motivo"): mostly a balance
    // not used ("9 - Outros Motivos"), now and then a want of cash ("1 -
    // Insuficiência Financeira"), chosen by the number so the draws stay.
    const bool insuficiencia = e.nemp % 7 == 0;
    estornoEmp_->gravar({proximo++, e.nemp, m_.orgaos[std::size_t(d.orgao)].codigo, QString::number(m_.ano), hoje_, v,
                         insuficiencia ? QStringLiteral("ANULACAO POR INSUFICIENCIA FINANCEIRA PARA O PAGAMENTO DO "
                                                        "SALDO DO EMPENHO")
                                       : QStringLiteral("ANULACAO DE SALDO NAO UTILIZADO DO EMPENHO"),
                         "N", mmaa(hoje_), hoje_, m_.operador, QStringLiteral("GERADOR"), insuficiencia ? 1 : 9});
    e.anulado += v;
    d.empenhado -= v;
    anulacoesPorDotacao_[e.dotacao].emplace_back(hoje_, v);
}

} // namespace tavrin::gerador
