/*
 * Builds the SQL behind the grouped summaries of budget execution and treasury movements, and
 * binds each text to a named dataset when the module is constructed. The small functions assemble
 * their text from shared fragments (the appropriation key, the month bound, the signed value),
 * while queries needing no fragment are plain constants. Most of them read TBCAIXA, where RD, OE
 * and TPLANCAMENTO decide which query a row belongs to and whether it counts as an entry or a
 * reversal. Control is simple: the factory hands over the main database, the constructor registers
 * the SQL, sets up the payments dataset and opens the retention one.
 */
#include "execution/TdmGrupos.h"

#include "planning/ExecucaoDotacao.h"
#include "planning/SqlDotacao.h"
#include "shell/CamposTabelas.h"
#include "shell/TDM.h"

namespace tavrin {

using namespace sqldot;

namespace {

// Pasted into the queries as SQL text in two roles: as an upper bound with <= for the year-to-date
// columns, and with = for the VL_MES columns, which therefore hold the movements of that one
// month.
const QString kMes = kDezembroBanco; // default month bound: the whole year

// Signed value: entries positive, reversals negative.
QString assinado(const QString& a, const QString& coluna)
{
    // With a = c and coluna = VALOR, an entry of 500 and a reversal of 50 contribute 500 and -50,
    // so a plain sum gives 450. A TPLANCAMENTO other than 1 or 2, null included, counts as 0 and
    // does not disturb the total.
    return QStringLiteral("case %1.TPLANCAMENTO when 1 then %1.%2 when 2 then -%1.%2 else 0 end").arg(a, coluna);
}

// One row per appropriation of the budget year, with its execution computed by sub-selects that
// refer to the outer row through alias d. Two datasets of the constructor use this same text.
QString groupDespesa()
{
    // The condition is written against alias se, which the table inside the sqldot sums has to
    // carry. The decree and reallocation sums are given no month condition.
    const QString m = QStringLiteral("se.MMAA <= ") + kMes;
    // The first arg call fills %1 to %9 and the second takes the lowest numbers left, %10 to %12.
    // Since the second call scans the text already inserted, no fragment passed to the first may
    // contain a percent sign followed by a digit.
    return QStringLiteral(
               "select d.SEQUENCIA, %1, d.VL_LEIATUAL, %2 VL_EMP, %3 VL_ANUEMP, %4 VL_PAG, %5 VL_ESTPAG, "
               "%6 VALOR_SUP, %7 VALOR_ESP, %8 VALOR_EXT, %9 VALOR_ANU, %10 VALOR_REMANDEB, %11 VALOR_REMANCRED "
               "from TBLOADESPESAS d where d.ANOLOA = %12 order by %1")
        .arg(chave("d"), somaEmpenhado("d", m), somaAnulado("d", m), somaPago("d", 1, m), somaPago("d", 2, m),
             somaDecreto("d", "S"), somaDecreto("d", "E"), somaDecreto("d", "X"), somaDecreto("d", "A"))
        .arg(somaRemanejamento("d", "S"), somaRemanejamento("d", "A"), kAnoBanco);
}

// One row per commitment with its execution sums.
QString valoresEmpenho(const QString& condMes = {})
{
    // The leading space matters: the condition is glued straight after "= e.NEMP" and
    // "TPLANCAMENTO = 1". An empty condMes leaves the movement sums unbounded.
    const QString m = condMes.isEmpty() ? QString() : QStringLiteral(" and x.MMAA <= ") + condMes;
    // The bound reaches the movement sums but not the commitments themselves, so a caller that
    // wants to limit those must filter e.MMAA on its own. A sum with no matching rows comes back
    // as null, not 0. Payments add VL_EMP, not VALOR. The text stops at the from clause, with no
    // order by, so that it can be nested as a derived table or have an ordering appended, as the
    // constructor does.
    return QStringLiteral(R"(
select e.NEMP, e.VALOR VL_EMP,
       (select sum(x.VALOR) from TBESTORNOEMP x where x.EMPENHO = e.NEMP%1) VL_ANUEMP,
       (select sum(x.VALOR) from TBLIQUIDACAO x where x.EMPENHO = e.NEMP%1) VL_LIQ,
       (select sum(x.VALOR) from TBESTORNOLIQ x where x.EMPENHO = e.NEMP%1) VL_ESTLIQ,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO = 1%1) VL_PAG,
       (select sum(x.VL_EMP) from TBCAIXA x where x.NEMP = e.NEMP and x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO = 2%1) VL_ESTPAG
  from TBEMPENHO e)")
        .arg(m);
}

// Rolls the per-commitment rows up to the appropriation key, without a month bound.
QString groupEmpenhoFicha()
{
    // The derived table holds one row per commitment, so joining it on the number multiplies
    // nothing: commitments of 100 and 150 on the same key give one row with VL_EMP 250. The outer
    // sum skips the null sums of commitments without movements.
    return QStringLiteral("select %1, sum(v.VL_EMP) VL_EMP, sum(v.VL_ANUEMP) VL_ANUEMP, sum(v.VL_PAG) VL_PAG, "
                          "sum(v.VL_ESTPAG) VL_ESTPAG from TBEMPENHO e join (%2) v on v.NEMP = e.NEMP "
                          "group by %1 order by %1")
        .arg(chave("e"), valoresEmpenho());
}

// Same figures as the summary by key, but left per commitment and limited to the month bound.
QString groupEmpenhoNumero()
{
    // kMes is needed twice: inside valoresEmpenho it limits the annulments and payments, and here
    // it limits the commitments, which that text leaves unbounded. TBEMPENHO is joined again just
    // to reach MMAA, which v does not expose.
    return QStringLiteral("select v.NEMP, v.VL_EMP, v.VL_ANUEMP, v.VL_PAG, v.VL_ESTPAG from (%1) v "
                          "join TBEMPENHO e on e.NEMP = v.NEMP where e.MMAA <= %2 order by v.NEMP")
        .arg(valoresEmpenho(kMes), kMes);
}

// Commitments tied to an asset, totalled by the asset's PCASP account and month. The join text
// must give its table the alias i, with a CONTABIL_PCASP column, and relate it to e.
QString incorporados(const QString& join)
{
    // The annulled amount is worked out per commitment first and grouped afterwards, so it falls
    // in the month of the commitment and not of the annulment: 1000 committed in March with 200
    // annulled in June gives a March row of 1000 and 200. Commitments without a matching asset, or
    // whose asset has no account, drop out.
    return QStringLiteral(
               "select PCONTAS, MMAA, sum(VL_EMP) VL_EMP, sum(VL_ANU_EMP) VL_ANU_EMP from ("
               "select i.CONTABIL_PCASP PCONTAS, e.MMAA, e.VALOR VL_EMP, "
               "(select sum(x.VALOR) from TBESTORNOEMP x where x.EMPENHO = e.NEMP and x.MMAA <= %2) VL_ANU_EMP "
               "from TBEMPENHO e join %1 where i.CONTABIL_PCASP is not null and e.MMAA <= %2) "
               "group by PCONTAS, MMAA order by 1, 2")
        .arg(join, kMes);
}

// One row per commitment with its execution. The sums come from one grouped
// pass over a union of the movement rows (seeded with every commitment so
// each has its row), joined on the number: a correlated sub-select per row
// and sum was run again for every commitment.
const QString kSqlGrupoEmpenhoCX = QStringLiteral(R"(
select e.NEMP, e.TPEMPENHO, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.SUBELEMENTO,
       e.DATA, e.MMAA, e.FORNECEDOR, f.NOME, e.HISTORICO, e.COMP_HISTORICO, e.DIVIDACONSOLIDADA, e.TPSERVICO,
       e.TPMETA, e.NUMEROLICI, e.TPLICI, e.UND_GESTORA_LICI, o.UND_GESTORA,
       e.VALOR VL_EMP, s.VL_ANUEMP, s.VL_LIQ, s.VL_ESTLIQ, s.VL_PAG, s.VL_ESTPAG, s.VL_LIQUIDO
  from (select NEMP, sum(ANU) VL_ANUEMP, sum(LIQ) VL_LIQ, sum(ESTLIQ) VL_ESTLIQ, sum(PAG) VL_PAG,
               sum(ESTPAG) VL_ESTPAG, sum(LIQUIDO) VL_LIQUIDO
          from (select NEMP, cast(0 as numeric(18, 2)) ANU, cast(0 as numeric(18, 2)) LIQ,
                       cast(0 as numeric(18, 2)) ESTLIQ, cast(0 as numeric(18, 2)) PAG,
                       cast(0 as numeric(18, 2)) ESTPAG, cast(0 as numeric(18, 2)) LIQUIDO from TBEMPENHO
                union all select EMPENHO, VALOR, 0, 0, 0, 0, 0 from TBESTORNOEMP
                union all select EMPENHO, 0, VALOR, 0, 0, 0, 0 from TBLIQUIDACAO
                union all select EMPENHO, 0, 0, VALOR, 0, 0, 0 from TBESTORNOLIQ
                union all select NEMP, 0, 0, 0,
                       case when TPLANCAMENTO = 1 then VL_EMP else 0 end,
                       case when TPLANCAMENTO = 2 then VL_EMP else 0 end,
                       case when TPLANCAMENTO = 1 then VALOR else 0 end
                  from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null)
         group by NEMP) s
  join TBEMPENHO e on e.NEMP = s.NEMP
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join TBORGAO o on o.CODIGO = e.ORGAO
 order by e.NEMP)");

// Budget payments and their reversals, one row per treasury movement; amounts keep their stored
// sign and TPLANCAMENTO tells the two apart. The constructor declares these same columns as
// fields, so keep both lists in step.
const QString kSqlGrupoPGCX = QStringLiteral(R"(
select c.NEMP, c.PARCELA, c.VL_EMP, c.VALOR, c.DATAMOV, c.CHEQUE, c.DOC_DEBAUT, c.TPLANCAMENTO, c.NUMERONF,
       c.SERIENF, c.DATANF, p.CONTA, p.DESCRICAO
  from TBCAIXA c left join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.RD = 2 and c.OE = 1
 order by c.NEMP, c.PARCELA, c.DATAMOV)");

// Revenue collected per revenue code, net of reversals, with deductions in columns of their own.
QString grupoReceitaArrecad()
{
    // Reversals are already subtracted here, so the columns need no reversal counterpart.
    // Deductions are summed as positive amounts: receipts of 500 with 50 reversed and a deduction
    // of 80 give VL_ATEMES 450 and VL_DEDUCAO_ATEMES 80, and a reader wanting the net must still
    // subtract the second from the first.
    const QString v = assinado("c", "VALOR");
    return QStringLiteral(R"(
select c.CODRECEITA,
       sum(case when c.TIPO_LAN_REC = 1 then %1 else 0 end) VL_ATEMES,
       sum(case when c.TIPO_LAN_REC > 1 then %1 else 0 end) VL_DEDUCAO_ATEMES,
       sum(case when c.TIPO_LAN_REC = 1 and c.MMAA = %2 then %1 else 0 end) VL_MES,
       sum(case when c.TIPO_LAN_REC > 1 and c.MMAA = %2 then %1 else 0 end) VL_DEDUCAO_MES
  from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.MMAA <= %2
 group by c.CODRECEITA order by c.CODRECEITA)")
        .arg(v, kMes);
}

// Totals for revenue codes beginning with 1, keeping entries and reversals in separate positive
// columns instead of netting them.
QString grupoValoresCaixa()
{
    // TIPO_LAN_REC is not tested, so deductions on such codes are added in with the rest. Without
    // a group by there is always exactly one row, and its sums are null when nothing matches.
    return QStringLiteral(R"(
select sum(case when c.TPLANCAMENTO = 1 and c.MMAA = %1 then c.VALOR else 0 end) VL_MES,
       sum(case when c.TPLANCAMENTO = 1 then c.VALOR else 0 end) VL_ATEMES,
       sum(case when c.TPLANCAMENTO = 2 and c.MMAA = %1 then c.VALOR else 0 end) VL_ESTORNO_MES,
       sum(case when c.TPLANCAMENTO = 2 then c.VALOR else 0 end) VL_ESTORNO_ATEMES
  from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.CODRECEITA starting with '1' and c.MMAA <= %1)")
        .arg(kMes);
}

// Budget payments net of reversals, by órgão and expense nature of the commitment.
QString grupoPGEmpOrgaoNDesp()
{
    // Uses VL_EMP, so the totals agree in basis with the payment sums per commitment: 300 paid and
    // 100 reversed give 200.
    const QString v = assinado("c", "VL_EMP");
    // The inner join leaves out payments whose commitment is not found, while the left joins keep
    // a row even if its órgão or nature has no description. The month bound applies to the payment
    // and to the commitment alike.
    return QStringLiteral(R"(
select e.ORGAO, o.DESCR, e.NDESP, n.DESCR DESCR_1,
       sum(case when c.MMAA = %2 then %1 else 0 end) VL_MES, sum(%1) VL_ATEMES
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBNDESP n on n.CODIGO = e.NDESP
 where c.RD = 2 and c.OE = 1 and c.MMAA <= %2 and e.MMAA <= %2
 group by e.ORGAO, o.DESCR, e.NDESP, n.DESCR order by e.ORGAO, e.NDESP)")
        .arg(v, kMes);
}

// Lists the pairs of revenue code and funding source that were forecast, collected or both,
// without amounts.
QString grupoReceitaPrevArrecad()
{
    // A plain union, not union all, so that a pair both forecast and collected, or collected many
    // times, appears once. The column names come from the first select, so TPPAGO is read as
    // FONTE. The year filter covers the forecast alone.
    return QStringLiteral(R"(
select CODIGO, FONTE from TBLOARECEITA where ANOLOA = %1
union
select CODRECEITA, TPPAGO from TBCAIXA where RD = 1 and OE = 1
 order by 1, 2)")
        .arg(kAnoBanco);
}

// No year is filtered; the four annual amounts are added side by side per program and action.
const QString kSqlGrupoProgramaAcaoPPA = QStringLiteral(R"(
select PROGRAMA, ACAO, sum(VL_ANO_01) VL_ANO1, sum(VL_ANO_02) VL_ANO2, sum(VL_ANO_03) VL_ANO3, sum(VL_ANO_04) VL_ANO4
  from DESPESA group by PROGRAMA, ACAO order by PROGRAMA, ACAO)");

// Extra-budget receipts by PCASP account. TPLANCAMENTO is part of the grouping, so an account with
// entries and reversals yields two rows, both in stored sign, and the reader has to net them. The
// inner join drops rows whose CHAVE matches no account.
const QString kSqlGrupoExtra = QStringLiteral(R"(
select p.CONTABIL_PCASP, c.TPLANCAMENTO, sum(c.VALOR) VALOR, sum(c.VL_EMP) VALORBRUTO
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.OE = 2
 group by p.CONTABIL_PCASP, c.TPLANCAMENTO order by p.CONTABIL_PCASP)");

// Columns shared by the appropriation summaries, over appropriation `d`.
QString somasDotacao(const QString& mes)
{
    // As in groupDespesa, alias se belongs to the table inside the sums.
    const QString m = QStringLiteral("se.MMAA <= ") + mes;
    // Just a piece of a select list: it works where the outer query names TBLOADESPESAS as d. Nine
    // placeholders fit one arg call; annulling decrees and reallocations are added by
    // groupDespesaELP.
    return QStringLiteral("d.VL_LEIATUAL, %1 VL_EMP, %2 VL_ANUEMP, %3 VL_LIQUIDADO, %4 VL_ESTLIQUIDACAO, "
                          "%5 VL_PAG, %6 VL_ESTPAG, %7 VALOR_SUP, %8 VALOR_ESP, %9 VALOR_EXT")
        .arg(somaEmpenhado("d", m), somaAnulado("d", m), somaLiquidado("d", m), somaEstornoLiq("d", m),
             somaPago("d", 1, m), somaPago("d", 2, m), somaDecreto("d", "S"), somaDecreto("d", "E"),
             somaDecreto("d", "X"));
}

// Per appropriation like groupDespesa, with the liquidated amounts and their reversals added.
QString groupDespesaELP()
{
    // somasDotacao comes in as %2 already expanded. Both that text and the other five go in with a
    // single arg call, so inserted text is not scanned again for placeholders.
    return QStringLiteral("select %1, %2, %3 VALOR_ANU, %4 VALOR_REMANDEB, %5 VALOR_REMANCRED "
                          "from TBLOADESPESAS d where d.ANOLOA = %6 order by %1")
        .arg(chave("d"), somasDotacao(kMes), somaDecreto("d", "A"), somaRemanejamento("d", "S"),
             somaRemanejamento("d", "A"), kAnoBanco);
}

// No test on RD, OE or TPLANCAMENTO: any treasury row whose NEMP matches a commitment is returned,
// which includes receipts withheld from a payment. Whoever sums it must filter on those columns
// first.
const QString kSqlGrupoCaixaEmpenho = QStringLiteral(R"(
select c.*, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP)");
// Lends each liquidation the classification of its commitment, so it can be summed by key without
// another lookup.
const QString kSqlGrupoLiquidacaoEmpenho = QStringLiteral(R"(
select l.*, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO)");
// Same shape as the liquidation query with the reversals in its place, under the same alias l.
// VALOR is not negated.
const QString kSqlGrupoEstornoLiqEmpenho = QStringLiteral(R"(
select l.*, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE
  from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO)");
// DC is in the grouping, so a ledger account can return one row per DC value and the amounts are
// not netted.
const QString kSqlGrupoLanContabil = QStringLiteral(R"(
select CONTABIL, DC, UND_GESTORA, sum(VALOR) VALOR from TBLANCONTABIL group by CONTABIL, DC, UND_GESTORA)");

// Managing unit of a bank account's work group.
const QString kUgDaConta = QStringLiteral("(select first 1 o.UND_GESTORA from TBORGAO o join TBPCONTAS pc on "
                                          "pc.GRUPO_CONTA = o.GRUPO_CONT where pc.CODIGO = c.CODCONTA)");

// Budget receipts, one row per movement, for listing by date.
QString grupoROCX()
{
    // VALOR is spread over four columns by TPLANCAMENTO and TIPO_LAN_REC, so at most one is
    // filled: the reversal of a deduction of 80 puts 80 in VLESTDEDUCAO and 0 in the others. The
    // description is a sub-select taking the highest VERSAO because joining a code that has
    // several versions would repeat the movement. kUgDaConta refers to c.CODCONTA, so TBCAIXA must
    // keep the alias c.
    return QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.MMAA, c.DATAMOV, c.CODRECEITA,
       (select first 1 r.DESCR from TBRECEITA r where r.CODIGO = c.CODRECEITA order by r.VERSAO desc) DESCR,
       c.TPPAGO, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.RETENCAO,
       case when c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1 then c.VALOR else 0 end VLRECEITA,
       case when c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC = 1 then c.VALOR else 0 end VLESTRECEITA,
       case when c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC > 1 then c.VALOR else 0 end VLDEDUCAO,
       case when c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1 then c.VALOR else 0 end VLESTDEDUCAO,
       %1 UND_GESTORA, c.FORNECEDOR, f.NOME, c.HISTORICO, c.NEMP, e.ORGAO, e.NDESP
  from TBCAIXA c left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  left join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 1 and c.OE = 1
 order by c.DATAMOV, c.CODRECEITA, f.NOME)")
        .arg(kUgDaConta);
}

