/*
 * Lays out a bank reconciliation over many accounts, in which amounts climb from item to account
 * to grand total. The detail band's beforePrint feeds the type, month and account totals, the
 * account footer hands its amounts to the grand totals once printed, and the summary prints those.
 * Both layouts share this accumulation; detalhado_ decides at construction which bands show. Rows
 * of one account, month and type must arrive together, or a group would close early with a partial
 * total.
 */
#include "treasury/conciliacao/TQr_Emi_ConciliacaoSaldosBancarios.h"

#include "treasury/conciliacao/Conciliacao.h"

namespace tavrin {

using namespace report;

namespace {

// Shared by the column heads, the detail and the footers.
struct ColConciliacaoSaldos {
    // Columns of the item line. The type, date and document columns get heads only in the detailed
    // layout.
    static constexpr double descricao = 0, valor = 92, tipo = 120, data = 133, documento = 156;
    // A second grid for the account footer and the summary. With largura 35, the reconciled total
    // spans 70 to 105 and the book balance 105 to 140; the statement balance is 10 wider, from 145
    // to 190.
    static constexpr double conciliado = 70, escrita = 105, extrato = 145, largura = 35;
};

// Falls back to the cheque number when the document number is empty or only blanks.
QString chequeOuDocumento(const Row& r)
{
    const QString doc = r.text(QStringLiteral("DOCUMENTO")).trimmed();
    return doc.isEmpty() ? r.text(QStringLiteral("CHEQUE")).trimmed() : doc;
}

// Month and year form the group key, so the same month of two different years stays apart.
QString mesDocumento(const Row& r)
{
    return r.date(QStringLiteral("DTDOCUMENTO")).toString(QStringLiteral("MM/yyyy"));
}

} // namespace

// detalhado_ must be set before the montar methods run, since they read it to choose heights,
// heads and enabled bands.
TQr_Emi_ConciliacaoSaldosBancarios::TQr_Emi_ConciliacaoSaldosBancarios(bool detalhado)
    : FramedReport(HeaderVariant::Competencia), detalhado_(detalhado)
{
    documentName = QStringLiteral("TQr_Emi_ConciliacaoSaldosBancarios");
    frame.dados.tituloRelatorio = QStringLiteral("ANEXO XV - CONCILIAÇÃO DE SALDOS BANCÁRIOS");
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_ConciliacaoSaldosBancarios::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& c = columnHeader;
    c.name = QStringLiteral("ColumnHeaderBand1");
    c.height = 10;
    const Font f = sans(7, true);
    c.text(ColConciliacaoSaldos::descricao, 0.5, 80, 4, QStringLiteral("Descrição"), f);
    c.text(ColConciliacaoSaldos::valor, 0.5, 26, 4, QStringLiteral("Valor"), f, Qt::AlignRight);
    if (detalhado_) {
        c.text(ColConciliacaoSaldos::tipo, 0.5, 12, 4, QStringLiteral("Tipo de"), f);
        c.text(ColConciliacaoSaldos::tipo, 4.5, 12, 4, QStringLiteral("Conc."), f);
        c.text(ColConciliacaoSaldos::data, 0.5, 22, 4, QStringLiteral("Data do"), f);
        c.text(ColConciliacaoSaldos::data, 4.5, 22, 4, QStringLiteral("Documento"), f);
        c.text(ColConciliacaoSaldos::documento, 0.5, 34, 4, QStringLiteral("Cheque ou"), f);
        c.text(ColConciliacaoSaldos::documento, 4.5, 34, 4, QStringLiteral("Documento"), f);
    }
    c.line(0, 9.5, w, 9.5);
}

void TQr_Emi_ConciliacaoSaldosBancarios::montarGrupos()
{
    const double w = page.contentWidth();
    const Font negrito = sans(8, true);
    const Font normal = sans(8);

    // The groups nest in the order they are added: account, then month, then type. conta is used
    // again after two more addGroup calls, so addGroup has to return references that later
    // additions leave valid.
    Group& conta = addGroup(QStringLiteral("PCONTAS"));
    conta.header.name = QStringLiteral("GroupHeaderConta");
    // The summary layout gives the header no height, because there the account footer prints the
    // account's name instead.
    conta.header.height = detalhado_ ? 6 : 0;
    conta.header.expression(
        0, 1, w, 4,
        [this] {
            // The account code is padded to five digits, so "123" prints as "00123".
            return QStringLiteral("Conta: ") + row().text(QStringLiteral("DESCRICAO_CONTA")).trimmed() +
                   QStringLiteral(" (") + row()[QStringLiteral("PCONTAS")].asString().rightJustified(5, u'0') +
                   QStringLiteral(")");
        },
        negrito);

    Group& mes = addGroup([](const Row& r) { return mesDocumento(r); });
    mes.header.name = QStringLiteral("GroupHeaderMes");
    mes.header.height = 5;
    mes.header.expression(
        4, 0.5, 80, 4, [this] { return QStringLiteral("Competência:") + mesDocumento(row()); }, negrito);
    mes.footer.height = 5;
    mes.footer.expression(
        4, 0.5, 80, 4,
        [this] { return QStringLiteral("Conciliação Competência ") + mesDocumento(row()) + QStringLiteral(" R$"); },
        negrito);
    // Begins at 82 and is 36 wide, ending at 118 like the item amounts (92 + 26), so that totals
    // and items line up on the right.
    mes.footer.expression(
        ColConciliacaoSaldos::valor - 10, 0.5, 36, 4, [this] { return mes_.format(); }, negrito, Qt::AlignRight);
    // The month total starts again at zero only after its footer has printed it.
    mes.footer.afterPrint = [this](Band&) { mes_ = {}; };

    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.height = 5;
    tipo.header.expression(
        8, 0.5, 110, 4,
        [this] {
            return QStringLiteral("Tipo Conciliação:") + legendaTipoImpressao(row().text(QStringLiteral("TIPO")));
        },
        normal);
    tipo.footer.height = 5;
    tipo.footer.expression(
        8, 0.5, 80, 4,
        [this] {
            return QStringLiteral("Total Tipo ") +
                   row().text(QStringLiteral("TIPO")).trimmed().rightJustified(2, u'0') + QStringLiteral(" R$");
        },
        normal);
    // Sums the plain VALOR of the items, unlike the month total above, which sums the results of
    // valorConciliado; the two can differ even when a month has a single type.
    tipo.footer.expression(
        ColConciliacaoSaldos::valor - 10, 0.5, 36, 4, [this] { return tipo_.format(); }, normal, Qt::AlignRight);
    tipo.footer.afterPrint = [this](Band&) { tipo_ = {}; };

    // The summary layout switches off the month and type bands. mes_ and tipo_ still accumulate
    // there, but no enabled band prints them.
    if (!detalhado_)
        for (Group* g : {&mes, &tipo})
            g->header.enabled = g->footer.enabled = false;

    // Account footer: the three amounts, and in the summary layout the account itself.
    conta.footer.name = QStringLiteral("GroupFooterConta");
    // Holds the labels at 0.5, the amounts at 5.5 and the closing rule at 10.5.
    conta.footer.height = 11;
    conta.footer.text(ColConciliacaoSaldos::conciliado, 0.5, ColConciliacaoSaldos::largura, 4,
                      QStringLiteral("Conciliado"), sans(7, true), Qt::AlignRight);
    conta.footer.text(ColConciliacaoSaldos::escrita, 0.5, ColConciliacaoSaldos::largura, 4,
                      QStringLiteral("Saldo em Nossa Escrita"), sans(7, true), Qt::AlignRight);
    conta.footer.text(ColConciliacaoSaldos::extrato, 0.5, ColConciliacaoSaldos::largura + 10, 4,
                      QStringLiteral("Saldo Extrato Bancário"), sans(7, true), Qt::AlignRight);
    conta.footer.expression(
        0, 5.5, ColConciliacaoSaldos::conciliado, 4,
        [this] {
            const QString codigo = row()[QStringLiteral("PCONTAS")].asString().rightJustified(5, u'0');
            // The conditional covers the whole " - " and name part, so the detailed layout prints
            // "Total R$ 00123" and the summary layout adds the account's name after it.
            return QStringLiteral("Total R$ ") + codigo +
                   (detalhado_ ? QString()
                               : QStringLiteral(" - ") + row().text(QStringLiteral("DESCRICAO_CONTA")).trimmed());
        },
        negrito);
    conciliadoConta = &conta.footer.expression(
        ColConciliacaoSaldos::conciliado, 5.5, ColConciliacaoSaldos::largura, 4,
        [this] { return conciliado_.format(); }, negrito, Qt::AlignRight);
    escritaConta = &conta.footer.expression(
        ColConciliacaoSaldos::escrita, 5.5, ColConciliacaoSaldos::largura, 4, [this] { return escrita_.format(); },
        negrito, Qt::AlignRight);
    extratoConta = &conta.footer.expression(
        ColConciliacaoSaldos::extrato, 5.5, ColConciliacaoSaldos::largura + 10, 4,
        [this] { return (escrita_ + conciliado_).format(); }, negrito, Qt::AlignRight);
    conta.footer.line(0, 10.5, w, 10.5, 0.1);
    // The order matters: the amounts go to the grand totals before they are cleared, and both
    // happen after printing because the footer expressions read them. With accounts of 1,000.00
    // and -200.00, then 500.00 and 50.00, geralExtrato_ becomes 800.00 + 550.00 = 1,350.00.
    conta.footer.afterPrint = [this](Band&) {
        geralConciliado_ += conciliado_;
        geralEscrita_ += escrita_;
        geralExtrato_ += escrita_ + conciliado_;
        conciliado_ = escrita_ = {};
    };
}

void TQr_Emi_ConciliacaoSaldosBancarios::montarDetalhe()
{
    detail.name = QStringLiteral("DetailBand1");
    // The summary layout hides the item line by height and leaves the band enabled, since the
    // totals depend on its beforePrint.
    detail.height = detalhado_ ? 4.5 : 0;
    const Font f = sans(8);
    detail.field(ColConciliacaoSaldos::descricao + 12, 0, ColConciliacaoSaldos::valor - 14, 4,
                 QStringLiteral("DESCRICAO"), {}, f);
    detail.field(ColConciliacaoSaldos::valor, 0, 26, 4, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f,
                 Qt::AlignRight);
    detail.field(ColConciliacaoSaldos::tipo + 3, 0, 10, 4, QStringLiteral("TIPO"), {}, f);
    detail.field(ColConciliacaoSaldos::data, 0, 22, 4, QStringLiteral("DTDOCUMENTO"), QStringLiteral("dd/MM/yyyy"), f);
    detail.expression(
        ColConciliacaoSaldos::documento, 0, 34, 4, [this] { return chequeOuDocumento(row()); }, f);
    // Every item counts, printed or not (the summary layout hides the line).
    detail.beforePrint = [this](Band&) {
        const QString t = row().text(QStringLiteral("TIPO"));
        const Currency v = row().currency(QStringLiteral("VALOR"));
        conciliado_ += valorConciliado(t, v);
        mes_ += valorConciliado(t, v);
        tipo_ += v;
        // Assigned, not added, because each item repeats the balance of its account: three items
        // carrying 1,000.00 must leave 1,000.00, not 3,000.00. The account footer then counts it
        // once.
        escrita_ = row().currency(QStringLiteral("SALDO_ESCRITA"));
    };
}

void TQr_Emi_ConciliacaoSaldosBancarios::montarResumo()
{
    const double w = page.contentWidth();
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 8;
    const Font negrito = sans(8, true);
    summary.line(0, 0.5, w, 0.5, 0.3);
    summary.text(0, 2, ColConciliacaoSaldos::conciliado, 4, QStringLiteral("Total Geral R$"), negrito);
    // The six public element pointers are taken while the bands are built and point at elements
    // the bands hold, so they are usable only as long as the report exists.
    conciliadoGeral = &summary.expression(
        ColConciliacaoSaldos::conciliado, 2, ColConciliacaoSaldos::largura, 4,
        [this] { return geralConciliado_.format(); }, negrito, Qt::AlignRight);
    escritaGeral = &summary.expression(
        ColConciliacaoSaldos::escrita, 2, ColConciliacaoSaldos::largura, 4, [this] { return geralEscrita_.format(); },
        negrito, Qt::AlignRight);
    extratoGeral = &summary.expression(
        ColConciliacaoSaldos::extrato, 2, ColConciliacaoSaldos::largura + 10, 4,
        [this] { return geralExtrato_.format(); }, negrito, Qt::AlignRight);
    frame.addSignatureBlock(summary, 12);
    // Cleared after the summary has printed, as its expressions read the grand totals.
    summary.afterPrint = [this](Band&) { geralConciliado_ = geralEscrita_ = geralExtrato_ = {}; };
}

// Puts every running total back to zero, so a run that stopped midway leaves nothing behind for
// the next one.
void TQr_Emi_ConciliacaoSaldosBancarios::reportStart()
{
    conciliado_ = mes_ = tipo_ = escrita_ = {};
    geralConciliado_ = geralEscrita_ = geralExtrato_ = {};
}

} // namespace tavrin
