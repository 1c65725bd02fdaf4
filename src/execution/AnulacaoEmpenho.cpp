/*
 * Records, alters, lists and deletes annulments of budget commitments. A form picks the commitment
 * and validates date and value through the field-exit functions; saving repeats those checks,
 * applies the table's save rules and asks for confirmation before writing. A new annulment is
 * inserted under a lock on its commitment, with the balances read again, so concurrent annulments
 * cannot exceed them. Deleting gives the amount back to the commitment, so the appropriation must
 * still have room for it; that is checked before the question and again under a lock. Most
 * refusals are shown to the operator here and reported to the caller as false or an empty result.
 */
#include "execution/AnulacaoEmpenho.h"
#include "execution/Gravacao.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/Funcoes.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/DbError.h"
#include "execution/ConsultarEmpenho.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "kit/CampoRecusado.h"
#include "planning/SaldoDotacao.h"
#include "core/Mensagens.h"

namespace tavrin {

namespace {

// The bounds are exclusive, so for group 2 the commitment must lie between 2000001 and 2999999.
// Commitments of later months are left out.
const QString kSqlEmpenhoDoGrupo = QStringLiteral(R"(
select NEMP from TBEMPENHO where NEMP = :nemp and NEMP > :base and NEMP < :teto and MMAA <= :mmaa)");

// Both balances in one read; inside the save it runs after the lock below.
const QString kSqlSaldos = QStringLiteral(R"(
select e.VALOR,
       (select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c
         where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1) PAGO,
       (select sum(l.VALOR) from TBLIQUIDACAO l where l.EMPENHO = e.NEMP) LIQUIDADO,
       (select sum(x.VALOR) from TBESTORNOLIQ x where x.EMPENHO = e.NEMP) ESTORNADO,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) ANULADO
  from TBEMPENHO e where e.NEMP = :nemp)");

// Two annulments of one commitment queue here, so the second reads the
// balances with the first already in them.
const QString kSqlTravarEmpenhoAnulacao = QStringLiteral(R"(select NEMP from TBEMPENHO where NEMP = :nemp with lock)");

// Finds the highest code in the group's own range, so each group numbers its annulments
// independently.
const QString kSqlMaiorCodigoAnulacao =
    QStringLiteral(R"(select max(CODIGO) from TBESTORNOEMP where CODIGO > :base and CODIGO < :teto)");

const QString kSqlInserirAnulacao = QStringLiteral(R"(
insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, LIQUIDADO, MMAA, DATACAD, OPERADOR,
                          NOME_EMITENTE, TIPO_MOTIVO)
values (:CODIGO, :EMPENHO, :ORGAO, :ANO, :DATA, :VALOR, :MOTIVO, :LIQUIDADO, :MMAA, :DATACAD, :OPERADOR,
        :NOME_EMITENTE, :TIPO_MOTIVO))");

// An alteration changes only the reason, its kind and the liquidated mark.
const QString kSqlAlterarAnulacao = QStringLiteral(R"(
update TBESTORNOEMP set MOTIVO = :MOTIVO, TIPO_MOTIVO = :TIPO_MOTIVO, LIQUIDADO = :LIQUIDADO, OPERADOR = :OPERADOR,
       NOME_EMITENTE = :NOME_EMITENTE
 where CODIGO = :CODIGO)");

const QString kSqlLerAnulacao = QStringLiteral(R"(select * from TBESTORNOEMP where CODIGO = :codigo)");
const QString kSqlExcluirUmaAnulacao = QStringLiteral(R"(delete from TBESTORNOEMP where CODIGO = :codigo)");

// Names all eight key columns so that exactly the affected appropriation is held and others stay
// free.
const QString kSqlTravarDotacaoAnulacao = QStringLiteral(R"(
select ANOLOA from TBLOADESPESAS
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte
  with lock)");

qint64 base(int grupo)
{
    // Each group owns a block of a million numbers: group 3 starts at 3000000. The widening comes
    // before the multiplication, so the product cannot overflow an int.
    return qint64(grupo) * 1000000;
}

Currency moeda(const db::Query& q, const char* campo)
{
    const db::Value v = q.field(QString::fromLatin1(campo));
    // An SQL sum over no rows is null, which here means that nothing was paid, liquidated or
    // annulled yet.
    return v.isNull() ? Currency() : v.asCurrency();
}

