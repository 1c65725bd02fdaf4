#include "reports/SaidaRelatorio.h"

#include "report/Export.h"
#include "report/Render.h"

#include <stdexcept>

namespace tavrin {

QString codigoDestino(Destino d)
{
    switch (d) {
    case Destino::Impressora:
        return QStringLiteral("0");
    case Destino::Previa:
        return QStringLiteral("1");
    default:
        return QStringLiteral("2");
    }
}

QString arquivoRelatorio(const QString& pasta, const QString& titulo, const QString& competencia, Destino d,
                         const QString& conta)
{
    QString nome = report::pdfFileName(pasta, titulo, competencia, conta);
    if (d == Destino::Excel)
        nome = nome.left(nome.size() - 4) + QStringLiteral(".xlsx");
    else if (d == Destino::Rtf)
        nome = nome.left(nome.size() - 4) + QStringLiteral(".rtf");
    return nome;
}

int gravarArquivoRelatorio(report::Report& r, Destino d, const QString& arquivo)
{
    QString erro;
    bool ok = false;
    int paginas = 0;
    switch (d) {
    case Destino::Pdf:
        // Page by page as the layout goes: a year's report is never held whole.
        ok = report::writePdf(r, arquivo, &erro, &paginas);
        break;
    case Destino::Excel:
    case Destino::Rtf: {
        const report::Document doc = r.prepare();
        paginas = int(doc.pages.size());
        ok = d == Destino::Excel ? report::writeXlsx(doc, arquivo, &erro) : report::writeRtf(doc, arquivo, &erro);
        break;
    }
    default:
        return 0;
    }
    if (!ok)
        throw std::runtime_error((erro.isEmpty() ? QStringLiteral("Falha ao gravar ") + arquivo : erro).toStdString());
    return paginas;
}

void SaidaRelatorio::enviarRelatorio(report::Report& r, const QString& titulo, const QString& conta)
{
    const bool arquivo = destino == Destino::Pdf || destino == Destino::Excel || destino == Destino::Rtf;
    const QString caminho = arquivo ? arquivoRelatorio(pasta, titulo, competencia, destino, conta) : QString();
    if (enviar)
        enviar(r, destino, caminho);
    else if (arquivo)
        gravarArquivoRelatorio(r, destino, caminho);
    if (arquivo)
        arquivos_ << caminho;
}

void SaidaRelatorio::emitirSemMovimentacao(const QString& titulo)
{
    report::TQr_Emi_SemMovimentacao pagina(titulo);
    enviarRelatorio(pagina, titulo, {});
}

void SaidaRelatorio::emitir(const QString& titulo, const QString& subtitulo,
                            std::shared_ptr<const report::RowSource> linhas, const CriarLayout& criar,
                            const QString& conta, bool comTotalPaginas, bool vazioImprime)
{
    if (!vazioImprime && (!linhas || !linhas->hasRow(0))) {
        emitirSemMovimentacao(titulo);
        return;
    }
    std::unique_ptr<report::FramedReport> layout = criar();
    layout->frame.dados.tituloRelatorio = titulo;
    layout->frame.dados.subtituloRelatorio = subtitulo;
    if (comTotalPaginas && layout->frame.pagina)
        layout->frame.pagina->text = QStringLiteral("Página: %1/%2");
    layout->setRows(std::move(linhas));
    enviarRelatorio(*layout, titulo, conta);
}

} // namespace tavrin
