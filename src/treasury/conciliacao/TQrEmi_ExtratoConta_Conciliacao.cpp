/*
 * Builds the bands of a one-account bank reconciliation once, in the constructor, and attaches
 * callbacks that run later while rows print. The detail band's beforePrint adds each row to three
 * running totals. The type and date footers print theirs and then clear them, and the summary
 * prints the reconciled total, the book balance and their sum. The callbacks capture this, so a
 * report object must stay where it was constructed.
 */
#include "treasury/conciliacao/TQrEmi_ExtratoConta_Conciliacao.h"

#include "treasury/conciliacao/Conciliacao.h"

namespace tavrin {

using namespace report;

namespace {

// Left edges shared by the heads, the detail line and the totals. The last column has no width of
// its own: it runs from 168 to the content width of the page.
struct ColExtratoConciliacao {
    static constexpr double descricao = 0, data = 58, documento = 76, valor = 94, tipo = 114, conciliado = 122,
                            escrita = 144, extrato = 168;
};

// The text serves both as group key and as printed label, so a new group starts exactly when the
// printed day changes. Invalid dates format as an empty string and fall into one group.
QString dataDocumento(const Row& r)
{
    return r.date(QStringLiteral("DTDOCUMENTO")).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// saldoEscrita_ is set only here and reportStart leaves it alone, so it survives a second run of
// the same object.
TQrEmi_ExtratoConta_Conciliacao::TQrEmi_ExtratoConta_Conciliacao(const QString& linhaConta, Currency saldoEscrita)
    : FramedReport(HeaderVariant::Account), saldoEscrita_(saldoEscrita)
{
    documentName = QStringLiteral("TQrEmi_ExtratoConta_Conciliacao");
    frame.dados.tituloRelatorio = QStringLiteral("CONCILIAÇÃO DE SALDO BANCÁRIO");
    frame.dados.linhaConta = linhaConta;
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe();
    montarResumo();
}

void TQrEmi_ExtratoConta_Conciliacao::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& c = columnHeader;
    c.name = QStringLiteral("ColumnHeaderBand1");
    c.height = 10;
    const Font f = sans(7, true);
    c.text(ColExtratoConciliacao::descricao, 0.5, 60, 4, QStringLiteral("Descriminação"), f);
    c.text(ColExtratoConciliacao::data, 0.5, 18, 4, QStringLiteral("Data"), f);
    c.text(ColExtratoConciliacao::documento, 0.5, 20, 4, QStringLiteral("Cheque ou"), f);
    c.text(ColExtratoConciliacao::documento, 4.5, 20, 4, QStringLiteral("Documento"), f);
    c.text(ColExtratoConciliacao::valor, 0.5, 18, 4, QStringLiteral("Valor"), f, Qt::AlignRight);
    c.text(ColExtratoConciliacao::tipo, 0.5, 10, 4, QStringLiteral("Tipo de"), f);
    c.text(ColExtratoConciliacao::tipo, 4.5, 10, 4, QStringLiteral("Conc."), f);
    c.text(ColExtratoConciliacao::conciliado, 0.5, 20, 4, QStringLiteral("Conciliado"), f, Qt::AlignRight);
    c.text(ColExtratoConciliacao::escrita, 0.5, 22, 4, QStringLiteral("Saldo"), f, Qt::AlignRight);
    c.text(ColExtratoConciliacao::escrita, 4.5, 22, 4, QStringLiteral("em Nossa Escrita"), sans(6, true),
           Qt::AlignRight);
    c.text(ColExtratoConciliacao::extrato, 0.5, w - ColExtratoConciliacao::extrato, 4, QStringLiteral("Saldo"), f,
           Qt::AlignRight);
    c.text(ColExtratoConciliacao::extrato, 4.5, w - ColExtratoConciliacao::extrato, 4,
           QStringLiteral("Extrato Bancário"), sans(6, true), Qt::AlignRight);
    c.line(0, 9.5, w, 9.5);
    // Both heights are assigned on every print, so a band collapsed for a missing or empty row
    // source gets its 10 back when the report next runs with rows.
    c.beforePrint = [this](Band& b) { b.height = rows() && rows()->rowCount() > 0 ? 10 : 0; };
}

void TQrEmi_ExtratoConta_Conciliacao::montarGrupos()
{
    const Font negrito = sans(8, true);
    const Font normal = sans(8);
    Group& data = addGroup([](const Row& r) { return dataDocumento(r); });
    data.header.height = 5;
    data.header.expression(
        0, 0.5, 80, 4, [this] { return QStringLiteral("Data:") + dataDocumento(row()); }, negrito);
    data.footer.height = 5;
    data.footer.expression(
        0, 0.5, 90, 4,
        [this] { return QStringLiteral("Total na Data ") + dataDocumento(row()) + QStringLiteral(" (R$):"); }, negrito);
    // Starts 10 to the left of the column to give the bold total more room, yet keeps its right
    // edge: 112 + 30 = 142, the same as 122 + 20 in the head.
    data.footer.expression(
        ColExtratoConciliacao::conciliado - 10, 0.5, 30, 4, [this] { return dia_.format(); }, negrito, Qt::AlignRight);
    // Cleared only after printing, because the footer expression reads dia_ while the band prints.
    data.footer.afterPrint = [this](Band&) { dia_ = {}; };

    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.height = 5;
    tipo.header.expression(
        4, 0.5, 110, 4,
        [this] {
            return QStringLiteral("Tipo Conciliação:") + legendaTipoImpressao(row().text(QStringLiteral("TIPO")));
        },
        normal);
    tipo.footer.height = 5;
    tipo.footer.expression(
        4, 0.5, 80, 4,
        [this] {
            // Pads the type to two digits, so "1" prints as "01"; longer text is left whole.
            return QStringLiteral("Total Tipo ") +
                   row().text(QStringLiteral("TIPO")).trimmed().rightJustified(2, u'0') + QStringLiteral(" R$");
        },
        normal);
    tipo.footer.expression(
        ColExtratoConciliacao::valor - 10, 0.5, 28, 4, [this] { return tipo_.format(); }, normal, Qt::AlignRight);
    tipo.footer.afterPrint = [this](Band&) { tipo_ = {}; };
}

void TQrEmi_ExtratoConta_Conciliacao::montarDetalhe()
{
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    const Font f = sans(7.5);
    // Indented by 8 and 49 wide, so the text ends at 57, just before the date column at 58.
    detail.field(ColExtratoConciliacao::descricao + 8, 0, ColExtratoConciliacao::data - 9, 4,
                 QStringLiteral("DESCRICAO"), {}, f);
    detail.field(ColExtratoConciliacao::data, 0, 18, 4, QStringLiteral("DTDOCUMENTO"), QStringLiteral("dd/MM/yyyy"), f);
    detail.expression(
        ColExtratoConciliacao::documento, 0, 20, 4,
        [this] {
            // A document number made only of blanks counts as absent, and the cheque number takes
            // its place.
            const QString doc = row().text(QStringLiteral("DOCUMENTO")).trimmed();
            return doc.isEmpty() ? row().text(QStringLiteral("CHEQUE")).trimmed() : doc;
        },
        f);
    detail.field(ColExtratoConciliacao::valor, 0, 18, 4, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f,
                 Qt::AlignRight);
    detail.field(ColExtratoConciliacao::tipo + 3, 0, 8, 4, QStringLiteral("TIPO"), {}, f);
    // The account and date totals add the result of valorConciliado, while the type total adds the
    // plain VALOR. The type totals of a date therefore need not add up to the date's total.
    detail.beforePrint = [this](Band&) {
        const QString t = row().text(QStringLiteral("TIPO"));
        const Currency v = row().currency(QStringLiteral("VALOR"));
        conciliado_ += valorConciliado(t, v);
        dia_ += valorConciliado(t, v);
        tipo_ += v;
    };
}

void TQrEmi_ExtratoConta_Conciliacao::montarResumo()
{
    const double w = page.contentWidth();
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 8;
    const Font negrito = sans(8, true);
    summary.line(0, 0.5, w, 0.5, 0.3);
    summary.text(0, 2, 60, 4, QStringLiteral("Total Geral (RS):"), negrito);
    // The element addresses are kept for use from outside, so the summary band must not relocate
    // its elements afterwards.
    conciliadoGeral = &summary.expression(
        ColExtratoConciliacao::conciliado - 10, 2, 30, 4, [this] { return conciliado_.format(); }, negrito,
        Qt::AlignRight);
    escritaGeral = &summary.expression(
        ColExtratoConciliacao::escrita, 2, 22, 4, [this] { return saldoEscrita_.format(); }, negrito, Qt::AlignRight);
    // The statement balance is derived, not read from the rows: a book balance of 1,000.00 and a
    // reconciled total of -200.00 print 800.00.
    extratoGeral = &summary.expression(
        ColExtratoConciliacao::extrato, 2, w - ColExtratoConciliacao::extrato, 4,
        [this] { return (saldoEscrita_ + conciliado_).format(); }, negrito, Qt::AlignRight);
    frame.addSignatureBlock(summary, 12);
}

void TQrEmi_ExtratoConta_Conciliacao::reportStart()
{
    // conciliado_ is cleared nowhere else; without this a second run would start from the total of
    // the first.
    conciliado_ = dia_ = tipo_ = {};
}

} // namespace tavrin