// Gives what is left to pay and what is left to liquidate. With 1000 committed, 300 paid, 500
// liquidated, 100 of that reversed and 200 already annulled, they are 1000 - 300 - 200 = 500 and
// 1000 - (500 - 100) - 200 = 400. An unknown commitment gives default balances.
SaldosAnulacao lerSaldos(db::Database& banco, int nemp, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(kSqlSaldos);
    q.bind(QStringLiteral("nemp"), nemp);
    q.open();
    if (q.isEmpty())
        return {};
    const Currency valor = moeda(q, "VALOR"), anulado = moeda(q, "ANULADO");
    return {(valor - moeda(q, "PAGO") - anulado).rounded(2),
            (valor - (moeda(q, "LIQUIDADO") - moeda(q, "ESTORNADO")) - anulado).rounded(2)};
}

// One list serves the insert, the alteration and the save rules, so the names must match both the
// placeholders and the column names that the rules look up. An empty issuer name is stored as
// null.
db::Params parametros(const AnulacaoEmpenho& a)
{
    return {{"CODIGO", a.CODIGO},
            {"EMPENHO", a.EMPENHO},
            {"ORGAO", a.ORGAO},
            {"ANO", a.ANO},
            {"DATA", a.DATA},
            {"VALOR", a.VALOR},
            {"MOTIVO", a.MOTIVO},
            {"LIQUIDADO", a.LIQUIDADO},
            {"MMAA", a.MMAA},
            {"DATACAD", a.DATACAD},
            {"OPERADOR", a.OPERADOR},
            {"NOME_EMITENTE", a.NOME_EMITENTE.isEmpty() ? db::Value() : db::Value(a.NOME_EMITENTE)},
            {"TIPO_MOTIVO", a.TIPO_MOTIVO}};
}

// The names must match the placeholders of kSqlTravarDotacaoAnulacao.
db::Params chaveDotacaoAnulacao(const Empenho& e)
{
    return {{"ano", e.ANOLOA},        {"orgao", e.ORGAO}, {"funcao", e.FUNCAO}, {"subfuncao", e.SUBFUNCAO},
            {"programa", e.PROGRAMA}, {"acao", e.ACAO},   {"ndesp", e.NDESP},   {"fonte", e.FONTE}};
}

Currency saldoAnualDotacao(db::Database& banco, const Empenho& e, const ContextoAnulacao& c, db::Transaction* t)
{
    // December is passed as the month, for example "122024", so the balance is that of the whole
    // year and not of the current month.
    return SaldoDotacao(banco, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
                        QStringLiteral("12") + c.ano(), QString(), t);
}

// What the save checks beyond the row's rules: a new annulment's
// commitment of the work group, within both balances, and its date as
// leaving the field holds it to the session's dates (their messages shown).
bool inclusaoValida(const AnulacaoEmpenho& a, const std::optional<Empenho>& e, const SaldosAnulacao& s,
                    const ContextoAnulacao& c)
{
    // The date check stands first in the return, so its message appears even when the commitment
    // or value has failed already. It gets an empty commitment date, which skips that comparison;
    // the save rules make it later.
    bool ok = e.has_value() && a.VALOR <= s.aLiquidar && a.VALOR <= s.aPagar;
    return sairDataAnulacao(a.DATA, QDate(), c) && ok;
}

// The save rules of TBESTORNOEMP over the row as it would be written: the
// first refusal shown (the commitment's date as its field's exit shows it),
// false then.
bool regrasAnulacaoAceitas(db::Database& banco, const AnulacaoEmpenho& a, const ContextoAnulacao& c)
{
    db::Params campos = parametros(a);
    // A new annulment gets its code when it is stored.
    for (auto& [coluna, valor] : campos)
        if (coluna == u"CODIGO" && a.CODIGO <= 0)
            valor = db::Value::null();
    // The competence holds month and year, so "032024" gives month 3.
    regras::ContextoRegra contexto{banco, nullptr, c.ano().toInt(), c.competencia.left(2).toInt()};
    contexto.grupoTrabalho = QString::number(c.grupo);
    const auto falha = regras::conferirRegras(regras::regrasExecucao(), QStringLiteral("TBESTORNOEMP"), contexto,
                                              regras::LinhaRegra(campos));
    if (!falha)
        return true;
    // This rule gets the error box that sairDataAnulacao() uses for the same fault, while the
    // others get a warning.
    if (falha->regra == u"anulacao.data-do-empenho")
        ui().error(falha->mensagem);
    else
        ui().warning(falha->mensagem, kCaptionSistema);
    return false;
}

