#pragma once
// The fixed table that decides, from a commitment's expense classification,
// which PCASP accounts recognise its liquidated expense: the account debited
// (a VPD account, or an asset, equity, works, asset-register or debt account)
// and the liability credited, with the stock, consortium and contract-control
// pairs some elements add. The liquidation posts these pairs as they come;
// its reversal posts them with debit and credit exchanged.
//
// Every liability a liquidation credits is the commitment's one,
// contaPassivoPorElemento, the account its payment debits: a commitment
// liquidated and paid in full leaves its liability where it started. An
// element the table does not name is booked to the VPD of its nature (or, in
// groups 4 and 5, to the asset of its kind) against that liability.
//
//   for (const ParElemento& p : paresDoElemento(empenho, {2021, fontes}))
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tavrin {

struct EmpenhoFonte;
struct RegistroPatrimonial;
class FontesLancamentos;

// The liability of an expense for the whole life of its commitment: the
// account its liquidation credits, its payment debits, and, carried into a
// later year as restos a pagar, the account the inscription opens, the
// restos liquidation credits and the restos payment and cancellation debit.
// From NDESP (element, modality, category and group), the STN sub-element
// and the consolidated debt of the commitment (nullptr: none linked, or not
// found):
//   - personnel and their charges by element (01, 03-06, 11, 13, 16, 34,
//     94-96); employer contributions (13) owed to the own pension scheme in
//     the intra-budget modality 91, to the general one in any other;
//   - court judgments (91): of personnel (group 31) 211110600, or 211110700
//     for a registered court order (debt of kind 7 or 8); of any other group
//     the judgments' liability 213110900, with or without a debt;
//   - any other element, the suppliers' 213110199.
QString contaPassivoPorElemento(const QString& ndesp, const QString& subelementoStn, const RegistroPatrimonial* divida);

// The VPD account of sub-element `subelemento` (the year's federal
// numbering, read as a number) of expense element `elemento` (two digits),
// for the elements whose account depends on it (06, 30, 36, 39): the
// account of the year's chart named as the sub-element, or the element's
// "outros" account for a sub-element the chart has none of its own for
// (30/016 → 331111600, 30/099 → 331119900). Empty for any other element.
QString contaVPDSubelemento(const QString& elemento, int subelemento);
// The same where the chart has the sub-element's own account; nullopt otherwise.
std::optional<QString> contaNomeadaDoSubelemento(const QString& elemento, int subelemento);
// The VPD of personnel (elements 04, 11, 16, 34, 96; 11/096 the fixed pay)
// and of retirements, pensions and benefits (01, 03, 05), these by whether
// the entity has its own pension body; nullopt for any other element.
std::optional<QString> contaVPDPessoal(const QString& elemento, const QString& subelemento, bool previdencia);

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

// The pairs of the rules the commitment meets, in the table's order; for an
// element no rule books, the VPD (or asset) of its nature against the
// commitment's liability. A SUBELEMENTO that is not a whole number where a
// sub-element table reads it, and element 35 of a payroll creditor (no
// expense account is known for it), stop the liquidation (FalhaLancamento);
// so does an asset or debt the rule books that has no PCASP account, and an
// amortisation whose consolidated debt is not registered (no account is
// known for what it settles). A work or an asset whose row is not
// registered, and a work registered without its PCASP account, is booked to
// the works in progress (123210601) or the movable or immovable assets to be
// classified (123119908, 123219905).
std::vector<ParElemento> paresDoElemento(const EmpenhoFonte& e, const ContextoElemento& c);

// What a commitment of a work (element 51, 36/030, 39/044) or an asset
// (52, 61) names that is not registered ("obra 00012021 não cadastrada",
// "nenhum bem informado"...) or a work without its PCASP account ("obra
// 00012021 sem conta contábil PCASP"); empty when nothing is missing.
QString registroNaoCadastrado(const EmpenhoFonte& e, const FontesLancamentos& f);

// An amortisation (core/RegistroDoElemento.h) whose consolidated debt is not
// registered: the journal has no account for what it settles.
bool amortizacaoSemDivida(const EmpenhoFonte& e, const FontesLancamentos& f);
// The notice naming such commitments ("0000012 (elemento 75)", ...).
QString empenhosSemDivida(const QStringList& empenhos);

// Whether the liquidation of an expense of nature `ndesp` naming a
// registered consolidated debt debits the debt's own account in the journal
// of the exercise `ano` (paresDoElemento, and the restos' liquidation rule):
// its principal, correction and refinancing (71 to 74, 76, 77), court
// judgments (91) and any other amortisation (core/RegistroDoElemento.h),
// and from 2021 its interest and charges (21, 22), which up to 2020 are an
// expense of their own; never a transfer to a consortium (modality 71).
// What a debt owes at a year's close is its principal less these.
bool liquidacaoAbateDivida(const QString& ndesp, int ano);

} // namespace tavrin
