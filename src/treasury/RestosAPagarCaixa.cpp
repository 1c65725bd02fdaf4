/*
 * Keeps the liquidation parcels of the restos a pagar: proposes, checks, saves, deletes and lists
 * the rows of TBLIQUIDACAO_RP against the carried-over commitment in TBRESTOSAPG. A window loads
 * the commitment, takes a proposed parcel filled with the balance, tests fields as they are left,
 * validates the whole and then saves. The save does not run the validation itself, so the caller
 * must do it first. What the window saw may be stale by then: insertion and deletion lock the
 * commitment's row and work out the amounts again inside their transaction. Refusals found there
 * travel as RecusaCaixa to the outer function, which shows the message and returns false.
 */
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/RegrasNotaFiscal.h"
#include "treasury/RestosAPagarCaixaComum.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Rotulos.h"
#include "treasury/LancamentoCaixa.h"

namespace tavrin {

namespace {

const QString kMsgParcelaExistente = QStringLiteral("Erro. Possivelmente você está tentando inserir uma parcela já "
                                                    "existente.");
const QString kMsgConfirmarDelecaoLiquidacao = QStringLiteral("Confirmar a Deleção?");

// The lock holds the commitment's row until the transaction ends, so writers that take it for the
// same NEMP and ANO go one after the other. Other commitments are not held.
const QString kSqlTravarEmpenho =
    QStringLiteral(R"(select NEMP from TBRESTOSAPG where NEMP = :nemp and ANO = :ano with lock)");

// Only the cancellations of the not-liquidated part (LIQUIDADO = 'N') reduce what can still be
// liquidated. Those of the liquidated part count in the deletion instead, beside the payments.
const QString kSqlCanceladoNaoProcessado =
    QStringLiteral(R"(select sum(VALOR) from TBCANCEL_RESTOS where NEMP = :nemp and ANO = :ano and LIQUIDADO = 'N')");
const QString kSqlMaiorParcelaLiquidacao =
    QStringLiteral(R"(select max(PARCELA) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano)");
// CODIGO runs over the whole table, not by commitment, so the lock on one commitment does not keep
// another's insertion from taking the same number.
const QString kSqlMaiorCodigoLiquidacao = QStringLiteral(R"(select max(CODIGO) from TBLIQUIDACAO_RP)");
const QString kSqlInserirLiquidacao = QStringLiteral(R"(
insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, DATANF, NUMERONF, SERIENF, MMAA, OPERADOR,
                             DATACAD, TIPO_NF, CHAVE_NFE, VALOR_NF)
values (:CODIGO, :PARCELA, :EMPENHO, :ANO, :DATA, :VALOR, :DATANF, :NUMERONF, :SERIENF, :MMAA, :OPERADOR, :DATACAD,
        :TIPO_NF, :CHAVE_NFE, :VALOR_NF))");
// An alteration reaches the invoice fields and the operator only. DATA, VALOR, PARCELA and MMAA
// stay as inserted, so it cannot move the commitment's balance.
const QString kSqlAlterarLiquidacao = QStringLiteral(R"(
update TBLIQUIDACAO_RP set DATANF = :DATANF, NUMERONF = :NUMERONF, SERIENF = :SERIENF, TIPO_NF = :TIPO_NF,
       CHAVE_NFE = :CHAVE_NFE, VALOR_NF = :VALOR_NF, OPERADOR = :OPERADOR
 where CODIGO = :CODIGO)");

} // namespace

// Call it first in the transaction, before reading any balance the write depends on. A commitment
// that is not there has no row to lock and is refused by exception, which leaves the caller's work
// unwritten.
void rpcaixa::travarEmpenho(db::Database& banco, db::Transaction& t, int nemp, const QString& ano)
{
    db::Query q(banco, &t);
    q.setSql(kSqlTravarEmpenho);
    q.bind(rpcaixa::chave(nemp, ano));
    q.open();
    if (q.isEmpty())
        throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
}

// ---- the carried-over commitment

