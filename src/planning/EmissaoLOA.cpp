/*
 * Turns a set of ticked report numbers into printed LOA reports, driven by one constant table
 * whose rows carry each report's title, row source, work code and ordering. emitirRelatoriosLOA
 * walks the ticked rows: it composes the title for the scope, builds listing rows where needed,
 * asks the factory for a filled layout, hands it to the output callback and unticks the number.
 * The default factory picks the row source by origem and the layout by numero, so both fields must
 * agree with the switches below. The request object is shared and changed throughout the run,
 * while the tables stay constant and are handed out as views or pointers.
 */
#include "planning/EmissaoLOA.h"

#include "db/Database.h"
#include "db/Query.h"
#include "planning/ConsultasEmissaoLOA.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/TrabalhoLOA.h"
#include "planning/relatorios/TQr_Rel_LOA_AnexoI.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Fonte.h"
#include "planning/relatorios/TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA.h"
#include "planning/relatorios/TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d.h"
#include "planning/relatorios/TQr_Rel_LOA_Orgao_e_Funcao.h"
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Receita_Despesa.h"
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A.h"
#include "planning/relatorios/TQr_Rel_LOA_Indice.h"
#include "planning/relatorios/TQr_Rel_LOA_QDD.h"
#include "planning/relatorios/TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII.h"
#include "planning/relatorios/TQr_Rel_Resumo_Geral_da_Receita_AnexoII.h"
#include "planning/RelatoriosPlanejamento.h"
#include "planning/relatorios/TQr_Rel_LOA_Evolucao.h"
#include "report/Render.h"

#include <QDir>

#include <stdexcept>

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

using O = OrigemLOA;

