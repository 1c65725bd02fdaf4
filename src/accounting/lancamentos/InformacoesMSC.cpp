/*
 * Shapes the MSC fields of a journal line in two independent steps, each taking the line by value
 * and returning the changed copy. The first adapts source, complement, DC and FP to the exercise
 * year and the account's attribute; the second empties what the account's template does not keep.
 */
#include "accounting/lancamentos/InformacoesMSC.h"

#include <utility>

namespace tavrin {

InformacoesMSC normalizarInformacoesMSC(InformacoesMSC m, int ano, const QString* atributoSF)
{
    const QString zeros = QStringLiteral("0000");
    const QString detalheExercicio = QStringLiteral("2100");
    if (m.FR.size() == 4)
        m.FR += zeros;
    // From 2020 the source detail leaves FR (only "2100" stays there) and
    // travels in CF alone.
    if (m.FR.size() == 8 && ano >= 2020) {
        // For 2021, FR "15001234" with CF "1234" becomes FR "15000000" and CF "1234"; with CF
        // "2100" the detail stays in FR and CF ends up empty.
        if (m.CF == detalheExercicio) {
            m.FR = m.FR.left(4) + detalheExercicio;
            m.CF = zeros;
        } else {
            m.FR = m.FR.left(4) + zeros;
        }
    }
    if (m.CF == zeros && ano >= 2020)
        m.CF.clear();
    // In 2018 DC passes unchanged. In other years an empty DC means "1", so a caller that wants
    // none passes "0".
    if (ano == 2018) {
        if (!m.FR.isEmpty())
            m.FR = m.FR.left(4);
    } else if (m.DC.isEmpty()) {
        m.DC = QStringLiteral("1");
    } else if (m.DC == u"0") {
        m.DC.clear();
    }
    // A null attribute, or one not listed here, leaves FP as the generator gave it.
    if (atributoSF) {
        const QString& a = *atributoSF;
        if (a.isEmpty())
            m.FP.clear();
        else if (a == u"F")
            m.FP = QStringLiteral("1");
        else if (a == u"P")
            m.FP = QStringLiteral("2");
        else if (a == u"X") {
            if (m.FP == u"F")
                m.FP = QStringLiteral("1");
            else if (m.FP == u"P")
                m.FP = QStringLiteral("2");
        }
    }
    return m;
}

InformacoesMSC manterItensMSC(InformacoesMSC m, int itens)
{
    const std::pair<int, QString*> grupos[] = {
        {kItemMscPO, &m.PO}, {kItemMscFP, &m.FP}, {kItemMscDC, &m.DC}, {kItemMscFR, &m.FR}, {kItemMscCO, &m.CF},
        {kItemMscNR, &m.NR}, {kItemMscND, &m.ND}, {kItemMscFS, &m.FS}, {kItemMscAI, &m.AI}, {kItemMscES, &m.ES}};
    for (const auto& [item, coluna] : grupos)
        if (!(itens & item))
            coluna->clear();
    if (m.FP == u"2" || m.FR.isEmpty()) {
        m.FR.clear();
        m.CF.clear();
    }
    return m;
}

} // namespace tavrin
