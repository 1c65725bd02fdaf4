// The complementary-information validation over hand-made journal lines:
// what each template keeps, the global clean-ups, and a failure that must
// leave the journal and the folder as they were.
#include "MscTeste.h"

#include "VerificadorMSC.h"

#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "shell/Bancos.h"

#include "ScriptedInteraction.h"

#include <QDir>

#include <map>

namespace tavrin::test {

namespace {

using ValidacaoMsc = MscTeste;

const ItensMSC kCheio{"10131", "1", "1", "15000000", "1001", "11125001", "33903900", "04122", "2020", "3", "1001"};

// The eleven columns of the account's lines, each line as "PO|FP|...|CO".
QStringList itens(const QString& conta)
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, "
                            "MSC_CO from TBLANCONTABIL where CONTABIL = :c order by NUMERO"));
    q.bind("c", conta);
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next()) {
        QStringList l;
        for (int i = 0; i < 11; ++i)
            l << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString());
        linhas << l.join(u'|');
    }
    return linhas;
}

TEST_F(ValidacaoMsc, TemplateKeepsOnlyWhatItLists)
{
    // A template row whose IC1 is empty lists nothing, whatever follows.
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, IC3, ANO, VERSAO) "
                                   "values ('999000001', null, 'PO', 'FP', '2021', 1)"));
    ItensMSC permanente = kCheio;
    permanente.FP = "2";
    ItensMSC vazios = kCheio;
    vazios.DC = "";
    vazios.ES = "";
    const struct {
        const char* conta;
        ItensMSC antes;
        const char* depois;
    } casos[] = {
        // Template PO, FP, FR, CO: the complement stays in both columns.
        {"111110200", kCheio, "10131|1|-|15000000|1001|-|-|-|-|-|1001"},
        {"999000001", kCheio, "-|-|-|-|-|-|-|-|-|-|-"},
        // No template of its own: follows 211110101's (PO, FP, FR, CO).
        {"211110201", kCheio, "10131|1|-|15000000|1001|-|-|-|-|-|1001"},
        {"211110101", kCheio, "10131|1|-|15000000|1001|-|-|-|-|-|1001"},
        // A permanent line carries neither source nor complement.
        {"111110100", permanente, "10131|2|-|-|-|-|-|-|-|-|-"},
        // Outside the template: untouched, but empty DC and ES become NULL.
        {"999999999", kCheio, "10131|1|1|15000000|1001|11125001|33903900|04122|2020|3|1001"},
        {"999999998", vazios, "10131|1|-|15000000|1001|11125001|33903900|04122|2020|-|1001"},
    };
    for (const auto& c : casos) {
        lancar(c.conta, 1, "1.00", "002021", c.antes);
        lancar(c.conta, 1, "1.00", "032021", c.antes);
    }
    std::vector<std::pair<int, int>> gauge;
    validarInformacoesComplementaresMSC(banco(), 2021, [&gauge](int p, int m) { gauge.emplace_back(p, m); });
    for (const auto& c : casos)
        EXPECT_EQ(itens(c.conta), QStringList(2, QString::fromLatin1(c.depois))) << c.conta;
    // A few statements over the whole journal, the gauge through each.
    ASSERT_FALSE(gauge.empty());
    EXPECT_LE(gauge.back().second, 12);
    EXPECT_EQ(gauge.back().first, gauge.back().second);
}

// Each line's record version, by account and month.
std::map<QString, long long> versoes()
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select CONTABIL, MMAA, RDB$RECORD_VERSION from TBLANCONTABIL"));
    q.open();
    std::map<QString, long long> r;
    for (; !q.eof(); q.next())
        r[q.field(0).asString() + u'/' + q.field(1).asString()] = q.field(2).asInteger();
    return r;
}