// clang-format off
constexpr std::array<RelatorioLOA, 29> kRelatorios{{
    {1,  "CheckBox10", "Anexo      - Evolução da Receita", "EVOLUÇÃO DA RECEITA", false, O::HistoricoLOA, "01", "codigo", "TQr_Rel_LOA_Evolucao_receita"},
    {2,  "CheckBox2",  "Anexo      - Evolução da Despesa", "EVOLUÇÃO DA DESPESA", false, O::HistoricoLOA, "02", "codigo", "TQr_Rel_LOA_Evolucao_Despesa"},
    {3,  "CheckBox26", "Anexo I    - Demonstrativo da Receita e Despesa  ", "ANEXO I - DEMONSTRATIVO DA RECEITA E DESPESA", true, O::Rel01, "103", "rel,tipo,sit", "TQr_Rel_LOA_AnexoI"},
    {4,  "CheckBox25", "Anexo IA  - Por Função e Subfunção (P,A)", "ANEXO IA - DEMONSTRATIVO POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (P,A)", true, O::Rel01, "104", "rel,tipo,sit", "TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A"},
    {5,  "CheckBox24", "Anexo IA  - Por Função e Subfunção (O,V)", "ANEXO IA - DEMONSTRATIVO POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (O,V)", true, O::Rel01, "105", "rel,tipo,sit", "TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A"},
    {6,  "CheckBox6",  "Anexo II    - Resumo Geral da Receita", "ANEXO II - RESUMO GERAL DA RECEITA", true, O::RecFor, "", "codigo", "TQr_Rel_Resumo_Geral_da_Receita_AnexoII"},
    {7,  "CheckBox5",  "Anexo IIA  - Despesa Por Órgão", "ANEXO II A - DESPESA POR ÓRGÃO", true, O::Rel01, "106", "rel,tipo,sit", "TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA"},
    {8,  "CheckBox7",  "Anexo II    - Resumo Geral da Despesa", "ANEXO II - RESUMO GERAL DAS DESPESAS", true, O::Rel01, "107", "rel,tipo,sit", "TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII"},
    {9,  "CheckBox4",  "Anexo       - Quadro de Detalhamento da Despesa QDD", "QUADRO DE DETALHAMENTO DA DESPESA - Q.D.D.", true, O::DespesasLOA, "", "ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO,NDESP,FONTE", "TQr_Rel_LOA_QDD"},
    {10, "CheckBox3",  "Anexo ID  - Por Função, Subfunção, Programa (F,S,E)", "ANEXO ID - POR ÓRGÃO E FUNÇÃO, SUBFUNÇÃO, PROGRAMA E AÇÃO", true, O::Rel01, "108", "ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO", "TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d"},
    {11, "CheckBox1",  "Anexo       - Por Função e SubFunção (F,S)", "ANEXO ID - POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (F,S,E)", true, O::Rel01, "109", "ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO", "TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A"},
    {12, "CheckBox27", "Anexo IX   - Por Órgão e Função", "ANEXO IX - POR ÓRGÃO E FUNÇÃO", true, O::Rel01, "110", "ORGAO,FUNCAO", "TQr_Rel_LOA_Orgao_e_Funcao"},
    {13, "CheckBox28", "Anexo       - Consolidado por Órgão (P,A)", "ANEXO - CONSOLIDADO POR ÓRGÃO (P,A)", true, O::Rel01, "111", "ORGAO", "TQr_Rel_LOA_Consolidado_orgao"},
    {14, "CheckBox29", "Anexo    - Consolidado por Função (P,A)", "ANEXO - CONSOLIDADO POR FUNÇÃO (P,A)", true, O::Rel01, "112", "FUNCAO", "TQr_Rel_LOA_Consolidado_funcao"},
    {15, "CheckBox30", "Anexo    - Consolidado por Subfunção (P,A)", "ANEXO - CONSOLIDADO POR SUBFUNÇÃO (P,A)", true, O::Rel01, "113", "subFUNCAO", "TQr_Rel_LOA_Consolidado_subFuncao"},
    {16, "CheckBox31", "Anexo    - Consolidado por Programa (P,A)", "ANEXO - CONSOLIDADO POR PROGRAMA (P,A)", true, O::Rel01, "114", "programa", "TQr_Rel_LOA_Consolidado_Porgrama"},
    {17, "CheckBox32", "Anexo    - Consolidado por Ação (P,A)", "ANEXO - CONSOLIDADO POR AÇÃO (P,A)", true, O::Rel01, "115", "desc0, acao", "TQr_Rel_LOA_Consolidado_Acao"},
    {18, "CheckBox33", "Anexo    - Consolidado por Nat. Despesa (P,A)", "ANEXO - CONSOLIDADO POR NATUREZA DA DESPESA (P,A)", true, O::Rel01, "116", "ndesp", "TQr_Rel_LOA_Consolidado_Ndesp"},
    {19, "CheckBox34", "Anexo    - Consolidado por Fonte (P,A)", "ANEXO - CONSOLIDADO POR FONTE (P,A)", true, O::Rel01, "117", "fonte", "TQr_Rel_LOA_Consolidado_Fonte"},
    {20, "CheckBox35", "Anexo    - Demonstrativo de Receita e Despesa ", "ANEXO - CONSOLIDADO POR RECEITA E DESPESA", true, O::Rel01, "118", "sit", "TQr_Rel_LOA_Consolidado_Receita_Despesa"},
    {21, "CheckBox8",  "Demonstrativo Índice de Pessoal", "CONSOLIDADO DE PESSOAL", true, O::Rel01, "122", "tipo,referencia1", "TQr_Rel_LOA_Pesssoal"},
    {22, "CheckBox11", "Demonstrativo Índice de Educação", "CONSOLIDADO DE EDUCAÇÃO", true, O::Rel01, "124", "tipo,FONTe,referencia1", "TQr_Rel_LOA_Educacao"},
    {23, "CheckBox12", "Demonstrativo Índice de Educação FUNDEB", "CONSOLIDADO DE EDUCAÇÃO FUNDEB", true, O::Rel01, "125", "tipo,FONTE,referencia1,desc3", "TQr_Rel_LOA_Educacao_Fundeb"},
    // The legislative index prints under the executive's title, as the chamber has always received it.
    {24, "CheckBox14", "Demonstrativo Índice do Legislativo", "CONSOLIDADO DO PODER EXECUTIVO", true, O::Rel01, "126", "tipo,referencia1", "TQr_Rel_LOA_Poder_Executivo"},
    {25, "CheckBox15", "Demonstrativo dos Macroobjetivos", "DEMONSTRATIVO DOS MACROOBJETIVOS", true, O::MacroObjetivo, "", "m.codigo", "TQr_Rel_LOA_Demonstrativo_MacroObjetivo"},
    {26, "CheckBox16", "Demonstrativo dos Macroobjetivos/Programas", "DEMONSTRATIVO DOS MACROOBJETIVOS E PROGRAMAS", true, O::MacroObjetivo, "", "m.codigo", "TQr_Rel_LOA_Demonstrativo_MacroObjetivo"},
    {27, "CheckBox17", "Demonstrativo do Índice com MDE", "LOA - ÍNDICE DE EDUCAÇÃO DO MDE", true, O::Rel01, "L17", "tipo, sit, fonte", "TQr_Rel_LOA_Educacao_MDE"},
    {28, "CheckBox18", "Demonstrativo do Índice com Saúde", "LOA - ÍNDICE DE APLICAÇÃO NA SAÚDE", true, O::Rel01, "L18", "tipo, sit, fonte", "TQr_Rel_LOA_Saude_RecursosProprios"},
    {29, "CheckBox9",  "Demonstrativo Receita e Despesa por Fonte", "LOA - RECEITAS e DESPESAS POR FONTE DE RECURSOS", true, O::Rel01, "L09", "tipo, sit, fonte", "TQr_Rel_LOA_Receita_Despesa_Fonte"},
}};

