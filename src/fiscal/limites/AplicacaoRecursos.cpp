/*
 * Builds the rows of the education and health application statements from a table of four kinds,
 * each naming the revenue prefixes and the expense condition to query. lerReceitas and lerDespesas
 * run the queries and pass their amounts to somar, which adds them up in one map shared by both.
 * linhasAplicacaoRecursos returns that map as a sorted list, and
 * GerarAplicacaoRecursosEducacaoSaude stores the list in TBREL01 in place of the operator's
 * earlier rows. The execution screen reaches this through a hook, so
 * ligarAplicacaoRecursosEducacaoSaude has to run before the screen asks for rows.
 */
#include "fiscal/limites/AplicacaoRecursos.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/IndicesLegais.h"

#include <map>
#include <tuple>

namespace tavrin {

namespace {

// Revenue codes selected by their leading characters.
struct TesteCodigo {
    // Has to equal the length of the prefixes in the list: the query cuts the code to this many
    // characters and compares the result with them, so a prefix of another length would not match.
    int tamanho;
    QStringList prefixos;
};

// One kind of application: which receipts finance it, which commitments it charges, and how the
// expense rows get their TIPO.
struct TipoAplicacao {
    int tipo;
    std::vector<TesteCodigo> receitas;
    // The commitments of the expense, over tbEmpenho e; bound lists
    // :subfuncoes and :fontes.
    QString condicaoDespesa;
    // A list goes with its marker in condicaoDespesa. An empty subfuncoes is not bound, so the
    // condition must then leave :subfuncoes out; fontes is bound for all kinds, so the condition
    // has to name :fontes.
    QStringList subfuncoes, fontes;
    // The TIPO of an expense before the fonte group; empty: characters 2-3 of the subfunção.
    QString prefixoDespesa;
    // Commitments less their annulments, instead of liquidations less their reversals.
    bool empenhos = false;
};

const QStringList kSubfuncoesEducacao = {QStringLiteral("361"), QStringLiteral("365"), QStringLiteral("366"),
                                         QStringLiteral("367")};

// Kind 2 leaves prefixoDespesa empty, so its expense is grouped by subfunção, and kind 4 is the
// one that counts commitments. Kind 3 uses its fontes as an exclusion (not in), the others as a
// selection.
const std::vector<TipoAplicacao>& tiposAplicacao()
{
    static const std::vector<TipoAplicacao> tipos{
        {1,
         {{6, {QStringLiteral("172401"), QStringLiteral("172402")}}, {8, {QStringLiteral("13250102")}}},
         QStringLiteral("e.FUNCAO = '12' and e.SUBFUNCAO in (:subfuncoes) and e.FONTE in (:fontes)"),
         kSubfuncoesEducacao,
         {QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("112"), QStringLiteral("113"),
          QStringLiteral("114"), QStringLiteral("115")},
         QStringLiteral("21")},
        {2,
         {{3, {QStringLiteral("111")}},
          {8,
           {QStringLiteral("13250102"), QStringLiteral("17210102"), QStringLiteral("17210103"),
            QStringLiteral("17210104"), QStringLiteral("17210105"), QStringLiteral("17213600"),
            QStringLiteral("17220101"), QStringLiteral("17220102"), QStringLiteral("17220104"),
            QStringLiteral("17240100"), QStringLiteral("17240200")}},
          {4, {QStringLiteral("1911"), QStringLiteral("1913"), QStringLiteral("1931")}},
          {1, {QStringLiteral("9")}}},
         QStringLiteral("e.SUBFUNCAO in (:subfuncoes) and e.FONTE in (:fontes)"),
         kSubfuncoesEducacao,
         {QStringLiteral("01"), QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("111"),
          QStringLiteral("112"), QStringLiteral("113"), QStringLiteral("114"), QStringLiteral("115")},
         {}},
        {3,
         {{6, {QStringLiteral("172133")}}},
         QStringLiteral("e.FUNCAO = '10' and e.FONTE not in (:fontes)"),
         {},
         {QStringLiteral("212"), QStringLiteral("213"), QStringLiteral("214"), QStringLiteral("215")},
         QStringLiteral("23")},
        {4,
         {{3, {QStringLiteral("111")}},
          {8,
           {QStringLiteral("17210102"), QStringLiteral("17210105"), QStringLiteral("17220101"),
            QStringLiteral("17220102"), QStringLiteral("17220104")}},
          {4, {QStringLiteral("1911"), QStringLiteral("1913"), QStringLiteral("1931")}},
          {6, {QStringLiteral("172136"), QStringLiteral("172222")}}},
         QStringLiteral("e.FUNCAO = '10' and substring(e.NDESP from 1 for 1) in ('3', '4') "
                        "and substring(e.NDESP from 1 for 6) not in ('319001', '319003') and e.FONTE in (:fontes)"),
         {},
         {QStringLiteral("211")},
         QStringLiteral("24"),
         true},
    };
    return tipos;
}

// Budget receipts up to the competência summed by code, month and kind of
// entry (a row reads its sign from the kind); the code test is added per
// kind of application.
const QString kSqlReceitas = QStringLiteral(R"(
select c.CODRECEITA, c.MMAA, sum(c.VALOR) VALOR, c.TPLANCAMENTO, c.TIPO_LAN_REC, r.DESCR
  from TBCAIXA c
  left join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.OE = 1 and c.RD = 1 and c.MMAA <= :competencia and (%1)
 group by c.CODRECEITA, c.MMAA, c.TPLANCAMENTO, c.TIPO_LAN_REC, r.DESCR
 order by c.CODRECEITA, c.MMAA)");

// Expense of the commitments of the kind by (commitment, month): %1 the
// movement table (liquidations or their reversals), %2 the condition.
const QString kSqlMovimentos = QStringLiteral(R"(
select m.EMPENHO, m.MMAA, e.SUBFUNCAO, e.FONTE, f.NOME, sum(m.VALOR) VALOR
  from %1 m
  join TBEMPENHO e on e.NEMP = m.EMPENHO
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where m.MMAA <= :competencia and %2
 group by m.EMPENHO, m.MMAA, e.SUBFUNCAO, e.FONTE, f.NOME)");

// Commitments of the month less their annulments up to the competência.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP EMPENHO, e.MMAA, e.SUBFUNCAO, e.FONTE, f.NOME,
       e.VALOR - coalesce((select sum(x.VALOR) from TBESTORNOEMP x
                            where x.EMPENHO = e.NEMP and x.MMAA <= :competencia), 0) VALOR
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.MMAA <= :competencia and %1)");

// Deletes by report and operator without looking at the kind, so generating kind 3 also removes
// the rows of a kind 2 generated before it.
const QString kSqlApagar = QStringLiteral("delete from TBREL01 where REL = :rel and OPERADOR = :cpf");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBREL01 (REL, OPERADOR, TIPO, SIT, REFERENCIA1, REFERENCIA2, DESC0, SUBFUNCAO, FONTE, VALOR01)
values (:rel, :cpf, :tipo, :sit, :referencia1, :referencia2, :desc0, '', '', :valor))");

