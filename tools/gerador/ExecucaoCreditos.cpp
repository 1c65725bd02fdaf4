// Decrees of additional credit, reallocations and the restos a pagar of the
// year before, for ExecucaoAno.
#include "CadastrosAno.h"
#include "DocumentosDespesaAno.h"
#include "ExecucaoAno.h"

#include "core/Funcoes.h"
#include "execution/RestosAPagar.h"

#include <algorithm>

namespace tavrin::gerador {

namespace {

// Rounds down to whole hundreds by integer division on cents: 1,234.56 is 123456 cents, gives 12,
// and comes back as 1,200.00. The division truncates toward zero, so an amount between -100 and
// 100 becomes zero.
Currency centenasAbaixo(Currency v)
{
    return Currency::fromCents(v.cents() / 10000 * 10000);
}

// What an appropriation can give away and still cover the rest of its plan.
Currency sobra(const Dotacao& d)
{
    // A negative result is a shortfall; decretar and remanejar both rely on that sign.
    return d.livre() - d.planejado;
}

} // namespace

// Picks the appropriations to supplement, finds a source for each, and writes the decree's rows
// while moving the balances in memory. Without forcar, a year with no shortfall gets no decree.
void ExecucaoAno::decretar(bool forcar)
{
    // The appropriations whose plan for the rest of the year exceeds their
    // free balance, largest shortfall first, at most three per decree.
    std::vector<int> faltas;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i)
        if (sobra(m_.dotacoes[i]) < Currency())
            faltas.push_back(int(i));
    // The most negative sobra comes first. Equal shortfalls keep their index order, so the cut to
    // three gives the same choice on each run.
    std::stable_sort(faltas.begin(), faltas.end(), [&](int a, int b) {
        return sobra(m_.dotacoes[std::size_t(a)]) < sobra(m_.dotacoes[std::size_t(b)]);
    });
    if (faltas.size() > 3)
        faltas.resize(3);
    // The decree that is always made supplements an appropriation of the
    // incorporated body too (whose books the incorporation export reads),
    // or any one when the city has none.
    if (forcar) {
        // Candidates already in faltas are left out so that no appropriation is supplemented twice
        // in one decree. One dropped by the cut to three can still be drawn here.
        std::vector<int> livres, incorporadas;
        for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
            const Dotacao& d = m_.dotacoes[i];
            if (fonteVinculada(d.fonte) || std::find(faltas.begin(), faltas.end(), int(i)) != faltas.end())
                continue;
            livres.push_back(int(i));
            if (m_.orgaos[std::size_t(d.orgao)].incorporado)
                incorporadas.push_back(int(i));
        }
        // An incorporated appropriation is added even when shortfalls were found, so a forced
        // decree can have four targets. The draw from livres happens only when there is no other
        // target.
        if (!incorporadas.empty())
            faltas.push_back(s_.escolher(incorporadas));
        else if (faltas.empty() && !livres.empty())
            faltas.push_back(s_.escolher(livres));
    }
    // Leaving before the counter moves keeps a decree number from being spent when there is
    // nothing to supplement.
    if (faltas.empty())
        return;

    const QString numero = CompletarZeros(++decretos_, 4);
    // Holds the targets and, as they are found, the donors. An appropriation therefore plays one
    // part per decree, and a donor funds a single target.
    std::set<int> noDecreto(faltas.begin(), faltas.end());
    // Both sides of a decree share this row layout. The sf argument carries the part funded by
    // last year's surplus and ad the part funded by annulment; the other one is passed as zero.
    auto linha = [&](const Dotacao& d, const char* tipo, Currency valor, Currency sf, Currency ad) {
        const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
        decreto_->gravar({numero,
                          QString::number(m_.ano),
                          hoje_,
                          o.codigo,
                          d.funcao,
                          d.subfuncao,
                          d.programa,
                          d.acao,
                          d.ndesp,
                          d.fonte,
                          tipo,
                          valor,
                          sf,
                          Currency(),
                          ad,
                          Currency(),
                          mmaa(hoje_),
                          hoje_,
                          leiOrcamentaria(m_.ano),
                          m_.operador});
    };
    for (int i : faltas) {
        Dotacao& d = m_.dotacoes[std::size_t(i)];
        // A target added by force may have no shortfall, and then asks for a twentieth of its lei:
        // 100,000.00 gives 5,000.00.
        const Currency falta = sobra(d) < Currency() ? Currency() - sobra(d) : d.lei / 20;
        Currency valor = centenasAcima(falta);
        // Funded by annulling another appropriation with room to spare (of
        // the resources the year spends by its draws), or else by what the
        // previous exercise left its fonte, as far as it goes.
        int doadora = -1;
        // Keeps the donor with the largest sobra among those that would still have 1,000 to spare
        // after giving valor. The strict comparison leaves a tie with the lower index.
        for (std::size_t k = 0; k < m_.dotacoes.size(); ++k) {
            if (noDecreto.count(int(k)) || fonteVinculada(m_.dotacoes[k].fonte))
                continue;
            if (sobra(m_.dotacoes[k]) >= valor + Currency::fromUnits(1000) &&
                (doadora < 0 || sobra(m_.dotacoes[k]) > sobra(m_.dotacoes[std::size_t(doadora)])))
                doadora = int(k);
        }
        if (doadora >= 0) {
            Dotacao& a = m_.dotacoes[std::size_t(doadora)];
            noDecreto.insert(doadora);
            // An annulment is its own source: the decree form puts its whole value under annulment.
            linha(a, "A", valor, Currency(), valor);
            a.anu += valor;
            linha(d, "S", valor, Currency(), valor);
        } else {
            // Taken by reference so that the subtraction below lasts: later targets and decrees of
            // the same fonte see only what remains. A fonte without an entry starts at zero and
            // funds nothing.
            Currency& anterior = superavitDaFonte_[d.fonte];
            // The credit may cover only part of the need. With 3,000.00 wanted and 1,250.00 left
            // over, it becomes 1,200.00 and 50.00 stays in the fonte.
            valor = std::min(valor, centenasAbaixo(anterior));
            if (valor <= Currency())
                continue;
            anterior -= valor;
            linha(d, "S", valor, valor, Currency());
        }
        // By now valor is the amount really funded, which can be less than falta; the same figure
        // goes to the balance, the row and repassarCredito.
        d.sup += valor;
        repassarCredito(d, valor);
    }
}

