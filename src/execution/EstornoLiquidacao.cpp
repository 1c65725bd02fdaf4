/*
 * Reverses liquidated commitment parcels by adding rows to TBESTORNOLIQ, and takes such reversals
 * back by deleting them. No balance is stored: what is left of a parcel or commitment is worked
 * out from sums at the time of asking. The sair functions fill and check one EstornoLiquidacao as
 * its fields are left, validarEstorno checks the whole row, and gravarEstorno stores it without
 * calling validarEstorno, so the caller has to run both in that order. Inserts and deletes test
 * the money rules again inside the writing transaction, after travarEmpenho, because the first
 * test may be out of date by then.
 */
#include "execution/EstornoLiquidacao.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"
#include "execution/Gravacao.h"

#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "core/Mensagens.h"

namespace tavrin {

namespace {

// Both block limits are exclusive: with grupo 3 the commitment must lie from 3000001 to 3999999.
const QString kSqlParcela = QStringLiteral(R"(
select CODIGO from TBLIQUIDACAO
 where EMPENHO = :empenho and PARCELA = :parcela and MMAA <= :mmaa and EMPENHO > :base and EMPENHO < :teto)");
const QString kSqlLiquidadoParcela =
    QStringLiteral(R"(select sum(VALOR) from TBLIQUIDACAO where EMPENHO = :empenho and PARCELA = :parcela)");
const QString kSqlEstornadoParcela =
    QStringLiteral(R"(select sum(VALOR) from TBESTORNOLIQ where EMPENHO = :empenho and PARCELA = :parcela)");
const QString kSqlMaiorCodigoEstorno = QStringLiteral(R"(select max(CODIGO) from TBESTORNOLIQ)");
const QString kSqlInserirEstorno = QStringLiteral(R"(
insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, MOTIVO, DATACAD, OPERADOR)
values (:CODIGO, :EMPENHO, :ORGAO, :LIQUIDACAO, :PARCELA, :DATA, :VALOR, :MMAA, :MOTIVO, :DATACAD, :OPERADOR))");
// Only the reason (and the operator) change once stored.
const QString kSqlAlterarEstorno =
    QStringLiteral(R"(update TBESTORNOLIQ set MOTIVO = :MOTIVO, OPERADOR = :OPERADOR where CODIGO = :CODIGO)");
const QString kSqlLerEstorno = QStringLiteral(R"(select * from TBESTORNOLIQ where CODIGO = :codigo)");
const QString kSqlExcluirEstorno = QStringLiteral(R"(delete from TBESTORNOLIQ where CODIGO = :codigo)");
const QString kSqlValorEmpenho = QStringLiteral(R"(select VALOR from TBEMPENHO where NEMP = :nemp)");

// A sum without group by returns one row even when nothing matches, so the field is read without
// an isEmpty test. That row then holds NULL, which becomes zero here so that callers can subtract
// freely.
Currency somaParcela(db::Database& banco, const QString& sql, int empenho, int parcela, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(sql);
    q.bind({{"empenho", empenho}, {"parcela", parcela}});
    q.open();
    return q.field(0).isNull() ? Currency() : q.field(0).asCurrency();
}

// One map serves the insert, the update and the save rules of validarEstorno. The keys must match
// the placeholders of the statements and the column names the rules look up, so a new column has
// to be added here as well as in the insert.
db::Params parametrosEstorno(const EstornoLiquidacao& e)
{
    return {{"CODIGO", e.CODIGO},   {"EMPENHO", e.EMPENHO}, {"ORGAO", e.ORGAO},      {"LIQUIDACAO", e.LIQUIDACAO},
            {"PARCELA", e.PARCELA}, {"DATA", e.DATA},       {"VALOR", e.VALOR},      {"MMAA", e.MMAA},
            {"MOTIVO", e.MOTIVO},   {"DATACAD", e.DATACAD}, {"OPERADOR", e.OPERADOR}};
}

// Without this reversal the net liquidated stays within what is left
// committed. The annulments count: what a reversal freed may have been
// annulled since, and taking the reversal back would then liquidate more
// than the commitment still holds.
bool exclusaoCabe(db::Database& banco, const EstornoLiquidacao& e, db::Transaction* t)
{
    // The reversal is still in the table, so the net liquidated already has its value taken off,
    // and adding e.VALOR gives the state after the delete. With 1000 committed, 800 liquidated,
    // 300 reversed by this row and 400 annulled, the test is 300 + 500 + 400 = 1200 against 1000
    // and fails; with 200 annulled it is exactly 1000 and passes. A commitment that is not found
    // counts as zero committed.
    db::Query q(banco, t);
    q.setSql(kSqlValorEmpenho);
    q.bind(QStringLiteral("nemp"), e.EMPENHO);
    q.open();
    const Currency empenhado = q.isEmpty() ? Currency() : q.field(0).asCurrency();
    const Currency anulado = anuladoEmpenho(banco, e.EMPENHO, t);
    const Currency liquido = liquidadoEmpenho(banco, e.EMPENHO, t) - estornadoLiqEmpenho(banco, e.EMPENHO, t);
    return e.VALOR + liquido + anulado <= empenhado;
}

QString msgSaldoParcela(const Currency& saldo)
{
    return kMsgEstornoMaiorSaldo + QStringLiteral("\nSaldo da Parcela R$ ") + saldo.format(u"#,##0.00");
}

} // namespace

