// The year's check of how a city's year runs: the chamber's twelfths and
// payroll, the legislative payroll's floor, the year's pace and minimums,
// and the consignations the extra-budget accounts open with.
#include "ConferenciaAnoInterno.h"

#include "GeradorAno.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QDate>
#include <map>
#include <vector>

namespace tavrin::gerador::conferencia {

namespace {

// The chamber's twelfths as the legislature's transfer-received accounts
// take them (reversals subtracted), by day.
const QString kSqlDuodecimosDaCamara = QStringLiteral(R"(
select c.DATAMOV, sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR))
  from TBCAIXA c join TBPCONTAS g on g.CODIGO = c.CODCONTA
 where c.RD = 3 and c.OE = 3 and g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000'
 group by c.DATAMOV)");

// The base of the chamber's ceiling: the taxes and the constitutional
// transfers (FPM, ITR, IOF-ouro, IPI on exports, ICMS, IPVA, LC 87/96) by the
// STN code of the revenue edition the program reads, gross of the FUNDEB
// deduction, net of reversals. The constitution reads the previous
// exercise's; a generated year has none of its own size (the previous
// exercise the fiscal additions write is a fixture of fixed amounts), so the
// year's stands for it: at a twentieth of the rest of the ordinary budget,
// the chamber keeps within 7 % of a previous base a quarter smaller.
const QString kCondicaoBaseDaCamara =
    QStringLiteral("(r.CODIGOSTN starting with '11' or substring(r.CODIGOSTN from 1 for 8) in ('17180121', "
                   "'17180131', '17180141', '17180151', '17280111', '17280121', '17180611'))");

const QString kSqlBaseDaCamara = QStringLiteral(R"(
select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)), 0) from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and coalesce(c.TIPO_LAN_REC, 1) <= 1 and %1)")
                                     .arg(kCondicaoBaseDaCamara);

// The chamber's payroll: what its organs liquidated (less the reversals) of
// personnel (group 31) but the employer's contributions (13), judicial
// sentences (91), earlier exercises' expense (92) and indemnities (94).
const QString kSqlFolhaDaCamara = QStringLiteral(R"(
select coalesce(sum(x.V), 0) from (
  select l.VALOR V, e.NDESP, e.ORGAO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
  union all
  select -x.VALOR, e.NDESP, e.ORGAO from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO) x
  join TBORGAO o on o.CODIGO = x.ORGAO
 where o.PODER = '1' and x.NDESP starting with '31'
   and substring(x.NDESP from 5 for 2) not in ('13', '91', '92', '94'))");

} // namespace

