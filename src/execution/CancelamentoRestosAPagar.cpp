// The cancellations of restos a pagar: the balances a cancellation may take,
// its save, the commitment it is chosen by and its delete.
#include "execution/RestosAPagar.h"
#include "execution/RestosAPagarComum.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/CamposGravacao.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QStringList>

namespace tavrin {

namespace {

// Columns are read by position in saldosCancelamento, so their order matters. The text must stay a
// plain select on one table with nothing after the where clause, because " with lock" is appended
// to it inside a save.
const QString kSqlRP = QStringLiteral("select coalesce(VALOR_RP_P, 0), coalesce(VALOR_RP_NP, 0), ORGAO from "
                                      "TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
// The sum without a group by gives one row even when nothing matches, and coalesce turns its null
// into 0, so a commitment with no liquidation simply subtracts nothing.
const QString kSqlLiquidadoRP =
    QStringLiteral("select coalesce(sum(VALOR), 0) from TBLIQUIDACAO_RP where EMPENHO = :nemp and ANO = :ano");
// Run twice for each balance, with "S" and with "N", because each kind of cancellation reduces a
// different part of the row.
const QString kSqlCanceladoRP = QStringLiteral(
    "select coalesce(sum(VALOR), 0) from TBCANCEL_RESTOS where LIQUIDADO = :liq and NEMP = :nemp and ANO = :ano");
// Payments of restos a pagar less their reversals.
const QString kSqlPagoRP = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end), 0)
  from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP = :nemp and ANO_RP = :ano)");
// Gives 1 on an empty table. Reading it reserves nothing: two transactions can get the same
// number, which is why gravarCancelamento retries when the key refuses the insert.
const QString kSqlProximoEstorno = QStringLiteral("select coalesce(max(NUMERO_EST), 0) + 1 from TBCANCEL_RESTOS");
const QString kSqlInserirCancelamento = QStringLiteral(R"(
insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, LIQUIDADO_EXRC, VALOR, HISTORICO, MMAA,
                             DATACAD, OPERADOR)
values (:numero, :nemp, :ano, :orgao, :data, :liq, :exrc, :valor, :historico, :mmaa, :hoje, :operador))");
const QString kSqlDataCadCancelamento =
    QStringLiteral("select DATACAD from TBCANCEL_RESTOS where NUMERO_EST = :numero");
const QString kSqlExcluirCancelamento = QStringLiteral("delete from TBCANCEL_RESTOS where NUMERO_EST = :numero");

} // namespace

// Works out the balances from the row's two opening amounts less what was liquidated, paid and
// cancelled since. With a transaction, the row lock and all four sums belong to it; without one,
// nothing is locked and the result is only good for display and early tests. When the commitment
// has no row, the SaldosRP comes back as constructed, without encontrado being set.
SaldosRP saldosCancelamento(db::Database& banco, int nemp, const QString& ano, db::Transaction* t)
{
    SaldosRP s;
    const db::Params chave{{"nemp", nemp}, {"ano", ano}};
    db::Query q(banco, t);
    // Inside a save the row is locked, so two cancellations of one commitment
    // at once are tested one after the other.
    q.setSql(t ? kSqlRP + QStringLiteral(" with lock") : kSqlRP);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof())
        return s;
    s.encontrado = true;
    const Currency rpP = q.field(0).asCurrency();
    const Currency rpNP = q.field(1).asCurrency();
    s.orgao = q.field(2).asString().trimmed();
    q.close();
    // Every sum receives the same t as the locked read, so inside a save the figures come from the
    // transaction that will write the cancellation.
    auto soma = [&](const QString& sql, db::Params p) { return banco.value(sql, p, t).asCurrency(); };
    const Currency liquidado = soma(kSqlLiquidadoRP, chave);
    const Currency pago = soma(kSqlPagoRP, chave);
    db::Params s1 = chave, n1 = chave;
    s1.push_back({QStringLiteral("liq"), QStringLiteral("S")});
    n1.push_back({QStringLiteral("liq"), QStringLiteral("N")});
    const Currency cancS = soma(kSqlCanceladoRP, s1);
    const Currency cancN = soma(kSqlCanceladoRP, n1);
    // A liquidation of this year moves its amount from the not-processed to
    // the processed part; a payment leaves the processed part.
    s.processado = rpP + liquidado - pago - cancS;
    // With 100 processed, 500 not processed, 200 liquidated, 150 paid, 50 cancelled as "S" and 100
    // as "N", the processed part is 100 + 200 - 150 - 50 = 100 and the other 500 - 200 - 100 =
    // 200. The liquidated amount drops out of their total, 300.
    s.naoProcessado = rpNP - liquidado - cancN;
    s.restante = s.processado + s.naoProcessado;
    return s;
}

