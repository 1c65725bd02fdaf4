#include "shell/TdmRelFinanceiro.h"

#include "shell/CamposTabelas.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// Default: the budget-revenue entries of one month, by revenue code; the
// balance functions replace it.
const QString kSqlTBCaixa = QStringLiteral(R"(
select * from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 1 and MMAA = '012021' order by CODRECEITA)");

const QString kSqlConsultaDescReceita = QStringLiteral(R"(
select distinct l.CODIGO, p.CODIGO CONTA
  from TBLOARECEITA l join TBPCONTAS p on p.NREC = l.CODIGO
 order by l.CODIGO)");

const QString kSqlConsultaTBRestosAPG = QStringLiteral(R"(
select c.PARCELA, c.VL_EMP, c.DATAMOV, c.CODCONTA, c.TPLANCAMENTO, rp.*
  from TBRESTOSAPG rp join TBCAIXA c on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP)");

const QString kSqlConsultaEmpenho = QStringLiteral(R"(
select c.PARCELA, c.VL_EMP, c.DATAMOV, c.CODCONTA, c.TPLANCAMENTO, e.NEMP, e.VALOR, e.ORGAO, e.ACAO, e.NDESP, e.FONTE,
       e.SUBELEMENTO, e.HISTORICO, e.FORNECEDOR
  from TBEMPENHO e left join TBCAIXA c on c.NEMP = e.NEMP)");

QString pagamentosEmpenho(int tpLancamento)
{
    return QStringLiteral("select NEMP, sum(VL_EMP) SOMA from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = %1 "
                          "group by NEMP order by NEMP")
        .arg(tpLancamento);
}

QString pagamentosRP(int tpLancamento)
{
    return QStringLiteral("select ANO_RP, NEMP_RP, sum(VL_PG_RPP) VL_RPP, sum(VL_PG_RPNP) VL_RPNP from TBCAIXA "
                          "where RD = 2 and OE = 2 and NEMP_RP is not null and TPLANCAMENTO = %1 "
                          "group by ANO_RP, NEMP_RP order by ANO_RP, NEMP_RP")
        .arg(tpLancamento);
}

const QString kSqlRelRestosAPG = QStringLiteral(R"(
select r.*, f.NOME from TBRESTOSAPG r left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR order by r.ANO, r.NEMP)");

// The accounting chart's own balance columns keep their names; those of the
// chart account carry the suffix _1.
const QString kSqlJuntarCTPC = QStringLiteral(R"(
select c.*, p.CODIGO, p.DESCRICAO DESCPCONTAS, p.VANOD VANOD_1, p.VANOC VANOC_1, p.VALORANTD VALORANTD_1,
       p.VALORANTC VALORANTC_1, p.DEBITO DEBITO_1, p.CREDITO CREDITO_1
  from TBCONTABIL c left join TBPCONTAS p on p.CODCONTA = c.CODCONTA
 where c.VANOD <> 0 or c.VANOC <> 0 or c.VALORANTD <> 0 or c.VALORANTC <> 0 or c.DEBITO <> 0 or c.CREDITO <> 0
    or p.VANOD <> 0 or p.VANOC <> 0 or p.VALORANTD <> 0 or p.VALORANTC <> 0 or p.DEBITO <> 0 or p.CREDITO <> 0
 order by c.CODCONTA)");

const QString kSqlRelEmpAPagarAlfa = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.VALOR, f.NOME
  from TBEMPENHO e left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR order by f.NOME, e.DATA, e.NEMP)");

const QString kSqlImprimirPContas = QStringLiteral(R"(
select c.CODCONTA, c.DESCRICAO, p.CODIGO, p.DESCRICAO DESCPCONTAS, p.TIPOCONTA, p.TPESPECIAL, p.TRANSFERENCIA
  from TBCONTABIL c left join TBPCONTAS p on p.CODCONTA = c.CODCONTA order by c.CODCONTA, p.CODIGO)");

