/*
 * Defines the datasets behind the fiscal reports: some are plain reads of a table, others are
 * totals worked out in SQL. The constructor registers each with its query, then describes the
 * fields of the previous year's revenue, ties it to the revenue register for descriptions, and
 * publishes the parameter dataset through DefinirParametrosFiscais. That pointer is state shared
 * beyond this module, so the destructor withdraws it. Code that needs the module on the main
 * database gets it from criar.
 */
#include "fiscal/TdmRREOeRGF.h"

#include "registries/TDMCadastro.h"
#include "shell/ConsultasValor.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// Takes the description from the highest VERSAO when a code has several. The "first 1" also keeps
// the subquery to one row, which a subquery used as a column requires; a code without a match
// gives a null DESCR. %1 is the column of the outer query.
const QString kDescricaoReceita =
    QStringLiteral("(select first 1 t.DESCR from TBRECEITA t where t.CODIGO = %1 order by t.VERSAO desc)");

// The sum is made in the inner select, so the description is looked up once per total and does not
// have to enter the group by.
QString recAnterior()
{
    return QStringLiteral(R"(
select RECEITA, %1 DESCR, MMAA, VALOR
  from (select RECEITA, MMAA, sum(VALOR) VALOR from TBRECEITAEXERCANT group by RECEITA, MMAA)
 order by RECEITA, MMAA)")
        .arg(kDescricaoReceita.arg(QStringLiteral("RECEITA")));
}

// Totals stay apart by TPLANCAMENTO and TIPO_LAN_REC, so one revenue code and month can come back
// as several rows; a reader that wants a single figure has to combine them.
QString recAtual()
{
    return QStringLiteral(R"(
select CODRECEITA, %1 DESCR, MMAA, TPLANCAMENTO, TIPO_LAN_REC, VALOR
  from (select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR) VALOR
          from TBCAIXA where RD = 1 and OE = 1 group by CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC)
 order by CODRECEITA, MMAA)")
        .arg(kDescricaoReceita.arg(QStringLiteral("CODRECEITA")));
}

// Personnel: nature with second digit 1, outside the elements of benefits
// and indemnities.
const QString kFiltroPessoal = QStringLiteral("substring(NDESP from 2 for 1) = '1' and substring(NDESP from 5 for 2) "
                                              "not in ('01', '03', '34', '08', '09', '91', '92', '94')");

// Payments and cancellations are summed in subqueries per commitment, not joined, so each
// commitment's VALOR counts once. With a commitment of 1000 paid in 300 and 200, the result is
// 1000 and 500; a join would count the commitment twice, as 2000. Payment reversals come in their
// own column and are not deducted, and CAN_INSUF is already part of CAN, so the two must not be
// added. A source with no matching entries gives null, not zero. The restos query below has the
// same shape but matches on number and year together.
const QString kSqlGroupEmpFonte = QStringLiteral(R"(
select FONTE, sum(VALOR) VL_EMP, sum(PG) VL_PGEMP, sum(PG_EST) VL_PGEMP_EST, sum(CAN) VL_CANEMP,
       sum(CAN_INSUF) VL_CANEMP_INSUF_SD
  from (select e.FONTE, e.VALOR,
               (select sum(c.VL_EMP) from TBCAIXA c where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1) PG,
               (select sum(c.VL_EMP) from TBCAIXA c where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 2) PG_EST,
               (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) CAN,
               (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP and a.LIQUIDADO = 'N'
                   and a.TIPO_MOTIVO = 1) CAN_INSUF
          from TBEMPENHO e)
 group by FONTE order by FONTE)");

// TBRESTOSAPG has no VALOR column: the inscribed value is VALOR_EMP.
const QString kSqlGroupRPporFonte = QStringLiteral(R"(
select FONTE, sum(VALOR_EMP) VL_RP, sum(PG) VL_PGRP, sum(PG_EST) VL_PGRP_EST, sum(CAN) VL_CANRP
  from (select r.FONTE, r.VALOR_EMP,
               (select sum(c.VL_EMP) from TBCAIXA c where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2
                   and c.TPLANCAMENTO = 1) PG,
               (select sum(c.VL_EMP) from TBCAIXA c where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2
                   and c.TPLANCAMENTO = 2) PG_EST,
               (select sum(x.VALOR) from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO) CAN
          from TBRESTOSAPG r)
 group by FONTE order by FONTE)");

} // namespace

