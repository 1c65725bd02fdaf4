#pragma once
// dmSiai: the data module of the audit court's annual-accounts file. The
// RGPS grid edits its two blocks, the monthly contributions of the insured
// (TIPO 'A') and of the municipality ('B'), kept in tbRel_Contabil under
// relatorio 1000 and shared by every operator.
//
//   auto dm = TdmSiai::criar(BancoAno());
//   carregarContribuicoesRGPS(*dm);   // 13 rows per block, created once
//   ...edit cdsBlocoA / cdsBlocoB...
//   gravarContribuicoesRGPS(*dm);
#include "db/DataModule.h"

#include <QStringList>

namespace tavrin {

inline constexpr int kRelatorioRGPS = 1000;
inline const QString kDataRGPSPadrao = QStringLiteral("01/01/1900");
// The line captions beside the grids, in SEQUENCIA order.
const QStringList& mesesRGPS();
// The due and transfer dates are typed through the mask "99/99/9999": a
// text of any other shape ("1/2/2021", "15-02-2021", a blank position) is
// not a date of the grid. Whether it is a real day is not asked.
inline const QString kMascaraDataRGPS = QStringLiteral("99/99/9999");
bool dataRGPSNoFormato(const QString& texto);

class TdmSiai : public db::DataModule {
public:
    explicit TdmSiai(db::Database& banco);
    static std::shared_ptr<TdmSiai> criar(db::Database& banco);

    db::Dataset& cdsBlocoA; // 'A' contributions of the insured
    db::Dataset& cdsBlocoB; // 'B' contributions of the municipality
};

// Creates the 13 rows of a block (zeros and "01/01/1900") when it has none,
// and a month a block lacks, in one transaction and only once even when
// two workstations open the grid together; then opens both blocks in
// SEQUENCIA order.
void carregarContribuicoesRGPS(TdmSiai& dm);
// Posts the row being typed and writes the pending changes of both blocks
// (one transaction each); both stay open for editing.
void gravarContribuicoesRGPS(TdmSiai& dm);

} // namespace tavrin