// Extra-budget receipts. They are described by the chart account in CHAVE, not by a revenue code,
// and have no deduction columns.
QString grupoRECX()
{
    // The left join to TBEMPENHO fills ORGAO and NDESP for receipts that carry a commitment number
    // and leaves them null for the others.
    return QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.DATAMOV, c.MMAA, c.CHAVE, p.DESCRICAO, c.TPPAGO, c.TPLANCAMENTO,
       case when c.TPLANCAMENTO = 1 then c.VALOR else 0 end VLRECEITA,
       case when c.TPLANCAMENTO = 2 then c.VALOR else 0 end VLESTRECEITA,
       c.FORNECEDOR, f.NOME, c.HISTORICO, c.RETENCAO, c.NEMP, e.ORGAO, e.NDESP, %1 UND_GESTORA
  from TBCAIXA c left join TBPCONTAS p on p.CODIGO = c.CHAVE
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  left join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 1 and c.OE = 2
 order by c.DATAMOV, c.CHAVE, f.NOME)")
        .arg(kUgDaConta);
}

// Extra-budget payments, one row per movement.
QString grupoDECX()
{
    // The test on NEMP_RP keeps out payments of carried-over commitments. They share RD 2 and OE 2
    // but are summed by kSqlGrupoRestosAPgCX, so without the test they would show up in both.
    return QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.DATAMOV, c.MMAA, c.CHAVE, p.DESCRICAO, c.TPPAGO, c.TPLANCAMENTO,
       case when c.TPLANCAMENTO = 1 then c.VALOR else 0 end VLDESPESA,
       case when c.TPLANCAMENTO = 2 then c.VALOR else 0 end VLESTDESPESA,
       %1 UND_GESTORA, c.FORNECEDOR, f.NOME, c.HISTORICO, c.NEMP
  from TBCAIXA c left join TBPCONTAS p on p.CODIGO = c.CHAVE
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null
 order by c.DATAMOV, c.CHAVE, f.NOME)")
        .arg(kUgDaConta);
}