// The two personnel totals share kFiltroPessoal so that both years count the same natures:
// 3190110000 enters (second digit 1, element 11), 3190010000 is left out by its element 01, and
// 3390300000 by its second digit. In the current year's total each column has its own coalesce,
// because 100 plus null is null and the sum would drop the 100. Totals without a group by return
// one row even when nothing matches, with a null value. The subqueries on TBNOTAS and
// TBINFOR_REORGF are compared with "=", so each must yield at most one row.
TdmRREOeRGF::TdmRREOeRGF(db::Database& banco)
    : DataModule(QStringLiteral("dmRREOeRGF"), banco),
      cdsTBReceitaExercAnt(dataset(QStringLiteral("cdsTBReceitaExercAnt"),
                                   QStringLiteral("select * from TBRECEITAEXERCANT order by Receita"))),
      cdsTBDespesaExercAnt(
          dataset(QStringLiteral("cdsTBDespesaExercAnt"), QStringLiteral("select * from TBDESPESAEXERCANT"))),
      cdsTBinfo_reorgf(dataset(QStringLiteral("cdsTBinfo_reorgf"), QStringLiteral("select * from TBINFOR_REORGF"))),
      cdsUnidadeRpps(dataset(
          QStringLiteral("cdsUnidadeRpps"),
          QStringLiteral(
              "Select und_gestora, grupo_cont from TBORGAO where codigo = (select orgaorpps from TBINFOR_REORGF)"))),
      cdsTBRecAnterior(dataset(QStringLiteral("cdsTBRecAnterior"), recAnterior())),
      cdsTBRecAtual(dataset(QStringLiteral("cdsTBRecAtual"), recAtual())),
      cdsTbVlPorNivel(dataset(QStringLiteral("cdsTbVlPorNivel"),
                              QStringLiteral("select MMAA, sum(VALOR) VALORSOMADO from TBRECEITAEXERCANT "
                                             "where RECEITA starting with '11' group by MMAA order by MMAA"))),
      cdsValorAgrupadoRec(dataset(QStringLiteral("cdsValorAgrupadoRec"),
                                  QStringLiteral("select sum(VALOR) VALORSOMADO from TBRECEITAEXERCANT "
                                                 "where RECEITA = '1112500000' and MMAA <= '122020'"))),
      cdsValorAgrupadoDesp(
          dataset(QStringLiteral("cdsValorAgrupadoDesp"),
                  QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                                 "sum(VALOR) VALORSOMADO from TBDESPESAEXERCANT where MMAA <= '122020' "
                                 "group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"))),
      cdsGroupDespesaPessoal(
          dataset(QStringLiteral("cdsGroupDespesaPessoal"),
                  QStringLiteral("select sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) VLEMP, "
                                 "sum(coalesce(VL_LIQEMPMES, 0) + coalesce(VL_LIQEMPATEMES, 0)) VLLIQ "
                                 "from TBLOADESPESAS where ANOLOA = (select AA from TBNOTAS) and ") +
                      kFiltroPessoal)),
      cdsGroupDespPessoalExerAnt(
          dataset(QStringLiteral("cdsGroupDespPessoalExerAnt"),
                  QStringLiteral("select sum(VALOR) VALOR from TBDESPESAEXERCANT where ") + kFiltroPessoal)),
      cdsSomaValor(dataset(
          QStringLiteral("cdsSomaValor"),
          QStringLiteral("select sum(VALOR) VALORSOMADO from TBRECEITAEXERCANT where RECEITA starting with '11'"))),
      cdsGroupEmpFonte(dataset(QStringLiteral("cdsGroupEmpFonte"), kSqlGroupEmpFonte)),
      cdsGroupRPporFonte(dataset(QStringLiteral("cdsGroupRPporFonte"), kSqlGroupRPporFonte)),
      cdsTBExeucaoRP(dataset(QStringLiteral("cdsTBExeucaoRP"),
                             QStringLiteral("select * from tbexecucao_rp_ASPS order by exercicio desc"))),
      cadastro_(db::sharedModule<TDMCadastro>(banco))
{

    using T = db::FieldType;
    auto& r = cdsTBReceitaExercAnt;
    // Sizes are given for the text fields only; the currency and integer ones keep FieldSpec's
    // default.
    for (const db::FieldSpec& f : std::vector<db::FieldSpec>{{"RECEITA", T::String, 10},
                                                             {"VALOR", T::Currency},
                                                             {"MMAA", T::String, 6},
                                                             {"UND_GESTORA", T::String, 6},
                                                             {"FONTE", T::FixedChar, 3},
                                                             {"VERSAO_REC", T::Integer},
                                                             {"TIPO_LAN_REC", T::Integer},
                                                             {"DETALHE_FT", T::String, 4}})
        r.addField(QString::fromLatin1(f.name), f.type, f.size);
    // Comes after the loop because the field has to exist before it is looked up by name. The
    // format groups thousands and shows two decimals.
    r.field(QStringLiteral("VALOR")).setFormat(QStringLiteral("#,##0.00"));
    // cadastro_ is already set here, since the initialisers run before this body. The match is on
    // CODIGO alone, without the choice of the highest VERSAO that kDescricaoReceita makes in SQL.
    r.addLookupField(QStringLiteral("Descrição"), T::String, cadastro_->cdsTBReceita, QStringLiteral("RECEITA"),
                     QStringLiteral("CODIGO"), QStringLiteral("DESCR"), 72);
    // The sums of scope 3 read the pension-fund órgão from this row while it is open.
    DefinirParametrosFiscais(&cdsTBinfo_reorgf);
}

TdmRREOeRGF::~TdmRREOeRGF()
{
    // Clears the pointer only if it is still this module's: a second instance built later will
    // have put its own dataset there, and that one must stay. Without the reset, the pointer would
    // outlive the module it leads into.
    if (ParametrosFiscais() == &cdsTBinfo_reorgf)
        DefinirParametrosFiscais(nullptr);
}

std::shared_ptr<TdmRREOeRGF> TdmRREOeRGF::criar()
{
    // The datasets are reached through references held in the module, so the caller keeps the
    // returned pointer for as long as it uses them.
    return db::sharedModule<TdmRREOeRGF>(DM().MDatabasePrincipal);
}

} // namespace tavrin
