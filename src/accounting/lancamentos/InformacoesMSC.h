#pragma once
// The ten complementary-information fields of the MSC that every journal
// line carries (tags PO, FP, DC, FR, CF, NR, ND, FS, AI, ES, in file order).
// Generators pass raw values; normalizarInformacoesMSC shapes them by the
// exercise year and by the account's financial/permanent attribute before the
// line is written.
//
//   InformacoesMSC m{po, "", "1", "1" + fonte + detalhe, detalhe};
//   m = normalizarInformacoesMSC(m, 2021, atributoDaConta);   // nullptr: account not in the chart
#include <QString>

namespace tavrin {

// Fields spelt as the tags (columns MSC_PO to MSC_ES).
struct InformacoesMSC {
    QString PO, FP, DC, FR, CF, NR, ND, FS, AI, ES;
    friend bool operator==(const InformacoesMSC&, const InformacoesMSC&) = default;
};

// `atributoSF` is the ATRIBUTO_SF of the line's account on the chart of
// accounts open for entries, or nullptr when the account is not there.
InformacoesMSC normalizarInformacoesMSC(InformacoesMSC m, int ano, const QString* atributoSF);

} // namespace tavrin
