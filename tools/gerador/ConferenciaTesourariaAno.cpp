// The year's check of its treasury: the cash rows as the treasury forms
// write them, the revenue codes under the program's editions, the monthly
// shares and FUNDEB deductions, and the restos paid and passage accounts.
#include "ConferenciaAnoInterno.h"

#include "GeradorAno.h"

#include "db/Database.h"
#include "db/Query.h"

#include <map>
#include <tuple>
#include <vector>

namespace tavrin::gerador::conferencia {

namespace {

// Cash rows a treasury form would not write, in one pass: an opening row
// debiting and crediting one account (it vanishes from the journal) or
// without the previous exercise's resources; a DC other than the form's,
// "+" on receipts (RD 1) and their reversals and "-" on every other kind (the
// cash balance reads a row's effect from DC and TPLANCAMENTO together); an
// empty FT_EXERCICIO.
const QString kSqlCaixaForaDosFormularios = QStringLiteral(R"(
select CODIGO, RD, OE, TPLANCAMENTO, DC, CODCONTA, CHAVE, FT_EXERCICIO from TBCAIXA
 where (RD = 0 and OE = 0 and (CODCONTA = CHAVE or CHAVE is null or FT_EXERCICIO is distinct from 2))
    or (RD = 1 and DC is distinct from '+') or (RD <> 1 and DC is distinct from '-')
    or FT_EXERCICIO is null or FT_EXERCICIO not in (1, 2))");

// The codes collected (1) and only forecast (0), each once.
const QString kSqlCodigosReceita = QStringLiteral(R"(
select CODRECEITA, max(ARRECADADA) from (
  select CODRECEITA, 1 ARRECADADA from TBCAIXA where RD = 1 and OE = 1
  union select CODIGO, 0 from TBLOARECEITA) group by 1)");

// The revenue rows of the editions the year is read under.
const QString kSqlReceitasVersoes = QStringLiteral(R"(
select CODIGO, VERSAO, CODIGOSTN from TBRECEITA where VERSAO in (1, :versao))");

// Forecast (LOA) and multi-year plan revenue rows of another edition than
// the program's.
const QString kSqlPrevisoesForaDaVersao = QStringLiteral(R"(
select 'TBLOARECEITA', CODIGO, VERSAO_REC from TBLOARECEITA where VERSAO_REC is distinct from :versao
union all
select 'RECEITA', CODIGO, VERSAO_REC from RECEITA where VERSAO_REC is distinct from :versao)");

// Transfers from a bank account straight into one of another work group.
const QString kSqlTransferenciasEntreGrupos = QStringLiteral(R"(
select c.CODIGO, a.CODIGO, a.GRUPO_CONTA, b.CODIGO, b.GRUPO_CONTA from TBCAIXA c
  join TBPCONTAS a on a.CODIGO = c.CODCONTA join TBPCONTAS b on b.CODIGO = c.CHAVE
 where c.RD = 3 and c.OE = 3 and a.TIPOCONTA = '1' and b.TIPOCONTA = '1' and a.GRUPO_CONTA <> b.GRUPO_CONTA)");

// By month: transfers granted (a 3.5 account receiving, CHAVE) and received
// (a 4.5 account giving, CODCONTA), the latter also on the legislature's
// accounts (group below '20000'), reversals subtracted.
const QString kSqlRepassesPorMes = QStringLiteral(R"(
select c.MMAA,
       sum(iif(k.CONTABIL_PCASP starting with '35', iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(g.CONTABIL_PCASP starting with '45', iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000',
               iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0))
  from TBCAIXA c join TBPCONTAS k on k.CODIGO = c.CHAVE join TBPCONTAS g on g.CODIGO = c.CODCONTA
 where c.RD = 3 and c.OE = 3 and (k.CONTABIL_PCASP starting with '35' or g.CONTABIL_PCASP starting with '45')
 group by c.MMAA)");

// The transfers a fifth of which goes to the FUNDEB, by the STN code of the
// revenue edition the program reads, as the Anexo VIII reads its deductions
// (lines 10.1 to 10.6): FPM, ICMS, the LC 87/96 relief, IPI on exports, ITR
// and IPVA.
const QString kCondicaoBasesFundeb =
    QStringLiteral("substring(r.CODIGOSTN from 1 for 8) in ('17180121', '17280111', '17180611', '17280131', "
                   "'17180151', '17280121')");

// By base and month: receipts and FUNDEB deductions, net of their reversals.
const QString kSqlFundebPorMes = QStringLiteral(R"(
select c.CODRECEITA, c.MMAA,
       sum(iif(c.TIPO_LAN_REC = 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(c.TIPO_LAN_REC = 3, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(c.TIPO_LAN_REC = 3, 1, 0))
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and %1
 group by c.CODRECEITA, c.MMAA)")
                                     .arg(kCondicaoBasesFundeb);

// The same of the previous exercises' months (tbReceitaExercAnt), by unit
// and fonte.
const QString kSqlFundebExercicioAnterior = QStringLiteral(R"(
select e.RECEITA, e.MMAA, sum(iif(e.TIPO_LAN_REC = 1, e.VALOR, 0)), sum(iif(e.TIPO_LAN_REC = 3, e.VALOR, 0))
  from TBRECEITAEXERCANT e join TBRECEITA r on r.CODIGO = e.RECEITA and r.VERSAO = e.VERSAO_REC
 where %1
 group by e.RECEITA, e.MMAA, e.UND_GESTORA, e.FONTE)")
                                                .arg(kCondicaoBasesFundeb);

// Payments of restos a pagar (and their reversals) not made from the
// previous exercise's resources of the resto's own fonte.
const QString kSqlRestosPagosForaDoExercicioAnterior = QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, coalesce(c.FT_EXERCICIO, ''), coalesce(c.TPPAGO, ''), r.FONTE
  from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and (c.FT_EXERCICIO is distinct from 2 or c.TPPAGO is distinct from r.FONTE))");

// The accounts the monthly shares are granted and received on that the
// SAGRES transfer files do not take as passage accounts: a transfer kind
// from 1 to 89 and the other side's managing unit ("Unid. Gestora (Transf)").
const QString kSqlRepassesSemPassagem = QStringLiteral(R"(
select distinct p.CODIGO, p.TRANSFERENCIA, coalesce(p.UG_SAGRES, '')
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA or p.CODIGO = c.CHAVE
 where c.RD = 3 and (p.CONTABIL_PCASP starting with '35' or p.CONTABIL_PCASP starting with '45')
   and (p.TRANSFERENCIA is null or p.TRANSFERENCIA < 1 or p.TRANSFERENCIA > 89
        or not exists (select 1 from TBEMPRESA u where u.UND_GESTORA = p.UG_SAGRES)))");

// Commitments of a kind of service the year has not registered.
const QString kSqlEmpenhosSemTipoServico = QStringLiteral(R"(
select e.NEMP, e.TPSERVICO from TBEMPENHO e
 where not exists (select 1 from TBTPSERVICODESP t where t.CODIGO = e.TPSERVICO))");

} // namespace

// The cash rows as the treasury forms write them, and the revenue codes
// under the editions the program reads.
void conferirTesouraria(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlCaixaForaDosFormularios);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString();
        const int rd = q.field(1).asInt();
        const QString dc = q.field(4).asString(), formulario = rd == 1 ? QStringLiteral("+") : QStringLiteral("-");
        const db::Value ft = q.field(7);
        if (rd == 0 && q.field(2).asInt() == 0 && (q.field(6).isNull() || q.field(5).asInt() == q.field(6).asInt()))
            falha(QStringLiteral("abertura"),
                  QStringLiteral("Abertura %1 debita e credita a conta %2: o saldo some do diário")
                      .arg(codigo, q.field(5).asString()));
        else if (rd == 0 && q.field(2).asInt() == 0 && !ft.isNull() && ft.asInt() != 2)
            falha(
                QStringLiteral("abertura"),
                QStringLiteral("Abertura %1 com FT_EXERCICIO '%2' (o formulário grava 2)").arg(codigo, ft.asString()));
        if (dc != formulario)
            falha(QStringLiteral("dc"),
                  QStringLiteral("%1 %2 (RD %3, OE %4) com DC '%5': o formulário grava '%6'")
                      .arg(rd != 0 && q.field(3).asInt() == 2 ? QStringLiteral("Estorno") : QStringLiteral("Movimento"),
                           codigo, q.field(1).asString(), q.field(2).asString(), dc, formulario));
        if (ft.isNull() || (ft.asInt() != 1 && ft.asInt() != 2))
            falha(QStringLiteral("ft_exercicio"), QStringLiteral("Movimento %1 (RD %2, OE %3) com FT_EXERCICIO '%4'")
                                                      .arg(codigo, q.field(1).asString(), q.field(2).asString(),
                                                           ft.isNull() ? QString() : ft.asString()));
    }

