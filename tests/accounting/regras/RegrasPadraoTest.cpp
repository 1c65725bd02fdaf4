// The standard accounting-event rules a year database gets: their accounts
// in the year's chart, each event's universal pairs in order, the element
// and revenue references the generators match (every nature of the revenue
// tables the system ships reaches the bank), the upgrade steps that bring
// them to a year made before them, and whole generated years rebuilt with
// them, the revenue of the 2018 to 2021 edition included.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/FontesTesouraria.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/ScriptsReferencia.h"
#include "shell/Sessao.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace tavrin::test {

namespace {

const QString kArquivoRegras = QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql");

using Par = std::pair<QString, QString>; // debit, credit

// Each event's universal pairs, in the order the generators post them.
const std::vector<std::pair<int, std::vector<Par>>> kUniversais = {
    {2, {{"621100000", "621200000"}, {"721110000", "821110100"}}},
    {7, {{"532200000", "632100000"}}},
    {8, {{"531200000", "631100000"}}},
    {9, {{"632100000", "632990000"}, {"213110199", "464110000"}}},
    {10, {{"631100000", "631990000"}}},
    {21, {{"632100000", "632200000"}, {"213110199", "111110200"}, {"821130100", "821140100"}}},
    {22, {{"631300000", "631400000"}, {"213110199", "111110200"}, {"821130100", "821140100"}}},
    {23, {{"622130300", "622130700"}, {"532700000", "632700000"}}},
    {24, {{"622130100", "622130500"}, {"531700000", "631710000"}}},
    {25, {{"631100000", "631300000"}, {"821120100", "821130100"}}},
};

// The restos-a-pagar liquidation pair of every element the expense account
// table names: its default accounts (the register's account for works,
// assets and debts; for the debt elements and court judgments the liability
// the payment extinguishes, which the generator replaces by the debt's
// account). Elements 08, 40, 66 and 96 are rules the system shipped before.
const std::vector<std::pair<const char*, Par>> kElementos = {
    {"01", {"321119900", "211210100"}}, {"03", {"322110100", "211310100"}}, {"04", {"311210101", "211110101"}},
    {"05", {"329111201", "211210100"}}, {"06", {"323910000", "211310100"}}, {"08", {"329111201", "213110199"}},
    {"11", {"311210101", "211110101"}}, {"13", {"312230100", "211430101"}}, {"14", {"332110100", "213110199"}},
    {"16", {"311210101", "211110101"}}, {"18", {"394119900", "213110199"}}, {"19", {"352350200", "213110199"}},
    {"20", {"352350200", "213110199"}}, {"21", {"342319900", "213110199"}}, {"22", {"342319900", "213110199"}},
    {"23", {"341310000", "213110199"}}, {"24", {"341310000", "213110199"}}, {"27", {"399910000", "213110199"}},
    {"30", {"331119900", "213110199"}}, {"31", {"391110000", "213110199"}}, {"32", {"331219900", "213110199"}},
    {"33", {"332315600", "213110199"}}, {"34", {"311210101", "211110101"}}, {"35", {"332210100", "213110199"}},
    {"36", {"332219900", "213110199"}}, {"37", {"332315400", "213110199"}}, {"38", {"332315500", "213110199"}},
    {"39", {"332319900", "213110199"}}, {"40", {"332311100", "213110199"}}, {"41", {"372919900", "213110199"}},
    {"42", {"352350200", "213110199"}}, {"43", {"353110300", "213110199"}}, {"45", {"352350400", "213110199"}},
    {"46", {"352350200", "213110199"}}, {"47", {"372110400", "213110199"}}, {"48", {"394910000", "213110199"}},
    {"49", {"352350200", "213110199"}}, {"51", {"123210601", "213110199"}}, {"52", {"123119999", "213110199"}},
    {"59", {"322910000", "213110199"}}, {"61", {"123219999", "213110199"}}, {"66", {"121140301", "213110199"}},
    {"70", {"355110000", "213110199"}}, {"71", {"212110201", "213110199"}}, {"72", {"212110101", "213110199"}},
    {"73", {"212110201", "213110199"}}, {"74", {"212110101", "213110199"}}, {"76", {"212110101", "213110199"}},
    {"77", {"212110201", "213110199"}}, {"91", {"213110900", "213110199"}}, {"92", {"237210300", "213110199"}},
    {"93", {"399610000", "213110199"}}, {"94", {"311110211", "211110101"}}, {"95", {"311110211", "211110101"}},
    {"96", {"311210101", "211110101"}}, {"97", {"351320101", "213110199"}},
};

RegrasEventos lerRegras(db::Database& banco)
{
    RegrasEventos r;
    banco.atomically([&](db::Transaction& t) { r = RegrasEventos::ler(banco, t); });
    return r;
}

std::vector<Par> pares(const std::vector<const RegraEvento*>& regras)
{
    std::vector<Par> r;
    for (const RegraEvento* regra : regras)
        r.emplace_back(regra->CONTA_DEB, regra->CONTA_CRED);
    return r;
}

// Every rule as event, reference and accounts, one text each.
QStringList regrasComoTexto(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, EVENTO, REFERENCIA, CONTA_DEB, CONTA_CRED from TBEVENTO_CONTABIL "
                            "order by CODIGO"));
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << QStringLiteral("%1 %2 %3 %4/%5")
                 .arg(q.field(0).asInt())
                 .arg(q.field(1).asInt())
                 .arg(q.field(2).asString(), q.field(3).asString(), q.field(4).asString());
    return r;
}

// The rules file into the program folder, where the upgrade step reads it.
void instalarArquivoRegras(const TempProgramFolder& pasta)
{
    QFile f(PastaScriptsReferencia() + kArquivoRegras);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    pasta.write(kArquivoRegras, f.readAll());
}

// The upgrade steps that add the rules a year lacks.
const int kPassosRegras[] = {80, 82, 89, 91};

void rodarPasso(db::Database& banco, int passo)
{
    banco.execute(QStringLiteral("update TBNOTAS set CONTROLEVERSAO = :v"), {{"v", passo - 1}});
    ASSERT_TRUE(PassosVersao().at(passo)(banco));
    ASSERT_EQ(banco.value(QStringLiteral("select CONTROLEVERSAO from TBNOTAS")).asInt(), passo);
}

// The revenue rules as the budget revenue entries read them.
RegrasReceita regrasDaReceita(db::Database& banco)
{
    RegrasEventos r;
    banco.atomically([&](db::Transaction& t) { r = RegrasEventos::ler(banco, t); });
    return RegrasReceita(r.doEvento(2));
}

class RegrasPadraoAno : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(RegrasPadraoAno, AccountsUniversalPairsAndReferencesOfANewYear)
{
    const int ano = GetParam();
    TempProgramFolder pasta;
    db::Database banco;
    CriarBancoAno(banco, pasta.file(QStringLiteral("DBKVEL.FDB")), ano);

