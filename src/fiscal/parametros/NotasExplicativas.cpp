/*
 * Reads and saves the explanatory note of a report annex, one per type, annex, unit and month.
 * Opening looks for the month's own note first and falls back on the newest earlier one as a
 * starting text, which is not stored until it is saved. Saving updates the row of the key or
 * inserts it, under the control lock shared with the parameter row. The read and the update use
 * the same key condition, so the row that was read is the row that gets written.
 */
#include "fiscal/parametros/NotasExplicativas.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"

#include <QMap>

namespace tavrin {

namespace {

// The unit and the month may be empty in old rows: a null matches an empty key part.
const QString kCondicaoChave =
    QStringLiteral("TIPO = :tipo and REFERENCIA = :referencia and coalesce(UND_GESTORA, '') = :unidade "
                   "and coalesce(AAAAMM, '') = :aaaamm");

// kCondicaoChave must stay defined above this line: constants at this level are initialised in
// order of appearance, and it is joined in here.
const QString kSqlNotaDoMes = QStringLiteral("select first 1 NOTA from TBNOTAS_EXPLIC where ") + kCondicaoChave;

// The newest note of the annex and unit before the month.
const QString kSqlNotaAnterior = QStringLiteral(R"(
select first 1 NOTA from TBNOTAS_EXPLIC
 where TIPO = :tipo and REFERENCIA = :referencia and coalesce(UND_GESTORA, '') = :unidade
   and coalesce(AAAAMM, '') < :aaaamm
 order by AAAAMM desc)");

// Because the condition treats null as empty, an old row with a null unit or month is updated
// instead of gaining a twin.
const QString kSqlAtualizarNota = QStringLiteral("update TBNOTAS_EXPLIC set NOTA = :nota where ") + kCondicaoChave;

const QString kSqlInserirNota = QStringLiteral(R"(
insert into TBNOTAS_EXPLIC (TIPO, REFERENCIA, NOTA, UND_GESTORA, AAAAMM)
values (:tipo, :referencia, :nota, :unidade, :aaaamm))");

// The names must match the placeholders of the four statements; :nota is added only by the save.
db::Params parametrosChave(const ChaveNotaExplicativa& k)
{
    return {{"tipo", k.TIPO}, {"referencia", k.REFERENCIA}, {"unidade", k.UND_GESTORA}, {"aaaamm", k.AAAAMM}};
}

// Keyed by type and annex together, because the same annex code has different titles: "AIII" is
// one thing under RREO and another under RGF. The map is built once, on the first call.
const QMap<QString, QString>& subtitulos()
{
    static const QMap<QString, QString> m = {
        {"RREO|AI_REC", "I - Balanço Orçamentário Receita"},
        {"RREO|AI_DESP", "I - Balanço Orçamentário Despesa"},
        {"RREO|AII", "II - Despesa por Função/SubFunção"},
        {"RREO|AIII", "III - Receita Corrente Líquida"},
        {"RREO|AIV", "IV - Receitas e Despesas Previdenciarias do RPPS"},
        {"RREO|AV", "V - Demonstrativo do Resultado Nominal"},
        {"RREO|AVI", "VI - Resultado Primário"},
        {"RREO|AVII", "VII - Restos a Pagar por Poder e Orgão"},
        {"RREO|AVIII", "VIII - Receitas e Despesas com MDE"},
        {"RREO|AIX", "VIX - Receitas de Operações de Crédito e Despesas de Capital"},
        {"RREO|AX", "X - Projeção Atuarial RPPS"},
        {"RREO|AXI", "XI - Receita de Alienação de Ativos e Aplicação dos Recursos"},
        {"RREO|AXII", "XII - Receitas e Despesas Ações Serv. Public. Saúde"},
        {"RREO|AXIII", "XIII - Parcerias Público Privadas"},
        {"RREO|AXIV", "XIV - Simplificado do RREO"},
        {"RGF|AI", "I - Demonstrativo da Despesa com Pessoal"},
        {"RGF|AII", "II - Demonstrativo da Dívida Consolidada Líquida"},
        {"RGF|AIII", "III - Demonstrativo das Garantias e Contragarantias de Valores"},
        {"RGF|AIV", "IV - Demonstrativo das Operações de Crédito"},
        {"RGF|AV", "V - Demonstrativo da Disponibilidade de Caixa e dos Restos a Pagar"},
        {"RGF|AVII", "VII - Demonstrativo Simplificado do RGF"},
    };
    return m;
}

} // namespace

// March 2024 turns from "032024" into "202403". With the year first, the "<" and the descending
// order in kSqlNotaAnterior follow time; with the month first they would not.
QString aaaammNota(const Competencia& c)
{
    return c.mmaaaa().mid(2, 4) + c.mmaaaa().left(2);
}

ChaveNotaExplicativa chaveNotaExplicativa(const QString& tipo, const QString& referencia, const QString& unidade,
                                          const Competencia& c)
{
    return {tipo, referencia, unidade, aaaammNota(c)};
}

QString subtituloNotaExplicativa(const QString& tipo, const QString& referencia)
{
    // A pair that is not in the map gives an empty title, not an error.
    return subtitulos().value(tipo + u'|' + referencia);
}

std::optional<QString> NotaExplicativaDoMes(db::Database& banco, const ChaveNotaExplicativa& chave)
{
    const db::Value v = banco.value(kSqlNotaDoMes, parametrosChave(chave));
    // A row whose NOTA is null counts as having no note, so the caller then goes on to the earlier
    // months.
    if (v.isNull())
        return std::nullopt;
    return v.asString();
}

std::optional<QString> NotaExplicativaDoMes(db::Database& banco, const QString& tipo, const QString& referencia,
                                            const QString& unidade, const Competencia& c)
{
    return NotaExplicativaDoMes(banco, chaveNotaExplicativa(tipo, referencia, unidade, c));
}

// existente is set only for the month's own note. Opening 202403 when the latest note is from
// 202401 brings that text with existente not set, so the form can tell a suggestion from a stored
// note.
NotaExplicativaAberta iniciarNotaExplicativa(db::Database& banco, const ChaveNotaExplicativa& chave)
{
    NotaExplicativaAberta n;
    n.chave = chave;
    if (const auto propria = NotaExplicativaDoMes(banco, chave)) {
        n.texto = *propria;
        n.existente = true;
        return n;
    }
    n.texto = banco.value(kSqlNotaAnterior, parametrosChave(chave)).asString();
    return n;
}

bool gravarNotaExplicativa(db::Database& banco, const ChaveNotaExplicativa& chave, const QString& texto)
{
    // Refused before the database is touched, so a stored note cannot be blanked through this
    // function.
    if (texto.isEmpty()) {
        ui().error(kMsgErroGravacaoNota);
        return false;
    }
    db::Params p = parametrosChave(chave);
    p.push_back({QStringLiteral("nota"), texto});
    try {
        banco.atomically([&](db::Transaction& t) {
            // Two workstations saving one key wait for each other here, so
            // the second finds the first one's row and updates it.
            travarControle(banco, t);
            // The update comes first and its row count decides: 0 means the key has no row yet.
            // Both statements take the same parameters.
            if (banco.execute(kSqlAtualizarNota, p, &t) == 0)
                banco.execute(kSqlInserirNota, p, &t);
        });
    } catch (const db::DbError&) {
        // The database's own message is dropped here, unlike in the other saves; the false result
        // tells the caller that nothing was stored.
        ui().error(kMsgErroGravacaoNota);
        return false;
    }
    return true;
}

} // namespace tavrin