    // Every code collected or forecast is of the category (the first digit)
    // of its STN code in each edition, as Anexo I classifies by the one and
    // the statements by the other; every code collected has its STN code in
    // the program's edition.
    std::map<std::pair<QString, int>, QString> stn; // (code, edition) -> STN code
    q.setSql(kSqlReceitasVersoes);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next())
        stn[{q.field(0).asString().trimmed(), q.field(1).asInt()}] = q.field(2).asString().trimmed();
    q.setSql(kSqlCodigosReceita);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        for (const int versao : {1, kVersaoReceitaFiscal}) {
            const auto i = stn.find({codigo, versao});
            if (i != stn.end() && !codigo.isEmpty() && !codigo.startsWith(u'9') && !i->second.isEmpty() &&
                i->second.at(0) != codigo.at(0))
                falha(QStringLiteral("categoria"),
                      QStringLiteral("Receita %1 (versão %2) ligada ao código STN %3 de outra categoria")
                          .arg(codigo)
                          .arg(versao)
                          .arg(i->second));
        }
        const auto v = stn.find({codigo, kVersaoReceitaFiscal});
        if (q.field(1).asInt() == 1 && (v == stn.end() || v->second.isEmpty()))
            falha(QStringLiteral("versao"), QStringLiteral("Receita %1 arrecadada sem código STN na versão %2")
                                                .arg(codigo)
                                                .arg(kVersaoReceitaFiscal));
    }
    q.setSql(kSqlPrevisoesForaDaVersao);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("versao"),
              QStringLiteral("Previsão %1 da receita %2 na versão '%3', não na %4")
                  .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString())
                  .arg(kVersaoReceitaFiscal));
}

