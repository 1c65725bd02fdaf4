/*
 * Ties each step number of the annual run to the function that fills its rows and to a factory for
 * the report that prints them. For one step, gerar has to run before the report is printed,
 * because the report shows the stored rows.
 */
#include "statements/lei4320/PassosLei4320.h"

#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/TQr_Rel_Balanco_Financeiro_ANEXO13.h"
#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12.h"
#include "statements/lei4320/TQr_Rel_Balanco_Patrimonial_ANEXO14.h"
#include "statements/lei4320/TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS.h"

#include <array>

namespace tavrin {

namespace {

template <class L>
std::unique_ptr<report::FramedReport> layout()
{
    return std::make_unique<L>();
}

// The balance sheets from the stored totals take no year.
template <void (*G)(db::Database&, const QString&, const QString&)>
void semAno(db::Database& banco, const QString& rel, const QString&, const QString& operador)
{
    G(banco, rel, operador);
}

// Builders that need the year fit the gerar pointer as they are. The other three go through
// semAno, which accepts the year and drops it, so that one signature serves the whole table.
const std::array<PassoLei4320, 6> kPassos{{
    {11, GerarAnexo12_BalancoOrcamentario, layout<TQr_Rel_Balanco_Orcamentario_ANEXO12>},
    {13, semAno<GerarAnexo14_BalancoPatrimonial>, layout<TQr_Rel_Balanco_Patrimonial_ANEXO14>},
    {25, semAno<GerarAnexo13_BalancoFinanceiroRPPS>, layout<TQr_Rel_Balanco_Financeiro_ANEXO13>},
    {26, GerarAnexo12_BalancoOrcamentarioRPPS, layout<TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS>},
    {27, GerarAnexo15_VariacoesPatrimoniaisRPPS, layout<TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS>},
    {28, semAno<GerarAnexo14_BalancoPatrimonialRPPS>, layout<TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS>},
}};

} // namespace

std::span<const PassoLei4320> passosLei4320()
{
    return kPassos;
}

} // namespace tavrin