// The chamber's twelve twelfths, each received by the 20th of its month,
// within the constitution's ceiling for a town of up to 100,000 inhabitants
// (7 % of the base), and its payroll within 70 % of them (art. 29-A).
void conferirCamara(db::Database& banco, int ano, Falhas& falha)
{
    if (banco.value(kSqlDotacoesDoLegislativo).asInteger() == 0)
        return;
    db::Query q(banco);
    abrirConsulta(q, kSqlDuodecimosDaCamara, {});
    std::map<int, Currency> porMes;
    Currency recebido;
    for (; !q.eof(); q.next()) {
        const QDate dia = q.field(0).asDate();
        porMes[dia.month()] += q.field(1).asCurrency();
        recebido += q.field(1).asCurrency();
        if (dia.day() > 20)
            falha(QStringLiteral("duodecimo depois do dia 20"),
                  QStringLiteral("Duodécimo da câmara de %1 recebido em %2, depois do dia 20 do mês")
                      .arg(dinheiro(q.field(1).asCurrency()), dia.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    for (int mes = 1; mes <= 12; ++mes)
        if (porMes[mes] <= Currency())
            falha(QStringLiteral("duodecimo do mes"),
                  QStringLiteral("Câmara sem duodécimo em %1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano));
    const Currency base = banco.value(kSqlBaseDaCamara, {{"versao", kVersaoReceitaFiscal}}).asCurrency();
    const Currency teto = Currency::fromCents(base.cents() * 7 / 100);
    if (recebido > teto)
        falha(QStringLiteral("teto da camara"),
              QStringLiteral("Câmara recebeu %1 no ano, acima de 7 % da receita de impostos e transferências "
                             "constitucionais (%2): teto %3")
                  .arg(dinheiro(recebido), dinheiro(base), dinheiro(teto)));
    const Currency folha = banco.value(kSqlFolhaDaCamara).asCurrency();
    if (folha.cents() * 100 > recebido.cents() * 70)
        falha(QStringLiteral("folha da camara"),
              QStringLiteral("Folha da câmara de %1, acima de 70 % dos duodécimos recebidos (%2)")
                  .arg(dinheiro(folha), dinheiro(recebido)));
}

void conferirPisoDoLegislativo(db::Database& banco, const std::vector<LimiteAno>& limites, Falhas& falha)
{
    if (banco.value(kSqlDotacoesDoLegislativo).asInteger() == 0)
        return;
    if (const QString motivo = pessoalLegislativoAbaixoDoPiso(limites); !motivo.isEmpty())
        falha(QStringLiteral("piso do pessoal legislativo"), motivo);
}

namespace {

// The liquidated pay (element 11) and employer's contributions (element 13,
// intra-budget ones among them) of each power: 1 the legislative.
const QString kSqlFolhaEPatronal = QStringLiteral(R"(
select iif(o.PODER = '1', 1, 0), sum(iif(substring(x.NDESP from 5 for 2) = '11', x.V, 0)),
       sum(iif(substring(x.NDESP from 5 for 2) = '13', x.V, 0))
  from (select l.VALOR V, e.NDESP, e.ORGAO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
        union all
        select -x.VALOR, e.NDESP, e.ORGAO from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO) x
  join TBORGAO o on o.CODIGO = x.ORGAO
 where x.NDESP starting with '31'
 group by 1)");

// The commitments of the year, December's among them, of the condition %1.
const QString kSqlEmpenhosDezembro = QStringLiteral(R"(
select coalesce(sum(iif(extract(month from e.DATA) = 12, e.VALOR, 0)), 0), coalesce(sum(e.VALOR), 0)
  from TBEMPENHO e where %1)");

// A minimum's commitments net of their annulments, and their payments
// net of the reversals, of the condition %1.
const QString kSqlEmpenhadoEPago = QStringLiteral(R"(
select (select coalesce(sum(e.VALOR), 0) from TBEMPENHO e where %1)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO where %1),
       (select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)), 0) from TBCAIXA c
          join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and %1)
  from RDB$DATABASE)");

// The minimums' spending: health from its taxes (função 10, fonte 211, the
// Covid actions aside), education from its taxes and the FUNDEB.
const struct {
    const char *nome, *condicao;
} kMinimos[] = {
    {"saúde", "e.FUNCAO = '10' and e.FONTE = '211' and coalesce(e.TPMETA, 'N') <> '1'"},
    {"educação", "e.FUNCAO = '12' and e.FONTE in ('111', '112', '113', '114', '115', '118', '119')"},
};

} // namespace

// A city's year: its employer's contributions in proportion to its pay (10
// to 30 %) in each power; no more than a quarter of its commitments in
// December; the health and education minimums spent through the year (no
// more than a quarter of them committed in December) and mostly paid (at
// least three quarters of what they commit).
void conferirRitmoDoAno(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlFolhaEPatronal, {});
    for (; !q.eof(); q.next()) {
        const Currency folha = q.field(1).asCurrency(), patronal = q.field(2).asCurrency();
        if (folha <= Currency())
            continue;
        const QString poder = q.field(0).asInt() == 1 ? QStringLiteral("legislativo") : QStringLiteral("executivo");
        if (patronal.cents() * 100 < folha.cents() * 10 || patronal.cents() * 100 > folha.cents() * 30)
            falha(QStringLiteral("obrigacoes patronais"),
                  QStringLiteral("Obrigações patronais do %1 de %2 sobre a folha de %3: fora de 10 % a 30 % dela")
                      .arg(poder, dinheiro(patronal), dinheiro(folha)));
    }
    auto dezembro = [&](const QString& condicao, const QString& oQue) {
        abrirConsulta(q, kSqlEmpenhosDezembro.arg(condicao), {});
        const Currency dez = q.field(0).asCurrency(), ano = q.field(1).asCurrency();
        if (dez.cents() * 100 > ano.cents() * 25)
            falha(QStringLiteral("empenhos de dezembro"),
                  QStringLiteral("%1 empenhados em dezembro: %2 dos %3 do ano, acima de um quarto")
                      .arg(oQue, dinheiro(dez), dinheiro(ano)));
    };
    dezembro(QStringLiteral("1 = 1"), QStringLiteral("Empenhos"));
    for (const auto& m : kMinimos) {
        const QString condicao = QString::fromLatin1(m.condicao);
        dezembro(condicao, QStringLiteral("Gastos do mínimo da %1").arg(QString::fromUtf8(m.nome)));
        abrirConsulta(q, kSqlEmpenhadoEPago.arg(condicao), {});
        const Currency empenhado = q.field(0).asCurrency(), pago = q.field(1).asCurrency();
        if (pago.cents() * 100 < empenhado.cents() * 75)
            falha(QStringLiteral("minimo pago"),
                  QStringLiteral("Gastos do mínimo da %1: pagos %2 dos %3 empenhados, menos de três quartos")
                      .arg(QString::fromUtf8(m.nome), dinheiro(pago), dinheiro(empenhado)));
    }
}