    // Every account takes entries in the year's chart.
    db::Query q(banco);
    q.setSql(QStringLiteral(
        "select r.CODIGO, c.CONTA from TBEVENTO_CONTABIL r join (select CODIGO, CONTA_DEB as CONTA from "
        "TBEVENTO_CONTABIL union all select CODIGO, CONTA_CRED from TBEVENTO_CONTABIL) c on c.CODIGO = r.CODIGO "
        "where not exists (select 1 from TBCONTABIL_PCASP p where p.CODIGO = c.CONTA "
        "and p.ESCRITURACAO = 'S')"));
    q.open();
    for (; !q.eof(); q.next())
        ADD_FAILURE() << "rule " << q.field(0).asInt() << ": " << q.field(1).asString().toStdString();
    EXPECT_GE(banco
                  .value(QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO >= 1000 and "
                                        "PADRAO = 'S' and OPERADOR = 'IMPO'"))
                  .asInt(),
              90);
    EXPECT_EQ(banco
                  .value(QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO >= 1000 and "
                                        "(PADRAO <> 'S' or OPERADOR <> 'IMPO')"))
                  .asInt(),
              0);

    const RegrasEventos regras = lerRegras(banco);
    for (const auto& [evento, esperados] : kUniversais)
        EXPECT_EQ(pares(regras.universais(evento)), esperados) << "event " << evento;

    // The references each generator can match.
    QSet<QString> elementos;
    for (const int evento : {2, 7, 8, 9, 10, 21, 22, 23, 24, 25})
        for (const RegraEvento& r : regras.doEvento(evento)) {
            if (r.REFERENCIA == kReferenciaUniversal)
                continue;
            if (evento == 25) {
                EXPECT_TRUE(r.REFERENCIA.size() == 2 || r.REFERENCIA.size() == 5) << r.CODIGO;
                if (r.REFERENCIA.size() == 2)
                    elementos << r.REFERENCIA;
            }
            if (evento == 7 || evento == 8 || evento == 9) {
                EXPECT_LE(r.REFERENCIA.size(), 6) << r.CODIGO;
            }
            // In deduction mode every rule from "9" on fires.
            if (evento == 2 && r.REFERENCIA.startsWith(u'9')) {
                EXPECT_EQ(r.REFERENCIA, QStringLiteral("9")) << r.CODIGO;
            }
        }
    std::vector<Par> deducao;
    for (const RegraEvento& r : regras.doEvento(2))
        if (r.REFERENCIA == QStringLiteral("9"))
            deducao.emplace_back(r.CONTA_DEB, r.CONTA_CRED);
    EXPECT_EQ(deducao, (std::vector<Par>{{"352240000", "111110200"}, {"621310100", "621100000"}}));

    // One liquidation pair per element of the expense account table.
    QSet<QString> esperados;
    for (const auto& [elemento, par] : kElementos) {
        esperados << QString::fromLatin1(elemento);
        const std::vector<const RegraEvento*> r = regras.porPrefixo(25, QStringLiteral("0000") + elemento, 4);
        EXPECT_EQ(pares(r), std::vector<Par>{par}) << "element " << elemento;
    }
    EXPECT_EQ(elementos, esperados);
}

INSTANTIATE_TEST_SUITE_P(Exercicios, RegrasPadraoAno, ::testing::Values(2018, 2019, 2020, 2021));

// A year made before the standard rules: each step adds those it lacks,
// leaves the user's rules and the rules it already has as they are, takes
// another code where the user holds the file's, skips a rule whose account
// the year's chart lacks, and adds nothing the second time.
class PassoRegrasPadrao : public ::testing::TestWithParam<int> {};

TEST_P(PassoRegrasPadrao, AddsOnlyTheMissingRules)
{
    const int passo = GetParam();
    TempProgramFolder pasta;
    instalarArquivoRegras(pasta);
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList completas = regrasComoTexto(banco);
    const int padrao =
        banco.value(QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO >= 1000")).asInt();
    ASSERT_GT(padrao, 90);

    banco.execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO >= 1000"));
    const char* const kSqlRegra = "insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, "
                                  "PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, :r, 'N', '2020-05-01', "
                                  "'52998224725')";
    // The user's own rule under the file's first code, and the user's copy
    // of the first universal rule of event 22 (code 1010 in the file).
    banco.execute(QString::fromLatin1(kSqlRegra),
                  {{"c", 1000}, {"e", 2}, {"d", "111110200"}, {"k", "412110100"}, {"r", "1121"}});
    banco.execute(QString::fromLatin1(kSqlRegra),
                  {{"c", 500}, {"e", 22}, {"d", "631300000"}, {"k", "631400000"}, {"r", "0000000000"}});
    // A chart of another edition, without the account of element 06.
    banco.execute(QStringLiteral("delete from TBCONTABIL_PCASP where CODIGO = '323910000'"));

    rodarPasso(banco, passo);
    EXPECT_EQ(banco.value(QStringLiteral("select count(*) from TBEVENTO_CONTABIL where CODIGO >= 1000")).asInt(),
              padrao - 2 + 1); // the copy and the rule of element 06 are not added; the user's 1000 stays
    const QStringList depois = regrasComoTexto(banco);
    EXPECT_TRUE(depois.contains(QStringLiteral("1000 2 1121 111110200/412110100")));
    EXPECT_TRUE(depois.contains(QStringLiteral("500 22 0000000000 631300000/631400000")));
    EXPECT_FALSE(depois.contains(QStringLiteral("1010 22 0000000000 631300000/631400000")));
    const int novo = banco
                         .value(QStringLiteral("select CODIGO from TBEVENTO_CONTABIL where EVENTO = 2 and "
                                               "REFERENCIA = '0000000000' and CONTA_DEB = '621100000'"))
                         .asInt();
    EXPECT_EQ(novo, 1000 + padrao);
    // Every other rule of the file, under its own code.
    for (const QString& r : completas) {
        if (!r.startsWith(QStringLiteral("1000 ")) && !r.startsWith(QStringLiteral("1010 ")) &&
            !r.contains(QStringLiteral("323910000"))) {
            EXPECT_TRUE(depois.contains(r)) << r.toStdString();
        }
    }

    rodarPasso(banco, passo);
    EXPECT_EQ(regrasComoTexto(banco), depois);
}

INSTANTIATE_TEST_SUITE_P(Passos, PassoRegrasPadrao, ::testing::ValuesIn(kPassosRegras));

// A year that took the standard rules before the revenue of every edition
// was in them (its rules end at 1095): step 82 brings the revenue rules it
// lacks, under their own codes, and the year's rules stay.
TEST(RegrasPadrao, Step82BringsTheRevenueRulesToAYearOfTheEarlierRules)
{
    TempProgramFolder pasta;
    instalarArquivoRegras(pasta);
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList completas = regrasComoTexto(banco);
    banco.execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO > 1095"));
    const QStringList anteriores = regrasComoTexto(banco);
    ASSERT_LT(anteriores.size(), completas.size());

    rodarPasso(banco, 82);
    EXPECT_EQ(regrasComoTexto(banco), completas);
}

// A year whose standard liquidation rules of the debt elements and court
// judgments still debit the summary account 300000000: the step gives each
// the liability of the shipped file, drops a standard rule whose corrected
// twin the year has already, keeps a rule whose new account the year's chart
// lacks, leaves the user's own rule, and changes nothing the second time.
TEST(RegrasPadrao, Step83MovesTheShippedDebtRulesOffTheSummaryAccount)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList novas = regrasComoTexto(banco);
    // Rule 1059 (element 71) came in corrected; an older standard rule of
    // the element still debits 300000000, as do the other shipped ones.
    banco.execute(QStringLiteral("update TBEVENTO_CONTABIL set CONTA_DEB = '300000000' where CODIGO between 1060 "
                                 "and 1065"));
    const char* const kSqlRegra = "insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, "
                                  "PADRAO, DATACAD, OPERADOR) values (:c, 25, '300000000', '213110199', :r, :p, "
                                  "'2018-05-22', 'IMPO')";
    banco.execute(QString::fromLatin1(kSqlRegra), {{"c", 188}, {"r", "71"}, {"p", "S"}});
    banco.execute(QString::fromLatin1(kSqlRegra), {{"c", 700}, {"r", "73"}, {"p", "N"}});
    // A chart without the securities debt: its three rules keep their debit.
    banco.execute(QStringLiteral("delete from TBCONTABIL_PCASP where CODIGO = '212110101'"));

    rodarPasso(banco, 83);
    QStringList esperadas;
    for (const QString& r : novas)
        esperadas << (r.contains(QStringLiteral("212110101"))
                          ? QString(r).replace(QStringLiteral("212110101"), QStringLiteral("300000000"))
                          : r);
    esperadas << QStringLiteral("700 25 73 300000000/213110199");
    std::sort(esperadas.begin(), esperadas.end(), [](const QString& a, const QString& b) {
        return a.section(u' ', 0, 0).toInt() < b.section(u' ', 0, 0).toInt();
    });
    EXPECT_EQ(regrasComoTexto(banco), esperadas);
    for (const char* r : {"1060 25 72", "1062 25 74", "1063 25 76"})
        EXPECT_TRUE(esperadas.contains(QLatin1String(r) + QStringLiteral(" 300000000/213110199"))) << r;

    rodarPasso(banco, 83);
    EXPECT_EQ(regrasComoTexto(banco), esperadas);
}

