/*
 * Prints the floating debt with sums at three levels. Each detail row adds its five amounts to the
 * group, section and grand totals at once; the group and section sums are cleared after their
 * footers print, the grand total only in reportStart. Groups break when TIPO or REFERENCIA2
 * changes, so rows have to arrive sorted by those fields or a group is split with partial totals.
 */
#include "statements/divida/TQr_Rel_Divida_Flutuante_Anexo17.h"

#include "statements/divida/AnexosDividaFlutuante.h"

namespace tavrin {

using namespace report;

namespace {
const QString kMascaraLinha = QStringLiteral(" ###,###,##0.00");

// TIPO 0001 marks the restos a pagar; every other value is treated as consignações.
bool restos(const Row& r)
{
    return r[QStringLiteral("TIPO")].asString().trimmed() == QLatin1String("0001");
}
} // namespace

TQr_Rel_Divida_Flutuante_Anexo17::TQr_Rel_Divida_Flutuante_Anexo17() : FramedReport(HeaderVariant::Anual)
{
    using C = ColunasDivida;
    documentName = QStringLiteral("TQr_Rel_Divida_Flutuante_Anexo17");
    const Font f = sans(7), fb = sans(7, true);
    cabecalhoColunasDivida(columnHeader, QStringLiteral("T i t u l o s"), false, false);

    Group& tipo = addGroup(QStringLiteral("TIPO"));
    tipo.header.text(0, 1, C::valores, 4, QStringLiteral("Consignações"), sans(8, true));
    // The restos a pagar section goes without its heading.
    tipo.header.beforePrint = [this](Band& b) { b.height = restos(row()) ? 0 : 5; };
    tipo.footer.height = 6;
    tipo.footer.line(0, 0.5, C::fim, 0.5);
    tipo.footer.expression(
        0, 1.5, C::valores, 4,
        [this] {
            return restos(row()) ? QStringLiteral("Total das Despesas de Restos a Pagar")
                                 : QStringLiteral("Total das Consignações");
        },
        fb);
    valoresColunasDivida(
        tipo.footer, 1.5, [this](int i) { return tipo_[size_t(i)]; }, kMascaraMoeda, fb);
    // Cleared after printing, not before, because the footer's own expressions read the sums.
    tipo.footer.afterPrint = [this](Band&) { tipo_ = {}; };

    Group& grupo = addGroup(QStringLiteral("REFERENCIA2"));
    grupo.header.height = 5;
    grupo.header.expression(
        0, 0.5, C::fim, 4,
        [this] {
            const QString desc1 = row()[QStringLiteral("DESC1")].asString();
            // Restos a pagar use DESC1 alone as their title; consignações get the punctuated
            // account in front of it.
            if (restos(row()))
                return desc1;
            return contaPCASPPontuada(row()[QStringLiteral("REFERENCIA2")].asString().trimmed()) + QLatin1Char(' ') +
                   desc1;
        },
        fb);
    grupo.footer.height = 5;
    grupo.footer.text(0, 0.5, C::valores, 4, QStringLiteral("Total"), fb);
    valoresColunasDivida(
        grupo.footer, 0.5, [this](int i) { return grupo_[size_t(i)]; }, kMascaraMoeda, fb);
    grupo.footer.afterPrint = [this](Band&) { grupo_ = {}; };

    detail.height = 4.5;
    detail.field(2, 0.25, C::valores - 3, 4, QStringLiteral("DESC0"), {}, f);
    valoresColunasDivida(
        detail, 0.25, [this](int i) { return row().currency(QStringLiteral("VALOR0%1").arg(i + 1)); }, kMascaraLinha,
        f);
    // One amount of 100 raises all three sums by 100, so the footers need no addition of their
    // own.
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 5; ++i) {
            const Currency v = row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
            total_[i] += v;
            tipo_[i] += v;
            grupo_[i] += v;
        }
    };

    summary.line(0, 0.5, C::fim, 0.5);
    summary.text(0, 1.5, C::valores, 4, QStringLiteral("Total da Dívida Flutuante"), sans(8, true));
    valoresColunasDivida(
        summary, 1.5, [this](int i) { return total_[size_t(i)]; }, kMascaraMoeda, fb);
    summary.height = 8;
    frame.addSignatureBlock(summary, 10);
}

// Clears all three levels, since a run broken off before a footer would leave its group and
// section sums behind.
void TQr_Rel_Divida_Flutuante_Anexo17::reportStart()
{
    total_ = {};
    tipo_ = {};
    grupo_ = {};
}

} // namespace tavrin
