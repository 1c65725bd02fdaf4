#pragma once
// The fixed table that decides, from a commitment's expense classification,
// which PCASP accounts recognise its liquidated expense: the account debited
// (a VPD account, or an asset, equity, works, asset-register or debt account)
// and the liability credited, with the stock, consortium and contract-control
// pairs some elements add. The liquidation posts these pairs as they come;
// its reversal posts them with debit and credit exchanged.
//
//   for (const ParElemento& p : paresDoElemento(empenho, {2021, fontes}))
#include <QString>
#include <vector>

namespace tavrin {

struct EmpenhoFonte;
class FontesLancamentos;

struct ParElemento {
    QString debito, credito;
    bool referenciaAno = true; // REFERENCIA the commitment's ANOLOA; else empty
    QString fpDebito = QStringLiteral("1"), fpCredito = QStringLiteral("1");
    QString dcDebito = QStringLiteral("1"), dcCredito = QStringLiteral("1");
    friend bool operator==(const ParElemento&, const ParElemento&) = default;
};

struct ContextoElemento {
    int ano = 0;
    const FontesLancamentos& fontes; // registers and the pension-body flag
};

// The pairs of the rules the commitment meets, in the table's order; none
// for an element the table does not name. A SUBELEMENTO that is not a whole
// number where a sub-element table reads it, and element 35 of a payroll
// creditor (no expense account is known for it), stop the liquidation
// (FalhaLancamento); so does a work, asset or debt the rule books that has
// no PCASP account.
std::vector<ParElemento> paresDoElemento(const EmpenhoFonte& e, const ContextoElemento& c);

} // namespace tavrin
