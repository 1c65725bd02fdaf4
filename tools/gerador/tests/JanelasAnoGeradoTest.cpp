// Generated years of both presets and every edition, with and without the
// fiscal additions, as the windows keep them: none of the rows a window
// refuses, counted by SQL of this test from what each window asks, and one
// row of each kind the windows save opened for alteration and saved
// unchanged through the program's own saves, each stored as generated:
// the row its window writes, column by column.
#include "GeradorAno.h"

#include "AnosGeradosTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "execution/PagamentoEmpenho.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/PlanoContas.h"
#include "registries/Registry.h"
#include "registries/RegistrosPlano.h"
#include "shell/Bancos.h"
#include "shell/ContasControle.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/ReceitaOrcamentaria.h"
#include "treasury/RestosAPagarCaixa.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace tavrin::gerador {
namespace {

// The years: those the statements' tests read (with the fiscal additions,
// one of each edition and a whole city), the generated year's fixture and
// years without the fiscal additions of the other editions and of a city.
// A city of 20,000 movements has every órgão, fonte and nature of the
// large preset.
struct AnoJanelas {
    // Goes to the preset that builds the parameters and into the year's file name and trace name,
    // so a failing year can be found again by its four values.
    std::uint64_t semente;
    int ano;
    // `cidade` picks the large preset with its movements cut down, and `fiscal` turns on
    // receitasFiscais and, with it, the families marked soFiscal.
    bool cidade, fiscal;
};
// Both tests walk the whole table, so a row added here must pass the families and also hold a row
// of each kind the second test saves. Seed 441 of 2018 stands twice, once with the fiscal
// additions and once without, which is why seed and year alone don't identify an entry.
const AnoJanelas kAnosJanelas[] = {
    {441, 2018, false, true},  {443, 2019, false, true}, {441, 2020, false, true},  {443, 2021, false, true},
    {419, 2021, true, true},   {7, 2021, false, false},  {441, 2018, false, false}, {443, 2019, false, false},
    {441, 2020, false, false}, {419, 2019, true, false},
};

// Turns an entry into generation parameters. The preset is taken first because it fills the whole
// structure; the year, the fiscal flag and a city's movements are then laid over it.
ParametrosGeracao parametrosJanelas(const AnoJanelas& a)
{
    ParametrosGeracao p = a.cidade ? ParametrosGeracao::grande(a.semente) : ParametrosGeracao::pequeno(a.semente);
    // Only the large preset has its number of movements replaced; a small year keeps the number
    // its own preset gives.
    if (a.cidade)
        p.movimentos = 20000;
    p.ano = a.ano;
    p.receitasFiscais = a.fiscal;
    return p;
}

// Names the year in failure messages: {419, 2021, true, true} gives "419/2021 cidade fiscal" and
// {7, 2021, false, false} gives "7/2021". The last two markers are filled in one call, and an
// unset flag leaves nothing behind.
std::string nomeJanelas(const AnoJanelas& a)
{
    return QStringLiteral("%1/%2%3%4")
        .arg(a.semente)
        .arg(a.ano)
        .arg(a.cidade ? " cidade" : "", a.fiscal ? " fiscal" : "")
        .toStdString();
}

// The operator who saves the rows again: the saves stamp it.
const QString kCpfJanelas = QStringLiteral("52998224725");
// Handed to the saves beside the CPF. The tests check only the CPF, in OPERADOR; NOME_EMITENTE is
// left out of the comparison of rows.
const QString kNomeJanelas = QStringLiteral("OPERADOR TESTE");

// Each family of rows a window refuses, by SQL over the year's tables
// written from what the windows ask.
struct Familia {
    // Printed only when the count is not zero, so it must tell by itself what the offending rows
    // are.
    const char* oQue;
    // Must return a single count that is 0 in a good year. It is read as UTF-8, since some of the
    // texts compared hold accents.
    const char* sql;
    // True for a family that holds only in years with the fiscal additions; other years skip it.
    bool soFiscal = false;
};
// Each query counts offending rows. A comparison with null is not true in SQL, so where a null
// must count as blank the column is coalesced first. Natures are read by position: in '339039',
// substring from 3 for 4 gives '9039' and from 5 for 2 gives the element '39'. Limits are
// inclusive where written so: a commitment of exactly 100.000,00 is counted, one of 99.999,99 is
// not. The end of a contract is the date of its latest aditivo, or the contract's own when it has
// none.
const Familia kFamilias[] = {
    {"empenho com histórico de menos de 100 caracteres",
     "select count(*) from TBEMPENHO where char_length(trim(HISTORICO)) < 100"},
    {"receita orçamentária sem contribuinte ou órgão recebedor cadastrado (a lista da janela só mostra os "
     "cadastrados)",
     "select count(*) from TBCAIXA c where c.RD = 1 and c.OE = 1 and not exists (select 1 from TBFORNEC f where "
     "f.CPFCNPJ = c.FORNECEDOR)"},
    {"despesa extraorçamentária sem contribuinte cadastrado",
     "select count(*) from TBCAIXA c where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null and not exists (select 1 "
     "from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR)"},
    {"despesa extraorçamentária sem ano de retenção de 4 caracteres ou competência de referência de 6 do mesmo ano",
     "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null and (char_length(trim(coalesce("
     "ANO_REF_EXTRA, ''))) <> 4 or char_length(trim(coalesce(COMPETENCIA_REF, ''))) <> 6 or "
     "substring(COMPETENCIA_REF from 3 for 4) <> ANO_REF_EXTRA)"},
    {"despesa extraorçamentária sem cheque nem débito automático",
     "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null and trim(coalesce(CHEQUE, '')) = '' "
     "and trim(coalesce(DOC_DEBAUT, '')) = ''"},
    {"empenho de licitação datado depois da vigência do contrato ou do último aditivo",
     "select count(*) from TBEMPENHO e join TBLICIFORNEC f on f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and "
     "f.UND_GESTORA = e.UND_GESTORA_LICI and f.FORNECEDOR = e.FORNECEDOR where substring(e.NDESP from 5 for 2) <> "
     "'92' and e.DATA > coalesce((select first 1 a.DATA from TBADITIVOLICI a where a.FORNECEDOR = e.FORNECEDOR and "
     "a.LICITACAO = e.NUMEROLICI and a.TIPOLICI = e.TPLICI and a.UND_GESTORA = e.UND_GESTORA_LICI order by a.DATA "
     "desc), f.DATA)"},
    {"empenho das fontes 410 e 420 sem detalhe da fonte próprio",
     "select count(*) from TBEMPENHO where FONTE in ('410', '420') and coalesce(DETALHE_FT, '0000') in ('0000', '')"},
    {"lançamento de caixa das fontes 410 e 420 sem detalhe da fonte próprio",
     "select count(*) from TBCAIXA where TPPAGO in ('410', '420') and coalesce(DETALHE_FT, '0000') in ('0000', '')"},
    {"lançamento de caixa sem detalhe da fonte",
     "select count(*) from TBCAIXA where trim(coalesce(DETALHE_FT, '')) = ''"},
    {"estorno de pagamento sem o cheque ou o débito automático do pagamento",
     "select count(*) from TBCAIXA e join TBCAIXA p on p.ID = e.ESTORNO_ID where e.RD = 2 and e.OE = 1 and "
     "e.TPLANCAMENTO = 2 and (coalesce(e.CHEQUE, '') <> coalesce(p.CHEQUE, '') or coalesce(e.DOC_DEBAUT, '') <> "
     "coalesce(p.DOC_DEBAUT, '') or trim(coalesce(e.CHEQUE, '') || coalesce(e.DOC_DEBAUT, '')) = '')"},
    {"estorno de pagamento sem o pagamento que estorna",
     "select count(*) from TBCAIXA e where e.RD = 2 and e.OE = 1 and e.TPLANCAMENTO = 2 and not exists (select 1 "
     "from TBCAIXA p where p.ID = e.ESTORNO_ID)"},
    {"pagamento de restos sem cheque nem débito automático",
     "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null and trim(coalesce(CHEQUE, '')) = "
     "'' and trim(coalesce(DOC_DEBAUT, '')) = ''"},
    {"parcela de restos paga duas vezes",
     "select count(*) from (select NEMP_RP, ANO_RP, PARCELA from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 "
     "and NEMP_RP is not null group by 1, 2, 3 having count(*) > 1)"},
    {"estorno de pagamento de restos numa parcela que não foi paga",
     "select count(*) from TBCAIXA e where e.RD = 2 and e.OE = 2 and e.NEMP_RP is not null and e.TPLANCAMENTO = 2 "
     "and not exists (select 1 from TBCAIXA p where p.RD = 2 and p.OE = 2 and p.TPLANCAMENTO = 1 and p.NEMP_RP = "
     "e.NEMP_RP and p.ANO_RP = e.ANO_RP and p.PARCELA = e.PARCELA)"},
    {"empenho do elemento 13 ou de pessoal sem a competência de referência",
     "select count(*) from TBEMPENHO where (substring(NDESP from 5 for 2) = '13' or substring(NDESP from 1 for 6) in "
     "('319001', '319003', '319004', '319009', '319011', '319016', '319034', '339004')) and "
     "char_length(trim(coalesce(MMAAFOLHA, ''))) <> 6"},
    {"empenho de 100.000,00 ou mais sem licitação nas naturezas que a Paraíba licita",
     "select count(*) from TBEMPENHO where coalesce(TPLICI, '') in ('', '06', '09') and substring(NDESP from 3 for 4) "
     "in ('9030', '9036', '9039', '9051', '9052') and coalesce(SUBELEMENTO, '') not in ('021', '049', '050', '057', "
     "'089', '094') and VALOR >= 100000"},
    {"empenho de convênio celebrado depois dele",
     "select count(*) from TBEMPENHO e join TBCONVENIO c on c.NUMERO = e.CONVENIO where c.DT_CELEBRACAO > e.DATA"},
    {"empenho de convênio já fora da vigência",
     "select count(*) from TBEMPENHO e join TBCONVENIO c on c.NUMERO = e.CONVENIO where e.DATA > c.DT_VIRGENCIA"},
    {"dotação nas subfunções 601 a 604",
     "select count(*) from TBLOADESPESAS where SUBFUNCAO in ('601', '602', '603', '604')"},
    // The states' agreements (2422) are no transfer of the Union.
    {"código de convênios dos estados com título da União",
     "select count(*) from TBRECEITA where CODIGO = '2422011100' and (DESCR containing 'UNIAO' or DESCR containing "
     "'UNIÃO' or not (DESCR containing 'ESTADOS'))",
     true},
};

// Both tests work on the one global year database, which `abrir` points at one generated file
// after another. The files lie in a folder shared by the suite, so the folder must outlive the
// connection.
class JanelasAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pasta_ = std::make_unique<test::TempProgramFolder>(); }
    static void TearDownTestSuite()
    {
        // Disconnects before the folder object goes, because the file of the last year opened lies
        // inside it.
        BancoAno().disconnect();
        pasta_.reset();
    }
    // Leaves the year of `a` open as the year database. A year still connected is closed first,
    // since both tests call this in a loop without closing anything themselves.
    static void abrir(const AnoJanelas& a)
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        // The four values make the file name unique among the entries: {419, 2021, true, true}
        // becomes ano-419-2021-1-1.fdb. The casts write the flags as 0 or 1.
        test::abrirAnoGerado(
            BancoAno(),
            pasta_->path() +
                QStringLiteral("ano-%1-%2-%3-%4.fdb").arg(a.semente).arg(a.ano).arg(int(a.cidade)).arg(int(a.fiscal)),
            parametrosJanelas(a));
    }
    // Runs a query of one value on the year now open. The parameters are for queries with named
    // markers, such as :id and :mmaa in the count of a commitment's invoices.
    static std::int64_t contar(const QString& sql, const db::Params& p = {})
    {
        return BancoAno().value(sql, p).asInteger();
    }
    static std::unique_ptr<test::TempProgramFolder> pasta_;
};
// The member is declared in the class without `inline`, so it needs this one definition outside
// it.
std::unique_ptr<test::TempProgramFolder> JanelasAnoGerado::pasta_;