// The managing unit comes from the commitment's órgão here, not from the bank account as in the
// receipt queries. VL_EMP is unsigned, so reversals have to be recognised by TPLANCAMENTO.
const QString kSqlGrupoDOCX = QStringLiteral(R"(
select c.CODIGO, o.UND_GESTORA, c.CODCONTA, p.CONTA, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP,
       c.TPPAGO, c.DATAMOV, c.MMAA, c.TPLANCAMENTO, c.VL_EMP, c.NEMP, c.FORNECEDOR, f.NOME, c.HISTORICO
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
  left join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBPCONTAS p on p.CODIGO = c.CODCONTA
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.RD = 2 and c.OE = 1
 order by c.DATAMOV, c.NEMP)");

// The grand total of what grupoReceitaArrecad gives per code, with the same split between revenue
// and deductions.
QString grupoValoresCaixaRO()
{
    // Signed, unlike grupoValoresCaixa, so reversals are already taken out of these four sums. The
    // query also covers every revenue code and returns a single row, null where nothing matches.
    const QString v = assinado("c", "VALOR");
    return QStringLiteral(R"(
select sum(case when c.TIPO_LAN_REC = 1 and c.MMAA = %2 then %1 else 0 end) VL_MES,
       sum(case when c.TIPO_LAN_REC = 1 then %1 else 0 end) VL_ATEMES,
       sum(case when c.TIPO_LAN_REC > 1 and c.MMAA = %2 then %1 else 0 end) VL_DEDUCAO_MES,
       sum(case when c.TIPO_LAN_REC > 1 then %1 else 0 end) VL_DEDUCAO_ATEMES
  from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.MMAA <= %2)")
        .arg(v, kMes);
}