// emitirRelatoriosLOA loops over kRelatorios only, so these two rows reach callers through
// graficosLOA alone. Their rel values are the codes that PedidoEmissaoLOA::graficos holds.
constexpr std::array<GraficoLOA, 2> kGraficos{{
    {"CheckBox36", "Receitas", "119", "1"},
    {"CheckBox37", "Despesas", "120", "2"},
}};
// clang-format on

} // namespace

// The span views a constant with static storage, so callers may keep it, or pointers into it, for
// the life of the program.
std::span<const RelatorioLOA> relatoriosLOA()
{
    return kRelatorios;
}
std::span<const GraficoLOA> graficosLOA()
{
    return kGraficos;
}

// Looks the report up by position, not by search: number 29 reads index 28, while 0 and 30 give
// null. This holds only while row n of kRelatorios sits at index n - 1, so a row inserted or moved
// out of sequence would make numbers answer with the wrong report.
const RelatorioLOA* relatorioLOA(int numero)
{
    return numero >= 1 && numero <= int(kRelatorios.size()) ? &kRelatorios[std::size_t(numero - 1)] : nullptr;
}

QSet<int> relatoriosMarcarLOA()
{
    QSet<int> s;
    // The limit is fixed at 20 rather than taken from the table size, so rows added to kRelatorios
    // do not join this set by themselves.
    for (int n = 1; n <= 20; ++n)
        s.insert(n);
    return s;
}

bool relatorioDeListagemLOA(const RelatorioLOA& r)
{
    // These numbers must match the cases of construirListagem. A number listed here without a case
    // there would have its rows deleted after printing but never built before it, and a case there
    // without its number here would never run.
    static constexpr std::array<int, 6> kListagens{3, 4, 5, 7, 10, 12};
    return std::find(kListagens.begin(), kListagens.end(), r.numero) != kListagens.end();
}

// Walks the table instead of the set because QSet iterates in no defined order. With 12, 3 and 40
// ticked the result is reports 3 and 12, as no row carries 40. The pointers aim into kRelatorios,
// so they outlive both the list and the set.
QList<const RelatorioLOA*> ordemEmissaoLOA(const QSet<int>& marcados)
{
    QList<const RelatorioLOA*> out;
    for (const RelatorioLOA& r : kRelatorios)
        if (marcados.contains(r.numero))
            out.append(&r);
    return out;
}

EscopoLOA EscopoLOA::paraOperador(const QString& gruposTrabalhoOperador, bool unidadeSelecionada,
                                  const QString& unidadeGestora)
{
    // Either condition is enough for the unit scope: an operator with a work-group list gets it
    // even when unidadeSelecionada is false. A group list of blanks only counts as no list, and
    // then the selection alone decides.
    return unidadeSelecionada || escopoFixado(gruposTrabalhoOperador) ? daUnidade(unidadeGestora) : consolidado();
}

QString EscopoLOA::sufixoTitulo() const
{
    // An empty unidade_ is what marks the consolidated scope, here and in both filters below. For
    // unit 02 the text is " (UG: 02)", with a leading blank because it is appended straight to the
    // title.
    return ehConsolidado() ? QString() : QStringLiteral(" (UG: ") + unidade_ + QLatin1Char(')');
}