// Saldo is kept apart from Erro because the caller answers it with the fresh balances and not with
// a general failure message.
enum class FimGravacao { Gravado, Saldo, Erro };

// Each attempt is a complete transaction: lock, read the balances, check, take the next code,
// insert. A lost race over the code starts again from the lock, so every attempt works with
// current figures.
FimGravacao inserir(db::Database& banco, AnulacaoEmpenho& a, const ContextoAnulacao& c)
{
    FimGravacao fim = FimGravacao::Erro;
    for (int tentativa = 0;; ++tentativa) {
        try {
            banco.atomically([&](db::Transaction& t) {
                // The lock has to come before the balances are read, or two annulments could both
                // see the same amount free.
                banco.value(kSqlTravarEmpenhoAnulacao, {{"nemp", a.EMPENHO}}, &t);
                const SaldosAnulacao s = lerSaldos(banco, a.EMPENHO, &t);
                // Leaving the lambda here ends the transaction with nothing inserted; fim carries
                // the reason out.
                if (a.VALOR > s.aPagar || a.VALOR > s.aLiquidar) {
                    fim = FimGravacao::Saldo;
                    return;
                }
                const db::Value maior =
                    banco.value(kSqlMaiorCodigoAnulacao, {{"base", base(c.grupo)}, {"teto", base(c.grupo + 1)}}, &t);
                // The first annulment of group 2 gets 2000001; after 2000417 comes 2000418. The
                // upper bound of the query keeps the next group's codes out of the maximum.
                a.CODIGO = int(maior.isNull() ? base(c.grupo) + 1 : maior.asInteger() + 1);
                banco.execute(kSqlInserirAnulacao, parametros(a), &t);
                fim = FimGravacao::Gravado;
            });
            return fim;
        } catch (const db::DbError& err) {
            // The code was not stored, so the caller's record goes back to being new.
            a.CODIGO = 0;
            // Only a lost race is worth another attempt. The count starts at 0, so a limit of 3
            // would allow four attempts in all.
            if (!perdeuCorrida(err) || tentativa >= kMaxTentativas)
                return FimGravacao::Erro;
        }
    }
}

} // namespace

QString msgAnulacaoSemSaldoDotacao(const Currency& saldo, const Currency& valor)
{
    return QStringLiteral("Não é possível excluir esta Anulação. O saldo da dotação (R$ ") + saldo.format(u"#,##0.00") +
           QStringLiteral(") é menor que o valor da anulação (R$ ") + valor.format(u"#,##0.00") + QStringLiteral(").");
}

ContextoAnulacao ContextoAnulacao::atual()
{
    const auto& x = ctx();
    // The values are matched to the struct's fields by position, so the order here must follow its
    // declaration.
    return {x.CompetenciaAtual, x.GrupoTrabalho, x.CpfOperador,      x.NomeOperador,
            x.DataSessao,       x.DataEnvioTCE,  x.DataProcessamento};
}

bool anulacaoPermitidaNivel(int nivel)
{
    // Level 4 is the one that may not annul, and it is told so here.
    if (nivel != 4)
        return true;
    ui().warning(kMsgNivelSemAnulacao, kCaptionSistema);
    return false;
}

// The first query settles whether the commitment belongs to the group and is not from a later
// month; only then is the full record read. Both refusals look the same to the caller: no value.
std::optional<Empenho> empenhoParaAnulacao(db::Database& banco, int nemp, const ContextoAnulacao& c)
{
    // MMAA compared as text, as stored: a year database holds one year.
    const db::Value achado =
        banco.value(kSqlEmpenhoDoGrupo,
                    {{"nemp", nemp}, {"base", base(c.grupo)}, {"teto", base(c.grupo + 1)}, {"mmaa", c.competencia}});
    if (achado.isNull())
        return std::nullopt;
    return lerEmpenho(banco, nemp);
}

