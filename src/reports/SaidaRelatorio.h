#pragma once
// The one road every report of the launcher takes to its output: the rows
// of its query function; with none, the page "SEM MOVIMENTAÇÃO!" under the
// report's title; otherwise the layout over the rows, sent to the printer,
// the preview, or a PDF, Excel or RTF file named after the title and the
// competência.
//
//   SaidaRelatorio saida{Destino::Pdf, pasta, competencia};
//   saida.emitir(titulo, subtitulo, consultaX(banco, sel), [&] { return std::make_unique<TQr_X>(...); });
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QString>
#include <functional>
#include <memory>

namespace tavrin {

enum class Destino { Impressora, Previa, Pdf, Excel, Rtf };

// The code of a destination as the working context keeps it ("0" printer,
// "1" preview, "2" PDF); Excel and RTF are files beside the PDF.
QString codigoDestino(Destino d);

// folder/<title made safe>_<competência>[_<account>] + ".pdf", ".xlsx" or ".rtf".
QString arquivoRelatorio(const QString& pasta, const QString& titulo, const QString& competencia, Destino d,
                         const QString& conta = {});

class SaidaRelatorio {
public:
    SaidaRelatorio(Destino destino, QString pasta, QString competencia)
        : destino(destino), pasta(std::move(pasta)), competencia(std::move(competencia))
    {}

    Destino destino;
    QString pasta;       // of the files
    QString competencia; // MMAAAA, in the file names

    // Sends a laid-out report to `arquivo` (empty for the printer and the
    // preview). The default writes the files and leaves the printer and the
    // preview to whoever sets `enviar` (the launcher's window).
    std::function<void(report::Report& r, Destino d, const QString& arquivo)> enviar;

    using CriarLayout = std::function<std::unique_ptr<report::FramedReport>()>;
    // The road: no rows, the no-movement page; else the layout over the rows,
    // with the title (and subtitle) in its frame. `conta` goes into the file
    // name of the reports bound to one account (never into the no-movement
    // page's). `comTotalPaginas` prints "Página: n/N". `vazioImprime`: the
    // layout prints even without rows (the summaries that list a registry).
    void emitir(const QString& titulo, const QString& subtitulo, std::shared_ptr<const report::RowSource> linhas,
                const CriarLayout& criar, const QString& conta = {}, bool comTotalPaginas = false,
                bool vazioImprime = false);
    // The no-movement page alone.
    void emitirSemMovimentacao(const QString& titulo);
    // A report laid out by its branch (the account no-movement page, a
    // report that builds its own body), named like the others.
    void emitirRelatorio(report::Report& r, const QString& titulo, const QString& conta = {})
    {
        enviarRelatorio(r, titulo, conta);
    }

    // The files written by this output, in order (what tests and a log read).
    const QStringList& arquivos() const { return arquivos_; }

private:
    void enviarRelatorio(report::Report& r, const QString& titulo, const QString& conta);
    QStringList arquivos_;
};

// Writes a laid-out report to a PDF, Excel or RTF file and answers its
// number of pages; throws on failure.
int gravarArquivoRelatorio(report::Report& r, Destino d, const QString& arquivo);

} // namespace tavrin
