/*
 * Collects sample keys and values from a generated year into one plain struct, so that test cases
 * can alter known rows and put them back. The lookups run in sequence over one database, and many
 * bind a key found earlier, so a key must be read before the values that describe it. Most keys
 * are the smallest that meet a condition, which gives the same choice again on the same data. A
 * separate helper builds the update that moves a revenue link between two natures.
 */
#pragma once
// The rows of the generated year the check's broken-rule cases break: each
// read once from the year (a commitment, a withholding, a bank...), with
// what the cases put back or compare.
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace tavrin::gerador {

// Links code :c of the journal's revenue edition to the nature :para,
// from the other one.
inline QString naturezaDe(QStringView para)
{
    // The two placeholders carry the names of the natures, so the caller binds `:principal` and
    // `:natureza` alike in both directions. For `principal` the statement sets `:principal` where
    // `:natureza` stood, and the opposite call undoes it. Matching the old value means that a row
    // not holding it is left alone.
    const QString de = para == u"principal" ? QStringLiteral("natureza") : QStringLiteral("principal");
    return QStringLiteral("update TBRECEITA set CODIGOSTN = :%1 where CODIGO = :c and VERSAO = 2 and CODIGOSTN = :%2")
        .arg(para, de);
}

// These are copies taken at reading time and do not follow later changes to the rows, which is
// what lets a case restore or compare the earlier state.
struct ChavesQuebradas {
    int nemp = 0;
    int anulacao = 0;
    int retencao = 0;
    int resto = 0;
    int estornoPagamento = 0;
    int empenhoObra = 0;
    int divida = 0;
    int empenhoLicitado = 0;
    int abertura = 0;
    int estornoReceita = 0;
    QDate diaDoEstornoReceita;
    int prestador = 0;
    QString pis;
    QString pisErrado;
    int chaveRetencao = 0;
    int bancoDaRetencao = 0;
    int outroBanco = 0;
    int ultimoCaixa = 0;
    int aberturaConsignacao = 0;
    QString decretoSuplementar;
    QString decretoAnulacao;
    QDate diaDoEmpenho;
    int receita001 = 0;
    QString cpfGestor;
    QString cpfErrado;
    int repasseRecebido = 0;
    int repasseConcedido = 0;
    int contaConcedida = 0;
    int bancoCamara = 0;
    int contaFpm = 0;
    int pagamentoResto = 0;
    int empenhoRpps = 0;
    int tipoServico = 0;
    QString ugPassagem;
    int pagamento = 0;
    QDate diaDoPagamento;
    int bancoDaReceita001 = 0;
    int bancoSem001 = 0;
    // SQL text rather than a key: `%1` takes the TIPO_LAN_REC through `arg` before the statement
    // is run, while `:valor` stays a bound parameter.
    QString fpmAnterior;
    int empenhoBem = 0;
    int empenhoObraDoElemento = 0;
    QString naturezaEmpenho;
    int contaIss = 0;
    // A TIPO_LAN_REC above 1 turns the sign, and a TPLANCAMENTO other than 1 turns it again. A
    // receipt of 100, a deduction of 10 and a reversal of 2 of that deduction give 100 - 10 + 2 =
    // 92. The month is fixed as 122021, so a year without such rows gives zero.
    Currency issDezembro;
    int pagamentoRestoRetido = 0;
    Currency brutoRestoRetido;
    int codigoRestoRetido = 0;
    int empenhoDividaEstornado = 0;
    int dividaEstornada = 0;
    int dotacaoRpps = 0;
    QString fonteDeRestos;
    int aberturaDeRestos = 0;
    // Filtered more narrowly than `repasseRecebido`, by OE and by the account's group as well, so
    // the two may be different rows.
    int duodecimo = 0;
    QDate diaDoDuodecimo;
    int liquidacaoFolhaCamara = 0;
    Currency saldoAberturaDeRestos;
    QString funcaoDoEmpenho;
    QString subelementoDoEmpenho;
    // The four change columns go through `coalesce` before they are added, because a single null
    // would make the whole sum null and drop the row from the search.
    int dotacaoSoDaLei = 0;
    Currency leiDaDotacao;
};

// Keep the order of the reads when adding one: `nemp`, `retencao`, `receita001`,
// `repasseConcedido`, `fonteDeRestos` and others are bound in later queries and would still hold
// their starting values if moved below them.
inline ChavesQuebradas chavesQuebradas(db::Database& b)
{
    // For queries without parameters; those that bind an earlier key call `b.value` directly. A
    // `min` or `max` over no matching row still returns one row, holding null.
    const auto contar = [&b](const QString& sql) { return b.value(sql).asInteger(); };
    ChavesQuebradas k;
    // The base commitment: its date, service type, NDESP, function and subelement are read further
    // down with this same number, so they all describe one row.
    k.nemp = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > 2000000")));
    k.anulacao = int(contar(QStringLiteral("select min(CODIGO) from TBESTORNOEMP")));
    k.retencao = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RETENCAO = 'S'")));
    k.resto = int(contar(QStringLiteral("select min(NEMP) from TBRESTOSAPG")));
    // A null TPLANCAMENTO is not matched by `<> 1`, so the row found has a type written in it.
    // `pagamento` below asks for type 1 instead.
    k.estornoPagamento = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and TPLANCAMENTO <> 1")));
    k.empenhoObra = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where OBRA = 'S'")));
    k.divida = int(contar(QStringLiteral("select min(ID_DIVIDA) from TBDIVIDACONSOLIDADA")));
    k.empenhoLicitado = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NUMEROLICI is not null")));
    k.abertura = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 0")));
    k.estornoReceita =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2")));
    k.diaDoEstornoReceita =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", k.estornoReceita}}).asDate();
    k.prestador = int(contar(QStringLiteral("select min(CODIGO) from TBFORNEC where PISPASEP is not null")));
    k.pis = b.value(QStringLiteral("select PISPASEP from TBFORNEC where CODIGO = :n"), {{"n", k.prestador}}).asString();
    // Keeps the first ten characters and moves the eleventh one digit on, wrapping at ten: a final
    // 3 becomes 4 and a final 9 becomes 0. The result therefore always differs from the number
    // read, in that last digit only. The number must have at least eleven characters, the last of
    // them a digit.
    k.pisErrado = k.pis.left(10) + QChar(u'0' + (k.pis.at(10).unicode() - u'0' + 1) % 10);
    k.chaveRetencao =
        int(b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", k.retencao}}).asInteger());
    k.bancoDaRetencao =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", k.retencao}}).asInteger());
    // A TIPOCONTA 1 account that is certain to differ from the one the withholding sits in, which
    // is why `bancoDaRetencao` has to be read first.
    k.outroBanco = int(b.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and "
                                              "CODIGO <> :banco"),
                               {{"banco", k.bancoDaRetencao}})
                           .asInteger());
    // The highest ID when this is read; it no longer is once a row with a larger one is added.
    k.ultimoCaixa = int(contar(QStringLiteral("select max(ID) from TBCAIXA")));
    // An opening row is tied to its account through CHAVE here, and the subquery keeps those
    // accounts listed with TIPO 2 in TBMOVEXERCANT.
    k.aberturaConsignacao = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 0 and CHAVE in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)")));
    k.decretoSuplementar = b.value(QStringLiteral("select min(NUMERO) from TBDECRETO where TIPO = 'S'")).asString();
    k.decretoAnulacao = b.value(QStringLiteral("select min(NUMERO) from TBDECRETO where TIPO = 'A'")).asString();
    k.diaDoEmpenho = b.value(QStringLiteral("select DATA from TBEMPENHO where NEMP = :n"), {{"n", k.nemp}}).asDate();
    // Rows that carry a commitment number are left out, so the receipt stands on its own. Its bank
    // is read below as `bancoDaReceita001`.
    k.receita001 = int(contar(
        QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPPAGO = '001' and NEMP is null")));
    k.cpfGestor = b.value(QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = '201001'")).asString();
    // Same step as for `pisErrado`, with the same need for eleven characters ending in a digit:
    // only the last digit changes, so length and format stay valid.
    k.cpfErrado = k.cpfGestor.left(10) + QChar(u'0' + (k.cpfGestor.at(10).unicode() - u'0' + 1) % 10);
    // The received side is recognised by the account in CODCONTA, and the granted side below by
    // the account in CHAVE. Swapping the join columns would look at the other account of the
    // movement.
    k.repasseRecebido = int(contar(
        QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where c.RD = 3 and "
                       "p.CONTABIL_PCASP starting with '45'")));
    k.repasseConcedido = int(contar(
        QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE where c.RD = 3 and "
                       "p.CONTABIL_PCASP starting with '35'")));
    // Read from CHAVE, the column the search above joined on, so this is the very account whose
    // CONTABIL_PCASP starts with 35.
    k.contaConcedida = int(
        b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", k.repasseConcedido}}).asInteger());
    k.bancoCamara =
        int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = 1")));
    k.contaFpm = int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1718012100'")));
    k.pagamentoResto =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null")));
    k.empenhoRpps = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where FONTE = '410'")));
    k.tipoServico =
        int(b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", k.nemp}}).asInteger());
    // Last link of a chain: the granted transfer gives its account, and the account gives this
    // unit.
    k.ugPassagem =
        b.value(QStringLiteral("select UG_SAGRES from TBPCONTAS where CODIGO = :n"), {{"n", k.contaConcedida}})
            .asString();
    k.pagamento = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and FT_EXERCICIO = 1")));
    k.diaDoPagamento =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", k.pagamento}}).asDate();
    k.bancoDaReceita001 =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", k.receita001}}).asInteger());
    // `not exists` also accepts an account with no TBTPPAGO row at all, which an inner join on
    // another TPPAGO would miss.
    k.bancoSem001 = int(contar(
        QStringLiteral("select min(p.CODIGO) from TBPCONTAS p where p.TIPOCONTA = '1' and not exists (select 1 from "
                       "TBTPPAGO f where f.PCONTAS = p.CODIGO and f.TPPAGO = '001')")));
    // A month of the previous exercise's FPM, as the import writes it.
    k.fpmAnterior =
        QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                       "TIPO_LAN_REC, DETALHE_FT) values ('1718012100', :valor, '122020', '201001', '001', 2, %1, "
                       "'0000')");
    // Characters 5 and 6 of NDESP hold the element, so 449052 gives 52. The next search takes 51
    // in the same way.
    k.empenhoBem =
        int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where substring(NDESP from 5 for 2) = '52'")));
    // Chosen by the element in NDESP, whereas `empenhoObra` is chosen by the OBRA flag, so the two
    // need not be the same commitment.
    k.empenhoObraDoElemento =
        int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where substring(NDESP from 5 for 2) = '51'")));
    k.naturezaEmpenho =
        b.value(QStringLiteral("select NDESP from TBEMPENHO where NEMP = :n"), {{"n", k.nemp}}).asString();
    k.contaIss = int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1114511100'")));
    // The ordinary resources' ISS of December, net of what is deducted of it.
    k.issDezembro =
        b.value(QStringLiteral("select coalesce(sum(iif(coalesce(TIPO_LAN_REC, 1) > 1, -1, 1) * iif(TPLANCAMENTO = "
                               "1, VALOR, -VALOR)), 0) from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA = "
                               "'1114511100' and TPPAGO = '001' and MMAA = '122021'"))
            .asCurrency();
    // VL_EMP above VALOR marks a payment with something held back: 1000 gross and 950 paid leave
    // 50 withheld. The gross amount and the CODIGO are then read from this same row.
    k.pagamentoRestoRetido = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is not null and "
        "VL_EMP > VALOR")));
    k.brutoRestoRetido =
        b.value(QStringLiteral("select VL_EMP from TBCAIXA where ID = :n"), {{"n", k.pagamentoRestoRetido}})
            .asCurrency();
    k.codigoRestoRetido =
        int(b.value(QStringLiteral("select CODIGO from TBCAIXA where ID = :n"), {{"n", k.pagamentoRestoRetido}})
                .asInteger());
    // Needs both a consolidated debt on the commitment and at least one TBESTORNOLIQ row for it.
    // `exists` tests for the reversal without repeating the commitment for each one.
    k.empenhoDividaEstornado = int(contar(
        QStringLiteral("select min(e.NEMP) from TBEMPENHO e where e.DIVIDACONSOLIDADA is not null and exists (select 1 "
                       "from TBESTORNOLIQ l where l.EMPENHO = e.NEMP)")));
    // Taken from the commitment just found, so debt and commitment belong together; `divida` above
    // is merely the lowest debt and may be another.
    k.dividaEstornada = int(b.value(QStringLiteral("select DIVIDACONSOLIDADA from TBEMPENHO where NEMP = :n"),
                                    {{"n", k.empenhoDividaEstornado}})
                                .asInteger());
    k.dotacaoRpps = int(contar(QStringLiteral("select min(SEQUENCIA) from TBLOADESPESAS where FONTE = '410'")));
    // A bank opening of a fonte that has restos inscribed with cash, and what
    // the fonte's banks open with together (taken from it, the fonte opens
    // with nothing).
    k.fonteDeRestos =
        b.value(QStringLiteral("select min(FONTE) from TBRESTOSAPG where INSC_SEM_DISPONIB = 'N'")).asString();
    // The sum in `saldoAberturaDeRestos` uses the same conditions, so this row is one of those it
    // adds up. Change the filters in both places or the two no longer agree.
    k.aberturaDeRestos =
        int(b.value(QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where "
                                   "c.RD = 0 and p.TIPOCONTA = '1' and c.TPPAGO = :f"),
                    {{"f", k.fonteDeRestos}})
                .asInteger());
    // The chamber's first twelfth as its side of the transfer takes it, and
    // one liquidation of its payroll.
    k.duodecimo = int(contar(QStringLiteral(
        "select min(c.ID) from TBCAIXA c join TBPCONTAS g on g.CODIGO = c.CODCONTA where c.RD = 3 and c.OE = 3 and "
        "g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000'")));
    k.diaDoDuodecimo =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", k.duodecimo}}).asDate();
    // The liquidation reaches its ORGAO through the commitment, where PODER 1 and an NDESP
    // starting with 319011 narrow it to the payroll.
    k.liquidacaoFolhaCamara = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO join TBORGAO o on "
        "o.CODIGO = e.ORGAO where o.PODER = '1' and e.NDESP starting with '319011'")));
    k.saldoAberturaDeRestos =
        b.value(QStringLiteral("select sum(c.VALOR) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where "
                               "c.RD = 0 and p.TIPOCONTA = '1' and c.TPPAGO = :f"),
                {{"f", k.fonteDeRestos}})
            .asCurrency();
    k.funcaoDoEmpenho =
        b.value(QStringLiteral("select FUNCAO from TBEMPENHO where NEMP = :n"), {{"n", k.nemp}}).asString();
    k.subelementoDoEmpenho =
        b.value(QStringLiteral("select SUBELEMENTO from TBEMPENHO where NEMP = :n"), {{"n", k.nemp}}).asString();
    // An appropriation of the law alone, no decree nor reallocation.
    k.dotacaoSoDaLei = int(
        contar(QStringLiteral("select min(SEQUENCIA) from TBLOADESPESAS where coalesce(VL_SUP, 0) + coalesce(VL_ESP, "
                              "0) + coalesce(VL_EXT, 0) + coalesce(VL_REMANDEB, 0) = 0")));
    // The law's amount of the appropriation just chosen, whose four change columns add up to zero,
    // kept so that a case has the starting figure.
    k.leiDaDotacao =
        b.value(QStringLiteral("select VL_LEIATUAL from TBLOADESPESAS where SEQUENCIA = :n"), {{"n", k.dotacaoSoDaLei}})
            .asCurrency();
    return k;
}

} // namespace tavrin::gerador
