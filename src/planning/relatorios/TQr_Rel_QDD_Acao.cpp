/*
 * Prints the actions of each organ on its own page, with one plan year's amount per action and a
 * total per organ. The constructor only lays out the bands; the lambdas it installs read the
 * current row when they run. valor() picks the amount for the chosen year and feeds both the
 * detail column and orgao_, which the group footer prints and then clears.
 */
#include "planning/relatorios/TQr_Rel_QDD_Acao.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_QDD_Acao::TQr_Rel_QDD_Acao(const QString& periodoLOA)
    : LayoutPPA(QStringLiteral("TQr_Rel_QDD_Acao"), QStringLiteral("Quadro de Detalhamento de Despesa Por Ação"), false,
                PageSetup::a4Portrait()),
      periodo_(periodoLOA.trimmed())
{
    const double w = page.contentWidth();
    constexpr double xValor = 130, xAjuste = 160;
    // This listing dates its pages under the page number (the plan's annexes do not).
    pageHeader
        .expression(
            w - 40, 5, 40, 4, [this] { return report::dataCurta(frame.relogio().date()); }, sans(8), Qt::AlignRight)
        .named(QStringLiteral("QRSysData1"));
    Group& o = addGroup(QStringLiteral("ORGAO"));
    o.startNewPage = true;
    o.header.height = 12;
    o.header.expression(
        0, 1, w, 4,
        [this] {
            return QStringLiteral("Unidade Orçamentária: ") + texto(row(), "ORGAO") + QStringLiteral(" - ") +
                   texto(row(), "ORGAO_DESCR");
        },
        sans(8, true));
    o.header.frame(0, 6, w, 6);
    o.header.text(1, 7, 40, 4, QStringLiteral("Funcional Programática"), kCab);
    o.header.text(42, 7, 80, 4, QStringLiteral("Descrição da Ação"), kCab);
    o.header.text(xValor, 7, 28, 4, QStringLiteral("Valor R$"), kCab, Qt::AlignRight);
    o.header.text(xAjuste, 7, w - xAjuste, 4, QStringLiteral("Valor p/Ajuste"), kCab, Qt::AlignHCenter);

    // Only an action found in the registry prints and adds.
    detail.height = 4.5;
    detail.beforePrint = [this](Band& b) {
        // The height is assigned in both cases because one band object serves every row: setting
        // only the 0 would keep later registered actions collapsed too.
        b.height = cadastrado(row(), "ACAO_DESCR") ? 4.5 : 0;
        if (cadastrado(row(), "ACAO_DESCR"))
            orgao_ += valor();
    };
    detail.expression(
        0, 0.3, 41, 4,
        [this] {
            return texto(row(), "FUNCAO") + u'.' + texto(row(), "SUBFUNCAO") + u'.' + texto(row(), "PROGRAMA") + u'.' +
                   texto(row(), "ACAO");
        },
        kLinha);
    detail.expression(
        42, 0.3, xValor - 43, 4, [this] { return texto(row(), "ACAO_DESCR"); }, kLinha);
    detail.expression(
        xValor, 0.3, 28, 4, [this] { return valor().format(); }, kLinha, Qt::AlignRight);
    detail.text(xAjuste, 0.3, w - xAjuste, 4, QStringLiteral("________________"), kLinha, Qt::AlignHCenter);

    o.footer.height = 7;
    o.footer.line(0, 0.5, w, 0.5);
    o.footer.text(0, 1.5, xValor - 1, 4, QStringLiteral("Total por Órgão    R$"), kTotal, Qt::AlignRight);
    o.footer.expression(
        xValor, 1.5, 28, 4, [this] { return orgao_.format(); }, kTotal, Qt::AlignRight);
    // Cleared only once the footer is printed, so the next organ starts from zero while this one
    // still shows its sum.
    o.footer.afterPrint = [this](Band&) { orgao_ = {}; };
}

Currency TQr_Rel_QDD_Acao::valor() const
{
    // The size test is needed because the comparisons are textual: "10" sorts between "1" and "4"
    // and would otherwise pass, naming a column VL_ANO_010. An invalid period yields a default
    // Currency.
    if (periodo_.size() != 1 || periodo_ < QLatin1String("1") || periodo_ > QLatin1String("4"))
        return {};
    // Period "3" reads VL_ANO_03.
    return row().currency(QStringLiteral("VL_ANO_0") + periodo_);
}

} // namespace tavrin