std::optional<EmpenhoRP> lerEmpenhoRP(db::Database& banco, int nemp, const QString& ano, int grupoTrabalho)
{
    // The work group goes into the query with the key, and nullopt is the answer whenever no row
    // comes back. The deletion relies on this as its test of permission, so a caller must not take
    // nullopt to mean only a wrong number.
    db::Query q(banco);
    q.setSql(rpcaixa::kSqlEmpenho);
    q.bind({{"nemp", nemp}, {"ano", ano}, {"grupo", grupoTrabalho}});
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto txt = [&](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    auto val = [&](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    EmpenhoRP e;
    e.NEMP = nemp;
    e.ANO = ano;
    e.DATA = q.field(QStringLiteral("DATA")).asDate();
    e.ORGAO = txt("ORGAO");
    e.FUNCAO = txt("FUNCAO");
    e.SUBFUNCAO = txt("SUBFUNCAO");
    e.PROGRAMA = txt("PROGRAMA");
    e.ACAO = txt("ACAO");
    e.NDESP = txt("NDESP");
    e.FONTE = txt("FONTE");
    e.SUBELEMENTO = txt("SUBELEMENTO");
    e.TPMETA = txt("TPMETA");
    e.FORNECEDOR = txt("FORNECEDOR");
    e.HISTORICO = txt("HISTORICO");
    e.VALOR_EMP = val("VALOR_EMP");
    e.VALOR_CANC_ANT = val("VALOR_CANC_ANT");
    e.VALOR_LIQ_ANT = val("VALOR_LIQ_ANT");
    e.VALOR_PG_ANT = val("VALOR_PG_ANT");
    e.VALOR_RP_P = val("VALOR_RP_P");
    e.VALOR_RP_NP = val("VALOR_RP_NP");
    return e;
}

// ---- liquidations

Currency saldoALiquidarRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    // The balance is the committed value less four amounts: cancelled and liquidated in earlier
    // years, liquidated since, and cancelled since without liquidation. With 1.000,00 committed,
    // 100,00 and 300,00 from before, then 200,00 and 50,00, there is 350,00 to liquidate. Pass the
    // transaction when the result decides a write, so that all the reads belong to it. An unknown
    // commitment gives a default amount, not an error.
    db::Query q(banco, t);
    q.setSql(QStringLiteral("select VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT from TBRESTOSAPG where NEMP = :nemp and "
                            "ANO = :ano"));
    q.bind(rpcaixa::chave(nemp, ano));
    q.open();
    if (q.isEmpty())
        return {};
    // This year's cancellations of the not-liquidated part are no longer
    // there to liquidate.
    return q.field(QStringLiteral("VALOR_EMP")).asCurrency() - q.field(QStringLiteral("VALOR_CANC_ANT")).asCurrency() -
           q.field(QStringLiteral("VALOR_LIQ_ANT")).asCurrency() -
           banco.value(rpcaixa::kSqlSomaLiquidado, rpcaixa::chave(nemp, ano), t).asCurrency() -
           banco.value(kSqlCanceladoNaoProcessado, rpcaixa::chave(nemp, ano), t).asCurrency();
}

// One above the highest parcel, so gaps are not filled: after parcels 1 and 3 comes 4. Deleting
// the highest frees its number for the next one. Without the lock of travarEmpenho the result is
// only a proposal.
int proximaParcelaLiquidacaoRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    return int(banco.value(kSqlMaiorParcelaLiquidacao, rpcaixa::chave(nemp, ano), t).asInteger()) + 1;
}

// A proposal for the window, read without a lock: PARCELA and the balance are worked out again by
// gravarLiquidacaoRP. VALOR starts as the whole balance and DATA is left for the user to fill.
LiquidacaoRP novaLiquidacaoRP(db::Database& banco, const EmpenhoRP& e)
{
    LiquidacaoRP l;
    l.EMPENHO = e.NEMP;
    l.ANO = e.ANO;
    l.PARCELA = proximaParcelaLiquidacaoRP(banco, e.NEMP, e.ANO);
    l.VALOR = saldoALiquidarRP(banco, e.NEMP, e.ANO);
    l.MMAA = ctx().CompetenciaAtual;
    l.DATACAD = QDate::currentDate();
    return l;
}

// Cuts the value down to the balance and returns false so the window can stay on the field. With
// 350,00 left, 500,00 becomes 350,00, while exactly 350,00 passes untouched.
bool sairValorLiquidacaoRP(LiquidacaoRP& l, Currency saldo)
{
    if (l.VALOR <= saldo)
        return true;
    ui().warning(kMsgLiquidacaoRPSuperior + saldo.format(), kCaptionSistema);
    l.VALOR = saldo;
    return false;
}

