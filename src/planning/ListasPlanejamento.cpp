/*
 * Opens the planning lists on a caller's dataset and turns rows into the structs used for editing.
 * Each list function runs its query through one helper that resets the dataset, and only then sets
 * titles and number formats, since those belong to the fields of the opened result. Filters reach
 * the SQL as like patterns, with blank input widened to match everything. The two PPA readers
 * instead run their own query for a single key, while the two functions for the current row copy
 * it from a dataset already open with the matching list.
 */
#include "planning/ListasPlanejamento.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "planning/CompetenciaPPA.h"
#include "planning/HistoricoLOA.h"
#include "registries/RegistryDef.h"

namespace tavrin {

namespace {

const QString kSqlListaReceitasPPA = QStringLiteral(R"(
select r.CODIGO, r.TIPO_LANC, tbr.DESCR, r.VL_ANO_01, r.VL_ANO_02, r.VL_ANO_03, r.VL_ANO_04
  from RECEITA r, TBRECEITA tbr
 where r.CODIGO = tbr.CODIGO and tbr.VERSAO = :versao
   and (upper(tbr.DESCR) like cast(:descricao as varchar(60)) or :todos = 1)
 order by r.CODIGO, r.TIPO_LANC)");
// The list's columns in the order the grid shows them; the values of the
// four years take the plan's years as titles when the list opens.
const QString kSqlListaDespesasPPA = QStringLiteral(R"(
select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04,
       QT_ANO_01, QT_ANO_02, QT_ANO_03, QT_ANO_04
  from DESPESA order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO)");
// The four value columns are absent because their titles are the plan's years, known only when the
// list opens.
const char* const kTitulosDespesasPPA[][2] = {
    {"CONTROLE", "Controle"},
    {"ORGAO", "Orgão"},
    {"FUNCAO", "Função"},
    {"SUBFUNCAO", "Sub Função"},
    {"PROGRAMA", "Programa"},
    {"ACAO", "Ação"},
    {"QT_ANO_01", "Meta Fiscal Ano 1"},
    {"QT_ANO_02", "Meta Fiscal Ano 2"},
    {"QT_ANO_03", "Meta Fiscal Ano 3"},
    {"QT_ANO_04", "Meta Fiscal Ano 4"},
};
// The reader takes fields by position: 0 is LEIATUAL, 1 to 4 the indices, 5 to 8 the values. A
// change in the column order must be carried into lerReceitaPPA.
const QString kSqlReceitaPPALista = QStringLiteral(R"(
select first 1 LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04
  from RECEITA where CODIGO = :codigo and TIPO_LANC = :tipo)");
// Also read by position: 0 to 4 the classification, 5 LEIATUAL, then three runs of four starting
// at 6, 10 and 14.
const QString kSqlDespesaPPA = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04,
       VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, QT_ANO_01, QT_ANO_02, QT_ANO_03, QT_ANO_04
  from DESPESA where CONTROLE = :controle)");
const QString kSqlListaReceitasLOA = QStringLiteral(R"(
select rl.CODIGO, rl.VL_PROPOSTA, rl.ANOLOA, rl.FONTE, rl.TIPO_LANC, rl.UND_GESTORA, tbr.DESCR
  from TBLOARECEITA rl, TBRECEITA tbr
 where rl.CODIGO = tbr.CODIGO and tbr.VERSAO = :versao and rl.ANOLOA = :anoloa
   and rl.CODIGO like cast(:codigo as varchar(20)) and (upper(tbr.DESCR) like cast(:descricao as varchar(60)) or :todos = 1) and rl.FONTE like cast(:fonte as varchar(20))
 order by rl.CODIGO, rl.TIPO_LANC, rl.UND_GESTORA, rl.FONTE)");
// The stamps and the execution columns without a title of their own stay
// out of the list.
const QString kSqlListaDotacoesLOA = QStringLiteral(R"(
select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, VL_ESP, VL_SUP,
       VL_EXT, VL_ANU, VL_REMANCRED, VL_REMANDEB, VL_VEMES, VL_VEATMES, OV, FS, ANOLOA, SEQUENCIA, ESPECIALIDADE
  from TBLOADESPESAS
 where ANOLOA = :anoloa and ORGAO like cast(:orgao as varchar(10)) and ACAO like cast(:acao as varchar(10))
   and NDESP like cast(:ndesp as varchar(20)) and FONTE like cast(:fonte as varchar(10))
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");

// The appropriation list's titles, in the list's order.
const char* const kTitulosDotacoesLOA[][2] = {
    {"CONTROLE", "Controle"},
    {"ORGAO", "Orgão"},
    {"FUNCAO", "Função"},
    {"SUBFUNCAO", "SubFunção"},
    {"PROGRAMA", "Programa"},
    {"ACAO", "Ação"},
    {"NDESP", "Nat.Desp."},
    {"FONTE", "Fonte"},
    {"VL_PROPOSTA", "VL Proposta"},
    {"VL_LEIATUAL", "Valor Lei Atual"},
    {"VL_ESP", "Créd. Especial R$"},
    {"VL_SUP", "Créd. Suplementar R$"},
    {"VL_EXT", "Créd. Extra R$"},
    {"VL_ANU", "Créd. Anulado R$"},
    {"VL_REMANCRED", "Anulação por Reman. R$"},
    {"VL_REMANDEB", "Créd. Adicional Reman. R$"},
    {"VL_VEMES", "Valor Emp. (mês) R$"},
    {"VL_VEATMES", "Valor Emp.(até mês ant.) R$"},
    {"OV", "0-Ord. V-Vinc."},
    {"FS", "F-Fisc. S-Seg."},
    {"ANOLOA", "Ano LOA"},
    {"SEQUENCIA", "Sequência"},
    {"ESPECIALIDADE", "Especialidade"},
};
// Each name here must be a column of kSqlListaReceitasLOA, because the titles are applied by
// looking the field up by name.
const char* const kTitulosReceitasLOA[][2] = {
    {"CODIGO", "Código"},   {"VL_PROPOSTA", "VL Proposta"},   {"ANOLOA", "Ano LOA"},
    {"FONTE", "Fonte"},     {"TIPO_LANC", "Tipo Lançamento"}, {"UND_GESTORA", "Unid. Gestora"},
    {"DESCR", "Descrição"},
};

// Must stay above the two queries built from it: constants of one file are initialised from top to
// bottom, and below them it would still be empty when they are joined.
const QString kColunasHistorico =
    QStringLiteral("TIPO, CODIGO, DESCR, VL_PROPOSTA, VL_LEI, VL_ANO01, VL_ANO02, VL_ANO03, VL_ANO04, VL_ANO05");
const QString kSqlListaHistorico = QStringLiteral("select ") + kColunasHistorico +
                                   QStringLiteral(" from TBRECEITAANTLOA where TIPO = :tipo order by TIPO, CODIGO");
// Searches across all types, unlike the query by type, and compares the text as typed, without
// upper-casing either side.
const QString kSqlListaHistoricoDescricao = QStringLiteral("select ") + kColunasHistorico +
                                            QStringLiteral(" from TBRECEITAANTLOA where DESCR like cast(:descricao as "
                                                           "varchar(60)) order by DESCR");

QString campo(const db::Dataset& ds, const char* nome)
{
    return ds.value(QString::fromLatin1(nome)).asString().trimmed();
}

// Typed text is cut to what the cast holds.
QString contendo(const QString& texto)
{
    // Fifty characters plus the two percent signs make 52, within the varchar(60) of the queries.
    // Upper-casing matches the upper() applied to the column. Blank text gives "%%", and a percent
    // or underscore typed by the user acts as a wildcard.
    return QLatin1Char('%') + texto.trimmed().toUpper().left(50) + QLatin1Char('%');
}

void abrir(db::Dataset& ds, const QString& sql, const db::Params& p)
{
    // The same dataset may be reopened with another query, so the old result and its parameters go
    // before the new text is set; otherwise a parameter of the previous list could linger.
    ds.close();
    ds.clearParams();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : p)
        ds.setParam(nome, valor);
    ds.open();
}

} // namespace

