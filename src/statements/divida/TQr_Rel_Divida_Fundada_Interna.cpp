/*
 * Prints a two-line entry for each internal debt contract: identification, date and kind on top,
 * then account, origin and term beside the five amounts. The detail callback adds COL1 to COL5 to
 * totais_ row by row, and the summary shows the sums after the last entry. tipoDivida turns the
 * numeric kind into its text.
 */
#include "statements/divida/TQr_Rel_Divida_Fundada_Interna.h"

#include <array>

namespace tavrin {

using namespace report;

QString TQr_Rel_Divida_Fundada_Interna::tipoDivida(std::int64_t tipo)
{
    static const std::array<const char*, 9> textos{"Dívida junto ao INSS",
                                                   "Dívida junto ao RPPS",
                                                   "Dívida junto ao FGST",
                                                   "Dívida junto ao PASEP",
                                                   "Dívida junto a Cia. Abastecimento",
                                                   "Dívida junto a Cia. Energia",
                                                   "Dívida de Precatórios T.J.",
                                                   "Dívida de Precatórios T.R.T.",
                                                   "Outras Dívidas"};
    // Kinds count from 1 and the array from 0, so 7 reads textos[6], the T.J. precatórios. The
    // range test comes before the index, so 0 or 10 gives an empty string without touching the
    // array. A new kind needs the array size, the list and the upper bound changed together.
    return tipo >= 1 && tipo <= 9 ? QString::fromUtf8(textos[size_t(tipo - 1)]) : QString();
}

TQr_Rel_Divida_Fundada_Interna::TQr_Rel_Divida_Fundada_Interna() : FramedReport(HeaderVariant::Anual)
{
    using C = ColunasDivida;
    documentName = QStringLiteral("TQr_Rel_Divida_Fundada_Interna");
    const Font f = sans(7), fb = sans(7, true);
    cabecalhoColunasDivida(columnHeader, QStringLiteral("Descrição"), true, true);

    // Room for two lines of 4, at 0.5 and 4.5, ending at 8.5 with 1 to spare.
    detail.height = 9.5;
    detail.expression(
        1, 0.5, C::valores - 2, 4,
        [this] {
            return QStringLiteral("Ident.: ") + row()[QStringLiteral("ID_DIVIDA")].asString() +
                   QStringLiteral("   Data: ") + row().text(QStringLiteral("DATA")) + QStringLiteral("   Tipo: ") +
                   tipoDivida(row().integer(QStringLiteral("TIPO")));
        },
        fb);
    sDesc = &detail
                 .expression(
                     1, 4.5, C::valores - 2, 4,
                     [this] {
                         return row()[QStringLiteral("CONTABIL_PCASP")].asString() + QStringLiteral(" - ") +
                                row()[QStringLiteral("ORIGEM")].asString() +
                                QStringLiteral(" (Termo de Parcelamento: ") +
                                row()[QStringLiteral("NUMERO")].asString() + QLatin1Char(')');
                     },
                     f)
                 .wrapped()
                 .named(QStringLiteral("sDesc"));
    // The amounts sit at 4.5 to align with the second line, whose text may wrap.
    valoresColunasDivida(
        detail, 4.5, [this](int i) { return row().currency(QStringLiteral("COL%1").arg(i + 1)); },
        QStringLiteral("#,##0.00"), f);
    // Index i stands for COL(i + 1), as in the printed columns above; both have to name the same
    // fields for the sums to match.
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 5; ++i)
            totais_[i] += row().currency(QStringLiteral("COL%1").arg(i + 1));
    };

    summary.line(0, 0.5, C::fim, 0.5);
    summary.text(0, 1.5, C::valores, 4, QStringLiteral("Toral  R$"), sans(8, true));
    valoresColunasDivida(
        summary, 1.5, [this](int i) { return totais_[size_t(i)]; }, QStringLiteral(" ###,###,##0.00"), fb);
    summary.height = 8;
    frame.addSignatureBlock(summary, 10);
}

void TQr_Rel_Divida_Fundada_Interna::reportStart()
{
    // A second generation (prepare, then print) starts from zero again.
    totais_ = {};
}

} // namespace tavrin