// The text starts with "and", so it has to follow a condition already present in the query's where
// clause. The :ug_escopo placeholder exists only under the unit scope, so a caller should bind it
// only when the filter is not empty.
QString EscopoLOA::filtroReceita() const
{
    return ehConsolidado() ? QString() : QStringLiteral(" and und_gestora = :ug_escopo ");
}

// Expense rows are narrowed through their organ: the subselect lists the organs in tbOrgao that
// belong to the unit, where the revenue filter compares und_gestora directly. The same placeholder
// name serves both, so one binding fits either query.
QString EscopoLOA::filtroDespesa() const
{
    return ehConsolidado()
               ? QString()
               : QStringLiteral(" and orgao in (select codigo from tbOrgao where und_gestora = :ug_escopo) ");
}

QString tituloRelatorioLOA(const RelatorioLOA& r, const EscopoLOA& escopo)
{
    // The titles hold accented letters in UTF-8, so fromLatin1, which is enough for the plain
    // digits and letters of rel, would garble them here.
    QString t = QString::fromUtf8(r.titulo);
    // Reports 1 and 2 are the rows with sufixoUG false, so their title reads the same under either
    // scope.
    if (r.sufixoUG)
        t += escopo.sufixoTitulo();
    return t;
}

QString subtituloRelatorioLOA(const RelatorioLOA& r, const QString& anoLOA)
{
    return (r.numero <= 6 ? QStringLiteral("EXERCÍCIO: ") : QStringLiteral("EXERCÍCIO:")) + anoLOA;
}

QString arquivoPDFLOA(const QString& pasta, const QString& titulo, const QString& competencia)
{
    // Title and period are the only parts that tell the files of a run apart. The titles in
    // kRelatorios all differ; a new row repeating one would be given the same path as the other
    // report.
    QString nome = titulo + QLatin1Char('_') + competencia;
    // Only the name is cleaned, before the folder is joined, so the separators inside pasta
    // survive. "ANEXO I (UG: 02)" with period "01/2025" becomes "ANEXO I (UG_ 02)_01_2025.pdf".
    // Control characters below 32 are replaced as well.
    for (QChar& c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.unicode() < 32)
            c = u'_';
    return QDir(pasta).filePath(nome + QStringLiteral(".pdf"));
}

QString consultaRel01LOA(const RelatorioLOA& r)
{
    // The ordering is joined as text because column names cannot be bound as parameters; it comes
    // from the constant table, not from user input. For report 12 the query ends in "order by
    // ORGAO,FUNCAO".
    return QStringLiteral("select * from TBREL01 where REL = :rel and OPERADOR = :operador order by ") +
           QString::fromUtf8(r.ordem);
}

namespace {

// Both keys are needed: the code keeps the operator's other reports in the table, and the operator
// keeps the rows other users have under the same code.
constexpr auto kSqlApagarListagem = R"(
delete from TBREL01 where REL = :rel and OPERADOR = :operador)";

// The listing builder of a report built right before it prints.
void construirListagem(db::Database& banco, const RelatorioLOA& r, const PedidoEmissaoLOA& p)
{
    // The same table code is given to the builder here and to the delete in emitirRelatoriosLOA,
    // so what is built for a report is what gets removed after it.
    const QString rel = QString::fromLatin1(r.rel);
    switch (r.numero) {
    case 3:
        GerarDemonstrativoCategoriaEconomica(banco, rel, p.anoLOA, kModoProposta, p.operador);
        break;
    case 4:
        GerarDemonstrativoFuncaoProgramaPA(banco, rel, p.anoLOA, kModoProposta, p.operador);
        break;
    case 5:
        GerarDemonstrativoFuncaoProgramaOV(banco, rel, p.anoLOA, kModoProposta, p.operador);
        break;
    case 7:
        // This builder alone also takes despesaAteModalidade, so the choice shapes the rows of
        // report 7 when they are built. Report 9 receives the same flag in its layout instead.
        GerarDemonstrativoDespesaOrgaoNatureza(banco, rel, p.anoLOA, kModoProposta, p.despesaAteModalidade, p.operador);
        break;
    case 10:
        GerarDemonstrativoOrgaoFuncaoPrograma(banco, rel, p.anoLOA, kModoProposta, p.operador);
        break;
    case 12:
        GerarDemonstrativoOrgaoFuncao(banco, rel, p.anoLOA, kModoProposta, p.operador);
        break;
    default:
        break;
    }
}

} // namespace

