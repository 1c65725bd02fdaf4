/*
 * Reads a bimester's commitments, liquidations, payments and reversals from the database and
 * writes them as the A14_ file, with the PES_ people file beside it. lerMovimentoAnexo14 gathers
 * the rows to be written first and then the look-ups that complete them, all in one
 * MovimentoAnexo14. EscritaAnexo14 turns that movement into records without going back to the
 * database. Commitments, liquidations and their reversals are narrowed to the unit and scope in
 * SQL, while treasury rows are kept or dropped in memory by their account code. The edition, 2018
 * or 2019, picks the layouts of records 10 and 21 and the way the source is coded.
 */
#include "exports/siai/Anexo14EmpenhosPagamentos.h"

#include "db/Query.h"
#include "exports/siai/ConsultaSiai.h"
#include "exports/siai/LayoutsAnexo14.h"
#include "exports/siai/MolduraSiai.h"
#include "exports/siai/PessoasSiai.h"
#include "shell/SelecaoUnidade.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <set>

namespace tavrin {

namespace {

// %1 the scope's condition on commitments; every row of the bimester
// belongs to a commitment of the managing unit's organs up to the competência.
const QString kSqlEmpenhosDoEscopo = QStringLiteral(R"(
select NEMP from TBEMPENHO
 where MMAA <= :competencia %1
   and ORGAO in )") + orgaosDaUnidade();

// lerEmpenho reads these by name, so their order is free, but a column it asks for must be listed
// here.
const QString kColunasEmpenho = QStringLiteral(
    "NEMP, DATA, VALOR, FORNECEDOR, TPCREDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, "
    "TPEMPENHO, NUMEROLICI, TPLICI, HISTORICO");

// %1 the columns, %2 the scope's condition.
const QString kSqlEmpenhosBimestre = QStringLiteral(R"(
select %1 from TBEMPENHO
 where (MMAA = :mes1 or MMAA = :mes2) %2
   and ORGAO in )") + orgaosDaUnidade() +
                                     QStringLiteral(R"(
 order by NEMP)");

// The commitments and liquidations the bimester's rows name, joined by
// key: a payment of the unit's accounts names its commitment whatever the
// commitment's scope or month, and the court wants that commitment's organ
// and creditor, not another's. Only what the look-ups give is read.
const QString kSqlEmpenhosNomeados = QStringLiteral(R"(
select NEMP, FORNECEDOR, TPCREDOR, ORGAO from TBEMPENHO
  join (select NEMP as CHAVE from TBCAIXA where (MMAA = :mes1 or MMAA = :mes2) and NEMP is not null
        union
        select EMPENHO from TBLIQUIDACAO where MMAA = :mes1 or MMAA = :mes2) k on k.CHAVE = NEMP)");
// Read by name in lerLiquidacao; the look-up query below has its own shorter list, read by
// position.
const QString kColunasLiquidacao = QStringLiteral("CODIGO, EMPENHO, PARCELA, DATA, VALOR, ORGAO, OPERADOR, NUMERONF, "
                                                  "SERIENF, DATANF, TIPO_NF, CHAVE_NFE");
// The distinct keeps a commitment with several treasury rows from repeating its liquidations in
// the join. The order by CODIGO matters: liquidacaoPaga falls back on the first liquidation of the
// commitment, which is therefore the one with the lowest code.
const QString kSqlLiquidacoesNomeadas = QStringLiteral(R"(
select CODIGO, EMPENHO, PARCELA, OPERADOR from TBLIQUIDACAO
  join (select distinct NEMP from TBCAIXA where (MMAA = :mes1 or MMAA = :mes2) and NEMP is not null) k
    on k.NEMP = EMPENHO
 order by CODIGO)");
// %1 the columns, %2 the commitments of the scope.
const QString kSqlLiquidacoesBimestre = QStringLiteral(R"(
select %1 from TBLIQUIDACAO
 where (MMAA = :mes1 or MMAA = :mes2) and EMPENHO in (%2)
 order by CODIGO)");

// %1 the table, %2 the liquidation column or 0, %3 the commitments of the scope.
const QString kSqlEstornos = QStringLiteral(R"(
select CODIGO, EMPENHO, %2, ORGAO, DATA, VALOR, MOTIVO from %1
 where (MMAA = :mes1 or MMAA = :mes2) and EMPENHO in (%3)
 order by EMPENHO, CODIGO)");

// The bank accounts of the managing unit's work groups; %1 the scope's
// condition. The treasury rows are kept by these codes as they are read: a
// condition on accounts in each treasury query would be weighed row by row.
const QString kSqlContasDaUnidade = QStringLiteral(R"(
select CODIGO from TBPCONTAS
 where GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                    QStringLiteral(R"( %1)");

// Shared by payments and payment reversals, which both go through lerCaixa. CODCONTA must stay in
// the list because rows are also filtered by it before they are converted.
const QString kColunasCaixa = QStringLiteral(
    "CODIGO, CHAVE, CODCONTA, NEMP, RD, PARCELA, DATAMOV, VALOR, VL_EMP, RETENCAO, CHEQUE, DOC_DEBAUT, HISTORICO");

// Payments and the retentions withheld from them; %1 the columns.
const QString kSqlPagamentos = QStringLiteral(R"(
select %1 from TBCAIXA
 where (MMAA = :mes1 or MMAA = :mes2)
   and ((RD = 2 and OE = 1) or (RD = 1 and RETENCAO = 'S')) and NEMP is not null and TPLANCAMENTO = 1
 order by NEMP, ID)");

// Reversals are the rows with TPLANCAMENTO = 2, where payments have 1. Retention rows (RD = 1) are
// not taken here, unlike in kSqlPagamentos.
const QString kSqlEstornosPagamento = QStringLiteral(R"(
select %1 from TBCAIXA
 where (MMAA = :mes1 or MMAA = :mes2)
   and RD = 2 and OE = 1 and TPLANCAMENTO = 2 and NEMP is not null
 order by NEMP, ID)");

// The payment entries, of any month, of the commitments reversed in the bimester.
const QString kSqlDocumentosPagamento = QStringLiteral(R"(
select NEMP, PARCELA, CHEQUE, DOC_DEBAUT, CODCONTA from TBCAIXA
 where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and NEMP in (:chaves)
 order by NEMP, ID)");

// DTHOMOLOG is read by its position, 2, and the other columns by name, so the order of this list
// counts.
const QString kSqlLicitacoes =
    QStringLiteral("select NUMERO, TIPOLICI, DTHOMOLOG, RECIBO_TCE from TBLICITACAO where UND_GESTORA = :unidade");
const QString kSqlOrdenadoresA14 =
    QStringLiteral("select CODIGO, CPF from TBORGAO where ORDENADOR = 'S' and UND_GESTORA = :unidade");
// Not limited to the unit: a retention row also looks up the account named by its CHAVE, and the
// unit's own accounts are told apart by kSqlContasDaUnidade. Columns 0 and 4 are read by position.
const QString kSqlContas = QStringLiteral("select CODIGO, BANCO, AGENCIA, CONTA, TIPO_RETENCAO from TBPCONTAS");
const QString kSqlEntidadeA14 = QStringLiteral("select CNPJ, CPF_GESTOR from TBEMPRESA where UND_GESTORA = :unidade");

const MolduraAnexoSiai kMolduraA14{QStringLiteral("A14_"), 0, QStringLiteral("90"), 448};

// Trimmed because these texts also serve as map keys: a tender's number and type or an organ's
// code must compare equal whichever table they come from.
QString texto(const db::Query& q, const char* coluna)
{
    return q.field(QString::fromLatin1(coluna)).asString().trimmed();
}

// Keeps a null apart from a stored zero, which liquidacaoPaga needs when it compares instalments
// and record 30 when it writes the retention type.
std::optional<int> inteiroOpcional(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
}

// Expects a row of kColunasEmpenho. HISTORICO is the one text left untrimmed; it is cut to length
// when the record is built.
EmpenhoA14 lerEmpenho(const db::Query& q)
{
    EmpenhoA14 e;
    e.NEMP = q.field(QStringLiteral("NEMP")).asInteger();
    e.DATA = q.field(QStringLiteral("DATA")).asDate();
    e.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    e.FORNECEDOR = texto(q, "FORNECEDOR");
    e.TPCREDOR = q.field(QStringLiteral("TPCREDOR")).asInt();
    e.ORGAO = texto(q, "ORGAO");
    e.FUNCAO = texto(q, "FUNCAO");
    e.SUBFUNCAO = texto(q, "SUBFUNCAO");
    e.PROGRAMA = texto(q, "PROGRAMA");
    e.ACAO = texto(q, "ACAO");
    e.NDESP = texto(q, "NDESP");
    e.FONTE = texto(q, "FONTE");
    e.DETALHE_FT = texto(q, "DETALHE_FT");
    e.TPEMPENHO = texto(q, "TPEMPENHO");
    e.NUMEROLICI = texto(q, "NUMEROLICI");
    e.TPLICI = texto(q, "TPLICI");
    e.HISTORICO = q.field(QStringLiteral("HISTORICO")).asString();
    return e;
}

// Expects the full kColunasLiquidacao; rows of kSqlLiquidacoesNomeadas lack most of these fields
// and are converted in lerConsultasAnexo14 instead.
LiquidacaoA14 lerLiquidacao(const db::Query& q)
{
    LiquidacaoA14 l;
    l.CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    l.EMPENHO = q.field(QStringLiteral("EMPENHO")).asInteger();
    l.PARCELA = inteiroOpcional(q.field(QStringLiteral("PARCELA")));
    l.DATA = q.field(QStringLiteral("DATA")).asDate();
    l.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    l.ORGAO = texto(q, "ORGAO");
    l.OPERADOR = texto(q, "OPERADOR");
    l.NUMERONF = texto(q, "NUMERONF");
    l.SERIENF = texto(q, "SERIENF");
    l.DATANF = q.field(QStringLiteral("DATANF")).asDate();
    l.TIPO_NF = q.field(QStringLiteral("TIPO_NF")).asInteger();
    l.CHAVE_NFE = texto(q, "CHAVE_NFE");
    return l;
}

// CHEQUE and DOC_DEBAUT stay untrimmed here; preenchido decides later whether they hold anything
// but blanks.
CaixaA14 lerCaixa(const db::Query& q)
{
    CaixaA14 c;
    c.CODIGO = q.field(QStringLiteral("CODIGO")).asInteger();
    c.CHAVE = q.field(QStringLiteral("CHAVE")).asInteger();
    c.CODCONTA = q.field(QStringLiteral("CODCONTA")).asInteger();
    c.NEMP = q.field(QStringLiteral("NEMP")).asInteger();
    c.RD = q.field(QStringLiteral("RD")).asInt();
    c.PARCELA = inteiroOpcional(q.field(QStringLiteral("PARCELA")));
    c.DATAMOV = q.field(QStringLiteral("DATAMOV")).asDate();
    c.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    c.VL_EMP = q.field(QStringLiteral("VL_EMP")).asCurrency();
    c.RETENCAO = texto(q, "RETENCAO");
    c.CHEQUE = q.field(QStringLiteral("CHEQUE")).asString();
    c.DOC_DEBAUT = q.field(QStringLiteral("DOC_DEBAUT")).asString();
    c.HISTORICO = q.field(QStringLiteral("HISTORICO")).asString();
    return c;
}

// Reads by position, since the third column is LIQUIDACAO for one table and a literal 0 for the
// other. It must follow the select list of kSqlEstornos.
EstornoA14 lerEstorno(const db::Query& q)
{
    EstornoA14 e;
    e.CODIGO = q.field(0).asInteger();
    e.EMPENHO = q.field(1).asInteger();
    e.LIQUIDACAO = q.field(2).asInteger();
    e.ORGAO = q.field(3).asString().trimmed();
    e.DATA = q.field(4).asDate();
    e.VALOR = q.field(5).asCurrency();
    e.MOTIVO = q.field(6).asString();
    return e;
}

// The rows of a query whose ":chaves" marker takes the keys, in lists as
// long as the database allows; the order holds within each list.
template <class F>
void porChaves(db::Database& banco, const QString& sql, const db::Params& parametros,
               const std::set<std::int64_t>& chaves, F&& f)
{
    // Keys wait here until the list is full or the set ends; an empty set runs no query at all.
    std::vector<db::Value> lista;
    const auto abrir = [&] {
        db::Query q(banco);
        q.setSql(sql);
        q.bind(parametros);
        q.bindList(QStringLiteral("chaves"), std::move(lista));
        q.open();
        for (; !q.eof(); q.next())
            f(q);
        // The list was handed over with std::move, which leaves its content unspecified; clearing
        // it gives the next batch a known empty start.
        lista.clear();
    };
    for (const std::int64_t c : chaves) {
        lista.emplace_back(c);
        // A full list is queried at once. With a limit of N, 2N + 1 keys make three queries, and
        // exactly 2N keys make two, because the list is then empty after the loop.
        if (lista.size() == std::size_t(db::Query::kMaxListValues))
            abrir();
    }
    if (!lista.empty())
        abrir();
}

// Takes the first list by value and appends the second, so the order of the first is kept;
// lerMovimentoAnexo14 counts on that when it picks the months by index.
db::Params juntar(db::Params a, const db::Params& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The court's reader takes an apostrophe for the end of a text.
QString semApostrofos(QString t)
{
    // One character replaces one character, so a text already cut to its width keeps that width.
    return t.replace(u'\'', u' ');
}

bool preenchido(const QString& t)
{
    return !t.trimmed().isEmpty();
}

} // namespace

// Loads the table that cpfOperador consults, from operator code to CPF. If a code came twice, the
// later entry would replace the earlier one.
std::map<QString, QString> lerOperadoresSiai(const QString& pastaConfiguracao)
{
    std::map<QString, QString> t;
    for (const auto& [codigo, cpf] :
         lerTabelaConfiguracaoSiai(QDir(pastaConfiguracao).filePath(QStringLiteral("siai-operadores.txt"))))
        t[codigo] = cpf;
    return t;
}

namespace {

// The look-ups of the rows read: commitments and liquidations by number,
// the payment documents of the reversed payments, the tenders, the
// organs' authorisers, the bank accounts and the entity.
void lerConsultasAnexo14(db::Database& banco, MovimentoAnexo14& m, const db::Params& pMeses, const db::Params& unidade,
                         const std::set<std::int64_t>& contasDaUnidade)
{
    // Fills only the four fields the look-ups need, so these entries serve to find a creditor or
    // an organ and not to write a record 10; the full commitments are in m.empenhos.
    percorrer(banco, kSqlEmpenhosNomeados, pMeses, [&](const db::Query& q) {
        EmpenhoA14 e;
        e.NEMP = q.field(0).asInteger();
        e.FORNECEDOR = q.field(1).asString().trimmed();
        e.TPCREDOR = q.field(2).asInt();
        e.ORGAO = q.field(3).asString().trimmed();
        m.empenhosPorNumero.emplace(e.NEMP, std::move(e));
    });
    // Rows arrive by ascending CODIGO and are appended, so each commitment's vector keeps that
    // order.
    percorrer(banco, kSqlLiquidacoesNomeadas, pMeses, [&](const db::Query& q) {
        LiquidacaoA14 l;
        l.CODIGO = q.field(0).asInteger();
        l.EMPENHO = q.field(1).asInteger();
        l.PARCELA = inteiroOpcional(q.field(2));
        l.OPERADOR = q.field(3).asString().trimmed();
        m.liquidacoesPorEmpenho[l.EMPENHO].push_back(std::move(l));
    });
    // Depends on m.estornosPagamento being loaded already. The set also removes repeats, so a
    // commitment reversed several times is asked for once.
    std::set<std::int64_t> estornados;
    for (const CaixaA14& c : m.estornosPagamento)
        estornados.insert(c.NEMP);
    // Filtered by the accounts of the whole unit and not by those of the scope, so a payment made
    // from a unit account outside the scope still tells which document it used.
    porChaves(banco, kSqlDocumentosPagamento, {}, estornados, [&](const db::Query& q) {
        if (!contasDaUnidade.count(q.field(4).asInteger()))
            return;
        const std::pair<std::int64_t, int> chave{q.field(0).asInteger(), q.field(1).asInt()};
        // emplace keeps the first entry found for a commitment and instalment, the one with the
        // lowest ID. The pair says whether a cheque and whether an automatic debit was filled in,
        // not their numbers.
        m.documentosPagamento.emplace(chave,
                                      std::pair{preenchido(q.field(2).asString()), preenchido(q.field(3).asString())});
    });

    percorrer(banco, kSqlLicitacoes, unidade, [&](const db::Query& q) {
        // Keyed by number and type together, as a commitment names its tender by NUMEROLICI and
        // TPLICI; the number alone would mix tenders of different types.
        m.licitacoes[{texto(q, "NUMERO"), texto(q, "TIPOLICI")}] = {texto(q, "TIPOLICI"), q.field(2).asDate(),
                                                                    texto(q, "RECIBO_TCE")};
    });
    // An organ with more than one authoriser keeps the first row returned, because emplace does
    // not overwrite.
    percorrer(banco, kSqlOrdenadoresA14, unidade,
              [&](const db::Query& q) { m.cpfOrdenadorPorOrgao.emplace(texto(q, "CODIGO"), texto(q, "CPF")); });
    percorrer(banco, kSqlContas, {}, [&](const db::Query& q) {
        // A null type stays empty instead of turning into a number, so that record 30 can leave
        // its retention type blank.
        const db::Value tipo = q.field(4);
        m.contas[q.field(0).asInteger()] = {texto(q, "BANCO"), texto(q, "AGENCIA"), texto(q, "CONTA"),
                                            tipo.isNull() ? std::nullopt : std::optional(tipo.asInteger())};
    });
    percorrer(banco, kSqlEntidadeA14, unidade, [&](const db::Query& q) {
        m.cnpjEntidade = texto(q, "CNPJ");
        m.cpfGestor = texto(q, "CPF_GESTOR");
    });
}

} // namespace

// Loads the rows to be written, then the look-ups. Commitments, liquidations and their reversals
// carry the scope's condition in their SQL; treasury rows are read for the two months and kept
// only if their account is in the scope's set, so the sets must be built before those queries run.
MovimentoAnexo14 lerMovimentoAnexo14(db::Database& banco, const ValoresSiai& v)
{
    MovimentoAnexo14 m;
    // Bimester 3 gives 3 * 2 - 1 = 5, so its months are 5 and 6.
    const int primeiro = v.bimestre * 2 - 1;
    // Month in two digits followed by the year, the form MMAA is compared with: month 5 of 2020
    // becomes "052020".
    const auto mes = [&](int n) { return QStringLiteral("%1%2").arg(n, 2, 10, QLatin1Char('0')).arg(v.ano); };
    const db::Params unidade{{QStringLiteral("unidade"), v.unidadeGestora}};
    const db::Params meses =
        juntar({{QStringLiteral("mes1"), mes(primeiro)}, {QStringLiteral("mes2"), mes(primeiro + 1)}}, unidade);
    const CondicaoSql empenhos = v.escopo.empenhos();
    // This subquery goes whole into the liquidation and reversal statements, so those need
    // pEscopo, which carries its markers besides the two months.
    const QString doEscopo = kSqlEmpenhosDoEscopo.arg(empenhos.sql);
    const db::Params pEscopo =
        juntar(juntar(meses, empenhos.parametros), {{QStringLiteral("competencia"), v.competencia}});

    percorrer(banco, kSqlEmpenhosBimestre.arg(kColunasEmpenho, empenhos.sql), juntar(meses, empenhos.parametros),
              [&](const db::Query& q) { m.empenhos.push_back(lerEmpenho(q)); });
    // The columns and the subquery are passed in one arg call, which replaces both markers in a
    // single pass and leaves any percent sign inside the inserted text alone.
    percorrer(banco, kSqlLiquidacoesBimestre.arg(kColunasLiquidacao, doEscopo), pEscopo,
              [&](const db::Query& q) { m.liquidacoes.push_back(lerLiquidacao(q)); });
    // Two sets for two uses: the scope's accounts select the payments and reversals to be written,
    // the unit's accounts select the original payments looked up for a reversal.
    std::set<std::int64_t> contasDaUnidade, contasDoEscopo;
    percorrer(banco, kSqlContasDaUnidade.arg(QString()), unidade,
              [&](const db::Query& q) { contasDaUnidade.insert(q.field(0).asInteger()); });
    const CondicaoSql contas = v.escopo.contas(QStringLiteral("CODIGO"));
    percorrer(banco, kSqlContasDaUnidade.arg(contas.sql), juntar(unidade, contas.parametros),
              [&](const db::Query& q) { contasDoEscopo.insert(q.field(0).asInteger()); });
    // Only the two months, for statements without a :unidade marker. It takes them by index, so
    // mes1 and mes2 must stay the first two entries of meses.
    const db::Params pMeses{meses[0], meses[1]};
    percorrer(banco, kSqlPagamentos.arg(kColunasCaixa), pMeses, [&](const db::Query& q) {
        if (contasDoEscopo.count(q.field(QStringLiteral("CODCONTA")).asInteger()))
            m.pagamentos.push_back(lerCaixa(q));
    });
    percorrer(banco, kSqlEstornosPagamento.arg(kColunasCaixa), pMeses, [&](const db::Query& q) {
        if (contasDoEscopo.count(q.field(QStringLiteral("CODCONTA")).asInteger()))
            m.estornosPagamento.push_back(lerCaixa(q));
    });
    // Annulments of commitments have no liquidation, so a literal 0 holds that column's place and
    // lerEstorno can read both tables alike.
    percorrer(banco, kSqlEstornos.arg(QStringLiteral("TBESTORNOEMP"), QStringLiteral("0"), doEscopo), pEscopo,
              [&](const db::Query& q) { m.anulacoes.push_back(lerEstorno(q)); });
    percorrer(banco, kSqlEstornos.arg(QStringLiteral("TBESTORNOLIQ"), QStringLiteral("LIQUIDACAO"), doEscopo), pEscopo,
              [&](const db::Query& q) { m.estornosLiquidacao.push_back(lerEstorno(q)); });

    // Must come after the payment reversals are loaded, since they decide which payment documents
    // are looked up.
    lerConsultasAnexo14(banco, m, pMeses, unidade, contasDaUnidade);
    return m;
}

// The tender type is the index into the table: "3" gives "0003", "10" gives "0007", and "14", past
// the last index 13, gives "0042". The order of the entries is therefore the mapping itself.
QString modalidadeLicitacaoSiai(const QString& tipoLici)
{
    static const char* const kModalidades[] = {"0042", "0001", "0002", "0003", "0004", "0005", "0036",
                                               "0036", "0037", "0042", "0007", "0006", "0024", "0033"};
    bool ok = false;
    const int n = tipoLici.trimmed().toInt(&ok);
    // A modality the court's table lacks is "other" (0042), as a missing one.
    if (!ok || n < 0 || n >= int(std::size(kModalidades)))
        return QStringLiteral("0042");
    return QString::fromLatin1(kModalidades[n]);
}

// A source that is not a number converts to 0 and so falls in the default group "001", like any
// source without a case.
QString grupoRecursoSiai(const QString& fonte)
{
    switch (fonte.trimmed().toInt()) {
    case 112:
    case 114:
        return QStringLiteral("006");
    case 113:
    case 115:
        return QStringLiteral("005");
    case 140:
    case 240:
        return QStringLiteral("002");
    default:
        return QStringLiteral("001");
    }
}

// A type other than 1, 2 or 3 gives an empty text rather than a default letter.
QString tipoEmpenhoSiai(const QString& tpEmpenho)
{
    const QString t = tpEmpenho.trimmed();
    if (t == u"1")
        return QStringLiteral("O");
    if (t == u"2")
        return QStringLiteral("E");
    if (t == u"3")
        return QStringLiteral("G");
    return {};
}

// Works on the first six characters of the nature: "33903000" gives "339030", while "33714100"
// gives "337141" and is then replaced by "337100".
QString elementoDespesaSiai(const QString& ndesp)
{
    const QString e = ndesp.left(6);
    if (e == u"337141")
        return QStringLiteral("337100");
    if (e == u"999999")
        return QStringLiteral("900000");
    return e;
}

// A source outside the table, or one that is not a number, gets 6. That differs from code 0, which
// sources 1 and 90 have as their own entry.
int fonteSiai2018(const QString& fonte)
{
    static const std::map<int, int> kFontes{
        {1, 0},    {90, 0},   {111, 1},  {112, 18}, {114, 18}, {113, 19}, {115, 19}, {120, 58}, {121, 15}, {122, 15},
        {123, 15}, {124, 15}, {125, 22}, {130, 25}, {190, 25}, {140, 79}, {211, 2},  {212, 14}, {213, 42}, {220, 23},
        {230, 26}, {290, 26}, {240, 80}, {311, 29}, {312, 21}, {390, 27}, {410, 52}, {420, 51}, {930, 92}, {940, 24}};
    const auto it = kFontes.find(fonte.trimmed().toInt());
    return it == kFontes.end() ? 6 : it->second;
}

// Counts days from 31 December of the year: for 2019, a file generated on 10 January 2020 gives
// 10, and one generated on 31 December 2019 gives 0, raised to 1.
int diasAposExercicioSiai(int ano, const QDate& geracao)
{
    // A file generated during the exercise counts one day, as on 31 December.
    return int(std::max<qint64>(1, QDate(ano, 12, 31).daysTo(geracao)));
}

namespace {

// Writes one A14_ file from a movement already in memory. It keeps references to the values, the
// movement and the operators, so the three must outlive it; a_ is the file being written, shared
// by all the record methods.
class EscritaAnexo14 {
public:
    EscritaAnexo14(const QString& arquivo, const ValoresSiai& v, int edicao, const MovimentoAnexo14& m,
                   const std::map<QString, QString>& operadores)
        : v_(v), edicao_(edicao), m_(m), operadores_(operadores), a_(arquivo, kMolduraA14, v.cabecalho(), kCabecalhoA14)
    {}

    // Sets the order of the file: records 10, then a 20 and its 21 for each liquidation, then 30,
    // 04, 50 and 60. concluir comes last, once no record is left to write. The notes are counted
    // apart, from 1, because record 21 takes its number from here.
    void escrever()
    {
        for (const EmpenhoA14& e : m_.empenhos)
            empenho(e);
        std::int64_t notas = 0;
        for (const LiquidacaoA14& l : m_.liquidacoes) {
            liquidacao(l);
            nota(l, ++notas);
        }
        for (const CaixaA14& c : m_.pagamentos)
            pagamento(c);
        for (const EstornoA14& e : m_.anulacoes)
            a_.escrever(kRegistro04A14, estorno(e));
        for (const EstornoA14& e : m_.estornosLiquidacao)
            a_.escrever(kRegistro50A14, estorno(e));
        for (const CaixaA14& c : m_.estornosPagamento)
            estornoPagamento(c);
        a_.concluir();
    }

private:
    const ValoresSiai& v_;
    int edicao_;
    const MovimentoAnexo14& m_;
    const std::map<QString, QString>& operadores_;
    ArquivoAnexoSiai a_;

    // Returns null when the number is not among the commitments named by the bimester's rows;
    // callers then leave the organ or creditor fields unset.
    const EmpenhoA14* empenhoDe(std::int64_t nemp) const
    {
        const auto it = m_.empenhosPorNumero.find(nemp);
        return it == m_.empenhosPorNumero.end() ? nullptr : &it->second;
    }

    // The liquidation of the instalment, else the commitment's first.
    const LiquidacaoA14* liquidacaoPaga(std::int64_t nemp, const std::optional<int>& parcela) const
    {
        const auto it = m_.liquidacoesPorEmpenho.find(nemp);
        if (it == m_.liquidacoesPorEmpenho.end() || it->second.empty())
            return nullptr;
        // Both sides are optionals, so a payment without an instalment matches a liquidation
        // without one. With instalments 1 and 2 on file, a payment of 2 finds the second, and a
        // payment of 3 finds none and takes the first.
        for (const LiquidacaoA14& l : it->second)
            if (l.PARCELA == parcela)
                return &l;
        return &it->second.front();
    }

    // Eleven characters are taken as a CPF already and returned as they are; anything else is
    // looked up as an operator code, and an unknown code gives an empty text.
    QString cpfOperador(const QString& operador) const
    {
        if (operador.size() == 11)
            return operador;
        const auto it = operadores_.find(operador);
        return it == operadores_.end() ? QString() : it->second;
    }

    // The starting map of the records built here; a field a method does not set is simply absent
    // from the map given to the file.
    MapaValores base() const { return {{QStringLiteral("PERIODO"), v_.periodo()}}; }

    // A person's CPF is kept behind three zeros; the court wants them as zeros too.
    static void credor(MapaValores& r, const EmpenhoA14* e)
    {
        // Without a commitment neither field is set, and the record is still written.
        if (!e)
            return;
        const bool pessoa = e->TPCREDOR == 1;
        r[QStringLiteral("TIPOCREDOR")] = QString(pessoa ? u'0' : u'1');
        // For a person, mid(3, 11) drops the first three characters, whatever they are, and
        // literal zeros take their place, so a 14-character document stays 14 long. Other
        // creditors go out as stored.
        r[QStringLiteral("DOCUMENTO")] = pessoa ? QStringLiteral("000") + e->FORNECEDOR.mid(3, 11) : e->FORNECEDOR;
    }

    void empenho(const EmpenhoA14& e)
    {
        MapaValores r = base();
        r[QStringLiteral("NEMP")] = e.NEMP;
        // A commitment without a matching tender gets modality 0042 and a receipt of ten zeros,
        // and no approval date is set.
        const auto lic = m_.licitacoes.find({e.NUMEROLICI, e.TPLICI});
        if (lic != m_.licitacoes.end()) {
            r[QStringLiteral("MODALIDADE")] = modalidadeLicitacaoSiai(lic->second.TIPOLICI);
            r[QStringLiteral("RECIBO_TCE")] = lic->second.RECIBO_TCE;
            r[QStringLiteral("DTHOMOLOG")] = lic->second.DTHOMOLOG;
        } else {
            r[QStringLiteral("MODALIDADE")] = QStringLiteral("0042");
            r[QStringLiteral("RECIBO_TCE")] = QStringLiteral("0000000000");
        }
        r[QStringLiteral("TPEMPENHO")] = tipoEmpenhoSiai(e.TPEMPENHO);
        r[QStringLiteral("DATA")] = e.DATA;
        r[QStringLiteral("VALOR")] = e.VALOR;
        credor(r, &e);
        r[QStringLiteral("ORGAO")] = e.ORGAO;
        r[QStringLiteral("FUNCAO")] = e.FUNCAO;
        r[QStringLiteral("SUBFUNCAO")] = e.SUBFUNCAO;
        r[QStringLiteral("PROGRAMA")] = e.PROGRAMA;
        r[QStringLiteral("ACAO")] = e.ACAO;
        r[QStringLiteral("ELEMENTO")] = elementoDespesaSiai(e.NDESP);
        // In 2018, source "112" maps to 18 and gives "01" + "018" + "00000" = "0101800000". The
        // other edition joins "1", the source and its detail as stored.
        r[QStringLiteral("RECURSO")] =
            edicao_ == 2018
                ? QStringLiteral("01%1").arg(fonteSiai2018(e.FONTE), 3, 10, QLatin1Char('0')) + QStringLiteral("00000")
                : QStringLiteral("1") + e.FONTE + e.DETALHE_FT;
        // The organ's own authoriser comes first; the entity's manager stands in for an organ that
        // has none.
        const auto ord = m_.cpfOrdenadorPorOrgao.find(e.ORGAO);
        r[QStringLiteral("ORDENADOR")] = ord != m_.cpfOrdenadorPorOrgao.end() ? ord->second : m_.cpfGestor;
        r[QStringLiteral("GRUPO")] = grupoRecursoSiai(e.FONTE);
        r[QStringLiteral("HISTORICO")] = semApostrofos(e.HISTORICO.left(254));
        r[QStringLiteral("DIAS")] = std::int64_t(diasAposExercicioSiai(v_.ano, v_.momento.date()));
        a_.escrever(edicao_ == 2018 ? kRegistro10A14_2018 : kRegistro10A14_2019, r);
    }

    // The creditor comes from empenhosPorNumero, which also holds the commitments of earlier
    // months that this bimester's liquidations name; m_.empenhos would miss those.
    void liquidacao(const LiquidacaoA14& l)
    {
        MapaValores r = base();
        r[QStringLiteral("EMPENHO")] = l.EMPENHO;
        r[QStringLiteral("CODIGO")] = l.CODIGO;
        r[QStringLiteral("ORGAO")] = l.ORGAO;
        r[QStringLiteral("DATA")] = l.DATA;
        r[QStringLiteral("VALOR")] = l.VALOR;
        credor(r, empenhoDe(l.EMPENHO));
        r[QStringLiteral("OPERADOR")] = cpfOperador(l.OPERADOR);
        a_.escrever(kRegistro20A14, r);
    }

    // Written for every liquidation, even one with an empty note number. The number and series are
    // cut to 9 and 3 characters, and the value and date are the liquidation's own.
    void nota(const LiquidacaoA14& l, std::int64_t numero)
    {
        MapaValores r = base();
        r[QStringLiteral("EMPENHO")] = l.EMPENHO;
        r[QStringLiteral("CODIGO")] = l.CODIGO;
        r[QStringLiteral("TIPO_NF")] = l.TIPO_NF;
        r[QStringLiteral("NUMERONF")] = l.NUMERONF.left(9);
        r[QStringLiteral("SERIENF")] = l.SERIENF.left(3);
        r[QStringLiteral("DATANF")] = l.DATANF;
        r[QStringLiteral("CHAVE_NFE")] = l.CHAVE_NFE;
        r[QStringLiteral("VALOR")] = l.VALOR;
        r[QStringLiteral("DATA")] = l.DATA;
        a_.escreverForaDaSequencia(edicao_ == 2018 ? kRegistro21A14_2018 : kRegistro21A14_2019, r, numero);
    }

    // What records 30 and 60 share: the commitment, its paid liquidation and
    // the identifier of the treasury row.
    MapaValores caixa(const CaixaA14& c, const EmpenhoA14* e, const LiquidacaoA14* l) const
    {
        MapaValores r = base();
        r[QStringLiteral("NEMP")] = c.NEMP;
        r[QStringLiteral("IDENTIFICADOR")] = QString::number(c.CODIGO) + QString::number(c.CHAVE);
        // The organ is the commitment's, not the treasury row's. Without a commitment or a
        // liquidation the matching field is left unset.
        if (e)
            r[QStringLiteral("ORGAO")] = e->ORGAO;
        if (l)
            r[QStringLiteral("LIQUIDACAO")] = l->CODIGO;
        r[QStringLiteral("DATAMOV")] = c.DATAMOV;
        return r;
    }

    // Handles both rows of kSqlPagamentos: the payment itself (RD = 2) and a retention withheld
    // from it (RD = 1). They differ in the creditor and in the retention type.
    void pagamento(const CaixaA14& c)
    {
        const EmpenhoA14* e = empenhoDe(c.NEMP);
        const LiquidacaoA14* l = liquidacaoPaga(c.NEMP, c.PARCELA);
        MapaValores r = caixa(c, e, l);
        const auto conta = m_.contas.find(c.CODCONTA);
        if (conta != m_.contas.end()) {
            r[QStringLiteral("BANCO")] = conta->second.BANCO;
            r[QStringLiteral("AGENCIA")] = conta->second.AGENCIA;
            r[QStringLiteral("CONTA")] = conta->second.CONTA;
        }
        // The automatic debit wins over the cheque.
        if (preenchido(c.DOC_DEBAUT)) {
            r[QStringLiteral("MEIO")] = QStringLiteral("001");
            r[QStringLiteral("DOCUMENTO_PAGAMENTO")] = c.DOC_DEBAUT.left(10);
        } else if (preenchido(c.CHEQUE)) {
            r[QStringLiteral("MEIO")] = QStringLiteral("003");
            r[QStringLiteral("DOCUMENTO_PAGAMENTO")] = c.CHEQUE.left(10);
        } else {
            r[QStringLiteral("MEIO")] = QStringLiteral("999");
            r[QStringLiteral("DOCUMENTO_PAGAMENTO")] = QStringLiteral("0000000000");
        }
        // A withheld amount is owed to the entity and not to the supplier, so the creditor becomes
        // the entity's CNPJ with the non-person type.
        if (c.RETENCAO == u"S") {
            r[QStringLiteral("TIPOCREDOR")] = QStringLiteral("1");
            r[QStringLiteral("DOCUMENTO")] = m_.cnpjEntidade;
        } else
            credor(r, e);
        r[QStringLiteral("VALOR")] = c.VALOR;
        if (c.RD == 2)
            r[QStringLiteral("TIPO_RETENCAO")] = QStringLiteral("000");
        else {
            // In a retention row, CHAVE is looked up as an account code, and that account's type
            // classifies the retention: type 7 is written "007". If the account or its type is
            // missing the field is empty; tem also guards the dereference below.
            const auto retida = m_.contas.find(c.CHAVE);
            const bool tem = retida != m_.contas.end() && retida->second.TIPO_RETENCAO;
            r[QStringLiteral("TIPO_RETENCAO")] =
                tem ? QStringLiteral("%1").arg(*retida->second.TIPO_RETENCAO, 3, 10, QLatin1Char('0')) : QString();
        }
        // The operator is the one who recorded the liquidation being paid; kColunasCaixa brings
        // none of its own.
        if (l)
            r[QStringLiteral("OPERADOR")] = cpfOperador(l->OPERADOR);
        r[QStringLiteral("HISTORICO")] = semApostrofos(c.HISTORICO.left(255));
        a_.escrever(kRegistro30A14, r);
    }

    // Serves records 04 and 50 alike; for the annulment of a commitment LIQUIDACAO is the 0 that
    // the query put in its place.
    MapaValores estorno(const EstornoA14& e) const
    {
        MapaValores r = base();
        r[QStringLiteral("EMPENHO")] = e.EMPENHO;
        r[QStringLiteral("ORGAO")] = e.ORGAO;
        r[QStringLiteral("CODIGO")] = QString::number(e.CODIGO);
        r[QStringLiteral("LIQUIDACAO")] = e.LIQUIDACAO;
        r[QStringLiteral("VALOR")] = e.VALOR;
        r[QStringLiteral("MOTIVO")] = semApostrofos(e.MOTIVO);
        r[QStringLiteral("DATA")] = e.DATA;
        return r;
    }

    void estornoPagamento(const CaixaA14& c)
    {
        MapaValores r = caixa(c, empenhoDe(c.NEMP), liquidacaoPaga(c.NEMP, c.PARCELA));
        // The reversed entry says which document it was paid with; the
        // reversal row carries the number.
        QString documento;
        // The key must be built as in lerConsultasAnexo14, by commitment and instalment; a
        // reversal without an instalment looks for 0.
        const auto pago = m_.documentosPagamento.find({c.NEMP, c.PARCELA.value_or(0)});
        if (pago != m_.documentosPagamento.end()) {
            if (pago->second.first)
                documento = c.CHEQUE.left(10);
            // Tested second so that it overrides the cheque when both are filled, the same
            // precedence as in pagamento.
            if (pago->second.second)
                documento = c.DOC_DEBAUT.left(10);
        }
        // Ten zeros stand for an original payment not found, one paid with neither document, or a
        // reversal row whose own number is blank.
        r[QStringLiteral("DOCUMENTO_PAGAMENTO")] =
            documento.trimmed().isEmpty() ? QStringLiteral("0000000000") : documento;
        // Record 60 takes its amount from VL_EMP, whereas record 30 takes VALOR.
        r[QStringLiteral("VL_EMP")] = c.VL_EMP;
        r[QStringLiteral("HISTORICO")] = semApostrofos(c.HISTORICO.left(50));
        a_.escrever(kRegistro60A14, r);
    }
};

void gerarAnexo14(db::Database& banco, const ValoresSiai& v, const QString& arquivo, int edicao)
{
    // The people first: a person the file cannot name stops the run before
    // either file is written.
    const std::vector<PessoaSiai> pessoas = lerPessoasSiai(banco, v, edicao);
    // The movement and the operators are arguments, so both are read in full before
    // escreverAnexo14 starts and opens the file; a query that throws leaves no A14_ file begun by
    // this run.
    escreverAnexo14(arquivo, v, edicao, lerMovimentoAnexo14(banco, v), lerOperadoresSiai(v.pastaConfiguracao));
    // The people file goes to the same folder and period as the A14_ file. Its path is passed
    // through caminhoGravacao here, while arquivo is used as the caller gave it.
    const QString pes = arquivoAnexoSiai(QFileInfo(arquivo).absolutePath(), QStringLiteral("PES_"), v.periodo());
    escreverPessoasSiai(v.caminhoGravacao(pes), v, pessoas);
}

} // namespace

// Needs no database, so a movement built by hand can be written too. The writer is a temporary
// that lives until escrever returns, and the references it holds stay valid for that time.
void escreverAnexo14(const QString& arquivo, const ValoresSiai& v, int edicao, const MovimentoAnexo14& m,
                     const std::map<QString, QString>& operadores)
{
    EscritaAnexo14(arquivo, v, edicao, m, operadores).escrever();
}

void GerarSIAI_Anexo14_EmpenhosPagamentos_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo14(banco, v, arquivo, 2019);
}

void GerarSIAI_Anexo14_EmpenhosPagamentos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo)
{
    gerarAnexo14(banco, v, arquivo, 2018);
}

} // namespace tavrin