SaldosAnulacao saldosAnulacao(db::Database& banco, int nemp)
{
    return lerSaldos(banco, nemp, nullptr);
}

// Decides by the expense element of the commitment; escolherEmpenhoAnulacao() uses the answer to
// preset the liquidated mark.
bool anulacaoDeFolha(const Empenho& e)
{
    static const QStringList folha{"01", "03", "04", "05", "11", "16", "34"};
    return folha.contains(e.elemento());
}

// Fills the record from the chosen commitment and hands out its balances. On failure saldos is
// left as it was, so the caller should use it only when a commitment comes back.
std::optional<Empenho> escolherEmpenhoAnulacao(db::Database& banco, AnulacaoEmpenho& a, bool inclusao,
                                               const ContextoAnulacao& c, SaldosAnulacao& saldos)
{
    if (a.EMPENHO <= 0) {
        ui().warning(kMsgInformeEmpenho, kCaptionSistema);
        return std::nullopt;
    }
    auto e = empenhoParaAnulacao(banco, a.EMPENHO, c);
    if (!e) {
        ui().warning(kMsgEmpenhoForaDoGrupo, kCaptionSistema);
        // Cleared so that a refused number does not linger in the record.
        a.EMPENHO = 0;
        return std::nullopt;
    }
    // For the other elements the mark keeps the value it had.
    if (anulacaoDeFolha(*e))
        a.LIQUIDADO = QStringLiteral("S");
    a.ORGAO = e->ORGAO;
    // An alteration keeps the reason already written.
    if (inclusao)
        a.MOTIVO = kMotivoAnulacaoInicial;
    saldos = saldosAnulacao(banco, a.EMPENHO);
    return e;
}

// Shows the first refusal and stops, so one date gives one message at most. The validity test must
// lead, since the later comparisons need a real date.
bool sairDataAnulacao(const QDate& data, const QDate& dataEmpenho, const ContextoAnulacao& c)
{
    if (!data.isValid()) {
        ui().error(kMsgDataAnulacaoInvalida);
        return false;
    }
    // Compared as text in month-year form: 15 March 2024 gives "032024", which must equal the
    // session's competence.
    if (data.toString(QStringLiteral("MMyyyy")) != c.competencia) {
        ui().warning(kMsgDataAnulacaoCompetencia, kCaptionSistema);
        return false;
    }
    // A true result means that the date falls in a closed period and the operator has been told.
    if (avisarDataFechada(data, QStringLiteral("A data do estorno "), kMsgAnulacaoEnviadaTCE, c.dataProcessamento,
                          c.dataEnvioTCE))
        return false;
    // The same day as the commitment is accepted. A caller without a commitment date passes an
    // invalid one and skips this test.
    if (dataEmpenho.isValid() && dataEmpenho > data) {
        ui().error(kMsgAnulacaoAntesEmpenho);
        return false;
    }
    return true;
}

// Corrects the value as well as refusing it. With 500 to pay and 400 to liquidate, 600 is cut to
// 500, while 450 is cleared to zero. The function returns after the first correction, so a value
// cut to 500 meets the second limit only at the next call.
bool sairValorAnulacao(AnulacaoEmpenho& a, const SaldosAnulacao& saldos)
{
    if (a.VALOR > saldos.aPagar) {
        ui().error(kMsgAnulacaoSaldoPagar);
        a.VALOR = saldos.aPagar;
        return false;
    }
    if (a.VALOR > saldos.aLiquidar) {
        ui().error(kMsgAnulacaoSaldoLiquidar);
        a.VALOR = Currency();
        return false;
    }
    return true;
}