// A second run brings in line the lines written since the first, those a
// hand changed (an item, or the account itself), those of an account whose
// template row changed and 211110201's once 211110101 has lines, and
// rewrites no other line.
TEST_F(ValidacaoMsc, ASecondRunRewritesOnlyTheLinesThatNeedIt)
{
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, IC3, ANO, VERSAO) "
                                   "values ('999000010', 'PO', 'FP', 'FR', '2021', 1)"));
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, ANO, VERSAO) "
                                   "values ('999000011', 'PO', 'ND', '2021', 1)"));
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, ANO, VERSAO) "
                                   "values ('999000012', 'PO', 'ND', '2021', 1)"));
    for (const char* conta : {"999000010", "999000011", "999000012", "999999999", "211110201"})
        lancar(conta, 1, "1.00", "012021", kCheio);
    lancar("999999997", 1, "1.00", "022021", kCheio);
    EXPECT_EQ(validarInformacoesComplementaresMSC(banco(), 2021), 6);
    const QString inteira = QStringLiteral("10131|1|1|15000000|1001|11125001|33903900|04122|2020|3|1001");
    EXPECT_EQ(itens("999000010"), QStringList{"10131|1|-|15000000|-|-|-|-|-|-|-"});
    EXPECT_EQ(itens("999000011"), QStringList{"10131|-|-|-|-|-|33903900|-|-|-|-"});
    // 211110101 has no line: 211110201 is outside the template.
    EXPECT_EQ(itens("211110201"), QStringList{inteira});
    const auto antes = versoes();

    banco().execute(QStringLiteral("update TBTEMPLATE_MSC set IC3 = null where CODIGO = '999000010'"));
    banco().execute(QStringLiteral("update TBLANCONTABIL set MSC_ND = '44905200' where CONTABIL = '999999999'"));
    banco().execute(QStringLiteral("update TBLANCONTABIL set CONTABIL = '999000010' where CONTABIL = '999999997'"));
    banco().execute(QStringLiteral("update TBLANCONTABIL set MSC_FS = '04122' where CONTABIL = '999000012'"));
    lancar("999000011", 1, "1.00", "022021", kCheio);
    lancar("211110101", 1, "1.00", "032021", kCheio);
    EXPECT_EQ(validarInformacoesComplementaresMSC(banco(), 2021), 7);
    const struct {
        const char* conta;
        QStringList depois;
        bool reescrita; // the January line
    } casos[] = {
        {"999000010", {"10131|1|-|-|-|-|-|-|-|-|-", "10131|1|-|-|-|-|-|-|-|-|-"}, true},
        {"999000011", {"10131|-|-|-|-|-|33903900|-|-|-|-", "10131|-|-|-|-|-|33903900|-|-|-|-"}, false},
        {"999000012", {"10131|-|-|-|-|-|33903900|-|-|-|-"}, true},
        {"999999999", {"10131|1|1|15000000|1001|11125001|44905200|04122|2020|3|1001"}, true},
        {"211110201", {"10131|1|-|15000000|1001|-|-|-|-|-|1001"}, true},
        {"211110101", {"10131|1|-|15000000|1001|-|-|-|-|-|1001"}, true},
    };
    const auto depois = versoes();
    for (const auto& c : casos) {
        EXPECT_EQ(itens(c.conta), c.depois) << c.conta;
        const QString janeiro = QString::fromLatin1(c.conta) + QStringLiteral("/012021");
        if (antes.count(janeiro))
            EXPECT_EQ(depois.at(janeiro) != antes.at(janeiro), c.reescrita) << c.conta;
    }
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLANCONTABIL where MSC_VALIDADO is null")).asInt(),
              0);
}

// A monthly file's run brings in line the lines the file reads, its month's
// and those before (the opening's included), and leaves the next month's
// for a later run; December's reads the whole journal.
TEST_F(ValidacaoMsc, AMonthsRunBringsInLineTheLinesItsFileReads)
{
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, ANO, VERSAO) "
                                   "values ('999000011', 'PO', 'ND', '2021', 1)"));
    for (const char* mmaa : {"002021", "022021", "032021", "042021", "122021"})
        lancar("999000011", 1, "1.00", QString::fromLatin1(mmaa), kCheio);
    const QString mantida = QStringLiteral("10131|-|-|-|-|-|33903900|-|-|-|-");
    const QString inteira = QStringLiteral("10131|1|1|15000000|1001|11125001|33903900|04122|2020|3|1001");
    validarInformacoesComplementaresMSC(banco(), Competencia(3, 2021));
    EXPECT_EQ(itens("999000011"), (QStringList{mantida, mantida, mantida, inteira, inteira}));
    validarInformacoesComplementaresMSC(banco(), Competencia(12, 2021));
    EXPECT_EQ(itens("999000011"), QStringList(5, mantida));
}