// Moves credit between two appropriations of one drawn órgão, written as a pair of rows under one
// code. It does nothing when the órgão offers no two distinct candidates or the amount is under
// 100.
void ExecucaoAno::remanejar(bool forcar)
{
    // The test on forcar comes first, so a forced call takes no draw for this decision.
    if (!forcar && !s_.chance(500))
        return;
    // Within one órgão: from the appropriation with most to spare to the one
    // with least.
    const int orgao = int(s_.inteiro(0, std::int64_t(m_.orgaos.size()) - 1));
    // One pass finds both ends. They stay at -1 when nothing in the órgão qualifies, and meet on
    // the same index when there is a single candidate or all have equal sobra.
    int de = -1, para = -1;
    for (std::size_t k = 0; k < m_.dotacoes.size(); ++k) {
        const Dotacao& d = m_.dotacoes[k];
        if (d.orgao != orgao || fonteVinculada(d.fonte))
            continue;
        if (de < 0 || sobra(d) > sobra(m_.dotacoes[std::size_t(de)]))
            de = int(k);
        if (para < 0 || sobra(d) < sobra(m_.dotacoes[std::size_t(para)]))
            para = int(k);
    }
    if (de < 0 || de == para)
        return;
    Dotacao& a = m_.dotacoes[std::size_t(de)];
    Dotacao& s = m_.dotacoes[std::size_t(para)];
    const Currency faltaDestino = sobra(s) < Currency() ? Currency() - sobra(s) : s.lei / 10;
    // The giver parts with at most half of its spare amount: with 4,500.00 to spare and a larger
    // need, half is 2,250.00 and 2,200.00 moves. A giver with a negative sobra yields no positive
    // value and stops at the next test.
    const Currency valor = centenasAbaixo(std::min(centenasAcima(faltaDestino), sobra(a) / 2));
    if (valor < Currency::fromUnits(100))
        return;
    // Numbered only after the checks, so an abandoned reallocation leaves no gap. The office
    // number is the same code padded with zeros.
    const int codigo = ++codigoRemanejamento_;
    const QString oficio = CompletarZeros(codigo, 4);
    for (const auto& [d, tipo] : {std::pair<const Dotacao*, const char*>{&a, "A"}, {&s, "S"}})
        remanejamento_->gravar({codigo, tipo, m_.orgaos[std::size_t(d->orgao)].codigo, d->funcao, d->subfuncao,
                                d->programa, d->acao, d->ndesp, d->fonte, QString::number(m_.ano), valor, hoje_,
                                mmaa(hoje_), m_.operador, hoje_, oficio});
    // Reallocations are kept in their own two fields, apart from the anu and sup that decrees
    // change.
    a.remCred += valor;
    s.remDeb += valor;
}