// A year of the rules shipped before the FPM's was mended (1711510, which
// begins no FPM code, and 2311070 likewise for the repayments of financing
// granted): step 101 adds the rules as the file now holds them, under
// another code where the year uses the file's, keeps the old rules and the
// user's, and adds nothing the second time; an FPM receipt then credits
// the FPM's own VPA.
TEST(RegrasPadrao, Step101BringsTheMendedFpmRuleToAYearOfTheOldOne)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    banco.execute(QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = '1711510' where CODIGO = 1173 and "
                                 "REFERENCIA = '171151'"));
    banco.execute(QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = '2311070' where CODIGO = 1235 and "
                                 "REFERENCIA = '231107'"));
    const QString fpm = QStringLiteral("17115111");
    const auto creditoDaReceita = [&](const QString& stn) {
        QStringList r;
        const RegrasReceita regras = regrasDaReceita(banco);
        for (const RegraEvento* regra : regras.daReceita(stn, false).especificas)
            if (regra->CONTA_DEB == kContaBancoDaRegra)
                r << regra->CONTA_CRED;
        return r;
    };
    ASSERT_EQ(creditoDaReceita(fpm), QStringList{QStringLiteral("452139900")});
    const QStringList antes = regrasComoTexto(banco);

    rodarPasso(banco, 101);
    const int ultimo = banco.value(QStringLiteral("select max(CODIGO) from TBEVENTO_CONTABIL")).asInt();
    QStringList esperadas = antes;
    esperadas << QStringLiteral("%1 2 171151 111110200/452130200").arg(ultimo - 1)
              << QStringLiteral("%1 2 231107 111110200/121110302").arg(ultimo);
    EXPECT_EQ(regrasComoTexto(banco), esperadas);
    EXPECT_EQ(creditoDaReceita(fpm), QStringList{QStringLiteral("452130200")});
    EXPECT_EQ(creditoDaReceita(QStringLiteral("23110711")), QStringList{QStringLiteral("121110302")});

    rodarPasso(banco, 101);
    EXPECT_EQ(regrasComoTexto(banco), esperadas);
}

namespace {

// A shipped revenue table: its file, the pattern of a row (code, its
// description, the STN code when it differs, and whether a receipt may be
// posted under it).
struct TabelaReceita {
    const char* arquivo;
    const char* padrao;
};
const char* const kNatureza = R"(VALUES \('(\d+)', '((?:[^']|'')*)', '()(\w)', '\d{4}'\);)";
const char* const kReceita2022 =
    R"(SELECT '(\d+)', '((?:[^']|'')*)', \(SELECT S.CODIGO FROM TBRECEITA_STNTCE S WHERE S.CODIGO = '(\d+)'\), '(\w)',)";
const TabelaReceita kTabelasReceita[] = {
    {"TBReceita_STNTCE_2018.sql", kNatureza},
    {"TBRECEITA_STN_2019.sql", kNatureza},
    {"TBRECEITA_STN_2021.sql", kNatureza},
    {"TBReceita_2022.sql", kReceita2022},
};

// A row of a shipped revenue table.
struct NaturezaReceita {
    QString codigo, descricao, stn;
    bool lancavel = false; // a receipt may be posted under it
};

std::vector<NaturezaReceita> lerTabelaReceita(const TabelaReceita& tabela)
{
    std::vector<NaturezaReceita> r;
    QFile f(PastaScriptsReferencia() + QString::fromLatin1(tabela.arquivo));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << tabela.arquivo;
        return r;
    }
    const QRegularExpression linha(QString::fromLatin1(tabela.padrao));
    for (const QString& texto : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = linha.match(texto);
        if (!m.hasMatch()) {
            ADD_FAILURE() << tabela.arquivo << ": " << texto.left(120).toStdString();
            continue;
        }
        const QString codigo = m.captured(1);
        r.push_back({codigo, m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'")),
                     m.captured(3).isEmpty() ? codigo : m.captured(3), m.captured(4) == u"S"});
    }
    EXPECT_GT(r.size(), 4000u) << tabela.arquivo;
    return r;
}

// The start every code under a level of the revenue structure shares: the
// code's digits up to its last non-zero part (category, origin, kind,
// three openings of 1, 2 and 1 digits, then the type: 1 7 1 1 51 0 0 for
// the FPM, whose codes begin "171151").
QString inicioDoNivel(const QString& nivel)
{
    int fim = 0, posicao = 0;
    for (const int largura : {1, 1, 1, 1, 2, 1, 1}) {
        if (QStringView(nivel).mid(posicao, largura).toInt() != 0)
            fim = posicao + largura;
        posicao += largura;
    }
    return nivel.left(fim);
}

} // namespace

// Every budget revenue code of the revenue tables the system ships, but the
// deductions (a code beginning with "9"), reaches by the revenue entries'
// own matching a rule that debits its bank: none is collected into the bank
// and left out of the journal.
TEST(RegrasPadrao, EveryShippedRevenueCodeReachesARuleThatDebitsTheBank)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const RegrasReceita regras = regrasDaReceita(banco);
    for (const TabelaReceita& tabela : kTabelasReceita) {
        int lancaveis = 0;
        QStringList semBanco;
        for (const NaturezaReceita& n : lerTabelaReceita(tabela)) {
            if (!n.lancavel || n.codigo.startsWith(u'9') || n.stn.startsWith(u'9'))
                continue;
            ++lancaveis;
            bool debitaBanco = false;
            for (const RegraEvento* r : regras.daReceita(n.stn, false).especificas)
                debitaBanco = debitaBanco || r->CONTA_DEB == kContaBancoDaRegra;
            if (!debitaBanco)
                semBanco << n.codigo;
        }
        EXPECT_GT(lancaveis, 4000) << tabela.arquivo;
        EXPECT_EQ(semBanco, QStringList()) << tabela.arquivo;
    }
}

