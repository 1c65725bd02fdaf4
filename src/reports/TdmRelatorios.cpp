#include "reports/TdmRelatorios.h"

#include "planning/SqlDotacao.h"
#include "shell/TDM.h"

#include <QStringList>

namespace tavrin {

using namespace sqldot;

namespace {

// The LOA value and execution columns summed under their own names.
QString somasLOA()
{
    QStringList r{QStringLiteral("sum(VL_LEIATUAL) VL_LEI")};
    for (const char* c :
         {"VL_SUP", "VL_ANU", "VL_ESP", "VL_EXT", "VL_VEMES", "VL_VEATMES", "VL_VEBIM", "VL_VPEMES", "VL_VPEATMES",
          "VL_VPEBIM", "VL_LIQEMPMES", "VL_LIQEMPATEMES", "VL_LIQEMPBIM", "VL_REMANDEB", "VL_REMANCRED"})
        r << QStringLiteral("sum(%1) %1").arg(QLatin1String(c));
    return r.join(QStringLiteral(", "));
}

QString porColunas(const QString& colunas)
{
    return QStringLiteral("select %1, %2 from TBLOADESPESAS where ANOLOA = %3 group by %1 order by %1")
        .arg(colunas, somasLOA(), kAnoBanco);
}

QString porOrgao(const QString& colunas)
{
    return QStringLiteral("select %1, sum(VL_VPEMES) SOMA1, sum(VL_VPEATMES) SOMA2 from TBLOADESPESAS "
                          "where ANOLOA = %2 group by %1 order by %1")
        .arg(colunas, kAnoBanco);
}

// The health and education flags (saude, ftsaude, fte, educ) are not
// columns of TBLOADESPESAS: the appropriation flags are OV and FS.
QString loaDespesaGrupo()
{
    return QStringLiteral(
               "select %1, OV, FS, sum(VL_PROPOSTA) VL_SOMA from TBLOADESPESAS group by %1, OV, FS order by ORGAO")
        .arg(QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"));
}

QString groupEmpenho()
{
    return QStringLiteral(R"(
select e.NEMP, %1, e.DATA, d.OV, d.FS, c.TPLANCAMENTO, c.TPPAGO, e.VALOR VL_EMP,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) VL_EST, c.DATAMOV, sum(c.VL_EMP) VL_PAGO
  from TBEMPENHO e
  join TBLOADESPESAS d on %2 and d.ANOLOA = e.ANOLOA
  left join TBCAIXA c on c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1
 group by e.NEMP, %1, e.DATA, d.OV, d.FS, c.TPLANCAMENTO, c.TPPAGO, e.VALOR, c.DATAMOV
 order by e.NEMP)")
        .arg(chave("e"), chaveIgual("d", "e"));
}

QString rapFuncaoSubfuncaoSISTN()
{
    const QString pag = QStringLiteral("(select sum(x.%1) from TBCAIXA x where x.NEMP_RP = r.NEMP and x.ANO_RP = r.ANO "
                                       "and x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = %2)");
    const QString linhas = QStringLiteral(R"(
select %1, r.ANO, r.VALOR_EMP, r.VALOR_CANC_ANT, r.VALOR_LIQ_ANT, r.VALOR_PG_ANT, r.VALOR_RP_P, r.VALOR_RP_NP,
       (select sum(x.VALOR) from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO and x.LIQUIDADO = 'S') CANC_RPP,
       (select sum(x.VALOR) from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO and x.LIQUIDADO = 'N') CANC_RPNP,
       (select sum(x.VALOR) from TBLIQUIDACAO_RP x where x.EMPENHO = r.NEMP and x.ANO = r.ANO) LIQ_EXERC,
       %2 PAGO_RPP, %3 PAGO_RPNP, %4 EST_RPP, %5 EST_RPNP
  from TBRESTOSAPG r)")
                               .arg(chave("r"), pag.arg("VL_PG_RPP").arg(1), pag.arg("VL_PG_RPNP").arg(1),
                                    pag.arg("VL_PG_RPP").arg(2), pag.arg("VL_PG_RPNP").arg(2));
    const QString k = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO");
    return QStringLiteral(R"(
select %1, sum(VALOR_EMP) VL_EMP, sum(VALOR_CANC_ANT) VL_CANC_ANT, sum(VALOR_LIQ_ANT) VL_LIQ_ANT,
       sum(VALOR_PG_ANT) VL_PG_ANT, sum(VALOR_RP_P) VL_P, sum(VALOR_RP_NP) VL_NP, sum(CANC_RPP) VL_CANC_RPP,
       sum(CANC_RPNP) VL_CANC_RPNP, sum(LIQ_EXERC) VL_LIQ_EXERC, sum(PAGO_RPP) VL_PAGO_RPP, sum(PAGO_RPNP) VL_PAGO_RPNP,
       sum(EST_RPP) VL_EST_PAG_RPP, sum(EST_RPNP) VL_EST_PAG_RPNP
  from (%2) group by %1 order by %1)")
        .arg(k, linhas);
}

QString despesaSISTN()
{
    const QString k = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE");
    return QStringLiteral(R"(
select %1, sum(VALOR) VL_EMP, sum(ANULADO) VL_ANULADO, sum(LIQUIDADO) VL_LIQUIDADO, sum(PAGO) VL_PAGO,
       sum(EST_PAG) VL_EST_PAG
  from (select %2, e.VALOR,
               (select sum(x.VALOR) from TBESTORNOEMP x where x.EMPENHO = e.NEMP) ANULADO,
               (select sum(x.VALOR) from TBLIQUIDACAO x where x.EMPENHO = e.NEMP) LIQUIDADO,
               (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO = 1) PAGO,
               (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO = 2) EST_PAG
          from TBEMPENHO e)
 group by %1 order by %1)")
        .arg(k, chave("e"));
}

QString macroObjetivo()
{
    return QStringLiteral(R"(
select m.CODIGO, m.DESCRICAO, p.CODIGO CODIGO_1, p.DESCR, sum(d.VL_PROPOSTA) VL_PROGRAMA
  from TBLOADESPESAS d join TBPROGRAMA p on p.CODIGO = d.PROGRAMA
  join TBMACROOBJETIVO m on m.CODIGO = p.MACROOBJETIVO
 where d.ANOLOA = %1
 group by m.CODIGO, m.DESCRICAO, p.CODIGO, p.DESCR order by m.CODIGO, p.CODIGO)")
        .arg(kAnoBanco);
}

const QString kSqlGrupoMatrizFP = QStringLiteral(R"(
select TIPO, REFERENCIA1, REFERENCIA2, DESC1, sum(VALOR01) VALOR01, sum(VALOR02) VALOR02, sum(VALOR03) VALOR03,
       sum(VALOR04) VALOR04, sum(VALOR05) VALOR05, sum(VALOR06) VALOR06
  from TBREL_CONTABIL where RELATORIO = 899
 group by TIPO, REFERENCIA1, REFERENCIA2, DESC1 order by REFERENCIA1)");

QString grupoLanContabilAux()
{
    return QStringLiteral(R"(
select distinct p.GRUPOPCASP, g.DESCRICAO, l.PCONTAS
  from TBLANCONTABIL l join TBPCONTAS p on p.CODIGO = l.PCONTAS
  left join TBGRUPOPCASP g on g.CODIGO = p.GRUPOPCASP
 where l.MMAA <= %1)")
        .arg(kDezembroBanco);
}

const QString kSqlPPADesp = QStringLiteral(R"(
select d.*, p.CODIGO, p.DESCR, p.PUB_ALVO, p.MACROOBJETIVO, p.OBJMILENIO, p.TIPO
  from DESPESA d left join TBPROGRAMA p on p.CODIGO = d.PROGRAMA
 order by d.PROGRAMA, d.ACAO)");

const QString kSqlTBLicitacao = QStringLiteral(R"(
select l.NUMERO, l.TIPOLICI, l.UND_GESTORA, l.DESCRICAO, l.VALOR VL_LICITADO, lf.FORNECEDOR, lf.VALOR VL_FORNECLICI,
       lf.VALOR_ANO_ANTERIOR, e.NEMP, e.DATA, e.ORGAO, e.NDESP, e.FONTE, e.VALOR VL_EMPENHADO
  from TBLICITACAO l
  join TBLICIFORNEC lf on lf.NUMERO = l.NUMERO and lf.TIPOLICI = l.TIPOLICI and lf.UND_GESTORA = l.UND_GESTORA
  left join TBEMPENHO e on e.NUMEROLICI = l.NUMERO and e.TPLICI = l.TIPOLICI and e.FORNECEDOR = lf.FORNECEDOR
 order by l.NUMERO, l.TIPOLICI, lf.FORNECEDOR, e.NEMP)");

const QString kSqlLiquidacaoEmp = QStringLiteral(R"(
select l.EMPENHO, l.MMAA, e.SUBFUNCAO, e.FONTE, e.FORNECEDOR, sum(l.VALOR) VL_LIQUIDADO
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 group by l.EMPENHO, l.MMAA, e.SUBFUNCAO, e.FONTE, e.FORNECEDOR)");

} // namespace

TdmRelatorios::TdmRelatorios(db::Database& banco)
    : DataModule(QStringLiteral("dmRelatorios"), banco),
      cdsTBLOAREL01(dataset(QStringLiteral("cdsTBLOAREL01"), QStringLiteral("select * from TBREL01"))),
      cdsTBReLContabil(dataset(QStringLiteral("cdsTBReLContabil"), QStringLiteral("select * from TBRel_Contabil"))),
      cdsTBPesquisaRelatorio(dataset(QStringLiteral("cdsTBPesquisaRelatorio"),
                                     QStringLiteral("select * from TBPesquisaRelatorio order by relatorio"))),
      cdsDESPESA(dataset(QStringLiteral("cdsDESPESA"),
                         QStringLiteral("select * from DESPESA order by orgao,funcao,subfuncao,programa,acao"))),
      cdsRECEITA(dataset(QStringLiteral("cdsRECEITA"), QStringLiteral("select * from RECEITA ORDER BY CODIGO"))),
      cdsTBLOADESPESAS(
          dataset(QStringLiteral("cdsTBLOADESPESAS"),
                  QStringLiteral("select * from TBLOADESPESAS ORDER BY ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO"))),
      cdsTBLOARECEITA(
          dataset(QStringLiteral("cdsTBLOARECEITA"), QStringLiteral("select * from TBLOARECEITA ORDER BY CODIGO"))),
      cdstbReceitaDespesaAnt(dataset(QStringLiteral("cdstbReceitaDespesaAnt"),
                                     QStringLiteral("select * from TBRECEITAANTLOA order by codigo"))),
      cdsRecFor(dataset(QStringLiteral("cdsRecFor"), QStringLiteral("select * from TBRECFOR"))),
      cdsDespFor(dataset(QStringLiteral("cdsDespFor"), QStringLiteral("select * from TBDESPFOR"))),
      cdsTBLOADespesa_grupo(dataset(QStringLiteral("cdsTBLOADespesa_grupo"), loaDespesaGrupo())),
      cdsGroupNDesp(dataset(QStringLiteral("cdsGroupNDesp"), porColunas(QStringLiteral("NDESP")))),
      cdsGroupOrgaoNdesp(dataset(QStringLiteral("cdsGroupOrgaoNdesp"), porOrgao(QStringLiteral("ORGAO, NDESP")))),
      cdsGroupOrgao(dataset(QStringLiteral("cdsGroupOrgao"), porOrgao(QStringLiteral("ORGAO")))),
      cdsGroupEmpenho(dataset(QStringLiteral("cdsGroupEmpenho"), groupEmpenho())),
      cdsREL01Aux(dataset(QStringLiteral("cdsREL01Aux"), QStringLiteral("select * from TBREL01"))),
      cdsRAPFuncaoSubfuncaoSISTN(dataset(QStringLiteral("cdsRAPFuncaoSubfuncaoSISTN"), rapFuncaoSubfuncaoSISTN())),
      cdsDespesaSISTN(dataset(QStringLiteral("cdsDespesaSISTN"), despesaSISTN())),
      cdsGroupFuncaoSubFubcao(
          dataset(QStringLiteral("cdsGroupFuncaoSubFubcao"), porColunas(QStringLiteral("FUNCAO, SUBFUNCAO")))),
      cdsMacroObjetivo(dataset(QStringLiteral("cdsMacroObjetivo"), macroObjetivo())),
      cdsCMDProgAcao(
          dataset(QStringLiteral("cdsCMDProgAcao"),
                  QStringLiteral("select FUNCAO, SUBFUNCAO, PROGRAMA CODIGO, sum(VL_PROPOSTA) VL_PROPOSTA "
                                 "from TBLOADESPESAS group by FUNCAO, SUBFUNCAO, PROGRAMA order by 1, 2, 3"))),
      cdsCMDOrgaoNatDesp(dataset(QStringLiteral("cdsCMDOrgaoNatDesp"),
                                 QStringLiteral("select ORGAO, NDESP, sum(VL_LEIATUAL) VL_PROPOSTA from TBLOADESPESAS "
                                                "group by ORGAO, NDESP order by ORGAO, NDESP"))),
      cdsGrupoMatrizFP(dataset(QStringLiteral("cdsGrupoMatrizFP"), kSqlGrupoMatrizFP)),
      cdsGrupoLanContabilAux(dataset(QStringLiteral("cdsGrupoLanContabilAux"), grupoLanContabilAux())),
      cdsGrupoLanContabilSTR(dataset(
          QStringLiteral("cdsGrupoLanContabilSTR"),
          QStringLiteral("select distinct REFERENCIA CODIGOSTR from TBLANCONTABIL where MMAA <= ") + kDezembroBanco)),
      cdsTBNotas(dataset(QStringLiteral("cdsTBNotas"), QStringLiteral("select * from TBNOTAS"))),
      cdsTBReLContabilAux(
          dataset(QStringLiteral("cdsTBReLContabilAux"), QStringLiteral("select * from TBRel_Contabil"))),
      cdsMatrizSC(
          dataset(QStringLiteral("cdsMatrizSC"), QStringLiteral("select * from TBRel_Contabil where relatorio = 898"))),
      cdsPPADesp(dataset(QStringLiteral("cdsPPADesp"), kSqlPPADesp)),
      cdsTBLicitacao(dataset(QStringLiteral("cdsTBLicitacao"), kSqlTBLicitacao)),
      sqlConsultarValor(
          query(QStringLiteral("sqlConsultarValor"), QStringLiteral("select sum(valor) soma_valor from TbCaixa"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sConsulta_DespesaLoa(
          query(QStringLiteral("sConsulta_DespesaLoa"), QStringLiteral("select * from TBLOADESPESAS"))),
      sqlLimpar(query(QStringLiteral("sqlLimpar"), QStringLiteral("select * from TBREL01"))),
      sqlLiquidacaoEmp(query(QStringLiteral("sqlLiquidacaoEmp"), kSqlLiquidacaoEmp)),
      sqlAcao(query(QStringLiteral("sqlAcao"), QStringLiteral("select * from tbAcao"))),
      sqlConsultarPContas(
          query(QStringLiteral("sqlConsultarPContas"), QStringLiteral("select * from TBPContas order by codigo"))),
      sqlRelContabil_Assistente(
          query(QStringLiteral("sqlRelContabil_Assistente"), QStringLiteral("select * from TBRel_Contabil"))),
      sqlDecreto(query(QStringLiteral("sqlDecreto"),
                       QStringLiteral("select distinct %1 from TBDECRETO d order by %1").arg(chave("d"))))
{}

std::shared_ptr<TdmRelatorios> TdmRelatorios::criar()
{
    return db::sharedModule<TdmRelatorios>(DM().MDatabasePrincipal);
}

} // namespace tavrin