// The lookup only finds the CODIGO, and lerLiquidacao then loads the row. If several rows match,
// the first one returned is taken, as the statement sets no order.
std::optional<Liquidacao> parcelaParaEstorno(db::Database& banco, int empenho, int parcela, const QString& competencia,
                                             int grupo)
{
    // MMAA compared as text, as the competência is stored (MMAAAA).
    db::Query q(banco);
    q.setSql(kSqlParcela);
    // The factor is widened to qint64 before the product, so a large group number cannot overflow
    // int.
    q.bind({{"empenho", empenho},
            {"parcela", parcela},
            {"mmaa", competencia},
            {"base", qint64(grupo) * 1000000},
            {"teto", qint64(grupo + 1) * 1000000}});
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return lerLiquidacao(banco, q.field(0).asInt());
}

// Sums by commitment and parcel, whatever the competência of the rows: 500 liquidated and 200
// reversed leave 300. Inside a transaction pass `t`, so that both sums are read within it;
// gravarEstorno depends on this after taking the lock.
Currency saldoParcela(db::Database& banco, int empenho, int parcela, db::Transaction* t)
{
    return somaParcela(banco, kSqlLiquidadoParcela, empenho, parcela, t) -
           somaParcela(banco, kSqlEstornadoParcela, empenho, parcela, t);
}

bool sairParcelaEstorno(db::Database& banco, EstornoLiquidacao& e, Currency& saldo, QDate& dataParcela,
                        const QString& competencia, int grupo)
{
    // Cleared before the lookup, so a parcel that is not found cannot leave the balance of the
    // previous one behind.
    saldo = Currency();
    const auto p = parcelaParaEstorno(banco, e.EMPENHO, e.PARCELA, competencia, grupo);
    if (!p) {
        ui().error(kMsgParcelaNaoLocalizada);
        e.EMPENHO = 0;
        e.PARCELA = 0;
        return false;
    }
    e.ORGAO = p->ORGAO;
    e.LIQUIDACAO = p->CODIGO;
    dataParcela = p->DATA;
    saldo = saldoParcela(banco, e.EMPENHO, e.PARCELA);
    e.VALOR = saldo;
    return true;
}

// A value equal to the balance is accepted, which allows a full reversal. With a balance of 300, a
// typed 350 shows the message, becomes 300 and still returns false, so the caller can tell that
// the value was changed.
bool sairValorEstorno(EstornoLiquidacao& e, const Currency& saldo)
{
    if (e.VALOR <= saldo)
        return true;
    ui().error(msgSaldoParcela(saldo));
    e.VALOR = saldo;
    return false;
}

