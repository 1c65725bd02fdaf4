#include "shell/TdmAnoAnterior.h"

#include "core/Contexto.h"
#include "db/DbError.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

const QString kSqlGrupoMatrizFP = QStringLiteral(R"(
select TIPO, REFERENCIA1, DESC1,
       sum(VALOR01) VALOR01, sum(VALOR02) VALOR02, sum(VALOR03) VALOR03, sum(VALOR04) VALOR04,
       sum(VALOR05) VALOR05, sum(VALOR06) VALOR06, sum(VALOR07) VALOR07, sum(VALOR08) VALOR08,
       sum(VALOR09) VALOR09, sum(VALOR10) VALOR10
  from TBREL_CONTABIL
 where RELATORIO = 899
 group by TIPO, REFERENCIA1, DESC1
 order by REFERENCIA1)");

const QString kSqlGrupoLCAtivoNaoCirculante = QStringLiteral(R"(
select l.CONTABIL, l.UND_GESTORA,
       coalesce(sum(case when l.DC = 1 then l.VALOR end), 0) VL_DEB,
       coalesce(sum(case when l.DC = 2 then l.VALOR end), 0) VL_CRED
  from TBLANCONTABIL l
 where (l.CONTABIL starting with '12' or l.CONTABIL starting with '22')
   and not exists (select 1 from TBDIVIDACONSOLIDADA d where d.CONTABIL_PCASP = l.CONTABIL)
 group by l.CONTABIL, l.UND_GESTORA
 order by l.CONTABIL, l.UND_GESTORA)");

const QString kSqlRP = QStringLiteral(R"(
select r.NEMP, r.ANO,
       (select sum(l.VALOR) from TBLIQUIDACAO_RP l where l.EMPENHO = r.NEMP and l.ANO = r.ANO) VL_LIQUIDADO,
       (select sum(c.VALOR) from TBCANCEL_RESTOS c where c.NEMP = r.NEMP and c.ANO = r.ANO) VL_CANCELADO,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP_RP = r.NEMP and x.ANO_RP = r.ANO
           and x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = 1) VL_PAGO,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP_RP = r.NEMP and x.ANO_RP = r.ANO
           and x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = 2) VL_EST_PAG
  from TBRESTOSAPG r
 order by r.ANO, r.NEMP)");

const QString kSqlRPExercicioAnterior = QStringLiteral(R"(
select e.NEMP, e.ANOLOA, e.VALOR,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) VL_ANULADO,
       (select sum(l.VALOR) from TBLIQUIDACAO l where l.EMPENHO = e.NEMP) VL_LIQ,
       (select sum(el.VALOR) from TBESTORNOLIQ el where el.EMPENHO = e.NEMP) VL_ESTLIQ,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1
           and x.TPLANCAMENTO = 1) VL_PAGO,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1
           and x.TPLANCAMENTO = 2) VL_EST_PAG
  from TBEMPENHO e
 order by e.NEMP)");

// Previous-year expense per appropriation key and month of the movement.
// `m` is the movement table, `e` its commitment (the same row for commitments).
QString despesaAnterior(const QString& valor, const QString& de, const QString& condicao)
{
    return QStringLiteral(R"(
select e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, m.MMAA, %1
  from %2
 where %3
 group by e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, m.MMAA
 order by e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, m.MMAA)")
        .arg(valor, de, condicao);
}

const QString kSqlRecAnterior = QStringLiteral(R"(
select CODRECEITA, MMAA, TPPAGO, DETALHE_FT, UND_GESTORA, TIPO_LAN_REC,
       sum(case when TPLANCAMENTO in (1, 3) then VALOR else 0 end) VL_RECEITA,
       sum(case when TPLANCAMENTO = 2 then VALOR else 0 end) VL_ESTORNO
  from (select c.CODRECEITA, c.MMAA, c.TPPAGO, c.DETALHE_FT, c.TIPO_LAN_REC, c.TPLANCAMENTO, c.VALOR,
               (select first 1 o.UND_GESTORA from TBORGAO o where o.GRUPO_CONT = p.GRUPO_CONTA) UND_GESTORA
          from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
         where c.RD = 1 and c.OE = 1) r
 group by CODRECEITA, MMAA, TPPAGO, DETALHE_FT, UND_GESTORA, TIPO_LAN_REC
 order by CODRECEITA, MMAA, TPPAGO, DETALHE_FT, UND_GESTORA)");