// Runs the families over each year and then checks that the year holds rows they could have
// caught, since a count of zero over no rows would prove nothing.
TEST_F(JanelasAnoGerado, NenhumaLinhaQueAsJanelasRecusam)
{
    for (const AnoJanelas& a : kAnosJanelas) {
        SCOPED_TRACE(nomeJanelas(a));
        abrir(a);
        for (const Familia& f : kFamilias) {
            // The skipped family looks at a receipt code that is required only in the fiscal
            // years, as the last check of this loop shows.
            if (f.soFiscal && !a.fiscal)
                continue;
            // An expectation and not an assertion, so that one offending family doesn't hide the
            // others, nor the years still to come.
            EXPECT_EQ(contar(QString::fromUtf8(f.sql)), 0) << f.oQue;
        }
        // The families hold rows to hold to: every year names contracts,
        // pays restos and over its withholdings, and reverses a payment.
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBEMPENHO where NUMEROLICI is not null")), 0);
        // Rows with RD = 2 and OE = 2 are of two sorts told apart by NEMP_RP: null for the
        // extra-budget expenses counted here, filled for the payments of restos counted next. The
        // families make the same split.
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null")),
                  0);
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not "
                                        "null")),
                  0);
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2")),
                  0);
        // Gives the family on the fonte detail something to look at; without commitments of fonte
        // 410 it could pass on an empty set.
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBEMPENHO where FONTE = '410'")), 0);
        // The family on this code counts only wrong titles, so it would also pass if the code were
        // absent or repeated. Exactly one row is asked for here.
        if (a.fiscal)
            EXPECT_EQ(contar(QStringLiteral("select count(*) from TBRECEITA where CODIGO = '2422011100'")), 1);
    }
}