// Writes the opening register row of one resto. It must run while r still holds its opening
// balances, because those go both into the row and into the total per bank.
void ExecucaoAno::gravarResto(const Resto& r, const QDate& data, Currency valor, Currency liquidado, Currency pago)
{
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    const QDate registro(m_.ano, 1, 4);
    const Credor& c = m_.credor(r.credor);
    // Adds the whole open amount, liquidated or not: a commitment of 1,000.00 liquidated in full
    // with 300.00 paid adds 700.00 to the account of its group and fonte.
    restosPorBanco_[m_.banco(r.grupo, d.fonte)] += r.processado + r.naoProcessado;
    // The debt's service names its consolidated debt, as the register asks:
    // the creditor's own, else the bank loan.
    const QString subelemento = subelementoDoEmpenho(d.ndesp, d.funcao, r.nemp);
    const QString stn = subelementoStnDoEmpenho(banco_, d.ndesp, &subelementosStn_, subelemento);
    db::Value divida;
    if (exigeDividaConsolidada(d.ndesp, stn) && !m_.dividas.empty()) {
        // The last debt is the fallback. The loop runs to the end, so when a creditor has several
        // debts the last of them is the one named.
        divida = m_.dividas.back().id;
        for (const Divida& dv : m_.dividas)
            if (dv.credor == r.credor)
                divida = dv.id;
    }
    restosApg_->gravar(
        {r.nemp,
         QString::number(m_.ano - 1),
         o.codigo,
         d.funcao,
         d.subfuncao,
         d.programa,
         d.acao,
         d.ndesp,
         d.fonte,
         subelemento,
         data,
         c.doc,
         historicoDoEmpenho(QStringLiteral("EMPENHO DO EXERCICIO ANTERIOR - %1").arg(n.descr), m_.ano - 1),
         c.pj ? "2" : "1",
         "7",
         "1",
         mmaa(registro),
         registro,
         valor,
         valor,
         pago,
         pago,
         liquidado,
         liquidado,
         Currency(),
         Currency(),
         r.processado,
         r.naoProcessado,
         m_.operador,
         detalheDaFonte(d.fonte, m_.ano, o.poder),
         "N",
         QStringLiteral("0000"),
         stn,
         divida});
}