// Every carried-over commitment with its movements of the year, summed in
// one grouped pass over their union (seeded with every commitment) and
// joined on number and year.
const QString kSqlGrupoRestosAPgCX = QStringLiteral(R"(
select r.NEMP, r.ANO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.FONTE, r.SUBELEMENTO, r.DATA,
       r.FORNECEDOR, f.NOME, r.DIVIDACONSOLIDADA, r.NUMEROLICI,
       coalesce(r.VALOR_EMP, 0) - coalesce(r.VALOR_CANC_ANT, 0) - coalesce(r.VALOR_PG_ANT, 0) VL_RP,
       r.VALOR_RP_P, r.VALOR_RP_NP, s.VL_RP_CANCELAMENTO, s.VL_RP_LIQUIDACAO, s.VL_PAG_RP_PROCESSADO,
       s.VL_PAG_RP_NPROCESSADO, s.VL_EST_PAG_RP_PROCESSADO, s.VL_EST_PAG_RP_NPROCESSADO, r.SUBELEMENTO_STN,
       r.DETALHE_FT, r.HISTORICO
  from (select NEMP, ANO, sum(CANC) VL_RP_CANCELAMENTO, sum(LIQ) VL_RP_LIQUIDACAO, sum(PGP) VL_PAG_RP_PROCESSADO,
               sum(PGNP) VL_PAG_RP_NPROCESSADO, sum(ESTP) VL_EST_PAG_RP_PROCESSADO,
               sum(ESTNP) VL_EST_PAG_RP_NPROCESSADO
          from (select NEMP, ANO, cast(0 as numeric(18, 2)) CANC, cast(0 as numeric(18, 2)) LIQ,
                       cast(0 as numeric(18, 2)) PGP, cast(0 as numeric(18, 2)) PGNP,
                       cast(0 as numeric(18, 2)) ESTP, cast(0 as numeric(18, 2)) ESTNP from TBRESTOSAPG
                union all select NEMP, ANO, VALOR, 0, 0, 0, 0, 0 from TBCANCEL_RESTOS
                union all select EMPENHO, ANO, 0, VALOR, 0, 0, 0, 0 from TBLIQUIDACAO_RP
                union all select NEMP_RP, ANO_RP, 0, 0,
                       case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPP, 0) else 0 end,
                       case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPNP, 0) else 0 end,
                       case when TPLANCAMENTO = 2 then coalesce(VL_PG_RPP, 0) else 0 end,
                       case when TPLANCAMENTO = 2 then coalesce(VL_PG_RPNP, 0) else 0 end
                  from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP is not null)
         group by NEMP, ANO) s
  join TBRESTOSAPG r on r.NEMP = s.NEMP and r.ANO = s.ANO
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 order by r.ANO, r.NEMP)");

