#pragma once
// The year-end package ("Emissão do Balanço Anual"): the catalogue of its
// 36 steps (box, title, subtitle rule, work rows, selection, layout and the
// "pages" / "delete" / unit-choice flags), the print scope taken from the
// last monthly update, and the one run behind "&Imprimir", "&Visualizar"
// and "&PDF", which hands every report to an injected output.
//
//   PedidoBalancoAnual pedido = pedidoBalancoAnual(marcados, ctx());
//   emitirBalancoAnual(banco, pedido, [&](report::Report& r, const QString& pdf) { ... }, passos);
//
// A step whose layout is not built yet prints the no-movement page under
// its title; later layouts register in layoutsBalancoAnual(), later
// builders in construtoresBalancoAnual().
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tavrin {

struct ContextoTrabalho;

namespace db {
class Database;
}

// The tabs of the launcher.
enum class AbaBalanco { Geral, Rpps, Mcasp };

// How a step's subtitle is made (Y the exercise year, MM the month of the competência).
enum class SubtituloBalanco {
    Nenhum,               // not set: the layout's own
    ExercicioJunto,       // "EXERCÍCIO:" + Y
    Exercicio,            // "EXERCÍCIO: " + Y
    ExercicioSemAcento,   // "EXERCICIO: " + Y
    Periodo,              // "PERÍODO: 01/" + Y, and " à " + MM + "/" + Y after January
    UnidadesDivida,       // "EXERCÍCIO: " + Y + " - UG 201001, 201003"
    UnidadesAnexoXX,      // "EXERCICIO: " + Y + " - UG 201001, 201003"
    Referencia3,          // REFERENCIA3 of the statement's first row
    Referencia3Orcamento, // "ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL " + REFERENCIA3
    Dmpl,                 // REFERENCIA3 of the first row of the lowest statement 1-5 with rows
};

enum class TipoPassoBalanco {
    Relatorio, // a report printed (or its no-movement page)
    Rgps,      // the RGPS grid, no print
    Mcasp,     // the update of the DCASP statements
    Dcasp,     // a DCASP statement over tbRel_Contabil
};

struct PassoBalanco {
    int numero;
    AbaBalanco aba;
    const char* caixa;   // check box name
    const char* legenda; // check box caption
    TipoPassoBalanco tipo;
    const char* titulo;
    SubtituloBalanco subtitulo;
    const char* rel;    // TBREL01 code of the work rows (empty: none); DCASP: the tbRel_Contabil relatorio
    const char* ordem;  // ORDER BY of the TBREL01 or DCASP read-back
    const char* layout; // print layout class
    bool paginas;       // "Página : n/N"
    bool apagar;        // the TBREL01 rows are deleted after the print (and after a failure)
    bool unidades;      // asks the managing units first
    bool assinaturas;   // budget annexes: signatures printed (OpcaoImpressao1)
};

// The 36 steps in run order (11 and 13 are kept with their boxes disabled;
// 12 and 14 have boxes and no step), the boxes of each tab top to bottom
// and the two MCASP options.
std::span<const PassoBalanco> passosBalancoAnual();
const PassoBalanco* passoBalancoAnual(int numero);
const PassoBalanco* passoDaCaixa(const QString& caixa);
struct CaixaBalanco {
    AbaBalanco aba;
    const char* caixa;
    const char* legenda;
    bool habilitada;
};
std::span<const CaixaBalanco> caixasBalancoAnual();
inline const QString kCaixaAtualizarMcasp = QStringLiteral("CheckBox28");
inline const QString kCaixaZerar = QStringLiteral("CheckBox35");
inline const QString kCaixaDataHora = QStringLiteral("CheckBox36");
// "&Marcar Todos" on "Balanço Geral": 1 to 10 and 15 to 23.
QStringList caixasMarcarTodos();
// "&Desmarcar Todos" on "Balanço Geral": 1 to 23 (CheckBox37 keeps its tick).
QStringList caixasDesmarcarTodos();

// The five scope conditions of the annual package, from the scope of the
// last monthly update: 99 every body (all empty), 98 the managing units
// without the incorporated bodies, any other value the work group.
struct FiltrosEscopoBalanco {
    QString contas, chave, grupoConta, empenho, unidadeGestora;
};
FiltrosEscopoBalanco filtrosEscopoBalanco(int ultimaAtualizacao, int grupoTrabalho, const QString& unidadeGestora);
// " and nemp > G000000 and nemp < (G+1)000000".
QString filtroEmpenhoGrupo(int grupoTrabalho);
// The scope conditions the last run set, kept for the later reports of the
// program (FiltroContasEscopo ... FiltroUnidadeGestoraEscopo, and
// FiltroEmpenhoGrupo once Anexo XXII ran).
struct EscopoProgramaBalanco {
    FiltrosEscopoBalanco filtros;
    QString empenhoGrupo;
};
EscopoProgramaBalanco& escopoProgramaBalanco();

// The run's request: the ticked boxes and the working-context values it reads.
struct PedidoBalancoAnual {
    QSet<QString> marcados; // box names ("CheckBox1" ...), the MCASP options included
    QString competencia;    // MMAAAA
    QString operador;
    int ultimaAtualizacao = 99;
    int grupoTrabalho = 0;
    QString unidadeGestora;
    QString versaoReceita = QStringLiteral("1");
    QString pasta; // of the PDF files
    bool imprimirDataHora = false;

    QString ano() const { return competencia.mid(2, 4); }
    QString mes() const { return competencia.left(2); }
};
PedidoBalancoAnual pedidoBalancoAnual(const QSet<QString>& marcados, const ContextoTrabalho& c);

// What a step hands to its builder and its layout.
struct ExecucaoPasso {
    const PedidoBalancoAnual& pedido;
    QString titulo, subtitulo;
    QString codigosUnidades; // the unit dialog's answer (" '201001' , '201003' ")
    QStringList unidades;    // the same, one code each
    int opcaoAnexoXXII = 0;  // 1 incorporations, 2 work group, 3 managing units
};

QString tituloPassoBalanco(const PassoBalanco& p);
QString subtituloPassoBalanco(db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e);

// A step's selection (bound, never pasted), as the layouts read it; empty
// SQL for the steps whose layouts select their own data (9, 22, 23, 36).
struct SelecaoPasso {
    QString sql;
    db::Params params;
};
SelecaoPasso selecaoPassoBalanco(const PassoBalanco& p, const ExecucaoPasso& e);
std::shared_ptr<report::MemoryRowSource> linhasPassoBalanco(db::Database& banco, const PassoBalanco& p,
                                                            const ExecucaoPasso& e);

// The builders of the steps' work rows, by step. The budget annexes'
// builders (steps 1 and 4 to 8) are there from the start.
using ConstrutorBalanco = std::function<void(db::Database&, const PassoBalanco&, const ExecucaoPasso&)>;
QMap<int, ConstrutorBalanco>& construtoresBalancoAnual();
// The layouts of the steps, by step: the layout over its rows, or null when
// there are none (the no-movement page then). Steps 3, 9, 22 and 23 are
// there from the start.
using FabricaLayoutBalanco =
    std::function<std::unique_ptr<report::FramedReport>(db::Database&, const PassoBalanco&, const ExecucaoPasso&)>;
QMap<int, FabricaLayoutBalanco>& layoutsBalancoAnual();
// The registered layout of the step, or null (no rows, or no layout yet).
std::unique_ptr<report::FramedReport> layoutPadraoBalanco(db::Database& banco, const PassoBalanco& p,
                                                          const ExecucaoPasso& e);

// The PDF file of a report with rows: folder + title + "_PCA.pdf"; of the
// no-movement page and of Anexo X: title + "_" + MMAAAA + ".pdf".
QString arquivoPDFBalanco(const QString& pasta, const QString& titulo);
QString arquivoPDFBalancoCompetencia(const QString& pasta, const QString& titulo, const QString& competencia);

// The update of the DCASP statements (the trial balances of both years and
// the five statements under the journal lock) that step 30 runs. Unset:
// the step does nothing but untick its box; the program sets it to the
// DCASP engine's update (AtualizarInformacoesMCASP).
using AtualizacaoMCASP = std::function<void(db::Database& banco, const QString& competencia, const QString& operador,
                                            const PassosAtualizacaoMCASP& passos)>;
AtualizacaoMCASP& atualizacaoMCASP();

// What the run asks of the window.
struct PassosBalancoAnual {
    // The managing-unit dialog (mode 1): nullopt when left without a choice.
    std::function<std::optional<QString>()> escolherUnidades;
    std::function<void(bool)> espera;
    // Step 17 shows the floating-debt register first; step 29 the RGPS grid.
    std::function<void()> registroDividaRP;
    std::function<void()> gradeRGPS;
};

inline const QString kCaptionOpcao = QStringLiteral("Opção");
inline const QString kPromptAnexoXXII =
    QStringLiteral("Informe o tipo do relatório:\r\r1 - Incorporações (Balanço Geral)\r2 - Grupo de Trabalho "
                   "(Individual)\r3 - Unidade Gestora (grupos, sem incorporação)\r");

// "ZERAR" before a DCASP statement: the previous-exercise columns of its
// stored rows set to zero for every operator, in one transaction under the
// journal lock. False (nothing changed) when another user holds the lock.
bool zerarExercicioAnterior(db::Database& banco, int relatorio);

// The budget annexes and the Lei 4.320 balances (steps 1 to 8, 11, 13, 19 and
// 25 to 28) print the totals of the monthly "Atualizar" (TBRECFOR,
// TBDESPFOR, the appropriation and account totals): with none stored, the
// run says so and prints nothing rather than a page of empty annexes.
bool passoLeTotaisMensais(int numero);
bool totaisMensaisGravados(db::Database& banco);
inline const QString kMsgTotaisDesatualizados =
    QStringLiteral("Os totais mensais não foram atualizados até %1: execute Atualizar antes de emitir.");

// Where each report goes: the report ready to lay out and the name of its
// PDF file. A failure throws and stops the run at that step.
using SaidaBalancoAnual = std::function<void(report::Report&, const QString& arquivo)>;

// One run: sets the scope filters of the working context, then walks the
// ticked steps in catalogue order. Each processed box leaves
// `pedido.marcados` (CheckBox35 stays); a failure stops the run there with
// that box and the later ones still ticked, after the step's TBREL01 rows
// of the operator are deleted. Returns the file names given to the output.
QStringList emitirBalancoAnual(db::Database& banco, PedidoBalancoAnual& pedido, const SaidaBalancoAnual& saida,
                               const PassosBalancoAnual& passos,
                               const FabricaLayoutBalanco& fabrica = layoutPadraoBalanco);

// The annual-accounts file of the audit court: writes "contas_anuais.xml"
// into the folder for the managing units chosen (the unit dialog's answer);
// ok when the whole file was written, otherwise the failed blocks and their
// errors, one a line; `avisos` what a written file lacks, one a line.
// Unset: the file cannot be made.
struct ResultadoXMLContasAnuais {
    ResultadoXMLContasAnuais(bool ok = false, QString falhas = {}, QString avisos = {})
        : ok(ok), falhas(std::move(falhas)), avisos(std::move(avisos))
    {}
    bool ok;
    QString falhas;
    QString avisos;
};
using GeradorXMLContasAnuais = std::function<ResultadoXMLContasAnuais(const QString& pasta, const QString& unidades)>;
GeradorXMLContasAnuais& GerarXMLContasAnuais();
inline const QString kMsgXMLConcluido = QStringLiteral("Geração do arquivo XML conluida.");
inline const QString kMsgXMLErro = QStringLiteral("Erro na geração do arquivo XML.");
// "&XML (TCE-RN)" after the unit dialog: with no choice nothing is written
// and nothing said; otherwise the file, then its message (the error
// followed by what failed). `pasta` is asked only when there is a choice.
void gerarArquivoContasAnuais(const std::optional<QString>& unidades, const std::function<QString()>& pasta,
                              const std::function<void(bool)>& espera = {});

} // namespace tavrin
