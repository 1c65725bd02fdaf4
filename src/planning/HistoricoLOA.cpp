/*
 * Maintains TBRECEITAANTLOA, which holds per type and ten-character code the values of earlier
 * years, the law and the proposal. A bulk load sums the budget tables by two-character group and
 * writes the results within one transaction. It runs either when a type has no rows yet or after
 * the user confirms an update, and for revenue both paths then set the revenue version in the
 * shared context. Single rows are saved and deleted separately, each after a confirmation, and the
 * boolean results tell the caller whether the write was carried out.
 */
#include "planning/HistoricoLOA.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "registries/RegistryDef.h"

#include <QHash>
#include <vector>

namespace tavrin {

namespace {

// Clears just the three columns that the load writes, so the older years stay. A revenue group
// that no longer occurs in the sums ends at zero instead of keeping its former value.
const QString kSqlZerarReceitas = QStringLiteral(R"(
update TBRECEITAANTLOA set VL_ANO01 = 0, VL_LEI = 0, VL_PROPOSTA = 0 where TIPO = '01')");

// Entries with TIPO_LANC 1 add and all others subtract: 1000 of type 1 and 150 of type 2 give 850.
// The first two characters of the code form the group.
const QString kSqlLeiReceita = QStringLiteral(R"(
select substring(CODIGO from 1 for 2) as COD,
       sum(VL_LEIATUAL * (case when TIPO_LANC = 1 then 1 else -1 end)) as VALOR
  from TBLOARECEITA where ANOLOA = :ano
 group by substring(CODIGO from 1 for 2))");
const QString kSqlPropostaReceita = QStringLiteral(R"(
select substring(CODIGO from 1 for 2) as COD,
       sum(VL_PROPOSTA * (case when TIPO_LANC = 1 then 1 else -1 end)) as VALOR
  from TBLOARECEITA where ANOLOA = :ano
 group by substring(CODIGO from 1 for 2))");
// MMAA holds the month in its first two characters and the year in the next four, so '122023'
// matches the year '2023'. Being a sum without grouping, it returns one row even when nothing
// matches, with a null value.
const QString kSqlRealizadoReceita = QStringLiteral(R"(
select sum(VALOR * (case when TIPO_LAN_REC = 1 then 1 else -1 end)) as VALOR
  from TBRECEITAEXERCANT
 where substring(MMAA from 3 for 4) = :ano and substring(RECEITA from 1 for 2) = :grupo)");

const QString kSqlLeiDespesa = QStringLiteral(R"(
select substring(NDESP from 1 for 2) as COD, sum(VL_LEIATUAL) as VALOR
  from TBLOADESPESAS where ANOLOA = :ano
 group by substring(NDESP from 1 for 2))");
const QString kSqlPropostaDespesa = QStringLiteral(R"(
select substring(NDESP from 1 for 2) as COD, sum(VL_PROPOSTA) as VALOR
  from TBLOADESPESAS where ANOLOA = :ano
 group by substring(NDESP from 1 for 2))");
// Expense amounts are added as they stand, without the sign rule of the revenue.
const QString kSqlRealizadoDespesa = QStringLiteral(R"(
select sum(VALOR) as VALOR
  from TBDESPESAEXERCANT
 where substring(MMAA from 3 for 4) = :ano and substring(NDESP from 1 for 2) = :grupo)");

const QString kSqlDescReceita =
    QStringLiteral(R"(select DESCR from TBRECEITA where CODIGO = :codigo and VERSAO = :versao)");
const QString kSqlDescDespesa = QStringLiteral(R"(select DESCR from TBNDESP where CODIGO = :codigo)");

const QString kSqlExiste = QStringLiteral(R"(
select count(*) from TBRECEITAANTLOA where TIPO = :tipo and CODIGO = :codigo)");
// Sets no amounts; the bulk load writes those afterwards, one column at a time.
const QString kSqlInserir = QStringLiteral(R"(
insert into TBRECEITAANTLOA (TIPO, CODIGO, DESCR, DATACAD, OPERADOR) values (:tipo, :codigo, :descr, :hoje, :operador))");
const QString kSqlAlterar = QStringLiteral(R"(
update TBRECEITAANTLOA set DESCR = :descr, DATACAD = :hoje, OPERADOR = :operador where TIPO = :tipo and CODIGO = :codigo)");

struct Total {
    QString grupo;
    Currency valor;
};

// Copies all groups into memory, so the query is finished before the caller starts writing. The
// year is bound as text.
std::vector<Total> porGrupo(db::Database& banco, db::Transaction& t, const QString& sql, int ano)
{
    db::Query q(banco, &t);
    q.setSql(sql);
    q.bind(QStringLiteral("ano"), QString::number(ano));
    q.open();
    std::vector<Total> totais;
    for (; !q.eof(); q.next())
        totais.push_back(
            {q.field(QStringLiteral("COD")).asString().trimmed(), q.field(QStringLiteral("VALOR")).asCurrency()});
    return totais;
}

} // namespace

QString perguntaAtualizarHistorico(int anoLoa)
{
    return QStringLiteral("Os exercícios de \"%1\" e \"%2\" não serão atualizados.\nDeseja iniciar a atulização?")
        .arg(anoLoa - 3)
        .arg(anoLoa - 4);
}

void AtualizarHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                        const QDate& hoje)
{
    // The type decides which tables are read, while the rows of both types are written to the same
    // table.
    const bool receita = tipo == kHistoricoReceita;
    const QString tipoTexto = QStringLiteral("0") + QString::number(tipo);
    banco.atomically([&](db::Transaction& t) {
        // Finds or inserts the group's row (with its description, operator and date), then sets one column.
        auto gravar = [&](const QString& grupo, const QString& coluna, Currency valor) {
            // A two-character group becomes a full code by adding eight zeros: "11" turns into
            // "1100000000". That is the length which saving a single row demands.
            const QString codigo = grupo + QStringLiteral("00000000");
            const db::Value d =
                receita ? banco.value(kSqlDescReceita, {{"codigo", codigo}, {"versao", kVersaoReceitaHistorico}}, &t)
                        : banco.value(kSqlDescDespesa, {{"codigo", codigo}}, &t);
            // A code without a description still gets its row, with a fixed message as the text.
            // Descriptions found are cut to 50 characters.
            const QString descr = d.isNull() ? kMsgReceitaNaoLocalizada : d.asString().left(50);
            const db::Params p{
                {"tipo", tipoTexto}, {"codigo", codigo}, {"descr", descr}, {"hoje", hoje}, {"operador", operador}};
            // After this step the row exists in either case, so the column update that follows has
            // a row to change.
            if (banco.value(kSqlExiste, {{"tipo", tipoTexto}, {"codigo", codigo}}, &t).asInt() == 0)
                banco.execute(kSqlInserir, p, &t);
            else
                banco.execute(kSqlAlterar, p, &t);
            // The column name is one of three fixed names chosen below.
            banco.execute(
                QStringLiteral("update TBRECEITAANTLOA set %1 = :valor where TIPO = :tipo and CODIGO = :codigo")
                    .arg(coluna),
                {{"valor", valor}, {"tipo", tipoTexto}, {"codigo", codigo}}, &t);
        };

        // Must run before the loops, or it would wipe the values they have just written.
        if (receita)
            banco.execute(kSqlZerarReceitas, {}, &t);
        // The law values come from the current year, exercicio. The realised amount comes from the
        // year before and is looked up for the groups found here.
        for (const Total& lei : porGrupo(banco, t, receita ? kSqlLeiReceita : kSqlLeiDespesa, exercicio)) {
            gravar(lei.grupo, QStringLiteral("VL_LEI"), lei.valor);
            const db::Value realizado =
                banco.value(receita ? kSqlRealizadoReceita : kSqlRealizadoDespesa,
                            {{"ano", QString::number(exercicio - 1)}, {"grupo", lei.grupo}}, &t);
            gravar(lei.grupo, QStringLiteral("VL_ANO01"), realizado.asCurrency());
        }
        // The proposal is read for the budget year and brings its own list of groups, so a group
        // without a law value can get its row here.
        for (const Total& proposta : porGrupo(banco, t, receita ? kSqlPropostaReceita : kSqlPropostaDespesa, anoLoa))
            gravar(proposta.grupo, QStringLiteral("VL_PROPOSTA"), proposta.valor);
    });
}