// Each table's columns once: the group's code and description, every
// liquidation column, the commitment's classification and value.
const QString kSqlGrupoFolhaEmpenho = QStringLiteral(R"(
select g.CODIGO CODIGO_GRUPO, g.DESCRICAO, g.UND_GESTORA, l.*, e.NEMP, e.FORNECEDOR, e.FUNCAO, e.SUBFUNCAO,
       e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.HISTORICO, e.VALOR VALOR_EMP, e.DATA DATA_EMP
  from TBGRUPOFOLHA g join TBLIQUIDACAO l on l.GRUPOFOLHA = g.CODIGO join TBEMPENHO e on e.NEMP = l.EMPENHO)");

const QString kSqlExibirEmp = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.NUMEROLICI, e.TPLICI, o.DESCR, f.NOME, e.HISTORICO,
       e.COMP_HISTORICO
  from TBEMPENHO e left join TBORGAO o on o.CODIGO = e.ORGAO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by e.DATA, e.NEMP)");

const QString kSqlDespesaFornecedor = QStringLiteral(R"(
select e.FORNECEDOR, f.NOME, f.TIPOCREDOR,
       (select sum(case c.TPLANCAMENTO when 1 then c.VL_EMP when 2 then -c.VL_EMP else 0 end)
          from TBCAIXA c join TBEMPENHO x on x.NEMP = c.NEMP
         where x.FORNECEDOR = e.FORNECEDOR and c.RD = 2 and c.OE = 1) VL_PAGO
  from (select distinct FORNECEDOR from TBEMPENHO) e left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 order by 4 desc nulls last, f.NOME)");

const QString kSqlExtratoConta = QStringLiteral(R"(
select p.CODIGO, p.DESCRICAO, p.CONTA, c.CODIGO CODIGO_1, c.CODCONTA, c.CHAVE, c.CHEQUE, c.DOC_DEBAUT, c.DATAMOV,
       c.HISTORICO, c.VALOR, c.FORNECEDOR, c.DOC, c.OE, c.RD, c.DC, c.TPLANCAMENTO, c.TIPO_LAN_REC
  from TBPCONTAS p join TBCAIXA c on (c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)
 where c.RD not in (0, 4) and c.RETENCAO = 'N'
 order by p.CODIGO, c.DATAMOV, c.CHEQUE, c.DOC)");

// The report writes the extra-budget account, the date range and the natures.
const QString kSqlRetencaoINSSOrgao = QStringLiteral(R"(
select e.ORGAO, o.DESCR, c.CODIGO, f.NOME, e.NDESP, c.HISTORICO, c.VALOR, c.DATAMOV, c.DOC_DEBAUT, c.DOC,
       c.TPLANCAMENTO, c.NEMP, c.CHEQUE, e.VALOR VALOREMP1, cast(0 as numeric(15,2)) VALOREMP2, e.ANOLOA ANOEMP,
       f.CPFCNPJ, f.TIPOCREDOR, c.VL_EMP, c.CODCONTA
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBORGAO o on o.CODIGO = e.ORGAO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where c.RD = 1 and c.OE = 2 and c.CHAVE = 0 and c.DATAMOV between '01/01/2021' and '12/31/2021'
   and e.NDESP in ('3190130000')
union all
select r.ORGAO, o.DESCR, c.CODIGO, f.NOME, r.NDESP, c.HISTORICO, c.VALOR, c.DATAMOV, c.DOC_DEBAUT, c.DOC,
       c.TPLANCAMENTO, c.NEMP_RP, c.CHEQUE, r.VALOR_RP_P, r.VALOR_RP_NP, r.ANO,
       f.CPFCNPJ, f.TIPOCREDOR, c.VL_EMP, c.CODCONTA
  from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
  left join TBORGAO o on o.CODIGO = r.ORGAO left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where c.RD = 1 and c.OE = 2 and c.CHAVE = 0 and c.DATAMOV between '01/01/2021' and '12/31/2021'
   and r.NDESP in ('3190130000'))");

} // namespace

