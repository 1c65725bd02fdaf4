/*
 * Prints revenue and expense side by side and balances them at the foot of each TIPO group. The
 * constructor lays out the bands; while rows print, the detail hook adds their amounts to receita_
 * and despesa_, three columns a side. The group footer turns these sums into "Soma", the deficit
 * or surplus and "Total", then clears them for the next group. Derived prints change which expense
 * rows count by overriding somaDespesa.
 */
#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS.h"

namespace tavrin {

using namespace report;

// Puts the blank before the formatted text, so it stays in front of the amount whatever its
// length. The Anexo 13 and 14 prints use this function for their closing lines too.
QString mascaraTotalBalanco(Currency v)
{
    return QLatin1Char(' ') + v.format(u"###,###,##0.00");
}

TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS::TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS()
    : FramedReport(HeaderVariant::Anual, PageSetup::a4Landscape(8))
{
    documentName = QStringLiteral("TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS");
    frame.dados.tituloRelatorio = kTituloAnexo12RPPS;
    montarCabecalho();

    detail.name = QStringLiteral("Detalhe");
    // The 29 lines, the closing lines and the signatures on one page.
    detail.height = 3.5;
    const Font f = sans(7);
    const double d = Col::valoresDireita, e = Col::valores, w = Col::largura;
    detail.field(Col::titulo, 0.1, e - Col::titulo - 1, 3.2, QStringLiteral("DESC0"), {}, f);
    detail.field(Col::direita, 0.1, d - Col::direita - 1, 3.2, QStringLiteral("DESC1"), {}, f);
    // Steps through three columns on both halves at once: the left takes VALOR01 to VALOR03 and
    // the right VALOR04 to VALOR06.
    for (int i = 0; i < 3; ++i) {
        detail.field(e + i * w, 0.1, w, 3.2, QStringLiteral("VALOR0%1").arg(i + 1), kMascaraMoeda, f, Qt::AlignRight);
        detail.field(d + i * w, 0.1, w, 3.2, QStringLiteral("VALOR0%1").arg(i + 4), kMascaraMoeda, f, Qt::AlignRight);
    }
    // The revenue test skips the first digit of REFERENCIA1 and wants nine zeros after it:
    // "1000000000" is added, "1100000000" is printed but not added, since its amount is already
    // part of the category line.
    detail.beforePrint = [this](Band&) {
        // Category lines on the revenue side; each amount counted once.
        if (row()[QStringLiteral("REFERENCIA1")].asString().mid(1, 9) == QLatin1String("000000000"))
            for (int i = 0; i < 3; ++i)
                receita_[size_t(i)] += row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
        // Called while printing, not during construction, so the override of a derived class is
        // the one that decides.
        if (somaDespesa(row()))
            for (int i = 0; i < 3; ++i)
                despesa_[size_t(i)] += row().currency(QStringLiteral("VALOR0%1").arg(i + 4));
    };

    Group& g = addGroup(QStringLiteral("TIPO"));
    g.header.name = QStringLiteral("QRGroup1");
    montarRodape(g);

    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, 1);
}

// A row refused here still prints; only its amounts stay out of despesa_. An empty key is refused.
bool TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS::somaDespesa(const Row& r) const
{
    const QString k = r[QStringLiteral("REFERENCIA2")].asString();
    return k.startsWith(QLatin1String("0000")) || k.startsWith(QLatin1String("47")) ||
           k.startsWith(QLatin1String("48"));
}

void TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS::montarCabecalho()
{
    const double w = page.contentWidth();
    const Font fb = sans(8, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.line(Col::direita - 1, 0, Col::direita - 1, 10);
    columnHeader.text(0, 0.5, Col::direita - 1, 4, QStringLiteral("R E C E I T A"), fb, Qt::AlignHCenter);
    columnHeader.text(Col::direita, 0.5, w - Col::direita, 4, QStringLiteral("D E S P E S A"), fb, Qt::AlignHCenter);
    const char* colunas[3] = {"Previsão", "Execução", "Diferença"};
    for (double x : {Col::titulo + 1, Col::direita})
        columnHeader.text(x, 5.5, 40, 4, QStringLiteral("Titulos"), fb);
    for (int i = 0; i < 3; ++i) {
        columnHeader.text(Col::valores + i * Col::largura, 5.5, Col::largura, 4, QString::fromUtf8(colunas[i]), fb,
                          Qt::AlignRight);
        columnHeader.text(Col::valoresDireita + i * Col::largura, 5.5, Col::largura, 4, QString::fromUtf8(colunas[i]),
                          fb, Qt::AlignRight);
    }
}

// Fills the group footer with three closing lines. The amounts are functions evaluated later,
// because the sums are still empty when this method runs from the constructor.
void TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS::montarRodape(Group& g)
{
    Band& b = g.footer;
    b.name = QStringLiteral("QRBand3");
    b.height = 15;
    const double w = page.contentWidth();
    b.line(0, 0.5, w, 0.5);
    const Font fb = sans(7.5, true);
    // Deficit completes the revenue side, surplus the expense side.
    const auto deficit = [this](int i) {
        const Currency r = receita_[size_t(i)], d = despesa_[size_t(i)];
        return d > r ? d - r : Currency();
    };
    // At most one of the two is above zero in a column: revenue 100 against expense 130 gives a
    // deficit of 30 and a surplus of zero, and equal sums give zero for both.
    const auto superavit = [this](int i) {
        const Currency r = receita_[size_t(i)], d = despesa_[size_t(i)];
        return r > d ? r - d : Currency();
    };
    using Valor = std::function<Currency(int)>;
    // Column 2 is the change between the first two, not a deficit of its own. With revenue 100 and
    // 90 against expense 120 and 95, the deficits are 20 and 5, so column 2 shows 5 - 20 = -15. If
    // the stored revenue difference is 90 - 100 = -10, its total is -25, which equals 95 - 120,
    // the difference of the two totals.
    const struct {
        const char* esquerda;
        Valor receita;
        const char* direita;
        Valor despesa;
    } linhas[3] = {
        {"Soma", [this](int i) { return receita_[size_t(i)]; }, "Soma", [this](int i) { return despesa_[size_t(i)]; }},
        {"Déficit  ", [deficit](int i) { return i < 2 ? deficit(i) : deficit(1) - deficit(0); }, "Superávit",
         [superavit](int i) { return i < 2 ? superavit(i) : superavit(1) - superavit(0); }},
        {"Total ",
         [this, deficit](int i) { return receita_[size_t(i)] + (i < 2 ? deficit(i) : deficit(1) - deficit(0)); },
         "Total ",
         [this, superavit](int i) {
             return despesa_[size_t(i)] + (i < 2 ? superavit(i) : superavit(1) - superavit(0));
         }},
    };
    for (int l = 0; l < 3; ++l) {
        const double y = 1.5 + l * 4.5;
        b.text(Col::titulo + 1, y, 40, 4, QString::fromUtf8(linhas[l].esquerda), fb);
        b.text(Col::direita, y, 40, 4, QString::fromUtf8(linhas[l].direita), fb);
        for (int i = 0; i < 3; ++i) {
            // Copies the functions out of the table, which is local to this method; a lambda
            // holding a reference to it would dangle by the time the footer prints.
            const Valor vr = linhas[l].receita, vd = linhas[l].despesa;
            b.expression(
                Col::valores + i * Col::largura, y, Col::largura, 4, [vr, i] { return mascaraTotalBalanco(vr(i)); }, fb,
                Qt::AlignRight);
            b.expression(
                Col::valoresDireita + i * Col::largura, y, Col::largura, 4,
                [vd, i] { return mascaraTotalBalanco(vd(i)); }, fb, Qt::AlignRight);
        }
    }
    // Clears only after the footer has printed, since its amounts are read from these sums.
    // Without this the next TIPO group would start with the previous group's amounts.
    b.afterPrint = [this](Band&) {
        receita_ = {};
        despesa_ = {};
    };
}

// Clears once more at the start, so that sums left by a run that ended before a group footer
// cannot enter the first group.
void TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS::reportStart()
{
    receita_ = {};
    despesa_ = {};
}

} // namespace tavrin