namespace {

const QString kSqlContarTipo = QStringLiteral(R"(select count(*) from TBRECEITAANTLOA where TIPO = :tipo)");
// One Firebird statement covers both new and edited rows: a row with the same type and code is
// overwritten, otherwise one is added.
const QString kSqlGravarHistorico = QStringLiteral(R"(
update or insert into TBRECEITAANTLOA
       (TIPO, CODIGO, DESCR, VL_ANO04, VL_ANO03, VL_ANO02, VL_ANO01, VL_LEI, VL_PROPOSTA, DATACAD, OPERADOR)
values (:tipo, :codigo, :descr, :ano04, :ano03, :ano02, :ano01, :lei, :proposta, :hoje, :operador)
matching (TIPO, CODIGO))");
const QString kSqlExcluirHistorico =
    QStringLiteral(R"(delete from TBRECEITAANTLOA where TIPO = :tipo and CODIGO = :codigo)");

// Gives the stored form of the type, 1 becoming "01". The bulk load builds the same form, and the
// two must agree for its rows to be found.
QString textoTipo(int tipo)
{
    return QStringLiteral("0") + QString::number(tipo);
}

} // namespace

QStringList legendasAnosHistorico(int anoLoa)
{
    QStringList anos;
    // Six captions from the oldest year to the newest: 2025 gives 2020 up to 2025.
    for (int i = 5; i >= 0; --i)
        anos << QString::number(anoLoa - i);
    return anos;
}

