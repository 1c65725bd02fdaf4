#include "fiscal/anexos/TabelaAnexos.h"

#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/RegistroAnexosIeII.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "core/Contexto.h"
#include "fiscal/anexos/TQr_REO_AnexoIX_RecOPCredito_DespCapital.h"
#include "fiscal/anexos/TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos.h"

namespace tavrin {

namespace {

void gerarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoIII =
        GerarAnexoIII(banco, c, e, c.parametros.texto(QStringLiteral("AN_INICIO"))).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoIII(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_Rec_Corrente_Liquida_AnexoIII>(
        d.edicao, sessaoRREO().valores().anexoIII.MesesJanelaRCL, d.contexto.ano);
    layout->setRows(d.linhas);
    return layout;
}

// Anexos IX and XI sum the books themselves, once, when their layout is made.
template <int Edicao>
std::unique_ptr<report::FramedReport> layoutAnexoIX(const DadosLayoutRREO& d)
{
    const EdicaoAnexoIX& e = edicoesAnexoIX()[Edicao];
    return std::make_unique<TQr_REO_AnexoIX_RecOPCredito_DespCapital>(
        d.banco, e, calcularAnexoIX(d.banco, e, entradaAnexosIXeXI(d.contexto, ctx().AnoExercicio)));
}

std::unique_ptr<report::FramedReport> layoutAnexoXI(const DadosLayoutRREO& d)
{
    const EntradaAnexosIXeXI entrada = entradaAnexosIXeXI(d.contexto, ctx().AnoExercicio);
    return std::make_unique<TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos>(
        d.banco, entrada.ano, calcularAnexoXI(d.banco, entrada, d.contexto.parametros));
}

} // namespace

const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>& construtoresAnexosRREO()
{
    // One Anexo III builder reads its edition's rules from a table.
    static const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> tabela{
        {{kRelatorioAnexoIII, EdicaoRREO::E2018}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2019}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2020}, gerarAnexoIII},
        {{kRelatorioAnexoIII, EdicaoRREO::E2021}, gerarAnexoIII},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2018}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2019}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2020}, construirAnexoIReceita},
        {{kRelatorioAnexoIReceita, EdicaoRREO::E2021}, construirAnexoIReceita},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2018}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2019}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2020}, construirAnexoIDespesa},
        {{kRelatorioAnexoIDespesa, EdicaoRREO::E2021}, construirAnexoIDespesa},
        {{kRelatorioAnexoII, EdicaoRREO::E2018}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2019}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2020}, construirAnexoII},
        {{kRelatorioAnexoII, EdicaoRREO::E2021}, construirAnexoII},
    };
    return tabela;
}

const ConstrutorAnexoRREO* construtorAnexoRREO(int relatorio, EdicaoRREO edicao)
{
    const auto it = construtoresAnexosRREO().find({relatorio, edicao});
    return it == construtoresAnexosRREO().end() ? nullptr : &it->second;
}

const std::map<QString, FabricaLayoutRREO>& layoutsAnexosRREO()
{
    // Up to 2019 and from 2020 the same class prints Anexo III: the edition picks the layout.
    static const std::map<QString, FabricaLayoutRREO> tabela{
        {QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII"), layoutAnexoIII},
        {QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"), layoutAnexoIII},
        {QStringLiteral("TQr_Rel_BalOrc_Receita_AnexoI"), layoutAnexoIReceita},
        {QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI"), layoutAnexoIDespesa},
        {QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2"), layoutAnexoII},
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital"), layoutAnexoIX<0>},
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"), layoutAnexoIX<1>},
        {QStringLiteral("TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos"), layoutAnexoXI},
    };
    return tabela;
}

const FabricaLayoutRREO* layoutAnexoRREO(const QString& classe)
{
    const auto it = layoutsAnexosRREO().find(classe);
    return it == layoutsAnexosRREO().end() ? nullptr : &it->second;
}

} // namespace tavrin