// Tests the amount against the total of both parts only; the limit of the chosen part is applied
// later, by gravarCancelamento. Zero and negative amounts are refused, and an amount equal to the
// balance passes.
bool conferirValorCancelamento(const SaldosRP& s, Currency valor)
{
    if (!(valor > Currency())) {
        ui().warning(kMsgInformeValorEstorno);
        return false;
    }
    if (valor > s.restante) {
        ui().warning(QStringLiteral("O valor R$") + valor.format() +
                     QStringLiteral(" do cancelamento é superior ao valor R$") + s.restante.format() +
                     QStringLiteral(" do total de restos a pagar!"));
        return false;
    }
    return true;
}

// The inner call passes the competencia text and so reaches the other overload, which does the
// comparison; this one adds the message.
bool dataNaCompetencia(const QDate& data, const ContextoRP& c)
{
    if (dataNaCompetencia(data, c.competencia))
        return true;
    ui().error(QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: ") + c.competencia);
    return false;
}

namespace {

// The limit of the chosen part; the cap message when the value is above it.
bool acimaDoLimite(const SaldosRP& s, CancelamentoRP& c)
{
    // Never more than what remains of the whole row, whichever part is chosen.
    Currency limite = c.liquidado ? s.processado : s.naoProcessado;
    // One part can be negative and pull the total below the other. With 300 processed and -50 not
    // processed, 250 remains, so a processed cancellation is limited to 250.
    if (limite > s.restante)
        limite = s.restante;
    if (!(c.valor > limite))
        return false;
    ui().warning((c.liquidado ? QStringLiteral("O valor dos Restos a Pagar Processados R$")
                              : QStringLiteral("O valor dos Restos a Pagar Não Processados R$")) +
                 limite.format() + QStringLiteral(" é inferior ao que está sendo CANCELADO!"));
    // The caller's own amount is lowered to the limit, so a second attempt starts from a value
    // that fits. A negative limit becomes zero, although the message shows the limit as
    // calculated.
    c.valor = limite < Currency() ? Currency() : limite;
    return true;
}

} // namespace

// Returns the number written, or nullopt when the save was refused, declined or ran out of tries.
// c is not const because a value above the limit is lowered in it. depoisDoNumero runs in the same
// transaction after the insert and can run again on a retry, so it should do its work through the
// transaction it receives and keep no effects outside it.
std::optional<int> gravarCancelamento(db::Database& banco, const ContextoRP& ctx, CancelamentoRP& c,
                                      const std::function<void(db::Transaction&)>& depoisDoNumero)
{
    // This first read takes no lock. It lets an excessive value be refused before the user is
    // asked anything; the decisive test is repeated inside the transaction.
    const SaldosRP saldos = saldosCancelamento(banco, c.nemp, c.ano);
    if (acimaDoLimite(saldos, c))
        return std::nullopt;
    // The save rules of TBCANCEL_RESTOS over the row as it would be
    // written, each refusal with its message, then the completeness one.
    const db::Params campos{
        {QStringLiteral("NEMP"), c.nemp},
        {QStringLiteral("ANO"), c.ano},
        {QStringLiteral("ORGAO"), saldos.orgao},
        {QStringLiteral("DATA"), c.data.isValid() ? db::Value(c.data) : db::Value::null()},
        {QStringLiteral("LIQUIDADO"), QString::fromLatin1(c.liquidado ? "S" : "N")},
        {QStringLiteral("LIQUIDADO_EXRC"), QString::fromLatin1(c.liquidado && c.liquidadoExercicio ? "S" : "N")},
        {QStringLiteral("VALOR"), c.valor},
        {QStringLiteral("HISTORICO"), c.historico}};
    // The last value is the number in the first two characters of the competencia, so a text
    // starting with "03" gives 3.
    const regras::ContextoRegra contexto{banco, nullptr, ctx.exercicio(), ctx.competencia.left(2).toInt()};
    const auto falhas = regras::falhasRegras(regras::regrasExecucao(), QStringLiteral("TBCANCEL_RESTOS"), contexto,
                                             regras::LinhaRegra(campos));
    // Every broken rule is shown, not just the first, and the general message below follows them.
    for (const regras::FalhaRegra& f : falhas)
        ui().warning(f.mensagem);
    // These tests stand beside the rules, so a missing commitment number, a year not four
    // characters long or an invalid date stops the save even when no rule fails.
    if (!falhas.empty() || c.nemp <= 0 || c.ano.size() != 4 || !c.data.isValid()) {
        ui().warning(kMsgInformacoesInvalidas);
        return std::nullopt;
    }
    if (!dataNaCompetencia(c.data, ctx))
        return std::nullopt;
    // The question comes before the transaction starts, so no row stays locked while the dialog
    // waits for an answer.
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return std::nullopt;

    // The number is taken and the row written in one transaction; when another
    // workstation took the same number meanwhile, the key refuses the insert
    // and the next number is tried. The balance is read again inside, so two
    // cancellations at once cannot pass the limit together.
    int tomado = 0; // the number another workstation kept taking
    // numero and acima are declared inside the loop so that each try starts clean, while tomado
    // outlives the tries to feed the final message.
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        int numero = 0;
        bool acima = false;
        try {
            banco.atomically([&](db::Transaction& t) {
                // Passing the transaction locks the commitment's row. A second cancellation of the
                // same commitment waits or conflicts here instead of testing a balance about to
                // change.
                const SaldosRP s = saldosCancelamento(banco, c.nemp, c.ano, &t);
                // Same limit as acimaDoLimite, but only a flag is set, because a message box here
                // would hold the lock until it was closed. The return leaves the lambda, not the
                // function, and nothing has been written by then.
                if (c.valor > (c.liquidado ? s.processado : s.naoProcessado) || c.valor > s.restante) {
                    acima = true;
                    return;
                }
                numero = banco.value(kSqlProximoEstorno, {}, &t).asInt();
                banco.execute(kSqlInserirCancelamento,
                              {{"numero", numero},
                               {"nemp", c.nemp},
                               {"ano", c.ano},
                               {"orgao", s.orgao},
                               {"data", c.data},
                               {"liq", QString::fromLatin1(c.liquidado ? "S" : "N")},
                               {"exrc", QString::fromLatin1(c.liquidado && c.liquidadoExercicio ? "S" : "N")},
                               {"valor", c.valor},
                               {"historico", c.historico},
                               {"mmaa", ctx.competencia},
                               {"hoje", ctx.hoje},
                               {"operador", ctx.cpfOperador}},
                              &t);
                if (depoisDoNumero)
                    depoisDoNumero(t);
            });
        } catch (const db::DbError& e) {
            // Only a duplicate key and the two kinds of conflict lead to another try, since
            // another workstation's work can cause them. Any other database error goes on to the
            // caller.
            if (e.isUniqueKey() || e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict)) {
                // A conflict may come before a number was taken (the
                // balance read under another workstation's lock).
                if (numero)
                    tomado = numero;
                continue;
            }
            throw;
        }
        if (acima) {
            // Reads the balance again after the transaction, so the message and the lowered value
            // reflect what the other workstation left.
            SaldosRP atual = saldosCancelamento(banco, c.nemp, c.ano);
            acimaDoLimite(atual, c);
            return std::nullopt;
        }
        return numero;
    }
    // Every try may have met another workstation's lock before taking a
    // number: then no number is to blame.
    if (tomado)
        ui().error(QStringLiteral("O Número de Estorno: ") + QString::number(tomado) +
                   QStringLiteral(" já está cadastrado no Sistema..."));
    else
        ui().error(db::kMsgTempoEsperaEsgotado);
    return std::nullopt;
}