void abrirListaReceitasPPA(db::Dataset& ds, const QString& versaoReceita, const QString& descricao)
{
    abrir(ds, kSqlListaReceitasPPA,
          {{"versao", versaoReceita.toInt()},
           {"descricao", contendo(descricao)},
           {"todos", descricao.trimmed().isEmpty() ? 1 : 0}});
    // The description beside the code; the four values under the plan's years.
    ds.field(QStringLiteral("CODIGO")).setLabel(QStringLiteral("Código"));
    ds.field(QStringLiteral("TIPO_LANC")).setLabel(QStringLiteral("Tipo Lanc."));
    ds.field(QStringLiteral("DESCR")).setLabel(QStringLiteral("Descrição"));
    // A dataset without a database falls back to default years instead of reading the plan.
    const AnosPPA anos = ds.database() ? lerAnosPPA(*ds.database()) : AnosPPA{};
    const QString titulos[] = {anos.ano1, anos.ano2, anos.ano3, anos.ano4};
    // The counter is zero-based and the columns start at one, so the first title goes to VL_ANO_01
    // and the last to VL_ANO_04.
    for (int i = 0; i < 4; ++i)
        ds.field(QStringLiteral("VL_ANO_0%1").arg(i + 1))
            .setLabel(titulos[i].trimmed())
            .setFormat(QStringLiteral("#,##0.00"));
}

