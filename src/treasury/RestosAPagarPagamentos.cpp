// A payment of restos a pagar before it is written: the commitment's balances
// as of the competência, the split into processed and not processed, the
// sources and accounts it may take and the checks of the payment window.
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/RestosAPagarCaixaComum.h"

#include "core/Contexto.h"
#include "core/ConversaoFontes2022.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin {

namespace {

// Rows come one at a time, not summed, because situacaoRP tests each one's MMAA against the
// competência and splits it by LIQUIDADO.
const QString kSqlCancelamentos =
    QStringLiteral(R"(select MMAA, VALOR, LIQUIDADO from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano)");
// %1 is replaced by a column name, which SQL cannot take as a bound parameter.
const QString kSqlSomaDivisao = QStringLiteral(R"(
select sum(%1) from TBCAIXA
 where RD = 2 and OE = 2 and TPLANCAMENTO = :tpl and NEMP_RP = :nemp and ANO_RP = :ano)");

// The place of a field in the payment window's order.
int indiceCampoRP(const QString& coluna)
{
    const auto& campos = camposPagamentoRP();
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i].coluna == coluna)
            return int(i);
    // An unknown column gets the position after the last field, so it loses to each known one when
    // validarPagamentoRP looks for the earliest.
    return int(campos.size());
}

} // namespace

// The default amount is the smallest of four limits. The two that subtract pagoAno also count
// movements after the competência, so a later payment already written lowers the default. With a
// balance of 500, 400 liquidated to pay, 1000 inscribed less 100 cancelled and 600 paid (300), and
// 900 liquidated less 600 paid (300), it gives 300. Nothing holds the result above zero.
Currency SituacaoRP::valorPadrao() const
{
    Currency v = saldoAPagar(false);
    for (const Currency limite : {liquidadoAPagar(), empenho.inscrito() - canceladoAno - pagoAno,
                                  valorLiquidado - canceladoProcessadoAno - pagoAno})
        if (limite < v)
            v = limite;
    return v;
}

