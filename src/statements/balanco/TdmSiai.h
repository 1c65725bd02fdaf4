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

#include <optional>

namespace tavrin {

inline constexpr int kRelatorioRGPS = 1000;
inline const QString kDataRGPSPadrao = QStringLiteral("01/01/1900");
// The line captions beside the grids, in SEQUENCIA order.
const QStringList& mesesRGPS();

// The due and transfer dates are typed in full, day, month and year.
inline const QString kMascaraDataRGPS = QStringLiteral("99/99/9999");
// %1 the text typed, %2 the month's line ("Março", "13° Salário"), %3 the column.
inline const QString kMsgDataRGPSInvalida =
    QStringLiteral("A data \"%1\" de %2 (%3) não é válida: informe o dia, o mês e o ano (dd/mm/aaaa), ou "
                   "01/01/1900 quando não houver a informação.");
// The refusal of a date typed on the line `sequencia` (1 to 13) of the due
// (REFERENCIA1) or transfer (REFERENCIA2) column; nothing when it is a real
// date dd/mm/aaaa. The annual-accounts file reads no other shape: anything
// else would go out as 01/01/1900 without a word.
std::optional<QString> recusaDataRGPS(const QString& texto, int sequencia, bool repasse);

class TdmSiai : public db::DataModule {
public:
    explicit TdmSiai(db::Database& banco);
    static std::shared_ptr<TdmSiai> criar(db::Database& banco);

    db::Dataset& cdsBlocoA; // 'A' contributions of the insured
    db::Dataset& cdsBlocoB; // 'B' contributions of the municipality
};

// Creates the 26 rows (13 per block, zeros and "01/01/1900") when the
// year has none, in one transaction and only once even when two
// workstations open the grid together; then opens both blocks in
// SEQUENCIA order.
void carregarContribuicoesRGPS(TdmSiai& dm);
// Posts the row being typed and writes the pending changes of both blocks
// (one transaction each); both stay open for editing.
void gravarContribuicoesRGPS(TdmSiai& dm);

} // namespace tavrin