namespace {

// By extra-budget account and managing unit: the year's opening, what the
// year withheld (or took in deposit), and what it paid over (or returned)
// of the previous exercise's competências up to :marco.
const QString kSqlConsignacoes = QStringLiteral(R"(
select x.CONTA, o.UND_GESTORA, sum(x.ABERTO), sum(x.RETIDO), sum(x.RECOLHIDO) from (
  select c.CHAVE CONTA, c.TPLANCAMENTO GRUPO, c.VALOR ABERTO, 0 RETIDO, 0 RECOLHIDO from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')
  union all
  select c.CHAVE, b.GRUPO_CONTA, 0, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0 from TBCAIXA c
    join TBPCONTAS b on b.CODIGO = c.CODCONTA
   where c.RD = 1 and c.OE = 2 and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')
  union all
  select c.CHAVE, b.GRUPO_CONTA, 0, 0, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR) from TBCAIXA c
    join TBPCONTAS b on b.CODIGO = c.CODCONTA
   where c.RD = 2 and c.OE = 2 and c.DATAMOV <= :marco and substring(c.COMPETENCIA_REF from 3 for 4) = :anterior
     and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')) x
  join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = x.GRUPO
 group by 1, 2
 order by 1, 2)");

} // namespace

// What the extra-budget accounts open the year with: about a month of what
// they take in (at most two), paid over within the first quarter.
void conferirConsignacoes(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlConsignacoes, {{"marco", QDate(ano, 3, 31)}, {"anterior", QString::number(ano - 1)}});
    for (; !q.eof(); q.next()) {
        const Currency aberto = q.field(2).asCurrency(), retido = q.field(3).asCurrency(),
                       recolhido = q.field(4).asCurrency();
        if (aberto <= Currency())
            continue;
        const QString conta =
            QStringLiteral("%1 da unidade gestora %2").arg(q.field(0).asInt()).arg(q.field(1).asString().trimmed());
        if (aberto.cents() * 6 > retido.cents())
            falha(QStringLiteral("consignacao aberta"),
                  QStringLiteral("Conta extraorçamentária %1 abre o ano com %2, mais de dois meses do que recebe "
                                 "no ano (%3)")
                      .arg(conta, dinheiro(aberto), dinheiro(retido)));
        if (recolhido < aberto)
            falha(QStringLiteral("consignacao nao recolhida"),
                  QStringLiteral("Conta extraorçamentária %1 abre o ano com %2 e recolhe %3 dele até março")
                      .arg(conta, dinheiro(aberto), dinheiro(recolhido)));
    }
}

} // namespace tavrin::gerador::conferencia
