#pragma once
// The ten complementary-information fields of the MSC that every journal
// line carries (tags PO, FP, DC, FR, CF, NR, ND, FS, AI, ES, in file order).
// Generators pass raw values; normalizarInformacoesMSC shapes them by the
// exercise year and by the account's financial/permanent attribute before the
// line is written.
//
//   InformacoesMSC m{po, "", "1", "1" + fonte + detalhe, detalhe};
//   m = normalizarInformacoesMSC(m, 2021, atributoDaConta);   // nullptr: account not in the chart
#include <QHash>
#include <QSet>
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

// The items of a line its account's MSC template keeps, one bit per column
// group in the file's order; the CO group is the complement, MSC_CF and
// MSC_CO together. The MSC validation leaves on each line it brings in line
// the items it kept (MSC_VALIDADO); an account the template does not list
// keeps them all.
enum ItemMSC : int {
    kItemMscPO = 1,
    kItemMscFP = 2,
    kItemMscDC = 4,
    kItemMscFR = 8,
    kItemMscCO = 16,
    kItemMscNR = 32,
    kItemMscND = 64,
    kItemMscFS = 128,
    kItemMscAI = 256,
    kItemMscES = 512,
};
inline constexpr int kTodosItensMSC = 1023;

// A line brought in line with the MSC template: the items outside `itens`
// become empty, then a permanent line (FP "2") or one without source loses
// the source and its complement. (An empty DC or ES is no item: written as
// NULL.)
InformacoesMSC manterItensMSC(InformacoesMSC m, int itens);

// What a rebuild that writes its lines already in line with the MSC template
// needs: each listed account's items (the rest keep them all), and the
// accounts whose lines it writes as they come, for the validation.
struct ItensMscPorConta {
    QHash<QString, int> itens;
    QSet<QString> pendentes;
};

} // namespace tavrin