namespace {

// A kind of revenue and the account of the chart its receipts credit
// against the bank: a level of the revenue structure (its code and words of
// its name in the shipped tables), the chart account and its title, and the
// types of code the expectation holds for ("" every one; a tax's own
// account takes its principal, type 1, and its fines and interest, types 2,
// 5 and 6, go to the tax's account of fines and interest).
struct EspecieReceita {
    const char* nivel;
    const char* nome;
    const char* conta;
    const char* titulo;
    const char* tipos = "";
};
const EspecieReceita kEspeciesReceita[] = {
    // Transfers of the Union: any type of code of the kind.
    {"17115000", "Fundo de Participação dos Estados", "452130100", "COTA-PARTE FPE"},
    {"17115100", "Fundo de Participação dos Municípios", "452130200", "COTA-PARTE FPM"},
    {"17115200", "Propriedade Territorial Rural", "452130300", "COTA-PARTE ITR"},
    {"17115300", "Produtos Industrializados", "452130400", "COTA-PARTE IPI"},
    {"17120000", "Compensações Financeiras", "452130600",
     "TRANSFERENCIA DA COMPENSAÇÃO FINANCEIRA PELA EXPLORAÇÃO DE RECURSOS NATURAIS"},
    {"17130000", "Sistema Único de Saúde", "452130700", "TRANSFERÊNCIAS DE RECURSOS DO SUS"},
    {"17140000", "Desenvolvimento da Educação", "452130900",
     "TRANSFERÊNCIAS DE RECURSOS DO FUNDO NACIONAL DO DESENVOLVIMENTO DA EDUCAÇÃO - FNDE"},
    {"17150000", "Complementação da União", "452230000", "TRANSFERÊNCIAS DO FUNDEB - INTER OFSS - UNIÃO"},
    {"17160000", "Assistência Social", "452130800",
     "TRANSFERÊNCIAS DE RECURSOS DO FUNDO NACIONAL DE ASSITENCIA SOCIAL - FNAS"},
    {"24110000", "Sistema Único de Saúde", "452130700", "TRANSFERÊNCIAS DE RECURSOS DO SUS"},
    // Transfers of the state and the FUNDEB.
    {"17215000", "Cota-Parte do ICMS", "452140100", "COTA-PARTE ICMS"},
    {"17215100", "Cota-Parte do IPVA", "452140200", "COTA-PARTE IPVA"},
    {"17215200", "IPI - Municípios", "452140300", "COTA-PARTE IPI-EXPORTAÇÃO"},
    {"17220000", "Compensações Financeiras", "452140500",
     "TRANSFERÊNCIA DA COMPENSAÇÃO FINANCEIRA PELA EXPLORAÇÃO DE RECURSOS NATURAIS"},
    {"17230000", "Sistema Único de Saúde", "452140600",
     "TRANSFERÊNCIA DE RECURSOS DO ESTADO PARA PROGRAMAS DE SAÚDE - REPASSE FUNDO A FUNDO"},
    {"17510000", "Educação Básica", "452240000", "TRANSFERÊNCIAS DO FUNDEB - INTER OFSS - ESTADO"},
    // Yields of securities: the pension fund's resources and bonds are
    // financial investments, not bank deposits; interest on own capital is
    // a yield of an investment.
    {"13210100", "Depósitos Bancários", "445110000", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS - CONSOLIDAÇÃO"},
    {"13210400", "Regime Próprio de Previdência", "445210000", "REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS - CONSOLIDAÇÃO"},
    {"13210500", "Juros de Títulos de Renda", "445210000", "REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS - CONSOLIDAÇÃO"},
    {"13210600", "Juros sobre o Capital Próprio", "492210000",
     "DIVIDENDOS E RENDIMENTOS DE OUTROS INVESTIMENTOS - CONSOLIDAÇÃO"},
    // Taxes, fees and contributions: the principal, and some fines and interest.
    {"11120100", "Propriedade Territorial Rural", "411210100", "IMPOSTO S/ PROPRIEDADE TERRITORIAL RURAL", "1"},
    {"11125000", "Propriedade Predial e Territorial Urbana", "411210200",
     "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "1"},
    {"11125000", "Propriedade Predial e Territorial Urbana", "442410500", "MULTAS E JUROS SOBRE IPTU", "256"},
    {"11125100", "Veículos Automotores", "411210600", "IPVA", "1"},
    {"11125200", "Causa Mortis", "411210500", "ITCMD", "1"},
    {"11125300", "Inter Vivos", "411210400", "ITBI", "1"},
    {"11130310", "Retido na Fonte - Trabalho", "411210301", "IR - PESSOAS FISICAS", "1"},
    {"11145010", "Circulação de Mercadorias", "411310100", "ICMS", "1"},
    {"11145110", "ISSQN", "411310200", "ISS", "1"},
    {"11145110", "ISSQN", "442410700", "MULTAS E JUROS SOBRE ISS", "256"},
    {"11215000", "Vigilância Sanitária", "412111101", "TAXA DE FISCALIZAÇÃO DE VIGILÂNCIA SANITÁRIA - SAÚDE", "1"},
    {"11220200", "Emolumentos e Custas Judiciais", "412210700", "EMOLUMENTOS E CUSTAS JUDICIAIS", "1"},
    {"12150110", "Servidor Civil Ativo", "421110201", "CONTRIBUIÇÃO DO SERVIDOR - RPPS", "1"},
    {"12150210", "Patronal - Servidor Civil Ativo", "421120101", "CONTRIBUIÇÃO PATRONAL DE SERVIDOR ATIVO - RPPS", "1"},
    {"12410000", "Iluminação Pública", "423110100", "CONTRIBUIÇÃO DE ILUMINAÇÃO PÚBLICA", "1"},
};

} // namespace

// Every receivable code of a kind, in each revenue table the system ships
// (2018 to 2022), posted through the standard rules as the revenue entries
// take them, credits against its bank the chart account of its kind: the
// FPM its cota-parte (452130200) and not the other participations of the
// Union (452139900), whatever its opening (monthly or extraordinary).
TEST(RegrasPadrao, EachShippedRevenueOfAKindReachesTheAccountOfItsKind)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const RegrasReceita regras = regrasDaReceita(banco);
    for (const EspecieReceita& e : kEspeciesReceita)
        EXPECT_EQ(banco
                      .value(QStringLiteral("select DESCRICAO from TBCONTABIL_PCASP where CODIGO = :c and "
                                            "ESCRITURACAO = 'S'"),
                             {{"c", QString::fromLatin1(e.conta)}})
                      .asString()
                      .trimmed(),
                  QString::fromUtf8(e.titulo))
            << e.conta;
    for (const TabelaReceita& tabela : kTabelasReceita) {
        SCOPED_TRACE(tabela.arquivo);
        const std::vector<NaturezaReceita> naturezas = lerTabelaReceita(tabela);
        for (const EspecieReceita& e : kEspeciesReceita) {
            SCOPED_TRACE(e.nivel);
            // The level, named as the test names it, is in the table.
            const QString nivel = QString::fromLatin1(e.nivel);
            const auto linhaNivel = std::find_if(naturezas.begin(), naturezas.end(), [&](const NaturezaReceita& n) {
                return n.stn.left(8) == nivel && n.codigo.left(8) == nivel && !n.lancavel;
            });
            ASSERT_NE(linhaNivel, naturezas.end());
            EXPECT_TRUE(linhaNivel->descricao.contains(QString::fromUtf8(e.nome)))
                << linhaNivel->descricao.toStdString();
            const QString inicio = inicioDoNivel(nivel);
            const QString tipos = QString::fromLatin1(e.tipos);
            int codigos = 0;
            for (const NaturezaReceita& n : naturezas) {
                if (!n.lancavel || !n.stn.startsWith(inicio) || (!tipos.isEmpty() && !tipos.contains(n.stn.at(7))))
                    continue;
                ++codigos;
                QStringList creditos;
                for (const RegraEvento* r : regras.daReceita(n.stn, false).especificas)
                    if (r->CONTA_DEB == kContaBancoDaRegra)
                        creditos << r->CONTA_CRED;
                EXPECT_EQ(creditos, QStringList{QString::fromLatin1(e.conta)})
                    << n.codigo.toStdString() << " " << n.descricao.toStdString();
            }
            EXPECT_GT(codigos, 0);
        }
    }
}

namespace {

// The kinds of the patrimonial revenue of real estate, delegations,
// natural resources, intangible assets and rights (groups 131, 133 to 136)
// and of the revenue of services (161 to 169) that the chart has an account
// of their own for: the level of the revenue structure, the account and its
// title in the chart. Every other nature of a group goes to its group's
// account (kGruposServico).
struct EspecieServico {
    const char* nivel;
    const char* conta;
    const char* titulo;
};
const EspecieServico kEspeciesServico[] = {
    {"131102", "433112800", "CONCESSAO E PERMISSAO. - DIR. USO DE BENS PUB"},
    {"1331", "433112300", "CONCESSAO E PERMISSAO - SERV. DE TRANSPORT"},
    {"1332", "433112300", "CONCESSAO E PERMISSAO - SERV. DE TRANSPORT"},
    {"134101", "433112400", "OUTORGA SERV. EXPL. PROD PETR. GAS NATURAL"},
    {"134301", "433112400", "OUTORGA SERV. EXPL. PROD PETR. GAS NATURAL"},
    {"134401", "433112600", "OUTORGA DIREITOS DE EXPL. E PESQ. MINER"},
    {"134402", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    // The petroleum royalties and special participations are the financial
    // compensations of the Constitution's article 20.
    {"134102", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134103", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134104", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134105", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134202", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134203", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134302", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134501", "433112500", "OUTORGA DE DIREITOS DE USO DE REC. HIDR."},
    // The concession of hydraulic potential is a grant of water use.
    {"134502", "433112500", "OUTORGA DE DIREITOS DE USO DE REC. HIDR."},
    {"134503", "433112900", "COMPENSAÇÕES FINANCEIRAS"},
    {"134601", "433112700", "CONCESSAO FLORESTAL"},
    {"134602", "433112700", "CONCESSAO FLORESTAL"},
    {"134603", "433112700", "CONCESSAO FLORESTAL"},
    {"134604", "433112700", "CONCESSAO FLORESTAL"},
    {"135101", "433111300", "SERVICOS DE TECNOLOGIA"},
    {"161101", "433113700", "SERVICOS ADMINISTRATIVOS"},
    {"161102", "433115200", "TAR.INSCR.CONCURSOS E PROCESSOS SELETIVOS"},
    // Registration, certification and inspection: what a city charges for
    // is inspection (sanitary, of works); metrology is the Union's and the
    // states'.
    {"161103", "433113600", "SERVICOS DE INSPEÇÃO E FISCALIZAÇÃO"},
    {"161104", "433111300", "SERVICOS DE TECNOLOGIA"},
    {"161105", "433113400", "CERTIFICAÇÃO E HOMOLOGAÇÃO DE PROD. TELECOM."},
    {"161150", "433119800", "SERVIÇOS ADMINISTRATIVOS - RPPS"},
    {"162102", "433113000", "SERVICOS DE TRANSPORTE"},
    {"162103", "433113100", "SERVICOS PORTUARIOS"},
    {"1621041", "433115000", "TARIFA E ADICIONAL SOBRE TARIFA AEROPORTUARIA"},
    {"1621042", "433115000", "TARIFA E ADICIONAL SOBRE TARIFA AEROPORTUARIA"},
    {"1621043", "433115000", "TARIFA E ADICIONAL SOBRE TARIFA AEROPORTUARIA"},
    {"1631", "433113300", "SERVICOS DE SAUDE"},
    {"1632", "433113300", "SERVICOS DE SAUDE"},
    {"164102", "433115400", "GARANTIAS E AVAIS"},
    {"1699501", "433114500", "SERVICOS DE FORNECIMENTO DE AGUA"},
    {"1699502", "433114500", "SERVICOS DE FORNECIMENTO DE AGUA"},
};
// The concession of electricity services (133401), the environmental
// compensations (134901) and the royalties and rights of intangible assets
// (135102 to 135104) have no account of their own: the financial
// compensations are the article 20 participations in the exploitation of
// petroleum, water and minerals, and 433114300 takes the fees of the
// registration of trademarks and patents, not royalties. They stay on their
// group's account.
// Each group and the account its natures of no kind go to.
const EspecieServico kGruposServico[] = {
    {"131", "433110200", "EXPLORAÇÃO DO PATRIMONIO IMOBILIARIO"},
    {"133", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"134", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"135", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"136", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"161", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"162", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    {"163", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
    // Return of operations and remuneration of transfers: interest.
    {"164", "441119900", "OUTROS JUROS E ENCARGOS DE EMPRÉSTIMOS INTERNOS CONCEDIDOS"},
    {"169", "433119900", "OUTRAS VARIAÇÕES PATRIMONIAIS AUMENTATIVAS PROVENIENTES DE PRESTAÇÃO DE SERVICOS"},
};

// The chart's accounts of the VPA of services (433110100 to 433119900) no
// level of the revenue table is of: the table has no nature of their kind,
// and what a city collects of it comes under a broader level (161101
// administrative and commercial services, 161103 registration and
// inspection, 1699 other services), or it is the Union's alone. Every other
// account of that range is the account of a kind or of a group: an account
// the chart has and both the rules and this test forget fails the test.
const char* const kContasSemNatureza[] = {
    "433110100", // treinamento
    "433110300", // locação (a locação de imóveis é da exploração do patrimônio imobiliário)
    "433110400", "433110500", "433110600", "433110700", // pesquisas, estudos, consultoria, assistência técnica
    "433110800", "433110900", "433111000", "433111100", // informática e informação (161104 vai à tecnologia)
    "433111200",                                        // serviços nucleares
    "433111400",                                        // comunicação
    "433111500", "433111600", "433111700", "433111800", "433111900", // armazenagem, grãos, embarque, transbordo
    "433112000", "433112100", "433112200", // mão de obra, gêneros alimentícios, hospedagem e alimentação
    "433113200",                           // socorro marítimo
    "433113500",                           // metrologia (161103 vai à inspeção e fiscalização)
    "433113800", "433113900", "433114000", "433114100", // meteorologia, educação, agropecuária, reparação
    "433114200",                                        // recreação e cultura
    "433114300", "433114400",                           // registro de marcas e do comércio (161103)
    "433114600", "433114700", "433114800",              // poços, geoprocessamento, cadastro de fornecedores
    "433114900",                                        // faróis
    "433115100", "433115500", "433115700", // cadastro e homologação mineral, credenciamento de vistoria (161103)
    "433115300",                           // compensação de variações salariais (SFH)
    "433115600", "433115800",              // veterinária, inovação de instituição científica
    "433115900",                           // serviços financeiros (164 são juros e garantias)
    "433116000", "433116100",              // produtos de informática, turismo
};

// Codes of the 2018 to 2021 structure, which no shipped table holds, as a
// health fund and a city collect them (the generated years' own).
const std::pair<const char*, const char*> kServicos2018[] = {
    {"1630011101", "433113300"}, // serviços de atendimento à saúde
    {"1630011102", "433113300"},
    {"1610011101", "433113700"}, // serviços administrativos
    {"1690991101", "433119900"}, // outros serviços
};

// The accounts the revenue entries credit against the bank for an STN code.
QStringList creditosDaReceita(const RegrasReceita& regras, const QString& stn)
{
    QStringList r;
    for (const RegraEvento* regra : regras.daReceita(stn, false).especificas)
        if (regra->CONTA_DEB == kContaBancoDaRegra)
            r << regra->CONTA_CRED;
    return r;
}

} // namespace

// Every receivable nature of the real-estate, delegation, natural-resource,
// intangible, service and financial-service groups of each shipped revenue
// table, and the codes of the 2018 to 2021 structure a health fund
// collects, credit the chart's account of their kind when the chart has one
// (health on 433113300, not on the other VPA of services), and their
// group's account otherwise. Every analytic account of the VPA of services
// the chart has is one of those accounts, or one no nature is of.
TEST(RegrasPadrao, EachServiceRevenueReachesTheAccountOfItsKindOrTheOtherServices)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    std::vector<EspecieServico> contas(std::begin(kEspeciesServico), std::end(kEspeciesServico));
    contas.insert(contas.end(), std::begin(kGruposServico), std::end(kGruposServico));
    for (const EspecieServico& e : contas)
        EXPECT_EQ(banco
                      .value(QStringLiteral("select DESCRICAO from TBCONTABIL_PCASP where CODIGO = :c and "
                                            "ESCRITURACAO = 'S'"),
                             {{"c", QString::fromLatin1(e.conta)}})
                      .asString()
                      .trimmed(),
                  QString::fromUtf8(e.titulo))
            << e.conta;

    // The chart's accounts of the range, each accounted for.
    QSet<QString> conhecidas;
    for (const EspecieServico& e : contas)
        conhecidas << QString::fromLatin1(e.conta);
    for (const char* c : kContasSemNatureza)
        EXPECT_FALSE(conhecidas.contains(QString::fromLatin1(c))) << c << " is an account of a kind";
    for (const char* c : kContasSemNatureza)
        conhecidas << QString::fromLatin1(c);
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, DESCRICAO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and "
                            "CODIGO between '433110100' and '433119999' order by CODIGO"));
    q.open();
    int contasDoPlano = 0;
    for (; !q.eof(); q.next(), ++contasDoPlano)
        EXPECT_TRUE(conhecidas.contains(q.field(0).asString().trimmed()))
            << q.field(0).asString().toStdString() << " " << q.field(1).asString().toStdString()
            << ": the account of which level of the revenue table?";
    EXPECT_GT(contasDoPlano, 50);

    const auto esperada = [](const QString& stn) -> QString {
        const EspecieServico* melhor = nullptr;
        for (const EspecieServico& g : kGruposServico)
            if (stn.startsWith(QLatin1String(g.nivel)))
                melhor = &g;
        for (const EspecieServico& e : kEspeciesServico)
            if (stn.startsWith(QLatin1String(e.nivel)) && (!melhor || qstrlen(e.nivel) > qstrlen(melhor->nivel)))
                melhor = &e;
        return melhor ? QString::fromLatin1(melhor->conta) : QString();
    };
    const RegrasReceita regras = regrasDaReceita(banco);
    for (const TabelaReceita& tabela : kTabelasReceita) {
        SCOPED_TRACE(tabela.arquivo);
        std::map<QString, int> porConta;
        for (const NaturezaReceita& n : lerTabelaReceita(tabela)) {
            const QString conta = esperada(n.stn);
            if (!n.lancavel || conta.isEmpty())
                continue;
            ++porConta[conta];
            EXPECT_EQ(creditosDaReceita(regras, n.stn), QStringList{conta})
                << n.codigo.toStdString() << " " << n.descricao.toStdString();
        }
        // Each kind and each group's account meets codes of the table.
        for (const EspecieServico& e : contas)
            EXPECT_GT(porConta[QString::fromLatin1(e.conta)], 0) << e.conta;
    }
    for (const auto& [stn, conta] : kServicos2018)
        EXPECT_EQ(creditosDaReceita(regras, QString::fromLatin1(stn)), QStringList{QString::fromLatin1(conta)}) << stn;
}

// A year of the rules shipped before the kinds of services had their own
// (health, transport, concessions... all on the two short rules "13" and
// "16"): step 102 brings each kind's rule under the file's code, a health
// receipt then credits the health services' VPA, and the second run adds
// nothing.
TEST(RegrasPadrao, Step102BringsTheServiceKindsRulesToAYearOfTheShortRules)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList completas = regrasComoTexto(banco);
    banco.execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO between 1603 and 1626"));
    const QStringList anteriores = regrasComoTexto(banco);
    ASSERT_EQ(anteriores.size() + 24, completas.size());
    const QString saude = QStringLiteral("1630011101");
    ASSERT_EQ(creditosDaReceita(regrasDaReceita(banco), saude), QStringList{QStringLiteral("433119900")});

