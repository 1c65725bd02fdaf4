// The year's check of its banks: every movement within the exercise, each
// bank's balance as the journal books it, by fonte and day, the bound
// resources spent and each receipt in a bank of its own fonte.
#include "ConferenciaAnoInterno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"

#include <QDate>
#include <map>
#include <tuple>

namespace tavrin::gerador::conferencia {

namespace {

// Each cash row's effect on a bank account as the journal books it, with
// the row's exercise (FT_EXERCICIO), fonte (TPPAGO), day and competência:
// openings and transfers by side, a payment (of the year or of restos a
// pagar) by its gross (the withholdings come back as receipts of their own
// fonte), any other row by its kind (see the treasury's bank balance).
const QString kSqlCaixaNoBanco = QStringLiteral(R"(
  select c.CODCONTA BANCO, coalesce(c.FT_EXERCICIO, 1) FT, coalesce(c.TPPAGO, '') FONTE, c.DATAMOV DIA, c.MMAA,
         case
           when c.RD = 0 then c.VALOR
           when c.RD = 3 then -c.VALOR
           when c.DC = '+' then
             iif((c.OE = 2 and c.TPLANCAMENTO = 1) or (c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1) or
                 (c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1), c.VALOR, -c.VALOR)
           when c.TPLANCAMENTO = 1 then -iif(c.RD = 2 and (c.OE = 1 or c.NEMP_RP is not null), coalesce(c.VL_EMP, c.VALOR), c.VALOR)
           when c.TPLANCAMENTO = 2 then iif(c.RD = 2 and (c.OE = 1 or c.NEMP_RP is not null), coalesce(c.VL_EMP, c.VALOR), c.VALOR)
           else 0
         end V
    from TBCAIXA c
   where c.RD in (0, 1, 2, 3) and (c.RD <> 0 or c.OE = 0)
     and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1')
  union all
  select c.CHAVE, coalesce(c.FT_EXERCICIO, 1), coalesce(c.TPPAGO, ''), c.DATAMOV, c.MMAA,
         iif(c.RD = 0, -c.VALOR, c.VALOR)
    from TBCAIXA c
   where (c.RD = 3 or (c.RD = 0 and c.OE = 0))
     and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CHAVE and p.TIPOCONTA = '1'))");

// The cash of each bank, exercise and fonte at the end of every day it
// moves, rows sorted by day; the running sum is taken here.
const QString kSqlCaixaPorFonteDia = QStringLiteral(R"(
select BANCO, FT, FONTE, DIA, sum(V) from (%1)
group by BANCO, FT, FONTE, DIA
order by BANCO, FT, FONTE, DIA)")
                                         .arg(kSqlCaixaNoBanco);

// A condition on a competência %1: of no month of the exercise (:aaaa, the
// year as text).
QString competenciaForaDoExercicio(const char* mmaa)
{
    return QStringLiteral("(%1 is null or char_length(%1) <> 6 or substring(%1 from 3 for 4) <> :aaaa or "
                          "substring(%1 from 1 for 2) not between '01' and '12')")
        .arg(QLatin1String(mmaa));
}

// Each bank account's balance in the year's journal: the cash rows of the
// exercise's twelve competências, which are what the journal is written
// from; the bank accounts of the chart beside it.
const QString kSqlBancosNoDiario = QStringLiteral(R"(
select BANCO, sum(V) from (%1) x where not %2 group by BANCO)")
                                       .arg(kSqlCaixaNoBanco, competenciaForaDoExercicio("x.MMAA"));

// A condition on a row's day %1 and its competência MMAA: dated in another
// year (:ano) or booked in no month of the exercise.
QString foraDoExercicio(const char* dia)
{
    return QStringLiteral("(extract(year from %1) <> :ano or %2)")
        .arg(QLatin1String(dia), competenciaForaDoExercicio("MMAA"));
}

const QString kSqlContasBancarias = QStringLiteral(R"(select CODIGO from TBPCONTAS where TIPOCONTA = '1' order by 1)");

// The movements of every kind dated or booked outside the exercise.
const QString kSqlForaDoExercicio = QStringLiteral(R"(
select 'Movimento de caixa ' || CODIGO || ' (RD ' || RD || ', OE ' || OE || ')', DATAMOV, coalesce(MMAA, '')
  from TBCAIXA where %1
union all select 'Empenho ' || NEMP, DATA, MMAA from TBEMPENHO where %2
union all select 'Anulação de empenho ' || CODIGO, DATA, MMAA from TBESTORNOEMP where %2
union all select 'Liquidação ' || CODIGO, DATA, MMAA from TBLIQUIDACAO where %2
union all select 'Estorno de liquidação ' || CODIGO, DATA, MMAA from TBESTORNOLIQ where %2
union all select 'Liquidação de restos a pagar ' || CODIGO, DATA, MMAA from TBLIQUIDACAO_RP where %2
union all select 'Cancelamento de restos a pagar ' || NUMERO_EST, DATA, MMAA from TBCANCEL_RESTOS where %2
union all select 'Decreto ' || NUMERO, DATA, MMAA from TBDECRETO where %2
union all select 'Remanejamento ' || CODIGO, DATA, MMAA from TBREMANEJAMENTO where %2)")
                                        .arg(foraDoExercicio("DATAMOV"), foraDoExercicio("DATA"));

} // namespace