// Saves a new annulment or alters an existing one. Confirmation is asked after all the checks, and
// no transaction is open while a question waits.
bool gravarAnulacao(db::Database& banco, AnulacaoEmpenho& a, bool inclusao, const ContextoAnulacao& c)
{
    std::optional<Empenho> e;
    SaldosAnulacao saldos;
    // An alteration does not change value or commitment, so it needs no balances.
    if (inclusao && a.EMPENHO > 0) {
        e = empenhoParaAnulacao(banco, a.EMPENHO, c);
        if (e)
            saldos = saldosAnulacao(banco, a.EMPENHO);
    }
    // An invalid date short-circuits the rest, so the operator sees just the general message and
    // not the date's own.
    if (inclusao && (!a.DATA.isValid() || !inclusaoValida(a, e, saldos, c))) {
        ui().warning(kMsgInformacoesInvalidas, kCaptionSistema);
        return false;
    }
    // Only an alteration can reach this with an invalid date; for a new annulment the test above
    // has already returned.
    if (!a.DATA.isValid()) {
        ui().warning(msgCampoRecusado(QStringLiteral("Data da Anulação")), kCaptionSistema);
        return false;
    }
    if (!regrasAnulacaoAceitas(banco, a, c))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    // The issuer's name is cut to its first 15 characters.
    a.NOME_EMITENTE = c.nomeOperador.left(15);
    a.OPERADOR = c.cpfOperador;
    // The registration date, month and year are set further down for new records only, so an
    // alteration keeps the stored ones.
    if (!inclusao) {
        try {
            banco.atomically([&](db::Transaction& t) { banco.execute(kSqlAlterarAnulacao, parametros(a), &t); });
            return true;
        } catch (const db::DbError&) {
            ui().error(kMsgErroGravacaoAnulacao);
            return false;
        }
    }
    // excluirAnulacao() compares this date with the session's, since an annulment can be deleted
    // only on the day it was registered.
    a.DATACAD = QDate::currentDate();
    a.MMAA = c.competencia;
    a.ANO = c.ano();
    switch (inserir(banco, a, c)) {
    case FimGravacao::Gravado:
        return true;
    case FimGravacao::Saldo: {
        // Another workstation used the balance meanwhile: the caps again, on
        // the balances as they are now.
        const SaldosAnulacao agora = saldosAnulacao(banco, a.EMPENHO);
        // Normally this shows which limit was passed and corrects the value in the record. If it
        // now passes, the balance was freed again in between, and the general error below is
        // shown.
        if (!sairValorAnulacao(a, agora))
            return false;
        ui().error(kMsgErroGravacaoAnulacao);
        return false;
    }
    case FimGravacao::Erro:
        break;
    }
    ui().error(kMsgErroGravacaoAnulacao);
    return false;
}

// Builds the query from optional parts. A parameter is set under the same condition that adds its
// placeholder, so a new filter needs both halves.
void abrirListaAnulacoes(db::Dataset& lista, const ContextoAnulacao& c, int nemp, FiltroCredor filtro,
                         const QString& texto)
{
    QString sql = QStringLiteral(R"(
select es.CODIGO, es.EMPENHO, f.NOME, es.VALOR, es.LIQUIDADO
  from TBESTORNOEMP es join TBEMPENHO e on e.NEMP = es.EMPENHO join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where es.MMAA = :mmaa and es.EMPENHO > :base and es.EMPENHO < :teto )");
    if (nemp > 0)
        sql += QStringLiteral("and es.EMPENHO = :nemp ");
    // The clause also brings the ordering, so it has to be appended last.
    const ClausulaFornecedor fornecedor = clausulaFornecedor(filtro, texto, QStringLiteral("order by es.CODIGO"));
    sql += fornecedor.sql;
    lista.close();
    lista.clearParams();
    lista.setCommandText(sql);
    lista.setParam(QStringLiteral("mmaa"), c.competencia);
    lista.setParam(QStringLiteral("base"), base(c.grupo));
    lista.setParam(QStringLiteral("teto"), base(c.grupo + 1));
    if (nemp > 0)
        lista.setParam(QStringLiteral("nemp"), nemp);
    if (filtro != FiltroCredor::Nenhum)
        lista.setParam(QStringLiteral("padrao"), fornecedor.padrao);
    lista.open();
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CODIGO", "Nº Estorno"},
                   {"EMPENHO", "Nº do Empenho"},
                   {"NOME", "Fornecedor"},
                   {"VALOR", "Valor Estornado"},
                   {"LIQUIDADO", "Liquidado (S/N)"}};
    // The field names are plain ASCII, while the captions contain characters such as "º" and need
    // decoding as UTF-8.
    for (const auto& r : rotulos)
        lista.field(QString::fromLatin1(r.campo)).setLabel(QString::fromUtf8(r.rotulo));
}

