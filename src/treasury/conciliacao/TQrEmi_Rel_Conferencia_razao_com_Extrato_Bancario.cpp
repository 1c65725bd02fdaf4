/*
 * Prints a ledger-against-statement check grouped by the SIT code of the rows, with the ledger
 * amount and the bank amount side by side. The constructor sets up all the bands; the callbacks it
 * leaves behind format the two amounts and colour them for each row. No totals are accumulated, so
 * the opening and closing balances come in as ordinary rows with their own SIT codes.
 */
#include "treasury/conciliacao/TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario.h"

#include "core/Currency.h"

namespace tavrin {

using namespace report;

namespace {
struct ColConferenciaRazao {
    // Each column ends at or before the next one begins; the ledger amount, for instance, is 28
    // wide and ends at 164, ahead of the bank amount at 166.
    static constexpr double controle = 0, credor = 16, data = 96, documento = 114, contabilidade = 136, extrato = 166;
};
const QColor kAzul(0, 0, 200);
const QColor kVermelho(200, 0, 0);
} // namespace

// Blanks around the code are ignored, but the two digits are compared as text, so "1" does not
// match "01". Any other code gives an empty heading, and the rows of that group still print.
QString tituloSituacaoConferencia(const QString& sit)
{
    const QString s = sit.trimmed();
    if (s == u"00")
        return QStringLiteral("Saldo Inicial");
    if (s == u"01")
        return QStringLiteral("Lançamentos Conciliados");
    if (s == u"02")
        return QStringLiteral("Lançamentos presentes na contabilidade e não localizado no extrato bancário");
    if (s == u"03")
        return QStringLiteral("Lançamentos presentes no extrato bancário e não localizado na contabilidade");
    if (s == u"04")
        return QStringLiteral("Saldo Final");
    return {};
}

TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario::TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario(
    const QString& titulo, const QString& linhaConta)
    : FramedReport(HeaderVariant::Account)
{
    documentName = QStringLiteral("TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.linhaConta = linhaConta;
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.height = 10;
    // Centred over both amount columns, from 136 to the right edge of the page.
    columnHeader.text(ColConferenciaRazao::contabilidade, 0.5, w - ColConferenciaRazao::contabilidade, 4,
                      QStringLiteral("Valores R$"), cab, Qt::AlignHCenter);
    columnHeader.text(ColConferenciaRazao::controle, 4.5, 16, 4, QStringLiteral("Controle"), cab);
    columnHeader.text(ColConferenciaRazao::credor, 4.5, 78, 4, QStringLiteral("Credor/Origem da Receita"), cab);
    columnHeader.text(ColConferenciaRazao::data, 4.5, 18, 4, QStringLiteral("Data"), cab);
    columnHeader.text(ColConferenciaRazao::documento, 4.5, 22, 4, QStringLiteral("Documento"), cab);
    columnHeader.text(ColConferenciaRazao::contabilidade, 4.5, 28, 4, QStringLiteral("Contabilidade"), cab,
                      Qt::AlignRight);
    columnHeader.text(ColConferenciaRazao::extrato, 4.5, w - ColConferenciaRazao::extrato, 4,
                      QStringLiteral("Extrato Bancário"), cab, Qt::AlignRight);
    columnHeader.line(0, 9.5, w, 9.5);

    Group& sit = addGroup(QStringLiteral("SIT"));
    sit.header.height = 6;
    sit.header.expression(
        0, 1, w, 4, [this] { return tituloSituacaoConferencia(row().text(QStringLiteral("SIT"))); }, sans(8, true));

    const Font f = sans(7);
    detail.height = 4.5;
    detail.field(ColConferenciaRazao::controle, 0, 16, 4, QStringLiteral("REFERENCIA1"), {}, f);
    detail.field(ColConferenciaRazao::credor, 0, 78, 4, QStringLiteral("DESC1"), {}, f);
    detail.field(ColConferenciaRazao::data, 0, 18, 4, QStringLiteral("REFERENCIA3"), {}, f);
    detail.field(ColConferenciaRazao::documento, 0, 22, 4, QStringLiteral("REFERENCIA2"), {}, f);
    // Builds the callback for one amount column from the name of the amount field and that of its
    // letter field. The names are kept as bare pointers, which works because the callers pass
    // string literals.
    auto valor = [this](const char* coluna, const char* letra) {
        return [this, coluna, letra] {
            const db::Value v = row()[QString::fromLatin1(coluna)];
            // A null amount prints nothing, not even its letter, which shows that this side has no
            // entry; a zero amount still prints.
            return v.isNull() ? QString()
                              : v.asCurrency().format() + u' ' + row().text(QString::fromLatin1(letra)).trimmed();
        };
    };
    // The returned references are kept for the colouring below, so the detail band must hold its
    // elements at fixed addresses.
    Element& contab =
        detail.expression(ColConferenciaRazao::contabilidade, 0, 28, 4, valor("VALOR01", "TIPO"), f, Qt::AlignRight);
    Element& ext = detail.expression(ColConferenciaRazao::extrato, 0, w - ColConferenciaRazao::extrato, 4,
                                     valor("VALOR02", "DESC2"), f, Qt::AlignRight);
    // Ledger "D" is money in (blue); on the statement the bank's "C" is.
    detail.beforePrint = [this, &contab, &ext](Band&) {
        // Both colours are set again for each row because the elements are shared by all rows;
        // otherwise a colour would carry over. Any letter other than the expected one, a blank
        // included, gives red.
        contab.font.color = row().text(QStringLiteral("TIPO")).trimmed() == u"D" ? kAzul : kVermelho;
        ext.font.color = row().text(QStringLiteral("DESC2")).trimmed() == u"C" ? kAzul : kVermelho;
    };

    summary.height = 4;
    frame.addSignatureBlock(summary, 4);
}

} // namespace tavrin