    rodarPasso(banco, 102);
    EXPECT_EQ(regrasComoTexto(banco), completas);
    EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), saude), QStringList{QStringLiteral("433113300")});
    EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), QStringLiteral("16210201")),
              QStringList{QStringLiteral("433113000")});

    rodarPasso(banco, 102);
    EXPECT_EQ(regrasComoTexto(banco), completas);
}

// A year of the rules up to step 102, where the cession of use of public
// real estate, the pension fund's administrative services and the grants of
// guarantees fell on a broader rule (real estate, other services, interest):
// step 103 brings their rules and those of the registration, telecom and
// boarding-tariff kinds under the file's codes; each code then credits its
// kind's account, its neighbours stay on theirs, and the second run adds
// nothing.
TEST(RegrasPadrao, Step103BringsTheLastServiceKindsRulesToAYearOfStep102)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList completas = regrasComoTexto(banco);
    banco.execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO between 1627 and 1632"));
    ASSERT_EQ(regrasComoTexto(banco).size() + 6, completas.size());
    const struct {
        const char *stn, *antes, *depois;
    } casos[] = {
        {"13110201", "433110200", "433112800"},
        {"16115091", "433119900", "433119800"},
        {"16410201", "441119900", "433115400"},
        {"16110301", "433119900", "433113600"},
        {"16110501", "433119900", "433113400"},
        {"16210431", "433119900", "433115000"},
        // Their neighbours stay where they were.
        {"13110111", "433110200", "433110200"},
        {"16410101", "441119900", "441119900"},
        {"16110201", "433115200", "433115200"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), QString::fromLatin1(c.stn)),
                  QStringList{QString::fromLatin1(c.antes)})
            << c.stn;

    rodarPasso(banco, 103);
    EXPECT_EQ(regrasComoTexto(banco), completas);
    for (const auto& c : casos)
        EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), QString::fromLatin1(c.stn)),
                  QStringList{QString::fromLatin1(c.depois)})
            << c.stn;
    rodarPasso(banco, 103);
    EXPECT_EQ(regrasComoTexto(banco), completas);
}