// Text columns are trimmed, so padding from the database does not reach comparisons or the form.
// An unknown code gives no value.
std::optional<AnulacaoEmpenho> lerAnulacao(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlLerAnulacao);
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto s = [&q](const char* n) { return q.field(QString::fromLatin1(n)).asString().trimmed(); };
    AnulacaoEmpenho a;
    a.CODIGO = codigo;
    a.EMPENHO = q.field(QStringLiteral("EMPENHO")).asInt();
    a.ORGAO = s("ORGAO");
    a.ANO = s("ANO");
    a.DATA = q.field(QStringLiteral("DATA")).asDate();
    a.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    a.MOTIVO = s("MOTIVO");
    a.LIQUIDADO = s("LIQUIDADO");
    a.MMAA = s("MMAA");
    a.DATACAD = q.field(QStringLiteral("DATACAD")).asDate();
    a.OPERADOR = s("OPERADOR");
    a.NOME_EMITENTE = s("NOME_EMITENTE");
    // A row stored without a kind of reason is read as kind 9.
    a.TIPO_MOTIVO =
        q.field(QStringLiteral("TIPO_MOTIVO")).isNull() ? 9 : q.field(QStringLiteral("TIPO_MOTIVO")).asInt();
    return a;
}

// Checks run from the cheapest to the one that needs the appropriation balance, then comes the
// question, then the delete under a lock. An unknown code returns false without a message.
bool excluirAnulacao(db::Database& banco, int codigo, const ContextoAnulacao& c)
{
    const auto a = lerAnulacao(banco, codigo);
    if (!a)
        return false;
    // If no readable sending date is set, the result is invalid and this restriction does not
    // apply. An annulment dated on the sending day itself is refused.
    const QDate envio = QDate::fromString(c.dataEnvioTCE.trimmed(), kFormatoData);
    if (envio.isValid() && a->DATA <= envio) {
        ui().error(kMsgExclusaoAnulacaoTCE);
        return false;
    }
    if (a->DATACAD.toString(kFormatoData) != c.dataSessao) {
        ui().error(msgExclusaoSoNoDia(c.dataSessao));
        return false;
    }
    // If the commitment cannot be read, there is no appropriation to check, and the delete goes
    // ahead without the balance test.
    const auto e = lerEmpenho(banco, a->EMPENHO);
    if (e) {
        const Currency saldo = saldoAnualDotacao(banco, *e, c, nullptr);
        // Deleting returns the amount to the commitment, which consumes credit again: with 80 left
        // in the appropriation, an annulment of 100 cannot go. This early test spares the operator
        // a pointless question; the binding one is made under the lock.
        if (saldo < a->VALOR) {
            ui().error(msgAnulacaoSemSaldoDotacao(saldo, a->VALOR));
            return false;
        }
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecao))
        return false;
    enum class Fim { Excluido, Saldo } fim = Fim::Excluido;
    Currency saldo;
    try {
        banco.atomically([&](db::Transaction& t) {
            if (e) {
                // Held like a commitment save holds it, so a commitment saved
                // meanwhile and this delete cannot both spend the same credit.
                banco.value(kSqlTravarDotacaoAnulacao, chaveDotacaoAnulacao(*e), &t);
                // Read again now that the appropriation is held, because the balance may have
                // changed while the question was open.
                saldo = saldoAnualDotacao(banco, *e, c, &t);
                if (saldo < a->VALOR) {
                    // Leaves before the delete; the result and the balance are carried out through
                    // the outer variables.
                    fim = Fim::Saldo;
                    return;
                }
            }
            banco.execute(kSqlExcluirUmaAnulacao, {{"codigo", codigo}}, &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgAnulacaoComReferencia, kCaptionAtencao);
        return false;
    }
    // The message waits until the transaction has ended, so no row stays locked while the operator
    // reads it.
    if (fim == Fim::Saldo) {
        ui().error(msgAnulacaoSemSaldoDotacao(saldo, a->VALOR));
        return false;
    }
    return true;
}

} // namespace tavrin
