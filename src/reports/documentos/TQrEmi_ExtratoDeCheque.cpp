#include "reports/documentos/TQrEmi_ExtratoDeCheque.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "report/Voucher.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

QString extensoExtratoCheque(Currency valor)
{
    return QStringLiteral("(") + ValorPorExtenso(valor).toUpper() + QStringLiteral(").");
}

TQrEmi_ExtratoDeCheque::TQrEmi_ExtratoDeCheque() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_ExtratoDeCheque");
    frame.dados.tituloRelatorio = QStringLiteral("EXTRATO DE CHEQUE");
    umRegistroPorPagina(*this);
    const double w = page.contentWidth();
    columnHeader.height = 8;
    columnHeader.text(0, 1, 42, 5, QStringLiteral("Controle no Financeiro:"), sans(9, true));
    columnHeader.field(42, 1, 25, 5, QStringLiteral("CODIGO"), QStringLiteral("000000"), sans(9));
    columnHeader.text(75, 1, 35, 5, QStringLiteral("Data do Movimento:"), sans(9, true));
    columnHeader.field(110, 1, 25, 5, QStringLiteral("DATAMOV"), {}, sans(9));
    columnHeader.line(0, 7.5, w, 7.5);

    auto valor = [this] { return row().currency(QStringLiteral("VALOR")); };
    auto cheque = [this] { return !row().text(QStringLiteral("CHEQUE")).trimmed().isEmpty(); };
    detail.text(w - 70, 2, 25, 6, QStringLiteral("Valor R$"), sans(11, true));
    detail.expression(
        w - 45, 2, 45, 6, [valor] { return valor().format(u"#,##0.00"); }, sans(11, true), Qt::AlignRight);
    detail.text(0, 10, 28, 5, QStringLiteral("Favorecido:"), sans(9, true));
    detail.expression(
        29, 10, w - 29, 5, [this] { return payeeLine(row()); }, sans(9));
    detail.expression(
        0, 17, 60, 5,
        [this, cheque] {
            return cheque() ? QStringLiteral("Nº do Cheque: ") + row().text(QStringLiteral("CHEQUE")).trimmed()
                            : QStringLiteral("Nº do Débito: ") + row().text(QStringLiteral("DOC_DEBAUT")).trimmed();
        },
        sans(9, true));
    detail.text(0, 24, 35, 5, QStringLiteral("Valor por Extenso:"), sans(9, true));
    detail
        .expression(
            36, 24, w - 36, 10, [valor] { return extensoExtratoCheque(valor()); }, sans(9))
        .wrapped();
    detail.text(0, 36, 38, 5, QStringLiteral("C/C de Recolhimento:"), sans(9, true));
    detail.expression(
        39, 36, w - 39, 5,
        [this] {
            return CompletarZeros(row().integer(QStringLiteral("CODCONTA")), 5) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("CONTA_CODCONTA")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_CODCONTA")).trimmed();
        },
        sans(9));
    detail.text(0, 44, w, 5, QStringLiteral("Histórico"), sans(10, true));
    detail.field(0, 50, w, 20, QStringLiteral("HISTORICO"), {}, sans(9)).wrapped();
    // The copy of the cheque.
    const double y = 78;
    detail.frame(0, y, w, 55);
    detail.text(2, y + 2, 60, 5, QStringLiteral("Cópia do Cheque"), sans(10, true));
    detail.text(w - 70, y + 2, 25, 5, QStringLiteral("Valor R$"), sans(10, true));
    detail.expression(
        w - 45, y + 2, 43, 5, [valor] { return valor().format(u"#,##0.00"); }, sans(10, true), Qt::AlignRight);
    detail
        .expression(
            2, y + 12, w - 4, 10, [valor] { return extensoExtratoCheque(valor()); }, sans(9))
        .wrapped();
    detail.field(2, y + 26, w - 4, 5, QStringLiteral("NOME"), {}, sans(9));
    detail.expression(
        2, y + 36, w - 4, 5, [this] { return dataPorExtenso(row().date(QStringLiteral("DATAMOV"))); }, sans(9),
        Qt::AlignRight);
    detail.field(5, y + 68, 75, 5, QStringLiteral("NOME_EMITENTE"), {}, sans(9), Qt::AlignHCenter);
    signatureLines(detail, y + 74, w, QStringLiteral("Tesouraria ou Ordenador Despesa"));
    detail.height = y + 82;
}

} // namespace tavrin
