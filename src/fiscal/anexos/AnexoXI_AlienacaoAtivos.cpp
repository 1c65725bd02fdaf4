/*
 * Computes the asset-sale statement as plain values, with no layout or writing. calcularAnexoXI
 * asks condicaoAlienacao for the revenue filter of each line, drops it into the SQL templates and
 * runs each sum through one counting lambda. Expense by group comes from named parameter columns
 * instead of queries, and is added up into the entry "4". The two balances are derived last,
 * because they need the finished totals.
 */
#include "fiscal/anexos/AnexoXI_AlienacaoAtivos.h"

#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"

#include <QStringList>

namespace tavrin {

namespace {

// The forecast of a line, net of its deduction rows.
const QString kSqlPrevisaoAnexoXI = QStringLiteral(R"(
select sum(case when TIPO_LANC = 1 then VL_LEIATUAL when TIPO_LANC > 1 then -VL_LEIATUAL end) soma_valor
  from TBLOARECEITA
 where ANOLOA = :ano and FONTE = '930' and (%1))");

// The sign is the product of two flags: a deduction row (TIPO_LAN_REC above 1) of 100 subtracts
// 100 under TPLANCAMENTO 1 and adds it back under TPLANCAMENTO 2.
const QString kSqlRealizadaAnexoXI = QStringLiteral(R"(
select sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR
                when (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) then -VALOR
           end) soma_valor
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :limite and TPPAGO = '930' and (%1))");

// Law, decrees and reallocations of the group, all of the fonte 930:
// every kind but 'A' adds, 'A' subtracts.
const QString kSqlDotacao = QStringLiteral(R"(
select sum(VALOR) soma_valor from (
  select VL_LEIATUAL VALOR from TBLOADESPESAS where ANOLOA = :ano and NDESP starting with :grupo and FONTE = '930'
  union all
  select case when TIPO = 'A' then -VALOR else VALOR end from TBDECRETO
   where NDESP starting with :grupo and MMAA <= :limite and FONTE = '930'
  union all
  select case when TIPO = 'A' then -VALOR else VALOR end from TBREMANEJAMENTO
   where NDESP starting with :grupo and MMAA <= :limite and FONTE = '930'))");

// Every row of the registries counts: they hold the previous exercise only.
const QString kSqlReceitaAnteriorAnexoXI =
    QStringLiteral("select sum(VALOR) soma_valor from TBRECEITAEXERCANT where FONTE = '930' and (%1)");
const QString kSqlDespesaAnteriorAnexoXI = QStringLiteral(
    "select sum(VALOR) soma_valor from TBDESPESAEXERCANT where NDESP starting with '4' and FONTE = '930'");

// The index is the line number that condicaoAlienacao takes, so the order must stay that of
// ValoresAnexoXI::receitas.
const QStringList kPrefixos[] = {
    {QStringLiteral("221"), QStringLiteral("821")},
    {QStringLiteral("222"), QStringLiteral("822")},
    {QStringLiteral("223"), QStringLiteral("823")},
};
// Whole seven-digit codes, compared with the first seven characters of the column; a longer code
// still matches by its beginning.
const QStringList kRendimentos = {QStringLiteral("1321001"), QStringLiteral("1321002"), QStringLiteral("1321003"),
                                  QStringLiteral("1321004"), QStringLiteral("1321005"), QStringLiteral("1321006")};

// The parameter amounts of the executed expense by group: committed,
// liquidated, paid, inscribed and paid restos a pagar.
struct ColunasParametro {
    // Serves both as the NDESP prefix of the dotation query and as the key in aplicacoes.
    const char* grupo;
    const char* colunas[5];
};
// The five columns of a group must keep the order of the destino and total arrays in
// calcularAnexoXI, which pair with them by position.
const ColunasParametro kExecutadas[] = {
    {"44",
     {"VL_DESP_ALIENACAO_INVEST", "VL_DESP_ALIEN_LIQ_INVEST", "VL_DESP_ALIEN_PAG_INVEST", "VL_DESP_ALIENACAO_INVEST_RP",
      "VL_DESP_ALIEN_PGRP_INVEST"}},
    {"45",
     {"VL_DESP_ALIENACAO_INV_FINAN", "VL_DESP_ALIEN_LIQ_INV_FINAN", "VL_DESP_ALIEN_PAG_INV_FINAN",
      "VL_DESP_ALIENACAO_INV_FINAN_RP", "VL_DESP_ALIEN_PGRP_INV_FINAN"}},
    {"46",
     {"VL_DESP_ALIENACAO_AMORT_DIV", "VL_DESP_ALIEN_LIQ_AMORT_DIV", "VL_DESP_ALIEN_PAG_AMORT_DIV",
      "VL_DESP_ALIENACAO_AMORT_DIV_RP", "VL_DESP_ALIEN_PGRP_AMORT_DIV"}},
};

} // namespace

