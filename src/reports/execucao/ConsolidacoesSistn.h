#pragma once
// The SISTN budget-balance consolidations: the budget expense and the restos
// a pagar of the year, up to a competência, rolled up by the levels of the
// natureza da despesa (codes 419 and 421) or by função and subfunção (codes
// 420 and 422). The rows are built in memory with LinhasRel01 and printed
// from there: nothing else reads these codes, so they never reach TBREL01.
//
// Each source table is read once, grouped by the report's key: the
// appropriations, decrees and reallocations by natureza (or função and
// subfunção), the commitments with their annulments, liquidations, their
// reversals and payments as one union grouped by the commitment's key, and
// the restos a pagar with their cancellations, liquidations and payments as
// one union grouped by the inscription's key.
//
//   SelecaoSistn s{"122021", EscopoImpressao::GrupoTrabalho, 2};
//   auto linhas = consultaSistnCategoria(banco, s);   // NDESP, DESC0, VALOR01..07
#include "core/Currency.h"
#include "reports/FiltroExecucao.h"
#include "report/RowSource.h"

#include <memory>
#include <optional>

namespace tavrin {

inline const QString kTituloSistnCategoria =
    QStringLiteral("BALANÇO ORÇAMENTÁRIO - CONSOLIDADO POR CATEGORIA ECONÔMICA");
inline const QString kTituloSistnFuncao = QStringLiteral("BALANÇO ORÇAMENTÁRIO - CONSOLIDADO POR FUNÇÃO,SUBFUNÇÃO");
inline const QString kTituloSistnRestosCategoria =
    QStringLiteral("BALANÇO ORÇAMENTÁRIO-CONSOLIDADO RESTOS A PAGAR POR CATEGORIA ECONÔMICA");
inline const QString kTituloSistnRestosFuncao =
    QStringLiteral("BALANÇO ORÇAMENTÁRIO-CONSOLIDADO RESTOS A PAGAR POR FUNÇÃO, SUBFUNÇÃO");

// Descriptions of a code without a registry row.
inline const QString kErroCodigoCategoria = QStringLiteral("ERRO: - CÓDIGO NÃO LOCALIZADO");
inline const QString kErroCodigo = QStringLiteral("ERRO: CÓDIGO NÃO LOCALIZADO");

struct SelecaoSistn {
    QString competencia; // MMAAAA: movements with MMAA up to it
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    std::optional<FiltroExtrato> campo; // 420: the field filter, on appropriations and commitments
    std::optional<int> meta;            // 420: TPMETA of the commitments (0 to 9)
    QString anoRestos;                  // 421: the year of inscription (filter 07), empty for all
};

// The level keys of a ten-digit natureza, whole code first, each once: the
// code, then with its last 2, 4, 6, 7, 8 and 9 digits zeroed. Keeping only
// the modalidade's first digit makes the modalidade-90 row hold 90 to 99,
// as the returns consolidate them.
QStringList chavesNatureza(const QString& ndesp);
// Blanks before a natureza's description in the category form: 0 category,
// 2 group, 5 modalidade ending in 0, 7 other modalidade, 9 element, 11 a
// code with a non-zero desdobramento.
int recuoNatureza(const QString& ndesp);
// Whether a natureza is a category (one digit and nine zeros): the rows the
// category form totals, each amount once.
bool ehCategoria(const QString& ndesp);

// Columns of every source: TIPO, SIT, NDESP, FUNCAO, SUBFUNCAO, ORGAO, DESC0, VALOR01 to VALOR07.
// 419: one row per level key of the appropriated naturezas, in NDESP order.
std::shared_ptr<report::MemoryRowSource> consultaSistnCategoria(db::Database& banco, const SelecaoSistn& s);
// 420: função rows (TIPO "0001", SUBFUNCAO "000", with the appropriation) and
// subfunção rows (TIPO "0002", appropriation 0), in FUNCAO, SUBFUNCAO order.
std::shared_ptr<report::MemoryRowSource> consultaSistnFuncao(db::Database& banco, const SelecaoSistn& s);
// 421: the restos a pagar by level key, in NDESP order.
std::shared_ptr<report::MemoryRowSource> consultaSistnRestosCategoria(db::Database& banco, const SelecaoSistn& s);
// 422: the restos a pagar by função and subfunção, both rows with all seven figures.
std::shared_ptr<report::MemoryRowSource> consultaSistnRestosFuncao(db::Database& banco, const SelecaoSistn& s);

// The largest read of each: the commitments with their movements grouped by
// natureza (419), and the restos a pagar with theirs (421).
ConsultaRelatorio sqlConsultaSistnCategoria(const SelecaoSistn& s);
ConsultaRelatorio sqlConsultaSistnRestos(const SelecaoSistn& s);

} // namespace tavrin
