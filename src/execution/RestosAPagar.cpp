/*
 * Saves, alters, deletes, reads and lists the rows of TBRESTOSAPG, balances of commitments made in
 * earlier years. Insert and alteration share conferirEConfirmar, which checks the fields, computes
 * the two inscribed parts, runs the table's save rules and a completeness list, and asks for
 * confirmation only when no column has failed. The RestoAPagar travels by reference and is changed
 * on the way: amounts may be lowered and the inscription recomputed even when the save is then
 * refused. Messages go out through ui(), so a caller of the two saves receives a yes or no and, if
 * it passed a pointer, the column to return to.
 */
#include "execution/RestosAPagar.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagarComum.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"

#include <QStringList>

namespace tavrin {

namespace {

// NEMP and ANO together are the key of the table; the read, alter and delete statements below use
// the same pair.
const QString kSqlExisteRP = QStringLiteral("select count(*) from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
// A new row starts with FONTE_ANT equal to FONTE, the three EXERC_ANT amounts at zero, and DATACAD
// and DATA_INCLUSAO on the same day. Later only DATACAD can be moved, by the alteration.
const QString kSqlInserirRP = QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, FONTE_ANT, SUBELEMENTO,
                         SUBELEMENTO_STN, DETALHE_FT, DATA, TPEMPENHO, TPCRED, FORNECEDOR, HISTORICO, TPMETA,
                         NUMEROOBRA, NUMEROLICI, DIVIDACONSOLIDADA, INSC_SEM_DISPONIB, VALOR_EMP, VALOR_CANC_ANT,
                         VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, VALOR_PG_EXERC_ANT,
                         VALOR_RP_P, VALOR_RP_NP, MMAA, DATACAD, DATA_INCLUSAO, OPERADOR)
values (:nemp, :ano, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :fonte, :subelemento,
        :stn, :detalhe, :data, :tpempenho, :tpcred, :fornecedor, :historico, :tpmeta,
        :obra, :lici, :divida, :semdisp, :emp, :canc, :liq, :pg, 0, 0, 0, :rpp, :rpnp, :mmaa, :hoje, :hoje,
        :operador))");
// The day of insertion; rows of before the column fall back on DATACAD.
const QString kSqlDataCadRP =
    QStringLiteral("select coalesce(DATA_INCLUSAO, DATACAD) from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
const QString kSqlLerRP = QStringLiteral("select * from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");
// Only what the alteration leaves editable.
const QString kSqlAlterarRP = QStringLiteral(R"(
update TBRESTOSAPG
   set ORGAO = :orgao, FUNCAO = :funcao, SUBFUNCAO = :subfuncao, FONTE_ANT = FONTE, SUBELEMENTO = :subelemento,
       SUBELEMENTO_STN = :stn, DETALHE_FT = :detalhe, DATA = :data, TPEMPENHO = :tpempenho, HISTORICO = :historico,
       TPMETA = :tpmeta, NUMEROOBRA = :obra, NUMEROLICI = :lici, DIVIDACONSOLIDADA = :divida,
       INSC_SEM_DISPONIB = :semdisp, DATACAD = coalesce(:datacad, DATACAD), MMAA = coalesce(:mmaa, MMAA),
       OPERADOR = :operador
 where NEMP = :nemp and ANO = :ano)");
const QString kSqlExcluirRP = QStringLiteral("delete from TBRESTOSAPG where NEMP = :nemp and ANO = :ano");

QString simNao(bool sim)
{
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

QString soDataSessao(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Answers true when the deletion is refused, after showing the message; the name of the day
// allowed is the session's date, not the clock's.
bool restosapagar::refusaExclusaoForaDoDia(const QDate& datacad, const ContextoRP& c)
{
    if (datacad == c.dataSessao)
        return false;
    ui().error(
        QStringLiteral("Esse registro não pode ser excluído. \rSó é permitido a exclusão dos registros feitos em ") +
        soDataSessao(c.dataSessao) + QStringLiteral("."));
    return true;
}

namespace {

// The maintenance tab's fields in its order, with their captions.
const char* const kCamposTelaRP[][2] = {
    {"NEMP", "Nº do Empenho*"},
    {"ANO", "Ano*"},
    {"ORGAO", "Orgão*"},
    {"FUNCAO", "Função*"},
    {"SUBFUNCAO", "SubFunção*"},
    {"PROGRAMA", "Programa*"},
    {"ACAO", "Ação*"},
    {"NDESP", "Natureza da Despesa*"},
    {"FONTE", "Fonte*"},
    {"SUBELEMENTO", "Subelemento*"},
    {"SUBELEMENTO_STN", "Subelemento STN*"},
    {"NUMEROOBRA", "Nº Obra"},
    {"NUMEROLICI", "Nº Licitação"},
    {"DIVIDA", "Dívida Consolidada"},
    {"DETALHE_FT", "Detalhe Fonte*"},
    {"DATA", "Data do Empenho*"},
    {"VALOR_EMP", "Valor Empenhado*"},
    {"VALOR_CANC_ANT", "Valor Cancelado*"},
    {"VALOR_LIQ_ANT", "Valor Liquidado*"},
    {"VALOR_PG_ANT", "Valor Pago*"},
    {"FORNECEDOR", "Fornecedor*"},
    {"HISTORICO", "Histórico*"},
    {"DATACAD", "Data de Cadastro"},
};

} // namespace

// Built once from the table above, so the order of that table is the order in which primeiroNaTela
// picks the field to name in a refusal. Moving a line there changes which field the operator is
// sent to first.
const QStringList& camposTelaRP()
{
    static const QStringList campos = [] {
        QStringList l;
        for (const auto& c : kCamposTelaRP)
            l << QString::fromLatin1(c[0]);
        return l;
    }();
    return campos;
}

// Expects the tab's own names, so the debt is DIVIDA here and not DIVIDACONSOLIDADA; an unknown
// name gives an empty caption. The captions hold accented letters and are read as UTF-8, while the
// column names are plain ASCII.
QString rotuloCampoRP(const QString& coluna)
{
    for (const auto& c : kCamposTelaRP)
        if (coluna == QLatin1String(c[0]))
            return QString::fromUtf8(c[1]);
    return {};
}

ContextoRP ContextoRP::atual()
{
    ContextoRP c{ctx().CompetenciaAtual, ctx().UnidadeGestora, ctx().CpfOperador, ctx().VersaoFonte};
    const QDate sessao = QDate::fromString(ctx().DataSessao, QStringLiteral("dd/MM/yyyy"));
    // A session date that cannot be parsed leaves dataSessao at the value the structure gave it,
    // instead of overwriting it with an invalid date.
    if (sessao.isValid())
        c.dataSessao = sessao;
    return c;
}

// Splits what is still unpaid, e - c - p, into the processed part (settled but not paid) and the
// unprocessed rest; both branches add up to that balance. With e 1000, c 100, l 600 and p 200 the
// balance is 700, giving 400 processed and 300 unprocessed.
InscricaoRP calcularInscricao(Currency e, Currency c, Currency l, Currency p)
{
    if (e - c - p >= l - p)
        return {l - p, e - c - l};
    // The cancellation has eaten into the settled amount, so the processed part is limited to the
    // balance. With e 1000, c 500, l 600 and p 200, only 300 remains against 400 settled and
    // unpaid: the result is 300 and zero. A payment above e - c makes the first part negative,
    // which conferirEConfirmar refuses.
    return {e - c - p, Currency()};
}

// The year must be strictly before the current exercise: in 2024, "2023" passes and "2024" is
// refused. Empty or non-numeric text fails the conversion and gets the same message. The
// four-digit length is tested only at the save.
bool anoOrigemValido(const QString& ano, const ContextoRP& c)
{
    bool ok = false;
    const int n = ano.trimmed().toInt(&ok);
    if (ok && n < c.exercicio())
        return true;
    ui().error(kMsgAnoMenorCompetencia);
    return false;
}

// Lowers each amount that exceeds its limit, with one message per correction, and answers false if
// anything was changed. The caller's object keeps the corrected values.
bool conferirValoresAnteriores(RestoAPagar& rp)
{
    bool intacto = true;
    auto corrigir = [&intacto](Currency& campo, Currency limite, const QString& msg) {
        if (campo > limite) {
            ui().error(msg);
            campo = limite;
            intacto = false;
        }
    };
    corrigir(rp.canceladoAnt, rp.empenhado, kMsgCanceladoMaiorEmpenhado);
    corrigir(rp.liquidadoAnt, rp.empenhado, kMsgLiquidadoMaiorEmpenhado);
    // The order matters: the payment is held against the settled amount already corrected above,
    // then against what the cancellation leaves. Committed 1000, cancelled 300, settled 1200 and
    // paid 1100 become settled 1000, then paid 1000, and finally paid 700, with three messages.
    corrigir(rp.pagoAnt, rp.liquidadoAnt, kMsgPagoMaiorLiquidado);
    corrigir(rp.pagoAnt, rp.empenhado - rp.canceladoAnt, kMsgPagoMaiorEmpenhadoCancelado);
    return intacto;
}

// The same four bounds in the same order as conferirValoresAnteriores, but nothing is corrected or
// shown: the first bound broken comes back as its column and message, and nullopt means that all
// hold. A change to a bound has to be made in both places.
std::optional<std::pair<QString, QString>> recusaValoresAnteriores(Currency empenhado, Currency cancelado,
                                                                   Currency liquidado, Currency pago)
{
    if (cancelado > empenhado)
        return std::pair{QStringLiteral("VALOR_CANC_ANT"), kMsgCanceladoMaiorEmpenhado};
    if (liquidado > empenhado)
        return std::pair{QStringLiteral("VALOR_LIQ_ANT"), kMsgLiquidadoMaiorEmpenhado};
    if (pago > liquidado)
        return std::pair{QStringLiteral("VALOR_PG_ANT"), kMsgPagoMaiorLiquidado};
    if (pago > empenhado - cancelado)
        return std::pair{QStringLiteral("VALOR_PG_ANT"), kMsgPagoMaiorEmpenhadoCancelado};
    return std::nullopt;
}

// The element is the fifth and sixth characters of the nature, so "4690710000" yields "71" and
// requires the debt whatever the sub-element is.
bool exigeDividaConsolidada(const QString& ndesp, const QString& subelementoStn)
{
    static const QStringList kDivida{"21", "22", "71", "72", "73", "74", "76", "77"};
    static const QStringList kSemDivida91{"05", "26", "27", "28", "29", "30", "31"};
    const QString elemento = ndesp.mid(4, 2);
    if (kDivida.contains(elemento))
        return true;
    // Element 91 requires the debt except for the national sub-elements listed; an empty
    // sub-element is not in the list, so it counts as requiring it.
    return elemento == QLatin1String("91") && !kSemDivida91.contains(subelementoStn);
}

namespace {

// What the fields' exits check, again for the save (a save started with a
// field still focused judges a value its exit never saw), each with its
// message: the codes in their tables, the national sub-element of the
// nature, the amounts in cents and the earlier amounts within their bounds
// (corrected in place). An alteration checks only what differs from the
// stored row, so a code since retired does not hold up a change of the
// history. The rest is the save rules' (conferirRegrasRP).
bool conferirCamposRP(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, const RestoAPagar* gravado,
                      QStringList& falhas)
{
    bool ok = true;
    auto falhou = [&ok, &falhas](const char* coluna) {
        ok = false;
        falhas << QString::fromLatin1(coluna);
    };
    // Without a stored row, as on insertion, every field counts as changed and is therefore
    // checked.
    const auto mudou = [gravado](const QString RestoAPagar::*campo, const RestoAPagar& r) {
        return !gravado || r.*campo != gravado->*campo;
    };
    const std::tuple<CampoRP, QString RestoAPagar::*, const char*> codigos[] = {
        {CampoRP::Orgao, &RestoAPagar::orgao, "ORGAO"},
        {CampoRP::Funcao, &RestoAPagar::funcao, "FUNCAO"},
        {CampoRP::Subfuncao, &RestoAPagar::subfuncao, "SUBFUNCAO"},
        {CampoRP::Programa, &RestoAPagar::programa, "PROGRAMA"},
        {CampoRP::Acao, &RestoAPagar::acao, "ACAO"},
        {CampoRP::Natureza, &RestoAPagar::ndesp, "NDESP"},
        {CampoRP::Fonte, &RestoAPagar::fonte, "FONTE"}};
    // An empty code is skipped here because the length tests in conferirEConfirmar report it. The
    // lookup stands last in the condition so that it runs only for a code that is filled in and
    // changed.
    for (const auto& [campo, membro, coluna] : codigos)
        if (!(rp.*membro).isEmpty() && mudou(membro, rp) && !conferirCodigoRP(banco, c, campo, rp.*membro))
            falhou(coluna);
    if (!rp.subelementoStn.isEmpty() && mudou(&RestoAPagar::subelementoStn, rp) &&
        !conferirSubelementoStnRP(banco, rp.ndesp, rp.subelementoStn))
        falhou("SUBELEMENTO_STN");
    // In an alteration the amounts were copied back from the stored row just before, so there is
    // nothing typed to judge, and old amounts must not be lowered on the way.
    if (gravado)
        return ok;
    const std::pair<Currency RestoAPagar::*, const char*> valores[] = {{&RestoAPagar::empenhado, "VALOR_EMP"},
                                                                       {&RestoAPagar::canceladoAnt, "VALOR_CANC_ANT"},
                                                                       {&RestoAPagar::liquidadoAnt, "VALOR_LIQ_ANT"},
                                                                       {&RestoAPagar::pagoAnt, "VALOR_PG_ANT"}};
    // Only the first amount with fractions of a cent is kept, in the order of the list, so the
    // operator sees one message even when several amounts are wrong.
    const char* semCentavos = nullptr;
    for (const auto& [membro, coluna] : valores)
        if (!semCentavos && !valorEmCentavos(rp.*membro))
            semCentavos = coluna;
    if (semCentavos) {
        ui().error(kMsgValorCasasDecimais);
        falhou(semCentavos);
        // Leaves before the bounds are tested, so that amounts not yet in whole cents are neither
        // compared nor corrected.
        return ok;
    }
    // This copy shows afterwards which amounts were lowered. Each of them is added to the
    // failures, so a corrected amount stops this save and the operator sees the new value before
    // trying again.
    const RestoAPagar antes = rp;
    if (!conferirValoresAnteriores(rp))
        for (const auto& [membro, coluna] : valores)
            if (rp.*membro != antes.*membro)
                falhou(coluna);
    return ok;
}

// The register's row as the save writes it, as the save rules read it.
db::Params camposRegraRP(const RestoAPagar& rp)
{
    // The keys must be the column names used by the save rules, since they look values up by them.
    // An unset debt goes in as a null value, which keeps it apart from a debt numbered 0.
    return {{QStringLiteral("NEMP"), rp.nemp},
            {QStringLiteral("ANO"), rp.ano},
            {QStringLiteral("ORGAO"), rp.orgao},
            {QStringLiteral("FUNCAO"), rp.funcao},
            {QStringLiteral("SUBFUNCAO"), rp.subfuncao},
            {QStringLiteral("PROGRAMA"), rp.programa},
            {QStringLiteral("ACAO"), rp.acao},
            {QStringLiteral("NDESP"), rp.ndesp},
            {QStringLiteral("FONTE"), rp.fonte},
            {QStringLiteral("SUBELEMENTO"), rp.subelemento},
            {QStringLiteral("SUBELEMENTO_STN"), rp.subelementoStn},
            {QStringLiteral("DETALHE_FT"), rp.detalheFonte},
            {QStringLiteral("DIVIDACONSOLIDADA"), rp.divida ? db::Value(*rp.divida) : db::Value()},
            {QStringLiteral("VALOR_EMP"), rp.empenhado},
            {QStringLiteral("VALOR_CANC_ANT"), rp.canceladoAnt},
            {QStringLiteral("VALOR_LIQ_ANT"), rp.liquidadoAnt},
            {QStringLiteral("VALOR_PG_ANT"), rp.pagoAnt},
            {QStringLiteral("VALOR_RP_P"), rp.inscricao.processado},
            {QStringLiteral("VALOR_RP_NP"), rp.inscricao.naoProcessado}};
}

// The save rules of TBRESTOSAPG over the row, each refusal with its
// message and its column among `falhas`. An alteration holds to them only
// the columns it changes (the detail also when the source changed).
void conferirRegrasRP(db::Database& banco, const ContextoRP& c, const RestoAPagar& rp, const RestoAPagar* gravado,
                      QStringList& falhas)
{
    const db::Params campos = camposRegraRP(rp);
    const db::Params antes = gravado ? camposRegraRP(*gravado) : db::Params();
    const regras::LinhaRegra linha(campos), linhaAntes(antes);
    const auto mudou = [&](const QString& coluna) {
        if (!gravado)
            return true;
        const auto difere = [&](QStringView col) { return linha.exibido(col) != linhaAntes.exibido(col); };
        // The detail depends on the source: when the source changes and the detail stays as it
        // was, a failure of the detail still has to count.
        return difere(coluna) || (coluna == u"DETALHE_FT" && difere(u"FONTE"));
    };
    // The period is month and year, so its first two characters give the month: "052024" gives 5.
    const regras::ContextoRegra contexto{banco, nullptr, c.exercicio(), c.competencia.left(2).toInt()};
    for (const regras::FalhaRegra& f :
         regras::falhasRegras(regras::regrasExecucao(), QStringLiteral("TBRESTOSAPG"), contexto, linha)) {
        if (!mudou(f.coluna))
            continue;
        // A number left empty is said by the refusal naming the first field
        // at fault; parts the save computed from amounts typed beyond one
        // another, by the typed amounts' own refusal below.
        if (f.regra == u"restos.numero") {
            falhas << f.coluna;
            continue;
        }
        if (f.regra == u"restos.inscricao")
            continue;
        // This choice affects only how the message looks. Warnings and errors alike enter the
        // failures below, and either one stops the save.
        const bool aviso = f.regra == u"restos.divida" || f.regra == u"resto.subelemento-stn" ||
                           f.mensagem == kMsgDetalhamentoFonteVazio || f.mensagem == regras::kMsgInformeDetalheFonte;
        if (aviso)
            ui().warning(f.mensagem);
        else
            ui().error(f.mensagem);
        // The debt's field is the tab's "Dívida Consolidada".
        falhas << (f.coluna == u"DIVIDACONSOLIDADA" ? QStringLiteral("DIVIDA") : f.coluna);
    }
}

// The first of the columns in the order the tab shows them; empty for none.
QString primeiroNaTela(const QStringList& colunas)
{
    for (const QString& c : camposTelaRP())
        if (colunas.contains(c))
            return c;
    // Reached when none of the columns belongs to the tab: the first failure found is used, and an
    // empty list gives an empty string instead of an invalid access.
    return colunas.value(0);
}

// The generic refusal naming the first field at fault.
void recusarCampos(const QStringList& falhas, QString* campoRecusado)
{
    const QString campo = primeiroNaTela(falhas);
    ui().warning(msgCampoRecusado(rotuloCampoRP(campo)));
    if (campoRecusado)
        *campoRecusado = campo;
}

// Steps 2 to 5 of "&Gravar", shared by insert and alteration (`gravado` the stored row).
bool conferirEConfirmar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, const RestoAPagar* gravado,
                        QString* campoRecusado)
{
    QStringList falhas;
    // The answer is not needed here, because each failure it reports is also in the list tested at
    // the end. It has to run first, as it may lower the amounts from which the inscription is
    // computed.
    conferirCamposRP(banco, c, rp, gravado, falhas);
    // Computed before the rules run, since they read both parts through camposRegraRP; otherwise
    // they would judge the values left from an earlier attempt or from the read.
    rp.inscricao = calcularInscricao(rp.empenhado, rp.canceladoAnt, rp.liquidadoAnt, rp.pagoAnt);
    conferirRegrasRP(banco, c, rp, gravado, falhas);

    // The entry checks are tested again here: a row never holds an amount
    // the fields would have refused.
    const std::pair<bool, const char*> completo[] = {
        {rp.ano.size() == 4 && rp.ano.toInt() < c.exercicio(), "ANO"},
        {rp.orgao.size() == 5, "ORGAO"},
        {rp.funcao.size() == 2, "FUNCAO"},
        {rp.subfuncao.size() == 3, "SUBFUNCAO"},
        {rp.programa.size() == 4, "PROGRAMA"},
        {rp.acao.size() == 4, "ACAO"},
        {rp.ndesp.size() == 10, "NDESP"},
        {rp.fonte.size() == 3, "FONTE"},
        {rp.subelemento.size() == 3, "SUBELEMENTO"},
        {rp.data.isValid(), "DATA"},
        {rp.empenhado > Currency(), "VALOR_EMP"},
        {rp.inscricao.naoProcessado >= Currency(), "VALOR_LIQ_ANT"},
        {rp.inscricao.processado >= Currency(), "VALOR_PG_ANT"},
        {!rp.fornecedor.isEmpty(), "FORNECEDOR"},
        {!rp.historico.trimmed().isEmpty(), "HISTORICO"},
    };
    // Unlike the checks above, these tests apply to changed and unchanged fields alike, so an
    // alteration also needs complete values in the columns it did not touch. A column may enter
    // the list twice without effect, as only the first one on the tab is named.
    for (const auto& [certo, coluna] : completo)
        if (!certo)
            falhas << QString::fromLatin1(coluna);
    if (!falhas.isEmpty()) {
        recusarCampos(falhas, campoRecusado);
        return false;
    }
    return ui().question(kCaptionSistema, kMsgConfirmarGravacao);
}

} // namespace

// Inserts a new row after the shared checks and the operator's confirmation. False means that it
// was refused, declined or already registered; a database error other than a duplicate key goes on
// to the caller.
bool gravarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, QString* campoRecusado)
{
    if (!conferirEConfirmar(banco, c, rp, nullptr, campoRecusado))
        return false;

    const QString duplicado = QStringLiteral("O Número do Empenho: ") + QString::number(rp.nemp) +
                              QStringLiteral(" e o ano: ") + rp.ano +
                              QStringLiteral(" já estam cadastrados no Sistema...");
    bool existe = false;
    try {
        banco.atomically([&](db::Transaction& t) {
            if (banco.value(kSqlExisteRP, {{"nemp", rp.nemp}, {"ano", rp.ano}}, &t).asInt() > 0) {
                existe = true;
                // This leaves only the transaction's function; the flag carries the result out,
                // and the message waits until the transaction has ended.
                return;
            }
            banco.execute(kSqlInserirRP,
                          {{"nemp", rp.nemp},
                           {"ano", rp.ano},
                           {"orgao", rp.orgao},
                           {"funcao", rp.funcao},
                           {"subfuncao", rp.subfuncao},
                           {"programa", rp.programa},
                           {"acao", rp.acao},
                           {"ndesp", rp.ndesp},
                           {"fonte", rp.fonte},
                           {"subelemento", rp.subelemento},
                           {"stn", rp.subelementoStn},
                           {"detalhe", rp.detalheFonte},
                           {"data", rp.data},
                           {"tpempenho", rp.tpEmpenho},
                           {"tpcred", rp.tpCred},
                           {"fornecedor", rp.fornecedor},
                           {"historico", rp.historico},
                           {"tpmeta", rp.tpMeta},
                           {"obra", rp.numeroObra.isEmpty() ? db::Value() : db::Value(rp.numeroObra)},
                           {"lici", rp.numeroLici.isEmpty() ? db::Value() : db::Value(rp.numeroLici)},
                           {"divida", rp.divida ? db::Value(*rp.divida) : db::Value()},
                           {"semdisp", simNao(rp.inscritoSemDisponibilidade)},
                           {"emp", rp.empenhado},
                           {"canc", rp.canceladoAnt},
                           {"liq", rp.liquidadoAnt},
                           {"pg", rp.pagoAnt},
                           {"rpp", rp.inscricao.processado},
                           {"rpnp", rp.inscricao.naoProcessado},
                           {"mmaa", c.competencia},
                           {"hoje", c.hoje},
                           {"operador", c.cpfOperador}},
                          &t);
        });
    } catch (const db::DbError& e) {
        // Another workstation inserted the same key between the test and the insert.
        if (!e.isUniqueKey())
            throw;
        existe = true;
    }
    if (existe) {
        ui().error(duplicado);
        return false;
    }
    return true;
}

// The day of insertion is tested before the question, so the operator is not asked to confirm a
// deletion that would be refused. Since the alteration leaves DATA_INCLUSAO alone, a new
// registration date does not reopen the deletion of a row that has that column filled.
bool excluirRestoAPagar(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano)
{
    const db::Params chave{{"nemp", nemp}, {"ano", ano}};
    if (restosapagar::refusaExclusaoForaDoDia(banco.value(kSqlDataCadRP, chave).asDate(), c))
        return false;
    if (!ui().question(kCaptionAtencao, kMsgConfirmarDelecao))
        return false;
    // A database error becomes the message and a false answer, so it does not reach the caller
    // from here.
    try {
        banco.atomically([&](db::Transaction& t) { banco.execute(kSqlExcluirRP, chave, &t); });
    } catch (const db::DbError&) {
        ui().error(kMsgNaoExcluiRestoAPagar, kCaptionAtencao);
        return false;
    }
    return true;
}

// Gives the row as stored, or nullopt when the key does not exist. The inscribed parts are read
// and not computed, so they may differ from what calcularInscricao would give for the same
// amounts.
std::optional<RestoAPagar> lerRestoAPagar(db::Database& banco, int nemp, const QString& ano)
{
    db::Query q(banco);
    q.setSql(kSqlLerRP);
    q.bind(QStringLiteral("nemp"), nemp);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Codes are trimmed because the save compares exact lengths, and padding from fixed-width
    // columns would make them fail. The history is read without trimming, to keep its text as it
    // was written.
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    auto m = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    RestoAPagar rp;
    rp.nemp = nemp;
    rp.ano = ano;
    rp.orgao = t("ORGAO");
    rp.funcao = t("FUNCAO");
    rp.subfuncao = t("SUBFUNCAO");
    rp.programa = t("PROGRAMA");
    rp.acao = t("ACAO");
    rp.ndesp = t("NDESP");
    rp.fonte = t("FONTE");
    rp.subelemento = t("SUBELEMENTO");
    rp.subelementoStn = t("SUBELEMENTO_STN");
    rp.detalheFonte = t("DETALHE_FT");
    rp.data = q.field(QStringLiteral("DATA")).asDate();
    rp.tpEmpenho = t("TPEMPENHO");
    rp.tpCred = t("TPCRED");
    rp.fornecedor = t("FORNECEDOR");
    rp.historico = q.field(QStringLiteral("HISTORICO")).asString();
    rp.tpMeta = t("TPMETA");
    rp.numeroObra = t("NUMEROOBRA");
    rp.numeroLici = t("NUMEROLICI");
    // A null debt leaves the optional empty; reading it as a number regardless would turn "no
    // debt" into a debt number.
    if (!q.field(QStringLiteral("DIVIDACONSOLIDADA")).isNull())
        rp.divida = q.field(QStringLiteral("DIVIDACONSOLIDADA")).asInt();
    rp.inscritoSemDisponibilidade = t("INSC_SEM_DISPONIB") == u"S";
    rp.empenhado = m("VALOR_EMP");
    rp.canceladoAnt = m("VALOR_CANC_ANT");
    rp.liquidadoAnt = m("VALOR_LIQ_ANT");
    rp.pagoAnt = m("VALOR_PG_ANT");
    rp.inscricao = {m("VALOR_RP_P"), m("VALOR_RP_NP")};
    return rp;
}

// Needs rp.nemp and rp.ano to name an existing row. Beyond the editable fields it can move the
// registration date: without novaDataCad the date and its period stay as they are. Database errors
// are not caught here.
bool alterarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, std::optional<QDate> novaDataCad,
                        QString* campoRecusado)
{
    // The locked fields are read back from the row, so the alteration can
    // change neither the key, the amounts nor the creditor.
    const auto gravado = lerRestoAPagar(banco, rp.nemp, rp.ano);
    // The row is gone, for instance deleted by someone else: the answer is false with no message
    // and campoRecusado untouched.
    if (!gravado)
        return false;
    rp.programa = gravado->programa;
    rp.acao = gravado->acao;
    rp.ndesp = gravado->ndesp;
    rp.fonte = gravado->fonte;
    rp.fornecedor = gravado->fornecedor;
    rp.tpCred = gravado->tpCred;
    rp.empenhado = gravado->empenhado;
    rp.canceladoAnt = gravado->canceladoAnt;
    rp.liquidadoAnt = gravado->liquidadoAnt;
    rp.pagoAnt = gravado->pagoAnt;
    // An absent date means "keep the stored one", while a date that is present but invalid is
    // refused before any other check.
    if (novaDataCad && !novaDataCad->isValid()) {
        recusarCampos({QStringLiteral("DATACAD")}, campoRecusado);
        return false;
    }
    if (!conferirEConfirmar(banco, c, rp, &*gravado, campoRecusado))
        return false;
    // The period follows the new date, so 15/03/2024 writes "032024"; nulls make the statement's
    // coalesce keep both columns. The debt is cleared when the nature does not admit one. The
    // inscribed parts recomputed for the checks are not among the columns written.
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlAlterarRP,
                      {{"nemp", rp.nemp},
                       {"ano", rp.ano},
                       {"orgao", rp.orgao},
                       {"funcao", rp.funcao},
                       {"subfuncao", rp.subfuncao},
                       {"subelemento", rp.subelemento},
                       {"stn", rp.subelementoStn},
                       {"detalhe", rp.detalheFonte},
                       {"data", rp.data},
                       {"tpempenho", rp.tpEmpenho},
                       {"historico", rp.historico},
                       {"tpmeta", rp.tpMeta},
                       {"obra", rp.numeroObra.isEmpty() ? db::Value() : db::Value(rp.numeroObra)},
                       {"lici", rp.numeroLici.isEmpty() ? db::Value() : db::Value(rp.numeroLici)},
                       {"divida", rp.divida && dividaHabilitada(rp.ndesp) ? db::Value(*rp.divida) : db::Value()},
                       {"semdisp", simNao(rp.inscritoSemDisponibilidade)},
                       {"datacad", novaDataCad ? db::Value(*novaDataCad) : db::Value()},
                       {"mmaa", novaDataCad ? db::Value(novaDataCad->toString(QStringLiteral("MMyyyy"))) : db::Value()},
                       {"operador", c.cpfOperador}},
                      &t);
    });
    return true;
}

