/*
 * Sums the credit-operation revenue and the capital expense of the budget year and derives the
 * golden-rule results from them. An edition record chosen by year decides which expense groups are
 * summed, which month bounds the reallocations, whether liquidated and paid amounts are read, and
 * the sign of the results. The calculation fills one value object, counting its statements on the
 * way, and the three result methods then work from that object alone, without further queries.
 * They read the entry of group "4", so the calculation has to come first.
 */
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"

#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"

namespace tavrin {

namespace {

// Forecast of the credit operations: the law rows net of their deductions.
const QString kSqlPrevisaoAnexoIX = QStringLiteral(R"(
select sum(case when TIPO_LANC = 1 then VL_LEIATUAL when TIPO_LANC > 1 then -VL_LEIATUAL end) soma_valor
  from TBLOARECEITA
 where ANOLOA = :ano and CODIGO starting with '21')");

// Realised: entries of revenue and reversals of deductions add, reversals of
// revenue and entries of deductions subtract.
const QString kSqlRealizadaAnexoIX = QStringLiteral(R"(
select sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR
                when (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) then -VALOR
           end) soma_valor
  from TBCAIXA
 where RD = 1 and OE = 1 and CODRECEITA starting with '21' and MMAA <= :limite)");

// The group is matched as a prefix, so "4" already contains what "44", "45" and "46" select;
// adding the groups together would count the same expense twice.
const QString kSqlDotacaoLei = QStringLiteral(R"(
select sum(VL_LEIATUAL) soma_valor from TBLOADESPESAS where ANOLOA = :ano and NDESP starting with :grupo)");

// Type 'A' subtracts and every other type adds.
const QString kSqlDecretos = QStringLiteral(R"(
select sum(case when TIPO = 'A' then -VALOR else VALOR end) soma_valor
  from TBDECRETO
 where NDESP starting with :grupo and MMAA <= :limite)");

// Here 'S' adds and 'A' subtracts; another type gives null, which the sum skips.
const QString kSqlRemanejamentos = QStringLiteral(R"(
select sum(case when TIPO = 'S' then VALOR when TIPO = 'A' then -VALOR end) soma_valor
  from TBREMANEJAMENTO
 where NDESP starting with :grupo and MMAA <= :limite)");

// The commitments of the group up to the limit, and what refers to them.
const QString kEmpenhosGrupo =
    QStringLiteral("select NEMP from TBEMPENHO where MMAA <= :limite and NDESP starting with :grupo");

// A reversal counts only when it falls within the limit and its commitment is in the group's own
// list.
const QString kSqlEmpenhado = QStringLiteral(R"(
select sum(VALOR) soma_valor from (
  select VALOR from TBEMPENHO where MMAA <= :limite and NDESP starting with :grupo
  union all
  select -VALOR from TBESTORNOEMP where MMAA <= :limite and EMPENHO in (%1)))")
                                  .arg(kEmpenhosGrupo);

// Both halves use the same commitment list: arg() replaces each occurrence of %1.
const QString kSqlLiquidado = QStringLiteral(R"(
select sum(VALOR) soma_valor from (
  select VALOR from TBLIQUIDACAO where MMAA <= :limite and EMPENHO in (%1)
  union all
  select -VALOR from TBESTORNOLIQ where MMAA <= :limite and EMPENHO in (%1)))")
                                  .arg(kEmpenhosGrupo);

// Two bounds apply: the payment month stops at :competencia, the month of the commitment paid at
// :limite.
const QString kSqlPago = QStringLiteral(R"(
select sum(case when TPLANCAMENTO = 1 then VL_EMP when TPLANCAMENTO = 2 then -VL_EMP end) soma_valor
  from TBCAIXA
 where MMAA <= :competencia and RD = 2 and OE = 1 and NEMP in (%1))")
                             .arg(kEmpenhosGrupo);

} // namespace

