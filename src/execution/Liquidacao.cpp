/*
 * Registers, checks, changes and deletes the liquidations (parcels) of a commitment, and computes
 * the balances that limit them. A new parcel starts as the proposal of novaLiquidacao, passes the
 * field-exit checks, is tested as a whole by validarLiquidacao and is written by gravarLiquidacao.
 * The stored balances are summed afresh from the tables, so inserting and deleting repeat their
 * balance test inside a transaction after locking the commitment's row. Payroll commitments can
 * take a shorter path, LiquidarEmpenhoFolha, which writes one parcel with its payroll group.
 * Refusals are shown to the operator here, and the caller gets a false or an empty optional.
 */
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"
#include "treasury/RegrasNotaFiscal.h"
#include "execution/Gravacao.h"
#include "execution/TabelaRegrasGravacao.h"

#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "execution/ConsultarEmpenho.h"
#include "kit/CampoRecusado.h"
#include "db/DbError.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "core/Mensagens.h"

namespace tavrin {

namespace {

// A sum over no rows is null in SQL; soma turns that into zero, so a commitment without movements
// needs no special case.
const QString kSqlLiquidado = QStringLiteral(R"(select sum(VALOR) from TBLIQUIDACAO where EMPENHO = :nemp)");
const QString kSqlEstornado = QStringLiteral(R"(select sum(VALOR) from TBESTORNOLIQ where EMPENHO = :nemp)");
const QString kSqlAnulado = QStringLiteral(R"(select sum(VALOR) from TBESTORNOEMP where EMPENHO = :nemp)");
// Entries with TPLANCAMENTO 1 add and those with 2 subtract, so the result is a net amount: 500 of
// kind 1 and 200 of kind 2 give 300.
const QString kSqlPago = QStringLiteral(R"(
select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) from TBCAIXA
 where NEMP = :nemp and RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2))");
const QString kSqlMaiorParcela = QStringLiteral(R"(select max(PARCELA) from TBLIQUIDACAO where EMPENHO = :nemp)");
const QString kSqlMaiorCodigo = QStringLiteral(R"(select max(CODIGO) from TBLIQUIDACAO)");
// The row's own code is left out, so a stored parcel does not count as a repetition of itself.
const QString kSqlParcelaExiste = QStringLiteral(R"(
select count(*) from TBLIQUIDACAO where EMPENHO = :EMPENHO and PARCELA = :PARCELA and CODIGO <> :CODIGO)");
// The placeholders are the keys of parametrosLiquidacao; a new column must be added in both
// places, and in kSqlAlterar when an alteration may change it.
const QString kSqlInserir = QStringLiteral(R"(
insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, NUMERONF, SERIENF, DATANF, ORGAO, MMAA, DATACAD,
                          GRUPOFOLHA, OPERADOR, TIPO_NF, CHAVE_NFE, VALOR_NF)
values (:CODIGO, :EMPENHO, :PARCELA, :ANO, :DATA, :VALOR, :NUMERONF, :SERIENF, :DATANF, :ORGAO, :MMAA, :DATACAD,
        :GRUPOFOLHA, :OPERADOR, :TIPO_NF, :CHAVE_NFE, :VALOR_NF))");
// EMPENHO, ANO and MMAA are not among the columns set: an alteration leaves the parcel in its
// commitment and competência, whatever the row in memory holds.
const QString kSqlAlterar = QStringLiteral(R"(
update TBLIQUIDACAO set PARCELA = :PARCELA, DATA = :DATA, VALOR = :VALOR, NUMERONF = :NUMERONF, SERIENF = :SERIENF,
       DATANF = :DATANF, GRUPOFOLHA = :GRUPOFOLHA, OPERADOR = :OPERADOR, TIPO_NF = :TIPO_NF, CHAVE_NFE = :CHAVE_NFE,
       VALOR_NF = :VALOR_NF, ORGAO = :ORGAO, DATACAD = :DATACAD
 where CODIGO = :CODIGO)");
const QString kSqlLer = QStringLiteral(R"(select * from TBLIQUIDACAO where CODIGO = :codigo)");
// Serves both as an existence test (empenhoTemLiquidacao) and to find the parcel that
// LiquidarEmpenhoFolha writes again: the one with the lowest number.
const QString kSqlLerDoEmpenho =
    QStringLiteral(R"(select first 1 CODIGO from TBLIQUIDACAO where EMPENHO = :nemp order by PARCELA)");
const QString kSqlExcluir = QStringLiteral(R"(delete from TBLIQUIDACAO where CODIGO = :codigo)");
// Liquidations, their reversals and annulments of one commitment queue on
// its row, so each reads the balances with the one before already in them.
const QString kSqlTravarEmpenho = QStringLiteral(R"(select NEMP from TBEMPENHO where NEMP = :nemp with lock)");

// Every group of the unit (2018, or sources 112 to 115 compared as text).
const QString kSqlGruposTodos =
    QStringLiteral(R"(select CODIGO from TBGRUPOFOLHA where UND_GESTORA = :ug order by CODIGO)");
// The groups no parcel of the competência of the unit's organs uses yet;
// the current group stays offered when altering.
const QString kSqlGruposLivres = QStringLiteral(R"(
select CODIGO from TBGRUPOFOLHA
 where UND_GESTORA = :ug
   and (CODIGO = :atual or CODIGO not in (
        select coalesce(GRUPOFOLHA, '0') from TBLIQUIDACAO
         where MMAA = :mmaa and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))
 order by MMAA desc, CODIGO)");