// Reads the commitment, then its movements, then its cancellations, keeping two sets of totals in
// one pass. totalPago, totalEstornado, totalCancelado and canceladoProcessado stop at the
// competência; pagoAno, canceladoAno and canceladoProcessadoAno take every row read. An empty
// competência means no cut-off, and then both sets cover the same rows.
SituacaoRP situacaoRP(db::Database& banco, int nemp, const QString& ano, const QString& competencia, int grupoTrabalho,
                      db::Transaction* t)
{
    SituacaoRP s;
    db::Query e(banco, t);
    e.setSql(rpcaixa::kSqlEmpenho);
    e.bind({{"nemp", nemp}, {"ano", ano}, {"grupo", grupoTrabalho}});
    e.open();
    // encontrado is set only past this point, so callers must test it before using the balances.
    if (e.isEmpty())
        return s;
    s.encontrado = true;
    s.empenho = *lerEmpenhoRP(banco, nemp, ano, grupoTrabalho);
    // Both sides of each comparison go through ordemCompetencia because the competência is written
    // month first: as plain text "122023" would come after "012024".
    const QString ate = competencia.isEmpty() ? QString() : rpcaixa::ordemCompetencia(competencia);
    db::Query m(banco, t);
    m.setSql(rpcaixa::kSqlMovimentos);
    m.bind(rpcaixa::chave(nemp, ano));
    m.open();
    for (m.first(); !m.eof(); m.next()) {
        MovimentoRP mv;
        // Later movements are still stored, only flagged, so that the reversal of a parcel can
        // skip them.
        mv.posterior = !ate.isEmpty() && rpcaixa::ordemCompetencia(m.field(QStringLiteral("MMAA")).asString()) > ate;
        mv.CODIGO = int(m.field(QStringLiteral("CODIGO")).asInteger());
        mv.ID = int(m.field(QStringLiteral("ID")).asInteger());
        mv.PARCELA = int(m.field(QStringLiteral("PARCELA")).asInteger());
        mv.TPLANCAMENTO = int(m.field(QStringLiteral("TPLANCAMENTO")).asInteger());
        mv.CODCONTA = int(m.field(QStringLiteral("CODCONTA")).asInteger());
        mv.CHAVE = int(m.field(QStringLiteral("CHAVE")).asInteger());
        mv.VL_EMP = m.field(QStringLiteral("VL_EMP")).asCurrency();
        mv.DATAMOV = m.field(QStringLiteral("DATAMOV")).asDate();
        mv.TPPAGO = m.field(QStringLiteral("TPPAGO")).asString().trimmed();
        mv.DETALHE_FT = m.field(QStringLiteral("DETALHE_FT")).asString().trimmed();
        mv.CHEQUE = m.field(QStringLiteral("CHEQUE")).asString().trimmed();
        mv.DOC_DEBAUT = m.field(QStringLiteral("DOC_DEBAUT")).asString().trimmed();
        mv.VIBINSS = rpcaixa::lerOpcional(m.field(QStringLiteral("VIBINSS")));
        mv.VIBIRRF = rpcaixa::lerOpcional(m.field(QStringLiteral("VIBIRRF")));
        mv.VIBRPPS = rpcaixa::lerOpcional(m.field(QStringLiteral("VIBRPPS")));
        // TPLANCAMENTO 1 is a payment; any other value is added to the reversals.
        if (!mv.posterior)
            (mv.TPLANCAMENTO == 1 ? s.totalPago : s.totalEstornado) += mv.VL_EMP;
        // Net of reversals and without the competência cut: 300 paid and 100 reversed leave 200.
        s.pagoAno += mv.TPLANCAMENTO == 1 ? mv.VL_EMP : -mv.VL_EMP;
        // Later movements count here too, so this is the highest parcel number in use, not the
        // highest as of the competência.
        s.ultimaParcela = std::max(s.ultimaParcela, mv.PARCELA);
        s.movimentos.push_back(mv);
    }
    db::Query c(banco, t);
    c.setSql(kSqlCancelamentos);
    c.bind(rpcaixa::chave(nemp, ano));
    c.open();
    for (c.first(); !c.eof(); c.next()) {
        const Currency v = c.field(QStringLiteral("VALOR")).asCurrency();
        const bool processado = c.field(QStringLiteral("LIQUIDADO")).asString().trimmed() == u"S";
        s.canceladoAno += v;
        if (processado)
            s.canceladoProcessadoAno += v;
        // The limit is inclusive: a cancellation made in the competência itself already reduces
        // the balance.
        if (ate.isEmpty() || rpcaixa::ordemCompetencia(c.field(QStringLiteral("MMAA")).asString()) <= ate) {
            s.totalCancelado += v;
            if (processado)
                s.canceladoProcessado += v;
        }
    }
    // What earlier years liquidated but did not pay, plus the liquidations summed by the query:
    // 800 - 500 + 200 gives 500. The query receives only the commitment's key, so no competência
    // cut applies.
    s.valorLiquidado = s.empenho.VALOR_LIQ_ANT - s.empenho.VALOR_PG_ANT +
                       banco.value(rpcaixa::kSqlSomaLiquidado, rpcaixa::chave(nemp, ano), t).asCurrency();
    return s;
}

// A reversal consumes the two parts in the opposite order of a payment. In each branch the parts
// add up to valor, and the balances come from the split columns already written in TBCAIXA, so
// earlier rows must carry their split for the next one to be right.
DivisaoRP dividirPagamentoRP(db::Database& banco, int nemp, const QString& ano, Currency valor, bool estorno,
                             db::Transaction* t)
{
    // Sums one split column for one kind of movement: tpl 1 for payments, 2 for reversals. The
    // column name goes into the SQL text, so pass only literals.
    auto soma = [&](const char* coluna, int tpl) {
        return banco.value(kSqlSomaDivisao.arg(QLatin1String(coluna)), {{"tpl", tpl}, {"nemp", nemp}, {"ano", ano}}, t)
            .asCurrency();
    };
    DivisaoRP d;
    if (!estorno) {
        Currency liqAnt, pgAnt;
        db::Query q(banco, t);
        q.setSql(
            QStringLiteral("select VALOR_LIQ_ANT, VALOR_PG_ANT from TBRESTOSAPG where NEMP = :nemp and ANO = :ano"));
        q.bind(rpcaixa::chave(nemp, ano));
        q.open();
        // Without a row both amounts stay at zero.
        if (!q.isEmpty()) {
            liqAnt = q.field(QStringLiteral("VALOR_LIQ_ANT")).asCurrency();
            pgAnt = q.field(QStringLiteral("VALOR_PG_ANT")).asCurrency();
        }
        // The processed balance is paid first; what was cancelled from it
        // this year is no longer there.
        const Currency p = liqAnt - pgAnt -
                           banco.value(rpcaixa::kSqlCanceladoProcessado, rpcaixa::chave(nemp, ano), t).asCurrency() -
                           (soma("VL_PG_RPP", 1) - soma("VL_PG_RPP", 2));
        // With 60 of processed balance, a payment of 100 splits into 60 processed and 40 not
        // processed. A balance at or below zero sends the whole amount to the not-processed part.
        if (p > Currency() && p >= valor)
            d.processado = valor;
        else if (p > Currency()) {
            d.processado = p;
            d.naoProcessado = valor - p;
        } else
            d.naoProcessado = valor;
    } else {
        // A reversal gives back the not-processed part first.
        const Currency q = soma("VL_PG_RPNP", 1) - soma("VL_PG_RPNP", 2);
        // With 40 of not-processed payments still standing, a reversal of 100 gives back 40 there
        // and the other 60 to the processed part.
        if (q > Currency() && q >= valor)
            d.naoProcessado = valor;
        else if (q > Currency()) {
            d.processado = valor - q;
            d.naoProcessado = q;
        } else
            d.processado = valor;
    }
    return d;
}

