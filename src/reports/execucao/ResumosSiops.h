#pragma once
// The expense summaries prepared for SIOPS and SIOPE: per órgão and
// natureza da despesa (or per órgão, função, subfunção, fonte and
// natureza), the authorised appropriation and the expense committed,
// liquidated and paid up to the competência and in its month, each
// natureza broken down by the service type of its commitments. The rows
// are built in memory with LinhasRel01 under the shared code 138 and
// printed from there; nothing else reads them.
//
// Natureza rows (SIT "000") come first in their natureza, then its
// service-type rows (SIT "001", TIPO the type's code), in the order of
// their keys. VALOR01 authorised appropriation (natureza rows only),
// VALOR02 committed up to the month, VALOR03 committed in the month,
// VALOR04 liquidated up to the month, VALOR05 liquidated in the month,
// VALOR06 paid up to the month, VALOR07 paid in the month. D_ORGAO,
// D_NDESP, D_TIPO, D_FUNCAO, D_SUBFUNCAO and D_FONTE hold the registries'
// descriptions (empty when the code has no row).
//
// One grouped read per source: the appropriations of the year, the decrees
// and reallocations by key, and each commitment with its annulments,
// liquidations and payments from one union grouped by NEMP.
#include "reports/FiltroExecucao.h"
#include "report/RowSource.h"

#include <memory>
#include <optional>

namespace tavrin {

inline const QString kTituloResumoNaturezaServico = QStringLiteral("RESUMO POR NAT. DESPESA E TIPO DE SERVIÇO ");
inline const QString kTituloResumoFuncaoFonte = QStringLiteral("RESUMO DA DESPESA POR AÇÃO/FONTE/NAT. DESPESA");

struct SelecaoResumoSiops {
    QString competencia; // MMAAAA
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    std::optional<QString> orgao; // five characters
    QString versaoFonte;          // the fontes described (SIOPE)
};

// By órgão and natureza: a commitment whose key has no appropriation makes
// its natureza row itself (no appropriation, empty TIPO).
std::shared_ptr<report::MemoryRowSource> consultaResumoNaturezaServico(db::Database& banco,
                                                                       const SelecaoResumoSiops& s);
// By órgão, função, subfunção, fonte and natureza: only appropriations make
// natureza rows; a commitment without one reaches its service-type row only.
std::shared_ptr<report::MemoryRowSource> consultaResumoFuncaoFonte(db::Database& banco, const SelecaoResumoSiops& s);
// The largest read: each commitment with its movements.
ConsultaRelatorio sqlConsultaResumoSiops(const SelecaoResumoSiops& s);

} // namespace tavrin