// The text ends with a space because abrirListaLiquidacoes appends the creditor filter and the
// ordering to it. Both ends of the NEMP range are exclusive.
const QString kSqlListaLiquidacoes = QStringLiteral(R"(
select l.*, f.NOME, f.CPFCNPJ, e.VALOR VLEMP, e.DATA DTEMP
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where l.MMAA = :mmaa and e.NEMP > :base and e.NEMP < :teto )");

// A group used by any parcel of the unit, in any competência, is left out.
const QString kSqlGruposLivresAno = QStringLiteral(R"(
select CODIGO from TBGRUPOFOLHA
 where UND_GESTORA = :ug
   and (CODIGO = :atual or CODIGO not in (
        select coalesce(GRUPOFOLHA, '0') from TBLIQUIDACAO
         where ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))
 order by MMAA desc, CODIGO)");

// The groups of the unit's liquidations that were reversed up to the
// competência (MMAAAA compared as text: one year per database).
const QString kSqlGruposEstornados = QStringLiteral(R"(
select CODIGO from TBGRUPOFOLHA
 where UND_GESTORA = :ug
   and CODIGO in (
        select coalesce(GRUPOFOLHA, '0') from TBLIQUIDACAO
         where CODIGO in (select LIQUIDACAO from TBESTORNOLIQ
                           where MMAA <= :mmaa and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug)))
 order by MMAA desc, CODIGO)");

// An empty text is stored as null, so the queries that test a column for absence (such as the
// coalesce on GRUPOFOLHA) see one form of "nothing".
db::Value textoLiquidacao(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
// An unset date becomes null, and the rules that read the parameters see it as missing too.
db::Value data(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}

// Runs a query that returns one amount, zero when there is no row or the amount is null. The SQL
// must name its parameter "nemp". Pass the transaction when the figure has to agree with a lock
// taken in it; without one the read stands apart from the caller's transaction.
Currency soma(db::Database& banco, const QString& sql, int nemp, db::Transaction* t = nullptr)
{
    db::Query q(banco, t);
    q.setSql(sql);
    q.bind(QStringLiteral("nemp"), nemp);
    q.open();
    return q.isEmpty() || q.field(0).isNull() ? Currency() : q.field(0).asCurrency();
}

// The single mapping from the row to column names, used by the insert, by the update and by the
// rules in validarLiquidacao, so what is checked is what is written. A zero VALOR_NF goes as null
// and lerLiquidacao brings it back as zero; TIPO_NF keeps its 0.
db::Params parametrosLiquidacao(const Liquidacao& l)
{
    return {{"CODIGO", l.CODIGO},
            {"EMPENHO", l.EMPENHO},
            {"PARCELA", l.PARCELA},
            {"ANO", l.ANO},
            {"DATA", data(l.DATA)},
            {"VALOR", l.VALOR},
            {"NUMERONF", textoLiquidacao(l.NUMERONF)},
            {"SERIENF", textoLiquidacao(l.SERIENF)},
            {"DATANF", data(l.DATANF)},
            {"ORGAO", l.ORGAO},
            {"MMAA", l.MMAA},
            {"DATACAD", data(l.DATACAD)},
            {"GRUPOFOLHA", textoLiquidacao(l.GRUPOFOLHA)},
            {"OPERADOR", l.OPERADOR},
            {"TIPO_NF", l.TIPO_NF},
            {"CHAVE_NFE", textoLiquidacao(l.CHAVE_NFE)},
            {"VALOR_NF", l.VALOR_NF == Currency() ? db::Value() : db::Value(l.VALOR_NF)}};
}

// Tells a lost race for the code from a parcel number already used in the commitment. Taking
// another code cures the first but not the second, so inserirLiquidacao stops trying when this is
// true.
bool parcelaRepetida(db::Database& banco, const Liquidacao& l)
{
    db::Query q(banco);
    q.setSql(kSqlParcelaExiste);
    q.bind({{"EMPENHO", l.EMPENHO}, {"PARCELA", l.PARCELA}, {"CODIGO", l.CODIGO}});
    q.open();
    return q.field(0).asInt() > 0;
}

} // namespace

// Inserts with the highest code + 1 read in the same transaction; a code
// another workstation took meanwhile gives a key violation and a new try.
bool inserirLiquidacao(db::Database& banco, Liquidacao& l, Currency* saldoNoMomento)
{
    // The loop has no condition of its own: it ends by the return after a completed transaction or
    // by the rethrow in the handler.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Declared inside the try so each attempt starts as not inserted; it is what tells a
            // refusal for balance from a success once the transaction is over.
            bool inserida = false;
            banco.atomically([&](db::Transaction& t) {
                // The balance is tested only for a caller that passes the pointer, and that caller
                // gets the figure even when the insert is refused. With a null pointer there is
                // neither lock nor balance test.
                if (saldoNoMomento) {
                    // The lock must come before the balance is read. In the other order two
                    // workstations could both see 500 free and each insert 400.
                    travarEmpenho(banco, l.EMPENHO, t);
                    *saldoNoMomento = SaldoALiquidar(banco, l.EMPENHO, &t);
                    if (l.VALOR > *saldoNoMomento)
                        return;
                }
                // Read again on each attempt: after a collision the highest code has moved, and
                // the old number would collide once more.
                l.CODIGO = proximoCodigoLiquidacao(banco, &t);
                banco.execute(kSqlInserir, parametrosLiquidacao(l), &t);
                inserida = true;
            });
            // An earlier attempt may have left its code in the row; with nothing inserted the row
            // must not look stored.
            if (!inserida)
                l.CODIGO = 0;
            return inserida;
        } catch (const db::DbError& err) {
            // These three errors come from another workstation working at the same moment, so a
            // new attempt can succeed. Other database errors go straight to the caller.
            const bool corrida = err.isUniqueKey() || err.hasCode(db::DbError::kUpdateConflict) ||
                                 err.hasCode(db::DbError::kLockConflict);
            if (!corrida || tentativa >= kMaxTentativas || parcelaRepetida(banco, l))
                throw;
        }
    }
}