void abrirListaDespesasPPA(db::Dataset& ds)
{
    abrir(ds, kSqlListaDespesasPPA, {});
    // Runs after the opening because the fields being titled come from the query's result.
    for (const auto& t : kTitulosDespesasPPA)
        ds.field(QString::fromLatin1(t[0])).setLabel(QString::fromUtf8(t[1]));
    const AnosPPA anos = ds.database() ? lerAnosPPA(*ds.database()) : AnosPPA{};
    const QString titulos[] = {anos.ano1, anos.ano2, anos.ano3, anos.ano4};
    for (int i = 0; i < 4; ++i) {
        // One suffix serves both families: "_ANO_01" gives VL_ANO_01 and QT_ANO_01. The value
        // column takes the year as its title, while the quantity keeps the one from the table and
        // gets only a format.
        const QString sufixo = QStringLiteral("_ANO_0%1").arg(i + 1);
        ds.field(QStringLiteral("VL") + sufixo).setLabel(titulos[i].trimmed()).setFormat(QStringLiteral("#,##0.00"));
        ds.field(QStringLiteral("QT") + sufixo).setFormat(QStringLiteral("#,##0.00"));
    }
}

std::optional<ReceitaPPA> lerReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc)
{
    db::Query q(banco);
    q.setSql(kSqlReceitaPPALista);
    q.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("tipo"), tipoLanc);
    q.open();
    // No row means the key is not stored, which the caller sees as an empty optional rather than a
    // record of zeros.
    if (q.eof())
        return std::nullopt;
    // The key is the one asked for, not read back, so the query has no need to select it.
    ReceitaPPA r{codigo, tipoLanc, {}};
    r.valores.leiAtual = q.field(0).asCurrency();
    for (int i = 0; i < 4; ++i) {
        // The first pass reads fields 1 and 5, the last 4 and 8.
        r.valores.indice[i] = q.field(1 + i).asCurrency();
        r.valores.valor[i] = q.field(5 + i).asCurrency();
    }
    return r;
}

std::optional<DespesaPPA> lerDespesaPPA(db::Database& banco, const QString& controle)
{
    db::Query q(banco);
    q.setSql(kSqlDespesaPPA);
    q.bind(QStringLiteral("controle"), controle);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Reads from whichever row the query stands on, so it is only good while the query stays open
    // on this one.
    auto s = [&q](int i) { return q.field(i).asString().trimmed(); };
    DespesaPPA d{controle, s(0), s(1), s(2), s(3), s(4), {}};
    d.valores.leiAtual = q.field(5).asCurrency();
    // The last pass reads fields 9, 13 and 17, the ends of the three runs.
    for (int i = 0; i < 4; ++i) {
        d.valores.indice[i] = q.field(6 + i).asCurrency();
        d.valores.valor[i] = q.field(10 + i).asCurrency();
        d.metas[i] = q.field(14 + i).asCurrency();
    }
    return d;
}

void abrirListaReceitasLOA(db::Dataset& ds, const QString& anoLoa, const QString& versaoReceita,
                           const FiltroReceitaLOA& filtro)
{
    // The three filters match differently: the code from its beginning, so "1112" becomes "1112%",
    // but description and source anywhere in the column. A blank code becomes "%" and limits
    // nothing.
    abrir(ds, kSqlListaReceitasLOA,
          {{"versao", versaoReceita.toInt()},
           {"anoloa", anoLoa},
           {"codigo", filtro.codigo.trimmed() + QLatin1Char('%')},
           {"descricao", contendo(filtro.descricao)},
           {"todos", filtro.descricao.trimmed().isEmpty() ? 1 : 0},
           {"fonte", QLatin1Char('%') + filtro.fonte.trimmed() + QLatin1Char('%')}});
    for (const auto& t : kTitulosReceitasLOA)
        ds.field(QString::fromLatin1(t[0])).setLabel(QString::fromUtf8(t[1]));
    ds.field(QStringLiteral("VL_PROPOSTA")).setFormat(QStringLiteral("#,##0.00"));
}

