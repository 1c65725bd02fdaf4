#include "fiscal/anexos/RegistroAnexosIeII.h"

#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/anexos/ValoresRREO.h"

namespace tavrin {

void construirAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    GerarAnexoIReceita(banco, c, e);
}

void construirAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    GerarAnexoIDespesa(banco, c, e);
}

void construirAnexoII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    // Each run overwrites the totals of the run before, so make the layout before building another
    // edition or period.
    sessaoRREO().valores().anexoII = GerarAnexoII(banco, c, e).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoIReceita(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_BalOrc_Receita_AnexoI>(d.banco);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoIDespesa(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_BalOrc_Despesa_AnexoI>(d.banco);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoII(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_Funcao_Subfuncao_Anexo2>(d.banco, sessaoRREO().valores().anexoII);
    layout->setRows(d.linhas);
    return layout;
}

} // namespace tavrin