// Creates the restos and schedules their later events. The first is forced to be processed and the
// second unprocessed, each with a cancellation, so two or more restos show both kinds whatever the
// draws.
void ExecucaoAno::abrirRestos(int quantos)
{
    // Commitments of last year left open, registered at the opening of this
    // one: processed ones (liquidated, partly paid) and unprocessed ones.
    std::vector<int> outras;
    // Payroll appropriations are left out, so restos are drawn only from the other kinds of
    // expense.
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i)
        if (!m_.naturezas[std::size_t(m_.dotacoes[i].natureza)].folha)
            outras.push_back(int(i));
    const int anterior = m_.ano - 1;
    std::map<int, int> sequencia;
    for (int k = 0; k < quantos; ++k) {
        Resto r;
        r.dotacao = s_.escolher(outras);
        const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
        const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
        const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
        r.grupo = o.grupo;
        r.credor = int(s_.inteiro(1, std::int64_t(m_.credores.size()) - 1));
        // The debt's service is owed to the debt's creditor (the bank loan).
        if (exigeDividaConsolidada(d.ndesp, QString()) && !m_.dividas.empty())
            r.credor = m_.dividas.back().credor;
        // Numbers grow by random gaps within the group's block, which keeps them unique. For group
        // 2, draws of 7 and then 12 give 2000007 and 2000019.
        sequencia[o.grupo] += int(s_.inteiro(1, 40));
        r.nemp = o.grupo * 1000000 + sequencia[o.grupo];
        const Currency valor = s_.valorTipico(n.medioCentavos);
        const bool processado = k == 0 || (k != 1 && s_.chance(600));
        Currency liquidado, pago;
        if (processado) {
            liquidado = valor;
            // At most 60 % was paid last year, so a processed resto always opens with something
            // due: 1,000.00 with a draw of 37 has 370.00 paid and 630.00 open.
            pago = Currency::fromCents(valor.cents() * s_.inteiro(0, 60) / 100);
        }
        r.processado = liquidado - pago;
        r.naoProcessado = valor - liquidado;
        const QDate data(anterior, int(s_.inteiro(9, 12)), int(s_.inteiro(1, 28)));
        gravarResto(r, data, valor, liquidado, pago);
        // Events carry the position in restos_ rather than an address, since the vector may move
        // its elements as it grows.
        const int i = int(restos_.size());
        restos_.push_back(r);
        if (processado) {
            // Events on a processed balance end in 1 and those on an unprocessed one in 0, the
            // choice that pagarResto and cancelarResto take as processado.
            if (k == 0 || s_.chance(850))
                agendar(QDate(m_.ano, int(s_.inteiro(1, 6)), int(s_.inteiro(1, 28))),
                        {Tipo::PagarResto, i, r.processado, 1});
            // Asks for the full opening balance, but cancelarResto cuts it to what is left by
            // November, so a resto already paid in full gets no row.
            if (k == 0 || s_.chance(100))
                agendar(QDate(m_.ano, 11, int(s_.inteiro(1, 28))), {Tipo::CancelarResto, i, r.processado, 1});
        } else {
            // Liquidates half to all of the balance by August, before a cancellation can fall due
            // in September. Of 1,000.00 with a draw of 80, 800.00 is liquidated and a cancellation
            // finds 200.00.
            agendar(QDate(m_.ano, int(s_.inteiro(2, 8)), int(s_.inteiro(1, 28))),
                    {Tipo::LiquidarResto, i, Currency::fromCents(r.naoProcessado.cents() * s_.inteiro(50, 100) / 100)});
            if (k == 1 || s_.chance(400))
                agendar(QDate(m_.ano, int(s_.inteiro(9, 11)), int(s_.inteiro(1, 28))),
                        {Tipo::CancelarResto, i, r.naoProcessado, 0});
        }
    }
}

void ExecucaoAno::liquidarResto(Resto& r, Currency valor)
{
    const Currency v = std::min(valor, r.naoProcessado);
    if (v <= Currency())
        return;
    gravarLiquidacaoResto(r, v, s_);
    // The index comes from the address of r, so the caller must pass the element inside restos_
    // and not a copy. The payment is for the capped amount just liquidated.
    agendar(hoje_.addDays(s_.inteiro(3, 20)), {Tipo::PagarResto, int(&r - restos_.data()), v, 0});
}

