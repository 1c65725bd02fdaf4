#include "statements/balanco/AnexosOrcamentoBalanco.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_LOA_AnexoI.h"
#include "planning/relatorios/TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA.h"
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A.h"
#include "planning/relatorios/TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d.h"
#include "planning/relatorios/TQr_Rel_LOA_Orgao_e_Funcao.h"
#include "statements/orcamento/DemonstrativoFuncaoFonte.h"
#include "statements/orcamento/TQr_Emi_ConsolidadoSegundoNaturezaEconomica.h"
#include "statements/orcamento/TQr_Emi_DemonstrativoExecOrcGeral.h"
#include "statements/orcamento/TQr_Emi_EspecificacaoDaReceita.h"
#include "statements/orcamento/TQr_Rel_LOA_Funcao_e_Fonte.h"

namespace tavrin {

namespace {

std::unique_ptr<report::FramedReport> sobreLinhas(std::unique_ptr<report::FramedReport> layout, db::Database& banco,
                                                  const PassoBalanco& p, const ExecucaoPasso& e)
{
    auto linhas = linhasPassoBalanco(banco, p, e);
    if (!layout || linhas->rowCount() == 0)
        return nullptr;
    layout->setRows(std::move(linhas));
    return layout;
}

} // namespace

void construirDespesaFuncaoFonteBalanco(db::Database& banco, const PassoBalanco& p, const ExecucaoPasso& e)
{
    const PedidoBalancoAnual& pd = e.pedido;
    GerarDemonstrativoFuncaoFonte(banco, QString::fromLatin1(p.rel), pd.competencia,
                                  escopoUltimaAtualizacao(pd.ultimaAtualizacao, pd.grupoTrabalho, pd.unidadeGestora),
                                  pd.operador, ctx().VersaoFonte);
}

std::unique_ptr<report::FramedReport> layoutAnexoOrcamentoBalanco(db::Database& banco, const PassoBalanco& p,
                                                                  const ExecucaoPasso& e)
{
    // The annual balance prints the budget annexes with their signature block.
    const bool assinaturas = p.assinaturas;
    std::unique_ptr<report::FramedReport> layout;
    switch (p.numero) {
    case 1:
        layout = std::make_unique<TQr_Rel_LOA_AnexoI>(banco, assinaturas);
        break;
    case 4:
        layout = std::make_unique<TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA>(banco, assinaturas);
        break;
    case 5:
        layout = std::make_unique<TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d>(banco, assinaturas);
        break;
    case 6:
        layout = std::make_unique<TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A>(banco, assinaturas);
        break;
    case 7:
        layout = std::make_unique<TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A>(banco, assinaturas);
        break;
    case 8:
        layout = std::make_unique<TQr_Rel_LOA_Orgao_e_Funcao>(banco, assinaturas);
        break;
    case 24:
        layout = std::make_unique<TQr_Rel_LOA_Funcao_e_Fonte>(banco, assinaturas);
        break;
    default:
        break;
    }
    return sobreLinhas(std::move(layout), banco, p, e);
}

std::unique_ptr<report::FramedReport> layoutEspecificacaoReceitaBalanco(db::Database& banco, const PassoBalanco& p,
                                                                        const ExecucaoPasso& e)
{
    return sobreLinhas(
        std::make_unique<TQr_Emi_EspecificacaoDaReceita>(banco, e.pedido.versaoReceita, e.pedido.competencia), banco, p,
        e);
}

std::unique_ptr<report::FramedReport> layoutAnexoXIBalanco(db::Database& banco, const PassoBalanco& p,
                                                           const ExecucaoPasso& e)
{
    return sobreLinhas(std::make_unique<TQr_Emi_DemonstrativoExecOrcGeral>(banco), banco, p, e);
}

std::unique_ptr<report::FramedReport> layoutAnexoXIXBalanco(db::Database& banco, const PassoBalanco& p,
                                                            const ExecucaoPasso& e)
{
    return sobreLinhas(std::make_unique<TQr_Emi_ConsolidadoSegundoNaturezaEconomica>(banco), banco, p, e);
}

} // namespace tavrin
