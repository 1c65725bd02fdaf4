/*
 * Writes one month of a managing unit's accounts as a set of GED text files, one for each entry of
 * arquivosGed(). gerar() opens a temporary file per entry and hands it to Escrita::arquivo(),
 * which picks the layout and the query by file name. Plain tables go row by row through tabela();
 * payments, reversals, extra-budget entries and transfers first load lookup maps and then join
 * them to the cash rows in memory. All queries run through ler(), which fills in the unit filters
 * and binds the run's options. The finished files take their final place when the set is
 * concluded, and mensagemFim() then names those that came out empty.
 */
#include "exports/governo/GeradorGed.h"

#include "core/ConjuntoArquivos.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "exports/governo/LeiauteGed.h"
#include "exports/governo/LinhasBanco.h"
#include "shell/SelecaoUnidade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tavrin {

namespace {

// These two SQL fragments keep the :ug parameter inside them. comUg() puts them in place of
// {ORGAOS} and {GRUPOS}, and ler() binds the value, so one text serves whichever unit is chosen.
const QString kOrgaosUg = orgaosDaUnidade(QStringLiteral(":ug"));
const QString kGruposUg = gruposContaDaUnidade(QStringLiteral(":ug"));

// The order matters: orcamento() takes the first law of each TIPO, so with several of one kind the
// lowest NUMERO is used.
const QString kSqlLeis = QStringLiteral("select NUMERO, DATA, TIPO from TBLEIS order by NUMERO");
const QString kSqlUnidades =
    QStringLiteral("select substring(CODIGO from 1 for 5) CODIGO, DESCR from TBORGAO where UND_GESTORA = :ug "
                   "order by CODIGO");
// This and the next four queries read whole classification tables, with no filter by unit, month
// or version.
const QString kSqlFuncoes = QStringLiteral("select CODIGO, DESCR from TBFUNCAO order by CODIGO");
const QString kSqlSubFuncoes = QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO order by CODIGO");
const QString kSqlProgramas = QStringLiteral("select CODIGO, DESCR from TBPROGRAMA order by CODIGO");
const QString kSqlAcoes = QStringLiteral("select CODIGO, DESCR from TBACAO order by CODIGO");
const QString kSqlNaturezas = QStringLiteral("select CODIGO, DESCR from TBNDESP order by CODIGO");
// Rows of other versions are left out; :vf comes from versaoFonte in the options, as :vr does from
// versaoReceita.
const QString kSqlFontes =
    QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :vf order by CODIGO");
const QString kSqlReceitas = QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :vr order by CODIGO");
// Rows of one decree that share number, year, date and law become one record: 100,00 and 50,00
// give 150,00. The same decree under two laws stays as two records.
const QString kSqlDecretos =
    QStringLiteral("select NUMERO, ANO, DATA, sum(VALOR) VALOR, LEI from TBDECRETO where MMAA = :mmaa "
                   "group by NUMERO, ANO, DATA, LEI order by NUMERO, ANO, DATA, LEI");
const QString kSqlEmpenhos =
    QStringLiteral("select * from TBEMPENHO where MMAA = :mmaa and ORGAO in {ORGAOS} order by NEMP");
const QString kSqlEstornos =
    QStringLiteral("select * from TBESTORNOEMP where MMAA = :mmaa and ORGAO in {ORGAOS} order by CODIGO");
const QString kSqlLiquidacoes =
    QStringLiteral("select * from TBLIQUIDACAO where MMAA = :mmaa and ORGAO in {ORGAOS} order by CODIGO");
// Budget payments (OE 1) or payments of restos a pagar (OE 2, NEMP_RP),
// entries (TPLANCAMENTO 1) or reversals (2).
const QString kSqlPagamentos = QStringLiteral(
    "select * from TBCAIXA where MMAA = :mmaa and RD = 2 and OE = 1 and TPLANCAMENTO = :tpl order by NEMP, CODIGO");
// NEMP_RP tells the two kinds of OE 2 payment apart. This query takes the rows that have it and
// kSqlDespesaExtra those that don't, so a payment can't appear in both files; keep the two
// conditions opposite.
const QString kSqlPagamentosRestos =
    QStringLiteral("select * from TBCAIXA where MMAA = :mmaa and RD = 2 and OE = 2 and NEMP_RP is not null "
                   "and TPLANCAMENTO = :tpl order by NEMP_RP, CODIGO");
// No month filter here or in the next query: a payment of this month may settle a commitment made
// in an earlier one.
const QString kSqlEmpenhosUg = QStringLiteral("select NEMP, ORGAO from TBEMPENHO where ORGAO in {ORGAOS}");
const QString kSqlRestosUg = QStringLiteral("select NEMP, ANO, ORGAO from TBRESTOSAPG where ORGAO in {ORGAOS}");
// Used twice: as the rows of CadastroConta.txt and as the list of bank accounts that pagamentos()
// accepts. A change to the filter alters both.
const QString kSqlContasBancoUg =
    QStringLiteral("select * from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null and GRUPO_CONTA in {GRUPOS} "
                   "order by CODIGO");
// Accounts of all units, because the other side of a transfer or of an extra-budget entry may lie
// outside this unit.
const QString kSqlContas = QStringLiteral("select * from TBPCONTAS order by CODIGO");
// CODIGO as second key makes credores() keep the lowest code when a CPFCNPJ is registered more
// than once.
const QString kSqlCredores =
    QStringLiteral("select CPFCNPJ, BANCO, AGENCIA, CONTA from TBFORNEC order by CPFCNPJ, CODIGO");
// Entries with TIPO_LAN_REC 1 add and those with another value, or null, subtract: 100,00 of kind
// 1 and 30,00 of kind 2 give 70,00. TPLANCAMENTO is part of the grouping, so entries and reversals
// remain separate records.
const QString kSqlReceitaOrcamentaria = QStringLiteral(
    "select r.CODIGO, c.TPLANCAMENTO, c.MMAA, p.BANCO, p.AGENCIA, p.CONTA, "
    "sum(c.VALOR * (case when c.TIPO_LAN_REC = 1 then 1 else -1 end)) VALOR "
    "from TBRECEITA r join TBCAIXA c on c.CODRECEITA = r.CODIGO join TBPCONTAS p on p.CODIGO = c.CODCONTA "
    "where r.VERSAO = :vr and c.MMAA = :mmaa and p.GRUPO_CONTA in {GRUPOS} "
    "group by r.CODIGO, c.TPLANCAMENTO, c.MMAA, p.BANCO, p.AGENCIA, p.CONTA");
const QString kSqlReceitaExtra =
    QStringLiteral("select * from TBCAIXA where MMAA = :mmaa and RD = 1 and OE = 2 and CODCONTA in "
                   "(select CODIGO from TBPCONTAS where GRUPO_CONTA in {GRUPOS}) order by CHAVE, TPLANCAMENTO, CODIGO");
// Payments of restos a pagar have their own file.
const QString kSqlDespesaExtra =
    QStringLiteral("select * from TBCAIXA where MMAA = :mmaa and RD = 2 and OE = 2 and NEMP_RP is null and CODCONTA in "
                   "(select CODIGO from TBPCONTAS where GRUPO_CONTA in {GRUPOS}) order by CHAVE, TPLANCAMENTO, CODIGO");
// One side in the unit is enough, so a transfer between two units appears in the files of both. A
// transfer inside the unit still gives a single row, since the two tests are joined by "or".
const QString kSqlTransferencias = QStringLiteral(
    "select * from TBCAIXA where MMAA = :mmaa and RD = 3 and (CODCONTA in (select CODIGO from TBPCONTAS where "
    "GRUPO_CONTA in {GRUPOS}) or CHAVE in (select CODIGO from TBPCONTAS where GRUPO_CONTA in {GRUPOS})) order by "
    "CODCONTA, CODIGO");
const QString kSqlCancelamentos =
    QStringLiteral("select * from TBCANCEL_RESTOS where MMAA = :mmaa and ORGAO in {ORGAOS} order by NUMERO_EST");
// This and the next three queries also read their tables whole, whatever the unit and month of the
// run.
const QString kSqlLicitacoes = QStringLiteral("select * from TBLICITACAO order by NUMERO, TIPOLICI");
const QString kSqlFornecedores = QStringLiteral("select * from TBFORNEC order by CODIGO");
const QString kSqlFornecLicitacao = QStringLiteral("select * from TBLICIFORNEC order by NUMERO, TIPOLICI, FORNECEDOR");
const QString kSqlConvenios = QStringLiteral("select * from TBCONVENIO order by NUMERO");

// replace() works in place, so it is applied to a copy and the shared constant stays untouched. A
// query without marks comes back unchanged.
QString comUg(const QString& sql)
{
    return QString(sql).replace(QStringLiteral("{ORGAOS}"), kOrgaosUg).replace(QStringLiteral("{GRUPOS}"), kGruposUg);
}

// sagresRec is read by extraOrcamentaria() alone; the other users need just the bank fields.
struct Conta {
    QString banco, agencia, conta, sagresRec;
};
struct Credor {
    QString banco, agencia, conta;
};

// Holds the database and the options by reference, so both must outlive it; gerar() keeps it as a
// local. It stores no results between files.
class Escrita {
public:
    Escrita(db::Database& banco, const OpcoesGed& o) : banco_(banco), o_(o) {}

