#pragma once
// The reports of the budget law (LOA) as the emission screen offers them:
// the 29 numbered reports and the two charts, each with its check box,
// caption, printed title, work rows and read-back order; the print scope
// (whole entity or the managing unit of the session) and the order in which
// ticked reports are sent out.
//
//   EscopoLOA escopo = EscopoLOA::daUnidade(ctx().UnidadeGestora);
//   for (const RelatorioLOA* r : ordemEmissaoLOA(marcados)) {
//       const QString titulo = tituloRelatorioLOA(*r, escopo);
//       const QString arquivo = arquivoPDFLOA(pasta, titulo, ctx().CompetenciaAtual);
//       ...
//   }
#include "report/PageFrame.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace tavrin {

namespace db {
class Database;
}

// Where a report's rows come from.
enum class OrigemLOA {
    HistoricoLOA,  // TBRECEITAANTLOA of one kind
    RecFor,        // TBRECFOR (revenue summary)
    Rel01,         // TBREL01 rows of the operator
    DespesasLOA,   // the appropriations of the LOA year (QDD)
    MacroObjetivo, // programmes under their macro-objectives
};

struct RelatorioLOA {
    int numero;          // the blue number in front of the check box
    const char* caixa;   // check box name
    const char* legenda; // check box caption
    const char* titulo;  // printed title (before the scope suffix)
    bool sufixoUG;       // the scope suffix is appended to the title
    OrigemLOA origem;
    const char* rel;        // TBREL01 code, or the TBRECEITAANTLOA kind for the history
    const char* ordem;      // ORDER BY tail of the read-back
    const char* formulario; // print form class
};

struct GraficoLOA {
    const char* caixa;
    const char* legenda;
    const char* rel;
    const char* modoReceitaDespesa; // "1" revenue, "2" expense
};

// The 29 reports in list order (01..29) and the two charts.
std::span<const RelatorioLOA> relatoriosLOA();
std::span<const GraficoLOA> graficosLOA();
// The report of that number, or null.
const RelatorioLOA* relatorioLOA(int numero);

// "&Marcar" and "&Desmarcar" act on reports 01 to 20 only.
QSet<int> relatoriosMarcarLOA();

// Reports 03, 04, 05, 07, 10 and 12 are built by a listing builder right
// before they print, and their rows are deleted after.
bool relatorioDeListagemLOA(const RelatorioLOA& r);

// The ticked reports in the order they are sent out: list order 01 to 29,
// whatever order the boxes were ticked in. Unknown numbers are ignored.
QList<const RelatorioLOA*> ordemEmissaoLOA(const QSet<int>& marcados);

// The print scope: "Consolidado" (whole entity) or "UG - Selecionada".
class EscopoLOA {
public:
    static EscopoLOA consolidado() { return {}; }
    static EscopoLOA daUnidade(const QString& unidadeGestora) { return EscopoLOA(unidadeGestora); }
    // An operator limited to some work groups prints only the session's unit.
    static EscopoLOA paraOperador(const QString& gruposTrabalhoOperador, bool unidadeSelecionada,
                                  const QString& unidadeGestora);
    // The scope choice cannot be changed by an operator with a work-group list.
    static bool escopoFixado(const QString& gruposTrabalhoOperador)
    {
        return !gruposTrabalhoOperador.trimmed().isEmpty();
    }

    bool ehConsolidado() const { return unidade_.isEmpty(); }
    const QString& unidade() const { return unidade_; }
    // " (UG: <unit>)" under the unit scope, empty when consolidated.
    QString sufixoTitulo() const;
    // Conditions that narrow a revenue / expense query to the unit, empty when
    // consolidated. The unit reaches SQL as the bound parameter :ug_escopo.
    QString filtroReceita() const; // " and und_gestora = :ug_escopo "
    QString filtroDespesa() const; // " and orgao in (select codigo from tbOrgao where und_gestora = :ug_escopo) "

private:
    EscopoLOA() = default;
    explicit EscopoLOA(QString unidade) : unidade_(std::move(unidade)) {}
    QString unidade_;
};

// The printed title: the list's title, with the scope suffix where the list says so.
QString tituloRelatorioLOA(const RelatorioLOA& r, const EscopoLOA& escopo);
// "EXERCÍCIO: <year>" for reports 01 to 06, "EXERCÍCIO:<year>" (no blank) from 07 on.
QString subtituloRelatorioLOA(const RelatorioLOA& r, const QString& anoLOA);

// The report's PDF: folder + "/" + title + "_" + competência + ".pdf", with the
// characters a file name cannot hold (the ":" of " (UG: ", a "/", ...) turned into "_".
QString arquivoPDFLOA(const QString& pasta, const QString& titulo, const QString& competencia);

// The read-back query of a TBREL01 report: the code and the operator are the bound parameters :rel and :operador.
QString consultaRel01LOA(const RelatorioLOA& r);

// One emission run: the ticked reports go out in list order, each named
// arquivoPDFLOA(pasta, title, competência). Reports built by a listing
// builder are built for the operator right before and their rows deleted
// right after; a report without rows prints the empty-report page under its
// own title. Each report sent is unticked in `marcados`; a failure stops the
// run at that report (its box and the later ones stay ticked).
struct PedidoEmissaoLOA {
    QSet<int> marcados;
    EscopoLOA escopo = EscopoLOA::consolidado();
    QString anoLOA, competencia, operador, pasta;
    bool despesaAteModalidade = false;
    // Versions of the revenue and source tables the rows are described with.
    QString versaoReceita = QStringLiteral("1"), versaoFonte = QStringLiteral("1");
    // Ticked charts (their TBREL01 codes, "119" and "120") and the table-maintenance option.
    QSet<QString> graficos;
    bool manutencao = false;
};
// Makes a report's layout over its rows, or null when it has no rows.
using FabricaRelatorioLOA =
    std::function<std::unique_ptr<report::FramedReport>(db::Database&, const RelatorioLOA&, const PedidoEmissaoLOA&)>;
// The report's layout over its rows, or null when it has no rows. The
// budget annexes (03, 04, 05, 07, 10, 12) are the annual balance's forms,
// printed here with the proposal and without signatures.
std::unique_ptr<report::FramedReport> relatorioPadraoLOA(db::Database& banco, const RelatorioLOA& r,
                                                         const PedidoEmissaoLOA& pedido);
// The layout class of a report (the forms that describe codes read the registries through `banco`).
std::unique_ptr<report::FramedReport> layoutRelatorioLOA(db::Database& banco, const RelatorioLOA& r,
                                                         const PedidoEmissaoLOA& pedido);

// Where each report goes: the report ready to lay out and the name of its
// PDF file. A failure throws and stops the run at that report.
using SaidaRelatorioLOA = std::function<void(report::Report&, const QString& arquivo)>;
void gravarPDFLOA(report::Report& relatorio, const QString& arquivo);

// One run of "&Imprimir", "&Visualizar" or "&PDF": the work rows of every
// ticked report are rebuilt first (PrepararRelatorioLOA), then the ticked
// reports go out in list order, the empty-report page for those without
// rows. Returns the file names given to the output, in order.
QStringList emitirRelatoriosLOA(db::Database& banco, PedidoEmissaoLOA& pedido, const SaidaRelatorioLOA& saida,
                                const FabricaRelatorioLOA& fabrica = relatorioPadraoLOA);
// The same to PDF files. Throws std::runtime_error when a file cannot be written.
QStringList emitirRelatoriosLOAEmPDF(db::Database& banco, PedidoEmissaoLOA& pedido,
                                     const FabricaRelatorioLOA& fabrica = relatorioPadraoLOA);

} // namespace tavrin