// Works on the whole commitment, not on the parcel: what stays liquidated after this reversal must
// still cover the net paid. With 800 net liquidated and 600 paid, a reversal of 300 leaves 500 and
// is not covered, while one of 200 leaves exactly 600 and is. `liquidado` is returned as it stands
// before the reversal.
CoberturaPagamento PagamentoCobertoLiquidacao(db::Database& banco, const EstornoLiquidacao& e, db::Transaction* t)
{
    CoberturaPagamento c;
    c.liquidado = liquidadoEmpenho(banco, e.EMPENHO, t) - estornadoLiqEmpenho(banco, e.EMPENHO, t);
    c.pago = pagoLiquidoEmpenho(banco, e.EMPENHO, t);
    c.coberto = c.pago <= c.liquidado - e.VALOR;
    return c;
}

// The two money rules of an insert, each showing its message.
bool estornoCabe(db::Database& banco, const EstornoLiquidacao& e, const Currency& saldo, db::Transaction* t)
{
    // Both rules are always tested, so the operator sees both messages when both fail.
    bool ok = true;
    const auto cob = PagamentoCobertoLiquidacao(banco, e, t);
    if (!cob.coberto) {
        ui().error(QStringLiteral(
                       "O valor do Pagamento do Empenho não pode ser maior que a Liquidação.\nValor Liquidado R$ ") +
                   cob.liquidado.format(u"#,##0.00") + QStringLiteral("\nValor do Pagamento R$ ") +
                   cob.pago.format(u"#,##0.00"));
        ok = false;
    }
    if (e.VALOR > saldo) {
        ui().error(msgSaldoParcela(saldo));
        ok = false;
    }
    return ok;
}

// `saldo` is the balance the caller already holds and is not read again here; gravarEstorno does
// that under the lock. When altering, the money rules are skipped, since the stored value does not
// change.
bool validarEstorno(db::Database& banco, const EstornoLiquidacao& e, bool inclusao, const Currency& saldo)
{
    bool ok = true;
    if (inclusao)
        ok = estornoCabe(banco, e, saldo, nullptr);
    // The save rules of TBESTORNOLIQ over the row; a stored reversal keeps
    // its date, and the value's refusal is the closing one.
    const db::Params campos = parametrosEstorno(e);
    // Besides returning the value failure, the lambda clears `ok` and shows the other messages, so
    // it has to run before the test below. The value rule is held back in order to be shown last,
    // in place of the general message.
    const std::optional<regras::FalhaRegra> valor = [&]() -> std::optional<regras::FalhaRegra> {
        std::optional<regras::FalhaRegra> fechamento;
        for (const regras::FalhaRegra& f :
             regras::falhasRegras(regras::regrasExecucao(), QStringLiteral("TBESTORNOLIQ"),
                                  regras::ContextoRegra{banco}, regras::LinhaRegra(campos))) {
            if (f.regra == u"estorno-liquidacao.valor-positivo") {
                fechamento = f;
            } else if (f.regra == u"estorno-liquidacao.data-da-liquidacao") {
                // Skips `ok = false` as well, so on an alteration the date rule neither speaks nor
                // blocks.
                if (!inclusao)
                    continue;
                ui().error(f.mensagem);
            } else {
                ui().warning(f.mensagem, kCaptionSistema);
            }
            ok = false;
        }
        return fechamento;
    }();
    // Reached after any earlier failure too, so a specific message is followed by this closing
    // one.
    if (!ok || e.EMPENHO <= 0 || e.PARCELA <= 0 || e.ORGAO.isEmpty() || !e.DATA.isValid()) {
        ui().warning(valor ? valor->mensagem : kMsgInformacoesInvalidas, kCaptionSistema);
        return false;
    }
    return true;
}