namespace {

// The left join keeps a commitment whose supplier is not registered; its supplier columns then
// come back null, which escolherEmpenhoCancelamento detects through CODIGO.
const QString kSqlEmpenhoCancelamento = QStringLiteral(R"(
select r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.FONTE, r.ORGAO, r.HISTORICO, f.NOME, f.CPFCNPJ,
       f.TIPOCREDOR, f.CODIGO
  from TBRESTOSAPG r left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where r.NEMP = :nemp and r.ANO = :ano)");

// Each 9 in the mask takes the next digit and other characters are copied, so "12345678909" with
// "999.999.999-99" gives "123.456.789-09". It stops when the digits run out: "123" stays "123",
// with no trailing dot. Digits beyond the mask are dropped.
QString comMascara(const QString& digitos, const QString& mascara)
{
    QString r;
    int i = 0;
    for (QChar m : mascara) {
        if (i >= digitos.size())
            break;
        r += m == u'9' ? digitos.at(i++) : m;
    }
    return r;
}

} // namespace

QString msgRestoNaoCadastrado(const QString& nemp, const QString& ano)
{
    return QStringLiteral("Empenho de Nº: ") + nemp + QStringLiteral(" do Ano: ") + ano +
           QStringLiteral(" não está Cadastrado em Restos a Pagar!");
}