bool prepararHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                       const QDate& hoje)
{
    // A single existing row of the type is enough to skip the load, so amounts already stored are
    // not overwritten. False means that nothing was done.
    if (banco.value(kSqlContarTipo, {{"tipo", textoTipo(tipo)}}).asInt() > 0)
        return false;
    AtualizarHistorico(banco, tipo, anoLoa, exercicio, operador, hoje);
    // The load took its descriptions from this version, so the context is switched to it as well.
    if (tipo == kHistoricoReceita)
        ctx().VersaoReceita = kVersaoReceitaHistorico;
    return true;
}

bool atualizarValoresHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                               const QDate& hoje)
{
    // A refusal leaves both the table and the context unchanged.
    if (!ui().question(kCaptionAtencao, perguntaAtualizarHistorico(anoLoa)))
        return false;
    AtualizarHistorico(banco, tipo, anoLoa, exercicio, operador, hoje);
    if (tipo == kHistoricoReceita)
        ctx().VersaoReceita = kVersaoReceitaHistorico;
    ui().message(kCaptionSistema, kMsgHistoricoAtualizado, MsgIcon::Information);
    return true;
}

bool gravarHistorico(db::Database& banco, int tipo, bool inserir, const LinhaHistorico& l, const QString& versaoReceita,
                     const QString& operador, const QDate& hoje)
{
    const QString codigo = l.CODIGO.trimmed();
    // The length is checked after trimming and before the user is asked to confirm.
    if (codigo.size() != 10) {
        ui().message(kCaptionAtencao, kMsgInformacoesInvalidas, MsgIcon::Warning);
        return false;
    }
    if (!ui().question(kCaptionAtencao, kMsgConfirmarGravacao))
        return false;
    const QString t = textoTipo(tipo);
    // Needed for new rows because the write below would silently overwrite an existing code. When
    // editing, that overwrite is the intended result.
    if (inserir && banco.value(kSqlExiste, {{"tipo", t}, {"codigo", codigo}}).asInt() > 0) {
        ui().message(kCaptionAtencao, kMsgCodigoJaCadastrado, MsgIcon::Error);
        return false;
    }
    // The description is taken from the registered codes, not from the edited row, and revenue
    // codes are looked up in the version the caller passes.
    const db::Value d = tipo == kHistoricoReceita
                            ? banco.value(kSqlDescReceita, {{"codigo", codigo}, {"versao", versaoReceita}})
                            : banco.value(kSqlDescDespesa, {{"codigo", codigo}});
    banco.execute(kSqlGravarHistorico, {{"tipo", t},
                                        {"codigo", codigo},
                                        {"descr", d.isNull() ? kMsgReceitaNaoLocalizada : d.asString().left(50)},
                                        {"ano04", l.VL_ANO04},
                                        {"ano03", l.VL_ANO03},
                                        {"ano02", l.VL_ANO02},
                                        {"ano01", l.VL_ANO01},
                                        {"lei", l.VL_LEI},
                                        {"proposta", l.VL_PROPOSTA},
                                        {"hoje", hoje},
                                        {"operador", operador}});
    return true;
}

bool excluirHistorico(db::Database& banco, int tipo, const QString& codigo)
{
    if (!ui().question(kCaptionAtencao, kMsgConfirmaDelecaoRegistro))
        return false;
    // The code is trimmed as it is on saving. True means the deletion was confirmed and executed,
    // not that a row was found.
    banco.execute(kSqlExcluirHistorico, {{"tipo", textoTipo(tipo)}, {"codigo", codigo.trimmed()}});
    return true;
}

QString descricaoCodigoHistorico(db::Database& banco, int tipo, const QString& codigo, const QString& versaoReceita)
{
    const QString c = codigo.trimmed();
    // An empty code is answered without a query.
    if (c.isEmpty())
        return {};
    const db::Value d = tipo == kHistoricoReceita
                            ? banco.value(kSqlDescReceita, {{"codigo", c}, {"versao", versaoReceita.toInt()}})
                            : banco.value(kSqlDescDespesa, {{"codigo", c}});
    // An unknown code gives an empty text here, unlike on saving, where a message takes its place.
    return d.isNull() ? QString() : d.asString().trimmed();
}

} // namespace tavrin