// Sets OPERADOR, and on an insert also DATACAD, MMAA and CODIGO, in the caller's object. An
// alteration writes the reason and operator only, so other fields changed in `e` do not reach the
// table.
bool gravarEstorno(db::Database& banco, EstornoLiquidacao& e, bool inclusao, const ContextoLiquidacao& c)
{
    e.OPERADOR = c.cpfOperador;
    if (!inclusao) {
        try {
            banco.atomically([&](db::Transaction& t) { banco.execute(kSqlAlterarEstorno, parametrosEstorno(e), &t); });
        } catch (const db::DbError&) {
            ui().error(QStringLiteral("Erro no processo de gravação!"));
            return false;
        }
        return true;
    }
    e.DATACAD = QDate::currentDate();
    e.MMAA = c.competencia;
    // Each pass is a complete new transaction, so the lock, the balances and the next code are all
    // taken afresh. The loop ends by a save, a refusal, an error that is not a race, or
    // kMaxTentativas.
    for (int tentativa = 1;; ++tentativa) {
        try {
            bool cabe = true;
            Currency saldo;
            banco.atomically([&](db::Transaction& t) {
                // The balances again under the commitment's lock: another
                // workstation may have reversed or paid meanwhile.
                travarEmpenho(banco, e.EMPENHO, t);
                saldo = saldoParcela(banco, e.EMPENHO, e.PARCELA, &t);
                cabe = e.VALOR <= saldo && PagamentoCobertoLiquidacao(banco, e, &t).coberto;
                // Leaves only the lambda, before anything has been written; `cabe` carries the
                // refusal out to the test after the transaction.
                if (!cabe)
                    return;
                db::Query q(banco, &t);
                q.setSql(kSqlMaiorCodigoEstorno);
                q.open();
                // An empty table gives NULL and starts at 1; a highest code of 41 gives 42. Two
                // workstations can read the same highest code, as the lock is per commitment, and
                // the loser's unique key error leads to another pass.
                e.CODIGO = q.field(0).isNull() ? 1 : q.field(0).asInt() + 1;
                banco.execute(kSqlInserirEstorno, parametrosEstorno(e), &t);
            });
            if (!cabe) {
                // An earlier pass may have set a code before it failed, so it is cleared. The
                // estornoCabe call is there for its messages and its result is ignored: the
                // balance shown is the one read under the lock, while the payment cover is read
                // once more.
                e.CODIGO = 0;
                estornoCabe(banco, e, saldo, nullptr);
                return false;
            }
            return true;
        } catch (const db::DbError& err) {
            const bool corrida = err.isUniqueKey() || err.hasCode(db::DbError::kUpdateConflict) ||
                                 err.hasCode(db::DbError::kLockConflict);
            if (!corrida || tentativa >= kMaxTentativas) {
                ui().error(QStringLiteral("Erro no processo de gravação!"));
                return false;
            }
        }
    }
}

// Text columns are trimmed except MOTIVO, which is kept exactly as stored.
std::optional<EstornoLiquidacao> lerEstorno(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlLerEstorno);
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto s = [&q](const char* n) { return q.field(QString::fromLatin1(n)).asString().trimmed(); };
    EstornoLiquidacao e;
    e.CODIGO = codigo;
    e.EMPENHO = q.field(QStringLiteral("EMPENHO")).asInt();
    e.ORGAO = s("ORGAO");
    e.LIQUIDACAO = q.field(QStringLiteral("LIQUIDACAO")).asInt();
    e.PARCELA = q.field(QStringLiteral("PARCELA")).asInt();
    e.DATA = q.field(QStringLiteral("DATA")).asDate();
    e.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    e.MMAA = s("MMAA");
    e.MOTIVO = q.field(QStringLiteral("MOTIVO")).asString();
    e.DATACAD = q.field(QStringLiteral("DATACAD")).asDate();
    e.OPERADOR = s("OPERADOR");
    return e;
}