using Chave = std::tuple<QString, QString, QString>;

// Adds an amount to the row of its key; a new row keeps its texts.
void somar(std::map<Chave, LinhaAplicacao>& linhas, LinhaAplicacao l)
{
    // The month is part of the key through sit, so one revenue code or commitment gets a separate
    // row per month. The creditor, description and MMAA are not, and stay those of the first row
    // added.
    const Chave chave{l.tipo, l.sit, l.referencia1};
    if (auto it = linhas.find(chave); it != linhas.end())
        it->second.valor += l.valor;
    else
        linhas.emplace(chave, std::move(l));
}

// The month in three digits: "042021" gives "004".
QString sitDoMes(const QString& mmaa)
{
    return QStringLiteral("0") + mmaa.left(2);
}

// Joins one substring test per prefix group with "or". Kind 1 becomes "substring(c.CODRECEITA from
// 1 for 6) in (:codigos0) or substring(c.CODRECEITA from 1 for 8) in (:codigos1)".
void lerReceitas(db::Database& banco, const TipoAplicacao& t, const QString& competencia, const QString& versaoReceita,
                 std::map<Chave, LinhaAplicacao>& linhas)
{
    QStringList testes;
    db::Query q(banco);
    for (size_t i = 0; i < t.receitas.size(); ++i)
        testes << QStringLiteral("substring(c.CODRECEITA from 1 for %1) in (:codigos%2)")
                      .arg(t.receitas[i].tamanho)
                      .arg(i);
    q.setSql(kSqlReceitas.arg(testes.join(QStringLiteral(" or "))));
    // Numbers the lists exactly as the loop above numbered their markers; the two loops have to
    // stay in step.
    for (size_t i = 0; i < t.receitas.size(); ++i) {
        std::vector<db::Value> v;
        for (const QString& p : t.receitas[i].prefixos)
            v.emplace_back(p);
        q.bindList(QStringLiteral("codigos%1").arg(i), std::move(v));
    }
    // The version matters just for the description. A text that is not a number becomes 0, and
    // since TBRECEITA is left-joined, a receipt without a matching version still counts, with an
    // empty description.
    q.bind("versao", versaoReceita.toInt());
    q.bind("competencia", competencia);
    q.open();
    // The receipt TIPO is "1", the kind and a two-digit group: kind 2 gives "1200" for ordinary
    // receipts, "1201" for deductions and "1202" for the yield code.
    const QString tipoBase = QStringLiteral("1") + QString::number(t.tipo);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field("CODRECEITA").asString().trimmed();
        QString tipo = tipoBase + QStringLiteral("00");
        if (codigo.startsWith(u'9'))
            tipo = tipoBase + QStringLiteral("01"); // deductions
        if (codigo.left(8) == QLatin1String("13250102"))
            tipo = tipoBase + QStringLiteral("02"); // financial yield
        const int lancamento = int(q.field("TPLANCAMENTO").asInteger());
        const int tipoLanRec = int(q.field("TIPO_LAN_REC").asInteger());
        // The query groups by kind of entry, so one sign holds for the whole sum, and somar then
        // nets the groups. An entry of 500 (1, 1) and a reversal of 80 (2, 1) of one code and
        // month leave 420; a reversed deduction (2, above 1) stays positive.
        Currency valor = q.field("VALOR").asCurrency();
        // A reversed revenue and an entered deduction lower the receipts.
        if ((lancamento == 2 && tipoLanRec == 1) || (lancamento == 1 && tipoLanRec > 1))
            valor = -valor;
        const QString mmaa = q.field("MMAA").asString();
        somar(linhas, {tipo, sitDoMes(mmaa), codigo, mmaa, q.field("DESCR").asString().trimmed(), valor});
    }
}