TdmRelFinanceiro::TdmRelFinanceiro(db::Database& banco)
    : DataModule(QStringLiteral("dmRelFinanceiro"), banco),
      cdsTBCaixa(dataset(QStringLiteral("cdsTBCaixa"), kSqlTBCaixa)),
      cdsTBPContas(
          dataset(QStringLiteral("cdsTBPContas"), QStringLiteral("select * from TBPCONTAS order by codconta, codigo"))),
      cdsConsultaTBRestosAPG(dataset(QStringLiteral("cdsConsultaTBRestosAPG"), kSqlConsultaTBRestosAPG)),
      cdsRelRestosAPG(dataset(QStringLiteral("cdsRelRestosAPG"), kSqlRelRestosAPG)),
      cdsTBRestosAPg(
          dataset(QStringLiteral("cdsTBRestosAPg"), QStringLiteral("select * from TBRestosAPg order by NEMP, ANO"))),
      cdsGroupGenericoInt(dataset(QStringLiteral("cdsGroupGenericoInt"),
                                  QStringLiteral("select CODIGO, sum(VALOR) SOMA from TBCAIXA group by CODIGO"))),
      cdsGroupGenericoStr(
          dataset(QStringLiteral("cdsGroupGenericoStr"),
                  QStringLiteral("select CODRECEITA CODIGO, sum(VALOR) SOMA from TBCAIXA group by CODRECEITA"))),
      cdsTBEmpenho(dataset(QStringLiteral("cdsTBEmpenho"), QStringLiteral("select * from TBEmpenho"))),
      cdsTBSubElemento(dataset(QStringLiteral("cdsTBSubElemento"), QStringLiteral("select * from TbSubElemento"))),
      cdsTBEstornoEmp(dataset(QStringLiteral("cdsTBEstornoEmp"), QStringLiteral("select * from TBEstornoEmp"))),
      cdsTBLiquidacao(
          dataset(QStringLiteral("cdsTBLiquidacao"), QStringLiteral("select * from TBLiquidacao order by CODIGO"))),
      cdsTBEstornoLiq(
          dataset(QStringLiteral("cdsTBEstornoLiq"), QStringLiteral("select * from TBEstornoLiq order by CODIGO"))),
      cdsTBContabil(dataset(QStringLiteral("cdsTBContabil"), QStringLiteral("select * from TBCONTABIL"))),
      cdsConsultaDescReceita(dataset(QStringLiteral("cdsConsultaDescReceita"), kSqlConsultaDescReceita)),
      cdsTBDecreto(dataset(QStringLiteral("cdsTBDecreto"), QStringLiteral("select * from TBDecreto order by numero"))),
      cdsConsultaEmpenho(dataset(QStringLiteral("cdsConsultaEmpenho"), kSqlConsultaEmpenho)),
      cdsTBBens(dataset(QStringLiteral("cdsTBBens"), QStringLiteral("select * from TBBens order by codigo"))),
      cdsTBObras(dataset(QStringLiteral("cdsTBObras"), QStringLiteral("select * from TBObra order by numero"))),
      cdsGroupPGEmpenho(dataset(QStringLiteral("cdsGroupPGEmpenho"), pagamentosEmpenho(1))),
      cdsGroupEstPGEmpenho(dataset(QStringLiteral("cdsGroupEstPGEmpenho"), pagamentosEmpenho(2))),
      cdsGroupEstornoEmp(
          dataset(QStringLiteral("cdsGroupEstornoEmp"),
                  QStringLiteral("select EMPENHO NEMP, sum(VALOR) SOMA from TBESTORNOEMP where MMAA = '012021' "
                                 "group by EMPENHO order by EMPENHO"))),
      cdsTBLOAREL01(dataset(QStringLiteral("cdsTBLOAREL01"), QStringLiteral("select * from TBREL01"))),
      cdsJuntarCT_PC(dataset(QStringLiteral("cdsJuntarCT_PC"), kSqlJuntarCTPC)),
      cdsRelEmpAPagarAlfa(dataset(QStringLiteral("cdsRelEmpAPagarAlfa"), kSqlRelEmpAPagarAlfa)),
      cdsImprimirPContas(dataset(QStringLiteral("cdsImprimirPContas"), kSqlImprimirPContas)),
      cdsTBTPPago(dataset(QStringLiteral("cdsTBTPPago"), QStringLiteral("select * from TBTPPAGO order by pcontas"))),
      cdsGroupPGRap(dataset(QStringLiteral("cdsGroupPGRap"), pagamentosRP(1))),
      cdsGroupEstornoPGRap(dataset(QStringLiteral("cdsGroupEstornoPGRap"), pagamentosRP(2))),
      cdsGroupCancelaRap(dataset(QStringLiteral("cdsGroupCancelaRap"),
                                 QStringLiteral("select ANO, NEMP, LIQUIDADO, sum(VALOR) SOMA from TBCANCEL_RESTOS "
                                                "group by ANO, NEMP, LIQUIDADO order by ANO, NEMP"))),
      cdsGrupoFolhaEmpenho(dataset(QStringLiteral("cdsGrupoFolhaEmpenho"), kSqlGrupoFolhaEmpenho)),
      cdsExibirEmp(dataset(QStringLiteral("cdsExibirEmp"), kSqlExibirEmp)),
      cdsDespesaFornecedor(dataset(QStringLiteral("cdsDespesaFornecedor"), kSqlDespesaFornecedor)),
      cdsExtratoConta(dataset(QStringLiteral("cdsExtratoConta"), kSqlExtratoConta)),
      cdsRetencaoINSSOrgao(dataset(QStringLiteral("cdsRetencaoINSSOrgao"), kSqlRetencaoINSSOrgao)),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sqlConsultarValor(
          query(QStringLiteral("sqlConsultarValor"), QStringLiteral("select sum(valor) soma_valor from TbCaixa"))),
      sqlEstornoLiquidacao(query(QStringLiteral("sqlEstornoLiquidacao"), QStringLiteral("select * from tbEstornoLiq")))
{

    using T = db::FieldType;
    auto& rp = cdsConsultaTBRestosAPG;
    for (const db::FieldSpec& f : std::vector<db::FieldSpec>{{"PARCELA", T::Integer},
                                                             {"VL_EMP", T::Currency},
                                                             {"DATAMOV", T::Date},
                                                             {"CODCONTA", T::Integer},
                                                             {"TPLANCAMENTO", T::Integer}})
        rp.addField(QString::fromLatin1(f.name), f.type, f.size);
    db::declareFields(rp, CamposTBRestosAPG());
    DeclararValorRP(rp);
    db::declareFields(cdsRelRestosAPG, CamposTBRestosAPG());
    cdsRelRestosAPG.addField(QStringLiteral("NOME"), T::String, 80);
    DeclararValorRP(cdsRelRestosAPG);
    db::declareFields(cdsTBRestosAPg, CamposTBRestosAPG());
    DeclararValorRP(cdsTBRestosAPg);

    cdsGroupGenericoInt.addField(QStringLiteral("CODIGO"), T::Integer);
    cdsGroupGenericoInt.addField(QStringLiteral("SOMA"), T::Currency).setFormat(QStringLiteral("#,##0.00"));
    cdsGroupGenericoStr.addField(QStringLiteral("CODIGO"), T::String, 20);
    cdsGroupGenericoStr.addField(QStringLiteral("SOMA"), T::Currency).setFormat(QStringLiteral("#,##0.00"));

    // Reports call the sum helpers thousands of times with the same texts.
    sqlConsultarValor.setKeepPrepared(true);
}

std::shared_ptr<TdmRelFinanceiro> TdmRelFinanceiro::criar()
{
    return db::sharedModule<TdmRelFinanceiro>(DM().MDatabasePrincipal);
}

} // namespace tavrin