// Every movement within the exercise, dated and booked in one of its months:
// a row of the next year is one the year's journal never reads, which the
// treasury's balances count all the same. And each bank account's balance
// as the treasury reads it (SaldoConta, every row whatever its day) is the
// one the journal books on it.
void conferirExercicioEBancos(db::Database& banco, int ano, Falhas& falha)
{
    const db::Params doAno{{"ano", ano}, {"aaaa", QString::number(ano)}};
    db::Query q(banco);
    abrirConsulta(q, kSqlForaDoExercicio, doAno);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("fora do exercicio"),
              QStringLiteral("%1 em %2, competência '%3', fora do exercício de %4: o diário do ano não o lê")
                  .arg(q.field(0).asString(), q.field(1).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                       q.field(2).asString().trimmed())
                  .arg(ano));
    std::map<int, Currency> noDiario;
    abrirConsulta(q, kSqlBancosNoDiario, doAno);
    for (; !q.eof(); q.next())
        noDiario[q.field(0).asInt()] = q.field(1).asCurrency();
    abrirConsulta(q, kSqlContasBancarias, {});
    for (; !q.eof(); q.next()) {
        const int conta = q.field(0).asInt();
        const Currency caixa = SaldoConta(banco, conta, QDate(9999, 12, 31), false);
        if (caixa != noDiario[conta])
            falha(QStringLiteral("banco e diario"),
                  QStringLiteral("Conta bancária %1: saldo de caixa %2, no diário do exercício %3 (diferença %4)")
                      .arg(conta)
                      .arg(dinheiro(caixa), dinheiro(noDiario[conta]), dinheiro(caixa - noDiario[conta])));
    }
}

namespace {

// Budget receipts (not withholdings) on a bank that does not hold their
// fonte as its own (tbTPPago ATIVA 'S').
const QString kSqlReceitasForaDoBancoDaFonte = QStringLiteral(R"(
select c.CODIGO, c.CODRECEITA, coalesce(c.TPPAGO, ''), c.CODCONTA, count(*), sum(c.VALOR) from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.TIPO_LAN_REC = 1 and c.TPLANCAMENTO = 1
   and not exists (select 1 from TBTPPAGO t where t.PCONTAS = c.CODCONTA and t.TPPAGO = c.TPPAGO and t.ATIVA = 'S')
 group by c.CODIGO, c.CODRECEITA, c.TPPAGO, c.CODCONTA)");

} // namespace

// No bank, exercise and fonte ends a day below zero: a city pays from the
// cash the fonte holds, this year's or the previous one's.
void conferirCaixaPorFonte(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlCaixaPorFonteDia, {});
    std::tuple<int, int, QString> chave{-1, 0, {}};
    Currency saldo;
    bool acusada = false;
    for (; !q.eof(); q.next()) {
        const std::tuple<int, int, QString> k{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asString().trimmed()};
        if (k != chave) {
            chave = k;
            saldo = Currency();
            acusada = false;
        }
        saldo += q.field(4).asCurrency();
        if (saldo < Currency() && !acusada) {
            acusada = true;
            falha(
                QStringLiteral("caixa da fonte"),
                QStringLiteral("Banco %1, FT_EXERCICIO %2, fonte %3 termina o dia %4 em %5: paga-se do caixa que a "
                               "fonte tem")
                    .arg(std::get<0>(k))
                    .arg(std::get<1>(k))
                    .arg(std::get<2>(k), q.field(3).asDate().toString(QStringLiteral("dd/MM/yyyy")), dinheiro(saldo)));
        }
    }
}

namespace {

// What a bound resource received in the year (its budget receipts net of
// reversals and deductions) and what the year paid from it (payments of the
// exercise's commitments at their gross, net of reversals).
const QString kSqlRecebidoEPagoPorFonte = QStringLiteral(R"(
select TPPAGO,
       sum(iif(RD = 1 and OE = 1 and RETENCAO = 'N',
               iif(TPLANCAMENTO = 1, 1, -1) * iif(coalesce(TIPO_LAN_REC, 1) = 1, VALOR, -VALOR), 0)),
       sum(iif(RD = 2 and OE = 1, iif(TPLANCAMENTO = 1, VL_EMP, -VL_EMP), 0))
  from TBCAIXA
 where TPPAGO in ('111', '211', '112', '113', '115', '118', '119', '214')
 group by TPPAGO)");

} // namespace

// A city spends its bound resources within the year they arrive: the
// constitutional minimums' (the taxes of health and education, the FUNDEB
// and the Union's complements) and the SUS transfers, at least half paid.
void conferirVinculadasGastas(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlRecebidoEPagoPorFonte, {});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        const Currency recebido = q.field(1).asCurrency(), pago = q.field(2).asCurrency();
        if (recebido > Currency() && pago.cents() * 100 < recebido.cents() * kPagoMinimoVinculada)
            falha(QStringLiteral("vinculada gasta"),
                  QStringLiteral("Fonte %1 paga no ano %2 do que recebeu, %3: abaixo de %4 %")
                      .arg(fonte, dinheiro(pago), dinheiro(recebido))
                      .arg(kPagoMinimoVinculada));
    }
}

// Each budget receipt lands in a bank of its own fonte.
void conferirBancoDaFonte(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlReceitasForaDoBancoDaFonte, {});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("banco da fonte"),
              QStringLiteral("Receita %1 (movimento %2) da fonte %3 no banco %4, que não é de fonte %3")
                  .arg(q.field(1).asString().trimmed(), q.field(0).asString(), q.field(2).asString().trimmed(),
                       q.field(3).asString()));
}

} // namespace tavrin::gerador::conferencia