// The competência is month and year together, so 15/03/2024 passes for "032024" and 01/04/2024
// does not. An invalid date gives just the first message. A valid one can collect both, and a
// liquidation on the day of the commitment itself is accepted.
QStringList checarDataLiquidacaoRP(const QDate& data, const QDate& dataEmpenho, const QString& competencia)
{
    QStringList erros;
    if (!data.isValid() || data.toString(u"MMyyyy") != competencia)
        erros << kMsgDataNaCompetenciaRP + competencia;
    if (data.isValid() && dataEmpenho.isValid() && dataEmpenho > data)
        erros << kMsgDataAntesEmpenhoRP;
    return erros;
}

namespace {

// The invoice date's tests in the order leaving the field runs them. An
// invoice after the liquidation, or of a year below the liquidation's (the
// competência's while it has no date) minus five, is refused: its message,
// DATANF emptied, false. An earlier month than the competência only warns,
// and only when `avisarMes` (the save does not repeat the warning; `avisou`
// tells that it was shown).
bool conferirDataNotaRP(LiquidacaoRP& l, const QString& competencia, bool avisarMes, bool* avisou = nullptr)
{
    // The invoice is optional: without a date there is nothing to test and nothing is shown.
    if (!l.DATANF.isValid())
        return true;
    // A liquidation still without a date goes to the rules as null instead of an invalid date.
    const db::Params datas = {{QStringLiteral("DATA"), l.DATA.isValid() ? db::Value(l.DATA) : db::Value::null()},
                              {QStringLiteral("DATANF"), l.DATANF}};
    const regras::LinhaRegra linha(datas);
    if (const auto f = regras::notaFiscalAposLiquidacao(linha)) {
        ui().warning(f->mensagem, kCaptionSistema);
        l.DATANF = {};
        return false;
    }
    // An earlier month only warns; the five-year limit is still tested, or
    // an invoice far in the past would stay.
    if (avisarMes && l.DATANF.toString(u"yyyyMM") < rpcaixa::ordemCompetencia(competencia)) {
        ui().warning(kMsgNotaAntesCompetenciaRP, kCaptionSistema);
        if (avisou)
            *avisou = true;
    }
    // The competência's year is cut from its third character on: "032024" gives 2024.
    if (const auto f = regras::notaFiscalAnoMinimo(linha, competencia.mid(2, 4).toInt())) {
        ui().error(f->mensagem);
        l.DATANF = {};
        return false;
    }
    return true;
}

} // namespace

// False covers two outcomes the window can tell apart by DATANF: a refused date has been emptied,
// while one that only drew the warning of an earlier month is still there.
bool sairDataNotaRP(LiquidacaoRP& l, const QString& competencia)
{
    bool avisou = false;
    return conferirDataNotaRP(l, competencia, true, &avisou) && !avisou;
}

QString checarChaveNFeRP(LiquidacaoRP& l, const QString& fornecedor, const QString& tituloEstado)
{
    return checarEmitenteChaveNFe(l.CHAVE_NFE, l.TIPO_NF, fornecedor, tituloEstado, kCredorDeRestos);
}

