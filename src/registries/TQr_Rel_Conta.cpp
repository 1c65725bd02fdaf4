#include "registries/TQr_Rel_Conta.h"

namespace tavrin {

using namespace report;

TQr_Rel_Conta::TQr_Rel_Conta() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_Conta");
    frame.dados.tituloRelatorio = QStringLiteral("Receita e Fonte");
    frame.dados.subtituloRelatorio = QStringLiteral("Relação de Conta Bancária");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    pageHeader.dateTime(page.contentWidth() - 40, 5, 40, 5, QStringLiteral("'Data : 'dd/MM/yyyy"), sans(8),
                        Qt::AlignRight);

    Group& conta = addGroup(QStringLiteral("CODIGO"));
    conta.header.name = QStringLiteral("GroupHeaderBand1");
    conta.header.height = 6;
    conta.header.text(0, 1, 30, 4, QStringLiteral("Conta Bancária:"), sans(8, true));
    conta.header.expression(
        30, 1, 160, 4,
        [this] {
            return QString::number(row().integer(QStringLiteral("CODIGO"))).rightJustified(5, QLatin1Char('0')) +
                   QStringLiteral(" - ") + row().text(QStringLiteral("DESCRICAO"));
        },
        sans(8, true));
    conta.footer.name = QStringLiteral("GroupFooterBand1");
    conta.footer.height = 2;
    detail.name = QStringLiteral("DetailBand1");
    detail.field(10, 0.5, 180, 4, QStringLiteral("LINHA"), {}, sans(8));
    detail.beforePrint = [this](Band& b) { b.height = row().text(QStringLiteral("LINHA")).isEmpty() ? 0 : 4.5; };
}

} // namespace tavrin