// From 2022 on, in Paraíba, a commitment may still carry a fonte in the old numbering, so the
// account's fontes are looked up under both codes. Everywhere else only the commitment's own fonte
// is used.
QStringList fontesPagamentoRP(db::Database& banco, int conta, const QString& fonteEmpenho, int exercicio,
                              bool alteracao)
{
    bool numero = false;
    const int antiga = fonteEmpenho.trimmed().toInt(&numero);
    // A year before 2022 or a fonte that is not a number gives an empty string, which the next
    // test takes as having no conversion.
    const QString convertida = exercicio >= 2022 && numero ? fonte2022(antiga) : QString();
    if (convertida.isEmpty() || !estadoParaiba(ctx().TituloEstado))
        return fontesDaConta(banco, conta, fonteEmpenho, alteracao);
    // The converted fonte's list comes first, and the old one adds only what is not yet there, so
    // no entry is repeated by the merge.
    QStringList fontes = fontesDaConta(banco, conta, convertida, alteracao);
    for (const QString& f : fontesDaConta(banco, conta, fonteEmpenho, alteracao))
        if (!fontes.contains(f))
            fontes << f;
    return fontes;
}

namespace {

// A restos a pagar payment of the account and fonte (or liability account
// and year) given, as its save rules read it.
QString recusaRegraPagamentoRP(db::Database& banco, const QString& regra, db::Params campos)
{
    // RD 2 and OE 2 are the same pair by which kSqlSomaDivisao finds restos a pagar rows. campos
    // is a copy, so the caller's list does not grow.
    campos.insert(campos.end(), {{QStringLiteral("RD"), 2},
                                 {QStringLiteral("OE"), 2},
                                 {QStringLiteral("TPLANCAMENTO"), 1},
                                 {QStringLiteral("MMAA"), ctx().CompetenciaAtual}});
    const regras::ContextoRegra contexto{banco, nullptr, 0, 0, QString()};
    const auto f = regras::conferirRegraTesouraria(regra, contexto, regras::LinhaRegra(campos));
    // An empty string means that the rule accepts the row.
    return f ? f->mensagem : QString();
}

} // namespace

// NEMP_RP is a fixed 1 and not a real commitment: only the account and the fonte are under test
// here, before any row exists.
QString recusaFontePagamentoRP(db::Database& banco, int conta, const QString& fonte)
{
    return recusaRegraPagamentoRP(
        banco, QStringLiteral("caixa.fonte-da-conta"),
        {{QStringLiteral("NEMP_RP"), 1}, {QStringLiteral("CODCONTA"), conta}, {QStringLiteral("TPPAGO"), fonte}});
}

// Commitment 123 of 2023, parcel 4, gives "RP: 2023-0000123-04".
QString docPagamentoRP(int nemp, const QString& ano, int parcela)
{
    return QStringLiteral("RP: ") + ano + QLatin1Char('-') + rpcaixa::zeros(nemp, 7) + QLatin1Char('-') +
           rpcaixa::zeros(parcela, 2);
}

QString historicoPagamentoRP(int nemp, const QString& ano)
{
    return QStringLiteral("VALOR DO PAGAMENTO DO RESTOS A PAGAR DE Nº ") + rpcaixa::zeros(nemp, 7) +
           QStringLiteral(" DO ANO DE ") + ano;
}

// The text ends in an open phrase with a trailing space, ready for the reason to be appended.
QString historicoEstornoRP(int nemp, const QString& ano)
{
    return QStringLiteral("ESTORNO DE PAGAMENTO DO RESTOS A PAGAR DE Nº ") + rpcaixa::zeros(nemp, 7) +
           QStringLiteral(" DO ANO DE ") + ano + QStringLiteral(" PELO MOTIVO DE ");
}

