#include "fiscal/anexos/TabelaAnexos.h"

#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/RegistroAnexosIeII.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/TQr_Rel_Saude_AnexoXII.h"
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

// Anexo XII: one builder over the edition's table (2020 and 2021 so far).
void gerarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    sessaoRREO().valores().anexoXII = GerarAnexoXII(banco, c, e).valores;
}

std::unique_ptr<report::FramedReport> layoutAnexoXII5Edicao(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_Saude_AnexoXII_5Edicao>(d.banco, d.contexto.competencia);
    layout->setRows(d.linhas);
    return layout;
}

std::unique_ptr<report::FramedReport> layoutAnexoXII10Edicao(const DadosLayoutRREO& d)
{
    auto layout = std::make_unique<TQr_Rel_Saude_AnexoXII_10Edicao>(d.banco, d.contexto.competencia);
    layout->setRows(d.linhas);
    return layout;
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
        {{kRelatorioAnexoXII, EdicaoRREO::E2020}, gerarAnexoXII},
        {{kRelatorioAnexoXII, EdicaoRREO::E2021}, gerarAnexoXII},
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
        {QStringLiteral("TQr_Rel_Saude_AnexoXII_5Edicao"), layoutAnexoXII5Edicao},
        {QStringLiteral("TQr_Rel_Saude_AnexoXII_10Edicao"), layoutAnexoXII10Edicao},
    };
    return tabela;
}

const FabricaLayoutRREO* layoutAnexoRREO(const QString& classe)
{
    const auto it = layoutsAnexosRREO().find(classe);
    return it == layoutsAnexosRREO().end() ? nullptr : &it->second;
}

} // namespace tavrin
