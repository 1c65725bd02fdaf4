/*
 * Holds the SQL of the consultation datasets and registers each text under its name while the
 * module is constructed. Many texts turn on TBCAIXA, where RD and OE pick the kind of movement:
 * rows with 2 and 1 are joined to a commitment by NEMP, rows with 2 and 2 point to a resto a pagar
 * by NEMP_RP and ANO_RP, and rows with 1 and 1 carry CODRECEITA. Annulments and reversals come as
 * sums of their own, not subtracted from the value beside them, so netting is left to the reader
 * of the dataset.
 */
#include "execution/TdmConsultas.h"

#include "shell/TDM.h"

namespace tavrin {

namespace {

// VL_ESTORNO is null, not zero, when the commitment has no annulment. With 1000 committed and
// annulments of 200 and 100, the row shows VALOR 1000 and VL_ESTORNO 300.
const QString kSqlExibirEmpConsultas = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.HISTORICO, e.COMP_HISTORICO, e.VALOR,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) VL_ESTORNO
  from TBEMPENHO e order by e.DATA, e.NEMP)");

const QString kSqlExibirCaixaEmp = QStringLiteral(R"(
select f.NOME, e.DATA DTEMP, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, o.DESCR DESCORGAO, c.*
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR left join TBORGAO o on o.CODIGO = e.ORGAO
 where c.RD = 2 and c.OE = 1)");

// Each coalesce matters because one null would make the whole difference null: 1000 less 100
// cancelled and 300 paid before gives 600. VL_CANCEL_RP is matched by number and year together and
// is not taken off VALOR.
const QString kSqlExibirEmpRP = QStringLiteral(R"(
select r.NEMP, r.ANO, r.DATA, r.ORGAO, r.ACAO, r.NDESP, r.FONTE, r.HISTORICO,
       coalesce(r.VALOR_EMP, 0) - coalesce(r.VALOR_CANC_ANT, 0) - coalesce(r.VALOR_PG_ANT, 0) VALOR,
       (select sum(x.VALOR) from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO) VL_CANCEL_RP
  from TBRESTOSAPG r order by r.ANO, r.NEMP)");

// cdsGroupPGRP asks for TPLANCAMENTO 1 and cdsGroupEstPGRP for 2, so each kind is summed in its
// own dataset and neither nets the other. Rows without NEMP_RP are left out, as they would
// otherwise be lumped together under a null number.
QString pagamentosRP(int tpLancamento)
{
    return QStringLiteral(R"(
select NEMP_RP, ANO_RP, sum(VL_EMP) SOMA from TBCAIXA
 where RD = 2 and OE = 2 and NEMP_RP is not null and TPLANCAMENTO = %1
 group by NEMP_RP, ANO_RP order by NEMP_RP, ANO_RP)")
        .arg(tpLancamento);
}

// One row per movement, with the commitment's VALOR repeated: 1000 paid as 400 and 600 gives two
// rows of VALOR 1000, so a total has to add up VL_EMP. A commitment without a movement does not
// appear.
const QString kSqlEmpTpServico = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.FORNECEDOR, e.VALOR, e.DATA, c.CODCONTA, c.TPPAGO, c.PARCELA,
       c.TPLANCAMENTO, c.DATAMOV, c.VL_EMP, f.NOME
  from TBEMPENHO e join TBCAIXA c on c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by e.NEMP)");

const QString kSqlExibirEmpenho = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.TPSERVICO, e.VALOR, e.FORNECEDOR, e.NUMEROLICI, e.TPLICI, f.NOME
  from TBEMPENHO e left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR order by e.DATA, e.NEMP)");

// The RD and OE tests stand in the join, not in a where, so a commitment without payments still
// comes out, with null payment columns. In a where they would drop it.
const QString kSqlDespFornecedor = QStringLiteral(R"(
select f.NOME, e.NEMP, e.ANOLOA ANO, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.DATA, e.NUMEROLICI, c.CODCONTA,
       c.VL_EMP, c.PARCELA, c.TPLANCAMENTO, c.DATAMOV, c.NUMERONF
  from TBEMPENHO e left join TBCAIXA c on c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by e.NEMP)");

// The resource descriptions come from TBFONTE (the latest edition of each code).
QString groupOFNd(bool acumulado)
{
    // The sums are grouped first and the resource described afterwards, because a plain join to
    // TBFONTE would repeat each movement once per edition: 500 with three editions would sum to
    // 1500. With acumulado the account's description enters both the inner select and its group
    // by, as a selected column that is not aggregated must be grouped.
    return QStringLiteral(R"(
select g.ORGAO, g.DESCR, g.NDESP, g.DESCR_1, g.FONTE,
       (select first 1 ft.DESCR from TBFONTE ft where ft.CODIGO = g.FONTE order by ft.VERSAO desc) DESCR_2,
       g.CODCONTA%1, g.TPLANCAMENTO, g.SOMA
  from (select e.ORGAO, o.DESCR, e.NDESP, n.DESCR DESCR_1, e.FONTE, c.CODCONTA%2, c.TPLANCAMENTO, sum(c.VL_EMP) SOMA
          from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
          left join TBORGAO o on o.CODIGO = e.ORGAO left join TBNDESP n on n.CODIGO = e.NDESP
          left join TBPCONTAS p on p.CODIGO = c.CODCONTA
         where c.RD = 2 and c.OE = 1
         group by e.ORGAO, o.DESCR, e.NDESP, n.DESCR, e.FONTE, c.CODCONTA%2, c.TPLANCAMENTO) g
 order by g.ORGAO, g.NDESP, g.FONTE, g.CODCONTA)")
        .arg(acumulado ? QStringLiteral(", g.DESCRICAO") : QString(),
             acumulado ? QStringLiteral(", p.DESCRICAO") : QString());
}