// Chooses only the class and its constructor arguments; the layout has no rows until
// relatorioPadraoLOA calls setRows. Every number in kRelatorios needs a case here, otherwise the
// null from the default branch makes the report come out as the empty-report page even when it has
// rows.
std::unique_ptr<report::FramedReport> layoutRelatorioLOA(db::Database& banco, const RelatorioLOA& r,
                                                         const PedidoEmissaoLOA& pedido)
{
    // The budget annexes print the proposal without the signature block.
    constexpr bool semAssinaturas = false;
    switch (r.numero) {
    case 1:
        return std::make_unique<TQr_Rel_LOA_Evolucao_receita>();
    case 2:
        return std::make_unique<TQr_Rel_LOA_Evolucao_Despesa>();
    case 3:
        return std::make_unique<TQr_Rel_LOA_AnexoI>(banco, semAssinaturas);
    case 4:
        return std::make_unique<TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A>(banco, semAssinaturas);
    case 5:
        return std::make_unique<TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A>(banco, semAssinaturas);
    case 6:
        return std::make_unique<TQr_Rel_Resumo_Geral_da_Receita_AnexoII>();
    case 7:
        return std::make_unique<TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA>(banco, semAssinaturas);
    case 8:
        return std::make_unique<TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII>();
    case 9:
        return std::make_unique<TQr_Rel_LOA_QDD>(pedido.despesaAteModalidade);
    case 10:
        return std::make_unique<TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d>(banco, semAssinaturas);
    case 11:
        return std::make_unique<TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A>();
    case 12:
        return std::make_unique<TQr_Rel_LOA_Orgao_e_Funcao>(banco, semAssinaturas);
    case 13:
        return std::make_unique<TQr_Rel_LOA_Consolidado_orgao>();
    case 14:
        return std::make_unique<TQr_Rel_LOA_Consolidado_funcao>();
    case 15:
        return std::make_unique<TQr_Rel_LOA_Consolidado_subFuncao>();
    case 16:
        return std::make_unique<TQr_Rel_LOA_Consolidado_Porgrama>();
    case 17:
        return std::make_unique<TQr_Rel_LOA_Consolidado_Acao>();
    case 18:
        return std::make_unique<TQr_Rel_LOA_Consolidado_Ndesp>();
    case 19:
        return std::make_unique<TQr_Rel_LOA_Consolidado_Fonte>(banco, pedido.versaoFonte);
    case 20:
        return std::make_unique<TQr_Rel_LOA_Consolidado_Receita_Despesa>();
    case 21:
        return std::make_unique<TQr_Rel_LOA_Pesssoal>();
    case 22:
        return std::make_unique<TQr_Rel_LOA_Educacao>();
    case 23:
        return std::make_unique<TQr_Rel_LOA_Educacao_Fundeb>();
    case 24:
        return std::make_unique<TQr_Rel_LOA_Poder_Executivo>();
    case 25:
    case 26:
        // Reports 25 and 26 share one class and one row source; the flag, true for 26, is what
        // sets the two layouts apart.
        return std::make_unique<TQr_Rel_LOA_Demonstrativo_MacroObjetivo>(r.numero == 26);
    case 27:
        return std::make_unique<TQr_Rel_LOA_Educacao_MDE>(pedido.anoLOA);
    case 28:
        return std::make_unique<TQr_Rel_LOA_Saude_RecursosProprios>();
    case 29:
        return std::make_unique<TQr_Rel_LOA_Receita_Despesa_Fonte>();
    default:
        return nullptr;
    }
}

