/*
 * Emits the reports of the multi-year plan from one table of eleven entries. A run turns the
 * ticked numbers into an ordered list, builds work rows for the entries that use them, then
 * creates one layout after another and passes it to the output callback. Some layouts take the
 * prepared rows, others replace them with rows read straight from the plan tables. A layout that
 * ends up with no rows gives way to an empty-report page, so the callback is still called for that
 * report. The request is shared state: its ticks shrink as the reports go out.
 */
#include "planning/EmissaoPPA.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/LinhasPPA.h"
#include "planning/RelatoriosPlanejamento.h"
#include "planning/relatorios/TQr_Rel_Despesa_Acao_AnexoI.h"
#include "planning/relatorios/TQr_Rel_Programa_Finalistico.h"
#include "planning/relatorios/TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII.h"
#include "planning/relatorios/TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV.h"
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Anexo.h"
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV.h"
#include "planning/relatorios/TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI.h"
#include "planning/relatorios/TQr_Rel_Orgao_Programa_Acao.h"
#include "planning/relatorios/TQr_Rel_QDD_Acao.h"
#include "planning/relatorios/TQr_Rel_Resumo_Eixo_Estrategico.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"
#include "report/PageFrame.h"

#include <QMap>

#include <array>

namespace tavrin {

using report::MemoryRowSource;

namespace {

// clang-format off
constexpr std::array<RelatorioPPA, 11> kRelatoriosPPA{{
    {1,  "CheckBox1",  "Anexo I   - Demostrativo da Receita - PPA", "TQr_Rel_Receita_AnexoI", "Anexo I-Demostrativo da Receita PPA Periodo", ""},
    {2,  "CheckBox2",  "Anexo I   - Demostrativo da Despesa por Ação - PPA", "TQr_Rel_Despesa_Acao_AnexoI", "Anexo I-Demostrativo da Despesa Por Ação PPA Periodo", "001"},
    {3,  "CheckBox3",  "Anexo II  - Programas (Apoio/Finalístico/Especial) - PPA", "TQr_Rel_Programa_Finalistico", "", ""},
    {4,  "CheckBox4",  "Anexo III - Resumo dos Programas por  Macro Objetivos - PPA", "TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII", "Anexo III - Resumo dos Programas Macro Objetivos PPA ", "003"},
    {5,  "CheckBox5",  "Anexo IV - Resumo dos  Macro Objetivos - PPA", "TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV", "Anexo IV - Resumo dos Macro Objetivos PPA ", "004"},
    {6,  "CheckBox6",  "Anexo     - Resumo por Funcão", "TQr_Rel_Despesa_Funcao_Anexo", "Anexo V - Resumo das Ações Por Função PPA ", "007"},
    {7,  "CheckBox7",  "Anexo V  - Resumo das Ações por Função e SubFunção - PPA", "TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV", "Anexo V - Resumo das Ações Por Função e Subfunção PPA ", "005"},
    {8,  "CheckBox8",  "Anexo VI - Resumo Funções/Subfunções/Programa/Ação - PPA", "TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI", "Anexo VI - Resumo dos Programas por Função, Subfunção, Programa, Ação do PPA ", "006"},
    {9,  "CheckBox9",  "Anexo     - Eixo de Integração - PPA", "TQr_Rel_Resumo_Eixo_Estrategico", "Anexo - Eixos de Integração do PPA ", ""},
    {10, "CheckBox10", "Órgão, Programa, Ação - PPA  ", "TQr_Rel_Orgao_Programa_Acao", "PPA por Órgão - Programa - Ação", ""},
    {11, "CheckBox11", "QDD por Ação", "TQr_Rel_QDD_Acao", "Quadro de Detalhamento de Despesa - Por Ação", ""},
}};
// clang-format on

// The complementary organ/programme/action listing goes out between Anexo IV and the function summary.
constexpr std::array<int, 11> kOrdem{1, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11};

// The condition 1 = 1 lets %1 be either empty or a further "and" clause. The inner join drops
// expense rows whose programme is not registered, while the left join keeps rows without a
// registered action and leaves the action columns null. The order keeps the rows of a programme
// together.
const QString kSqlProgramasEmissao = QStringLiteral(R"(
select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO,
       d.QT_ANO_01, d.QT_ANO_02, d.QT_ANO_03, d.QT_ANO_04, d.VL_ANO_01, d.VL_ANO_02, d.VL_ANO_03, d.VL_ANO_04,
       p.DESCR as PROG_DESCR, p.PUB_ALVO, p.TIPO as PROG_TIPO,
       a.DESCR as ACAO_DESCR, a.TIPO as ACAO_TIPO, a.PRODUTO, a.MEDIDA
  from DESPESA d
  join TBPROGRAMA p on p.CODIGO = d.PROGRAMA
  left join TBACAO a on a.CODIGO = d.ACAO
 where 1 = 1 %1
 order by d.PROGRAMA, d.ACAO)");
// Goes into %1 above. The parameter tipo exists in the statement only when this text is inserted.
const QString kFiltroTipoPrograma = QStringLiteral(" and p.TIPO = :tipo ");

// The left joins keep an expense row even when its organ, programme or action has no registration;
// only the description is null then. %1 takes the sort columns, not a condition.
const QString kSqlDespesaEmissao = QStringLiteral(R"(
select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.VL_ANO_01, d.VL_ANO_02, d.VL_ANO_03, d.VL_ANO_04,
       o.DESCR as ORGAO_DESCR, p.DESCR as PROG_DESCR, a.DESCR as ACAO_DESCR
  from DESPESA d
  left join TBORGAO o on o.CODIGO = d.ORGAO
  left join TBPROGRAMA p on p.CODIGO = d.PROGRAMA
  left join TBACAO a on a.CODIGO = d.ACAO
 order by %1)");
const QString kOrdemOrgaoPrograma = QStringLiteral("d.ORGAO, d.PROGRAMA, d.ACAO");
// With the action ahead of the programme, the rows of one action within an organ stay adjacent
// even when they belong to several programmes.
const QString kOrdemOrgaoAcao = QStringLiteral("d.ORGAO, d.ACAO, d.PROGRAMA");

// Each yearly sum is its own subselect, so the rows of an axis are not multiplied by a join. An
// axis is listed only if one of its macro-objectives has a programme that occurs in the expense
// table. The coalesce turns a null sum into zero. %1 stands for the programme subselect in all
// four places, and that subselect refers to the outer alias e.
const QString kSqlEixos = QStringLiteral(R"(
select e.CODIGO, e.DESCRICAO, e.OBJETIVO,
       coalesce((select sum(d.VL_ANO_01) from DESPESA d where d.PROGRAMA in (%1)), 0) as ANO1,
       coalesce((select sum(d.VL_ANO_02) from DESPESA d where d.PROGRAMA in (%1)), 0) as ANO2,
       coalesce((select sum(d.VL_ANO_03) from DESPESA d where d.PROGRAMA in (%1)), 0) as ANO3,
       coalesce((select sum(d.VL_ANO_04) from DESPESA d where d.PROGRAMA in (%1)), 0) as ANO4
  from TBEIXO_INTEGRACAO e
 where e.CODIGO in (select m.EIXO_INTEGRACAO from TBMACROOBJETIVO m
                     where m.CODIGO in (select p.MACROOBJETIVO from TBPROGRAMA p
                                         where p.CODIGO in (select distinct d.PROGRAMA from DESPESA d)))
 order by e.CODIGO)");
// The programmes of the row's axis.
const QString kProgramasDoEixo =
    QStringLiteral("select p.CODIGO from TBPROGRAMA p where p.MACROOBJETIVO in "
                   "(select m.CODIGO from TBMACROOBJETIVO m where m.EIXO_INTEGRACAO = e.CODIGO)");

const QString kSqlIndicadores = QStringLiteral(R"(
select PROGRAMA, CODIGO, DESCRICAO, UND_MEDIDA, DATA, INDICE_APURACAO, INDICE_DESEJADO
  from TBINDICADORES_PROGRAMA
 order by PROGRAMA, CODIGO)");
// The reader takes these columns by position 0, 1 and 2, so their order here must not change
// alone.
const QString kSqlObjetivos = QStringLiteral(R"(
select PROGRAMA, CODIGO, DESCRICAO from TBOBJETIVO_PROGRAMA order by PROGRAMA, CODIGO)");

} // namespace

std::span<const RelatorioPPA> relatoriosPPA()
{
    // The span points into a table with static storage, so it stays valid for the whole program.
    return kRelatoriosPPA;
}

const RelatorioPPA* relatorioPPA(int numero)
{
    // Numbers run from 1 without gaps and match the table order, so number 10 is found at index 9.
    // Anything outside 1 to 11 gives null. The table keeps ownership of the entry.
    return numero >= 1 && numero <= int(kRelatoriosPPA.size()) ? &kRelatoriosPPA[size_t(numero - 1)] : nullptr;
}

QSet<int> relatoriosMarcarPPA()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

QList<const RelatorioPPA*> ordemEmissaoPPA(const QSet<int>& marcados)
{
    // The fixed order is walked instead of the set, because a QSet has no dependable order. Ticks
    // 11, 6 and 10 come out as 10, 6, 11, and a number that is not in the table is ignored.
    QList<const RelatorioPPA*> out;
    for (int n : kOrdem)
        if (marcados.contains(n))
            out.append(relatorioPPA(n));
    return out;
}

TipoProgramaPPA tipoProgramaPPA(const QString& resposta)
{
    // The whole trimmed text must be a number: " 2 " gives 2, while "2x" fails the conversion and
    // counts as 0. A valid number outside 1 to 3, such as 7, reaches the same default.
    bool ok = false;
    const int n = resposta.trimmed().toInt(&ok);
    switch (ok ? n : 0) {
    case 1:
        return {1, QStringLiteral("Anexo II - Progamas (Apoio)")};
    case 2:
        return {2, QStringLiteral("Anexo II - Progamas (Finalístico)")};
    case 3:
        return {3, QStringLiteral("Anexo II - Progamas (Especial)")};
    default:
        return {0, QStringLiteral("Anexo II - Progamas (Apoio/Finalístico/Especial)")};
    }
}

std::shared_ptr<MemoryRowSource> consultaProgramasPPA(db::Database& banco, int tipo)
{
    // The filter text and its parameter are added together or not at all, so the statement and the
    // bound values always agree.
    if (tipo >= 1 && tipo <= 3)
        return linhasDaConsulta(banco, kSqlProgramasEmissao.arg(kFiltroTipoPrograma), {{"tipo", tipo}});
    return linhasDaConsulta(banco, kSqlProgramasEmissao.arg(QString()));
}

std::shared_ptr<MemoryRowSource> consultaDespesaPPA(db::Database& banco, bool porAcao)
{
    return linhasDaConsulta(banco, kSqlDespesaEmissao.arg(porAcao ? kOrdemOrgaoAcao : kOrdemOrgaoPrograma));
}

std::shared_ptr<MemoryRowSource> consultaEixosPPA(db::Database& banco)
{
    // A single arg call replaces every occurrence of %1, so the four sums use the same set of
    // programmes.
    return linhasDaConsulta(banco, kSqlEixos.arg(kProgramasDoEixo));
}

QHash<QString, QString> textosIndicadoresPPA(db::Database& banco)
{
    // Each programme gets one text to which its indicators are appended in code order. The key is
    // the trimmed programme code, so a lookup needs the trimmed code as well. A programme without
    // indicators has no entry.
    QHash<QString, QString> textos;
    db::Query q(banco);
    q.setSql(kSqlIndicadores);
    q.open();
    for (; !q.eof(); q.next()) {
        // Holds the query by reference, so it reads from whichever row is current.
        const auto f = [&](const char* c) { return q.field(QString::fromLatin1(c)); };
        // The first access to a programme creates an empty text; later rows of that programme add
        // to it.
        QString& t = textos[f("PROGRAMA").asString().trimmed()];
        t += QStringLiteral("Código/Descrição    : ") + f("CODIGO").asString() + QStringLiteral("  ") +
             f("DESCRICAO").asString().trimmed() + u'\n';
        t += QStringLiteral("Unidade de Medida  : ") + f("UND_MEDIDA").asString().trimmed() + u'\n';
        t += QStringLiteral("Data da Apuração    : ") + f("DATA").asString() + u'\n';
        t += QStringLiteral("Índice de Apuração  : ") + f("INDICE_APURACAO").asCurrency().format() +
             QStringLiteral(" %\n");
        // The ending leaves a line with a single blank between two indicators.
        t += QStringLiteral("Índice de Desejado  : ") + f("INDICE_DESEJADO").asCurrency().format() +
             QStringLiteral(" %\n \n");
    }
    return textos;
}

QHash<QString, QString> textosObjetivosPPA(db::Database& banco)
{
    // Built like the indicator texts, with one short paragraph of code and description per
    // objective.
    QHash<QString, QString> textos;
    db::Query q(banco);
    q.setSql(kSqlObjetivos);
    q.open();
    for (; !q.eof(); q.next())
        textos[q.field(0).asString().trimmed()] +=
            q.field(1).asString() + QStringLiteral("  ") + q.field(2).asString().trimmed() + QStringLiteral("\n \n");
    return textos;
}

namespace {

// The layout of a report over its rows, or null when it has no rows.
std::unique_ptr<report::Report> layoutPPA(db::Database& banco, const RelatorioPPA& r, const PedidoEmissaoPPA& p,
                                          const std::shared_ptr<MemoryRowSource>& linhasTrabalho,
                                          const TipoProgramaPPA& tipo)
{
    std::unique_ptr<report::Report> layout;
    // Starts as the prepared work rows. Reports 3, 9, 10 and 11 have none and overwrite this with
    // their own query below.
    std::shared_ptr<MemoryRowSource> linhas = linhasTrabalho;
    switch (r.numero) {
    case 1:
        layout = std::make_unique<TQr_Rel_Receita_AnexoI>();
        break;
    case 2:
        layout = std::make_unique<TQr_Rel_Despesa_Acao_AnexoI>();
        break;
    case 3: {
        // The concrete type is kept until the two text tables are set, and only then is the
        // pointer moved to the general one. The title comes from the chosen programme type,
        // because the table has none for this report.
        auto anexo = std::make_unique<TQr_Rel_Programa_Finalistico>(tipo.titulo);
        linhas = consultaProgramasPPA(banco, tipo.tipo);
        anexo->indicadores = textosIndicadoresPPA(banco);
        anexo->objetivos = textosObjetivosPPA(banco);
        layout = std::move(anexo);
        break;
    }
    case 4:
        layout = std::make_unique<TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII>();
        break;
    case 5:
        layout = std::make_unique<TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV>();
        break;
    case 6:
        layout = std::make_unique<TQr_Rel_Despesa_Funcao_Anexo>();
        break;
    case 7:
        layout = std::make_unique<TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV>();
        break;
    case 8:
        layout = std::make_unique<TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI>();
        break;
    case 9:
        // The table title serves here as the heading of the real report too, not just of the empty
        // page.
        layout = std::make_unique<TQr_Rel_Resumo_Eixo_Estrategico>(QString::fromUtf8(r.tituloVazio));
        linhas = consultaEixosPPA(banco);
        break;
    case 10:
        layout = std::make_unique<TQr_Rel_Orgao_Programa_Acao>(QString::fromUtf8(r.tituloVazio));
        linhas = consultaDespesaPPA(banco, false);
        break;
    case 11:
        layout = std::make_unique<TQr_Rel_QDD_Acao>(p.periodoLOA);
        linhas = consultaDespesaPPA(banco, true);
        break;
    default:
        return nullptr;
    }
    // No row source and a source without rows are treated alike. The layout created above is
    // discarded, and the caller puts the empty-report page in its place.
    if (!linhas || linhas->rowCount() == 0)
        return nullptr;
    layout->setRows(std::move(linhas));
    return layout;
}

} // namespace

void emitirRelatoriosPPA(db::Database& banco, PedidoEmissaoPPA& pedido, const SaidaPPA& saida)
{
    // This list is a snapshot, so removing ticks during the run changes neither the loop nor the
    // total given to the progress callback.
    const QList<const RelatorioPPA*> ordem = ordemEmissaoPPA(pedido.marcados);
    // Every ticked report's work rows are built before anything goes out.
    QMap<int, std::shared_ptr<MemoryRowSource>> trabalho;
    // Report 1 has its own preparation, driven by the revenue version. The others are prepared by
    // their code, for example "005" for report 7. An entry with an empty code gets no work rows.
    for (const RelatorioPPA* r : ordem) {
        if (r->numero == 1)
            trabalho[1] = PrepararRelatorioPPA(banco, pedido.versaoReceita);
        else if (*r->rel)
            trabalho[r->numero] = PrepararDespesaPPA(banco, QString::fromLatin1(r->rel));
    }
    for (const RelatorioPPA* r : ordem) {
        // Declared anew for each report, so only report 3 carries a typed choice. The question
        // appears when its turn comes, after reports 1 and 2 have gone out if they were ticked.
        TipoProgramaPPA tipo;
        if (r->numero == 3)
            tipo = tipoProgramaPPA(ui().inputBox(kCaptionSistema, kPromptTipoPrograma, QStringLiteral("0")));
        // For a report without prepared rows, value() yields a null pointer, which the layout step
        // accepts.
        std::unique_ptr<report::Report> relatorio = layoutPPA(banco, *r, pedido, trabalho.value(r->numero), tipo);
        if (!relatorio)
            relatorio = std::make_unique<report::TQr_Rel_SemMovimento>(
                r->numero == 3 ? tipo.titulo : QString::fromUtf8(r->tituloVazio));
        // The report is destroyed at the end of this pass, so the callback must finish with it
        // before returning.
        saida(*r, *relatorio);
        // Comes after the output on purpose: if the output throws, this line is not reached and
        // the report stays ticked.
        pedido.marcados.remove(r->numero);
        // The callback is optional. The position comes from the snapshot, so the second of three
        // reports is announced as 2 of 3.
        if (pedido.progresso)
            pedido.progresso(int(ordem.indexOf(r)) + 1, int(ordem.size()));
    }
}

} // namespace tavrin