namespace {

// The parcel as it would be written, with its key.
db::Params camposLiquidacaoRP(const LiquidacaoRP& l, const EmpenhoRP& e)
{
    // The commitment's key is taken from the resto and not from the parcel, as the insertion does,
    // so the rules judge the key that will be written. A TIPO_NF of 0 stands for no type and goes
    // as an empty value, not as the number.
    return {{QStringLiteral("CODIGO"), l.CODIGO},
            {QStringLiteral("PARCELA"), l.PARCELA},
            {QStringLiteral("EMPENHO"), e.NEMP},
            {QStringLiteral("ANO"), e.ANO},
            {QStringLiteral("DATA"), rpcaixa::dataOuNula(l.DATA)},
            {QStringLiteral("VALOR"), l.VALOR},
            {QStringLiteral("DATANF"), rpcaixa::dataOuNula(l.DATANF)},
            {QStringLiteral("NUMERONF"), rpcaixa::textoOuNulo(l.NUMERONF)},
            {QStringLiteral("SERIENF"), rpcaixa::textoOuNulo(l.SERIENF)},
            {QStringLiteral("TIPO_NF"), l.TIPO_NF ? db::Value(l.TIPO_NF) : db::Value()},
            {QStringLiteral("CHAVE_NFE"), rpcaixa::textoOuNulo(l.CHAVE_NFE)},
            {QStringLiteral("VALOR_NF"), l.VALOR_NF}};
}

// The resto the window loaded, as the rules read it.
db::Params camposRestoRP(const EmpenhoRP& e)
{
    // These keys must be the column names of TBRESTOSAPG, as the map takes the place of its row
    // when the rules ask for it. A rule that comes to need another column of the resto will not
    // find it until it is added here.
    return {{QStringLiteral("NDESP"), e.NDESP},
            {QStringLiteral("SUBELEMENTO"), e.SUBELEMENTO},
            {QStringLiteral("TPMETA"), e.TPMETA},
            {QStringLiteral("FORNECEDOR"), e.FORNECEDOR},
            {QStringLiteral("DATA"), rpcaixa::dataOuNula(e.DATA)}};
}

// How the window shows each rule's refusal: an error (and its caption) or a warning.
void mostrarFalhaRP(const regras::FalhaRegra& f)
{
    // The names must match the rules' own to the letter, and both prefixes, "liquidacao-resto."
    // and "liquidacao-restos.", occur. A rule not named here still gets shown, as an error without
    // a caption.
    static const QStringList avisos{"liquidacao-restos.nota-apos-liquidacao", "liquidacao-resto.documento",
                                    "liquidacao-restos.chave-44", "liquidacao-restos.tipo-nota-rn"};
    if (avisos.contains(f.regra))
        ui().warning(f.mensagem, kCaptionSistema);
    else if (f.regra == u"liquidacao-resto.nota-fiscal")
        ui().error(f.mensagem, kCaptionAtencao);
    else
        ui().error(f.mensagem);
}

} // namespace

// Shows every failure, not just the first, and closes with one more warning before returning
// false. It writes nothing, and `saldo` is the balance the caller read earlier, which the
// insertion tests again under the lock.
bool validarLiquidacaoRP(db::Database& banco, const LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao, Currency saldo,
                         const QString& competencia)
{
    bool ok = true;
    // A new parcel's date in the competência, as leaving its field tests it
    // (a stored parcel keeps its date).
    if (inclusao && l.DATA.isValid() && l.DATA.toString(u"MMyyyy") != competencia) {
        ui().error(kMsgDataNaCompetenciaRP + competencia);
        ok = false;
    }
    const db::Params campos = camposLiquidacaoRP(l, e);
    const db::Params resto = camposRestoRP(e);
    // The rules take the exercise and the month as numbers: "032024" is split into 2024 and 3.
    // There is no transaction yet, hence the null.
    regras::ContextoRegra contexto{banco, nullptr, competencia.mid(2, 4).toInt(), competencia.left(2).toInt()};
    // The resto on screen is the one the rules read.
    contexto.trazido = [&resto](const QString& tabela, const db::Params&) -> const db::Params* {
        // The pointer is to a local of this function, so the context must not outlive the call.
        // Only TBRESTOSAPG is answered from the screen.
        return tabela.compare(QStringLiteral("TBRESTOSAPG"), Qt::CaseInsensitive) == 0 ? &resto : nullptr;
    };
    // The rules run once and their failures are kept, because they are shown in two passes with
    // the balance test between them.
    const std::vector<regras::FalhaRegra> falhas = regras::falhasRegras(
        regras::regrasLiquidacaoRestos(), QStringLiteral("TBLIQUIDACAO_RP"), contexto, regras::LinhaRegra(campos));
    // Points into `falhas`, which is const and so keeps its elements in place until the closing
    // warning uses it.
    const regras::FalhaRegra* valor = nullptr;
    // The dates and the invoice come before the balance, the document after
    // it, as the window checks them.
    static const QStringList antesDoSaldo{"liquidacao-restos.data-do-empenho", "liquidacao-restos.nota-apos-liquidacao",
                                          "liquidacao-restos.nota-ano-minimo", "liquidacao-resto.nota-fiscal"};
    // Each pass shows the failures of its side of the balance test. The refusal of a value not
    // positive is held back in both and only remembered, to serve as the closing warning. A stored
    // parcel's failure against the commitment's date is shown in neither pass and does not block
    // the save.
    const auto mostrar = [&](bool antes) {
        for (const regras::FalhaRegra& f : falhas) {
            if (f.regra == u"liquidacao-restos.valor-positivo") {
                valor = &f; // the closing refusal
                ok = false;
            } else if (antesDoSaldo.contains(f.regra) == antes &&
                       // A stored parcel keeps its date: only a new one's is held to the resto's.
                       (inclusao || f.regra != u"liquidacao-restos.data-do-empenho")) {
                mostrarFalhaRP(f);
                ok = false;
            }
        }
    };
    mostrar(true);
    // Only a new parcel is measured against the balance, since an alteration does not write VALOR.
    if (inclusao && l.VALOR > saldo) {
        ui().warning(kMsgLiquidacaoRPSuperior + saldo.format(), kCaptionSistema);
        ok = false;
    }
    mostrar(false);
    // A parcel without a valid date, or an alteration of one without a number, is stopped here
    // even if no rule failed. The remembered value refusal takes precedence over the general
    // message, so when it is the only failure the user sees a single warning.
    if (!ok || !l.DATA.isValid() || (!inclusao && l.PARCELA <= 0)) {
        ui().warning(valor ? valor->mensagem : kMsgInformacoesInvalidas, kCaptionSistema);
        return false;
    }
    return true;
}