QString msgExclusaoSoNoDia(const QString& dataSessao)
{
    return QStringLiteral("Esse registro não pode ser excluído. \nSó é permitido a exclusão dos registros feitos em ") +
           dataSessao + QStringLiteral(".");
}

QString msgDataCompetenciaAtiva(const QString& competencia)
{
    return QStringLiteral("A data deve estar na competência ativa.\nCompetência Ativa: ") + competencia;
}

// True when the date falls in a closed period, after telling the operator. The two limits differ
// at the edge: with a processing date of 10/03 the 10th is still accepted, while with a sending
// date of 10/03 the 10th is already refused. A limit that is blank or not in dd/MM/yyyy is not
// applied. `oQue` begins the first message and so carries its own trailing space.
bool avisarDataFechada(const QDate& data, const QString& oQue, const QString& msgEnviada,
                       const QString& dataProcessamento, const QString& dataEnvioTCE)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate processamento = QDate::fromString(dataProcessamento.trimmed(), formato);
    if (processamento.isValid() && data < processamento) {
        ui().warning(oQue + data.toString(formato) + QStringLiteral(" é inferior a data de processamento, ") +
                         dataProcessamento.trimmed(),
                     kCaptionSistema);
        return true;
    }
    const QDate envio = QDate::fromString(dataEnvioTCE.trimmed(), formato);
    if (envio.isValid() && data <= envio) {
        ui().warning(msgEnviada, kCaptionSistema);
        return true;
    }
    return false;
}

// The date must lie in the competência, written MMyyyy: 15/03/2024 fits "032024". The
// closed-period test runs only for a date that passed this one, but the comparison with the
// commitment's date is separate, so two messages may follow each other. An invalid `dataEmpenho`
// leaves that comparison out, which validarLiquidacao uses because a rule covers it there.
bool sairDataLiquidacao(const QDate& data, const QDate& dataEmpenho, const ContextoLiquidacao& c)
{
    bool ok = true;
    if (!data.isValid() || data.toString(QStringLiteral("MMyyyy")) != c.competencia) {
        ui().error(msgDataCompetenciaAtiva(c.competencia));
        ok = false;
    } else if (avisarDataFechada(data, QStringLiteral("A data da liquidação "), kMsgLiquidacaoEnviadaTCE,
                                 c.dataProcessamento, c.dataEnvioTCE)) {
        ok = false;
    }
    if (dataEmpenho.isValid() && data.isValid() && dataEmpenho > data) {
        ui().error(kMsgLiquidacaoAntesEmpenho);
        ok = false;
    }
    return ok;
}

namespace {

// The invoice date's tests in the order leaving the field runs them. An
// invoice after the liquidation, or of a year below the liquidation's minus
// five, is refused: its message, DATANF emptied, false. An earlier month than
// the competência only warns, and only when `avisarMes` (the save does not
// repeat the warning).
bool conferirDataNotaFiscal(Liquidacao& l, const ContextoLiquidacao& c, bool avisarMes)
{
    // The invoice date is optional here: without one there is nothing to compare.
    if (!l.DATANF.isValid())
        return true;
    // The same rule functions serve the field and the save, so they take a row of named values;
    // this small one carries just the two dates they compare.
    const db::Params datas = {{QStringLiteral("DATA"), l.DATA.isValid() ? db::Value(l.DATA) : db::Value::null()},
                              {QStringLiteral("DATANF"), l.DATANF}};
    const regras::LinhaRegra linha(datas);
    if (const auto f = regras::notaFiscalAposLiquidacao(linha)) {
        ui().warning(f->mensagem, kCaptionSistema);
        l.DATANF = QDate();
        return false;
    }
    // MMAAAA compared as text, as it always was (only meaningful within a year).
    if (avisarMes && l.DATANF.toString(QStringLiteral("MMyyyy")) < c.competencia)
        ui().warning(kMsgNotaAntesCompetencia, kCaptionSistema);
    if (const auto f = regras::notaFiscalAnoMinimo(linha)) {
        ui().error(f->mensagem);
        l.DATANF = QDate();
        return false;
    }
    return true;
}

} // namespace

bool sairDataNotaFiscal(Liquidacao& l, const ContextoLiquidacao& c)
{
    return conferirDataNotaFiscal(l, c, true);
}