// Checks the gross amount against the balance and then against what is liquidated. A value that is
// not positive only shows its message at first; the remaining tests still run, and conferido keeps
// such a value from being accepted at the end.
ResultadoBrutoRP sairBrutoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar)
{
    bool conferido = true;
    if (!(p.VL_EMP > Currency())) {
        ui().showMessage(kMsgValorDeveSerPositivo);
        conferido = false;
    }
    const Currency saldo = s.saldoAPagar(false);
    if (p.VL_EMP <= saldo) {
        // The net amount is reset to the gross, discarding any net entered before;
        // conferirBrutoNaGravacaoRP exists to undo this at save time.
        p.VALOR = p.VL_EMP;
        if (s.liquidadoAPagar() < p.VL_EMP) {
            if (!ui().question(kCaptionSistema, kMsgLiquidarAgora))
                return ResultadoBrutoRP::Cancelar;
            // liquidar may be empty, and calling an empty std::function throws. It returns no
            // result, so the answer is Refazer and the amount has to pass the checks again.
            if (liquidar)
                liquidar();
            return ResultadoBrutoRP::Refazer;
        }
        return conferido ? ResultadoBrutoRP::Aceito : ResultadoBrutoRP::Refazer;
    }
    ui().warning(kMsgParcelaMaiorSaldoRP);
    // With a balance of 250, a typed 300 becomes 250 and the field is redone; with no balance left
    // there is nothing to pay, so the answer is Cancelar.
    p.VL_EMP = saldo;
    p.VALOR = saldo;
    return saldo > Currency() ? ResultadoBrutoRP::Refazer : ResultadoBrutoRP::Cancelar;
}

// Repeats the gross check when saving without losing the net. Gross 1000 and net 900 come back
// from sairBrutoRP as 1000 and 1000, and the net is put back to 900. If the gross was cut to 800,
// the old net no longer fits and both stay at 800.
ResultadoBrutoRP conferirBrutoNaGravacaoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar)
{
    const Currency bruto = p.VL_EMP;
    const Currency liquido = p.VALOR;
    const ResultadoBrutoRP r = sairBrutoRP(p, s, liquidar);
    if (p.VL_EMP == bruto)
        p.VALOR = liquido;
    return r;
}

// Fills the reversal from the payment of the chosen parcel. p must already carry commitment, year
// and parcel, and s must be the situation of that same commitment. Movements after the competência
// are ignored, whether payments or reversals.
bool sairParcelaEstornoRP(PagamentoRP& p, const SituacaoRP& s)
{
    const MovimentoRP* pago = nullptr;
    bool estornada = false;
    for (const MovimentoRP& m : s.movimentos)
        if (m.PARCELA == p.PARCELA && !m.posterior) {
            if (m.TPLANCAMENTO == 1)
                pago = &m;
            else
                estornada = true;
        }
    p.DOC = docPagamentoRP(p.NEMP_RP, p.ANO_RP, p.PARCELA);
    // The account, fonte and amounts of a previously chosen parcel are cleared, so they cannot
    // stay in the window under a parcel that was refused.
    if (estornada || !pago) {
        ui().showMessage(estornada ? kMsgParcelaJaEstornada : kMsgParcelaNaoLocalizadaRP);
        p.CODCONTA = 0;
        p.CHAVE = 0;
        p.TPPAGO.clear();
        p.CHEQUE.clear();
        p.DOC_DEBAUT.clear();
        p.VL_EMP = {};
        p.VALOR = {};
        return false;
    }
    p.CODCONTA = pago->CODCONTA;
    p.TPPAGO = pago->TPPAGO;
    p.DETALHE_FT = pago->DETALHE_FT;
    p.CHAVE = pago->CHAVE;
    p.CHEQUE = pago->CHEQUE;
    p.DOC_DEBAUT = pago->DOC_DEBAUT;
    p.VL_EMP = pago->VL_EMP;
    p.VALOR = pago->VL_EMP;
    p.DATAMOV = pago->DATAMOV;
    p.dataPagamento = pago->DATAMOV;
    // Ties the reversal to the movement it undoes.
    p.ESTORNO_ID = pago->ID;
    p.VIBINSS = pago->VIBINSS;
    p.VIBIRRF = pago->VIBIRRF;
    p.VIBRPPS = pago->VIBRPPS;
    p.codigoPagamento = pago->CODIGO;
    const Currency saldo = s.saldoAPagar(true);
    // A payment of 500 with only 350 left to reverse is reduced to 350, gross and net alike. With
    // nothing left the answer is false, though p keeps the fields copied above.
    if (p.VL_EMP > saldo) {
        if (saldo > Currency()) {
            ui().showMessage(kMsgEstornoMaiorPago);
            p.VL_EMP = saldo;
            p.VALOR = saldo;
        } else {
            ui().showMessage(kMsgEstornoZero);
            return false;
        }
    }
    return true;
}