// Opening rows carry the work group in TPLANCAMENTO and count once for each
// managing unit of that group (a group holds several órgãos of one unit);
// movements take the managing unit of their bank account's work group.
const QString kSqlMovimentoContasExtra = QStringLiteral(R"(
select CHAVE, MMAA, UND_GESTORA,
       sum(case when TIPO = 'DI' then VALOR else 0 end) DEBITO_INI,
       sum(case when TIPO = 'CI' then VALOR else 0 end) CREDITO_INI,
       sum(case when TIPO = 'D1' then VALOR else 0 end) DEBITO_MES,
       sum(case when TIPO = 'D2' then VALOR else 0 end) EST_DEBITO_MES,
       sum(case when TIPO = 'C1' then VALOR else 0 end) CREDITO_MES,
       sum(case when TIPO = 'C2' then VALOR else 0 end) EST_CREDITO_MES
  from (select c.CODCONTA CHAVE, c.MMAA, o.UND_GESTORA, 'DI' TIPO, c.VALOR
          from TBCAIXA c join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o
            on o.GRUPO_CONT = c.TPLANCAMENTO
         where c.RD = 0 and c.OE = 0
        union all
        select c.CHAVE, c.MMAA, o.UND_GESTORA, 'CI', c.VALOR
          from TBCAIXA c join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o
            on o.GRUPO_CONT = c.TPLANCAMENTO
         where c.RD = 0 and c.OE = 0
        union all
        select c.CHAVE, c.MMAA,
               (select first 1 o.UND_GESTORA from TBORGAO o where o.GRUPO_CONT = p.GRUPO_CONTA),
               case when c.RD = 2 then 'D' else 'C' end || c.TPLANCAMENTO, c.VALOR
          from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
         where c.OE = 2 and c.RD in (1, 2) and c.TPLANCAMENTO in (1, 2)) m
 where CHAVE in (select CODIGO from TBPCONTAS where EXTRAORC <> 0)
 group by CHAVE, MMAA, UND_GESTORA
 order by CHAVE, MMAA, UND_GESTORA)");

} // namespace