// Lists the liquidations of one competência and work group, narrowed by the creditor filter. The
// dataset belongs to the caller and is left open.
void abrirListaLiquidacoes(db::Dataset& lista, const ContextoLiquidacao& c, FiltroCredor filtro, const QString& texto)
{
    const ClausulaFornecedor fornecedor = clausulaFornecedor(filtro, texto, QStringLiteral("order by l.EMPENHO"));
    const QString sql = kSqlListaLiquidacoes + fornecedor.sql;
    // The dataset is used again for each filter: its old parameters must go before the new text,
    // or a "padrao" from the previous filter would remain in a query that no longer names it.
    lista.close();
    lista.clearParams();
    lista.setCommandText(sql);
    lista.setParam(QStringLiteral("mmaa"), c.competencia);
    // The work group is the part of NEMP above the last six digits: group 3 takes the numbers from
    // 3000001 to 3999999. The product is made in 64 bits so a large group does not overflow.
    lista.setParam(QStringLiteral("base"), qint64(c.grupo) * 1000000);
    lista.setParam(QStringLiteral("teto"), qint64(c.grupo + 1) * 1000000);
    // The pattern placeholder comes with the creditor clause, so it is set only when a filter was
    // chosen.
    if (filtro != FiltroCredor::Nenhum)
        lista.setParam(QStringLiteral("padrao"), fornecedor.padrao);
    lista.open();
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"CODIGO", "Controle"},          {"EMPENHO", "Empenho"},
                   {"NOME", "Fornecedor"},          {"CPFCNPJ", "CPF/CNPJ"},
                   {"DATA", "Data Liquidação"},     {"PARCELA", "Parcela"},
                   {"VALOR", "Valor Liquidado R$"}, {"NUMERONF", "Número N.F"},
                   {"SERIENF", "Série N.F"},        {"DATANF", "Data N.F"},
                   {"MMAA", "Competência"},         {"VLEMP", "Valor do Empenho R$"},
                   {"DTEMP", "Data Empenho"},       {"GRUPOFOLHA", "Cód. Grupo Folha"}};
    // Labels go through UTF-8 because they carry accents. Field names are looked up first, so a
    // column absent from the result is skipped.
    for (const auto& r : rotulos)
        if (lista.fieldIndex(QString::fromLatin1(r.campo)) >= 0)
            lista.field(QString::fromLatin1(r.campo)).setLabel(QString::fromUtf8(r.rotulo));
}

// Finds the commitment the operator typed, provided it belongs to the work group and its
// competência is not after the active one: with "032024" active, "022024" is accepted and "042024"
// is not. A number of zero or less is refused without a query. The refusal has the same message in
// all these cases.
std::optional<Empenho> empenhoParaLiquidacao(db::Database& banco, int nemp, const ContextoLiquidacao& c)
{
    // MMAA compared as text, as stored: a year database holds one year.
    const db::Value achado = nemp <= 0 ? db::Value()
                                       : banco.value(QStringLiteral(R"(
select NEMP from TBEMPENHO where NEMP = :nemp and MMAA <= :mmaa and NEMP > :base and NEMP < :teto)"),
                                                     {{"nemp", nemp},
                                                      {"mmaa", c.competencia},
                                                      {"base", qint64(c.grupo) * 1000000},
                                                      {"teto", qint64(c.grupo + 1) * 1000000}});
    if (achado.isNull()) {
        ui().warning(kMsgEmpenhoLiquidacaoInvalido, kCaptionSistema);
        return std::nullopt;
    }
    return lerEmpenho(banco, nemp);
}

// Returns the date as the dd/MM/yyyy text that avisarDataFechada and excluirLiquidacao parse. An
// empty text, for a unit without a row or without a date, means no sending limit.
QString lerDataEnvioTCE(db::Database& banco, const QString& unidade)
{
    const db::Value v = banco.value(
        QStringLiteral("select first 1 DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", unidade}});
    return v.isNull() ? QString() : v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Opens the invoice kinds of the state that ufTiposNotaFiscal derives from the title. In ROTULO a
// code 5 becomes "05", while 12 gets a leading space that the trim takes off again.
void abrirTiposNotaFiscal(db::Dataset& tipos, const QString& tituloEstado)
{
    tipos.close();
    tipos.clearParams();
    // ROTULO: the kind as the list shows it, its code first, two digits
    // wide as the refusals name the kinds ("01 ou 02").
    tipos.setCommandText(
        QStringLiteral("select t.*, trim(iif(CODIGO between 0 and 9, '0', ' ') || CODIGO) || ' - ' || trim(DESCRICAO) "
                       "ROTULO from TBTIPO_NF t where UF = :uf order by DESCRICAO"));
    tipos.setParam(QStringLiteral("uf"), ufTiposNotaFiscal(tituloEstado));
    tipos.open();
}

// The values are matched to the fields by position, so the order here must follow the declaration
// of ContextoLiquidacao; swapping two texts would still compile.
ContextoLiquidacao ContextoLiquidacao::atual()
{
    const auto& c = ctx();
    return {c.CompetenciaAtual, c.UnidadeGestora,    c.CpfOperador,       c.TituloEstado, c.DataSessao,
            c.DataEnvioTCE,     c.PermissaoOperador, c.DataProcessamento, c.GrupoTrabalho};
}

// Gross sum: reversed parcels are still counted here, and callers that need the net figure
// subtract estornadoLiqEmpenho.
Currency liquidadoEmpenho(db::Database& banco, int nemp, db::Transaction* t)
{
    return soma(banco, kSqlLiquidado, nemp, t);
}
Currency estornadoLiqEmpenho(db::Database& banco, int nemp, db::Transaction* t)
{
    return soma(banco, kSqlEstornado, nemp, t);
}
Currency anuladoEmpenho(db::Database& banco, int nemp, db::Transaction* t)
{
    return soma(banco, kSqlAnulado, nemp, t);
}
Currency pagoLiquidoEmpenho(db::Database& banco, int nemp, db::Transaction* t)
{
    return soma(banco, kSqlPago, nemp, t);
}