// The monthly shares and the FUNDEB deductions as a city books them: no
// transfer straight from one work group's bank to another's (the executive
// grants, on a 3.5 account, and the unit receives, on a 4.5 one), as much
// received as granted each month, the legislature's share received on an
// account of its own power; each FUNDEB base's deduction of a month 20 % of
// its receipts of that month, in the year and in the previous exercise.
void conferirRepassesEFundeb(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlTransferenciasEntreGrupos);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("repasse"),
              QStringLiteral("Transferência %1 do banco %2 do grupo %3 direto ao banco %4 do grupo %5, sem concessão "
                             "e recebimento")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString()));
    q.setSql(kSqlRepassesPorMes);
    q.open();
    bool legislativo = false;
    for (; !q.eof(); q.next()) {
        legislativo = legislativo || q.field(3).asCurrency() > Currency();
        if (q.field(1).asCurrency() != q.field(2).asCurrency())
            falha(QStringLiteral("repasse"), QStringLiteral("Repasses de %1: concedidos %2, recebidos %3")
                                                 .arg(q.field(0).asString(), dinheiro(q.field(1).asCurrency()),
                                                      dinheiro(q.field(2).asCurrency())));
    }
    if (!legislativo && banco.value(kSqlDotacoesDoLegislativo).asInteger() > 0)
        falha(QStringLiteral("repasse"), QStringLiteral("Nenhum repasse recebido em conta do legislativo"));

    // Each base's deduction of a month is a fifth of its receipts of that
    // month, both net of their reversals, to the cent.
    auto vinteDe = [](Currency arrecadado) { return Currency::fromCents((arrecadado.cents() * 20 + 50) / 100); };
    q.setSql(kSqlFundebPorMes);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    std::vector<std::tuple<QString, QString, Currency, Currency>> meses;
    bool deduz = false;
    for (; !q.eof(); q.next()) {
        meses.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asCurrency(),
                           q.field(3).asCurrency());
        deduz = deduz || q.field(4).asInteger() > 0;
    }
    // A year without the fiscal rows deducts nothing at all.
    for (const auto& [receita, mmaa, arrecadado, deduzido] : meses)
        if (deduz && deduzido != vinteDe(arrecadado))
            falha(QStringLiteral("fundeb"),
                  QStringLiteral("Dedução do FUNDEB da receita %1 em %2: %3, não 20 % da arrecadação de %4")
                      .arg(receita, mmaa, dinheiro(deduzido), dinheiro(arrecadado)));
    q.setSql(kSqlFundebExercicioAnterior);
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency arrecadado = q.field(2).asCurrency(), deduzido = q.field(3).asCurrency();
        if (deduzido != vinteDe(arrecadado))
            falha(QStringLiteral("fundeb anterior"),
                  QStringLiteral("Dedução do FUNDEB da receita %1 em %2 no exercício anterior: %3, não 20 % da "
                                 "arrecadação de %4")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString(), dinheiro(deduzido),
                           dinheiro(arrecadado)));
    }
}

// The restos a pagar paid from the previous exercise's resources of their
// own fonte, as the restos lines are booked (exercise digit 2); one fonte
// detail for the appropriations and the commitments; the accounts of the
// monthly shares marked as passage accounts; every kind of service a
// commitment names registered.
void conferirRestosEPassagens(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlRestosPagosForaDoExercicioAnterior);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos pagos"),
              QStringLiteral("Pagamento %1 dos restos a pagar %2/%3 com FT_EXERCICIO '%4' e fonte '%5': a cidade os "
                             "paga com os recursos do exercício anterior (2) da fonte do resto, %6")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString().trimmed(), q.field(5).asString().trimmed()));
    q.setSql(kSqlRepassesSemPassagem);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("passagem"),
              QStringLiteral("Conta %1 de repasse com transferência %2 e unidade gestora de passagem '%3': os "
                             "arquivos TransfConcedida e TransfRecebida do SAGRES não a leem")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString().trimmed()));
    q.setSql(kSqlEmpenhosSemTipoServico);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("tipo de servico"),
              QStringLiteral("Empenho %1 com o tipo de serviço %2, que não está cadastrado: a gravação do empenho o "
                             "recusa")
                  .arg(q.field(0).asString(), q.field(1).asString()));
}

} // namespace tavrin::gerador::conferencia