// A transfer is one treasury row holding both sides: CODCONTA is the credited account and CHAVE
// the debited one, hence the two joins to TBPCONTAS. CONTACREDITO is the internal code,
// CONTACREDITO_1 the account's own number. Left joins keep the transfer when either account is not
// found.
const QString kSqlTransfCX = QStringLiteral(R"(
select c.CODIGO CONTROLE, c.CODCONTA CONTACREDITO, pc.DESCRICAO DESCCREDITO, pc.AGENCIA AGENCIACREDITO,
       pc.CONTA CONTACREDITO_1, pc.CONTABIL_PCASP CONTABILCREDITO, c.DATAMOV DATA, c.TPPAGO FONTE, c.VALOR,
       c.MMAA COMPETENCIA, c.CHAVE CONTADEBITO, pd.DESCRICAO DEBITO, pd.AGENCIA, pd.CONTA, pd.CONTABIL_PCASP
  from TBCAIXA c left join TBPCONTAS pc on pc.CODIGO = c.CODCONTA
  left join TBPCONTAS pd on pd.CODIGO = c.CHAVE
 where c.RD = 3
 order by c.DATAMOV, c.CODIGO)");

// A reversal shows the invoice and payroll group of its liquidation.
const QString kSqlGrupoLiqCX = QStringLiteral(R"(
select l.CODIGO, l.DATA, l.MMAA, e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
       o.UND_GESTORA, l.VALOR, cast(null as numeric(15,2)) VL_ESTLIQ, l.PARCELA, l.NUMERONF, l.SERIENF, l.GRUPOFOLHA
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO left join TBORGAO o on o.CODIGO = e.ORGAO
union all
select x.CODIGO, x.DATA, x.MMAA, e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
       o.UND_GESTORA, cast(null as numeric(15,2)), x.VALOR, x.PARCELA, l.NUMERONF, l.SERIENF, l.GRUPOFOLHA
  from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO left join TBORGAO o on o.CODIGO = e.ORGAO
  left join TBLIQUIDACAO l on l.CODIGO = x.LIQUIDACAO
 order by 4, 2)");