// A stored row, column by column (the names as the table holds them).
using LinhaGravada = std::map<QString, db::Value>;
// Returns only the first row of the query, so the caller must name a single row by its key or by a
// fixed order. The result is a copy that a later save doesn't touch, which lets it serve as the
// "before" side of a comparison.
LinhaGravada linhaGravada(db::Database& b, const QString& sql, const db::Params& p)
{
    db::Query q(b);
    q.setSql(sql);
    q.bind(p);
    q.open();
    LinhaGravada l;
    // No row gives an empty map, which `diferencas` reports as a missing row instead of taking two
    // empty rows for equal.
    if (q.eof())
        return l;
    // Column names are trimmed and put in capitals, so that lookups such as "CODIGO" and the list
    // of stamps find them whatever the form the driver returns.
    for (int i = 0; i < int(q.columns().size()); ++i)
        l[q.columns()[std::size_t(i)].name.trimmed().toUpper()] = q.field(i);
    return l;
}

// The columns the window wrote otherwise than the generator ("coluna:
// gerado -> gravado"), the stamps of who saved it and when aside, and those
// of `alem`.
QStringList diferencas(const LinhaGravada& gerada, const LinhaGravada& gravada, const QStringList& alem = {})
{
    // Compared by exact name, so the entries here and in `alem` must be in capitals, as
    // `linhaGravada` stores them.
    static const QStringList carimbos{"OPERADOR", "NOME_EMITENTE", "DATACAD"};
    // A null is shown bare and a text in quotes, so a column that went from null to an empty text
    // reads as null -> '' and the two can be told apart.
    const auto mostrar = [](const db::Value& v) {
        return v.isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(v.asString());
    };
    QStringList d;
    // An absent row on either side gives a list with one entry. An empty list means "equal" to the
    // callers, so a row that was never read must not yield one.
    if (gerada.empty() || gravada.empty())
        return {QStringLiteral("linha ausente")};
    // Walking the generated row's columns is enough, because both sides are read with "select *"
    // from the same table.
    for (const auto& [coluna, valor] : gerada) {
        if (carimbos.contains(coluna) || alem.contains(coluna))
            continue;
        const auto g = gravada.find(coluna);
        // A column absent from the saved row is compared as a default value. Texts are trimmed
        // only when both sides are texts; other pairs, such as a text against a null, go to the
        // equality of db::Value, so a change of that sort is not hidden by the trimming.
        const db::Value outro = g == gravada.end() ? db::Value() : g->second;
        // Fixed-width texts read back with their blanks.
        const bool iguais = valor.type() == db::Value::Type::Text && outro.type() == db::Value::Type::Text
                                ? valor.asString().trimmed() == outro.asString().trimmed()
                                : valor == outro;
        if (!iguais)
            d << QStringLiteral("%1: %2 -> %3").arg(coluna, mostrar(valor), mostrar(outro));
    }
    return d;
}

// The session a row is saved in: its competência and the work group and
// managing unit of its órgão (or of its bank account).
void abrirSessao(const QString& competencia, int grupo, const QString& unidade, int ano)
{
    // The context is global and stays as set until the next call. GravacaoPagamento,
    // alterarPagamentoRP and gravarConta receive no operator or competência as arguments, so the
    // session has to be right before they are called.
    ctx().CompetenciaAtual = competencia;
    ctx().AnoExercicio = QString::number(ano);
    ctx().GrupoTrabalho = grupo;
    ctx().UnidadeGestora = unidade;
    ctx().CpfOperador = kCpfJanelas;
    ctx().NomeOperador = kNomeJanelas;
    // The last day of the exercise, so no movement dated within the year lies after the session's
    // date.
    ctx().DataSessao = QStringLiteral("31/12/%1").arg(ano);
    ctx().DataEnvioTCE.clear();
    ctx().DataProcessamento.clear();
    ctx().BloquearSaldo = QStringLiteral("N");
    // Read back from the context when the commitment and liquidation contexts are filled, so those
    // must be built after this function has run.
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    // The versions the year was generated with, as text. The decree, which gets a context of its
    // own, is given the same kVersaoFonteGerada.
    ctx().VersaoFonte = QString::number(kVersaoFonteGerada);
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
}

