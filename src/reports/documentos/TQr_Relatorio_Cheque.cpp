#include "reports/documentos/TQr_Relatorio_Cheque.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Funcoes.h"
#include "core/Meses.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

std::pair<QString, QString> linhasExtensoCheque(const QString& palavras)
{
    const int n = int(palavras.size());
    if (n <= 90)
        return {QStringLiteral("(") + palavras + QString(90 - n, QLatin1Char('#')),
                QString(77, QLatin1Char('#')) + QStringLiteral(")")};
    return {QStringLiteral("(") + palavras.left(90),
            palavras.mid(90) + QString(std::max(0, 172 - n), QLatin1Char('#')) + QStringLiteral(")")};
}

TQr_Relatorio_Cheque::TQr_Relatorio_Cheque(bool comCanhoto)
{
    // The name a print queue and a preview show.
    documentName = comCanhoto ? QStringLiteral("EMISSÃO DE CHEQUE COM CANHOTO") : QStringLiteral("EMISSÃO DE CHEQUE");
    page = PageSetup::noMargins({297, 210}, QPageLayout::Landscape);
    Group& g = addGroup([](const Row& r) { return QString::number(r.index()); });
    g.startNewPage = true;
    detail.height = 183.6;
    // Right-aligned fields are placed by their right edge.
    auto direita = [this](double topo, double borda, double largura, std::function<QString()> fn, const Font& f) {
        detail.expression(borda - largura, topo, largura, 6, std::move(fn), f, Qt::AlignRight);
    };
    auto valor = [this] { return row().currency(QStringLiteral("VALOR")); };
    const QString fim = comCanhoto ? QStringLiteral("#") : QStringLiteral(" #");
    direita(
        73.0, 287.6, 90, [valor, fim] { return QStringLiteral("# ") + valor().format(u"#,##0.00") + fim; },
        sans(12, true));
    auto linhas = [valor] { return linhasExtensoCheque(ValorPorExtenso(valor())); };
    detail.expression(
        145.8, 79.9, 297 - 145.8, 5, [linhas] { return linhas().first; }, sans(9, true));
    detail.expression(
        128.6, 86.3, 297 - 128.6, 5, [linhas] { return linhas().second; }, sans(9, true));
    detail.field(132.3, 93.1, 297 - 132.3, 5, QStringLiteral("NOME"), {}, sans(10, true));
    auto data = [this] { return row().date(QStringLiteral("DATAMOV")); };
    direita(
        100.8, 228.1, 90, [] { return ctx().NomeMunicipio; }, sans(10, true));
    direita(
        100.8, 234.7, 6, [data] { return QString::number(data().day()); }, sans(10, true));
    detail.expression(
        249.5, 100.8, 30, 5, [data] { return nomeDoMes(data().month()); }, sans(10, true));
    direita(
        100.8, 286.6, 12, [data] { return QString::number(data().year()); }, sans(10, true));
    if (!comCanhoto)
        return;
    detail.text(93.9, 75.1, 25, 4.5, QStringLiteral("Valor:"), sans(9));
    detail.expression(
        93.9, 79.9, 30, 4.5, [valor] { return valor().format(u"#,##0.00"); }, sans(9));
    detail.text(93.9, 85.7, 25, 4.5, QStringLiteral("Data:"), sans(9));
    detail.field(93.9, 91.0, 25, 4.5, QStringLiteral("DATAMOV"), {}, sans(9));
    detail.text(93.9, 96.3, 25, 4.5, QStringLiteral("Documento:"), sans(9));
    detail.field(93.9, 101.1, 22.8, 11.4, QStringLiteral("DOC"), {}, sans(9)).wrapped();
}

} // namespace tavrin
