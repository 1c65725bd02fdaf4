#include "treasury/TdmFinanceiroAux.h"

#include "core/Currency.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// Retention receipts of commitments; the form adds the extra-budget account
// and the month bound.
const QString kSqlExibirRetencaoEmp = QStringLiteral(R"(
select c.NEMP, c.PARCELA, c.CHAVE, c.MMAA, c.DOC,
       (select sum(x.VALOR) from TBCAIXA x where x.CHAVE = c.CHAVE and x.PARCELA is not distinct from c.PARCELA and x.NEMP = c.NEMP
           and x.RD = 1 and x.OE = 2 and x.TPLANCAMENTO = 1) VLREC,
       (select sum(x.VALOR) from TBCAIXA x where x.CHAVE = c.CHAVE and x.PARCELA is not distinct from c.PARCELA and x.NEMP = c.NEMP
           and x.RD = 1 and x.OE = 2 and x.TPLANCAMENTO = 2) VLESTREC,
       (select sum(x.VALOR) from TBCAIXA x where x.CHAVE = c.CHAVE and x.PARCELA is not distinct from c.PARCELA and x.NEMP = c.NEMP
           and x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = 1) VLDESP,
       (select sum(x.VALOR) from TBCAIXA x where x.CHAVE = c.CHAVE and x.PARCELA is not distinct from c.PARCELA and x.NEMP = c.NEMP
           and x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO = 2) VLESTDESP
  from TBCAIXA c
 where c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP is not null
 order by c.NEMP, c.PARCELA)");

const QString kSqlTransfRecebidaConcedida = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP, p.DESCRICAO, c.CODCONTA, c.CHAVE, c.HISTORICO, c.DATAMOV,
       c.CODIGO CONTROLE, c.TPLANCAMENTO, c.VALOR
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.RD = 3 and c.MMAA = '012021'
   and p.CONTABIL_PCASP > '300000000' and p.CONTABIL_PCASP < '500000000'
union all
select p.CODIGO, p.CONTABIL_PCASP, p.DESCRICAO, c.CODCONTA, c.CHAVE, c.HISTORICO, c.DATAMOV,
       c.CODIGO CONTROLE, c.TPLANCAMENTO, c.VALOR
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 3 and c.MMAA = '012021'
   and p.CONTABIL_PCASP > '300000000' and p.CONTABIL_PCASP < '500000000'
 order by 2, 7)");

// Opening balance (1, 1), the month's movements (2, DC) and the closing
// balance (3, 3) of every journal account with its MSC fields.
const QString kSqlMSC = QStringLiteral(R"(
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES,
       1 MYCOLUMN12, 1 MYCOLUMN13, sum(case when DC = 1 then VALOR else -VALOR end) VALOR
  from TBLANCONTABIL where MMAA < '012021'
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES
union all
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES,
       2, DC, sum(VALOR)
  from TBLANCONTABIL where MMAA = '012021'
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, TPMOVIMENTO, DC
union all
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES,
       3, 3, sum(case when DC = 1 then VALOR else -VALOR end)
  from TBLANCONTABIL where MMAA <= '012021'
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES
 order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)");

QString extraPorFonte(bool comConta)
{
    return QStringLiteral(R"(
select p.CODIGO CODIGO_CONTA, p.DESCRICAO%1,
       (select first 1 f.DESCR from TBFONTE f where f.CODIGO = c.TPPAGO order by f.VERSAO desc) DESCR,
       c.*
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where p.EXTRAORC > 0 and exists (select 1 from TBFONTE f where f.CODIGO = c.TPPAGO))")
        .arg(comConta ? QStringLiteral(", p.CONTA") : QString());
}

} // namespace

TdmFinanceiroAux::TdmFinanceiroAux(db::Database& banco)
    : DataModule(QStringLiteral("dmFinanceiroAux"), banco),
      cdsExibirRetencaoEmp(dataset(QStringLiteral("cdsExibirRetencaoEmp"), kSqlExibirRetencaoEmp)),
      cdsTransfRecebidaConcedida(dataset(QStringLiteral("cdsTransfRecebidaConcedida"), kSqlTransfRecebidaConcedida)),
      cdsTBConfConciliacao(
          dataset(QStringLiteral("cdsTBConfConciliacao"), QStringLiteral("select * from tbConfConciliacao"))),
      cdsMSC(dataset(QStringLiteral("cdsMSC"), kSqlMSC)),
      cdsTBReservaOrc(dataset(QStringLiteral("cdsTBReservaOrc"), QStringLiteral("select * from tbReservaOrc"))),
      cdsTBReservaOrcAux(dataset(QStringLiteral("cdsTBReservaOrcAux"), QStringLiteral("select * from tbReservaOrc"))),
      cdsRecDesp_Extra_Fonte(dataset(QStringLiteral("cdsRecDesp_Extra_Fonte"), extraPorFonte(false))),
      cdsRecExtraContaFonte(dataset(QStringLiteral("cdsRecExtraContaFonte"), extraPorFonte(true)))
{
    using T = db::FieldType;
    auto& r = cdsExibirRetencaoEmp;
    r.addField(QStringLiteral("NEMP"), T::Integer);
    r.addField(QStringLiteral("PARCELA"), T::Integer);
    r.addField(QStringLiteral("CHAVE"), T::Integer);
    r.addField(QStringLiteral("MMAA"), T::String, 6);
    r.addField(QStringLiteral("DOC"), T::String, 40);
    for (const char* v : {"VLREC", "VLESTREC", "VLDESP", "VLESTDESP"})
        r.addField(QString::fromLatin1(v), T::Currency).setFormat(QStringLiteral("#,##0.00"));
    r.addCalculatedField(QStringLiteral("VALOR"), T::Currency)
        .setLabel(QStringLiteral("Valor a Recolher R$"))
        .setFormat(QStringLiteral("#,##0.00"));
    r.addCalculatedField(QStringLiteral("SELECIONADO"), T::String, 1)
        .setLabel(QStringLiteral("Selecionado"))
        .setCheckBox();
    r.onCalcFields = [](db::Dataset& d) {
        auto v = [&d](const char* c) { return d.value(QString::fromLatin1(c)).asCurrency(); };
        d.setValue(QStringLiteral("VALOR"), (v("VLREC") - v("VLESTREC")) - (v("VLDESP") - v("VLESTDESP")));
    };
    r.setFilter([](const db::Dataset& d) { return !d.value(QStringLiteral("VALOR")).asCurrency().isZero(); });
}

std::shared_ptr<TdmFinanceiroAux> TdmFinanceiroAux::criar()
{
    return db::sharedModule<TdmFinanceiroAux>(DM().MDatabasePrincipal);
}

} // namespace tavrin