// A row of each kind altered and saved unchanged, as an operator does
// with "&Alterar" and "&Gravar": the save takes it (and stamps its
// operator).
TEST_F(JanelasAnoGerado, CadaTipoDeLinhaGravaDeNovoSemMudanca)
{
    // The blocks below share one course: find a row and open its session, copy the row, load it as
    // the window does, save it, then compare the stored row with the copy and note its kind in
    // `salvos`. Each block works on the database as the ones before left it.
    db::Database& b = BancoAno();
    for (const AnoJanelas& a : kAnosJanelas) {
        SCOPED_TRACE(nomeJanelas(a));
        abrir(a);
        std::set<QString> salvos; // the kinds of row saved again
        // The session of the row `sql` names first: its key, competência,
        // work group and managing unit (of its órgão or bank account).
        struct Linha {
            // Stays 0 when the query finds nothing; the callers test it before using the other
            // members.
            std::int64_t chave = 0;
            QString competencia, unidade;
            int grupo = 0;
        };
        // The query must return key, competência, group and managing unit in this order, since
        // they are read by position. Beyond returning them it opens the session of that row, so
        // the save that follows must belong to the last row looked up.
        const auto linha = [&](const char* sql) {
            db::Query q(b);
            q.setSql(QString::fromUtf8(sql));
            q.open();
            Linha l;
            // With no row the session is left as it was. The caller passes over the case, and the
            // check of `salvos` at the end catches a kind for which no case found a row.
            if (q.eof())
                return l;
            l.chave = q.field(0).asInteger();
            l.competencia = q.field(1).asString().trimmed();
            l.grupo = q.field(2).asInt();
            l.unidade = q.field(3).asString().trimmed();
            abrirSessao(l.competencia, l.grupo, l.unidade, a.ano);
            return l;
        };
        // Reading the stamp proves that the save wrote the row: a save that did nothing would
        // leave all columns as generated and pass the comparison. Table and column names can't be
        // bound as parameters, so they are spliced in from literals of this test, and only the key
        // is bound.
        const auto operadorDe = [&](const char* tabela, const char* coluna, std::int64_t chave) {
            return b
                .value(QStringLiteral("select OPERADOR from %1 where %2 = :c")
                           .arg(QLatin1String(tabela), QLatin1String(coluna)),
                       {{"c", chave}})
                .asString()
                .trimmed();
        };
        // The row as generated (read before the save), and the columns the
        // window stored otherwise.
        const auto linhaDe = [&](const char* tabela, const char* coluna, std::int64_t chave) {
            // Must be called before the save for the generated side; called after it, both sides
            // would be the saved row and no difference could show.
            return linhaGravada(
                b, QStringLiteral("select * from %1 where %2 = :c").arg(QLatin1String(tabela), QLatin1String(coluna)),
                {{"c", chave}});
        };
        // Reads the row again by the same key and lists what changed. It uses an expectation, so
        // the check of the operator that follows still runs when columns differ.
        const auto comoGerada = [&](const LinhaGravada& gerada, const char* tabela, const char* coluna,
                                    std::int64_t chave, const QStringList& alem = {}) {
            const QStringList d = diferencas(gerada, linhaDe(tabela, coluna, chave), alem);
            EXPECT_TRUE(d.isEmpty()) << tabela << " " << chave << ": " << d.join(QStringLiteral("; ")).toStdString();
        };
        const QString doEmpenho = QStringLiteral(" from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO");
        // A bank account carries a group, not an órgão, and several órgãos may share a group.
        // Taking the lowest code keeps one line per movement: with órgãos 2 and 5 in a group, only
        // 2 is joined. The conditions appended later rely on the aliases c, b and o.
        const QString doCaixa = QStringLiteral(" from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA join TBORGAO "
                                               "o on o.CODIGO = (select min(x.CODIGO) "
                                               "from TBORGAO x where x.GRUPO_CONT = b.GRUPO_CONTA)");

        // Commitments: of the pension fund (its fonte detail), of 100.000,00 or
        // more of a purchase (its procurement), of the employer's
        // contributions (the competência of reference), of an agreement.
        for (const char* onde :
             {" where e.FONTE = '410'",
              " where e.VALOR >= 100000 and substring(e.NDESP from 3 for 4) in ('9030', '9039', "
              "'9051', '9052')",
              " where substring(e.NDESP from 5 for 2) = '13'", " where e.CONVENIO is not null",
              " where e.NUMEROLICI is not null", " where e.NUMEROLICI is null and e.TPCREDOR <> 3"}) {
            // The order by key makes "first 1" pick the same row on each run. The bytes are kept
            // in a variable because `linha` takes a plain pointer into them.
            const QByteArray sql = (QStringLiteral("select first 1 e.NEMP, e.MMAA, o.GRUPO_CONT, o.UND_GESTORA") +
                                    doEmpenho + QString::fromLatin1(onde) + QStringLiteral(" order by e.NEMP"))
                                       .toUtf8();
            const Linha l = linha(sql.constData());
            // A year may lack one of these cases, and two conditions may also pick the same
            // commitment, which is then simply saved twice.
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("empenho %1").arg(l.chave).toStdString());
            const LinhaGravada gerada = linhaDe("TBEMPENHO", "NEMP", l.chave);
            // An assertion follows because the commitment is dereferenced below; the copy for the
            // comparison was taken before this reading.
            std::optional<Empenho> e = lerEmpenho(b, int(l.chave));
            ASSERT_TRUE(e.has_value());
            ContextoEmpenho c;
            c.competencia = l.competencia;
            c.grupo = l.grupo;
            c.unidade = l.unidade;
            c.cpfOperador = kCpfJanelas;
            c.nomeOperador = kNomeJanelas;
            c.tituloEstado = ctx().TituloEstado;
            // What "&Alterar" sets: the stored creditor and its kind, the
            // modality "09" of a commitment without procurement.
            EstadoEmpenho estado;
            estado.inclusao = false;
            estado.fornecedorOriginal = e->FORNECEDOR;
            estado.tipoCredorFornecedor = e->TPCREDOR;
            // The "09" is a value of the window, not of the row. The comparison below still sets
            // the saved TPLICI against the generated one, so a "09" left in a column generated
            // empty would show as a difference.
            if (e->TPLICI.isEmpty())
                e->TPLICI = QStringLiteral("09");
            // Comes after the line that fills in "09", so that a commitment without procurement is
            // passed over. One that names a procurement but no managing unit gets the unit of the
            // session.
            if (e->TPLICI != u"09" && e->UND_GESTORA_LICI.isEmpty())
                e->UND_GESTORA_LICI = c.unidade;
            // Answers in the operator's place and collects the messages shown, so it is set up
            // before the save that may ask. The messages are printed when the save refuses, as the
            // returned bool gives no reason.
            test::ScriptedInteraction ui;
            ui.yes();
            EXPECT_TRUE(GravacaoEmpenho(b, c).alterar(*e, estado)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBEMPENHO", "NEMP", l.chave);
            EXPECT_EQ(operadorDe("TBEMPENHO", "NEMP", l.chave), kCpfJanelas);
            // Noted even if an expectation above failed: the set tells that a row of the kind was
            // found and tried, while the expectations tell whether it was saved well.
            salvos.insert(QStringLiteral("empenho"));
        }

        // A liquidation: an invoice's and a payroll group's.
        for (const char* onde : {" where l.NUMERONF is not null", " where l.GRUPOFOLHA is not null"}) {
            const QByteArray sql =
                (QStringLiteral("select first 1 l.CODIGO, l.MMAA, o.GRUPO_CONT, o.UND_GESTORA from TBLIQUIDACAO l "
                                "join TBORGAO o on o.CODIGO = l.ORGAO") +
                 QString::fromLatin1(onde) + QStringLiteral(" order by l.CODIGO"))
                    .toUtf8();
            const Linha l = linha(sql.constData());
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("liquidação %1").arg(l.chave).toStdString());
            // Filled by position, with several texts side by side: a member added or moved in
            // ContextoLiquidacao would shift the values here, perhaps without an error from the
            // compiler.
            const ContextoLiquidacao c{l.competencia,    l.unidade, kCpfJanelas, ctx().TituloEstado,
                                       ctx().DataSessao, QString(), 0,           QString(),
                                       l.grupo};
            const LinhaGravada gerada = linhaDe("TBLIQUIDACAO", "CODIGO", l.chave);
            std::optional<Liquidacao> liq = lerLiquidacao(b, int(l.chave));
            ASSERT_TRUE(liq.has_value());
            test::ScriptedInteraction ui;
            ui.yes();
            // The commitment is fetched by the program's own routine, which may turn it down with
            // a message; that is why the scripted interaction already exists here, earlier than in
            // the block of the commitments.
            const std::optional<Empenho> e = empenhoParaLiquidacao(b, liq->EMPENHO, c);
            ASSERT_TRUE(e.has_value()) << ui.messages().join(u'|').toStdString();
            // Validation and saving are separate calls. The save runs only if the validation
            // passed, so a refused liquidation is never written and the messages printed are those
            // of the refusal.
            const bool valida = validarLiquidacao(b, *liq, *e, false, Currency(), c);
            EXPECT_TRUE(valida && gravarLiquidacao(b, *liq, *e, false, c)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBLIQUIDACAO", "CODIGO", l.chave);
            EXPECT_EQ(operadorDe("TBLIQUIDACAO", "CODIGO", l.chave), kCpfJanelas);
            salvos.insert(QStringLiteral("liquidação"));
        }

        // A payment (one of the pension fund's, with its detail) and a
        // payment's reversal.
        for (const char* onde : {" where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TPPAGO = '410'",
                                 " where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 2"}) {
            const QByteArray sql = (QStringLiteral("select first 1 c.ID, c.MMAA, b.GRUPO_CONTA, o.UND_GESTORA") +
                                    doCaixa + QString::fromLatin1(onde) + QStringLiteral(" order by c.ID"))
                                       .toUtf8();
            const Linha l = linha(sql.constData());
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("pagamento %1").arg(l.chave).toStdString());
            test::ScriptedInteraction ui;
            // Of several invoices of the commitment the operator keeps the payment's.
            if (contar(QStringLiteral("select count(*) from TBLIQUIDACAO l join TBCAIXA c on c.NEMP = l.EMPENHO where "
                                      "c.ID = :id and l.NUMERONF is not null and l.MMAA <= :mmaa"),
                       {{"id", l.chave}, {"mmaa", l.competencia}}) > 1)
                ui.cancel();
            // Scripted after the cancel that answers the choice of invoice. That cancel is there
            // only when the count is above 1; with one invoice or none, this is the only answer
            // given.
            ui.yes();
            const LinhaGravada gerada = linhaDe("TBCAIXA", "ID", l.chave);
            GravacaoPagamento g(b);
            // Opening and saving go through the same object. The generated row was copied just
            // before, so anything the opening changed in the loaded payment would show up once it
            // is saved.
            std::optional<Pagamento> p = g.abrirAlteracao(int(l.chave));
            ASSERT_TRUE(p.has_value()) << ui.messages().join(u'|').toStdString();
            EXPECT_TRUE(g.alterar(*p)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBCAIXA", "ID", l.chave);
            EXPECT_EQ(operadorDe("TBCAIXA", "ID", l.chave), kCpfJanelas);
            // TPLANCAMENTO is 1 for a payment and 2 for its reversal. They are noted as two kinds,
            // so the final check asks for both.
            salvos.insert(p->TPLANCAMENTO == 1 ? QStringLiteral("pagamento") : QStringLiteral("estorno de pagamento"));
        }

        // Budget receipts: a transfer, a tax, a contribution to the pension
        // fund (its detail), a reversal.
        for (const char* onde :
             {" where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.CODRECEITA starting with '17'",
              " where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.CODRECEITA starting with '11'",
              " where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.TPPAGO = '410'",
              " where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.TPLANCAMENTO = 2"}) {
            const QByteArray sql = (QStringLiteral("select first 1 c.ID, c.MMAA, b.GRUPO_CONTA, o.UND_GESTORA") +
                                    doCaixa + QString::fromLatin1(onde) + QStringLiteral(" order by c.ID"))
                                       .toUtf8();
            const Linha l = linha(sql.constData());
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("receita %1").arg(l.chave).toStdString());
            const LinhaGravada gerada = linhaDe("TBCAIXA", "ID", l.chave);
            // The receipt is loaded by hand, field by field, since the save takes only what the
            // window's fields hold. A column that the save derives wrongly from them shows in the
            // comparison.
            db::Query q(b);
            q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
            q.bind(QStringLiteral("id"), l.chave);
            q.open();
            // Reads from the open query through a reference, so it may be used only until
            // q.close().
            const auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
            EntradaReceita e;
            e.tpLancamento = f("TPLANCAMENTO").asInt();
            e.conta = f("CODCONTA").asInt();
            e.chave = f("CHAVE").asInt();
            e.codReceita = f("CODRECEITA").asString().trimmed();
            e.fonte = f("TPPAGO").asString().trimmed();
            e.ftExercicio = f("FT_EXERCICIO").asInt();
            e.detalheFt = f("DETALHE_FT").asString().trimmed();
            // A null goes in as 1, while the comparison below still sets the saved column against
            // what was generated.
            e.tipoLanRec = f("TIPO_LAN_REC").isNull() ? 1 : f("TIPO_LAN_REC").asInt();
            e.data = f("DATAMOV").asDate();
            e.valor = f("VALOR").asCurrency();
            e.fornecedor = f("FORNECEDOR").asString().trimmed();
            e.doc = f("DOC").asString().trimmed();
            e.docDebAut = f("DOC_DEBAUT").asString().trimmed();
            e.complemento = f("COMPLEMENTO").asString().trimmed();
            e.historico = f("HISTORICO").asString();
            // The save names the movement by CODIGO, while the comparison names the row by ID. One
            // CODIGO can cover several rows, such as a payment and the receipts of its
            // withholdings, so the two are not interchangeable.
            const int codigo = f("CODIGO").asInt();
            // All fields have been copied by now; the cursor is closed before the save writes to
            // the row it was reading.
            q.close();
            const OperadorCaixa op{l.competencia, ctx().VersaoReceita, kCpfJanelas, kNomeJanelas, QDate(a.ano, 12, 31)};
            test::ScriptedInteraction ui;
            ui.yes();
            EXPECT_TRUE(alterarReceitaOrcamentaria(b, codigo, e, op)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBCAIXA", "ID", l.chave);
            EXPECT_EQ(operadorDe("TBCAIXA", "ID", l.chave), kCpfJanelas);
            salvos.insert(QStringLiteral("receita"));
        }

        // Extra-budget expenses: a month's withholdings paid over, and what
        // the previous exercise left to pay over in January.
        for (const char* onde : {" where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null and c.ANO_REF_EXTRA = "
                                 "extract(year from c.DATAMOV)",
                                 " where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null and c.ANO_REF_EXTRA < "
                                 "extract(year from c.DATAMOV)"}) {
            // A movement of January 2021 with ANO_REF_EXTRA 2020 answers the second condition, one
            // with 2021 the first, so the two cases never pick the same row.
            const QByteArray sql = (QStringLiteral("select first 1 c.ID, c.MMAA, b.GRUPO_CONTA, o.UND_GESTORA") +
                                    doCaixa + QString::fromLatin1(onde) + QStringLiteral(" order by c.ID"))
                                       .toUtf8();
            const Linha l = linha(sql.constData());
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("despesa extra %1").arg(l.chave).toStdString());
            const LinhaGravada gerada = linhaDe("TBCAIXA", "ID", l.chave);
            db::Query q(b);
            q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
            q.bind(QStringLiteral("id"), l.chave);
            q.open();
            const auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
            EntradaDespesaExtra e;
            e.tpLancamento = f("TPLANCAMENTO").asInt();
            e.conta = f("CODCONTA").asInt();
            e.chave = f("CHAVE").asInt();
            e.fonte = f("TPPAGO").asString().trimmed();
            e.ftExercicio = f("FT_EXERCICIO").asInt();
            e.detalheFt = f("DETALHE_FT").asString().trimmed();
            e.fornecedor = f("FORNECEDOR").asString().trimmed();
            e.complemento = f("COMPLEMENTO").asString().trimmed();
            e.anoRetencao = f("ANO_REF_EXTRA").asString().trimmed();
            // Goes with the year above: one of the families asks for six characters whose last
            // four are that year, as in '122020' with '2020'.
            e.competenciaRef = f("COMPETENCIA_REF").asString().trimmed();
            e.cheque = f("CHEQUE").asString().trimmed();
            e.docDebAut = f("DOC_DEBAUT").asString().trimmed();
            e.historico = f("HISTORICO").asString();
            e.data = f("DATAMOV").asDate();
            e.valor = f("VALOR").asCurrency();
            const int codigo = f("CODIGO").asInt();
            q.close();
            const OperadorExtra op{l.competencia, kCpfJanelas, kNomeJanelas, QDate(a.ano, 12, 31)};
            test::ScriptedInteraction ui;
            ui.yes();
            EXPECT_TRUE(alterarDespesaExtra(b, codigo, e, op)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBCAIXA", "ID", l.chave);
            EXPECT_EQ(operadorDe("TBCAIXA", "ID", l.chave), kCpfJanelas);
            salvos.insert(QStringLiteral("despesa extra"));
        }

        // Payments of restos a pagar and their reversals.
        for (const char* onde : {" where c.RD = 2 and c.OE = 2 and c.NEMP_RP is not null and c.TPLANCAMENTO = 1",
                                 " where c.RD = 2 and c.OE = 2 and c.NEMP_RP is not null and c.TPLANCAMENTO = 2"}) {
            const QByteArray sql = (QStringLiteral("select first 1 c.ID, c.MMAA, b.GRUPO_CONTA, o.UND_GESTORA") +
                                    doCaixa + QString::fromLatin1(onde) + QStringLiteral(" order by c.ID"))
                                       .toUtf8();
            const Linha l = linha(sql.constData());
            if (l.chave == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("pagamento de restos %1").arg(l.chave).toStdString());
            const LinhaGravada gerada = linhaDe("TBCAIXA", "ID", l.chave);
            db::Query q(b);
            q.setSql(QStringLiteral("select * from TBCAIXA where ID = :id"));
            q.bind(QStringLiteral("id"), l.chave);
            q.open();
            const auto f = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
            PagamentoRP p;
            // NEMP_RP, ANO_RP and PARCELA together name the instalment; the same three tie a
            // reversal to its payment in the families. ANO_RP is a text, the other two are
            // numbers.
            p.NEMP_RP = f("NEMP_RP").asInt();
            p.ANO_RP = f("ANO_RP").asString().trimmed();
            p.PARCELA = f("PARCELA").asInt();
            p.TPLANCAMENTO = f("TPLANCAMENTO").asInt();
            p.CODCONTA = f("CODCONTA").asInt();
            p.CHAVE = f("CHAVE").asInt();
            p.FT_EXERCICIO = f("FT_EXERCICIO").asInt();
            p.TPPAGO = f("TPPAGO").asString().trimmed();
            p.DETALHE_FT = f("DETALHE_FT").asString().trimmed();
            p.FORNECEDOR = f("FORNECEDOR").asString().trimmed();
            p.DOC = f("DOC").asString().trimmed();
            p.HISTORICO = f("HISTORICO").asString();
            p.CHEQUE = f("CHEQUE").asString().trimmed();
            p.DOC_DEBAUT = f("DOC_DEBAUT").asString().trimmed();
            p.COMPLEMENTO = f("COMPLEMENTO").asString().trimmed();
            p.NUMERONF = f("NUMERONF").asString().trimmed();
            p.SERIENF = f("SERIENF").asString().trimmed();
            p.DATANF = f("DATANF").asDate();
            p.DATAMOV = f("DATAMOV").asDate();
            p.VL_EMP = f("VL_EMP").asCurrency();
            p.VALOR = f("VALOR").asCurrency();
            // The three bases come from this function, by the row's ID, and not from the fields
            // read above. Left at their defaults they could be saved over the generated ones.
            const BasesGefipRP bases = basesGefipRP(b, int(l.chave));
            p.VIBINSS = bases.VIBINSS;
            p.VIBIRRF = bases.VIBIRRF;
            p.VIBRPPS = bases.VIBRPPS;
            const int codigo = f("CODIGO").asInt();
            q.close();
            // Describes the restos as seen from the row's own competência and group, which is what
            // the validation judges the payment by.
            const SituacaoRP s = situacaoRP(b, p.NEMP_RP, p.ANO_RP, l.competencia, l.grupo);
            test::ScriptedInteraction ui;
            ui.yes();
            const bool valido = validarPagamentoRP(b, p, s, false, false);
            EXPECT_TRUE(valido && alterarPagamentoRP(b, codigo, p)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBCAIXA", "ID", l.chave);
            EXPECT_EQ(operadorDe("TBCAIXA", "ID", l.chave), kCpfJanelas);
            // Payments and reversals are noted under one name here, so the final check is met when
            // either of the two was found.
            salvos.insert(QStringLiteral("pagamento de restos"));
        }

        // A decree's supplementary line, in its competência.
        {
            db::Query q(b);
            q.setSql(QStringLiteral("select first 1 d.*, o.UND_GESTORA from TBDECRETO d join TBORGAO o on o.CODIGO = "
                                    "d.ORGAO where d.TIPO = 'S' order by d.NUMERO, d.ORGAO, d.ACAO, d.NDESP, d.FONTE"));
            q.open();
            // Unlike the cases above, a missing row is not passed over: a year without a
            // supplementary line fails here, and the assertion ends the test for the remaining
            // years too.
            ASSERT_FALSE(q.eof());
            // The conversion asks for columns by name through this function, so the query must
            // still be open and on its row.
            const LinhaDecreto gravada = linhaDecretoDe([&](const QString& c) { return q.field(c); });
            ContextoDecreto c;
            // No session is opened for this line. What the save needs goes in this context, and
            // the global one keeps the session of the last row found.
            c.competencia = q.field(QStringLiteral("MMAA")).asString().trimmed();
            c.unidade = q.field(QStringLiteral("UND_GESTORA")).asString().trimmed();
            c.cpfOperador = kCpfJanelas;
            c.nivel = 1;
            c.hoje = QDate(a.ano, 12, 31);
            c.versaoFonte = QString::number(kVersaoFonteGerada);
            q.close();
            // A decree line is found by its place in this order, not by a number. The filter and
            // the order must match the query above, so that both mean the same line, and the
            // columns of the order must survive the save, or the reading after it would return
            // another line.
            const QString sqlDecreto =
                QStringLiteral("select first 1 * from TBDECRETO where TIPO = 'S' order by NUMERO, "
                               "ORGAO, ACAO, NDESP, FONTE");
            const LinhaGravada gerada = linhaGravada(b, sqlDecreto, {});
            // The line to be saved is a copy, because the check and the save also receive the
            // stored line to compare it with.
            LinhaDecreto l = gravada;
            test::ScriptedInteraction ui;
            ui.yes();
            ASSERT_TRUE(verificarLinhaDecreto(b, c, l, ModoDecreto::Alterar, gravada))
                << ui.messages().join(u'|').toStdString();
            // The result is the reverse of the other saves: a text is the refusal, and no value
            // means the line was written.
            const std::optional<QString> recusa = escreverLinhaDecreto(b, c, l, ModoDecreto::Alterar, gravada);
            EXPECT_FALSE(recusa.has_value()) << recusa.value_or(QString()).toStdString();
            const QStringList d = diferencas(gerada, linhaGravada(b, sqlDecreto, {}));
            EXPECT_TRUE(d.isEmpty()) << "TBDECRETO: " << d.join(QStringLiteral("; ")).toStdString();
            // Here the kind is noted only if the line was accepted, so a refusal also shows in the
            // final check.
            if (!recusa)
                salvos.insert(QStringLiteral("decreto"));
        }

        // A payment's reversal made again on its window: the generated
        // movement taken out, the instalment reversed on its day with its
        // history, and the new reversal row holds what the generated one did.
        {
            // Takes the reversal with the highest ID, where the alteration above took the lowest;
            // in a year with a single reversal both are the same row.
            const Linha l = linha("select first 1 c.ID, c.MMAA, b.GRUPO_CONTA, o.UND_GESTORA from TBCAIXA c join "
                                  "TBPCONTAS b on b.CODIGO = c.CODCONTA join TBORGAO o on o.CODIGO = (select "
                                  "min(x.CODIGO) from TBORGAO x where x.GRUPO_CONT = b.GRUPO_CONTA) where c.RD = 2 and "
                                  "c.OE = 1 and c.TPLANCAMENTO = 2 order by c.ID desc");
            // The row is required, because the steps below delete it and read its columns with
            // at(), which throws on an empty map.
            ASSERT_NE(l.chave, 0);
            const LinhaGravada gerada = linhaDe("TBCAIXA", "ID", l.chave);
            // Deleting by CODIGO takes out the whole movement, with any withholding rows under the
            // same code, so that the instalment is no longer reversed and can be reversed anew.
            // The copy in `gerada` is then the only record of the values needed.
            b.execute(QStringLiteral("delete from TBCAIXA where CODIGO = :codigo"),
                      {{"codigo", gerada.at(QStringLiteral("CODIGO"))}});
            test::ScriptedInteraction ui;
            ui.yes();
            GravacaoPagamento g(b);
            const std::optional<int> codigo = g.estornar(
                gerada.at(QStringLiteral("NEMP")).asInt(), gerada.at(QStringLiteral("PARCELA")).asInt(),
                gerada.at(QStringLiteral("DATAMOV")).asDate(), gerada.at(QStringLiteral("HISTORICO")).asString());
            ASSERT_TRUE(codigo.has_value()) << ui.messages().join(u'|').toStdString();
            // The new movement is found by the code that the reversal returned. RD and OE narrow
            // it to the expense row, as the code may also cover receipts of withholdings.
            const LinhaGravada refeita =
                linhaGravada(b, QStringLiteral("select * from TBCAIXA where CODIGO = :codigo and RD = 2 and OE = 1"),
                             {{"codigo", *codigo}});
            // The new row's number is its own; the invoice of the commitment's
            // liquidation is taken by the reversal's save on the payment
            // window (as the alteration above saves it), not by "Estornar".
            const QStringList d =
                diferencas(gerada, refeita,
                           {QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("NUMERONF"),
                            QStringLiteral("SERIENF"), QStringLiteral("DATANF")});
            EXPECT_TRUE(d.isEmpty()) << "estorno refeito: " << d.join(QStringLiteral("; ")).toStdString();
            salvos.insert(QStringLiteral("estorno refeito"));
        }

        // An account of each type of the chart (the control accounts of the
        // monthly update are the installation's): its nature of the balance
        // the one the window proposes for its type, then saved again.
        abrirSessao(QStringLiteral("12%1").arg(a.ano), 1, QString(), a.ano);
        // The accounts are saved in a session of December, such as 122021 for 2021, opened above
        // for the whole loop. A type without a suitable account is passed over.
        for (const char* tipo : {"1", "2", "3", "5", "6", "7"}) {
            db::Query q(b);
            q.setSql(QStringLiteral("select CODIGO, NREC from TBPCONTAS where TIPOCONTA = :t and FUNCAO is null "
                                    "order by CODIGO"));
            q.bind(QStringLiteral("t"), QString::fromLatin1(tipo));
            q.open();
            int codigo = 0;
            // Stops at the first account whose NREC is not that of a control account. If all of
            // them are, `codigo` stays 0 and the type is skipped.
            for (; !q.eof() && codigo == 0; q.next())
                if (!nrecContaControle(q.field(1).asString().trimmed()))
                    codigo = q.field(0).asInt();
            q.close();
            if (codigo == 0)
                continue;
            SCOPED_TRACE(QStringLiteral("conta %1").arg(codigo).toStdString());
            const LinhaGravada gerada = linhaDe("TBPCONTAS", "CODIGO", codigo);
            std::optional<ContaPlano> c = lerConta(b, codigo);
            ASSERT_TRUE(c.has_value());
            // A scratch copy that takes the proposal for the type. Only its NS is used afterwards,
            // so whatever else aplicarTipoConta changes in it is dropped.
            ContaPlano proposta = *c;
            QStringList semFontes;
            aplicarTipoConta(proposta, true, semFontes);
            GravacaoConta g;
            g.modo = ModoConta::Alteracao;
            g.conta = *c;
            // With the proposed nature in place of the stored one, the comparison below passes
            // only if the generator had given the account the nature the window proposes.
            g.conta.NS = proposta.NS;
            // The fontes travel apart from the account itself, so they are read from the database
            // and handed over; left empty, the save would be told of an account that uses none.
            g.fontesUsadas = fontesDaConta(b, codigo);
            test::ScriptedInteraction ui;
            ui.yes();
            EXPECT_TRUE(gravarConta(b, g)) << ui.messages().join(u'|').toStdString();
            comoGerada(gerada, "TBPCONTAS", "CODIGO", codigo);
            salvos.insert(QStringLiteral("conta"));
        }

        // The laws, each altered and saved in their window.
        {
            Registry r(registroLeis());
            r.abrir();
            db::Query q(b);
            q.setSql(QStringLiteral("select NUMERO from TBLEIS order by NUMERO"));
            q.open();
            for (; !q.eof(); q.next()) {
                const QString numero = q.field(0).asString().trimmed();
                SCOPED_TRACE(numero.toStdString());
                const LinhaGravada gerada =
                    linhaGravada(b, QStringLiteral("select * from TBLEIS where NUMERO = :n"), {{"n", numero}});
                test::ScriptedInteraction ui;
                ui.yes();
                // The order counts: the search places the register on the law, the alteration
                // opens it for editing, and only then can it be saved. A failure in the first two
                // steps ends the test, as the save would act on the wrong state.
                ASSERT_TRUE(r.buscarCodigo(numero));
                ASSERT_TRUE(r.alterar());
                EXPECT_TRUE(r.gravar()) << ui.messages().join(u'|').toStdString();
                const QStringList d = diferencas(
                    gerada, linhaGravada(b, QStringLiteral("select * from TBLEIS where NUMERO = :n"), {{"n", numero}}));
                EXPECT_TRUE(d.isEmpty()) << d.join(QStringLiteral("; ")).toStdString();
                // Noted inside the loop, so a year without laws fails the final check even though
                // the loop itself would pass in silence.
                salvos.insert(QStringLiteral("lei"));
            }
        }

        // A contract of a procurement, altered in its value dialog and kept.
        {
            db::Query q(b);
            q.setSql(
                QStringLiteral("select first 1 c.NUMERO, c.LICITACAO, c.TIPOLICI, c.UND_GESTORA, c.FORNECEDOR, "
                               "l.QTPROPOSTAS, l.VALOR from TBCONTRATO c join TBLICITACAO l on l.NUMERO = "
                               "c.LICITACAO and l.TIPOLICI = c.TIPOLICI and l.UND_GESTORA = c.UND_GESTORA order by "
                               "c.NUMERO"));
            q.open();
            ASSERT_FALSE(q.eof());
            const QString contrato = q.field(0).asString().trimmed(), fornecedor = q.field(4).asString().trimmed();
            // Filled by position from the query's columns: number, type, managing unit, number of
            // proposals and value. Column 4, the supplier, is taken apart because it belongs to
            // the participant and not to the procurement.
            const LicitacaoSelecionada lic{q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
                                           q.field(3).asString().trimmed(), q.field(5).asInt(),
                                           q.field(6).asCurrency()};
            q.close();
            const QString sqlParticipante = QStringLiteral(
                "select * from TBLICIFORNEC where NUMERO = :n and TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR = "
                ":f");
            const QString sqlContrato = QStringLiteral("select * from TBCONTRATO where NUMERO = :c");
            // A participant is named by four values, since the number of a procurement is joined
            // with its type and managing unit throughout. The same parameters serve the reading
            // before the save and the one after it.
            const db::Params chave{{"n", lic.numero}, {"t", lic.tipoLici}, {"u", lic.undGestora}, {"f", fornecedor}};
            // Both rows are copied because the dialog works on the participant and on its
            // contract, and a change in either must be noticed.
            const LinhaGravada participante = linhaGravada(b, sqlParticipante, chave),
                               geradoContrato = linhaGravada(b, sqlContrato, {{"c", contrato}});
            test::ScriptedInteraction ui;
            ui.yes();
            const std::optional<ContratoLicitacao> c = lerContrato(b, lic, fornecedor, contrato);
            ASSERT_TRUE(c.has_value());
            EXPECT_TRUE(alterarParticipante(b, lic, fornecedor, contrato, *c))
                << ui.messages().join(u'|').toStdString();
            QStringList d = diferencas(participante, linhaGravada(b, sqlParticipante, chave));
            // The differences of the two rows go into one list, so a contract that vanished shows
            // as a missing row beside any change in the participant.
            d << diferencas(geradoContrato, linhaGravada(b, sqlContrato, {{"c", contrato}}));
            EXPECT_TRUE(d.isEmpty()) << d.join(QStringLiteral("; ")).toStdString();
            salvos.insert(QStringLiteral("contrato"));
        }
        // Asks for exactly these twelve kinds. It gives the skipped cases their weight: if neither
        // condition found a liquidation, both would be passed over quietly and only the missing
        // "liquidação" would fail the year. A kind added above must be named here too.
        EXPECT_EQ(salvos, (std::set<QString>{"empenho", "liquidação", "pagamento", "estorno de pagamento", "receita",
                                             "despesa extra", "pagamento de restos", "decreto", "estorno refeito",
                                             "conta", "lei", "contrato"}));
    }
}

} // namespace
} // namespace tavrin::gerador