// A year of the rules up to step 104, where the petroleum royalties fell on
// the other VPA of services, the pension fund's yield and the bonds' interest
// on the bank deposits and the interest on own capital there too: step 105
// brings each kind's rule under the file's code, their neighbours stay on
// theirs, and the second run adds nothing.
TEST(RegrasPadrao, Step105BringsTheRoyaltiesAndYieldsRulesToAYearOfStep104)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const QStringList completas = regrasComoTexto(banco);
    banco.execute(QStringLiteral("delete from TBEVENTO_CONTABIL where CODIGO between 1633 and 1643"));
    ASSERT_EQ(regrasComoTexto(banco).size() + 11, completas.size());
    const struct {
        const char *stn, *antes, *depois;
    } casos[] = {
        {"13210401", "445110000", "445210000"},
        {"13210501", "445110000", "445210000"},
        {"13210601", "445110000", "492210000"},
        {"13410211", "433119900", "433112900"},
        {"13410441", "433119900", "433112900"},
        {"13410501", "433119900", "433112900"},
        {"13420311", "433119900", "433112900"},
        {"13430241", "433119900", "433112900"},
        {"13450201", "433119900", "433112500"},
        // Their neighbours stay where they were.
        {"13210101", "445110000", "445110000"},
        {"13220101", "492210000", "492210000"},
        {"13410111", "433112400", "433112400"},
        {"13490101", "433119900", "433119900"},
        {"13340101", "433119900", "433119900"},
        {"13510201", "433119900", "433119900"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), QString::fromLatin1(c.stn)),
                  QStringList{QString::fromLatin1(c.antes)})
            << c.stn;

    rodarPasso(banco, 105);
    EXPECT_EQ(regrasComoTexto(banco), completas);
    for (const auto& c : casos)
        EXPECT_EQ(creditosDaReceita(regrasDaReceita(banco), QString::fromLatin1(c.stn)),
                  QStringList{QString::fromLatin1(c.depois)})
            << c.stn;
    rodarPasso(banco, 105);
    EXPECT_EQ(regrasComoTexto(banco), completas);
}

