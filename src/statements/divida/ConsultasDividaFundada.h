#pragma once
// What the Anexo 16 prints read: the consolidated-debt contracts of the
// chosen managing units and, per contract, the interest and settlements up
// to the competência (five grouped sums over the year, read once per
// report, not once per contract); the chart accounts of group 22 with
// their stored totals. Each contract's five columns and each account's
// are computed here, so the prints only lay them out.
#include "core/Currency.h"
#include "db/Database.h"
#include "report/RowSource.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <memory>

namespace tavrin {

// Per contract (ID_DIVIDA) up to the competência: interest on '3' accounts
// (raises the debt) and on '4' accounts (lowers it), liquidations of its
// commitments, their reversals, and liquidations of its restos a pagar.
struct SomasDividaFundada {
    Currency j3, j4, liquidado, estornado, liquidadoRestos;
};
QHash<qint64, SomasDividaFundada> somasDividaFundada(db::Database& banco, const QString& competencia);

using ColunasAnexo16 = std::array<Currency, 5>;
// Columns of one contract in the exercise `ano` (AAAA): 1 the principal of
// an earlier year, 2 that of the exercise plus interest J3 − J4, 3 the
// settlements L − E + R, 4 the cancelled amount, 5 = 1 + 2 − 3 − 4. A
// contract of a later year shows its principal in neither column.
ColunasAnexo16 colunasDividaInterna(const QString& anoDivida, Currency principal, Currency cancelado,
                                    const SomasDividaFundada& s, const QString& ano);
// Columns of one group-22 account: 1 VANOC − VANOD, 2 VALORANTC + CREDITO,
// 3 VALORANTD + DEBITO, 4 always 0, 5 = 1 + 2 − 3.
ColunasAnexo16 colunasDividaExterna(const report::Row& conta);

// The contracts of the units, ordered by ANO, CONTABIL_PCASP, NUMERO, with
// COL1 to COL5 added.
std::shared_ptr<report::MemoryRowSource> consultaDividaFundadaInterna(db::Database& banco, const QStringList& unidades,
                                                                      const QString& competencia);
// Every account whose PCASP code begins '22', by that code, with COL1 to COL5 added.
std::shared_ptr<report::MemoryRowSource> consultaDividaFundadaExterna(db::Database& banco);

} // namespace tavrin
