#pragma once
// What the six DCASP prints share: the annual frame of the statements
// (title, subtitle and the period at the right, "Página : n/N", the note
// alone in the footer, the signatures on the page of the last row), the
// period label, the highlight of the total rows
// and the registry the annual balance and the opening balance sheet take
// the prints from. The prints compute nothing: they lay out the rows the
// statements stored, in the caller's order.
//
//   auto r = layoutDCASP("TQr_Balanco_Financeiro")(banco, linhas); // null without rows
#include "report/PageFrame.h"

#include <QColor>
#include <QMap>
#include <functional>
#include <initializer_list>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// "Ref.: 01/AAAA à MM/AAAA", or "Exercício: AAAA" in December (competência MMAAAA).
QString rotuloExercicioDCASP(const QString& competencia);

// The highlight of the total rows: bold on the light grey of the menus.
inline const QColor kCorDestaqueDCASP{0xF0, 0xF0, 0xF0};

// A DCASP print: the statements' frame with the period label filled from
// the working context at every layout.
class RelatorioDCASP : public report::FramedReport {
public:
    // The signatures go in the summary band from `assinaturas` (mm).
    RelatorioDCASP(const QString& nome, const report::PageSetup& setup, double assinaturas = 8);

protected:
    // Sets a row's style anew: bold on grey when highlighted, regular on
    // white otherwise.
    static void estilo(report::Band& banda, std::initializer_list<report::Element*> textos, bool destaque,
                       const QColor& fundo = kCorDestaqueDCASP);
    // One quadro per TIPO, each on a page of its own and kept on one: a
    // header with the quadro's caption (by TIPO; a TIPO without one keeps
    // the caption before) over "Descrição", "Exercício Atual" and
    // "Exercício Anterior", the amounts at `xValor1` and `xValor1` + 31.
    // Returns the caption.
    report::Element* quadrosPorTipo(double xDescricao, double xValor1,
                                    std::function<QString(const QString& tipo)> legenda);
    // The amount columns: "#,##0.00", right-aligned; null prints blank.
    static report::Element& valor(report::Band& banda, double x, double w, const QString& coluna,
                                  const report::Font& f);
};

// A print over its rows: null when a statement print has no row to print
// (the run prints the no-movement page then); the DMPL always prints.
using FabricaDCASP =
    std::function<std::unique_ptr<report::FramedReport>(db::Database&, std::shared_ptr<const report::RowSource>)>;
// The six prints by class name.
const QMap<QString, FabricaDCASP>& layoutsDCASP();

inline const QString kTituloBalancoPatrimonialAbertura =
    QStringLiteral("BALANÇO PATRIMONIAL - Anexo 14 Lei 4.320/64 (ABERTURA DO EXERCÍCIO)");
// The opening balance sheet of the exercise (relatorio 0 rows) through the
// Balanço Patrimonial print: its title, the first row's REFERENCIA3 as the
// subtitle; null without rows.
std::unique_ptr<report::FramedReport> balancoPatrimonialAbertura(db::Database& banco,
                                                                 std::shared_ptr<const report::RowSource> linhas);

} // namespace tavrin