// What may still be liquidated: value less annulments less net liquidations. With 1000 committed,
// 100 annulled, 600 liquidated and 200 of that reversed, it is 1000 - 100 - (600 - 200) = 500. A
// commitment that does not exist counts as value zero. Inside a locking transaction pass it on, so
// that all four reads belong to it.
Currency SaldoALiquidar(db::Database& banco, int nemp, db::Transaction* t)
{
    const Currency valor = soma(banco, QStringLiteral("select VALOR from TBEMPENHO where NEMP = :nemp"), nemp, t);
    return (valor - anuladoEmpenho(banco, nemp, t) -
            (liquidadoEmpenho(banco, nemp, t) - estornadoLiqEmpenho(banco, nemp, t)))
        .rounded(2);
}

// The selected value is not used; the statement is run for its lock, which Firebird holds until
// the transaction ends. Call it before reading the balances the transaction will decide on.
void travarEmpenho(db::Database& banco, int nemp, db::Transaction& t)
{
    banco.value(kSqlTravarEmpenho, {{"nemp", nemp}}, &t);
}

// One past the highest number, so gaps are not filled: with parcels 1 and 3 the next is 4. The
// first parcel is 1.
int proximaParcela(db::Database& banco, int nemp)
{
    db::Query q(banco);
    q.setSql(kSqlMaiorParcela);
    q.bind(QStringLiteral("nemp"), nemp);
    q.open();
    return q.field(0).isNull() ? 1 : q.field(0).asInt() + 1;
}

// The maximum is null in an empty table, which gives code 1. Two transactions may read the same
// maximum; the retry in inserirLiquidacao deals with that.
int proximoCodigoLiquidacao(db::Database& banco, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(kSqlMaiorCodigo);
    q.open();
    return q.field(0).isNull() ? 1 : q.field(0).asInt() + 1;
}

// Prepares a parcel for the form, proposing the whole open balance as its value. DATA is left for
// the operator and CODIGO for the insert. ANO is cut from the competência: "032024" gives "2024".
Liquidacao novaLiquidacao(db::Database& banco, const Empenho& e, const ContextoLiquidacao& c)
{
    Liquidacao l;
    l.EMPENHO = int(e.NEMP);
    l.PARCELA = proximaParcela(banco, l.EMPENHO);
    l.VALOR = SaldoALiquidar(banco, l.EMPENHO);
    l.ORGAO = e.ORGAO;
    l.MMAA = c.competencia;
    l.ANO = c.competencia.mid(2, 4);
    l.OPERADOR = c.cpfOperador;
    l.DATACAD = QDate::currentDate();
    return l;
}

// Caps the value at the balance: 700 typed against 500 free is told and becomes 500. False means
// the value was changed, so the caller must show the row again. gravarLiquidacao calls it too,
// when the balance shrank before the insert.
bool sairValorLiquidacao(Liquidacao& l, const Currency& saldo)
{
    if (l.VALOR <= saldo)
        return true;
    ui().warning(kMsgLiquidacaoSuperior + saldo.format(u"#,##0.00"), kCaptionSistema);
    l.VALOR = saldo;
    return false;
}

// The check answers with the message to show, empty when the key is accepted. The row is left as
// typed in either case.
bool sairChaveNFe(Liquidacao& l, const Empenho& e, const ContextoLiquidacao& c)
{
    const QString msg = checarEmitenteChaveNFe(l.CHAVE_NFE, l.TIPO_NF, e.FORNECEDOR, c.tituloEstado, kCredorDoEmpenho);
    if (msg.isEmpty())
        return true;
    ui().error(msg);
    return false;
}

// Tells whether the parcels of this commitment take a payroll group. Element 08 does so except
// with subelement 099: 08 with 001 gives true, 08 with 099 gives false.
bool liquidacaoComGrupoFolha(const Empenho& e)
{
    // Element 13 is a payroll commitment for the commitment save, but its
    // parcels take no group.
    static const QStringList folha{"01", "03", "04", "05", "11", "16", "34"};
    const QString el = e.elemento();
    return folha.contains(el) || (el == u"08" && e.SUBELEMENTO != u"099");
}

namespace {

// The commitment on screen, as the liquidation's rules read it.
db::Params camposEmpenhoLiquidado(const Empenho& e)
{
    // validarLiquidacao gives these values to the rules as the TBEMPENHO row. A rule that comes to
    // read another column of the commitment needs it added here.
    return {{"NDESP", e.NDESP}, {"SUBELEMENTO", e.SUBELEMENTO}, {"TPMETA", e.TPMETA},  {"TPEMPENHO", e.TPEMPENHO},
            {"ORGAO", e.ORGAO}, {"FORNECEDOR", e.FORNECEDOR},   {"DATA", data(e.DATA)}};
}

// How the window shows each rule's refusal: its icon and caption.
void mostrarFalhaLiquidacao(const regras::FalhaRegra& f)
{
    // The lists hold rule identifiers: one missing from both is shown as a plain warning, so
    // renaming a rule or adding one calls for a look here.
    static const QStringList erros{"liquidacao.data-do-empenho", "liquidacao.nota-ano-minimo",
                                   "liquidacao.emitente-da-chave"};
    static const QStringList atencao{"liquidacao.grupo-folha", "liquidacao.nota-fiscal"};
    if (atencao.contains(f.regra))
        ui().error(f.mensagem, kCaptionAtencao);
    else if (erros.contains(f.regra))
        ui().error(f.mensagem);
    else
        ui().warning(f.mensagem, kCaptionSistema);
}

} // namespace