// Amounts withheld from payments are stored as receipts that carry the commitment number; RETENCAO
// and NEMP together single them out. OE is not tested, so budget and extra-budget withholdings
// both appear.
const QString kSqlGrupoRetencaoCX = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, p.DESCRICAO, c.VALOR, c.TPPAGO, c.TPLANCAMENTO, c.HISTORICO
  from TBCAIXA c left join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.RETENCAO = 'S' and c.NEMP is not null
 order by c.CODIGO, c.CODCONTA)");

} // namespace

// anoLoa goes into the text as it stands, so it may be a literal year or an SQL expression such as
// kAnoBanco. It restricts the appropriations alone; no movement is filtered by year or month.
QString TdmGrupos::sqlGrupoDotOrcCX(const QString& anoLoa)
{
    // Every appropriation of the budget year with the execution of its key
    // over the whole year database, summed in one grouped pass over the union
    // of the movement rows; the appropriations seed it (SEMENTE) so that a key
    // with no appropriation of that year stays out.
    const auto chaveE = chave(QStringLiteral("e"));
    // Every branch of the union supplies seven key columns and then fourteen values, matched by
    // position, so a new measure needs a slot in all of them. An appropriation of 1000 with
    // commitments of 300 and 200 and a liquidation of 250 makes four rows that group to 1000, 500
    // and 250; joining the movements directly would count the 1000 more than once. It has to be
    // union all, since union would merge two equal commitments into one.
    return QStringLiteral(R"(
select o.UND_GESTORA, s.ORGAO, s.FUNCAO, s.SUBFUNCAO, s.PROGRAMA, s.ACAO, s.NDESP, s.FONTE, s.VL_LEIATUAL, s.VL_EMP,
       s.VL_ANUEMP, s.VL_LIQ, s.VL_ESTLIQ, s.VL_PAG, s.VL_ESTPAG, s.CRED_SUP, s.CRED_ESP, s.CRED_EXT,
       s.CRED_SUP_REMAN, s.CRED_ANU, s.CRED_ANU_REMAN
  from (select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, sum(LEI) VL_LEIATUAL, sum(EMP) VL_EMP,
               sum(ANU) VL_ANUEMP, sum(LIQ) VL_LIQ, sum(ESTLIQ) VL_ESTLIQ, sum(PAG) VL_PAG, sum(ESTPAG) VL_ESTPAG,
               sum(SUP) CRED_SUP, sum(ESP) CRED_ESP, sum(EXT) CRED_EXT, sum(SREM) CRED_SUP_REMAN,
               sum(ANUD) CRED_ANU, sum(AREM) CRED_ANU_REMAN
          from (select %1, cast(VL_LEIATUAL as numeric(18, 2)) LEI, cast(0 as numeric(18, 2)) EMP,
                       cast(0 as numeric(18, 2)) ANU, cast(0 as numeric(18, 2)) LIQ, cast(0 as numeric(18, 2)) ESTLIQ,
                       cast(0 as numeric(18, 2)) PAG, cast(0 as numeric(18, 2)) ESTPAG, cast(0 as numeric(18, 2)) SUP,
                       cast(0 as numeric(18, 2)) ESP, cast(0 as numeric(18, 2)) EXT, cast(0 as numeric(18, 2)) SREM,
                       cast(0 as numeric(18, 2)) ANUD, cast(0 as numeric(18, 2)) AREM, 1 SEMENTE
                  from TBLOADESPESAS where ANOLOA = %2
                union all select %3, 0, e.VALOR, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 from TBEMPENHO e
                union all select %3, 0, 0, x.VALOR, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
                  from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO
                union all select %3, 0, 0, 0, x.VALOR, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
                  from TBLIQUIDACAO x join TBEMPENHO e on e.NEMP = x.EMPENHO
                union all select %3, 0, 0, 0, 0, x.VALOR, 0, 0, 0, 0, 0, 0, 0, 0, 0
                  from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
                union all select %3, 0, 0, 0, 0, 0,
                       case when x.TPLANCAMENTO = 1 then x.VL_EMP else 0 end,
                       case when x.TPLANCAMENTO = 2 then x.VL_EMP else 0 end, 0, 0, 0, 0, 0, 0, 0
                  from TBCAIXA x join TBEMPENHO e on e.NEMP = x.NEMP
                 where x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO in (1, 2)
                union all select %4, 0, 0, 0, 0, 0, 0, 0,
                       case when TIPO = 'S' then VALOR else 0 end, case when TIPO = 'E' then VALOR else 0 end,
                       case when TIPO = 'X' then VALOR else 0 end, 0, case when TIPO = 'A' then VALOR else 0 end, 0, 0
                  from TBDECRETO where TIPO in ('S', 'E', 'X', 'A')
                union all select %4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       case when TIPO = 'S' then VALOR else 0 end, 0, case when TIPO = 'A' then VALOR else 0 end, 0
                  from TBREMANEJAMENTO where TIPO in ('S', 'A'))
         group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE
        having sum(SEMENTE) > 0) s
  left join TBORGAO o on o.CODIGO = s.ORGAO
 order by s.ORGAO, s.FUNCAO, s.SUBFUNCAO, s.PROGRAMA, s.ACAO, s.NDESP, s.FONTE)")
        .arg(QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"), anoLoa, chaveE,
             QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"));
}

// Each member is a reference bound to the dataset that the base class registers under the same
// name, so the base must be built first. Most datasets just receive their SQL here.
TdmGrupos::TdmGrupos(db::Database& banco)
    : DataModule(QStringLiteral("dmGrupos"), banco),
      cdsGroupSaldoDotacao(dataset(QStringLiteral("cdsGroupSaldoDotacao"), groupDespesa())),
      cdsGrupoPGCX(dataset(QStringLiteral("cdsGrupoPGCX"), kSqlGrupoPGCX)),
      cdsGrupoRestosAPgCX(dataset(QStringLiteral("cdsGrupoRestosAPgCX"), kSqlGrupoRestosAPgCX)),
      cdsGrupoRetencaoCX(dataset(QStringLiteral("cdsGrupoRetencaoCX"), kSqlGrupoRetencaoCX)),
      cdsGroupDespesa(dataset(QStringLiteral("cdsGroupDespesa"), groupDespesa())),
      cdsGroupEmpenhoFicha(dataset(QStringLiteral("cdsGroupEmpenhoFicha"), groupEmpenhoFicha())),
      cdsGroupEmpenhoNumero(dataset(QStringLiteral("cdsGroupEmpenhoNumero"), groupEmpenhoNumero())),
      cdsGroupObrasIncorp(dataset(QStringLiteral("cdsGroupObrasIncorp"),
                                  incorporados(QStringLiteral("TBOBRA i on i.NUMERO = e.NUMEROOBRA")))),
      cdsGroupBensIncorp(dataset(QStringLiteral("cdsGroupBensIncorp"),
                                 incorporados(QStringLiteral("TBBENS i on i.CODIGO = e.NUMEROBENS")))),
      cdsGrupoEmpenhoCX(dataset(QStringLiteral("cdsGrupoEmpenhoCX"), kSqlGrupoEmpenhoCX)),
      cdsGrupoReceitaArrecad(dataset(QStringLiteral("cdsGrupoReceitaArrecad"), grupoReceitaArrecad())),
      cdsGrupoValoresCaixa(dataset(QStringLiteral("cdsGrupoValoresCaixa"), grupoValoresCaixa())),
      cdsGrupoPGEmpOrgaoNDesp(dataset(QStringLiteral("cdsGrupoPGEmpOrgaoNDesp"), grupoPGEmpOrgaoNDesp())),
      cdsGrupoReceitaPrevArrecad(dataset(QStringLiteral("cdsGrupoReceitaPrevArrecad"), grupoReceitaPrevArrecad())),
      cdsGrupoProgramaAcaoPPA(dataset(QStringLiteral("cdsGrupoProgramaAcaoPPA"), kSqlGrupoProgramaAcaoPPA)),
      cdsGrupoExtra(dataset(QStringLiteral("cdsGrupoExtra"), kSqlGrupoExtra)),
      cdsValoresEmpenho(
          dataset(QStringLiteral("cdsValoresEmpenho"), valoresEmpenho() + QStringLiteral(" order by e.NEMP"))),
      cdsFuncaoSubFuncao(dataset(QStringLiteral("cdsFuncaoSubFuncao"), SqlExecucaoDotacao(false))),
      cdsGroupDespesaELP(dataset(QStringLiteral("cdsGroupDespesaELP"), groupDespesaELP())),
      cdsGrupoCaixaEmpenho(dataset(QStringLiteral("cdsGrupoCaixaEmpenho"), kSqlGrupoCaixaEmpenho)),
      cdsGrupoLiquidacaoEmpenho(dataset(QStringLiteral("cdsGrupoLiquidacaoEmpenho"), kSqlGrupoLiquidacaoEmpenho)),
      cdsGrupoEstornoLiqEmpenho(dataset(QStringLiteral("cdsGrupoEstornoLiqEmpenho"), kSqlGrupoEstornoLiqEmpenho)),
      cdsGrupoLanContabil(dataset(QStringLiteral("cdsGrupoLanContabil"), kSqlGrupoLanContabil)),
      cdsGrupoROCX(dataset(QStringLiteral("cdsGrupoROCX"), grupoROCX())),
      cdsGrupoRECX(dataset(QStringLiteral("cdsGrupoRECX"), grupoRECX())),
      cdsGrupoDECX(dataset(QStringLiteral("cdsGrupoDECX"), grupoDECX())),
      cdsGrupoLancContabilCX(
          dataset(QStringLiteral("cdsGrupoLancContabilCX"),
                  QStringLiteral("select * from tbLanContabil order by contabil, mmaa, und_gestora"))),
      cdsGrupoDOCX(dataset(QStringLiteral("cdsGrupoDOCX"), kSqlGrupoDOCX)),
      cdsGrupoDotOrcCX(dataset(QStringLiteral("cdsGrupoDotOrcCX"), sqlGrupoDotOrcCX(kAnoBanco))),
      cdsGrupoValoresCaixa_RO(dataset(QStringLiteral("cdsGrupoValoresCaixa_RO"), grupoValoresCaixaRO())),
      cdsGrupoDecretoCX(
          dataset(QStringLiteral("cdsGrupoDecretoCX"), QStringLiteral("select * from TBDecreto order by numero"))),
      cdsTransfCX(dataset(QStringLiteral("cdsTransfCX"), kSqlTransfCX)),
      cdsGrupoLiqCX(dataset(QStringLiteral("cdsGrupoLiqCX"), kSqlGrupoLiqCX))
{

    using T = db::FieldType;
    // Fields are declared by hand for this dataset because it also gets a calculated one.
    auto& pg = cdsGrupoPGCX;
    // The names follow the select list of kSqlGrupoPGCX, in its order. The third value is the size
    // and is given for strings only.
    for (const db::FieldSpec& f : std::vector<db::FieldSpec>{{"NEMP", T::Integer},
                                                             {"PARCELA", T::Integer},
                                                             {"VL_EMP", T::Currency},
                                                             {"VALOR", T::Currency},
                                                             {"DATAMOV", T::Date},
                                                             {"CHEQUE", T::String, 6},
                                                             {"DOC_DEBAUT", T::String, 11},
                                                             {"TPLANCAMENTO", T::Integer},
                                                             {"NUMERONF", T::String, 15},
                                                             {"SERIENF", T::String, 12},
                                                             {"DATANF", T::Date},
                                                             {"CONTA", T::String, 20},
                                                             {"DESCRICAO", T::String, 100}})
        pg.addField(QString::fromLatin1(f.name), f.type, f.size);
    // TIPO_LAN does not exist in the SELECT; its value comes from the handler below.
    pg.addCalculatedField(QStringLiteral("TIPO_LAN"), T::String, 15).setLabel(QStringLiteral("Tipo Lançamento"));
    // The handler works on the dataset it is passed and captures nothing, so it does not depend on
    // this object's lifetime.
    pg.onCalcFields = [](db::Dataset& d) {
        const int tipo = d.value(QStringLiteral("TPLANCAMENTO")).asInt();
        // TPLANCAMENTO 1 reads "Despesa" and 2 reads "Estorno"; other values leave the text blank.
        d.setValue(QStringLiteral("TIPO_LAN"), tipo == 1   ? QStringLiteral("Despesa")
                                               : tipo == 2 ? QStringLiteral("Estorno")
                                                           : QString());
    };
    // Matches the leading column of the query's order, keeping the payments of one commitment
    // together.
    pg.setIndexFieldNames(QStringLiteral("NEMP"));

    // Opened during construction, unlike the other datasets, so creating the module already needs
    // a working database connection.
    cdsGrupoRetencaoCX.open();
    cdsGrupoRetencaoCX.setIndexFieldNames(QStringLiteral("CODIGO"));
}

std::shared_ptr<TdmGrupos> TdmGrupos::criar()
{
    // Takes the main database from DM(), which therefore has to be usable before the first call.
    // The returned pointer shares ownership, so a caller must hold it for as long as it uses
    // references to the datasets.
    return db::sharedModule<TdmGrupos>(DM().MDatabasePrincipal);
}

} // namespace tavrin