// The insertion fills in the key, the numbers and the dates of `l` itself, and these stay changed
// even when the save fails. `antesDeInserir` runs inside the insertion's transaction, is not
// called for an alteration, and may run again when an attempt is repeated, so it should do its
// work through the transaction it receives.
bool gravarLiquidacaoRP(db::Database& banco, LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao,
                        const std::function<void(db::Transaction&)>& antesDeInserir)
{
    if (!inclusao) {
        try {
            // No lock on the commitment here, as none of the columns written enters the balance or
            // the numbering.
            banco.atomically([&](db::Transaction& t) {
                banco.execute(kSqlAlterarLiquidacao,
                              {{"DATANF", rpcaixa::dataOuNula(l.DATANF)},
                               {"NUMERONF", rpcaixa::textoOuNulo(l.NUMERONF)},
                               {"SERIENF", rpcaixa::textoOuNulo(l.SERIENF)},
                               {"TIPO_NF", l.TIPO_NF ? db::Value(l.TIPO_NF) : db::Value()},
                               {"CHAVE_NFE", rpcaixa::textoOuNulo(l.CHAVE_NFE)},
                               {"VALOR_NF", l.VALOR_NF},
                               {"OPERADOR", ctx().CpfOperador},
                               {"CODIGO", l.CODIGO}},
                              &t);
            });
            return true;
        } catch (const db::DbError&) {
            ui().error(kMsgParcelaExistente);
            return false;
        }
    }
    // The loop ends only by returning: on success, on a refusal, on another database error, or
    // when the fifth attempt also meets a duplicate.
    for (int tentativa = 1;; ++tentativa) {
        try {
            executarSerializadoCaixa(banco, [&](db::Transaction& t) {
                // The lock must come before the balance is read. Otherwise two windows could each
                // pass 300,00 against the same 350,00 and liquidate 600,00 between them.
                rpcaixa::travarEmpenho(banco, t, e.NEMP, e.ANO);
                const Currency saldo = saldoALiquidarRP(banco, e.NEMP, e.ANO, &t);
                if (l.VALOR > saldo)
                    throw RecusaCaixa(kMsgLiquidacaoRPSuperior + saldo.format());
                // Numbered again under the lock, as the parcel proposed when the window opened may
                // have been used since.
                l.PARCELA = proximaParcelaLiquidacaoRP(banco, e.NEMP, e.ANO, &t);
                l.CODIGO = int(banco.value(kSqlMaiorCodigoLiquidacao, {}, &t).asInteger()) + 1;
                l.EMPENHO = e.NEMP;
                l.ANO = e.ANO;
                // The parcel belongs to the session's competência, whatever month DATA has. The
                // listing selects by this column.
                l.MMAA = ctx().CompetenciaAtual;
                l.DATACAD = QDate::currentDate();
                // The parcel already has its final PARCELA and CODIGO at this point, so the
                // callback can refer to them. A RecusaCaixa thrown from it stops the insertion and
                // is shown as a warning.
                if (antesDeInserir)
                    antesDeInserir(t);
                banco.execute(kSqlInserirLiquidacao,
                              {{"CODIGO", l.CODIGO},
                               {"PARCELA", l.PARCELA},
                               {"EMPENHO", l.EMPENHO},
                               {"ANO", l.ANO},
                               {"DATA", l.DATA},
                               {"VALOR", l.VALOR},
                               {"DATANF", rpcaixa::dataOuNula(l.DATANF)},
                               {"NUMERONF", rpcaixa::textoOuNulo(l.NUMERONF)},
                               {"SERIENF", rpcaixa::textoOuNulo(l.SERIENF)},
                               {"MMAA", l.MMAA},
                               {"OPERADOR", ctx().CpfOperador},
                               {"DATACAD", l.DATACAD},
                               {"TIPO_NF", l.TIPO_NF ? db::Value(l.TIPO_NF) : db::Value()},
                               {"CHAVE_NFE", rpcaixa::textoOuNulo(l.CHAVE_NFE)},
                               {"VALOR_NF", l.VALOR_NF}},
                              &t);
            });
            return true;
        } catch (const RecusaCaixa& r) {
            // A refusal is final: trying again would not make room in the balance.
            ui().warning(r.texto(), kCaptionSistema);
            return false;
        } catch (const db::DbError& erro) {
            // A CODIGO taken meanwhile by a liquidation of another
            // commitment is taken again; anything else is the save error.
            const bool duplicado = erro.hasCode(db::DbError::kUniqueKey) || erro.hasCode(db::DbError::kNoDuplicate);
            // Each new attempt goes through the lock, the balance and the numbering from the
            // start, so it picks up the CODIGO that the other insertion has left as the highest.
            if (!duplicado || tentativa >= 5) {
                ui().error(kMsgErroParcelaLiquidacaoRP);
                return false;
            }
        }
    }
}

