/*
 * Prints expense rows grouped by organ and, while printing, adds their amounts to the organ's
 * subtotal and to the shared package totals that the bank-balance page reads later. reportStart
 * clears both, the detail band's beforePrint fills them, and the organ footer and the summary show
 * them. A row with a blank ORGAO turns linhas_ off, which collapses the detail and the summary
 * until the next start.
 */
#include "accounting/layouts/anexos/TQrRel_AnexoII_DO.h"

namespace tavrin {

using namespace report;

TQrRel_AnexoII_DO::TQrRel_AnexoII_DO(TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), totais_(totais)
{
    documentName = QStringLiteral("TQrRel_AnexoII_DO");
    const Font fc = sans(7, true);
    ColunasAnexo::cabecalho(columnHeader, QStringLiteral("Despesa Orçamentária"));

    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup1");
    orgao.header.height = 5;
    orgao.header.field(Col::codigo, 0.5, Col::descricao - 1, 4, QStringLiteral("ORGAO"), {}, fc);
    orgao.header.field(Col::descricao, 0.5, Col::mes - Col::descricao - 1, 4, QStringLiteral("DESCR"), {}, fc);
    orgao.footer.name = QStringLiteral("QRBand2");
    orgao.footer.height = 5.5;
    orgao.footer.text(Col::descricao, 1, Col::mes - Col::descricao - 1, 4, QStringLiteral("Total do Órgão R$"), fc,
                      Qt::AlignRight);
    ColunasAnexo::valores(
        orgao.footer, 1, [this] { return orgaoMes_; }, [this] { return orgaoAteMes_; }, true);
    // Cleared after the footer has printed, because its two callbacks read these sums at print
    // time; clearing them in beforePrint would show zero. With rows of 100 and 50 in one organ and
    // 30 in the next, the footers give 150 and 30 and the summary 180.
    orgao.footer.afterPrint = [this](Band&) { orgaoMes_ = orgaoAteMes_ = {}; };

    detail.name = QStringLiteral("QRBand1");
    const Font f = sans(7);
    detail.field(Col::codigo + 3, 0.2, Col::descricao - 4, 3.8, QStringLiteral("NDESP"), {}, f);
    detail.field(Col::descricao, 0.2, Col::mes - Col::descricao - 1, 3.8, QStringLiteral("DESCR_1"), {}, f);
    detail.field(Col::mes, 0.2, Col::ateMes - Col::mes, 3.8, QStringLiteral("VL_MES"), QStringLiteral("#,##0.00"), f,
                 Qt::AlignRight);
    detail.field(Col::ateMes, 0.2, Col::fim - Col::ateMes, 3.8, QStringLiteral("VL_ATEMES"), QStringLiteral("#,##0.00"),
                 f, Qt::AlignRight);
    detail.beforePrint = [this](Band& b) {
        // The switch stays off once tripped: later rows are neither printed nor summed, even if
        // they carry an organ.
        if (row()[QStringLiteral("ORGAO")].asString().trimmed().isEmpty())
            linhas_ = false;
        b.height = linhas_ ? 4.2 : 0;
        if (!linhas_)
            return;
        const Currency mes = row().currency(QStringLiteral("VL_MES")),
                       ate = row().currency(QStringLiteral("VL_ATEMES"));
        totais_.DespesaOrcamentariaMes += mes;
        totais_.DespesaOrcamentariaAteMes += ate;
        orgaoMes_ += mes;
        orgaoAteMes_ += ate;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::mes - 1, 4, QStringLiteral("Total da Despesa Orçamentária R$"), fc, Qt::AlignRight);
    ColunasAnexo::valores(
        summary, 1.5, [this] { return totais_.DespesaOrcamentariaMes; },
        [this] { return totais_.DespesaOrcamentariaAteMes; }, true);
    summary.beforePrint = [this](Band& b) { b.height = linhas_ ? 6 : 0; };
}

void TQrRel_AnexoII_DO::reportStart()
{
    // Just this annex's two fields are cleared, since totais_ also holds other pages' results;
    // left uncleared, a second layout would add to the first.
    totais_.DespesaOrcamentariaMes = totais_.DespesaOrcamentariaAteMes = {};
    orgaoMes_ = orgaoAteMes_ = {};
    linhas_ = true;
}

} // namespace tavrin