// Each revenue rule's reference begins some code a receipt may be posted
// under in a revenue table the system ships, or the rule says whose codes
// it is for: the structure of 2018 to 2021 (which no shipped table holds),
// or the intra-budget categories 7 and 8 of the entity's own codes.
TEST(RegrasPadrao, EveryRevenueRuleMeetsAShippedCodeOrNamesItsEdition)
{
    QStringList codigos;
    for (const TabelaReceita& tabela : kTabelasReceita)
        for (const NaturezaReceita& n : lerTabelaReceita(tabela))
            if (n.lancavel)
                codigos << n.stn.leftJustified(10, u'0');
    const auto comeca = [&codigos](const QString& referencia) {
        return std::any_of(codigos.cbegin(), codigos.cend(),
                           [&](const QString& c) { return c.startsWith(referencia); });
    };
    QFile f(PastaScriptsReferencia() + kArquivoRegras);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpression regra(QStringLiteral(R"(SELECT (\d+), 2, '\d{9}', '\d{9}', '(\d+)', .*/\* (.*) \*/;$)"));
    const QString estrutura2018 = QStringLiteral("(estrutura de 2018 a 2021)");
    int regras = 0;
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = regra.match(linha);
        if (!m.hasMatch())
            continue;
        ++regras;
        const QString codigo = m.captured(1), referencia = m.captured(2), comentario = m.captured(3);
        if (referencia == kReferenciaUniversal || referencia == u"9")
            continue;
        if (comeca(referencia) || comentario.contains(estrutura2018))
            continue;
        if (comentario.startsWith(QStringLiteral("intraorcamentaria"))) {
            EXPECT_TRUE(referencia.startsWith(u'7') || referencia.startsWith(u'8')) << codigo.toStdString();
        } else {
            ADD_FAILURE() << "rule " << codigo.toStdString() << " " << referencia.toStdString() << ": "
                          << comentario.toStdString();
        }
    }
    EXPECT_GT(regras, 500);
}

// The collection of a municipal tax's dívida ativa, or of the fines and
// interest of its dívida ativa, settles the receivable registered when the
// debt was inscribed: the bank against the kind's short-term credit, the
// long-term part first moved to short term. One code of each kind of
// receivable, in the structure of 2018 to 2021 and in the current one.
TEST(RegrasPadrao, ACollectionOfDividaAtivaSettlesTheKindsReceivable)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.file(QStringLiteral("ANO.FDB")));
    const RegrasReceita regras = regrasDaReceita(banco);
    const struct {
        const char *stn, *credito, *longoPrazo = "121150400";
    } casos[] = {
        {"1118011301", "112510105"}, // IPTU, 2018 to 2021
        {"1118023401", "112510107"}, // ISS, fines and interest, 2018 to 2021
        {"1112500800", "112510105"}, // IPTU, interest
        {"1121010300", "112510201"}, // fees of police power
        {"1122010400", "112510202"}, // fees for services
        {"1122020300", "112510202"}, // judicial costs and fees
        {"1122500700", "112510202"}, // judicial fees, fines
        {"1122510300", "112510202"}, // extrajudicial fees
        {"1122520800", "112510202"}, // neighbourhood-impact study fee, interest
        {"1131500300", "112510301"}, // improvement contribution
        {"1241500400", "112510401"}, // public lighting contribution
        // The servant's contribution to the RPPS settles inscribed previdenciary credits.
        {"1215011300", "112510600", "121110402"},
    };
    for (const auto& c : casos) {
        const QString credito = QString::fromLatin1(c.credito);
        EXPECT_EQ(pares(regras.daReceita(QString::fromLatin1(c.stn), false).especificas),
                  (std::vector<Par>{{"111110200", credito}, {credito, QString::fromLatin1(c.longoPrazo)}}))
            << c.stn;
    }
}

namespace {

// How an event's lines read in the journal: the start of their history and
// an account of a universal pair that no generator replaces.
struct LinhasEvento {
    int evento;
    const char* historico;
    const char* conta;
};
const LinhasEvento kLinhasEventos[] = {
    {2, "Receita Orçamentária Arrecadada ", "621200000"},
    {7, "Inscrição de Restos a Pagar (Processado)", "632100000"},
    {8, "Inscrição de Restos a Pagar (Não Processado)", "631100000"},
    {9, "Cancelamento de Restos a Pagar (Processado)", "464110000"},
    {10, "Cancelamento de Restos a Pagar (Não Processado)", "631990000"},
    {21, "Pagamento de Restos a Pagar Processados", "632200000"},
    {22, "Pagamento de Restos a Pagar Não Processados", "631400000"},
    {23, "Inscrição de Empenhos do Exercício em Restos a Pagar", "622130700"},
    {24, "Inscrição de Empenhos do Exercício em Restos a Pagar", "622130500"},
    {25, "Liquidação de Restos a Pagar", "631300000"},
};

// The events whose generators this build runs: each must post lines in the
// generated year. A generator that joins the journal adds its events here
// (revenue 2; restos-a-pagar inscription 7 and 8, cancellation 9 and 10,
// payment 21 and 22, liquidation 25; year-end inscription 23 and 24). The
// generated year pays its processed restos a pagar in full before any
// cancellation, so event 9 posts nothing here (the restos tests plant one).
const std::set<int> kEventosComGerador = {2, 7, 8, 10, 21, 22, 23, 24, 25};

class RegrasAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        instalarArquivoRegras(*pasta_);
        banco_ = std::make_unique<db::Database>();
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static db::Database& banco() { return *banco_; }
    static ResultadoGeracao gerarAteDezembro()
    {
        return gerarLancamentosContabeis(banco(), ModoGeracao::AteCompetencia, Competencia(12, 2021));
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
};

std::unique_ptr<TempProgramFolder> RegrasAnoGerado::pasta_;
std::unique_ptr<db::Database> RegrasAnoGerado::banco_;

} // namespace

// Every revenue of the generator's years finds its rule by its longest
// prefix; the natures of the year's table without one are listed.
TEST_F(RegrasAnoGerado, EveryRevenueOfTheGeneratedYearFindsItsRule)
{
    const RegrasEventos regras = lerRegras(banco());
    auto semRegra = [&](const QString& sql) {
        QStringList faltam;
        db::Query q(banco());
        q.setSql(sql);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed().leftJustified(10, u'0');
            if (regras.porPrefixo(2, codigo, 0).empty())
                faltam << codigo;
        }
        return faltam;
    };
    EXPECT_EQ(semRegra(QStringLiteral("select distinct r.CODIGOSTN from TBRECEITA r where r.CODIGO in "
                                      "(select CODRECEITA from TBCAIXA where RD = 1 and OE = 1) or r.CODIGO in "
                                      "(select CODIGO from TBLOARECEITA)")),
              QStringList());

    const QStringList naturezas = semRegra(
        QStringLiteral("select CODIGO from TBRECEITA_STNTCE where ESCRITURADA = 'S' and ANO = '2021' order by CODIGO"));
    std::printf("%lld natures of TBRECEITA_STNTCE (2021) find no revenue rule%s %s\n",
                static_cast<long long>(naturezas.size()),
                naturezas.isEmpty() ? "" : ", the first:", naturezas.mid(0, 40).join(u' ').toStdString().c_str());
}