    // Takes params by value because it appends the four common ones, even for a query that names
    // none of them, such as kSqlLeis. Callers must not pass these names themselves. A version that
    // is empty or not a number becomes 0 through toInt().
    std::vector<LinhaBanco> ler(const QString& sql, db::Params params = {}) const
    {
        params.emplace_back(QStringLiteral("ug"), o_.undGestora);
        params.emplace_back(QStringLiteral("mmaa"), o_.competencia.mmaaaa());
        params.emplace_back(QStringLiteral("vr"), o_.versaoReceita.toInt());
        params.emplace_back(QStringLiteral("vf"), o_.versaoFonte.toInt());
        return lerLinhas(banco_, comUg(sql), params);
    }
    QString ano() const { return QString::number(o_.competencia.ano()); }

    // Every file: a table and one record per row.
    void arquivo(ArquivoRegistros& a, const QString& nome);

private:
    void tabela(ArquivoRegistros& a, const RecordLayout& l, const QString& sql);
    void orcamento(ArquivoRegistros& a, const RecordLayout& l);
    void empenhos(ArquivoRegistros& a, const RecordLayout& l);
    void pagamentos(ArquivoRegistros& a, const RecordLayout& l, bool restos);
    void estornosPagamento(ArquivoRegistros& a, const RecordLayout& l, bool restos);
    void extraOrcamentaria(ArquivoRegistros& a, const RecordLayout& l, const QString& sql);
    void transferencias(ArquivoRegistros& a, const RecordLayout& l);