// The full check before saving, which writes nothing. It goes on after a refusal so the operator
// sees the problems in one pass; the closing refusals come only when nothing else failed. `saldo`
// is the caller's figure and is compared only for a new parcel; gravarLiquidacao reads it again
// under the lock.
bool validarLiquidacao(db::Database& banco, const Liquidacao& l, const Empenho& e, bool inclusao, const Currency& saldo,
                       const ContextoLiquidacao& c)
{
    bool ok = true;
    // A new parcel's date as leaving its field checks it against the
    // session (a stored parcel keeps its date): a value may reach the save
    // without its field being left. Its commitment's date is a rule's.
    if (inclusao && l.DATA.isValid() && !sairDataLiquidacao(l.DATA, QDate(), c))
        ok = false;
    // Guards the two amounts against fractions of a cent, such as 10.005.
    if (!valorEmCentavos(l.VALOR) || !valorEmCentavos(l.VALOR_NF)) {
        ui().warning(kMsgValorCasasDecimais, kCaptionSistema);
        ok = false;
    }
    // The parcel as the save writes it, through the table's rules.
    Liquidacao escrita = l;
    // The same two fields gravarLiquidacao takes from the commitment. Without this copy the rules
    // would judge a new parcel by whatever the form left in them.
    if (inclusao) {
        escrita.EMPENHO = int(e.NEMP);
        escrita.ORGAO = e.ORGAO;
    }
    const db::Params campos = parametrosLiquidacao(escrita);
    const db::Params empenho = camposEmpenhoLiquidado(e);
    // Year and month come out of the competência: "032024" gives 2024 and 3.
    regras::ContextoRegra contexto{banco, nullptr, c.competencia.mid(2, 4).toInt(), c.competencia.left(2).toInt()};
    // Hands the rules the commitment already in memory when they ask for TBEMPENHO, and null for
    // another table. The lambda keeps a reference to `empenho`, so the context must not outlive
    // this function.
    contexto.trazido = [&empenho](const QString& tabela, const db::Params&) -> const db::Params* {
        return tabela.compare(QStringLiteral("TBEMPENHO"), Qt::CaseInsensitive) == 0 ? &empenho : nullptr;
    };
    // The failures are gathered once and shown in groups below; the order inside a group is the
    // one the rules returned.
    const std::vector<regras::FalhaRegra> falhas = regras::falhasRegras(
        regras::regrasExecucao(), QStringLiteral("TBLIQUIDACAO"), contexto, regras::LinhaRegra(campos));
    // The value and the parcel are the closing refusal; the balance comes
    // after the invoice, as the window checks them.
    static const QStringList antesDoSaldo{"liquidacao.data-do-empenho", "liquidacao.nota-apos-liquidacao",
                                          "liquidacao.nota-ano-minimo", "liquidacao.orgao-do-empenho",
                                          "liquidacao.grupo-folha",     "liquidacao.nota-fiscal"};
    static const QStringList finais{"liquidacao.valor-positivo", "liquidacao.parcela"};
    // Called with true it shows the rules listed in `antesDoSaldo`, with false the remaining ones;
    // the closing rules are left out of both. The commitment-date rule is passed over in an
    // alteration, where the stored date stays. An identifier in neither list is therefore shown
    // after the balance.
    const auto mostrar = [&](bool antes) {
        for (const regras::FalhaRegra& f : falhas)
            if (!finais.contains(f.regra) && antesDoSaldo.contains(f.regra) == antes &&
                (inclusao || f.regra != u"liquidacao.data-do-empenho")) {
                mostrarFalhaLiquidacao(f);
                ok = false;
            }
    };
    mostrar(true);
    if (inclusao && l.VALOR > saldo) {
        ui().warning(kMsgLiquidacaoSuperior + saldo.format(u"#,##0.00"), kCaptionSistema);
        ok = false;
    }
    mostrar(false);
    // A check that failed has said what to mend: a general refusal after it
    // would only hide that. The closing one names what no check named.
    if (!ok)
        return false;
    // Only the first closing failure is shown, and it ends the check.
    for (const regras::FalhaRegra& f : falhas)
        if (finais.contains(f.regra)) {
            ui().warning(f.mensagem, kCaptionSistema);
            return false;
        }
    // The missing date is named last, when no rule and no earlier check has refused the parcel.
    if (!l.DATA.isValid()) {
        ui().warning(msgCampoRecusado(QStringLiteral("Data da Liquidação*")), kCaptionSistema);
        return false;
    }
    return true;
}

// Writes a parcel that validarLiquidacao has already accepted; the rules are not run again here.
// For a new one the commitment, the competência and the registration date are stamped over
// whatever the row held, while an alteration changes just the operator before the update. On
// success of an insert `l` holds its new code.
bool gravarLiquidacao(db::Database& banco, Liquidacao& l, const Empenho& e, bool inclusao, const ContextoLiquidacao& c)
{
    l.OPERADOR = c.cpfOperador;
    if (inclusao) {
        l.DATACAD = QDate::currentDate();
        l.MMAA = c.competencia;
        l.EMPENHO = int(e.NEMP);
        l.ANO = c.competencia.mid(2, 4);
        l.ORGAO = e.ORGAO;
    }
    try {
        // Filled by the insert with the balance read under the lock, which may be lower than the
        // one the form was checked against. The value is then cut to it and the operator decides
        // whether to save again.
        Currency saldo;
        if (inclusao && !inserirLiquidacao(banco, l, &saldo)) {
            // Another workstation liquidated or annulled meanwhile.
            sairValorLiquidacao(l, saldo);
            return false;
        }
        if (!inclusao)
            banco.atomically([&](db::Transaction& t) { banco.execute(kSqlAlterar, parametrosLiquidacao(l), &t); });
        return true;
    } catch (const db::DbError&) {
        ui().error(inclusao ? kMsgParcelaExistenteInclusao : kMsgParcelaExistenteAlteracao);
        return false;
    }
}

