/*
 * Loads the accounting source tables into memory through one transaction and answers the look-ups
 * made on them. ler runs fixed queries one after another; each row callback turns columns into a
 * typed row, then files it in a hash by month or budget year, in a vector, or in a look-up map.
 * lerOrcamentoERestos fills the same object with the budget and restos a pagar part. The const
 * methods only search what was loaded: some answer nullptr or 0 for a missing key, others throw
 * FalhaLancamento with the key in the message. Queries and callbacks are tied by column position,
 * so the two change together.
 */
#include "accounting/lancamentos/FontesLancamentos.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "registries/EventosContabeis.h"

namespace tavrin {

namespace {

const QString kSqlContasSinteticas = QStringLiteral(R"(select CODIGO from TBCONTABIL_PCASP where ESCRITURACAO <> 'S')");
// The callback in ler reads these columns by number, 0 for NEMP to 18 for VALOR: a column added in
// the middle shifts every number after it. The order by DATA, NEMP becomes the order of the rows
// within each month.
const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN,
       ANOLOA, MMAA, NUMEROOBRA, TPCREDOR, NUMEROBENS, DIVIDACONSOLIDADA, VALOR
  from TBEMPENHO order by DATA, NEMP)");
const QString kSqlAnulacoes =
    QStringLiteral(R"(select CODIGO, EMPENHO, DATA, VALOR, MMAA from TBESTORNOEMP order by DATA, CODIGO)");
const QString kSqlLiquidacoes =
    QStringLiteral(R"(select CODIGO, EMPENHO, PARCELA, DATA, VALOR, MMAA from TBLIQUIDACAO order by DATA, CODIGO)");
// Where an organ and its managing unit are registered, for the failure lines.
const QString kOndeCadastrarOrgao = QStringLiteral(
    " (o órgão e a sua Unidade Gestora se cadastram em Tabelas → Tabelas → \"Poder e Unidade Orçamentária\")");
const QString kSqlOrgaos = QStringLiteral(R"(select CODIGO, UND_GESTORA, PODER from TBORGAO order by CODIGO)");
const QString kSqlUnidades =
    QStringLiteral(R"(select UND_GESTORA, MSC_PO from TBEMPRESA where UND_GESTORA is not null)");
// Several accounts may carry RPEXERCICIO 'S'; the order by makes the choice the lowest CODIGO on
// every run.
const QString kSqlContaRPExercicio =
    QStringLiteral(R"(select first 1 CODIGO from TBPCONTAS where RPEXERCICIO = 'S' order by CODIGO)");
const QString kSqlObras = QStringLiteral(R"(select NUMERO, CONTABIL_PCASP from TBOBRA)");
const QString kSqlBens = QStringLiteral(R"(select CODIGO, CONTABIL_PCASP from TBBENS)");
const QString kSqlDividas = QStringLiteral(R"(
select ID_DIVIDA, CONTABIL_PCASP, TIPO, ANO, ORIGEM, UND_GESTORA, VALOR_PRINCIPAL, VALOR_CANCELADO
  from TBDIVIDACONSOLIDADA order by NUMERO, ANO, ID_DIVIDA)");
const QString kSqlJurosDivida =
    QStringLiteral(R"(select ID, ID_DIVIDA, MMAA, VALOR, CONTABIL_PCASP from TBJUROS_DIVIDA order by ID_DIVIDA, ID)");
// The body of a plan total is that of its first row in órgão order.
const QString kSqlTotaisPPA = QStringLiteral(R"(
select PROGRAMA, ACAO, min(ORGAO), sum(VL_ANO_01), sum(VL_ANO_02), sum(VL_ANO_03), sum(VL_ANO_04)
  from DESPESA group by PROGRAMA, ACAO order by PROGRAMA, ACAO)");
// The left join keeps a forecast whose code has no row in TBRECEITA for its version. r.CODIGO is
// selected only to tell that case apart from a matched row with an empty CODIGOSTN.
const QString kSqlReceitasLOA = QStringLiteral(R"(
select l.ANOLOA, l.CODIGO, l.UND_GESTORA, l.FONTE, l.TIPO_LANC, l.VERSAO_REC, l.VL_LEIATUAL, r.CODIGO, r.CODIGOSTN
  from TBLOARECEITA l left join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = l.VERSAO_REC
 where l.VL_LEIATUAL <> 0 order by l.ANOLOA, l.CODIGO, l.FONTE, l.UND_GESTORA, l.TIPO_LANC)");
const QString kSqlDotacoesLOA = QStringLiteral(R"(
select ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL from TBLOADESPESAS
 where VL_LEIATUAL <> 0 order by ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// One decree number can span many rows, so the order goes on through the classification columns
// after DATA and NUMERO; dropping them would leave the order of those rows to the database.
const QString kSqlDecretos = QStringLiteral(R"(
select NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, MMAA, VALOR, VALOR_SF,
       VALOR_EA, VALOR_AD, VALOR_OC
  from TBDECRETO order by DATA, NUMERO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, TIPO desc, ANO, FONTE)");
const QString kSqlRemanejamentos = QStringLiteral(R"(
select CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, MMAA, OFICIO, DATA, VALOR
  from TBREMANEJAMENTO order by CODIGO, TIPO)");
const QString kSqlRestos = QStringLiteral(R"(
select NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN,
       TPCRED, MMAA, DIVIDACONSOLIDADA, VALOR_RP_P, VALOR_RP_NP
  from TBRESTOSAPG order by ANO, NEMP)");
const QString kSqlLiquidacoesRP =
    QStringLiteral(R"(select CODIGO, EMPENHO, ANO, DATA, VALOR, MMAA from TBLIQUIDACAO_RP order by DATA, CODIGO)");
const QString kSqlCancelamentosRP = QStringLiteral(R"(
select NUMERO_EST, NEMP, ANO, DATA, VALOR, LIQUIDADO, LIQUIDADO_EXRC, MMAA
  from TBCANCEL_RESTOS order by ANO, DATA, NEMP, NUMERO_EST)");
// The order decides the result here: the callback keeps only the first row it meets for a
// commitment and year, which is the earliest DATAMOV and, on the same date, the lowest CODIGO.
const QString kSqlPagamentosRPNP = QStringLiteral(R"(
select NEMP_RP, ANO_RP, CHAVE from TBCAIXA
 where RD = 2 and OE = 2 and NEMP_RP is not null and VL_PG_RPNP > 0 order by DATAMOV, CODIGO)");
const QString kSqlContasRestos = QStringLiteral(
    R"(select CODIGO, ANO_RP, CONTABIL_PCASP, EXTRAORC from TBPCONTAS where ANO_RP is not null order by CODIGO)");
// Compared as exact text with the CONTABIL_PCASP that lerContasRestos has already trimmed.
const QString kContaRestosFornecedores = QStringLiteral("213110199");

// Keeps a null column apart from a stored 0: null gives nullopt, 0 gives an optional holding 0.
std::optional<int> inteiro(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Runs `sql` in `t` and hands every row to `linha`.
template <class F>
void lerLinhas(db::Database& banco, db::Transaction& t, const QString& sql, F linha)
{
    // `linha` receives the query itself, standing on the current row, not a copy of the row. It
    // must take what it needs out of the fields and leave the moving to this loop. Rows arrive in
    // the order of the SQL, on which the "first one wins" maps and the month vectors depend.
    db::Query q(banco, &t);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        linha(q);
}

} // namespace

FontesLancamentos FontesLancamentos::ler(db::Database& banco, db::Transaction& t)
{
    FontesLancamentos f;
    lerLinhas(banco, t, kSqlContasEscrituradas, [&](const db::Query& q) {
        f.atributosContas.insert(q.field(QStringLiteral("CODIGO")).asString(),
                                 q.field(QStringLiteral("ATRIBUTO_SF")).asString());
    });
    lerLinhas(banco, t, kSqlContasSinteticas,
              [&](const db::Query& q) { f.contasSinteticas.insert(q.field(0).asString()); });
    // The rules must be read before the treasury sources, because FontesTesouraria::ler takes
    // f.regras as input.
    f.regras = RegrasEventos::ler(banco, t);
    f.tesouraria = FontesTesouraria::ler(banco, t, f.regras);
    lerLinhas(banco, t, kSqlOrgaos, [&](const db::Query& q) {
        f.unidadePorOrgao.insert(q.field(0).asString(), q.field(1).asString());
        // PODER is trimmed before the comparison so that padding does not hide an "8" or a "9".
        // One such body is enough to set the flag, and no later row clears it.
        const QString poder = q.field(2).asString().trimmed();
        if (poder == u"8" || poder == u"9")
            f.possuiUnidadePrevidenciaria = true;
    });
    lerLinhas(banco, t, kSqlUnidades,
              [&](const db::Query& q) { f.mscPoPorUnidade.insert(q.field(0).asString(), q.field(1).asString()); });
    // A null result leaves contaRPExercicio as nullopt, so whoever uses it has to handle the year
    // without such an account.
    if (const db::Value c = banco.value(kSqlContaRPExercicio, {}, &t); !c.isNull())
        f.contaRPExercicio = c.asInt();
    // Works and assets have no kind of their own, so TIPO is filled with 0; only the debts below
    // take it from a column.
    lerLinhas(banco, t, kSqlObras, [&](const db::Query& q) {
        f.obras.insert(q.field(0).asString(), {q.field(1).asString(), 0});
    });
    lerLinhas(banco, t, kSqlBens, [&](const db::Query& q) {
        f.bens.insert(q.field(0).asInt(), {q.field(1).asString(), 0});
    });
    // Each debt row is stored twice: as the short register entry that divida() returns, the only
    // one with TIPO, and as the full contract that dividaConsolidada() returns.
    lerLinhas(banco, t, kSqlDividas, [&](const db::Query& q) {
        f.dividas.insert(q.field(0).asInt(), {q.field(1).asString(), q.field(2).asInt()});
        DividaFonte d;
        d.ID_DIVIDA = q.field(0).asInt();
        d.CONTABIL_PCASP = q.field(1).asString().trimmed();
        d.ANO = q.field(3).asString().trimmed();
        d.ORIGEM = q.field(4).asString();
        d.UND_GESTORA = q.field(5).asString();
        d.VALOR_PRINCIPAL = q.field(6).asCurrency();
        d.VALOR_CANCELADO = q.field(7).asCurrency();
        // The position is taken before the push_back, when size() is still the index the new row
        // will get: the first debt gets 0, the second 1. The contains test keeps the first
        // position if an ID_DIVIDA comes twice.
        if (!f.posicaoDivida.contains(d.ID_DIVIDA))
            f.posicaoDivida.insert(d.ID_DIVIDA, f.dividasConsolidadas.size());
        f.dividasConsolidadas.push_back(std::move(d));
    });
    lerLinhas(banco, t, kSqlJurosDivida, [&](const db::Query& q) {
        // This is filled in the order of the struct's fields, not of the query: CONTABIL_PCASP
        // comes before VALOR in the struct, but is column 4 while VALOR is column 3.
        JurosDividaFonte j{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asString().trimmed(),
                           q.field(4).asString().trimmed(), q.field(3).asCurrency()};
        // std::move is only a cast, so j.MMAA is still intact when it picks the month; the row is
        // emptied inside push_back. The other month lists use the same form.
        f.jurosDivida[j.MMAA].push_back(std::move(j));
    });
    lerLinhas(banco, t, kSqlEmpenhos, [&](const db::Query& q) {
        EmpenhoFonte e;
        e.NEMP = q.field(0).asInt();
        e.DATA = q.field(1).asDate();
        e.ORGAO = q.field(2).asString();
        e.FUNCAO = q.field(3).asString();
        e.SUBFUNCAO = q.field(4).asString();
        e.PROGRAMA = q.field(5).asString();
        e.ACAO = q.field(6).asString();
        e.NDESP = q.field(7).asString();
        e.FONTE = q.field(8).asString();
        e.DETALHE_FT = q.field(9).asString();
        e.SUBELEMENTO = q.field(10).asString();
        e.SUBELEMENTO_STN = q.field(11).asString();
        e.ANOLOA = q.field(12).asString();
        e.MMAA = q.field(13).asString();
        e.NUMEROOBRA = q.field(14).asString();
        e.TPCREDOR = inteiro(q.field(15));
        e.NUMEROBENS = inteiro(q.field(16));
        e.DIVIDACONSOLIDADA = inteiro(q.field(17));
        e.VALOR = q.field(18).asCurrency();
        // The copy for the number look-up has to be made first, as the next line moves the strings
        // out of `e`. Being copies, the two entries do not follow each other if one is changed
        // later.
        f.empenhoPorNumero.insert(e.NEMP, e);
        f.empenhos[e.MMAA].push_back(std::move(e));
    });
    lerLinhas(banco, t, kSqlAnulacoes, [&](const db::Query& q) {
        AnulacaoEmpenhoFonte a{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asDate(), q.field(3).asCurrency(),
                               q.field(4).asString()};
        f.anulacoes[a.MMAA].push_back(std::move(a));
    });
    lerLinhas(banco, t, kSqlLiquidacoes, [&](const db::Query& q) {
        LiquidacaoFonte l{q.field(0).asInt(),  q.field(1).asInt(),      q.field(2).asInt(),
                          q.field(3).asDate(), q.field(4).asCurrency(), q.field(5).asString()};
        f.liquidacoes[l.MMAA].push_back(std::move(l));
    });
    // Continues on the same object and transaction, so the result is complete only after this
    // call.
    lerOrcamentoERestos(banco, t, f);
    return f;
}

void FontesLancamentos::lerOrcamentoERestos(db::Database& banco, db::Transaction& t, FontesLancamentos& f)
{
    // Columns 3 to 6 become VL_ANO[0] to VL_ANO[3], the plan's first to fourth year. The rows stay
    // in one list by PROGRAMA and ACAO, since they belong to no month.
    lerLinhas(banco, t, kSqlTotaisPPA, [&](const db::Query& q) {
        f.totaisPPA.push_back(
            {q.field(0).asString(),
             q.field(1).asString(),
             q.field(2).asString(),
             {q.field(3).asCurrency(), q.field(4).asCurrency(), q.field(5).asCurrency(), q.field(6).asCurrency()}});
    });
    lerLinhas(banco, t, kSqlReceitasLOA, [&](const db::Query& q) {
        PrevisaoReceitaFonte r;
        r.CODIGO = q.field(1).asString();
        r.UND_GESTORA = q.field(2).asString();
        r.FONTE = q.field(3).asString();
        r.TIPO_LANC = q.field(4).asInt();
        r.VERSAO_REC = q.field(5).asInt();
        r.VL_LEIATUAL = q.field(6).asCurrency();
        // Tests the joined key rather than CODIGOSTN itself: a row found with a null CODIGOSTN
        // still sets the optional, and only a code with no match leaves it at nullopt.
        if (!q.field(7).isNull())
            r.CODIGOSTN = q.field(8).asString();
        // The key is the budget year of column 0, which the row itself does not keep; the
        // appropriations below are filed the same way.
        f.receitasLOA[q.field(0).asString()].push_back(std::move(r));
    });
    lerLinhas(banco, t, kSqlDotacoesLOA, [&](const db::Query& q) {
        f.dotacoesLOA[q.field(0).asString()].push_back(
            {q.field(1).asString(), q.field(2).asString(), q.field(3).asString(), q.field(4).asString(),
             q.field(5).asString(), q.field(6).asString(), q.field(7).asString(), q.field(8).asCurrency()});
    });
    lerLinhas(banco, t, kSqlDecretos, [&](const db::Query& q) {
        DecretoFonte d;
        d.NUMERO = q.field(0).asString();
        d.ANO = q.field(1).asString();
        d.DATA = q.field(2).asDate();
        d.ORGAO = q.field(3).asString();
        d.FUNCAO = q.field(4).asString();
        d.SUBFUNCAO = q.field(5).asString();
        d.PROGRAMA = q.field(6).asString();
        d.ACAO = q.field(7).asString();
        d.NDESP = q.field(8).asString();
        d.FONTE = q.field(9).asString();
        d.TIPO = q.field(10).asString();
        d.MMAA = q.field(11).asString();
        d.VALOR = q.field(12).asCurrency();
        d.VALOR_SF = q.field(13).asCurrency();
        d.VALOR_EA = q.field(14).asCurrency();
        d.VALOR_AD = q.field(15).asCurrency();
        d.VALOR_OC = q.field(16).asCurrency();
        // The month comes from the MMAA column and not from DATA, so a row whose two columns
        // disagree is found under MMAA.
        f.decretos[d.MMAA].push_back(std::move(d));
    });
    lerLinhas(banco, t, kSqlRemanejamentos, [&](const db::Query& q) {
        RemanejamentoFonte r;
        r.CODIGO = q.field(0).asInt();
        r.TIPO = q.field(1).asString();
        r.ORGAO = q.field(2).asString();
        r.FUNCAO = q.field(3).asString();
        r.SUBFUNCAO = q.field(4).asString();
        r.PROGRAMA = q.field(5).asString();
        r.ACAO = q.field(6).asString();
        r.NDESP = q.field(7).asString();
        r.FONTE = q.field(8).asString();
        r.ANO = q.field(9).asString();
        r.MMAA = q.field(10).asString();
        r.OFICIO = q.field(11).asString();
        r.DATA = q.field(12).asDate();
        r.VALOR = q.field(13).asCurrency();
        f.remanejamentos[r.MMAA].push_back(std::move(r));
    });
    lerLinhas(banco, t, kSqlRestos, [&](const db::Query& q) {
        RestoAPagarFonte r;
        r.NEMP = q.field(0).asInt();
        r.ANO = q.field(1).asString();
        r.ORGAO = q.field(2).asString();
        r.FUNCAO = q.field(3).asString();
        r.SUBFUNCAO = q.field(4).asString();
        r.PROGRAMA = q.field(5).asString();
        r.ACAO = q.field(6).asString();
        r.NDESP = q.field(7).asString();
        r.FONTE = q.field(8).asString();
        r.DETALHE_FT = q.field(9).asString();
        r.SUBELEMENTO = q.field(10).asString();
        r.SUBELEMENTO_STN = q.field(11).asString();
        r.TPCRED = q.field(12).asString();
        r.MMAA = q.field(13).asString();
        r.DIVIDACONSOLIDADA = inteiro(q.field(14));
        r.VALOR_RP_P = q.field(15).asCurrency();
        r.VALOR_RP_NP = q.field(16).asCurrency();
        // As with the commitments, the copy goes in before the row is moved away. The year is part
        // of the key because the same number can occur in several years, and it is stored
        // untrimmed, so resto() has to be given the text as the column holds it.
        f.restoPorChave.insert({r.NEMP, r.ANO}, r);
        f.restos[r.MMAA].push_back(std::move(r));
    });
    lerLinhas(banco, t, kSqlLiquidacoesRP, [&](const db::Query& q) {
        LiquidacaoRPFonte l{q.field(0).asInt(),  q.field(1).asInt(),      q.field(2).asString(),
                            q.field(3).asDate(), q.field(4).asCurrency(), q.field(5).asString()};
        f.liquidacoesRP[l.MMAA].push_back(std::move(l));
    });
    lerLinhas(banco, t, kSqlCancelamentosRP, [&](const db::Query& q) {
        CancelamentoRPFonte c{q.field(0).asInt(),    q.field(1).asInt(),      q.field(2).asString(),
                              q.field(3).asDate(),   q.field(4).asCurrency(), q.field(5).asString(),
                              q.field(6).asString(), q.field(7).asString()};
        f.cancelamentosRP[c.MMAA].push_back(std::move(c));
    });
    lerLinhas(banco, t, kSqlPagamentosRPNP, [&](const db::Query& q) {
        const ChaveResto chave{q.field(0).asInt(), q.field(1).asString()};
        // insert would replace an earlier entry; the contains test is what makes the first payment
        // in query order stay.
        if (!f.chavePagamentoRPNP.contains(chave))
            f.chavePagamentoRPNP.insert(chave, q.field(2).asInt());
    });
    f.contasRestos = lerContasRestos(banco, &t);
    // The accounts come in CODIGO order, so each map keeps the lowest code of a year. If 2020 has
    // code 10 on another liability and code 12 on 213110199, contaRestosPorAno gives 10 and
    // contaRestosFornecedoresPorAno gives 12.
    for (const ContaRestosPlano& c : f.contasRestos) {
        if (!f.contaRestosPorAno.contains(c.ANO_RP))
            f.contaRestosPorAno.insert(c.ANO_RP, c.CODIGO);
        if (c.CONTABIL_PCASP == kContaRestosFornecedores && !f.contaRestosFornecedoresPorAno.contains(c.ANO_RP))
            f.contaRestosFornecedoresPorAno.insert(c.ANO_RP, c.CODIGO);
    }
}

// Usable without loading all the sources. ANO_RP and CONTABIL_PCASP are trimmed here because
// contaRestosDoPassivo compares them as exact text.
std::vector<ContaRestosPlano> lerContasRestos(db::Database& banco, db::Transaction* t)
{
    std::vector<ContaRestosPlano> r;
    db::Query q(banco, t);
    q.setSql(kSqlContasRestos);
    for (q.open(); !q.eof(); q.next())
        r.push_back(
            {q.field(0).asInt(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed(), q.field(3).asInt()});
    return r;
}

int contaRestosDoPassivo(const std::vector<ContaRestosPlano>& contas, const QString& ano, const QString& pcasp)
{
    // An exact year wins whatever its EXTRAORC, so the whole list is searched for it before a
    // gathering account is considered; merging the two loops would let a gathering account with a
    // lower code win.
    for (const ContaRestosPlano& c : contas)
        if (c.CONTABIL_PCASP == pcasp && c.ANO_RP == ano)
            return c.CODIGO;
    // The restos of the years before the last one are kept together.
    for (const ContaRestosPlano& c : contas)
        if (c.CONTABIL_PCASP == pcasp && c.EXTRAORC == 5 && c.ANO_RP >= ano)
            return c.CODIGO;
    return 0;
}

int FontesLancamentos::contaRestos(const QString& ano, const QString& pcasp) const
{
    return contaRestosDoPassivo(contasRestos, ano, pcasp);
}

// The pointer leads into the hash itself, so it holds only while atributosContas is left
// unchanged; the other look-ups that return pointers or references have the same limit.
const QString* FontesLancamentos::atributoConta(const QString& codigo) const
{
    const auto it = atributosContas.constFind(codigo);
    return it == atributosContas.cend() ? nullptr : &*it;
}

QString FontesLancamentos::contaDaEdicao(int ano, int ultimoAno, const char* antiga, const char* atual) const
{
    const QString velha = QString::fromLatin1(antiga);
    // Both conditions are needed for the older account. With ultimoAno 2020, the year 2021 gets
    // `atual` even if the chart still has `antiga`, and 2019 gets `antiga` only if atributosContas
    // has it. `atual` is returned without being looked up.
    return ano <= ultimoAno && atributosContas.contains(velha) ? velha : QString::fromLatin1(atual);
}

const EmpenhoFonte& FontesLancamentos::empenho(int nemp) const
{
    const auto it = empenhoPorNumero.constFind(nemp);
    if (it == empenhoPorNumero.cend())
        throw FalhaLancamento(QStringLiteral("empenho ") + CompletarZeros(nemp, 7) + QStringLiteral(" não encontrado"));
    return *it;
}

// Goes in two steps, from body to managing unit and from unit to MSC_PO, with a separate failure
// for each, so the message tells which registration is lacking. The body is searched exactly as
// given; it is trimmed only for the message.
UnidadeLancamento FontesLancamentos::unidadeDoOrgao(const QString& orgao) const
{
    const auto o = unidadePorOrgao.constFind(orgao);
    if (o == unidadePorOrgao.cend())
        throw FalhaLancamento(QStringLiteral("órgão ") + orgao.trimmed() + QStringLiteral(" não encontrado") +
                              kOndeCadastrarOrgao);
    const auto u = mscPoPorUnidade.constFind(*o);
    // An empty unit is refused on its own, so a body without one fails even if the map happened to
    // hold an empty key.
    if (o->isEmpty() || u == mscPoPorUnidade.cend())
        throw FalhaLancamento(QStringLiteral("unidade gestora \"") + *o + QStringLiteral("\" do órgão ") +
                              orgao.trimmed() + QStringLiteral(" não encontrada") + kOndeCadastrarOrgao);
    return {*o, *u};
}

UnidadeLancamento FontesLancamentos::unidade(const QString& undGestora) const
{
    const auto u = mscPoPorUnidade.constFind(undGestora);
    if (undGestora.isEmpty() || u == mscPoPorUnidade.cend())
        throw FalhaLancamento(QStringLiteral("unidade gestora \"") + undGestora + QStringLiteral("\" não encontrada"));
    return {undGestora, *u};
}

const RestoAPagarFonte* FontesLancamentos::resto(int nemp, const QString& ano) const
{
    const auto it = restoPorChave.constFind({nemp, ano});
    return it == restoPorChave.cend() ? nullptr : &*it;
}

// Built on resto(), so both find the same row; this one suits callers that cannot go on without
// it, and its reference needs no null test.
const RestoAPagarFonte& FontesLancamentos::restoObrigatorio(int nemp, const QString& ano) const
{
    if (const RestoAPagarFonte* r = resto(nemp, ano))
        return *r;
    throw FalhaLancamento(QStringLiteral("restos a pagar do empenho ") + CompletarZeros(nemp, 7) +
                          QStringLiteral(" de ") + ano + QStringLiteral(" não encontrado"));
}

const RegistroPatrimonial* FontesLancamentos::obra(const QString& numero) const
{
    const auto it = obras.constFind(numero);
    return it == obras.cend() ? nullptr : &*it;
}

const RegistroPatrimonial* FontesLancamentos::bem(int codigo) const
{
    const auto it = bens.constFind(codigo);
    return it == bens.cend() ? nullptr : &*it;
}

const DividaFonte* FontesLancamentos::dividaConsolidada(int id) const
{
    const auto it = posicaoDivida.constFind(id);
    // The map holds an index rather than an address, so it stays right when the vector grows or
    // the whole object is copied. The pointer returned does not: it is valid only until
    // dividasConsolidadas changes.
    return it == posicaoDivida.cend() ? nullptr : &dividasConsolidadas[*it];
}

const RegistroPatrimonial* FontesLancamentos::divida(int id) const
{
    const auto it = dividas.constFind(id);
    return it == dividas.cend() ? nullptr : &*it;
}

} // namespace tavrin