EntradaAnexosIXeXI entradaAnexosIXeXI(const ContextoAnexo& c, const QString& anoExercicio)
{
    return {anoExercicio.isEmpty() ? c.ano : anoExercicio, c.parametros.texto(QStringLiteral("AN_FIM")),
            c.parametros.texto(QStringLiteral("BM_FIM")), c.competencia};
}

const std::vector<EdicaoAnexoIX>& edicoesAnexoIX()
{
    static const std::vector<EdicaoAnexoIX> edicoes{
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital"), {QStringLiteral("4")}, true, true, true},
        {QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"),
         {QStringLiteral("4"), QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46")},
         false,
         false,
         false},
    };
    return edicoes;
}

const EdicaoAnexoIX& edicaoAnexoIX(const QString& ano)
{
    return ano == u"2018" ? edicoesAnexoIX()[0] : edicoesAnexoIX()[1];
}

// With forecast 100 and appropriation 150 the result is -50 as revenue minus expense and 50 the
// other way round.
Currency ValoresAnexoIX::resultadoPrevisto(const EdicaoAnexoIX& e) const
{
    const Currency r = previsao - capital().dotacao;
    return e.receitaMenosDespesa ? r : -r;
}

Currency ValoresAnexoIX::resultadoRealizado(const EdicaoAnexoIX& e) const
{
    const Currency r = realizada - capital().empenhado;
    return e.receitaMenosDespesa ? r : -r;
}

// Equals the forecast result less the realised one, since (a - b) - (d - e) = (a - d) - (b - e).
Currency ValoresAnexoIX::resultadoSaldo(const EdicaoAnexoIX& e) const
{
    const Currency r = (previsao - realizada) - (capital().dotacao - capital().empenhado);
    return e.receitaMenosDespesa ? r : -r;
}

ValoresAnexoIX calcularAnexoIX(db::Database& banco, const EdicaoAnexoIX& e, const EntradaAnexosIXeXI& entrada)
{
    // Not used by name below, but it must stay in scope until the last sum, because the queries
    // run through this module.
    const auto financeiro = db::sharedModule<TdmRelFinanceiro>(banco);
    ValoresAnexoIX v;
    auto somar = [&v](const QString& sql, const db::Params& p) {
        ++v.consultas;
        return ConsultarValor(sql, p);
    };
    v.previsao = somar(kSqlPrevisaoAnexoIX, {{"ano", entrada.ano}});
    v.realizada = somar(kSqlRealizadaAnexoIX, {{"limite", entrada.anFim}});
    const QString limiteRemanejamento = e.limiteCompetencia ? entrada.competencia : entrada.anFim;
    // Four statements per group, six with liquidated and paid: 8 in all for 2018 (2 + 6) and 18
    // for the later edition (2 + 4 x 4).
    for (const QString& grupo : e.grupos) {
        DespesaCapitalIX& d = v.grupos[grupo];
        const db::Params noFim{{"grupo", grupo}, {"limite", entrada.anFim}};
        d.dotacao = somar(kSqlDotacaoLei, {{"ano", entrada.ano}, {"grupo", grupo}}) + somar(kSqlDecretos, noFim) +
                    somar(kSqlRemanejamentos, {{"grupo", grupo}, {"limite", limiteRemanejamento}});
        d.empenhado = somar(kSqlEmpenhado, noFim);
        if (!e.liquidadasERestos)
            continue;
        d.liquidado = somar(kSqlLiquidado, noFim);
        // With 100 committed, 70 liquidated and 60 paid, the last bimester leaves restos of 30;
        // once either amount reaches 100 they stay zero.
        d.pago = somar(kSqlPago, {{"grupo", grupo}, {"limite", entrada.anFim}, {"competencia", entrada.competencia}});
        // Commitments not yet liquidated, in the last bimester only.
        if (entrada.bmFim.left(2) == u"12" && d.pago < d.empenhado && d.liquidado < d.empenhado)
            d.restos = d.empenhado - d.liquidado;
    }
    return v;
}

} // namespace tavrin