// Looks for a stored parcel and nothing more: one that was reversed in full still counts.
bool empenhoTemLiquidacao(db::Database& banco, int nemp)
{
    return !banco.value(kSqlLerDoEmpenho, {{QStringLiteral("nemp"), nemp}}).isNull();
}

// Reads the row back in the form the form and the save use: texts trimmed, and a null TIPO_NF or
// VALOR_NF as zero, the reverse of what parametrosLiquidacao does with VALOR_NF.
std::optional<Liquidacao> lerLiquidacao(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlLer);
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto s = [&q](const char* n) { return q.field(QString::fromLatin1(n)).asString().trimmed(); };
    auto d = [&q](const char* n) { return q.field(QString::fromLatin1(n)).asDate(); };
    Liquidacao l;
    l.CODIGO = codigo;
    l.EMPENHO = q.field(QStringLiteral("EMPENHO")).asInt();
    l.PARCELA = q.field(QStringLiteral("PARCELA")).asInt();
    l.ANO = s("ANO");
    l.DATA = d("DATA");
    l.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    l.NUMERONF = s("NUMERONF");
    l.SERIENF = s("SERIENF");
    l.DATANF = d("DATANF");
    l.ORGAO = s("ORGAO");
    l.MMAA = s("MMAA");
    l.DATACAD = d("DATACAD");
    l.GRUPOFOLHA = s("GRUPOFOLHA");
    l.OPERADOR = s("OPERADOR");
    l.TIPO_NF = q.field(QStringLiteral("TIPO_NF")).isNull() ? 0 : q.field(QStringLiteral("TIPO_NF")).asInt();
    l.CHAVE_NFE = s("CHAVE_NFE");
    l.VALOR_NF =
        q.field(QStringLiteral("VALOR_NF")).isNull() ? Currency() : q.field(QStringLiteral("VALOR_NF")).asCurrency();
    return l;
}

// The net liquidated without this parcel must still cover what was paid. With 1000 liquidated, 200
// reversed and a parcel of 300, 500 remains: payments of 500 allow the exclusion, 500.01 does not.
bool PodeExcluirParcela(db::Database& banco, const Liquidacao& l, db::Transaction* t)
{
    const Currency restante =
        liquidadoEmpenho(banco, l.EMPENHO, t) - estornadoLiqEmpenho(banco, l.EMPENHO, t) - l.VALOR;
    return pagoLiquidoEmpenho(banco, l.EMPENHO, t) <= restante;
}