// Tests the registration date and the work group first, asks the user, and only then opens the
// transaction. False without a message means that the liquidation was not found or that the user
// declined.
bool excluirLiquidacaoRP(db::Database& banco, int codigo, const QString& dataSessao, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select EMPENHO, ANO, VALOR, DATACAD from TBLIQUIDACAO_RP where CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return false;
    const int nemp = int(q.field(QStringLiteral("EMPENHO")).asInteger());
    const QString ano = q.field(QStringLiteral("ANO")).asString();
    // The date tested is DATACAD, when the parcel was registered, not the date of the liquidation.
    // An empty answer means that the deletion may go on.
    const QString recusaData = checarExclusaoData(q.field(QStringLiteral("DATACAD")).asDate(), dataSessao);
    if (!recusaData.isEmpty()) {
        ui().error(recusaData);
        return false;
    }
    if (!lerEmpenhoRP(banco, nemp, ano, grupoTrabalho)) {
        ui().info(kMsgSemPermissaoExcluir);
        return false;
    }
    // Asked before the transaction starts, so that the commitment is not kept locked while the
    // user decides.
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecaoLiquidacao))
        return false;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            // Payments or other liquidations may have come in while the question was open, so what
            // decides the deletion is read after the lock.
            rpcaixa::travarEmpenho(banco, t, nemp, ano);
            const auto e = lerEmpenhoRP(banco, nemp, ano, grupoTrabalho);
            if (!e)
                throw RecusaCaixa(kMsgRPNaoCadastradoGrupo);
            // The amount paid starts from the earlier years. Movements of type 1 add to it and
            // those of any other type subtract: 200,00 from before, 300,00 of type 1 and 50,00 of
            // another give 450,00.
            Currency pago = e->VALOR_PG_ANT;
            db::Query m(banco, &t);
            m.setSql(rpcaixa::kSqlMovimentos);
            m.bind(rpcaixa::chave(nemp, ano));
            m.open();
            for (m.first(); !m.eof(); m.next()) {
                const Currency v = m.field(QStringLiteral("VL_EMP")).asCurrency();
                pago += m.field(QStringLiteral("TPLANCAMENTO")).asInteger() == 1 ? v : -v;
            }
            const Currency valor =
                banco.value(QStringLiteral("select VALOR from TBLIQUIDACAO_RP where CODIGO = :c"), {{"c", codigo}}, &t)
                    .asCurrency();
            // What would remain liquidated without this parcel, earlier years included: 300,00
            // from before plus 200,00 since, less a parcel of 150,00, leaves 350,00.
            const Currency liquidado =
                e->VALOR_LIQ_ANT + banco.value(rpcaixa::kSqlSomaLiquidado, rpcaixa::chave(nemp, ano), &t).asCurrency() -
                valor;
            // What was cancelled from the liquidated part is gone from it as
            // a payment is.
            const Currency cancelado =
                banco.value(rpcaixa::kSqlCanceladoProcessado, rpcaixa::chave(nemp, ano), &t).asCurrency();
            // What remains must still cover the payments and the cancellations of the liquidated
            // part. With 350,00 remaining, 300,00 paid and 50,00 cancelled still allow the
            // deletion, and one cent more refuses it.
            if (pago + cancelado > liquidado)
                throw RecusaCaixa(kMsgExcluirLiquidacaoRPPago);
            banco.execute(QStringLiteral("delete from TBLIQUIDACAO_RP where CODIGO = :c"), {{"c", codigo}}, &t);
        });
        return true;
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto(), kCaptionAtencao);
    } catch (const db::DbError&) {
        ui().error(kMsgExcluirLiquidacaoRPErro, kCaptionAtencao);
    }
    return false;
}