    // Each call of these four runs its query again, so the callers keep the result in a local
    // before their loop.
    QHash<int, QString> orgaosEmpenhos() const;
    QHash<QString, QString> orgaosRestos() const;
    QHash<int, Conta> contas(const QString& sql) const;
    QHash<QString, Credor> credores() const;

    db::Database& banco_;
    const OpcoesGed& o_;
};

// Serves the files that need no join. A row's own ANO wins, as with a decree's year; the year of
// the competence fills in when that text is empty.
void Escrita::tabela(ArquivoRegistros& a, const RecordLayout& l, const QString& sql)
{
    for (const LinhaBanco& r : ler(sql))
        a.escrever(l, r.valores({{QStringLiteral("ANO"), r.texto("ANO").isEmpty() ? ano() : r.texto("ANO")}}));
}

// Writes a single record that carries both laws, with the fields told apart by the prefixes LOA_
// and LDO_.
void Escrita::orcamento(ArquivoRegistros& a, const RecordLayout& l)
{
    const auto leis = ler(kSqlLeis);
    MapaValores v{{QStringLiteral("ANO"), ano()}};
    // The budget law (TIPO 0) and the guidelines law (TIPO 2), each looked
    // for from the row the search before it stopped on: a law of neither
    // kind takes the first row of the table, a missing guidelines law the
    // budget law's row. The GED reads an empty table as the zero date
    // (30/12/1899) with no number, and so a law without a date.
    const LinhaBanco* atual = leis.empty() ? nullptr : &leis.front();
    // Example: with law 1 of TIPO 1 and law 2 of TIPO 0, the first pass stops on law 2. The second
    // finds no TIPO 2 and leaves atual there, so the LDO_ fields repeat law 2. Swapping the passes
    // would change that result.
    for (const auto& [tipo, prefixo] : {std::pair{0, QStringLiteral("LOA_")}, std::pair{2, QStringLiteral("LDO_")}}) {
        // The null test comes first so that a law with no TIPO isn't taken for the budget law,
        // whose TIPO is 0.
        for (const LinhaBanco& r : leis)
            if (!r.valor("TIPO").isNull() && r.valor("TIPO").asInt() == tipo) {
                atual = &r;
                break;
            }
        const QDate lida = atual ? atual->valor("DATA").asDate() : QDate();
        const QDate d = lida.isValid() ? lida : QDate(1899, 12, 30);
        v[prefixo + QStringLiteral("DIA")] = std::int64_t(d.day());
        v[prefixo + QStringLiteral("MES")] = std::int64_t(d.month());
        v[prefixo + QStringLiteral("ANO")] = std::int64_t(d.year());
        v[prefixo + QStringLiteral("NUMERO")] = atual ? atual->texto("NUMERO") : QString();
    }
    a.escreverSemFimDeLinha(l, v);
}

// ANO is the year of the competence here, even if the row has one of its own, unlike in tabela().
void Escrita::empenhos(ArquivoRegistros& a, const RecordLayout& l)
{
    const QString zeros8(8, u'0');
    for (const LinhaBanco& r : ler(kSqlEmpenhos)) {
        MapaValores extra{{QStringLiteral("ANO"), ano()}};
        // No procurement: the "dispensed" kind and a number of zeros.
        if (r.texto("NUMEROLICI").isEmpty()) {
            extra[QStringLiteral("TPLICI")] = QStringLiteral("09");
            extra[QStringLiteral("NUMEROLICI")] = QString(9, u'0');
        }
        // A missing work or agreement number goes out as eight zeros, each tested on its own.
        for (const char* c : {"NUMEROOBRA", "CONVENIO"})
            if (r.texto(c).isEmpty())
                extra[QString::fromLatin1(c)] = zeros8;
        a.escrever(l, r.valores(extra));
    }
}

// Serves both as the test that a commitment belongs to the unit and as the source of the payment's
// ORGAO.
QHash<int, QString> Escrita::orgaosEmpenhos() const
{
    QHash<int, QString> r;
    for (const LinhaBanco& l : ler(kSqlEmpenhosUg))
        r.insert(l.valor("NEMP").asInt(), l.texto("ORGAO"));
    return r;
}

// The key joins number and year, so 15/2018 and 15/2019 stay apart. pagamentos() and
// estornosPagamento() build it the same way from NEMP_RP and ANO_RP; change the three together.
QHash<QString, QString> Escrita::orgaosRestos() const
{
    QHash<QString, QString> r;
    for (const LinhaBanco& l : ler(kSqlRestosUg))
        r.insert(l.texto("NEMP") + u'/' + l.texto("ANO"), l.texto("ORGAO"));
    return r;
}

// Keyed by the account's CODIGO, which is what CODCONTA and CHAVE in TBCAIXA refer to. The query
// passed in decides which accounts can be found.
QHash<int, Conta> Escrita::contas(const QString& sql) const
{
    QHash<int, Conta> r;
    for (const LinhaBanco& l : ler(sql))
        r.insert(l.valor("CODIGO").asInt(),
                 {l.texto("BANCO"), l.texto("AGENCIA"), l.texto("CONTA"), l.texto("SAGRESREC")});
    return r;
}

// The first row of each CPFCNPJ is kept, and insert() would overwrite it without the contains()
// test.
QHash<QString, Credor> Escrita::credores() const
{
    QHash<QString, Credor> r;
    for (const LinhaBanco& l : ler(kSqlCredores))
        if (!r.contains(l.texto("CPFCNPJ")))
            r.insert(l.texto("CPFCNPJ"), {l.texto("BANCO"), l.texto("AGENCIA"), l.texto("CONTA")});
    return r;
}

// Handles payments of the year's commitments and, with restos, those of restos a pagar. Just the
// map for the chosen kind is loaded; the other stays empty.
void Escrita::pagamentos(ArquivoRegistros& a, const RecordLayout& l, bool restos)
{
    const auto empenhos = restos ? QHash<int, QString>() : orgaosEmpenhos();
    const auto rps = restos ? orgaosRestos() : QHash<QString, QString>();
    const auto bancos = contas(kSqlContasBancoUg);
    const auto fornecedores = credores();
    for (const LinhaBanco& r : ler(restos ? kSqlPagamentosRestos : kSqlPagamentos, {{QStringLiteral("tpl"), 1}})) {
        // Another unit's commitment, or an account that is not one of the
        // unit's banks: not this unit's payment.
        const QString chave = r.texto("NEMP_RP") + u'/' + r.texto("ANO_RP");
        const bool doUg = restos ? rps.contains(chave) : empenhos.contains(r.valor("NEMP").asInt());
        const auto conta = bancos.find(r.valor("CODCONTA").asInt());
        if (!doUg || conta == bancos.end())
            continue;
        // For restos, ANO is the year of the original commitment: one of 2018 paid in 2020 goes
        // out with 2018.
        MapaValores v{{QStringLiteral("ANO"), restos ? r.texto("ANO_RP") : ano()},
                      {QStringLiteral("ORGAO"), restos ? rps.value(chave) : empenhos.value(r.valor("NEMP").asInt())},
                      {QStringLiteral("CONTA"), conta->conta}};
        // In these rows the settled commitment is in NEMP_RP, so it takes the place of the row's
        // NEMP.
        if (restos)
            v[QStringLiteral("NEMP")] = r.valor("NEMP_RP").asInteger();
        // The creditor's bank only for an automatic debit; a creditor not
        // registered gives blanks.
        if (!r.texto("DOC_DEBAUT").isEmpty()) {
            // FORNECEDOR is looked up among the CPFCNPJ keys of credores(), not by the supplier's
            // CODIGO.
            const Credor c = fornecedores.value(r.texto("FORNECEDOR"));
            v[QStringLiteral("BANCO_CREDOR")] = c.banco;
            v[QStringLiteral("AGENCIA_CREDOR")] = c.agencia;
            v[QStringLiteral("CONTA_CREDOR")] = c.conta;
        }
        a.escrever(l, r.valores(v));
    }
}

// Selects the reversals (tpl 2) and tests the unit by commitment as pagamentos() does. The account
// is not tested and no bank or creditor fields are added, so the account and creditor maps aren't
// loaded.
void Escrita::estornosPagamento(ArquivoRegistros& a, const RecordLayout& l, bool restos)
{
    const auto empenhos = restos ? QHash<int, QString>() : orgaosEmpenhos();
    const auto rps = restos ? orgaosRestos() : QHash<QString, QString>();
    for (const LinhaBanco& r : ler(restos ? kSqlPagamentosRestos : kSqlPagamentos, {{QStringLiteral("tpl"), 2}})) {
        const QString chave = r.texto("NEMP_RP") + u'/' + r.texto("ANO_RP");
        const bool doUg = restos ? rps.contains(chave) : empenhos.contains(r.valor("NEMP").asInt());
        if (!doUg)
            continue;
        MapaValores v{{QStringLiteral("ANO"), restos ? r.texto("ANO_RP") : ano()},
                      {QStringLiteral("ORGAO"), restos ? rps.value(chave) : empenhos.value(r.valor("NEMP").asInt())}};
        if (restos)
            v[QStringLiteral("NEMP")] = r.valor("NEMP_RP").asInteger();
        a.escrever(l, r.valores(v));
    }
}

// Each entry names two accounts: CHAVE is the extra-budget one, which gives SAGRESREC, and
// CODCONTA the bank that moved the money. The query chooses between receipts and expenses; the
// rest is the same for both.
void Escrita::extraOrcamentaria(ArquivoRegistros& a, const RecordLayout& l, const QString& sql)
{
    const auto todas = contas(kSqlContas);
    for (const LinhaBanco& r : ler(sql)) {
        // An account not found gives empty fields.
        const Conta extra = todas.value(r.valor("CHAVE").asInt());
        const Conta banco = todas.value(r.valor("CODCONTA").asInt());
        a.escrever(l, r.valores({{QStringLiteral("SAGRESREC"), extra.sagresRec},
                                 {QStringLiteral("TPLANCAMENTO"), r.texto("TPLANCAMENTO").left(1)},
                                 {QStringLiteral("BANCO"), banco.banco},
                                 {QStringLiteral("AGENCIA"), banco.agencia},
                                 {QStringLiteral("CONTA"), banco.conta},
                                 {QStringLiteral("COMPETENCIA"), o_.competencia.mmaaaa()},
                                 {QStringLiteral("VALOR"), r.valor("VALOR").asCurrency()}}));
    }
}

// Looks up both sides in the full chart of accounts, since one of them may belong to another unit.
void Escrita::transferencias(ArquivoRegistros& a, const RecordLayout& l)
{
    const auto todas = contas(kSqlContas);
    for (const LinhaBanco& r : ler(kSqlTransferencias)) {
        MapaValores v;
        // A side that is not a bank account carries "X" fillers.
        auto lado = [&](const char* coluna, const QString& sufixo) {
            const Conta c = todas.value(r.valor(coluna).asInt());
            // An empty BANCO marks the side as not a bank. An account that isn't found has one
            // too, so it gets the same fillers: 3, 6 and 12 characters.
            const bool banco = !c.banco.isEmpty();
            v[QStringLiteral("BANCO") + sufixo] = banco ? c.banco : QString(3, u'X');
            v[QStringLiteral("AGENCIA") + sufixo] = banco ? c.agencia : QString(6, u'X');
            v[QStringLiteral("CONTA") + sufixo] = banco ? c.conta : QString(12, u'X');
        };
        // CHAVE is where the money goes and CODCONTA where it leaves; swapping them would reverse
        // the transfer.
        lado("CHAVE", QStringLiteral("_DESTINO"));
        lado("CODCONTA", QStringLiteral("_ORIGEM"));
        a.escrever(l, r.valores(v));
    }
}

// The comparison is exact, case included, so a name added to arquivosGed() needs a branch here
// with the same spelling. A name without a branch writes no record.
void Escrita::arquivo(ArquivoRegistros& a, const QString& nome)
{
    const RecordLayout& l = leiauteArquivoGed(nome);
    auto n = [&nome](const char* s) { return nome == QLatin1String(s); };
    if (n("Orcamento.txt"))
        orcamento(a, l);
    else if (n("UnidadeOrcamentaria.txt"))
        tabela(a, l, kSqlUnidades);
    else if (n("Funcao.txt"))
        tabela(a, l, kSqlFuncoes);
    else if (n("SubFuncao.txt"))
        tabela(a, l, kSqlSubFuncoes);
    else if (n("Programa.txt"))
        tabela(a, l, kSqlProgramas);
    else if (n("Acao.txt"))
        tabela(a, l, kSqlAcoes);
    else if (n("NaturezaDespesa.txt"))
        tabela(a, l, kSqlNaturezas);
    else if (n("Fonte.txt"))
        tabela(a, l, kSqlFontes);
    else if (n("Receita.txt"))
        tabela(a, l, kSqlReceitas);
    else if (n("Decretos.txt"))
        tabela(a, l, kSqlDecretos);
    else if (n("Empenhos.txt"))
        empenhos(a, l);
    else if (n("EstornoEmpenho.txt"))
        tabela(a, l, kSqlEstornos);
    else if (n("LiquidacaoEmpenho.txt"))
        tabela(a, l, kSqlLiquidacoes);
    else if (n("PagamentosEmpenho.txt"))
        pagamentos(a, l, false);
    else if (n("EstornoPagamentoEmpenho.txt"))
        estornosPagamento(a, l, false);
    else if (n("ReceitaOrcamentaria.txt"))
        tabela(a, l, kSqlReceitaOrcamentaria);
    else if (n("ReceitaExtra.txt"))
        extraOrcamentaria(a, l, kSqlReceitaExtra);
    else if (n("DespesaExtra.txt"))
        extraOrcamentaria(a, l, kSqlDespesaExtra);
    else if (n("Transferencia.txt"))
        transferencias(a, l);
    else if (n("CancelamentoRestos.txt"))
        tabela(a, l, kSqlCancelamentos);
    else if (n("PagamentosRestos.txt"))
        pagamentos(a, l, true);
    else if (n("EstornoPagamentoRestos.txt"))
        estornosPagamento(a, l, true);
    else if (n("CadastroConta.txt"))
        tabela(a, l, kSqlContasBancoUg);
    else if (n("Licitacao.txt"))
        tabela(a, l, kSqlLicitacoes);
    else if (n("Fornecedor.txt"))
        tabela(a, l, kSqlFornecedores);
    else if (n("FornecLicitacao.txt"))
        tabela(a, l, kSqlFornecLicitacao);
    else if (n("Convenio.txt"))
        tabela(a, l, kSqlConvenios);
}

} // namespace

