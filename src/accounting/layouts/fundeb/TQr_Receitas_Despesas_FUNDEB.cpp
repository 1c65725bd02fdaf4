/*
 * Prints balances, receipts and expenses as sections of one report, one group per type, in which a
 * single set of bands changes shape with the kind of section. tipoDaSecao reduces the type to one
 * of three kinds, and heading, detail and footer each ask it again, so that they agree on which of
 * the three amount columns to show. The detail band adds up all three columns in somas_, shown or
 * not, and the footer prints those that apply and then clears them.
 */
#include "accounting/layouts/fundeb/TQr_Receitas_Despesas_FUNDEB.h"

#include "accounting/layouts/fundeb/TipoDaLinha.h"

namespace tavrin {

using namespace report;

// Types "0" and "5" are balances and "3" is the budget expense. Everything else is laid out as a
// receipt, including the extra-budget expense and any unknown or empty type.
TQr_Receitas_Despesas_FUNDEB::Tipo TQr_Receitas_Despesas_FUNDEB::tipoDaSecao(const QString& tipo)
{
    if (tipo == u"0" || tipo == u"5")
        return Saldo;
    if (tipo == u"3")
        return Despesa;
    return Receita;
}

// montarCabecalho has to come before montarRodape, which fills the footer of the group added
// there.
TQr_Receitas_Despesas_FUNDEB::TQr_Receitas_Despesas_FUNDEB() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Receitas_Despesas_FUNDEB");
    montarCabecalho();
    montarDetalhe();
    montarRodape();
    montarResumo();
}

void TQr_Receitas_Despesas_FUNDEB::reportStart()
{
    somas_ = {};
    // Stands for no section yet, so that the first heading counts as a change of kind.
    ultimoTipo_ = -1;
}

// One group on TIPO whose heading is that of the section's kind.
void TQr_Receitas_Despesas_FUNDEB::montarCabecalho()
{
    Group& g = addGroup([](const Row& r) { return tipoDaLinha(r); });
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    const Font b = sans(8, true);
    const Font f = sans(7, true);
    // Left edge of the third column, which all kinds use: the single amount of a balance, "até o
    // Bimestre" of a receipt and "Pago" of the budget expense.
    const double x2 = Col::valores + 2 * Col::largura;
    Element* legenda = &h.text(0, 2, Col::valores, 4.5, {}, b).named("QRLabel3");
    Element* valor = &h.text(x2, 2, Col::largura, 4, QStringLiteral("Valor R$"), f, Qt::AlignRight);
    // Receipts and extra-budget expenses: the two columns; budget expense: the three.
    Element* sobre =
        &h.text(Col::valores + Col::largura, 2, 2 * Col::largura, 4, QStringLiteral("Valor R$"), f, Qt::AlignHCenter);
    Element* sobreTres = &h.text(Col::valores, 2, 3 * Col::largura, 4, QStringLiteral("Valor R$"), f, Qt::AlignHCenter);
    std::array<Element*, 2> doisCols{
        &h.text(Col::valores + Col::largura, 6.5, Col::largura, 4, QStringLiteral("no Bimestre"), f, Qt::AlignRight),
        &h.text(x2, 6.5, Col::largura, 4, QStringLiteral("até o Bimestre"), f, Qt::AlignRight)};
    std::array<Element*, 3> tresCols{
        &h.text(Col::valores, 6.5, Col::largura, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight),
        &h.text(Col::valores + Col::largura, 6.5, Col::largura, 4, QStringLiteral("Liquidado"), f, Qt::AlignRight),
        &h.text(x2, 6.5, Col::largura, 4, QStringLiteral("Pago"), f, Qt::AlignRight)};
    Element* linha = &h.line(0, 6.5, page.contentWidth(), 6.5);
    // The captions of all three layouts lie over one another in the band, so each heading must set
    // the visibility of every one of them, whatever the section before it showed.
    h.beforePrint = [=, this](Band& band) {
        const QString tipo = tipoDaLinha(row());
        const Tipo t = tipoDaSecao(tipo);
        // Another kind of section starts every total from zero.
        if (t != ultimoTipo_)
            somas_ = {};
        // Types "1" and "2" are the same kind, so passing from one to the other clears nothing
        // here; the footer has already done it.
        ultimoTipo_ = t;
        valor->visible = t == Saldo;
        sobre->visible = t == Receita;
        sobreTres->visible = t == Despesa;
        for (Element* e : doisCols)
            e->visible = t == Receita;
        for (Element* e : tresCols)
            e->visible = t == Despesa;
        linha->visible = t == Saldo;
        // A balance has one caption line with the rule at 6.5 beneath it; the others need 11 for
        // the second line of captions, which starts at 6.5.
        band.height = t == Saldo ? 7 : 11;
        if (t == Saldo)
            legenda->text = tipo == u"0" ? QStringLiteral("Saldo Inicial") : QStringLiteral("Saldo Atual");
        else if (t == Despesa)
            legenda->text = QStringLiteral("Despesa Orçamentária");
        else
            legenda->text = tipo == u"1"   ? QStringLiteral("Receita Orçamentária")
                            : tipo == u"2" ? QStringLiteral("Receita Extraorçamentária")
                                           : QStringLiteral("Despesa Extraorçamentária");
    };
}

