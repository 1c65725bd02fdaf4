#pragma once
// The reports of the multi-year plan (PPA) as its emission screen offers
// them: eleven numbered reports with their check box, caption, print form
// and the title of the empty-report page; the fixed order they go out in;
// the programme-type choice of Anexo II; and one run that builds every
// ticked report's work rows first and then hands each layout (or the
// empty-report page) to the output the screen chose.
//
//   PedidoEmissaoPPA pedido{marcados, ctx().VersaoReceita, periodoLOA};
//   emitirRelatoriosPPA(banco, pedido, [](const RelatorioPPA&, report::Report& r) { report::emitir(r, "1"); });
#include "report/Report.h"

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

inline const QString kPromptTipoPrograma =
    QStringLiteral("Informe o tipo do Programa:\r0 - Todos\r1 - Apoio\r2 - Finalístico (temático)\r3 - Especial\r");

struct RelatorioPPA {
    int numero;              // the blue number in front of the check box
    const char* caixa;       // check box name
    const char* legenda;     // check box caption
    const char* formulario;  // print form class
    const char* tituloVazio; // title of the empty-report page
    const char* rel;         // expense work-row code, empty when the report has none
};

// The eleven reports in list order (01..11).
std::span<const RelatorioPPA> relatoriosPPA();
const RelatorioPPA* relatorioPPA(int numero);
// "&Marcar" and "&Desmarcar" act on the mandatory reports 01 to 09.
QSet<int> relatoriosMarcarPPA();
// The ticked reports in the order they go out: 01, 02, 03, 04, 05, 10, 06, 07, 08, 09, 11.
QList<const RelatorioPPA*> ordemEmissaoPPA(const QSet<int>& marcados);

// The programme type typed for Anexo II: 1, 2 or 3 filter the programmes,
// anything else (0, empty, text, another number) lists them all.
struct TipoProgramaPPA {
    int tipo = 0; // 0: all
    QString titulo;
};
TipoProgramaPPA tipoProgramaPPA(const QString& resposta);

// Rows of the reports that read the plan tables directly.
// Anexo II: programme and expense rows by programme and action (tipo 0: all).
std::shared_ptr<report::MemoryRowSource> consultaProgramasPPA(db::Database& banco, int tipo);
// The plan's expense with organ, programme and action descriptions, in the
// order of the organ/programme/action listing (`porAcao` false) or of the QDD by action.
std::shared_ptr<report::MemoryRowSource> consultaDespesaPPA(db::Database& banco, bool porAcao);
// The integration axes of the plan's programmes with the four yearly sums
// ANO1 .. ANO4 of the expense of their programmes (zero when none).
std::shared_ptr<report::MemoryRowSource> consultaEixosPPA(db::Database& banco);
// The indicator and objective texts of Anexo II, by programme code.
QHash<QString, QString> textosIndicadoresPPA(db::Database& banco);
QHash<QString, QString> textosObjetivosPPA(db::Database& banco);

struct PedidoEmissaoPPA {
    QSet<int> marcados;
    QString versaoReceita; // revenue-code version of the revenue annex
    QString periodoLOA;    // TBNOTAS.PERIODOLOA, the plan year of the QDD by action
    // Reports handed out so far and the reports of the run (the screen's progress bar).
    std::function<void(int feitos, int total)> progresso;
};
// Receives each report in turn (layout or empty-report page) to print, preview or save.
using SaidaPPA = std::function<void(const RelatorioPPA&, report::Report&)>;

// One run of "&Visualizar" / "&Imprimir": the work rows of every ticked
// report are built first, then the reports go out in the fixed order. Anexo II
// asks the programme type. Each report handed out is unticked in `marcados`;
// an exception stops the run at that report (it and the later ones stay ticked).
void emitirRelatoriosPPA(db::Database& banco, PedidoEmissaoPPA& pedido, const SaidaPPA& saida);

} // namespace tavrin