// Writes the liquidation row and moves v from unliquidated to payable. It does not cap v, so the
// caller must, as liquidarResto does; the generator is a parameter so the caller decides which
// sequence of draws is used.
void ExecucaoAno::gravarLiquidacaoResto(Resto& r, Currency v, Sorteio& s)
{
    const int numero = int(s.inteiro(1, 99999));
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    const Credor& c = m_.credor(r.credor);
    const DocumentoFiscal doc =
        documentoFiscal(d.ndesp, subelementoDoEmpenho(d.ndesp, d.funcao, r.nemp), c.doc, c.pj, hoje_, numero);
    // An empty number means the expense has no invoice, and then its date, number, series and
    // value are all null together. The document kind is written either way.
    const bool nota = !doc.numero.isEmpty();
    liquidacaoRp_->gravar({++codigoLiquidacaoResto_, 1, r.nemp, QString::number(m_.ano - 1), hoje_, v,
                           nota ? db::Value(hoje_) : db::Value(), nota ? db::Value(doc.numero) : db::Value(),
                           nota ? db::Value(doc.serie) : db::Value(), mmaa(hoje_), m_.operador, hoje_,
                           nota ? db::Value(v) : db::Value(), doc.tipo,
                           doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave)});
    r.naoProcessado -= v;
    r.liquidadoAPagar += v;
}