QString CaminhoBancoExercicio(const QString& conexaoAtual, int anoDestino)
{
    const QChar separador = conexaoAtual.right(11).startsWith(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    return conexaoAtual.left(conexaoAtual.size() - 15) + QString::number(anoDestino) + separador +
           QStringLiteral("DBKVEL.FDB");
}

TdmAnoAnterior::TdmAnoAnterior() : TdmAnoAnterior(std::make_unique<db::Database>())
{}

TdmAnoAnterior::TdmAnoAnterior(std::unique_ptr<db::Database> banco)
    : DataModule(QStringLiteral("dmAnoAnterior"), *banco),
      MDatabaseAnoAnterior(*banco),
      cdsGrupoMatrizFP(dataset(QStringLiteral("cdsGrupoMatrizFP"), kSqlGrupoMatrizFP)),
      cdsGrupoLCAtivoNaoCirculante(
          dataset(QStringLiteral("cdsGrupoLCAtivoNãoCirculante"), kSqlGrupoLCAtivoNaoCirculante)),
      cdsTBTPPago(dataset(QStringLiteral("cdsTBTPPago"), QStringLiteral("select * from TBTPPAGO order by pcontas"))),
      sqlTBLoaDespesas(dataset(QStringLiteral("sqlTBLoaDespesas"), QStringLiteral("select * from TBLOADESPESAS"))),
      sqlTBLoaReceita(dataset(QStringLiteral("sqlTBLoaReceita"), QStringLiteral("select * from TBLOARECEITA"))),
      sqlRP(dataset(QStringLiteral("sqlRP"), kSqlRP)),
      sqlRPExercicioAnterior(dataset(QStringLiteral("sqlRPExercicioAnterior"), kSqlRPExercicioAnterior)),
      sqlDespAnteriorEmp(
          dataset(QStringLiteral("sqlDespAnteriorEmp"),
                  despesaAnterior("sum(m.VALOR) VL_EMP", "TBEMPENHO m join TBEMPENHO e on e.NEMP = m.NEMP", "1 = 1"))),
      sqlDespAnteriorLiq(dataset(
          QStringLiteral("sqlDespAnteriorLiq"),
          despesaAnterior("sum(m.VALOR) VL_LIQ", "TBLIQUIDACAO m join TBEMPENHO e on e.NEMP = m.EMPENHO", "1 = 1"))),
      sqlDespAnteriorEstLiq(dataset(QStringLiteral("sqlDespAnteriorEstLiq"),
                                    despesaAnterior("sum(m.VALOR) VL_EST_LIQ",
                                                    "TBESTORNOLIQ m join TBEMPENHO e on e.NEMP = m.EMPENHO", "1 = 1"))),
      sqlDespAnteriorPag(
          dataset(QStringLiteral("sqlDespAnteriorPag"),
                  despesaAnterior("sum(m.VL_EMP) VL_PAG", "TBCAIXA m join TBEMPENHO e on e.NEMP = m.NEMP",
                                  "m.RD = 2 and m.OE = 1 and m.TPLANCAMENTO = 1"))),
      sqlDespAnteriorEstPag(
          dataset(QStringLiteral("sqlDespAnteriorEstPag"),
                  despesaAnterior("sum(m.VL_EMP) VL_EST_PAG", "TBCAIXA m join TBEMPENHO e on e.NEMP = m.NEMP",
                                  "m.RD = 2 and m.OE = 1 and m.TPLANCAMENTO = 2"))),
      sqlDespAnteriorAnuEmp(dataset(QStringLiteral("sqlDespAnteriorAnuEmp"),
                                    despesaAnterior("sum(m.VALOR) VL_ANU_EMP",
                                                    "TBESTORNOEMP m join TBEMPENHO e on e.NEMP = m.EMPENHO", "1 = 1"))),
      sqlRecAnterior(dataset(QStringLiteral("sqlRecAnterior"), kSqlRecAnterior)),
      sqlMovimentoContasExtra(dataset(QStringLiteral("sqlMovimentoContasExtra"), kSqlMovimentoContasExtra)),
      sqlReceita(dataset(QStringLiteral("sqlReceita"), QStringLiteral("select * from Receita"))),
      sqlDespesa(dataset(QStringLiteral("sqlDespesa"), QStringLiteral("select * from despesa"))),
      sqlNotas(dataset(QStringLiteral("sqlNotas"), QStringLiteral("select * from tbNotas"))),
      sqlPContas(dataset(QStringLiteral("sqlPContas"), QStringLiteral("select * from tbPContas"))),
      sqlRPGeral(dataset(QStringLiteral("sqlRPGeral"), QStringLiteral("select * from tbrestosapg"))),
      sqlEmpenho(dataset(QStringLiteral("sqlEmpenho"), QStringLiteral("select * from tbempenho"))),
      sqlTPPago(dataset(QStringLiteral("sqlTPPago"), QStringLiteral("select * from tbTPPago"))),
      sqlAcao(dataset(QStringLiteral("sqlAcao"), QStringLiteral("select * from tbAcao"))),
      sqlConciliacao(dataset(QStringLiteral("sqlConciliacao"), QStringLiteral("select * from tbConciliacao"))),
      sqlFornec(dataset(QStringLiteral("sqlFornec"), QStringLiteral("select * from tbFornec"))),
      sqlTBReceita(dataset(QStringLiteral("sqlTBReceita"), QStringLiteral("select * from tbReceita"))),
      sqlOrgao(dataset(QStringLiteral("sqlOrgao"), QStringLiteral("select * from tbOrgao"))),
      sqlPrograma(dataset(QStringLiteral("sqlPrograma"), QStringLiteral("select * from tbPrograma"))),
      sqlNDesp(dataset(QStringLiteral("sqlNDesp"), QStringLiteral("select * from tbNDesp"))),
      sqlMacroObj(dataset(QStringLiteral("sqlMacroObj"), QStringLiteral("select * from tbmacroobjetivo"))),
      sqlCaixa(dataset(QStringLiteral("sqlCaixa"), QStringLiteral("select * from tbCaixa"))),
      sqlLanContabil_ExercAnt(
          dataset(QStringLiteral("sqlLanContabil_ExercAnt"), QStringLiteral("select * from TbLancontabil"))),
      sqlObj_Prog(dataset(QStringLiteral("sqlObj_Prog"), QStringLiteral("select * from tbobjetivo_programa"))),
      sqlIndcador_Prog(
          dataset(QStringLiteral("sqlIndcador_Prog"), QStringLiteral("select * from tbindicadores_programa"))),
      sqlEixo_Integracao(
          dataset(QStringLiteral("sqlEixo_Integracao"), QStringLiteral("select * from tbEixo_integracao"))),
      sqlSoma(query(QStringLiteral("sqlSoma"), QStringLiteral("select sum(valor) soma from tbempenho"))),
      sqlConsultarValor(
          query(QStringLiteral("sqlConsultarValor"), QStringLiteral("select sum(valor) soma_valor from TbCaixa"))),
      sqlExec(query(QStringLiteral("sqlExec"))),
      sqlConsulta(query(QStringLiteral("sqlConsulta"))),
      banco_(std::move(banco))
{
    sqlConsultarValor.setKeepPrepared(true);
}

std::shared_ptr<TdmAnoAnterior> TdmAnoAnterior::criar()
{
    return db::sharedModule<TdmAnoAnterior>();
}

bool TdmAnoAnterior::conectar(const QString& conexaoAtual, int ano)
{
    MDatabaseAnoAnterior.disconnect();
    try {
        MDatabaseAnoAnterior.connect(CaminhoBancoExercicio(conexaoAtual, ano - 1));
        return true;
    } catch (const db::DbError&) {
        MDatabaseAnoAnterior.disconnect();
        return false;
    }
}

bool TdmAnoAnterior::conectar()
{
    return conectar(DM().MDatabasePrincipal.connection(), ctx().AnoExercicio.toInt());
}

} // namespace tavrin
