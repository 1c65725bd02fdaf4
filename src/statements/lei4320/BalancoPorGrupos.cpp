/*
 * Lays out a two-sided balance statement on landscape A4, one group of rows per TIPO, with the
 * captions supplied by the caller. The constructor builds the bands and attaches the functions
 * that run during printing: the group header looks up its captions, each detail row adds to the
 * sums, and the group footer prints them and then clears them. Only VALOR02 and VALOR05 are
 * summed; VALOR01 and VALOR04 are printed as the breakdown beside them. reportStart() clears the
 * sums before a run.
 */
#include "statements/lei4320/BalancoPorGrupos.h"

#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS.h"

namespace tavrin {

using namespace report;

BalancoPorGrupos::BalancoPorGrupos(const Legendas& legendas)
    : FramedReport(HeaderVariant::Anual, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    const Font fb = sans(8, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.line(Col::direita - 1, 0, Col::direita - 1, 10);
    columnHeader.text(0, 0.5, Col::direita - 1, 4, legendas.esquerda, fb, Qt::AlignHCenter);
    columnHeader.text(Col::direita, 0.5, w - Col::direita, 4, legendas.direita, fb, Qt::AlignHCenter);
    for (double x : {Col::titulo + 1, Col::direita})
        columnHeader.text(x, 5.5, 40, 4, QStringLiteral("Titulos"), fb);
    columnHeader.text(Col::valor2, 5.5, Col::largura, 4, QStringLiteral("R$"), fb, Qt::AlignRight);
    columnHeader.text(Col::valor5, 5.5, Col::largura, 4, QStringLiteral("R$"), fb, Qt::AlignRight);

    Group& g = addGroup(QStringLiteral("TIPO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    Element* sDesc01 =
        &g.header.text(Col::titulo + 1, 0.5, Col::direita - 2, 4, {}, fb).named(QStringLiteral("sDesc01"));
    Element* sDesc02 = &g.header.text(Col::direita, 0.5, w - Col::direita, 4, {}, fb).named(QStringLiteral("sDesc02"));
    // The captions are copied into the function, because it runs at print time, when the
    // constructor's argument may be gone. TIPO is trimmed so that padding does not spoil the
    // lookup; a TIPO without captions prints blank ones.
    g.header.beforePrint = [this, sDesc01, sDesc02, grupos = legendas.grupos](Band&) {
        const auto l = grupos.value(row()[QStringLiteral("TIPO")].asString().trimmed());
        sDesc01->text = l.first;
        sDesc02->text = l.second;
    };

    detail.name = QStringLiteral("Detalhe");
    detail.height = 4;
    const Font f = sans(7.5);
    const QString mascara = QStringLiteral("#,##0.00");
    detail.field(Col::titulo, 0.2, Col::valor1 - 1, 3.6, QStringLiteral("DESC0"), {}, f)
        .named(QStringLiteral("QRLabelDescReceita"));
    detail.field(Col::valor1, 0.2, Col::largura, 3.6, QStringLiteral("VALOR01"), mascara, f, Qt::AlignRight);
    Element* valor02 =
        &detail.field(Col::valor2, 0.2, Col::largura, 3.6, QStringLiteral("VALOR02"), mascara, f, Qt::AlignRight);
    detail.field(Col::direita, 0.2, Col::valor4 - Col::direita - 1, 3.6, QStringLiteral("DESC1"), {}, f)
        .named(QStringLiteral("QRLabelDescDespesa"));
    detail.field(Col::valor4, 0.2, Col::largura, 3.6, QStringLiteral("VALOR04"), mascara, f, Qt::AlignRight);
    detail.field(Col::valor5, 0.2, Col::largura, 3.6, QStringLiteral("VALOR05"), mascara, f, Qt::AlignRight);
    detail.beforePrint = [this, valor02](Band&) {
        const Currency v2 = row().currency(QStringLiteral("VALOR02"));
        const Currency v5 = row().currency(QStringLiteral("VALOR05"));
        // Set on every row, since the same element serves them all and would otherwise stay hidden
        // after the first zero.
        valor02->visible = !v2.isZero();
        // A group line of 150 in VALOR02 followed by its accounts of 100 and 50 in VALOR01 gives a
        // sum of 150; adding VALOR01 too would count the accounts twice.
        grupoEsquerda_ += v2;
        esquerda_ += v2;
        grupoDireita_ += v5;
        direita_ += v5;
    };

    Band& rodape = g.footer;
    rodape.name = QStringLiteral("QRBand3");
    rodape.height = 6;
    rodape.line(0, 0.5, w, 0.5);
    rodape.text(Col::titulo + 1, 1.5, 40, 4, QStringLiteral("Soma"), fb);
    rodape.text(Col::direita, 1.5, 40, 4, QStringLiteral("Soma"), fb);
    rodape
        .expression(
            Col::valor2, 1.5, Col::largura, 4, [this] { return mascaraTotalBalanco(grupoEsquerda_); }, fb,
            Qt::AlignRight)
        .named(QStringLiteral("TVALOR02"));
    rodape
        .expression(
            Col::valor5, 1.5, Col::largura, 4, [this] { return mascaraTotalBalanco(grupoDireita_); }, fb,
            Qt::AlignRight)
        .named(QStringLiteral("TVALOR05"));
    // Cleared only after printing, or the footer would show zero; without this the next TIPO would
    // start from the sums of the previous one.
    rodape.afterPrint = [this](Band&) {
        grupoEsquerda_ = {};
        grupoDireita_ = {};
    };
    summary.name = QStringLiteral("SummaryBand1");
}

void BalancoPorGrupos::reportStart()
{
    // The footer never clears esquerda_ and direita_, which run across all groups, so a second run
    // of the same report would otherwise add to the first.
    esquerda_ = direita_ = grupoEsquerda_ = grupoDireita_ = {};
}

} // namespace tavrin
