#include "registries/TDMCadastro.h"

#include "shell/TDM.h"

namespace tavrin {

namespace {
// Client dataset and default command text of the module's other datasets.
const std::pair<const char*, const char*> kDatasets[] = {
    {"cdsTBFuncao", "select  * from TBFUNCAO order by codigo"},
    {"cdsTBSubFuncao", "select  * from TBSUBFUNCAO order by codigo"},
    {"cdsTBPrograma", "select  * from TBPrograma order by codigo"},
    {"cdsTBAcao", "select  * from TBAcao order by codigo"},
    {"cdsTBNDesp", "select  * from TBNDESP order by codigo"},
    {"cdsTBTPServicoDesp", "select * from TBTPServicoDesp ORDER BY CODIGO"},
    {"cdsTbLeis", "select * from TBLEIS order by numero"},
    {"cdsTBMacroObjetivo", "select  * from TBMacroObjetivo order by codigo"},
    {"cdsGenerico", "select * from tbndesp"},
    {"cdsTBReceitaSTNTCE", "select  *  from TBRECEITA_STNTCE order by codigo"},
    {"cdsTBReceitaFonte", "select  *  from TBReceitaFonte order by receita, fonte"},
    {"cdsTBTipo_Retencao", "select * from TBTIPO_RETENCAO order by codigo"},
    {"cdsTBObj_Programa", "select  * from TBObjetivo_Programa order by codigo"},
    {"cdsTBIndicadores_Programa", "select  * from TBIndicadores_Programa order by codigo"},
    {"cdsTBEixo_Integracao", "select  * from TBEixo_Integracao order by codigo"},
    {"cdsTBDividaConsolidada", "select  * from TBDividaConsolidada order by numero, ano"},
    {"cdsTBSubElemento_STN", "select * from TbSubElemento_STN"},
    {"cdsTBOrc_Democ", "select * from TBorc_democ order by codigo"},
    {"cdsTBJuros_Divida", "select  * from TBJuros_Divida order by id"},
};
} // namespace

TDMCadastro::TDMCadastro(db::Database& banco)
    : DataModule(QStringLiteral("DMCadastro"), banco),
      cdsTBOrgao(dataset(QStringLiteral("cdsTBOrgao"), QStringLiteral("select * from TBORGAO order by codigo"))),
      cdsTBReceita(dataset(QStringLiteral("cdsTBReceita"), QStringLiteral("select  *  from TBRECEITA order by codigo"))),
      cdsTBFonte(dataset(QStringLiteral("cdsTBFonte"), QStringLiteral("select * from TBFONTE order by codigo"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sqlConsutarLei(query(QStringLiteral("sqlConsutarLei"), QStringLiteral("select * from TBLEIS order by numero"))),
      sqlGrupoFolha(query(QStringLiteral("sqlGrupoFolha"), QStringLiteral("select * from TBGrupoFolha order by codigo"))),
      sqlConsultaGeral(query(QStringLiteral("sqlConsultaGeral"), QStringLiteral("select * from tbMacroObjetivo order by codigo")))
{
    for (const auto& [nome, sql] : kDatasets) dataset(QString::fromLatin1(nome), QString::fromLatin1(sql));
}

std::shared_ptr<TDMCadastro> TDMCadastro::criar()
{
    return db::sharedModule<TDMCadastro>(DM().MDatabasePrincipal);
}

} // namespace tavrin