const QString kSqlEmpEst = QStringLiteral(R"(
select e.NEMP, e.ORGAO, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.VALOR,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) VL_ESTORNADO
  from TBEMPENHO e left join TBORGAO o on o.CODIGO = e.ORGAO order by e.ORGAO, e.NEMP)");

const QString kSqlRavoVavaRO = QStringLiteral(R"(
select c.CODRECEITA, c.TPLANCAMENTO, c.MMAA, p.BANCO, p.AGENCIA, p.CONTA, sum(c.VALOR)
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.RD = 1 and c.OE = 1 and c.MMAA = '012021'
 group by c.CODRECEITA, c.TPLANCAMENTO, c.MMAA, p.BANCO, p.AGENCIA, p.CONTA)");

const QString kSqlCaixaEmpenho = QStringLiteral(R"(
select c.*, e.*, f.NOME
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.RD in (1, 2, 3) and c.OE in (1, 2, 3)
 order by c.DATAMOV, c.NEMP)");

// Lists receipts whose CODRECEITA disagrees with the NREC of the account in CHAVE. Unlike an
// ordinary inequality, the comparison also catches a null on one side; two nulls count as equal.
const QString kSqlConsultaRecCaixa = QStringLiteral(R"(
select c.CODIGO, c.CHAVE, c.CODRECEITA, c.VALOR, c.MMAA, p.NREC
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.OE = 1 and c.CODRECEITA is distinct from p.NREC)");

} // namespace

// The members are references, so each must be bound here, and C++ binds them in the order the
// class declares them. cdsConsultaTotalDec compares lei with a single-value subquery, so tbLeis
// may hold at most one row of tipo 0, or the database refuses the query.
TdmConsultas::TdmConsultas(db::Database& banco)
    : DataModule(QStringLiteral("dmConsultas"), banco),
      cdsPesquisaGeral(dataset(QStringLiteral("cdsPesquisaGeral"),
                               QStringLiteral("select codigo, conta, descricao from tbPContas order by codigo"))),
      cdsExibirCaixaRec(dataset(QStringLiteral("cdsExibirCaixaRec"), QStringLiteral("select * from tbCaixa"))),
      cdsExibirCaixaDesp(dataset(QStringLiteral("cdsExibirCaixaDesp"), QStringLiteral("select * from tbCaixa"))),
      cdsExibirEmp(dataset(QStringLiteral("cdsExibirEmp"), kSqlExibirEmpConsultas)),
      cdsExibirCaixaEmp(dataset(QStringLiteral("cdsExibirCaixaEmp"), kSqlExibirCaixaEmp)),
      cdsExibirEmpRP(dataset(QStringLiteral("cdsExibirEmpRP"), kSqlExibirEmpRP)),
      cdsGroupEstPGRP(dataset(QStringLiteral("cdsGroupEstPGRP"), pagamentosRP(2))),
      cdsGroupPGRP(dataset(QStringLiteral("cdsGroupPGRP"), pagamentosRP(1))),
      cdsEmpTpServico(dataset(QStringLiteral("cdsEmpTpServico"), kSqlEmpTpServico)),
      cdsExibirEmpenho(dataset(QStringLiteral("cdsExibirEmpenho"), kSqlExibirEmpenho)),
      cdsTipoDespesaFornecedor(
          dataset(QStringLiteral("cdsTipoDespesaFornecedor"),
                  QStringLiteral("select fornecedor, ndesp, tpservico, sum (valor) soma from tbempenho "
                                 "group by fornecedor, ndesp, tpservico"))),
      cdsConsultaTotalDec(
          dataset(QStringLiteral("cdsConsultaTotalDec"),
                  QStringLiteral("select sum(valor_ad) valor_ad, sum(valor_sf) valor_sf from tbdecreto "
                                 "where tipo = 'S' and lei = (select numero from tbLeis where tipo = 0)"))),
      cdsDespFornecedor(dataset(QStringLiteral("cdsDespFornecedor"), kSqlDespFornecedor)),
      cdsGroupOFNd(dataset(QStringLiteral("cdsGroupOFNd"), groupOFNd(false))),
      cdsGroupOFNdAcum(dataset(QStringLiteral("cdsGroupOFNdAcum"), groupOFNd(true))),
      cdsEmpEst(dataset(QStringLiteral("cdsEmpEst"), kSqlEmpEst)),
      cdsRavoVavaRO(dataset(QStringLiteral("cdsRavoVavaRO"), kSqlRavoVavaRO)),
      cdsRavoVavaEXTRA(
          dataset(QStringLiteral("cdsRavoVavaEXTRA"),
                  QStringLiteral("select distinct referencia1, tipo, desc0, desc1, desc2, desc3 from tbrel01 "
                                 "where rel = '899'"))),
      cdsExibirLiq(
          dataset(QStringLiteral("cdsExibirLiq"),
                  QStringLiteral("select l.*, (select sum(valor) from tbestornoliq where liquidacao = l.codigo) "
                                 "vl_est_liq from tbLiquidacao l"))),
      SQLCaixaEmpenho(query(QStringLiteral("SQLCaixaEmpenho"), kSqlCaixaEmpenho)),
      sqlConsultaRecCaixa(query(QStringLiteral("sqlConsultaRecCaixa"), kSqlConsultaRecCaixa))
{}

std::shared_ptr<TdmConsultas> TdmConsultas::criar()
{
    return db::sharedModule<TdmConsultas>(DM().MDatabasePrincipal);
}

} // namespace tavrin
