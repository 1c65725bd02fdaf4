/*
 * Writes the entries that open and close the accounting year: opening balances with their
 * availability controls, manual and closing entries, consolidated debts and their interest, the
 * inscription of unpaid commitments, and the closing of the result accounts. Most entries are
 * built by small helpers that fill a pair from a cash row or a debt, after which the generator
 * adjusts month, type or account codes and hands it to the writer. The result closing sums lines
 * already in the journal, so it has to run after the generators that post to classes 3 and 4.
 */
#include "accounting/lancamentos/LancamentosExercicio.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosReceita.h"
#include "core/FontesOrdinarias.h"
#include "db/Query.h"

#include <algorithm>
#include <map>
#include <set>

namespace tavrin {

namespace {

const QString kContaDividaAnterior = QStringLiteral("237110200");
const QString kContaDividaExercicio = QStringLiteral("364110000");
const QString kContaDividaCancelada = QStringLiteral("464110000");
constexpr int kEventoProcessados = 23;
constexpr int kEventoNaoProcessados = 24;

// Every side of each account, managing unit and side, from the lines already
// written in this run's transaction.
const QString kSqlSomasResultado = QStringLiteral(R"(
select CONTABIL, DC, UND_GESTORA, sum(VALOR) from TBLANCONTABIL
 where MMAA <= :mmaa and (CONTABIL starting with '3' or CONTABIL starting with '4')
 group by CONTABIL, DC, UND_GESTORA order by CONTABIL, DC, UND_GESTORA)");

QDate ultimoDia(int ano)
{
    return QDate(ano, 12, 31);
}

// MSC FP of a side of a manual row: "2" for a permanent attribute.
QString fpDoAtributo(const QString& atributo)
{
    // Any attribute other than "P", an empty one included, counts as financial.
    return atributo == u"P" ? QStringLiteral("2") : QStringLiteral("1");
}

// Both fp and dc replace whatever LadoPar::de put there, so passing an empty fp deliberately
// leaves FP blank.
LadoPar lado(const QString& conta, const QString& historico, const QString& referencia, const QString& fp,
             const QString& dc = QStringLiteral("1"))
{
    LadoPar l = LadoPar::de(conta, historico, referencia);
    l.fp = fp;
    l.dc = dc;
    return l;
}

// The pair of a manual row (opening RD 0 or manual RD 4): its two chart
// accounts, its work group's managing unit and the sources of its MSC.
struct ContasManuais {
    // These are references, not copies, so the struct must not outlive the accounts it points to.
    const ContaFonte& debito;
    const ContaFonte& credito;
    UnidadeLancamento unidade;
};

// CODCONTA is the debited account and CHAVE the credited one; the opening and the manual entries
// both rely on this.
ContasManuais contasManuais(const GeracaoMes& g, const CaixaFonte& c)
{
    const FontesTesouraria& t = g.fontes.tesouraria;
    return {t.conta(c.CODCONTA), t.conta(c.CHAVE), unidadeDoGrupo(g.fontes, c.TPLANCAMENTO)};
}

// The source's first part comes from the row's FT_EXERCICIO here, not from the fixed "1" used for
// commitments. FP is taken for each side from its own attribute, so one pair may join a financial
// and a permanent account.
ParLancamento parManual(const CaixaFonte& c, const ContasManuais& m, const QString& historico, QDate data,
                        int tpMovimento)
{
    ParLancamento p;
    p.data = data;
    p.tpMovimento = tpMovimento;
    p.valor = c.VALOR;
    p.undGestora = m.unidade.undGestora;
    p.msc.PO = m.unidade.mscPo;
    p.msc.FR = c.FT_EXERCICIO + c.TPPAGO + c.DETALHE_FT;
    p.msc.CF = c.DETALHE_FT;
    const QString referencia = QString::number(c.CODIGO);
    p.debito = lado(FontesTesouraria::contabil(m.debito), historico, referencia, fpDoAtributo(c.ATRIBUTO_SF_DEB));
    p.credito = lado(FontesTesouraria::contabil(m.credito), historico, referencia, fpDoAtributo(c.ATRIBUTO_SF_CRED));
    return p;
}

// A pair of a consolidated debt: its unit, FP "2" and DC "0" on both lines.
ParLancamento parDivida(const GeracaoMes& g, const DividaFonte& d, const QString& debito, const QString& credito,
                        const QString& historico, QDate data, int tpMovimento, Currency valor,
                        const QString& referencia)
{
    const UnidadeLancamento u = g.fontes.unidade(d.UND_GESTORA);
    ParLancamento p;
    p.data = data;
    p.tpMovimento = tpMovimento;
    p.valor = valor;
    p.undGestora = u.undGestora;
    p.msc.PO = u.mscPo;
    // DC "0" is the raw form of "no DC": normalizarInformacoesMSC empties it, except in 2018. An
    // empty string would come out as "1" instead. No source is set, as these lines are permanent.
    const QString fp = QStringLiteral("2"), dc = QStringLiteral("0");
    p.debito = lado(debito, historico, referencia, fp, dc);
    p.credito = lado(credito, historico, referencia, fp, dc);
    return p;
}

QString origemDivida(const DividaFonte& d)
{
    return QStringLiteral("TBDIVIDACONSOLIDADA ID_DIVIDA ") + QString::number(d.ID_DIVIDA);
}

// Receivables and restitutable values whose opening balance is committed
// availability (control 821130200).
bool contaDeDisponibilidadeComprometida(const QString& conta)
{
    // Two groups match on four digits; within 1138 only the listed seven-digit groups count, so
    // other 1138 accounts get no control pair.
    if (conta.startsWith(u"1132") || conta.startsWith(u"2188"))
        return true;
    for (const char* grupo : {"1138106", "1138108", "1138109", "1138110", "1138111"})
        if (conta.startsWith(QLatin1String(grupo)))
            return true;
    return false;
}

} // namespace

// Each opening row gives a balance pair in month "00" and up to two control pairs; afterwards come
// the debts of earlier years. For 2021 the opening month is "002021".
void gerarLancamentosAberturaExercicio(GeracaoMes& g)
{
    const QString mes00 = QStringLiteral("00") + QString::number(g.ano());
    for (const CaixaFonte& c : g.fontes.tesouraria.aberturas) {
        g.escritor.novoDocumento(c.origem());
        const ContasManuais m = contasManuais(g, c);
        ParLancamento p = parManual(c, m, kHistoricoAbertura, c.DATAMOV, 1);
        p.pcontas = c.CODCONTA;
        p.pcontasExtra = c.CHAVE;
        p.mmaa = mes00;
        // The restos-a-pagar year of a restos account, the credited one first.
        if (m.credito.EXTRAORC > 3)
            p.msc.AI = m.credito.ANO_RP;
        else if (m.debito.EXTRAORC > 3)
            p.msc.AI = m.debito.ANO_RP;
        g.escritor.escreverPar(p);

        // The availability controls of January, without the accounts' codes.
        const QString d = p.debito.conta, k = p.credito.conta;
        // The copy keeps the amount, unit, date and source of the opening pair. What belongs only
        // to that pair is cleared: the account codes, the restos-a-pagar year and the month "00",
        // which would otherwise put the controls in the opening month too.
        ParLancamento controle = p;
        controle.pcontas.reset();
        controle.pcontasExtra.reset();
        controle.mmaa.clear();
        controle.msc.AI.clear();
        auto escrever = [&](const QString& debito, const QString& credito, const char* extra) {
            controle.extra = QString::fromLatin1(extra);
            controle.debito = LadoPar::de(debito, kHistoricoAbertura);
            controle.credito = LadoPar::de(credito, kHistoricoAbertura);
            g.escritor.escreverPar(controle);
        };
        const QString recurso =
            fonteOrdinaria(c.TPPAGO, g.ano()) ? QStringLiteral("721110000") : QStringLiteral("721120000");
        const QString livre = QStringLiteral("821110100"), comprometida = QStringLiteral("821130200");
        // Debit and credit are tested separately, and a side meets at most one of its two tests. A
        // balance of 100 debited to a 1111 account from an ordinary source gives debit 721110000
        // and credit 821110100 for 100. If both sides are 1111 accounts, the two control pairs
        // cancel out.
        if (d.startsWith(u"1111"))
            escrever(recurso, livre, "2");
        if (k.startsWith(u"1111"))
            escrever(livre, recurso, "2");
        if (contaDeDisponibilidadeComprometida(d))
            escrever(comprometida, livre, "1");
        if (contaDeDisponibilidadeComprometida(k))
            escrever(livre, comprometida, "1");
    }

    const QString ano = QString::number(g.ano());
    for (const DividaFonte& d : g.fontes.dividasConsolidadas) {
        // The years are compared as text, which orders them correctly as long as both have four
        // digits. Debts of the current year are left out because the December closing books them.
        if (d.ANO >= ano || d.VALOR_PRINCIPAL <= Currency())
            continue;
        g.escritor.novoDocumento(origemDivida(d));
        ParLancamento p =
            parDivida(g, d, kContaDividaAnterior, d.CONTABIL_PCASP,
                      QStringLiteral("Abertura do Exercício (Dívida Consolidada - ") + d.ORIGEM + QStringLiteral(") "),
                      QDate(g.ano(), 1, 1), 1, d.VALOR_PRINCIPAL, QString::number(d.ID_DIVIDA));
        p.mmaa = mes00;
        g.escritor.escreverPar(p);
    }
}

// The manual entries run for every month; the debt bookings and cancellations below them run only
// in December.
void gerarLancamentosEncerramentoExercicio(GeracaoMes& g)
{
    for (const CaixaFonte& c : FontesLancamentos::doMes(g.fontes.tesouraria.manuais, g.mmaa)) {
        g.escritor.novoDocumento(c.origem());
        // Closing entries (OE 6) are closing lines; the other manual entries
        // are movements of their month.
        ParLancamento p =
            parManual(c, contasManuais(g, c), kHistoricoEncerramento, ultimoDia(g.ano()), c.OE == 6 ? 3 : 2);
        // The two codes change places between the lines: the debit line names the credited account
        // first, and the credit line the debited one.
        p.pcontasDebito = ParLancamento::PContasLinha{c.CHAVE, c.CODCONTA};
        p.pcontasCredito = ParLancamento::PContasLinha{c.CODCONTA, c.CHAVE};
        g.escritor.escreverPar(p);
    }
    if (g.mes != 12)
        return;

    // A debt of the year enters the journal once. A loan is in its account
    // already through the budget revenue that received it: the closing
    // books only the part of the year's debts (in the register's order) that
    // the year's revenue did not bring into their account and unit.
    const QString ano = QString::number(g.ano());
    std::set<QString> contasDoAno;
    for (const DividaFonte& d : g.fontes.dividasConsolidadas)
        if (d.ANO == ano)
            contasDoAno.insert(d.CONTABIL_PCASP);
    // Revenue credits are kept by account and managing unit, and only for accounts that hold a
    // debt of this year. The map is changeable because the loop below uses the amounts up.
    std::map<std::pair<QString, QString>, Currency> recebido =
        creditosDaReceitaNasContas(g.fontes, g.ano(), contasDoAno);
    for (const DividaFonte& d : g.fontes.dividasConsolidadas) {
        if (d.ANO != ano || d.VALOR_PRINCIPAL <= Currency())
            continue;
        Currency valor = d.VALOR_PRINCIPAL;
        // The key needs the unit's undGestora, not the debt's raw UND_GESTORA, to match how the
        // pairs are posted.
        const auto pelaReceita = recebido.find({d.CONTABIL_PCASP, g.fontes.unidade(d.UND_GESTORA).undGestora});
        if (pelaReceita != recebido.end() && pelaReceita->second > Currency()) {
            // With debts of 100 and 50 in the same account and unit and 120 received as revenue,
            // the first is fully covered and writes nothing. The remaining 20 reduce the second,
            // which is booked for 30. Without lowering the map's amount, the same revenue would be
            // deducted from both.
            const Currency abatido = std::min(valor, pelaReceita->second);
            valor -= abatido;
            pelaReceita->second -= abatido;
        }
        if (valor <= Currency())
            continue;
        g.escritor.novoDocumento(origemDivida(d));
        g.escritor.escreverPar(
            parDivida(g, d, kContaDividaExercicio, d.CONTABIL_PCASP,
                      QStringLiteral("Lançamento de Encerramento do Exercício (Dívida Consolidada - ") + d.ORIGEM +
                          QStringLiteral(") "),
                      ultimoDia(g.ano()), 2, valor, QString::number(d.ID_DIVIDA)));
    }
    // Cancellations are taken from debts of any year, and for the full cancelled amount even if
    // the loop above booked only part of the debt or none.
    for (const DividaFonte& d : g.fontes.dividasConsolidadas) {
        if (d.VALOR_CANCELADO <= Currency())
            continue;
        g.escritor.novoDocumento(origemDivida(d));
        g.escritor.escreverPar(parDivida(
            g, d, d.CONTABIL_PCASP, kContaDividaCancelada,
            QStringLiteral("Cancelamento de Dívida - Lançamento de Encerramento do Exercício (Dívida Consolidada - ") +
                d.ORIGEM + QStringLiteral(") "),
            ultimoDia(g.ano()), 2, d.VALOR_CANCELADO, QString::number(d.ID_DIVIDA)));
    }
}

void gerarLancamentosJurosDivida(GeracaoMes& g)
{
    for (const JurosDividaFonte& j : FontesLancamentos::doMes(g.fontes.jurosDivida, g.mmaa)) {
        // Interest whose debt is not in the register is skipped before a document is opened, since
        // the debt supplies the account, the unit and the history.
        const DividaFonte* d = g.fontes.dividaConsolidada(j.ID_DIVIDA);
        if (!d)
            continue;
        g.escritor.novoDocumento(QStringLiteral("TBJUROS_DIVIDA ID ") + QString::number(j.ID));
        // An expense account (class 3) is debited; an interest recognised
        // on any other account lowers the debt.
        const bool despesa = j.CONTABIL_PCASP.startsWith(u'3');
        // The amount is the same in both cases; only the sides change. The pair is dated the first
        // day of the month, and its reference is the interest's own ID, not the debt's.
        g.escritor.escreverPar(parDivida(
            g, *d, despesa ? j.CONTABIL_PCASP : d->CONTABIL_PCASP, despesa ? d->CONTABIL_PCASP : j.CONTABIL_PCASP,
            QStringLiteral("Inscrição dos Juros da Dívida Consolidada (") + d->ORIGEM + QStringLiteral(") "),
            QDate(g.ano(), g.mes, 1), 2, j.VALOR, QString::number(j.ID)));
    }
}

// Adds up what happened to each commitment during the year, then inscribes what was liquidated but
// not paid and what was committed but not liquidated, each under the rules of its own event.
void gerarLancamentosInscricaoRPExercicio(GeracaoMes& g)
{
    // The year's totals of each commitment, one pass over each source the
    // rebuild already holds.
    struct Totais {
        Currency empenhado, anulado, liquidado, estornado, pago, pagamentoEstornado;
    };
    // Ordered by commitment number, so the entries come out in the same order on each run.
    std::map<int, Totais> totais;
    for (const auto& mes : g.fontes.empenhos)
        for (const EmpenhoFonte& e : mes)
            totais[e.NEMP].empenhado += e.VALOR;
    // Adds only to commitments already in the map, so the loop over the commitments has to come
    // first. Amounts for a commitment outside the year's sources are dropped, which keeps them
    // from creating an entry with nothing committed. The member pointer selects the total to
    // raise.
    auto somar = [&](int nemp, Currency Totais::*campo, Currency valor) {
        const auto it = totais.find(nemp);
        if (it != totais.end())
            it->second.*campo += valor;
    };
    for (const auto& mes : g.fontes.anulacoes)
        for (const AnulacaoEmpenhoFonte& a : mes)
            somar(a.EMPENHO, &Totais::anulado, a.VALOR);
    for (const auto& mes : g.fontes.liquidacoes)
        for (const LiquidacaoFonte& l : mes)
            somar(l.EMPENHO, &Totais::liquidado, l.VALOR);
    for (const auto& mes : g.fontes.tesouraria.estornosLiquidacao)
        for (const EstornoLiquidacaoFonte& e : mes)
            somar(e.EMPENHO, &Totais::estornado, e.VALOR);
    for (const auto& mes : g.fontes.tesouraria.pagamentos)
        for (const CaixaFonte& c : mes) {
            // Cash rows without a commitment, or of a type other than 1 (payment) and 2 (payment
            // reversal), do not affect these totals.
            if (!c.NEMP || (c.TPLANCAMENTO != 1 && c.TPLANCAMENTO != 2))
                continue;
            somar(*c.NEMP, c.TPLANCAMENTO == 1 ? &Totais::pago : &Totais::pagamentoEstornado, c.VL_EMP);
        }

    const std::vector<const RegraEvento*> processados = g.fontes.regras.universais(kEventoProcessados);
    const std::vector<const RegraEvento*> naoProcessados = g.fontes.regras.universais(kEventoNaoProcessados);
    const QDate data = ultimoDia(g.ano());
    for (const auto& [nemp, t] : totais) {
        // Committed 1000, annulled 100, liquidated 600, reversed 50 and paid 300 give a net
        // liquidation of 550. Of that, 250 are processed and unpaid, and 900 - 550 = 350 are not
        // processed.
        const Currency liquido = t.liquidado - t.estornado;
        const Currency processado = liquido - (t.pago - t.pagamentoEstornado);
        const Currency naoProcessado = (t.empenhado - t.anulado) - liquido;
        // A commitment fully paid, or fully annulled before liquidation, leaves nothing to
        // inscribe and needs no lookup.
        if (processado <= Currency() && naoProcessado <= Currency())
            continue;
        const QString origem = QStringLiteral("TBEMPENHO NEMP ") + QString::number(nemp);
        // The origin is named before the lookups, while the document itself is opened only in
        // inscrever, once there is a positive amount.
        g.escritor.nomearOrigem(origem);
        const EmpenhoFonte& e = g.fontes.empenho(nemp);
        const UnidadeLancamento u = g.fontes.unidadeDoOrgao(e.ORGAO);
        ParLancamento p;
        p.data = data;
        p.undGestora = u.undGestora;
        p.msc.PO = u.mscPo;
        p.msc.FR = QStringLiteral("1") + e.FONTE + e.DETALHE_FT;
        p.msc.CF = e.DETALHE_FT;
        p.msc.ND = e.NDESP.left(6) + e.SUBELEMENTO_STN;
        p.msc.FS = e.FUNCAO + e.SUBFUNCAO;
        // The year of inscription: the MSC's restos-a-pagar accounts (5317, 5327 and their
        // counterparts) require it, and the validation clears it where an account's template has no AI.
        p.msc.AI = QString::number(g.ano());
        const QString historico = QStringLiteral("Inscrição de Empenhos do Exercício em Restos a Pagar - EMP: ") +
                                  QString::number(nemp) + QStringLiteral(" ANO: ") + e.ANOLOA;
        const QString referencia = QString::number(nemp);
        // Each positive amount opens its own document, so one commitment may give two. Every rule
        // of the event posts the whole amount, not a share of it. The common columns of p are
        // kept; amount and sides are replaced each time.
        auto inscrever = [&](Currency valor, const std::vector<const RegraEvento*>& regras) {
            if (valor <= Currency())
                return;
            g.escritor.novoDocumento(origem);
            p.valor = valor;
            for (const RegraEvento* r : regras) {
                p.debito = lado(r->CONTA_DEB, historico, referencia, {});
                p.credito = lado(r->CONTA_CRED, historico, referencia, {});
                g.escritor.escreverPar(p);
            }
        };
        inscrever(processado, processados);
        inscrever(naoProcessado, naoProcessados);
    }
}

// Brings the accounts of classes 3 and 4 to zero against the accumulated result, with one pair for
// each account, side and managing unit found in the journal.
void gerarLancamentosSuperavitDeficit(GeracaoMes& g)
{
    struct Soma {
        QString conta;
        int dc = 0;
        QString unidade;
        Currency valor;
    };
    // Read whole before the first pair goes into the same table.
    std::vector<Soma> somas;
    {
        // The query runs in the rebuild's own transaction, so it also sees lines that are not yet
        // committed.
        db::Query q(*g.banco, g.transacao);
        q.setSql(kSqlSomasResultado);
        q.bind({{QStringLiteral("mmaa"), g.mmaa}});
        q.open();
        for (; !q.eof(); q.next())
            somas.push_back(
                {q.field(0).asString().trimmed(), q.field(1).asInt(), q.field(2).asString(), q.field(3).asCurrency()});
    }
    for (const Soma& s : somas) {
        g.escritor.novoDocumento(QStringLiteral("TBLANCONTABIL CONTABIL ") + s.conta + QStringLiteral(" UND_GESTORA ") +
                                 s.unidade);
        // Lines without a managing unit are closed without one.
        const UnidadeLancamento u = s.unidade.isEmpty() ? UnidadeLancamento{} : g.fontes.unidade(s.unidade);
        ParLancamento p;
        p.data = ultimoDia(g.ano());
        // Type 3 marks closing lines, as for the OE 6 entries.
        p.tpMovimento = 3;
        p.valor = s.valor;
        p.undGestora = u.undGestora;
        p.msc.PO = u.mscPo;
        // Each side is closed by the opposite side, against the accumulated result.
        const bool debito = s.dc == 1;
        // An account with debits of 500 and credits of 20 in one unit gives two pairs: 500
        // credited to it and 20 debited. Both of its sides then total 520, and the accumulated
        // result takes a net debit of 480. Closing by side rather than by balance means that no
        // netting is needed here.
        p.debito = lado(debito ? kContaResultadoAcumulado : s.conta, kHistoricoResultado, {}, {});
        p.credito = lado(debito ? s.conta : kContaResultadoAcumulado, kHistoricoResultado, {}, {});
        g.escritor.escreverPar(p);
    }
}

} // namespace tavrin