GeradorGed::GeradorGed(db::Database& banco) : banco_(banco)
{}

QString GeradorGed::caminho(const OpcoesGed& o, const QString& nome)
{
    return QDir(o.pasta).filePath(o.undGestora + o.competencia.mmaaaa() + nome);
}

QStringList GeradorGed::gerar(const OpcoesGed& o, const ProgressoGed& progresso) const
{
    Escrita e(banco_, o);
    // Every file is complete before the set replaces the previous one.
    ConjuntoArquivos conjunto(o.pasta, QStringLiteral("GED"));
    // The warning about an earlier interrupted set does not stop the run; generation goes on after
    // it.
    if (conjunto.interrompido())
        ui().warning(kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(o.pasta)), kCaptionSistema);
    // Must be set before conjunto.concluir(), the step it is meant to follow.
    conjunto.aposPasso = aposTroca;
    int i = 0;
    for (const ArquivoGed& a : arquivosGed()) {
        // Called before the file is written, with a count that starts at 1. An empty function is
        // allowed and skips the count as well.
        if (progresso)
            progresso(++i, a.nome);
        // The set already knows the folder, so it receives the bare file name taken from
        // caminho().
        ArquivoRegistros arquivo(conjunto.temporario(QFileInfo(caminho(o, a.nome)).fileName()),
                                 Codificacao::Windows1252);
        e.arquivo(arquivo, a.nome);
        // Finishes this file before the next one is opened, and so before the set is concluded.
        arquivo.concluir();
    }
    return conjunto.concluir();
}

// Lists the files of zero size after the success text, separated by commas. A path that no longer
// exists is passed over, since its size would also read as 0.
QString GeradorGed::mensagemFim(const QStringList& escritos)
{
    QStringList vazios;
    for (const QString& f : escritos)
        if (const QFileInfo i(f); i.exists() && i.size() == 0)
            vazios << i.fileName();
    if (vazios.isEmpty())
        return kMsgGedGerado;
    return kMsgGedGerado + u'\r' + kMsgGedArquivosVazios.arg(vazios.join(QStringLiteral(", ")));
}

} // namespace tavrin