std::unique_ptr<report::FramedReport> relatorioPadraoLOA(db::Database& banco, const RelatorioLOA& r,
                                                         const PedidoEmissaoLOA& pedido)
{
    std::shared_ptr<report::RowSource> linhas;
    // The source is chosen by origem, so reports of the same origin share a query function and
    // differ by the table row or request passed to it.
    switch (r.origem) {
    case OrigemLOA::HistoricoLOA:
        // Only the kind code is passed, "01" or "02", not the request, so the print scope plays no
        // part in this call. That agrees with the missing scope suffix in the titles of these two
        // reports.
        linhas = consultaHistoricoLOA(banco, QString::fromLatin1(r.rel));
        break;
    case OrigemLOA::RecFor:
        linhas = resumoReceitaLOA(banco, pedido);
        break;
    case OrigemLOA::DespesasLOA:
        linhas = consultaQDDLOA(banco, pedido);
        break;
    case OrigemLOA::MacroObjetivo:
        linhas = consultaMacroObjetivoLOA(banco, pedido);
        break;
    case OrigemLOA::Rel01:
        // Report 8 shares the Rel01 origin but has a query of its own, which gets just the code
        // and the operator; the ordering text in its table row is not passed to it.
        linhas = r.numero == 8 ? consultaResumoDespesaAnexoII(banco, QString::fromLatin1(r.rel), pedido.operador)
                               : consultaRel01EmissaoLOA(banco, r, pedido);
        break;
    }
    // Null is the signal for the empty-report page, so the rows are counted before a layout is
    // made. The count must also come before linhas is moved into the layout, after which the
    // pointer is empty.
    if (linhas->rowCount() == 0)
        return nullptr;
    std::unique_ptr<report::FramedReport> layout = layoutRelatorioLOA(banco, r, pedido);
    if (!layout)
        return nullptr;
    layout->setRows(std::move(linhas));
    return layout;
}

QStringList emitirRelatoriosLOA(db::Database& banco, PedidoEmissaoLOA& pedido, const SaidaRelatorioLOA& saida,
                                const FabricaRelatorioLOA& fabrica)
{
    // Runs once, before the loop, while marcados still holds the full selection; later in the run
    // the numbers already sent are gone from it. Reports that construirListagem does not handle
    // get no other preparation in this function.
    PrepararRelatorioLOA(banco, pedido);
    QStringList arquivos;
    // The loop runs over a separate list made from marcados, so removing numbers from the set
    // inside the body does not disturb the iteration.
    for (const RelatorioLOA* r : ordemEmissaoLOA(pedido.marcados)) {
        const QString titulo = tituloRelatorioLOA(*r, pedido.escopo);
        const QString subtitulo = subtituloRelatorioLOA(*r, pedido.anoLOA);
        // Has to come before the factory call, since the factory reads the rows this step writes.
        if (relatorioDeListagemLOA(*r))
            construirListagem(banco, *r, pedido);

        // The factory may be one supplied by the caller. A null answer is not an error: the report
        // is replaced by the empty page and still gets its title, its file and its unticking.
        std::unique_ptr<report::FramedReport> relatorio = fabrica(banco, *r, pedido);
        if (!relatorio)
            relatorio = std::make_unique<report::TQr_Rel_SemMovimento>(titulo);
        // The upper line of the LOA layouts takes the report's name, the title line the exercise.
        relatorio->frame.dados.tituloRelatorio = titulo;
        relatorio->frame.dados.subtituloRelatorio = subtitulo;

        const QString arquivo = arquivoPDFLOA(pedido.pasta, titulo, pedido.competencia);
        // The output runs synchronously and must finish with the report before returning, because
        // the layout is destroyed at the end of this pass and the listing rows are deleted just
        // below.
        saida(*relatorio, arquivo);
        arquivos << arquivo;

        if (relatorioDeListagemLOA(*r))
            banco.execute(QString::fromLatin1(kSqlApagarListagem),
                          {{"rel", QString::fromLatin1(r->rel)}, {"operador", pedido.operador}});
        // Comes last, so an exception in building, output or the delete leaves the number ticked.
        // With 3, 9 and 12 ticked and a failure at 9, the set holds 9 and 12, and another run with
        // the same request starts at 9. Numbers unknown to the table are never removed.
        pedido.marcados.remove(r->numero);
    }
    return arquivos;
}

// writePdf reports failure through its result and fills erro with the reason; turning that into an
// exception is what stops the loop in emitirRelatoriosLOA before the report is unticked.
void gravarPDFLOA(report::Report& relatorio, const QString& arquivo)
{
    QString erro;
    if (!report::writePdf(relatorio.prepare(), arquivo, &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, erro).toStdString());
}

QStringList emitirRelatoriosLOAEmPDF(db::Database& banco, PedidoEmissaoLOA& pedido, const FabricaRelatorioLOA& fabrica)
{
    // gravarPDFLOA fits the output callback's signature, so the PDF run follows the same path as
    // any other output and differs only in where each report goes.
    return emitirRelatoriosLOA(banco, pedido, gravarPDFLOA, fabrica);
}

} // namespace tavrin