// Fills what the screen shows for the chosen commitment. When it is not found, the error is shown
// and the result carries only the notice in historicoEmpenho, so callers must check encontrado
// before using the balances.
InfoCancelamentoRP escolherEmpenhoCancelamento(db::Database& banco, int nemp, const QString& ano)
{
    InfoCancelamentoRP info;
    db::Query q(banco);
    q.setSql(kSqlEmpenhoCancelamento);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof()) {
        ui().error(msgRestoNaoCadastrado(QString::number(nemp), ano));
        info.historicoEmpenho = QStringLiteral("EMPENHO NÃO LOCALIZADO...");
        return info;
    }
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    info.encontrado = true;
    info.programaTrabalho =
        QStringList{t("FUNCAO"), t("SUBFUNCAO"), t("PROGRAMA"), t("ACAO"), t("NDESP")}.join(QStringLiteral(" - "));
    info.fonte = t("FONTE");
    info.orgao = t("ORGAO");
    info.historicoEmpenho = q.field(QStringLiteral("HISTORICO")).asString();
    if (q.field(QStringLiteral("CODIGO")).isNull()) {
        info.favorecido = info.documento = QStringLiteral("FORNECEDOR NÃO ENCONTRADO!");
        info.rotuloDocumento = QStringLiteral("C.P.F / C.N.P.J");
    } else {
        info.favorecido = t("NOME");
        // TIPOCREDOR "1" is an individual, its CPF in characters 4 to 14.
        const QString doc = t("CPFCNPJ");
        if (documentoCpf(t("TIPOCREDOR"))) {
            info.rotuloDocumento = QStringLiteral("C.P.F");
            // mid(3, 11) skips the three leading characters: "00012345678909" becomes
            // "12345678909" before masking.
            info.documento = comMascara(doc.mid(3, 11), QStringLiteral("999.999.999-99"));
        } else {
            info.rotuloDocumento = QStringLiteral("C.N.P.J");
            info.documento = comMascara(doc, QStringLiteral("99.999.999/9999-99"));
        }
    }
    q.close();
    info.saldos = saldosCancelamento(banco, nemp, ano);
    // Proposes the part to cancel from the balances just read, so it must come after them.
    info.liquidado = info.saldos.liquidadoPorPadrao();
    return info;
}

// The registration date is tested before the question, so the user is not asked to confirm a
// deletion that would be refused. A database error while deleting becomes a message and false
// instead of reaching the caller.
bool excluirCancelamento(db::Database& banco, const ContextoRP& c, int numero)
{
    if (restosapagar::refusaExclusaoForaDoDia(banco.value(kSqlDataCadCancelamento, {{"numero", numero}}).asDate(), c))
        return false;
    if (!ui().question(kCaptionAtencao, kMsgConfirmarDelecao))
        return false;
    try {
        banco.atomically([&](db::Transaction& t) { banco.execute(kSqlExcluirCancelamento, {{"numero", numero}}, &t); });
    } catch (const db::DbError&) {
        ui().error(kMsgNaoExcluiCancelamento, kCaptionAtencao);
        return false;
    }
    return true;
}

// A forecast for display. gravarCancelamento reads the number again when saving, so the one
// written can differ if another cancellation was saved meanwhile.
int previsaoNumeroCancelamento(db::Database& banco)
{
    return banco.value(kSqlProximoEstorno).asInt();
}

} // namespace tavrin
