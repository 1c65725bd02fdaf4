#include "registries/TDMCadastro.h"

#include "shell/TDM.h"

namespace tavrin {

TDMCadastro::TDMCadastro(db::Database& banco)
    : DataModule(QStringLiteral("DMCadastro"), banco),
      cdsTBOrgao(dataset(QStringLiteral("cdsTBOrgao"), QStringLiteral("select * from TBORGAO order by codigo"))),
      cdsTBReceita(
          dataset(QStringLiteral("cdsTBReceita"), QStringLiteral("select  *  from TBRECEITA order by codigo"))),
      cdsTBFonte(dataset(QStringLiteral("cdsTBFonte"), QStringLiteral("select * from TBFONTE order by codigo"))),
      cdsTBFuncao(dataset(QStringLiteral("cdsTBFuncao"), QStringLiteral("select  * from TBFUNCAO order by codigo"))),
      cdsTBSubFuncao(
          dataset(QStringLiteral("cdsTBSubFuncao"), QStringLiteral("select  * from TBSUBFUNCAO order by codigo"))),
      cdsTBPrograma(
          dataset(QStringLiteral("cdsTBPrograma"), QStringLiteral("select  * from TBPrograma order by codigo"))),
      cdsTBAcao(dataset(QStringLiteral("cdsTBAcao"), QStringLiteral("select  * from TBAcao order by codigo"))),
      cdsTBNDesp(dataset(QStringLiteral("cdsTBNDesp"), QStringLiteral("select  * from TBNDESP order by codigo"))),
      cdsTBTPServicoDesp(dataset(QStringLiteral("cdsTBTPServicoDesp"),
                                 QStringLiteral("select * from TBTPServicoDesp ORDER BY CODIGO"))),
      cdsTbLeis(dataset(QStringLiteral("cdsTbLeis"), QStringLiteral("select * from TBLEIS order by numero"))),
      cdsTBMacroObjetivo(dataset(QStringLiteral("cdsTBMacroObjetivo"),
                                 QStringLiteral("select  * from TBMacroObjetivo order by codigo"))),
      cdsGenerico(dataset(QStringLiteral("cdsGenerico"), QStringLiteral("select * from tbndesp"))),
      cdsTBReceitaSTNTCE(dataset(QStringLiteral("cdsTBReceitaSTNTCE"),
                                 QStringLiteral("select  *  from TBRECEITA_STNTCE order by codigo"))),
      cdsTBReceitaFonte(dataset(QStringLiteral("cdsTBReceitaFonte"),
                                QStringLiteral("select  *  from TBReceitaFonte order by receita, fonte"))),
      cdsTBTipo_Retencao(dataset(QStringLiteral("cdsTBTipo_Retencao"),
                                 QStringLiteral("select * from TBTIPO_RETENCAO order by codigo"))),
      cdsTBObj_Programa(dataset(QStringLiteral("cdsTBObj_Programa"),
                                QStringLiteral("select  * from TBObjetivo_Programa order by codigo"))),
      cdsTBIndicadores_Programa(dataset(QStringLiteral("cdsTBIndicadores_Programa"),
                                        QStringLiteral("select  * from TBIndicadores_Programa order by codigo"))),
      cdsTBEixo_Integracao(dataset(QStringLiteral("cdsTBEixo_Integracao"),
                                   QStringLiteral("select  * from TBEixo_Integracao order by codigo"))),
      cdsTBDividaConsolidada(dataset(QStringLiteral("cdsTBDividaConsolidada"),
                                     QStringLiteral("select  * from TBDividaConsolidada order by numero, ano"))),
      cdsTBSubElemento_STN(
          dataset(QStringLiteral("cdsTBSubElemento_STN"), QStringLiteral("select * from TbSubElemento_STN"))),
      cdsTBOrc_Democ(
          dataset(QStringLiteral("cdsTBOrc_Democ"), QStringLiteral("select * from TBorc_democ order by codigo"))),
      cdsTBJuros_Divida(
          dataset(QStringLiteral("cdsTBJuros_Divida"), QStringLiteral("select  * from TBJuros_Divida order by id"))),
      cdsTBGrupoFolha(
          dataset(QStringLiteral("cdsTBGrupoFolha"), QStringLiteral("select * from TBGRUPOFOLHA order by codigo"))),
      cdsContasPCASP(
          dataset(QStringLiteral("cdsContasPCASP"), QStringLiteral("select * from TBCONTABIL_PCASP order by codigo"))),
      cdsCredores(dataset(QStringLiteral("cdsCredores"), QStringLiteral("select * from tbfornec order by nome"))),
      cdsTBGrupoPCASP(
          dataset(QStringLiteral("cdsTBGrupoPCASP"), QStringLiteral("select * from TBGRUPOPCASP order by codigo"))),
      cdsTBTipoNF(dataset(QStringLiteral("cdsTBTipoNF"), QStringLiteral("select * from TBTIPO_NF order by codigo"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sqlConsutarLei(query(QStringLiteral("sqlConsutarLei"), QStringLiteral("select * from TBLEIS order by numero"))),
      sqlGrupoFolha(
          query(QStringLiteral("sqlGrupoFolha"), QStringLiteral("select * from TBGrupoFolha order by codigo"))),
      sqlConsultaGeral(
          query(QStringLiteral("sqlConsultaGeral"), QStringLiteral("select * from tbMacroObjetivo order by codigo")))
{}

std::shared_ptr<TDMCadastro> TDMCadastro::criar()
{
    return db::sharedModule<TDMCadastro>(DM().MDatabasePrincipal);
}

} // namespace tavrin