const QString kSqlListaLiquidacoesRP =
    QStringLiteral("select * from TBLIQUIDACAO_RP where MMAA <= :mmaa order by EMPENHO, ANO, PARCELA");

// The dataset is closed and loses its old parameters before it gets the new command, so the same
// one can be opened again for another competência. Columns of the table without a caption in the
// list below are still in the dataset.
void abrirListaLiquidacoesRP(db::Dataset& lista, const QString& competencia)
{
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlListaLiquidacoesRP);
    lista.setParam(QStringLiteral("mmaa"), competencia);
    lista.open();
    db::rotularCampos(lista, {{"CODIGO", "Código"},
                              {"PARCELA", "Parcela"},
                              {"EMPENHO", "Empenho"},
                              {"ANO", "Ano"},
                              {"DATA", "Data Liquidação RP"},
                              {"VALOR", "Valor Liquidado"},
                              {"DATANF", "Data da NF"},
                              {"NUMERONF", "Número NF"},
                              {"SERIENF", "Série NF"},
                              {"VALOR_NF", "Valor NF"}});
}

std::vector<TipoNotaRP> tiposNotaRP(db::Database& banco, const QString& tituloEstado)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBTIPO_NF where UF = :uf order by DESCRICAO"));
    q.bind(QStringLiteral("uf"), ufTiposNotaFiscal(tituloEstado));
    q.open();
    std::vector<TipoNotaRP> r;
    // The rows are read by position, so the order of the columns in the select must stay CODIGO,
    // DESCRICAO.
    for (const auto& linha : q.rows())
        r.push_back({int(linha[0].asInteger()), linha[1].asString().trimmed()});
    return r;
}

// A creditor that is not registered is no error: the name comes back empty and the document as it
// was given.
FavorecidoRP favorecidoRP(db::Database& banco, const QString& fornecedor)
{
    db::Query f(banco);
    f.setSql(QStringLiteral("select NOME, TIPOCREDOR from TBFORNEC where CPFCNPJ = :c"));
    f.bind(QStringLiteral("c"), fornecedor);
    f.open();
    if (f.isEmpty())
        return {QString(), fornecedor};
    // For a creditor of type "1" the first three characters are dropped, which turns the fourteen
    // of a CNPJ's width into the eleven of a CPF: "00011122233344" becomes "11122233344". This
    // counts on the CPF being stored with three characters of padding in front.
    const bool cpf = f.field(QStringLiteral("TIPOCREDOR")).asString().trimmed() == u"1";
    return {f.field(QStringLiteral("NOME")).asString().trimmed(), cpf ? fornecedor.mid(3) : fornecedor};
}

} // namespace tavrin
