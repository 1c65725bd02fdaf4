#pragma once
// Export of a grid consultation as it is shown: the visible columns under
// their titles, group lines as they read on the grid (folded groups stay
// folded), the rows, and the footer sums. Three kinds, chosen by the file's
// extension compared in lower case: an Excel workbook (.xlsx, amounts as
// numbers formatted "#,##0.00"), a text file (.txt, columns padded to their
// width, no separator) and a web page (.html). The file is written under a
// temporary name in the same folder and renamed at the end, so a failure
// leaves no file behind.
//
//   QString erro;
//   if (!exportarGrade(visao, "/tmp/empenhos.xlsx", &erro)) ui().error(erro);
#include "kit/VisaoGrade.h"

#include <QString>

namespace tavrin {

enum class FormatoExportacao { Nenhum, Xlsx, Txt, Html };

// The save dialog of "&Exportar": its title, filter (in the file dialog's
// own notation) and default extension.
inline const QString kTituloExportarDados = QStringLiteral("Exportar Dados");
inline const QString kFiltroExportarDados =
    QStringLiteral("Excel (*.xlsx);;Arquivo Texto (*.txt);;Página Web (*.html)");
inline const QString kExtensaoExportacaoPadrao = QStringLiteral("xlsx");

// Where the save dialog starts: under terminal service, the client's drive.
QString pastaInicialExportacao(bool terminalService);
// By the extension in lower case; Nenhum for any other.
FormatoExportacao formatoExportacao(const QString& arquivo);
// The name with the default extension when it has none.
QString comExtensaoPadrao(const QString& arquivo);

// Writes the view; false with `erro` set when the kind is unknown or the
// file cannot be written (nothing is left then).
bool exportarGrade(const VisaoGrade& visao, const QString& arquivo, QString* erro = nullptr);

} // namespace tavrin