// Returns the statement with its parameters and runs nothing. The typed text is always bound, and
// the search is by prefix because the '%' is added only after it.
ConsultaListaRP consultaListaRestos(FiltroListaRP filtro, const QString& texto)
{
    // The join is an inner one, so a row whose creditor is not in TBFORNEC does not appear in any
    // of the lists.
    static const QString base =
        QStringLiteral("select R.*, f.NOME from TBRESTOSAPG R, TBFORNEC F where R.FORNECEDOR = F.CPFCNPJ");
    if (texto.isEmpty() || filtro == FiltroListaRP::Todos)
        return {base + QStringLiteral(" order by R.NEMP, R.ANO"), {}};
    const db::Params p{{"texto", texto}};
    switch (filtro) {
    // The debt is a number and is compared as text, so typing 12 finds 12, 120 and 1205.
    case FiltroListaRP::Divida:
        return {base + QStringLiteral(" and cast(R.DIVIDACONSOLIDADA as varchar(12)) like :texto || '%' "
                                      "order by R.DIVIDACONSOLIDADA"),
                p};
    case FiltroListaRP::Obra:
        return {base + QStringLiteral(" and R.NUMEROOBRA like :texto || '%' order by R.NUMEROOBRA"), p};
    case FiltroListaRP::Nome:
        // The text is put in capitals and cut to 50 characters before the comparison, so this case
        // binds its own parameter instead of the common one.
        return {base + QStringLiteral(" and F.NOME like :texto || '%' order by F.NOME"),
                {{"texto", texto.toUpper().left(50)}}};
    case FiltroListaRP::Cpf:
        // A CPF has 11 digits and is stored with three zeros in front to fill the 14 of a CNPJ, so
        // typing "123" looks for creditors starting with "000123".
        return {base + QStringLiteral(" and R.FORNECEDOR like '000' || :texto || '%' order by R.NEMP, R.ANO"), p};
    case FiltroListaRP::Cnpj:
    // Already answered before the switch; it is listed so that the switch names the value. Only
    // the CNPJ search goes on to the last statement, which compares the creditor's code from its
    // first digit.
    case FiltroListaRP::Todos:
        break;
    }
    return {base + QStringLiteral(" and R.FORNECEDOR like :texto || '%' order by R.NEMP, R.ANO"), p};
}

} // namespace tavrin