// The checks run in a fixed order and the first refusal ends the delete. A code that no longer
// exists returns false without a message.
bool excluirEstorno(db::Database& banco, int codigo, const ContextoLiquidacao& c)
{
    const auto e = lerEstorno(banco, codigo);
    if (!e)
        return false;
    // An empty or malformed text gives an invalid QDate, and the closing check is then skipped.
    // The sending day itself is closed: with 31/03/2024, a reversal of that day is refused and one
    // of 01/04/2024 goes on.
    const QDate envio = QDate::fromString(c.dataEnvioTCE.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (envio.isValid() && e->DATA <= envio) {
        ui().error(kMsgExclusaoEnviadoTCE);
        return false;
    }
    if (!exclusaoCabe(banco, *e, nullptr)) {
        ui().warning(kMsgEstornoSobreLiquida, kCaptionSistema);
        return false;
    }
    // Compared as text, so dataSessao must be in dd/MM/yyyy form. It is the day of registration
    // that counts here, not the reversal's own date.
    if (e->DATACAD.toString(QStringLiteral("dd/MM/yyyy")) != c.dataSessao) {
        ui().error(msgExclusaoSoNoDia(c.dataSessao));
        return false;
    }
    // Asked before the transaction opens, so no lock is held while the operator decides; that wait
    // is why the amounts are tested again below.
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecao))
        return false;
    bool cabe = true;
    try {
        banco.atomically([&](db::Transaction& t) {
            // Again under the commitment's lock, against a liquidation saved meanwhile.
            travarEmpenho(banco, e->EMPENHO, t);
            cabe = exclusaoCabe(banco, *e, &t);
            if (cabe)
                banco.execute(kSqlExcluirEstorno, {{"codigo", codigo}}, &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgEstornoComReferencia, kCaptionAtencao);
        return false;
    }
    if (!cabe)
        ui().warning(kMsgEstornoSobreLiquida, kCaptionSistema);
    return cabe;
}

// The date must belong to the active competência, written MMyyyy: 15/03/2024 fits only "032024".
// The closed-date check comes next, and the parcel's date is compared last, with the same day
// accepted.
bool sairDataEstorno(const QDate& data, const QDate& dataParcela, const ContextoLiquidacao& c)
{
    if (!data.isValid() || data.toString(QStringLiteral("MMyyyy")) != c.competencia) {
        ui().error(msgDataCompetenciaAtiva(c.competencia));
        return false;
    }
    if (avisarDataFechada(data, QStringLiteral("A data do estorno "), kMsgEstornoEnviadoTCE, c.dataProcessamento,
                          c.dataEnvioTCE))
        return false;
    if (dataParcela.isValid() && data < dataParcela) {
        ui().error(regras::msgEstornoAntesLiquidacao(dataParcela));
        return false;
    }
    return true;
}

void abrirListaEstornosLiquidacao(db::Dataset& lista, const ContextoLiquidacao& c)
{
    // The same dataset is reused for each refresh, so the old result and parameters go before the
    // new command is set.
    lista.close();
    lista.clearParams();
    lista.setCommandText(QStringLiteral(R"(
select * from TBESTORNOLIQ where MMAA = :mmaa and EMPENHO > :base and EMPENHO < :teto
 order by EMPENHO, PARCELA, DATA)"));
    lista.setParam(QStringLiteral("mmaa"), c.competencia);
    lista.setParam(QStringLiteral("base"), qint64(c.grupo) * 1000000);
    lista.setParam(QStringLiteral("teto"), qint64(c.grupo + 1) * 1000000);
    lista.open();
    // Labels and visibility are set after open, when the fields of the result exist. Each name is
    // looked up first, so a column absent from the result is passed over.
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CODIGO", "Código"},   {"EMPENHO", "Empenho"}, {"ORGAO", "Órgão"},    {"LIQUIDACAO", "Liquidação"},
                   {"PARCELA", "Parcela"}, {"DATA", "Data"},       {"VALOR", "Valor R$"}, {"MOTIVO", "Motivo"}};
    for (const auto& r : rotulos)
        if (lista.fieldIndex(QString::fromLatin1(r.campo)) >= 0)
            lista.field(QString::fromLatin1(r.campo)).setLabel(QString::fromUtf8(r.rotulo));
    for (const char* oculta : {"MMAA", "DATACAD", "OPERADOR"})
        if (lista.fieldIndex(QString::fromLatin1(oculta)) >= 0)
            lista.field(QString::fromLatin1(oculta)).setVisible(false);
}

} // namespace tavrin