void abrirListaDotacoesLOA(db::Dataset& ds, const QString& anoLoa, const FiltroDotacaoLOA& filtro)
{
    // A full edit filters (equal, or "beginning with" for action and
    // nature); any other text lists everything.
    auto padrao = [](const QString& t, int n) { return t.size() == n ? t : QStringLiteral("%"); };
    // Length alone decides: organ "01001" has five characters and is used, "0100" has four and
    // becomes "%". The text is not trimmed, so blanks count towards the length.
    abrir(ds, kSqlListaDotacoesLOA,
          {{"anoloa", anoLoa},
           {"orgao", padrao(filtro.orgao, 5)},
           {"acao", padrao(filtro.acao, 4)},
           {"ndesp", padrao(filtro.ndesp, 10)},
           {"fonte", padrao(filtro.fonte, 3)}});
    for (const auto& t : kTitulosDotacoesLOA) {
        // Taken by reference, so the title and format reach the dataset's own field and not a
        // copy.
        db::Field& f = ds.field(QString::fromLatin1(t[0]));
        f.setLabel(QString::fromUtf8(t[1]));
        // The prefix picks out the money columns, so a new VL_ column added to both the query and
        // the title table gets the format with no further change.
        if (f.name.startsWith(QLatin1String("VL_")))
            f.setFormat(QStringLiteral("#,##0.00"));
    }
}

void abrirListaHistorico(db::Dataset& ds, int tipo, int anoLoa, const QString& descricao)
{
    // With a description the type is ignored and the text is matched from its beginning. Without
    // one the type is a text with a zero in front, so 1 becomes "01". The test does not trim, so a
    // lone blank counts as a description.
    if (descricao.isEmpty())
        abrir(ds, kSqlListaHistorico, {{"tipo", QStringLiteral("0") + QString::number(tipo)}});
    else
        abrir(ds, kSqlListaHistoricoDescricao, {{"descricao", descricao + u'%'}});
    ds.field(QStringLiteral("TIPO")).setLabel(QStringLiteral("Tipo"));
    ds.field(QStringLiteral("CODIGO")).setLabel(QStringLiteral("Código"));
    ds.field(QStringLiteral("DESCR")).setLabel(QStringLiteral("Descrição"));
    // The order carries meaning: each step goes one year back. With anoLoa 2025, VL_PROPOSTA is
    // titled 2025, VL_LEI 2024 and VL_ANO05 2019.
    const char* const anos[] = {"VL_PROPOSTA", "VL_LEI", "VL_ANO01", "VL_ANO02", "VL_ANO03", "VL_ANO04", "VL_ANO05"};
    for (int i = 0; i < 7; ++i)
        ds.field(QString::fromLatin1(anos[i]))
            .setLabel(QString::number(anoLoa - i))
            .setFormat(QStringLiteral("#,##0.00"));
}

bool localizarCodigo(db::Dataset& ds, const QString& codigo)
{
    // A code that is not ten characters long after trimming is treated as unfinished typing: the
    // result is false and no message appears, unlike a full code that is not found.
    if (codigo.trimmed().size() != 10)
        return false;
    // On success the dataset is left standing on the row found, ready to be read as the current
    // one.
    if (ds.locate(QStringLiteral("CODIGO"), {db::Value(codigo.trimmed())}))
        return true;
    ui().message(kCaptionSistema, kMsgCodigoNaoCadastrado, MsgIcon::Question);
    return false;
}

// Copies the row the dataset stands on, by column name, so the dataset must be open with a query
// that selects these columns, as abrirListaDotacoesLOA does. Texts are trimmed on the way, so
// padded columns compare equal to typed codes.
DotacaoLOA dotacaoAtual(const db::Dataset& ds)
{
    DotacaoLOA d;
    d.controle = campo(ds, "CONTROLE");
    d.orgao = campo(ds, "ORGAO");
    d.funcao = campo(ds, "FUNCAO");
    d.subfuncao = campo(ds, "SUBFUNCAO");
    d.programa = campo(ds, "PROGRAMA");
    d.acao = campo(ds, "ACAO");
    d.ndesp = campo(ds, "NDESP");
    d.fonte = campo(ds, "FONTE");
    d.vlProposta = ds.value(QStringLiteral("VL_PROPOSTA")).asCurrency();
    d.fs = campo(ds, "FS");
    d.ov = campo(ds, "OV");
    d.especialidade = ds.value(QStringLiteral("ESPECIALIDADE")).asInt();
    return d;
}

PrevisaoLOA previsaoAtual(const db::Dataset& ds)
{
    // The values are handed over by position, so this order has to follow PrevisaoLOA: code,
    // source, managing unit, entry type and proposed value.
    return {campo(ds, "CODIGO"), campo(ds, "FONTE"), campo(ds, "UND_GESTORA"),
            ds.value(QStringLiteral("TIPO_LANC")).asInt(), ds.value(QStringLiteral("VL_PROPOSTA")).asCurrency()};
}

} // namespace tavrin
