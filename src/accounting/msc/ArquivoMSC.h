#pragma once
// The aggregated MSC of a competência for SICONFI: a ';' file with, for each
// account and combination of complementary information of the journal
// (tbLanContabil, lines of the listed powers), the balance before the period,
// the period's debits and credits and the balance at its end.
//
// Monthly: the balance before the month (opening month 00 included), the
// month's movements and the month's ending balance, closing entries
// (TPMOVIMENTO 3) left out. Closing: the whole year's balance before the
// closing entries, the closing entries, and the balance after them.
//
// The layout is the federal one the template follows (line 2 "CONTA;IC1;
// TIPO1;...;IC6;TIPO6;Valor;Tipo_valor;Natureza_valor", pairs in the order
// of the account's template, FR with its four digits, CO from MSC_CO, else
// the source detail in MSC_CF, else "0000"); a template that still lists CF
// or ES gets the older layout of its year (4, 6 or 7 pairs in the fixed
// order PO, FP, DC, FR, CF, NR, ND, FS, AI, ES).
//
//   gerarMscCsv(banco, pasta + "/SiconfiMSC_032021.csv", {"10131", "20231"}, TipoMSC::Mensal,
//               Competencia(3, 2021), progresso);   // FalhaArquivo or DbError on failure
#include "core/Competencia.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Value;
} // namespace db

enum class TipoMSC { Mensal, Encerramento };

// (position, maximum) of the screen's gauge.
using ProgressoArquivo = std::function<void(int, int)>;

// Line 2 of the federal layout.
inline const QString kCabecalhoMSC =
    QStringLiteral("CONTA;IC1;TIPO1;IC2;TIPO2;IC3;TIPO3;IC4;TIPO4;IC5;TIPO5;IC6;TIPO6;Valor;Tipo_valor;Natureza_valor");

// The file's one query over the journal (":competencia" MMAAAA, monthly
// only, and the list ":poderes"), for the benchmark's floor: one row per
// account, combination of complementary items and side (DC).
QString sqlMsc(TipoMSC tipo);

// The rows the file is written from: the account and the eleven items
// (CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS,
// MSC_AI, MSC_ES, MSC_CO), the kind of value (1 the balance before the
// period, debits less credits; 2 the period's movements of one side; 3 the
// balance at its end), the nature (1 for kind 1, the side DC for kind 2, 3
// for kind 3) and the value. A combination has a kind-1 row only when it
// has lines before the period. In no particular order.
std::vector<std::vector<db::Value>> lerLinhasMsc(db::Database& banco, const QStringList& poderes, TipoMSC tipo,
                                                 const Competencia& competencia);

// Writes the file (replacing an older one only once complete). Throws
// FalhaArquivo (a file that cannot be written, an account with more filled
// complementary items than the layout has pairs) or db::DbError.
void gerarMscCsv(db::Database& banco, const QString& arquivo, const QStringList& poderes, TipoMSC tipo,
                 const Competencia& competencia, const ProgressoArquivo& progresso = {});

} // namespace tavrin