void lerDespesas(db::Database& banco, const TipoAplicacao& t, const QString& competencia,
                 std::map<Chave, LinhaAplicacao>& linhas)
{
    // Runs one expense query and adds its rows to the map, negated when they are reversals. It
    // expects the columns EMPENHO, MMAA, SUBFUNCAO, FONTE, NOME and VALOR, which both expense
    // queries provide.
    const auto consultar = [&](const QString& sql, bool subtrair) {
        db::Query q(banco);
        q.setSql(sql);
        q.bind("competencia", competencia);
        std::vector<db::Value> subfuncoes, fontes;
        for (const QString& s : t.subfuncoes)
            subfuncoes.emplace_back(s);
        for (const QString& f : t.fontes)
            fontes.emplace_back(f);
        if (!t.subfuncoes.isEmpty())
            q.bindList(QStringLiteral("subfuncoes"), std::move(subfuncoes));
        q.bindList(QStringLiteral("fontes"), std::move(fontes));
        q.open();
        for (; !q.eof(); q.next()) {
            // Subfunção "361" gives "61", which with fonte 18 makes TIPO "6118"; a fixed prefix
            // such as "21" makes "2118".
            const QString prefixo =
                t.prefixoDespesa.isEmpty() ? q.field("SUBFUNCAO").asString().mid(1, 2) : t.prefixoDespesa;
            const QString mmaa = q.field("MMAA").asString();
            const Currency valor = q.field("VALOR").asCurrency();
            // The seven-digit padding (123 becomes "0000123") makes the text order of the map
            // follow the commitment number. A liquidation of 1000 in March reversed by 200 in
            // April gives a row of 1000 in "003" and one of -200 in "004".
            somar(linhas, {prefixo + grupoFonteAplicacao(q.field("FONTE").asString()), sitDoMes(mmaa),
                           QString::number(q.field("EMPENHO").asInteger()).rightJustified(7, u'0'), mmaa,
                           q.field("NOME").asString().trimmed(), subtrair ? -valor : valor});
        }
    };
    // kSqlEmpenhos already takes the annulments off in its subquery, so a second, subtracting pass
    // would count them twice.
    if (t.empenhos) {
        consultar(kSqlEmpenhos.arg(t.condicaoDespesa), false);
        return;
    }
    // A reversal lowers the commitment's expense of its own month.
    consultar(kSqlMovimentos.arg(QStringLiteral("TBLIQUIDACAO"), t.condicaoDespesa), false);
    consultar(kSqlMovimentos.arg(QStringLiteral("TBESTORNOLIQ"), t.condicaoDespesa), true);
}

} // namespace

