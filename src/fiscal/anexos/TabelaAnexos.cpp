#include "fiscal/anexos/TabelaAnexos.h"

#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"
#include "fiscal/anexos/AnexoXIV_Simplificado.h"
#include "fiscal/anexos/RegistroAnexosIeII.h"
#include "fiscal/anexos/TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao.h"
#include "fiscal/anexos/TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/ValoresRREO.h"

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

void gerarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoVII = GerarAnexoVII(banco, c, e).valores;
}

void gerarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    GerarAnexoXIV(banco, c, e);
}

std::unique_ptr<report::FramedReport> layoutAnexoVII(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao>(d.banco, d.edicao);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoXIV(const DadosLayoutRREO& d, bool segundaEdicao)
{
    auto layout =
        std::make_unique<TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO>(d.banco, d.edicao, segundaEdicao);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoXIVPrimeira(const DadosLayoutRREO& d)
{
    return layoutAnexoXIV(d, false);
}

std::unique_ptr<report::FramedReport> layoutAnexoXIVSegunda(const DadosLayoutRREO& d)
{
    return layoutAnexoXIV(d, true);
}

// Every builder of the table, followed by the record of the period its
// hand-over values were computed for, so the summary knows which are
// current; a run that fails records nothing.
std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>
comPeriodoRegistrado(const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO>& tabela)
{
    std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> registrados;
    for (const auto& [chave, gerar] : tabela) {
        registrados[chave] = [gerar = gerar, relatorio = chave.first](db::Database& banco, const ContextoAnexo& c,
                                                                      EdicaoRREO e) {
            gerar(banco, c, e);
            sessaoRREO().registrar(relatorio, c);
        };
    }
    return registrados;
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
        {{kRelatorioAnexoVII, EdicaoRREO::E2018}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2019}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2020}, gerarAnexoVII},
        {{kRelatorioAnexoVII, EdicaoRREO::E2021}, gerarAnexoVII},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2018}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2019}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2020}, gerarAnexoXIV},
        {{kRelatorioAnexoXIV, EdicaoRREO::E2021}, gerarAnexoXIV},
    };
    static const std::map<ChaveAnexoRREO, ConstrutorAnexoRREO> registrados = comPeriodoRegistrado(tabela);
    return registrados;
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
        {QStringLiteral("TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao"), layoutAnexoVII},
        {QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO"), layoutAnexoXIVPrimeira},
        {QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed"), layoutAnexoXIVSegunda},
    };
    return tabela;
}

const FabricaLayoutRREO* layoutAnexoRREO(const QString& classe)
{
    const auto it = layoutsAnexosRREO().find(classe);
    return it == layoutsAnexosRREO().end() ? nullptr : &it->second;
}

} // namespace tavrin