void TQr_Receitas_Despesas_FUNDEB::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const Font f = sans(7);
    const Font b = sans(7, true);
    d.field(Col::codigo, 0, 21, 4, QStringLiteral("REFERENCIA2"), {}, f);
    d.field(Col::descricao, 0, Col::valores - Col::descricao - 1, 4, QStringLiteral("DESC1"), {}, f).wrapped();
    std::array<Element*, 3> valores{};
    // The columns are numbered from 1 and the array from 0: index 0 shows VALOR01 and index 2
    // shows VALOR03.
    for (int i = 0; i < 3; ++i)
        valores[size_t(i)] = &d.field(Col::valores + i * Col::largura, 0, Col::largura, 4,
                                      QStringLiteral("VALOR0%1").arg(i + 1), kMascaraMoeda, f, Qt::AlignRight);
    // The second and third lines of a commitment.
    std::vector<Element*> despesa{
        &d.text(Col::descricao, 4, 14, 4, QStringLiteral("N.Desp.:"), b),
        &d.field(Col::descricao + 14, 4, 22, 4, QStringLiteral("NDESP"), {}, f),
        &d.text(Col::descricao + 38, 4, 10, 4, QStringLiteral("Fonte:"), b),
        &d.field(Col::descricao + 48, 4, 10, 4, QStringLiteral("FONTE"), {}, f),
        &d.text(Col::descricao + 60, 4, 9, 4, QStringLiteral("Data:"), b),
        &d.field(Col::descricao + 69, 4, 20, 4, QStringLiteral("REFERENCIA1"), {}, f),
        &d.text(Col::descricao, 8, 16, 4, QStringLiteral("Histórico:"), b),
        &d.field(Col::descricao + 16, 8, page.contentWidth() - Col::descricao - 16, 4, QStringLiteral("DESC2"), {}, f)};
    d.beforePrint = [=, this](Band& band) {
        const Tipo t = tipoDaSecao(tipoDaLinha(row()));
        // Three lines at 0, 4 and 8 for a budget expense, one line for the rest. The height is set
        // for each row because the same band serves every section.
        band.height = t == Despesa ? 12.5 : 4.5;
        for (Element* e : despesa)
            e->visible = t == Despesa;
        // The third amount is never hidden. A balance shows it alone, a receipt adds the second,
        // and a budget expense shows all three.
        valores[0]->visible = t == Despesa;
        valores[1]->visible = t != Saldo;
        // Sums the hidden columns too; the footer decides which totals are printed.
        for (int i = 0; i < 3; ++i)
            somas_[size_t(i)] += row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
    };
}

void TQr_Receitas_Despesas_FUNDEB::montarRodape()
{
    // Taking front() needs the group to exist already, as calling it on an empty container is
    // undefined.
    Band& f = groups().front().footer;
    f.name = QStringLiteral("QRBand1");
    f.height = 5.5;
    const Font b = sans(7, true);
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    f.text(Col::descricao, 1.2, Col::valores - Col::descricao - 1, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    std::array<Element*, 3> totais{};
    for (int i = 0; i < 3; ++i)
        totais[size_t(i)] = &f.text(Col::valores + i * Col::largura, 1.2, Col::largura, 4, {}, b, Qt::AlignRight);
    f.beforePrint = [this, totais](Band&) {
        const Tipo t = tipoDaSecao(tipoDaLinha(row()));
        for (int i = 0; i < 3; ++i) {
            // The same rule as in the detail band, so a total never stands under a column without
            // amounts. Hidden totals get an empty text, which also wipes what the previous section
            // left there.
            const bool mostra = i == 2 || (i == 1 && t != Saldo) || (i == 0 && t == Despesa);
            totais[size_t(i)]->text = mostra ? somas_[size_t(i)].format(kMascaraMoeda) : QString();
        }
    };
    // Cleared after printing, so the next type starts from zero even when it is of the same kind.
    f.afterPrint = [this](Band&) { somas_ = {}; };
}

void TQr_Receitas_Despesas_FUNDEB::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 4;
    frame.addSignatureBlock(s, 4);
}

} // namespace tavrin