// Names the first required field not filled, in the order of the table below, or an empty string
// when all are. The amounts are not part of it.
QString campoVazioPagamentoRP(const PagamentoRP& p)
{
    const std::pair<const char*, bool> preenchidos[] = {
        {"NEMP_RP", p.NEMP_RP > 0},   {"ANO_RP", p.ANO_RP.size() == 4}, {"PARCELA", p.PARCELA > 0},
        {"CODCONTA", p.CODCONTA > 0}, {"CHAVE", p.CHAVE > 0},           {"DATAMOV", p.DATAMOV.isValid()},
    };
    for (const auto& [coluna, preenchido] : preenchidos)
        if (!preenchido)
            return QString::fromLatin1(coluna);
    return {};
}

// Refusals have a fixed precedence: missing fields or failed amounts first, then the first other
// rule broken, then the reversal's net amount. Amount errors are shown as they are found without
// stopping, so the user may see several messages in one attempt. campoRecusado may be null, and
// the last refusal does not set it.
bool validarPagamentoRP(db::Database& banco, const PagamentoRP& p, const SituacaoRP& s, bool valorConferido,
                        bool inclusao, QString* campoRecusado)
{
    const bool estorno = p.TPLANCAMENTO == 2;
    bool ok = true;
    // The amounts are tested when a movement is included; an alteration
    // keeps them and is only checked for the required content.
    if (inclusao && !estorno && s.liquidadoAPagar() < p.VL_EMP) {
        ui().error(kMsgPagamentosMaiorLiquidado, kCaptionAtencao);
        ok = false;
    }
    if (inclusao && !estorno && !valorConferido) {
        ui().error(kMsgLiquidacaoNaoValidada, kCaptionAtencao);
        ok = false;
    }
    // The flag picks the side of the balance: what can still be paid, or what can still be
    // reversed.
    if (inclusao && p.VL_EMP > s.saldoAPagar(estorno)) {
        ui().error(kMsgParcelaMaiorSaldo, kCaptionAtencao);
        ok = false;
    }
    // The save rules of the row. An alteration keeps the fonte, the
    // accounts, the parcel and the value the payment was saved with.
    static const QStringList kDaInclusao = {QStringLiteral("caixa.fonte-da-conta"), QStringLiteral("caixa.conta-rp"),
                                            QStringLiteral("caixa.parcela-repetida"),
                                            QStringLiteral("caixa.saldo-bloqueado")};
    QStringList faltando;
    std::optional<regras::FalhaRegra> outra;
    for (const regras::FalhaRegra& f :
         regras::falhasLinhaCaixa(banco, nullptr, linhaPagamentoRP(p), ctx().GrupoTrabalho)) {
        if (!inclusao && kDaInclusao.contains(f.regra))
            continue;
        // Failures are told apart by the start of their message, so a change of wording in the
        // rules would move a missing field into the other group.
        if (f.mensagem.startsWith(kMsgCamposObrigatoriosRP))
            faltando << f.coluna;
        else if (!outra)
            outra = f;
    }
    QString vazio = campoVazioPagamentoRP(p);
    for (const CampoPagamentoRP& c : camposPagamentoRP())
        if (faltando.contains(c.coluna) && (vazio.isEmpty() || indiceCampoRP(c.coluna) < indiceCampoRP(vazio)))
            vazio = c.coluna;
    // This is what turns a failed amount into a refusal: ok is not read again, and naming VL_EMP
    // makes the next block return false.
    if (vazio.isEmpty() && !ok)
        vazio = QStringLiteral("VL_EMP");
    if (!vazio.isEmpty()) {
        ui().showMessage(msgCampoRecusado(legendaPagamentoRP(vazio), kMsgCamposObrigatoriosRP));
        if (campoRecusado)
            *campoRecusado = vazio;
        return false;
    }
    if (outra) {
        ui().error(outra->mensagem, kCaptionAtencao);
        if (campoRecusado)
            *campoRecusado = outra->coluna;
        return false;
    }
    // A reversal must give back the full gross: 500 against a net of 450 is refused.
    if (inclusao && estorno && p.VL_EMP > p.VALOR) {
        ui().showMessage(kMsgEstornoComRetencao);
        return false;
    }
    return true;
}

} // namespace tavrin