QString condicaoAlienacao(const QString& coluna, int linha)
{
    QStringList partes;
    for (int i = 0; i < 3; ++i)
        if (linha < 0 || linha == i)
            for (const QString& p : kPrefixos[i])
                partes << coluna + QStringLiteral(" starting with '") + p + u'\'';
    if (linha < 0 || linha == 3)
        partes << QStringLiteral("substring(%1 from 1 for 7) in ('%2')")
                      .arg(coluna, kRendimentos.join(QStringLiteral("', '")));
    return partes.join(QStringLiteral(" or "));
}

ValoresAnexoXI calcularAnexoXI(db::Database& banco, const EntradaAnexosIXeXI& entrada, const ParametrosRREO& parametros)
{
    // Held until the function returns, though not read again, so that the module the sums run
    // through exists for all of them.
    const auto financeiro = db::sharedModule<TdmRelFinanceiro>(banco);
    ValoresAnexoXI v;
    // Every query goes through here so that consultas stays exact: eight for revenue, four for
    // dotation and two for the previous year, 14 in all.
    auto somar = [&v](const QString& sql, const db::Params& p) {
        ++v.consultas;
        return ConsultarValor(sql, p);
    };
    for (int i = 0; i < 4; ++i) {
        ReceitaAlienacao& r = v.receitas[std::size_t(i)];
        r.previsao =
            somar(kSqlPrevisaoAnexoXI.arg(condicaoAlienacao(QStringLiteral("CODIGO"), i)), {{"ano", entrada.ano}});
        r.realizada = somar(kSqlRealizadaAnexoXI.arg(condicaoAlienacao(QStringLiteral("CODRECEITA"), i)),
                            {{"limite", entrada.anFim}});
        v.total.previsao += r.previsao;
        v.total.realizada += r.realizada;
    }
    // This reference stays valid while the loop below inserts the other groups, since std::map
    // does not move its elements.
    AplicacaoAlienacao& capital = v.aplicacoes[QStringLiteral("4")];
    // Queried on the prefix "4" rather than added from the three groups, so it also takes in
    // capital dotation outside 44, 45 and 46. The executed columns of "4" hold just those three
    // groups.
    capital.dotacao =
        somar(kSqlDotacao, {{"ano", entrada.ano}, {"grupo", QStringLiteral("4")}, {"limite", entrada.anFim}});
    for (const ColunasParametro& c : kExecutadas) {
        const QString grupo = QString::fromLatin1(c.grupo);
        AplicacaoAlienacao& a = v.aplicacoes[grupo];
        a.dotacao = somar(kSqlDotacao, {{"ano", entrada.ano}, {"grupo", grupo}, {"limite", entrada.anFim}});
        Currency* destino[] = {&a.empenhado, &a.liquidado, &a.pago, &a.restos, &a.pagoRestos};
        Currency* total[] = {&capital.empenhado, &capital.liquidado, &capital.pago, &capital.restos,
                             &capital.pagoRestos};
        for (int k = 0; k < 5; ++k) {
            *destino[k] = parametros.valor(QString::fromLatin1(c.colunas[k]));
            *total[k] += *destino[k];
        }
    }
    const Currency anterior = somar(kSqlReceitaAnteriorAnexoXI.arg(condicaoAlienacao(QStringLiteral("RECEITA"))), {}) -
                              somar(kSqlDespesaAnteriorAnexoXI, {});
    // With 300 received and 450 spent in the previous year the balance is zero, not -150.
    v.saldoAnterior = anterior.isNegative() ? Currency() : anterior;
    // May be negative, and leaves saldoAnterior out: 500 realised, 300 paid and 50 of paid restos
    // give 150.
    v.saldoAtual = v.total.realizada - (capital.pago + capital.pagoRestos);
    return v;
}

} // namespace tavrin