// Works on the number, so "1", "01" and " 001 " fall in the same group. An empty or non-numeric
// fonte reads as 0 and lands in "00", as does 115; 212 gives "14".
QString grupoFonteAplicacao(const QString& fonte)
{
    const int f = fonte.trimmed().toInt();
    switch (f) {
    case 1:
    case 111:
        return QStringLiteral("01");
    case 14:
        return QStringLiteral("14");
    case 18:
    case 112:
        return QStringLiteral("18");
    case 19:
    case 113:
    case 114:
        return QStringLiteral("19");
    default:
        return f >= 211 && f <= 219 ? QStringLiteral("14") : QStringLiteral("00");
    }
}

std::vector<LinhaAplicacao> linhasAplicacaoRecursos(db::Database& banco, int tipo, const QString& competencia,
                                                    const QString& versaoReceita)
{
    // Receipts and expense can share the map without mixing: receipt TIPOs start with "1", expense
    // ones with "2" or, for kind 2, with the "6" of its subfunções.
    std::map<Chave, LinhaAplicacao> linhas;
    for (const TipoAplicacao& t : tiposAplicacao()) {
        if (t.tipo != tipo)
            continue;
        lerReceitas(banco, t, competencia, versaoReceita, linhas);
        lerDespesas(banco, t, competencia, linhas);
    }
    // The map's key order is the promised TIPO, SIT, REFERENCIA1 order, so no sort is needed. A
    // kind outside the table leaves the list empty.
    std::vector<LinhaAplicacao> v;
    v.reserve(linhas.size());
    for (auto& [chave, l] : linhas)
        v.push_back(std::move(l));
    return v;
}

void GerarAplicacaoRecursosEducacaoSaude(db::Database& banco, int tipo, const QString& cpf, const QString& competencia,
                                         const QString& versaoReceita)
{
    // The rows are computed before the transaction opens, so a query that throws here leaves the
    // operator's previous rows in place.
    const std::vector<LinhaAplicacao> linhas = linhasAplicacaoRecursos(banco, tipo, competencia, versaoReceita);
    banco.atomically([&](db::Transaction& t) {
        // Delete and inserts share the transaction t, so a failing insert also brings the deleted
        // rows back. With no rows to insert, the operator's report is simply emptied.
        banco.execute(kSqlApagar, {{"rel", kRelatorioAplicacao}, {"cpf", cpf}}, &t);
        for (const LinhaAplicacao& l : linhas)
            banco.execute(kSqlInserir,
                          {{"rel", kRelatorioAplicacao},
                           {"cpf", cpf},
                           {"tipo", l.tipo},
                           {"sit", l.sit},
                           {"referencia1", l.referencia1},
                           {"referencia2", l.referencia2},
                           {"desc0", l.desc0.left(50)},
                           {"valor", l.valor}},
                          &t);
    });
}

void ligarAplicacaoRecursosEducacaoSaude()
{
    // The revenue version is read from the context when the hook is called, not when it is
    // installed, so a later change of version is picked up.
    geradoresIndicesLegais().GerarAplicacaoRecursosEducacaoSaude = [](db::Database& banco, int tipo, const QString& cpf,
                                                                      const QString& competencia) {
        GerarAplicacaoRecursosEducacaoSaude(banco, tipo, cpf, competencia, ctx().VersaoReceita);
    };
}

} // namespace tavrin