// The small year rebuilt to December with the standard rules: the journal
// check passes (debits equal credits per block, diary, month and unit;
// classes 1-4, 5-6 and 7-8 net to zero per unit), every event whose
// generator runs posts lines, and the same data gives the same journal,
// also after the rules are loaded once more.
TEST_F(RegrasAnoGerado, TheWholeYearBalancesAndRebuildsTheSame)
{
    const ResultadoGeracao r = gerarAteDezembro();
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const ConferenciaDiario c = conferirDiario(banco());
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(distinct MMAA) from TBLANCONTABIL where MMAA not starting with "
                                        "'00'"))
                  .asInt(),
              12);

    for (const LinhasEvento& e : kLinhasEventos) {
        const int linhas = banco()
                               .value(QStringLiteral("select count(*) from TBLANCONTABIL where CONTABIL = :c and "
                                                     "HISTORICO starting with :h"),
                                      {{"c", e.conta}, {"h", QString::fromUtf8(e.historico)}})
                               .asInt();
        std::printf("event %d: %d lines on %s\n", e.evento, linhas, e.conta);
        if (kEventosComGerador.count(e.evento)) {
            EXPECT_GT(linhas, 0) << "event " << e.evento;
        }
    }

    // Once the result accounts are closed in December, classes 3 and 4 are
    // empty in every unit.
    bool encerra = false;
    for (const GeradorLancamentos& g : geradoresLancamentos())
        encerra = encerra || g.nome == QStringLiteral("GerarLancamentosSuperavitDeficit");
    if (encerra) {
        db::Query q(banco());
        q.setSql(QStringLiteral("select UND_GESTORA, substring(CONTABIL from 1 for 1), sum(case when DC = 1 then "
                                "VALOR else -VALOR end) from TBLANCONTABIL where substring(CONTABIL from 1 for 1) "
                                "in ('3', '4') group by 1, 2 having sum(case when DC = 1 then VALOR else -VALOR end) "
                                "<> 0"));
        q.open();
        for (; !q.eof(); q.next())
            ADD_FAILURE() << "unit " << q.field(0).asString().toStdString() << ", class "
                          << q.field(1).asString().toStdString() << ": " << q.field(2).asString().toStdString();
    }

    const auto primeiro = diarioCompleto(banco());
    ASSERT_FALSE(gerarAteDezembro().falhou);
    EXPECT_EQ(diarioCompleto(banco()), primeiro);

    // The rules loaded again, by a new year's load and by the upgrade step:
    // nothing is added, and the journal stays the same.
    const QStringList regras = regrasComoTexto(banco());
    CarregarScriptsReferencia(banco(), 2021, FaseReferencia::DepoisDosDados);
    for (const int passo : kPassosRegras)
        rodarPasso(banco(), passo);
    EXPECT_EQ(regrasComoTexto(banco()), regras);
    ASSERT_FALSE(gerarAteDezembro().falhou);
    EXPECT_EQ(diarioCompleto(banco()), primeiro);
}

namespace {

// The revenue a small year of the 2018 to 2021 edition collects, by STN
// code, and the account its receipts credit: the VPA, or the liability of a
// credit operation and the gain of a sale of goods.
struct ReceitaEsperada {
    const char* stn;
    const char* credito;
};
const ReceitaEsperada kReceitasAnoFiscal[] = {
    {"1118011101", "411210200"}, // IPTU
    {"1118014101", "411210400"}, // ITBI
    {"1118023101", "411310200"}, // ISS
    {"1113031101", "411210301"}, // IR retido sobre o trabalho
    {"1121010101", "412119900"}, // taxas pelo poder de polícia
    {"1218011101", "421110201"}, // contribuição do servidor ao RPPS
    {"1218031101", "421120101"}, // contribuição patronal ao RPPS (1218.03, servidor ativo)
    {"1321001101", "445110000"}, // remuneração de depósitos bancários
    {"1630011101", "433113300"}, // serviços de saúde
    {"1713311101", "452130700"}, // SUS
    {"1718012101", "452130200"}, // FPM
    {"1718051101", "452130900"}, // salário-educação
    {"1718061101", "452131000"}, // LC 87/1996
    {"1718091101", "452230000"}, // complementação da União ao FUNDEB
    {"1718101101", "452339900"}, // convênios do SUS
    {"1728011101", "452140100"}, // ICMS
    {"1728021101", "452140500"}, // compensações financeiras dos estados
    {"1758011101", "452240000"}, // FUNDEB
    {"2112010101", "222110298"}, // operações de crédito contratuais internas
    {"2213010101", "462210199"}, // alienação de bens móveis
};

// A small year with the revenue of the 2018 to 2021 edition, rebuilt once
// to December on the program's defaults (revenue edition "2") with the
// rules it was made with.
class ReceitaAnoFiscal : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ctx().iniciar();
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(*banco_, pasta_->path() + QStringLiteral("ano-fiscal.fdb"), p);
        resultado_ = gerarLancamentosContabeis(*banco_, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    }
    static void TearDownTestSuite()
    {
        banco_.reset();
        pasta_.reset();
    }
    static Currency soma(const QString& sql, const db::Params& p) { return banco_->value(sql, p).asCurrency(); }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
    static ResultadoGeracao resultado_;
};

std::unique_ptr<TempProgramFolder> ReceitaAnoFiscal::pasta_;
std::unique_ptr<db::Database> ReceitaAnoFiscal::banco_;
ResultadoGeracao ReceitaAnoFiscal::resultado_;

} // namespace

// Per STN code the year collects, its receipts less their reversals (the
// cash rows) are debited to each row's own bank and credited to the code's
// account, and no receipt is left without them.
TEST_F(ReceitaAnoFiscal, EachRevenueDebitsItsBankAndCreditsItsAccount)
{
    ASSERT_EQ(ctx().VersaoReceita, u"2");
    ASSERT_FALSE(resultado_.falhou) << resultado_.texto.toStdString();
    EXPECT_TRUE(resultado_.receitasSemBancoVpa.empty()) << avisoReceitasSemBancoVpa(resultado_).toStdString();
    for (const ReceitaEsperada& e : kReceitasAnoFiscal) {
        db::Query q(*banco_);
        q.setSql(QStringLiteral("select CODIGO from TBRECEITA where VERSAO = 2 and CODIGOSTN = :stn"));
        q.bind(QStringLiteral("stn"), QString::fromLatin1(e.stn));
        q.open();
        Currency caixa, banco, credito;
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            const db::Value receita = QStringLiteral("Receita Orçamentária Arrecadada ") + codigo;
            const db::Value estorno = QStringLiteral("Estorno da Receita Orçamentária Arrecadada ") + codigo;
            caixa += soma(QStringLiteral("select coalesce(sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end), "
                                         "0) from TBCAIXA where RD = 1 and OE = 1 and coalesce(TIPO_LAN_REC, 1) <= 1 "
                                         "and CODRECEITA = :codigo"),
                          {{"codigo", codigo}});
            banco += soma(QStringLiteral("select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) "
                                         "from TBLANCONTABIL l join TBPCONTAS c on c.CODIGO = l.PCONTAS where "
                                         "(l.CONTABIL = c.CONTABIL_PCASP or l.CONTABIL = '111110100') and "
                                         "l.HISTORICO in (:receita, :estorno)"),
                          {{"receita", receita}, {"estorno", estorno}});
            credito +=
                soma(QStringLiteral("select coalesce(sum(case when DC = 2 then VALOR else -VALOR end), 0) from "
                                    "TBLANCONTABIL where CONTABIL = :conta and HISTORICO in (:receita, :estorno)"),
                     {{"conta", QString::fromLatin1(e.credito)}, {"receita", receita}, {"estorno", estorno}});
        }
        EXPECT_FALSE(caixa.isZero()) << e.stn << ": the year collects nothing under it";
        EXPECT_EQ(banco.format(), caixa.format()) << e.stn;
        EXPECT_EQ(credito.format(), caixa.format()) << e.stn << " on " << e.credito;
    }
}

} // namespace tavrin::test