// A year whose template was loaded again under a second version (2020's
// reload; a year database created after it holds only that one) follows
// the second: the validation and the file read the same rows.
TEST_F(ValidacaoMsc, TheYearsLatestTemplateVersionRules)
{
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, ANO, VERSAO) "
                                   "values ('999000002', 'PO', 'FP', '2021', 2)"));
    lancar("999000002", 1, "1.00", "032021", kCheio);
    // Another power's line, outside the file below.
    ItensMSC camara = kCheio;
    camara.PO = "20231";
    lancar("999000003", 2, "1.00", "032021", camara);
    validarInformacoesComplementaresMSC(banco(), 2021);
    const QString arquivo = saida.path() + QStringLiteral("/versao2.csv");
    gerarMscCsv(banco(), arquivo, {QStringLiteral("10131")}, TipoMSC::Mensal, Competencia(3, 2021));
    banco().execute(QStringLiteral("delete from TBTEMPLATE_MSC where CODIGO = '999000002'"));
    EXPECT_EQ(itens(QStringLiteral("999000002")), QStringList{QStringLiteral("10131|1|-|-|-|-|-|-|-|-|-")});
    // No row of its own in the second version: outside the template, untouched.
    EXPECT_EQ(itens(QStringLiteral("999000003")),
              QStringList{QStringLiteral("20231|1|1|15000000|1001|11125001|33903900|04122|2020|3|1001")});
    const QStringList linhas = linhasArquivo(arquivo, true);
    EXPECT_TRUE(linhas.contains(QStringLiteral("999000002;10131;PO;1;FP;;;;;;;;;1.00;period_change;D")))
        << linhas.join(u'\n').toStdString();
}

TEST_F(ValidacaoMsc, FailedValidationChangesNothingAndWritesNoFile)
{
    diarioExemplo();
    lancar("999000001", 1, "1.00", "032021", kCheio);
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, IC3, ANO, VERSAO) "
                                   "values ('999000001', null, 'PO', 'FP', '2021', 1)"));
    ItensMSC esVazio = kCheio;
    esVazio.ES = "";
    lancar("999999998", 1, "1.00", "032021", esVazio);
    // The last statement (empty ES) fails, after two that changed lines.
    banco().atomically(
        [](db::Transaction& t) { BancoAno().executeRaw(QStringLiteral("create exception E_TESTE_MSC 'falha'"), t); });
    banco().atomically([](db::Transaction& t) {
        BancoAno().executeRaw(QStringLiteral("create trigger TR_TESTE_MSC for TBLANCONTABIL before update as begin "
                                             "if (old.MSC_ES = '' and new.MSC_ES is null) then exception "
                                             "E_TESTE_MSC; end"),
                              t);
    });
    const auto antes = diarioCompleto(banco());
    ScriptedInteraction ui;
    ui.type("N");
    EXPECT_FALSE(ArquivosExternos(banco(), ContextoRotinas::atual(), saida.path()).gerarMscCsv());
    banco().atomically([](db::Transaction& t) {
        BancoAno().executeRaw(QStringLiteral("drop trigger TR_TESTE_MSC"), t);
        BancoAno().executeRaw(QStringLiteral("drop exception E_TESTE_MSC"), t);
    });
    // The file's failure says what stopped the validation.
    ASSERT_EQ(ui.messages().size(), 3);
    EXPECT_EQ(ui.messages().mid(0, 2), (QStringList{kMsgMscAgregada, kMsgErroValidacaoMsc}));
    EXPECT_TRUE(ui.messages()[2].startsWith(kMsgErroMsc + u'\r')) << ui.messages()[2].toStdString();
    EXPECT_TRUE(ui.messages()[2].contains(QStringLiteral("E_TESTE_MSC"))) << ui.messages()[2].toStdString();
    EXPECT_EQ(diarioCompleto(banco()), antes);
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A file the layout cannot hold: the page's failure names the account.
TEST_F(ValidacaoMsc, AFailedFileSaysWhatStoppedIt)
{
    diarioExemplo();
    lancar("999999999", 1, "1.00", "032021", kCheio);
    ScriptedInteraction ui;
    ui.type("N");
    EXPECT_FALSE(ArquivosExternos(banco(), ContextoRotinas::atual(), saida.path()).gerarMscCsv());
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgMscAgregada, kMsgErroMsc + QStringLiteral("\rA conta 999999999 tem 10 informações "
                                                                         "complementares preenchidas; o leiaute da "
                                                                         "MSC admite 6.")}));
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace

} // namespace tavrin::test