// Deletes a parcel after the refusals that need no answer from the operator, then the
// confirmation, then the payment test. False covers a refusal, a "no" and a code that does not
// exist, the last without a message.
bool excluirLiquidacao(db::Database& banco, int codigo, const ContextoLiquidacao& c)
{
    const auto l = lerLiquidacao(banco, codigo);
    if (!l)
        return false;
    const auto e = lerEmpenho(banco, l->EMPENHO);
    const QDate envio = QDate::fromString(c.dataEnvioTCE.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The sending date itself is already closed, as in avisarDataFechada. A commitment that cannot
    // be read ends here too, which makes `e` good to use below.
    if (!e || (envio.isValid() && l->DATA <= envio)) {
        ui().error(kMsgExclusaoEnviadoTCE);
        return false;
    }
    // A parcel with a payroll group is not deleted here unless TPEMPENHO is "2".
    if (!l->GRUPOFOLHA.isEmpty() && e->TPEMPENHO != u"2") {
        ui().info(kMsgExclusaoFolha);
        return false;
    }
    // Both sides are dd/MM/yyyy texts. The registration date is compared with the session's date,
    // not with the computer's clock.
    if (l->DATACAD.toString(QStringLiteral("dd/MM/yyyy")) != c.dataSessao) {
        ui().error(msgExclusaoSoNoDia(c.dataSessao));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarDelecao))
        return false;
    // A first test without the lock, so the usual refusal comes without opening a transaction. The
    // one that decides is repeated below.
    if (!PodeExcluirParcela(banco, *l)) {
        ui().error(kMsgParcelaComPagamento, kCaptionAtencao);
        return false;
    }
    // Carries the result out of the transaction. The message waits until it has ended, so an open
    // message box does not keep the commitment locked for other workstations.
    bool coberto = true;
    try {
        banco.atomically([&](db::Transaction& t) {
            // Checked again under the commitment's lock, against a reversal
            // saved meanwhile.
            travarEmpenho(banco, l->EMPENHO, t);
            coberto = PodeExcluirParcela(banco, *l, &t);
            if (coberto)
                banco.execute(kSqlExcluir, {{"codigo", codigo}}, &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgParcelaComEstorno, kCaptionAtencao);
        return false;
    }
    if (!coberto)
        ui().error(kMsgParcelaComPagamento, kCaptionAtencao);
    return coberto;
}

// Lists the payroll groups that may be offered, by one of three queries: all the unit's groups,
// those unused in any competência, or those unused in the current one. In the last two the
// coalesce matters: a single null inside NOT IN would make the test unknown and empty the list.
QStringList gruposFolhaDisponiveis(db::Database& banco, const Empenho& e, bool alteracao, const QString& grupoAtual,
                                   const ContextoLiquidacao& c, bool aposRegistro, PedidoGruposFolha pedido)
{
    db::Query q(banco);
    // The inequality of two booleans is an exclusive or. A request of kind EmpenhoFolha looks at
    // use in any competência before the record and at the current one after it; another kind does
    // the reverse.
    const bool usoNoAno = aposRegistro != (pedido == PedidoGruposFolha::EmpenhoFolha);
    // The fonte range is a text comparison, as the codes are stored.
    if (c.competencia.mid(2, 4) == u"2018" || (e.FONTE >= u"112" && e.FONTE <= u"115")) {
        q.setSql(kSqlGruposTodos);
        q.bind(QStringLiteral("ug"), c.unidadeGestora);
    } else if (usoNoAno && !alteracao) {
        q.setSql(kSqlGruposLivresAno);
        // With no current group, a control character is passed that is not expected to match a
        // code, so the exception for the current group has no effect.
        q.bind({{"ug", c.unidadeGestora}, {"atual", QStringLiteral("\x01")}});
    } else {
        // An alteration comes here whatever `usoNoAno` says, and its own group stays in the list
        // although its parcel uses it.
        q.setSql(kSqlGruposLivres);
        q.bind({{"ug", c.unidadeGestora},
                {"mmaa", c.competencia},
                {"atual", alteracao ? grupoAtual : QStringLiteral("\x01")}});
    }
    q.open();
    QStringList codigos;
    for (; !q.eof(); q.next())
        codigos << q.field(0).asString().trimmed();
    return codigos;
}

QStringList gruposFolhaEstornados(db::Database& banco, const ContextoLiquidacao& c)
{
    db::Query q(banco);
    q.setSql(kSqlGruposEstornados);
    q.bind({{"ug", c.unidadeGestora}, {"mmaa", c.competencia}});
    q.open();
    QStringList codigos;
    for (; !q.eof(); q.next())
        codigos << q.field(0).asString().trimmed();
    return codigos;
}

// The keys are trimmed like the codes of the group lists, so filtrarGruposFolha can look them up
// directly.
QHash<QString, QString> descricoesGruposFolha(db::Database& banco, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBGRUPOFOLHA where UND_GESTORA = :ug"));
    q.bind(QStringLiteral("ug"), unidade);
    q.open();
    QHash<QString, QString> descricoes;
    for (; !q.eof(); q.next())
        descricoes.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return descricoes;
}

// Keeps the codes whose own text, or description, contains what was typed, in their original
// order. The match is case-sensitive, and an empty text keeps the whole list. A code without a
// description counts as an empty one and is not found by description.
QStringList filtrarGruposFolha(const QStringList& codigos, const QHash<QString, QString>& descricoes,
                               const QString& texto, bool porDescricao)
{
    if (texto.isEmpty())
        return codigos;
    QStringList achados;
    for (const QString& codigo : codigos)
        if ((porDescricao ? descricoes.value(codigo) : codigo).contains(texto))
            achados << codigo;
    return achados;
}

// Liquidates a payroll commitment with one parcel of its full value and date. When the commitment
// already has a parcel, the first one is written again instead, keeping its number, value and
// date. No balance is requested from inserirLiquidacao, so the insert neither locks the commitment
// nor tests the value.
bool LiquidarEmpenhoFolha(db::Database& banco, const Empenho& e, const EscolherGrupoFolha& escolherGrupo,
                          const ContextoLiquidacao& c)
{
    std::optional<Liquidacao> existente;
    {
        db::Query q(banco);
        q.setSql(kSqlLerDoEmpenho);
        q.bind(QStringLiteral("nemp"), e.NEMP);
        q.open();
        if (!q.isEmpty())
            existente = lerLiquidacao(banco, q.field(0).asInt());
    }
    QString grupo = existente ? existente->GRUPOFOLHA : QString();
    // Element 13 takes no group, so nothing is asked. Without a chooser the group of the existing
    // parcel, if there is one, is kept.
    if (e.elemento() != u"13" && escolherGrupo)
        grupo = escolherGrupo(
            gruposFolhaDisponiveis(banco, e, existente.has_value(), grupo, c, false, PedidoGruposFolha::EmpenhoFolha),
            grupo);
    Liquidacao l;
    if (existente) {
        l = *existente;
    } else {
        l.EMPENHO = int(e.NEMP);
        l.PARCELA = 1;
        l.ANO = c.competencia.mid(2, 4);
        l.VALOR = e.VALOR;
        l.DATA = e.DATA;
        l.MMAA = c.competencia;
    }
    l.ORGAO = e.ORGAO;
    // For element 13 this also clears a group that the existing parcel may have had.
    l.GRUPOFOLHA = e.elemento() == u"13" ? QString() : grupo;
    l.OPERADOR = c.cpfOperador;
    l.DATACAD = QDate::currentDate();
    l.TIPO_NF = estadoRioGrandeDoNorte(c.tituloEstado) ? 38 : 0;
    // No group chosen (none registered for the unit, or the choice left
    // empty): the commitment stays without its liquidation.
    if (e.elemento() != u"13" && l.GRUPOFOLHA.isEmpty()) {
        ui().error(msgCampoRecusado(kRotuloGrupoFolha, kMsgErroLiquidacaoFolha), kCaptionAtencao);
        return false;
    }
    try {
        if (existente)
            banco.atomically([&](db::Transaction& t) { banco.execute(kSqlAlterar, parametrosLiquidacao(l), &t); });
        else
            inserirLiquidacao(banco, l);
    } catch (const db::DbError&) {
        ui().error(kMsgErroLiquidacaoFolha, kCaptionAtencao);
        return false;
    }
    return true;
}

} // namespace tavrin