// Pays up to the open balance with one payment row, plus one receipt row per withholding when
// reter is set. When nothing is due it returns before any counter moves.
void ExecucaoAno::pagarResto(Resto& r, Currency valor, bool processado, Sorteio& s, bool reter)
{
    // A reference, because the payment is taken off this same balance at the end. Unprocessed
    // restos can be paid only from what has been liquidated.
    Currency& saldo = processado ? r.processado : r.liquidadoAPagar;
    const Currency v = std::min(valor, saldo);
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    Caixa c;
    c.codigo = ++codigoCaixa_;
    c.id = ++idCaixa_;
    c.conta = m_.banco(r.grupo, d.fonte);
    // Restos of personnel and their charges stand in the personnel liability,
    // the others in the suppliers' one.
    const QString elemento = d.ndesp.mid(4, 2);
    // The element is the fifth and sixth characters of ndesp: 319013 gives 13, which is in the
    // list and goes to the personnel account.
    c.chave = QStringList{"06", "13", "34", "94", "95"}.contains(elemento) ? m_.contaRestosPessoal : m_.contaRestos;
    c.rd = 2;
    c.oe = 2;
    c.dc = QStringLiteral("-");
    c.valor = v;
    c.vlEmp = v;
    c.vlPgRpp = processado ? v : Currency();
    c.vlPgRpnp = processado ? Currency() : v;
    c.nempRp = r.nemp;
    c.anoRp = QString::number(m_.ano - 1);
    c.parcela = ++r.parcelas;
    c.data = hoje_;
    c.fornecedor = m_.credor(r.credor).doc;
    // Last year's restos are paid from last year's cash of their fonte, as
    // their own lines are booked (exercise digit 2).
    c.tpPago = d.fonte;
    c.ftExercicio = 2;
    c.cheque = CompletarZeros(s.inteiro(1, 999999), 6);
    c.doc = QStringLiteral("RP: %1/%2").arg(CompletarZeros(r.nemp, 7)).arg(m_.ano - 1);
    c.historico = historico(QStringLiteral("PAGAMENTO DE RESTOS A PAGAR %1 DO EMPENHO %2/%3")
                                .arg(processado ? QStringLiteral("PROCESSADOS") : QStringLiteral("NAO PROCESSADOS"),
                                     CompletarZeros(r.nemp, 7))
                                .arg(m_.ano - 1));
    // The withholdings of a service: the payment row keeps the gross in
    // VL_EMP and the net in VALOR; each withholding comes back to the bank
    // as a receipt of its own under the payment's code and parcel.
    struct Retida {
        int conta;
        QString receita, descr;
        Currency valor;
    };
    std::vector<Retida> retidas;
    if (reter) {
        // Rates are in hundredths of a percent, rounded half up to the cent. On 1,234.56, 500
        // gives 61.73 and 150 gives 18.52, leaving a net of 1,154.31.
        const auto aliquota = [&](std::int64_t centesimos) {
            return Currency::fromCents((v.cents() * centesimos + 5000) / 10000);
        };
        retidas.push_back({m_.contaISS, m_.receitaISS, QStringLiteral("ISS RETIDO"), aliquota(500)});
        if (m_.credor(r.credor).pj)
            retidas.push_back({m_.contaIRRF, m_.receitaIRRF, QStringLiteral("IRRF RETIDO"), aliquota(150)});
    }
    // The net must be settled before the row is written; vlEmp keeps the gross.
    for (const Retida& x : retidas)
        c.valor -= x.valor;
    gravarCaixa(c);
    const QString ug = m_.orgaos[std::size_t(d.orgao)].ug;
    for (const Retida& x : retidas) {
        // On a very small payment a rate can round to zero (5 % of 0.09), and then no receipt is
        // written.
        if (x.valor <= Currency())
            continue;
        Caixa q;
        q.codigo = c.codigo;
        q.id = ++idCaixa_;
        q.conta = c.conta;
        q.chave = x.conta;
        q.rd = 1;
        q.oe = 1;
        q.codReceita = x.receita;
        q.dc = QStringLiteral("+");
        q.valor = x.valor;
        q.vlEmp = v;
        q.retencao = QStringLiteral("S");
        q.tipoLanRec = 1;
        q.ftExercicio = c.ftExercicio;
        q.tpPago = d.fonte;
        // Withheld taxes of group 11 are ordinary resources whatever the
        // payment's source, as the form links them.
        if (d.fonte != u"001" && d.fonte != u"111" && d.fonte != u"211") {
            q.tpPago = QStringLiteral("001");
            // The insertion succeeds only the first time a pair is seen, so each account is linked
            // to this source by a single row.
            if (tpPago_.insert({c.conta, q.tpPago}).second)
                tpPago_i_->gravar({c.conta, q.tpPago, "N"});
        }
        ligarReceitaConta(c.conta, x.receita, ug);
        // Keyed by the source after the switch to 001 above, so the collected total agrees with
        // the receipt row.
        arrecadado_[{x.receita, q.tpPago}] += x.valor;
        q.doc = QStringLiteral("RO-%1.%2").arg(CompletarZeros(c.codigo, 6), CompletarZeros(x.conta, 5));
        q.historico =
            QStringLiteral("%1 - Redito sobre o pagamento do Empenho Nº %2 ano %3, inscrito em Restos a Pagar.")
                .arg(x.descr, CompletarZeros(r.nemp, 7))
                .arg(m_.ano - 1);
        q.data = hoje_;
        q.fornecedor = c.fornecedor;
        q.parcela = c.parcela;
        q.nempRp = r.nemp;
        q.anoRp = c.anoRp;
        q.competenciaRef = mmaa(hoje_);
        gravarCaixa(q);
    }
    // The balance falls by the gross, since the withheld part settles the debt as well as the net
    // does.
    saldo -= v;
}

// Writes off what is left of a resto, up to valor, and leaves no row when the balance is already
// zero.
void ExecucaoAno::cancelarResto(Resto& r, Currency valor, bool processado)
{
    // For an unprocessed resto only the part not yet liquidated can be cancelled; what waits in
    // liquidadoAPagar is out of reach here.
    Currency& saldo = processado ? r.processado : r.naoProcessado;
    const Currency v = std::min(valor, saldo);
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    cancelRestos_->gravar({++codigoCancelamento_, r.nemp, QString::number(m_.ano - 1),
                           m_.orgaos[std::size_t(d.orgao)].codigo, hoje_, processado ? "S" : "N", v,
                           QStringLiteral("CANCELAMENTO POR PRESCRICAO OU DESISTENCIA DO CREDOR"), mmaa(hoje_), hoje_,
                           m_.operador});
    saldo -= v;
}

} // namespace tavrin::gerador
