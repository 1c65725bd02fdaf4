// The PPA work rows, the PPA layouts read back from PDF and the report run
// of the PPA screen on the fixture year.
#include "PlanejamentoRelatoriosTeste.h"

#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "planning/EmissaoPPA.h"
#include "planning/LinhasPPA.h"
#include "planning/RelatoriosPlanejamento.h"
#include "planning/relatorios/TQr_Rel_Despesa_Acao_AnexoI.h"
#include "planning/relatorios/TQr_Rel_Programa_Finalistico.h"
#include "planning/relatorios/TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII.h"
#include "planning/relatorios/TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV.h"
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Anexo.h"
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV.h"
#include "planning/relatorios/TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI.h"
#include "planning/relatorios/TQr_Rel_Orgao_Programa_Acao.h"
#include "planning/relatorios/TQr_Rel_QDD_Acao.h"
#include "planning/relatorios/TQr_Rel_Resumo_Eixo_Estrategico.h"
#include "report/PageFrame.h"
#include "report/Render.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Strips white space from both sides before searching, so column gaps and line breaks in the
// extracted PDF text play no part. A label and its amounts can be checked as one string: "Sub
// Total R$ 50,00 50,00" is searched as "SubTotalR$50,0050,00". The match is a plain substring one,
// so a short amount such as "33,00" is also found inside "133,00"; joining it to its label makes
// the check sharper.
bool contemTexto(const QString& texto, const QString& esperado)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    // Both arguments are copied first because QString::remove changes the string it is called on.
    return QString(texto).remove(brancos).contains(QString(esperado).remove(brancos));
}

// Empties the tables that would feed the PPA reports, then lets a test build its own small budget
// through the static helpers. A typical test inserts registry rows and expenses, has the work rows
// prepared, gives them to a layout and searches the text read back from its PDF.
class EmissaoPPA : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        // The base setup comes first, so the deletions below act on the rows it has left; run
        // after them, it could put back what they remove.
        PlanejamentoTeste::SetUp();
        for (const char* t : {"DESPESA", "TBINDICADORES_PROGRAMA", "TBOBJETIVO_PROGRAMA", "TBDESPFOR"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // The references go before the rows they point to: programmes let go of their
        // macro-objective, then the macro-objectives are deleted, then the axes that
        // macro-objectives refer to through EIXO_INTEGRACAO.
        banco().execute(QStringLiteral("update TBPROGRAMA set MACROOBJETIVO = null"));
        banco().execute(QStringLiteral("delete from TBMACROOBJETIVO"));
        banco().execute(QStringLiteral("delete from TBEIXO_INTEGRACAO"));
        // These four years are where the "2022 a 2025" in the expected titles comes from, so
        // changing the first or the last one breaks the title checks in several tests.
        ctx().AnoPPA1 = QStringLiteral("2022");
        ctx().AnoPPA2 = QStringLiteral("2023");
        ctx().AnoPPA3 = QStringLiteral("2024");
        ctx().AnoPPA4 = QStringLiteral("2025");
        ctx().NomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    }
    // The defaults describe one complete expense, 04.122.0002.2001 under organ 02001, so that a
    // test names just the fields it varies. The four amounts differ on purpose of comparison: a
    // swapped year shows up, and their sum, 1.000,00, is the row total that several annexes are
    // expected to print.
    struct Despesa {
        QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122"),
                programa = QStringLiteral("0002"), acao = QStringLiteral("2001");
        // A null pointer here is stored as NULL, not as zero. A list with fewer than four entries
        // leaves the rest null, so a test that wants amounts in each year has to spell out the
        // four of them.
        const char* valores[4] = {"100.00", "200.00", "300.00", "400.00"};
        // Unlike the amounts, the targets have no null case in the insert, so overrides give four
        // texts.
        const char* metas[4] = {"1", "1", "1", "1"};
    };
    static void despesa(const Despesa& d)
    {
        // The counter is static and goes up before use, so CONTROLE stays unique over the whole
        // test process and follows the order of insertion. Its starting value in a given test
        // depends on the tests run before it, so expectations should not rest on it.
        static int controle = 0;
        db::Params p{{"c", QString::number(++controle)},
                     {"orgao", d.orgao},
                     {"funcao", d.funcao},
                     {"sub", d.subfuncao},
                     {"prog", d.programa},
                     {"acao", d.acao}};
        for (int a = 0; a < 4; ++a) {
            // Array index 0 becomes parameter v1 and column VL_ANO_01, and so on up to v4. An
            // empty db::Value is what writes NULL for a missing amount.
            p.push_back({QStringLiteral("v%1").arg(a + 1),
                         d.valores[a] ? db::Value(dinheiro(QString::fromLatin1(d.valores[a]))) : db::Value()});
            p.push_back({QStringLiteral("q%1").arg(a + 1), dinheiro(QString::fromLatin1(d.metas[a]))});
        }
        banco().execute(QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, QT_ANO_01, QT_ANO_02, QT_ANO_03, "
                                       "QT_ANO_04, DATALAN) values (:c, :orgao, :funcao, :sub, :prog, :acao, :v1, :v2, "
                                       ":v3, :v4, :q1, :q2, :q3, :q4, '2021-01-01')"),
                        p);
    }
    static void registro(const QString& sql) { banco().execute(sql); }
    // Upserts on CODIGO, so a test can redefine an action that the base data already holds without
    // creating a duplicate. The type letter decides the group in the action annex: "P" prints
    // under "Projetos" and "E" under "Operações Especiais".
    static void acao(const char* codigo, const char* tipo, const char* descr)
    {
        banco().execute(
            QStringLiteral("update or insert into TBACAO (CODIGO, TIPO, DESCR) values (:c, :t, :d) "
                           "matching (CODIGO)"),
            {{"c", QString::fromLatin1(codigo)}, {"t", QString::fromLatin1(tipo)}, {"d", QString::fromLatin1(descr)}});
    }
    // Also an upsert, which means that type and macro-objective of an existing programme are both
    // replaced. Pass an empty db::Value as macro for a programme tied to no macro-objective; the
    // description is built from the code, as in "PROGRAMA 0002".
    static void programa(const char* codigo, int tipo, const db::Value& macro)
    {
        banco().execute(QStringLiteral("update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO, MACROOBJETIVO) "
                                       "values (:c, :d, :t, :m) matching (CODIGO)"),
                        {{"c", QString::fromLatin1(codigo)},
                         {"d", QStringLiteral("PROGRAMA ") + QString::fromLatin1(codigo)},
                         {"t", tipo},
                         {"m", macro}});
    }
    // One column of the work rows, one text per row.
    static QStringList coluna(const std::shared_ptr<report::MemoryRowSource>& linhas, const char* c)
    {
        QStringList v;
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const db::Value x = report::Row(linhas.get(), i)[QString::fromLatin1(c)];
            // Money is compared in its printed form, so 1200 reads "1.200,00" and zero reads
            // "0,00". Other values are trimmed, which keeps the padding of fixed-width columns out
            // of the comparisons.
            v << (x.type() == db::Value::Type::Money ? x.asCurrency().format() : x.asString().trimmed());
        }
        return v;
    }
    // Goes the whole way from layout to paper and back: prepare, write the PDF, run pdftotext on
    // it and return its output. The rows and other inputs of the report must be set before the
    // call. It needs pdftotext on the search path; if that cannot start, the text is empty and the
    // expected strings are not found.
    QString comoTexto(report::Report& r)
    {
        // The running number keeps apart two prints of the same layout within one test, as with
        // the two QDD reports that differ in their period.
        const QString pdf = dir_.filePath(r.documentName + QString::number(++arquivos_) + QStringLiteral(".pdf"));
        // A non-fatal check, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns a QString.
        EXPECT_TRUE(report::writePdf(r.prepare(), pdf));
        // With TAVRIN_CAPTURA set to a folder, the PDFs are kept there for a person to look at.
        if (const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURA"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QLatin1Char('/') + QFileInfo(pdf).fileName());
        // The physical layout keeps each printed line together, labels and amounts in order.
        QProcess p;
        // The trailing "-" sends the text to standard output, and UTF-8 is asked for explicitly
        // because the result is decoded as UTF-8 and the titles carry accents.
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The caller should keep the result in a variable of its own: the run takes delivered reports
    // out of marcados, and the tests look at what is left there afterwards.
    static PedidoEmissaoPPA pedidoPPA(const QSet<int>& marcados)
    {
        PedidoEmissaoPPA p;
        p.marcados = marcados;
        p.versaoReceita = QStringLiteral("1"); // the plan's history, of the old codes
        p.periodoLOA = QStringLiteral("1");
        return p;
    }
    // Belongs to the fixture object, so each test gets its own folder, removed together with the
    // PDFs when the test ends.
    QTemporaryDir dir_;
    int arquivos_ = 0;
};

// Checks that a revenue is added to its own code and to each level above it. With 10.00 on
// 1112500100, rows appear for 1000000000, 1100000000, 1110000000, 1112000000 and 1112500000 too,
// although three codes in total are registered here.
TEST_F(EmissaoPPA, RevenueLevelsAddEachRowOnceAndDeductionsNegatively)
{
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1112500100', 'IPTU', 1)"));
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1000000000', 'CORR', 1)"));
    banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('9500000000', 'DED', 1)"));
    // Just the first year varies; years two to four are fixed at 1, 2 and 3. Type 1 stands for a
    // revenue and type 2 for a deduction, and VERSAO_REC 1 matches the version passed to
    // PrepararRelatorioPPA.
    const auto receita = [](const char* codigo, int tipo, const char* ano1) {
        banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01, VL_ANO_02, "
                                       "VL_ANO_03, VL_ANO_04) values (:c, :t, 1, :a, 1, 2, 3)"),
                        {{"c", QString::fromLatin1(codigo)}, {"t", tipo}, {"a", dinheiro(QString::fromLatin1(ano1))}});
    };
    receita("1112500100", 1, "10.00");
    receita("1000000000", 1, "5.00");
    receita("9500000000", 2, "40.00");
    // A deduction on the category code right after its revenue row still counts.
    receita("1000000000", 2, "3.00");
    const auto linhas = PrepararRelatorioPPA(banco(), QStringLiteral("1"));
    EXPECT_EQ(coluna(linhas, "CODIGO"), (QStringList{"1000000000", "1100000000", "1110000000", "1112000000",
                                                     "1112500000", "1112500100", "9000000000", "9500000000"}));
    // The category adds the category row once and the detailed revenue once.
    EXPECT_EQ(coluna(linhas, "VALORANO1PPA"),
              (QStringList{"15,00", "10,00", "10,00", "10,00", "10,00", "10,00", "0,00", "0,00"}));
    // The fourth year is 3 on both revenue rows, so the category shows 3 + 3 = 6,00 and the levels
    // below it 3,00. The deduction rows also hold 3 in that year but leave this column untouched.
    EXPECT_EQ(coluna(linhas, "VALORANO4PPA"),
              (QStringList{"6,00", "3,00", "3,00", "3,00", "3,00", "3,00", "0,00", "0,00"}));
    // Deductions go to a column of their own with the sign turned. The 40.00 on 9500000000 rises
    // to 9000000000, while the 3.00 typed on the category itself stays there, since a category has
    // no level above it and nothing flows down.
    EXPECT_EQ(coluna(linhas, "VALORANO1PPA_RED"),
              (QStringList{"-3,00", "0,00", "0,00", "0,00", "0,00", "0,00", "-40,00", "-40,00"}));
}

// Runs the same four expenses through PrepararDespesaPPA once per report and watches how the key
// changes the grouping. Each expense carries 100, 200, 300 and 400, so an amount divided by its
// year's figure tells how many expenses went into a row.
TEST_F(EmissaoPPA, ExpenseWorkRowsGroupByEachAnnexKey)
{
    registro(QStringLiteral("insert into TBMACROOBJETIVO (CODIGO, DESCRICAO) values (12, 'DESENVOLVIMENTO')"));
    programa("0002", 1, 12);
    programa("0003", 2, 12);
    programa("0004", 2, db::Value()); // no macro-objective
    acao("1001", "P", "CONSTRUCAO");
    acao("0001", "E", "DIVIDA");
    registro(
        QStringLiteral("update or insert into TBFUNCAO (CODIGO, DESCR) values ('28', 'ENCARGOS') matching (CODIGO)"));
    registro(
        QStringLiteral("update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('843', 'DIVIDA') matching (CODIGO)"));
    despesa({.orgao = QStringLiteral("03001")});
    despesa({.orgao = QStringLiteral("02001")}); // same action and key, another organ
    despesa({.programa = QStringLiteral("0003"), .acao = QStringLiteral("1001")});
    despesa({.funcao = QStringLiteral("28"),
             .subfuncao = QStringLiteral("843"),
             .programa = QStringLiteral("0004"),
             .acao = QStringLiteral("0001")});

    // The key is the action code padded with zeros to ten digits. ACAO holds the number of the
    // kind here, not the action: type "E" gives 3, "P" gives 1 and action 2001 gives 2. Action
    // 2001 was entered under two organs, hence 200,00.
    const auto porAcao = PrepararDespesaPPA(banco(), kRelDespesaAcaoPPA);
    EXPECT_EQ(coluna(porAcao, "CODIGO"), (QStringList{"0001000000", "1001000000", "2001000000"}));
    EXPECT_EQ(coluna(porAcao, "ACAO"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(coluna(porAcao, "VALOR1PPA"), (QStringList{"100,00", "100,00", "200,00"}));

    // The macro-objective is written as six digits followed by four zeros, so 12 becomes
    // 0000120000. Programme 0004 has none and falls under the all-zero key with an empty
    // description; it is kept, not dropped. The other three expenses give 3 x 400 = 1.200,00.
    const auto macro = PrepararDespesaPPA(banco(), kRelMacroobjetivosPPA);
    EXPECT_EQ(coluna(macro, "CODIGO"), (QStringList{"0000000000", "0000120000"}));
    EXPECT_EQ(coluna(macro, "VALOR4PPA"), (QStringList{"400,00", "1.200,00"}));
    EXPECT_EQ(coluna(macro, "DESCR_MACRO"), (QStringList{"", "DESENVOLVIMENTO"}));

    const auto acoesMacro = PrepararDespesaPPA(banco(), kRelProgramasMacroobjetivoPPA);
    // Same key as before but one row per action, so 0000120000 comes twice. In this report ACAO
    // holds the action code itself.
    EXPECT_EQ(coluna(acoesMacro, "CODIGO"), (QStringList{"0000000000", "0000120000", "0000120000"}));
    EXPECT_EQ(coluna(acoesMacro, "ACAO"), (QStringList{"0001", "1001", "2001"}));

    const auto funcao = PrepararDespesaPPA(banco(), kRelFuncaoPPA);
    EXPECT_EQ(coluna(funcao, "CODIGO"), (QStringList{"0400000000", "2800000000"}));
    const auto subfuncao = PrepararDespesaPPA(banco(), kRelFuncaoSubfuncaoPPA);
    EXPECT_EQ(coluna(subfuncao, "CODIGO"), (QStringList{"0412200000", "2884300000"}));
    // Three expenses share 04.122 and one has 28.843, so the second year gives 3 x 200 = 600,00
    // and 200,00.
    EXPECT_EQ(coluna(subfuncao, "VALOR2PPA"), (QStringList{"600,00", "200,00"}));

    // The full key takes the organ of its first row, the same action under two organs included.
    const auto funcional = PrepararDespesaPPA(banco(), kRelFuncionalProgramaticaPPA);
    EXPECT_EQ(coluna(funcional, "ACAO"), (QStringList{"2001", "1001", "0001"}));
    // The expense of organ 03001 was inserted before the one of 02001, yet the merged row shows
    // 02001, so the first row meant here is not the first one inserted.
    EXPECT_EQ(coluna(funcional, "CODIGO"), (QStringList{"02001", "02001", "02001"}));
    EXPECT_EQ(coluna(funcional, "ORGAO"), coluna(funcional, "CODIGO"));
    // Action 2001 sums both organs, 300 + 300, under the single organ shown.
    EXPECT_EQ(coluna(funcional, "VALOR3PPA"), (QStringList{"600,00", "300,00", "300,00"}));
}

TEST_F(EmissaoPPA, ActionAnnexGroupsByTypeWithSubtotalsAndTheirSum)
{
    acao("1001", "P", "CONSTRUCAO DE ESCOLA");
    acao("0001", "E", "AMORTIZACAO DA DIVIDA");
    despesa({.acao = QStringLiteral("1001")});
    // Equal amounts in the four years give 200,00 for this group. Added to the default expense,
    // the grand total must read 150, 250, 350 and 450, together 1.200,00, which proves that it
    // sums the groups and not the subtotals on top of them.
    despesa({.acao = QStringLiteral("0001"), .valores = {"50.00", "50.00", "50.00", "50.00"}});
    TQr_Rel_Despesa_Acao_AnexoI anexo;
    anexo.setRows(PrepararDespesaPPA(banco(), kRelDespesaAcaoPPA));
    const QString t = comoTexto(anexo);
    // Label and amounts stand in one string, so a right amount printed beside the wrong label does
    // not pass.
    for (const char* esperado :
         {"Anexo I - Demostrativo da Despesa por Ação PPA - Periodo: 2022 a 2025", "Projetos", "CONSTRUCAO DE ESCOLA",
          "Operações Especiais", "AMORTIZACAO DA DIVIDA", "Sub Total R$ 100,00 200,00 300,00 400,00 1.000,00",
          "Sub Total R$ 50,00 50,00 50,00 50,00 200,00", "Total Geral R$ 150,00 250,00 350,00 450,00 1.200,00",
          "Sistema de Planejamento do Plano Plurianual"})
        EXPECT_TRUE(contemTexto(t, QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // There is no expense on an activity here, and a kind without rows must not print its heading.
    EXPECT_FALSE(contemTexto(t, QStringLiteral("Atividades")));
}

// The three expenses belong to programme 0002 and differ in action, so its totals have to add over
// actions. Targets in the second year are 1 + 2 + 3 = 6 and in the others 3, together 15,00; the
// amounts are three times the default, together 3.000,00.
TEST_F(EmissaoPPA, ProgrammeAnnexSumsPhysicalTargetsAndAmounts)
{
    registro(QStringLiteral("insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                            "INDICE_APURACAO, INDICE_DESEJADO) values (1, '0002', 'TAXA DE ATENDIMENTO', 'PERCENTUAL', "
                            "40, 80)"));
    registro(QStringLiteral("insert into TBOBJETIVO_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO) values (1, '0002', "
                            "'AMPLIAR O ATENDIMENTO')"));
    acao("1001", "P", "CONSTRUCAO");
    acao("2003", "A", "MANUTENCAO FROTA");
    despesa({.metas = {"1", "1", "1", "1"}});
    despesa({.acao = QStringLiteral("1001"), .metas = {"1", "2", "1", "1"}});
    despesa({.acao = QStringLiteral("2003"), .metas = {"1", "3", "1", "1"}});
    // The title comes from the answer "1" and the rows from the number 1 below; they are two
    // separate inputs, and a caller has to keep them in step.
    TQr_Rel_Programa_Finalistico anexo(tipoProgramaPPA(QStringLiteral("1")).titulo);
    anexo.setRows(consultaProgramasPPA(banco(), 1));
    // Indicator and objective texts are not part of the rows. They are handed over separately and
    // must be in place before the layout is prepared.
    anexo.indicadores = textosIndicadoresPPA(banco());
    anexo.objetivos = textosObjetivosPPA(banco());
    const QString t = comoTexto(anexo);
    for (const char* esperado :
         {"Anexo II - Progamas (Apoio) - Periodo: 2022 a 2025", "Programa: 0002", "Tipo: 1 - Apoio",
          "TAXA DE ATENDIMENTO", "Índice de Desejado : 80,00 %", "AMPLIAR O ATENDIMENTO", "Projeto: 1001-CONSTRUCAO",
          "Atividade: 2003-MANUTENCAO FROTA", "Meta Física R$ 3,00 6,00 3,00 3,00 15,00",
          "Valores R$ 300,00 600,00 900,00 1.200,00 3.000,00", "Total Programa R$"})
        EXPECT_TRUE(contemTexto(t, QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    // Another type leaves the programme out.
    EXPECT_EQ(consultaProgramasPPA(banco(), 2)->rowCount(), 0);
    // Type 0 means no filter by type, so the three expense rows come back.
    EXPECT_EQ(consultaProgramasPPA(banco(), 0)->rowCount(), 3);
}

// The constructor takes the position of the year within the plan, not the year itself: "3" picks
// the third amount. Organ 02001 therefore shows 300,00 and organ 03001 shows 33,00, a figure that
// appears in no other year of that row.
TEST_F(EmissaoPPA, QddByActionPrintsThePlanYearOfTheLoa)
{
    despesa({});
    despesa({.orgao = QStringLiteral("03001"), .valores = {"1.00", "2.00", "33.00", "4.00"}});
    TQr_Rel_QDD_Acao qdd(QStringLiteral("3"));
    qdd.setRows(consultaDespesaPPA(banco(), true));
    // Its pages carry the date of the print.
    qdd.frame.relogio = [] { return QDateTime(QDate(2021, 3, 9), QTime(10, 15)); };
    const QString t = comoTexto(qdd);
    for (const char* esperado :
         {"Quadro de Detalhamento de Despesa Por Ação", "09/03/2021",
          "Unidade Orçamentária: 02001 - SECRETARIA DE ADMINISTRACAO", "04.122.0002.2001", "MANUTENCAO", "300,00",
          "Total por Órgão R$ 300,00", "CAMARA MUNICIPAL", "33,00", "Total por Órgão R$ 33,00", "________________"})
        EXPECT_TRUE(contemTexto(t, QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();

    // Position 9 matches none of the four years. The report still prints its organs, with totals
    // of zero in place of an error.
    TQr_Rel_QDD_Acao semPeriodo(QStringLiteral("9"));
    semPeriodo.setRows(consultaDespesaPPA(banco(), true));
    EXPECT_TRUE(contemTexto(comoTexto(semPeriodo), QStringLiteral("Total por Órgão R$ 0,00")));
}

// An axis reaches its expenses through macro-objective and programme, so the links 1 to 12 to 0002
// and 2 to 13 to 0003 must exist before anything can be summed.
TEST_F(EmissaoPPA, IntegrationAxesSumTheirProgrammesAndAnEmptyAxisPrintsZeros)
{
    registro(QStringLiteral("insert into TBEIXO_INTEGRACAO (CODIGO, DESCRICAO, OBJETIVO) values (1, 'SOCIAL', "
                            "'INCLUIR')"));
    registro(QStringLiteral("insert into TBEIXO_INTEGRACAO (CODIGO, DESCRICAO, OBJETIVO) values (2, 'URBANO', "
                            "'CRESCER')"));
    registro(QStringLiteral("insert into TBMACROOBJETIVO (CODIGO, DESCRICAO, EIXO_INTEGRACAO) values (12, 'M', 1)"));
    registro(QStringLiteral("insert into TBMACROOBJETIVO (CODIGO, DESCRICAO, EIXO_INTEGRACAO) values (13, 'N', 2)"));
    programa("0002", 1, 12);
    programa("0003", 1, 13);
    acao("1001", "P", "CONSTRUCAO");
    despesa({});
    despesa({.acao = QStringLiteral("1001")});
    // The second axis has an expense whose four amounts are NULL. It must print as 0,00 in the
    // year columns and in the total, neither blank nor left out. The first axis has two default
    // expenses, giving 200, 400, 600 and 800, together 2.000,00.
    despesa({.programa = QStringLiteral("0003"), .valores = {nullptr, nullptr, nullptr, nullptr}});
    TQr_Rel_Resumo_Eixo_Estrategico eixos(QStringLiteral("Anexo - Eixos de Integração do PPA "));
    eixos.setRows(consultaEixosPPA(banco()));
    const QString t = comoTexto(eixos);
    for (const char* esperado :
         {"Anexo - Eixos de Integração do PPA - Periodo: 2022 a 2025", "SOCIAL", "Objetivo: INCLUIR",
          "200,00 400,00 600,00 800,00 2.000,00", "URBANO", "0,00 0,00 0,00 0,00 0,00", "Total Geral R$"})
        EXPECT_TRUE(contemTexto(t, QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(EmissaoPPA, MacroObjectiveAndFunctionAnnexesPrintTheirRegistryOrTheError)
{
    despesa({}); // programme 0002 has no macro-objective
    struct Caso {
        std::unique_ptr<report::Report> layout;
        QString rel;
        const char* esperado;
    };
    // A plain array because unique_ptr cannot be copied, which an initializer list would require;
    // the loop below takes references for the same reason. The first two layouts group by
    // macro-objective, which programme 0002 lacks, so they are expected to print their error line,
    // while the other three print registry descriptions.
    Caso casos[] = {
        {std::make_unique<TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII>(), kRelProgramasMacroobjetivoPPA,
         "**** ERRO: Relacione o PROGRAMA com o MACROOBJETIVO das seguintes AÇÕES... ****"},
        {std::make_unique<TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV>(), kRelMacroobjetivosPPA,
         "**** ERRO: Relacione os PROGRAMAS com os MACROOBJETIVOS ... ****"},
        {std::make_unique<TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV>(), kRelFuncaoSubfuncaoPPA,
         "122 ADMINISTRACAO GERAL 100,00 200,00 300,00 400,00 1.000,00 Total da Função R$"},
        {std::make_unique<TQr_Rel_Despesa_Funcao_Anexo>(), kRelFuncaoPPA, "04 ADMINISTRACAO 100,00"},
        {std::make_unique<TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI>(), kRelFuncionalProgramaticaPPA,
         "ADMINISTRACAO GERAL"},
    };
    for (Caso& c : casos) {
        // Work rows and layout have to belong to the same report, as the same column can hold
        // different things from one report to the next.
        c.layout->setRows(PrepararDespesaPPA(banco(), c.rel));
        const QString t = comoTexto(*c.layout);
        EXPECT_TRUE(contemTexto(t, QString::fromUtf8(c.esperado))) << c.esperado << "\n" << t.toStdString();
        EXPECT_TRUE(contemTexto(t, QStringLiteral("Periodo: 2022 a 2025"))) << t.toStdString();
    }
}

// Needs no database: it covers the list of reports, the order of delivery and the reading of the
// programme type. A QSet has no order of its own, so the sequence comes from ordemEmissaoPPA
// alone.
TEST(ListaPPA, MarcarTakesTheMandatoryReportsAndTheComplementaryListingGoesOutAfterAnexoIV)
{
    ASSERT_EQ(relatoriosPPA().size(), 11u);
    QList<int> ordem;
    for (const RelatorioPPA* r : ordemEmissaoPPA(relatoriosMarcarPPA()))
        ordem << r->numero;
    EXPECT_EQ(ordem, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ordem.clear();
    // Number 10 is moved up behind 5 while 11 keeps its place at the end. Number 42 is not in the
    // list and is passed over without an error.
    for (const RelatorioPPA* r : ordemEmissaoPPA(relatoriosMarcarPPA() + QSet<int>{10, 11, 42}))
        ordem << r->numero;
    EXPECT_EQ(ordem, (QList<int>{1, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11}));

    struct Caso {
        const char* resposta;
        int tipo;
        const char* titulo;
    };
    // Anything that is not a known type falls back to type 0 and the title naming the three types,
    // whether it is out of range ("7"), not a number ("abc") or empty.
    for (const Caso& c : {Caso{"1", 1, "Anexo II - Progamas (Apoio)"}, Caso{"3", 3, "Anexo II - Progamas (Especial)"},
                          Caso{"0", 0, "Anexo II - Progamas (Apoio/Finalístico/Especial)"},
                          Caso{"7", 0, "Anexo II - Progamas (Apoio/Finalístico/Especial)"},
                          Caso{"abc", 0, "Anexo II - Progamas (Apoio/Finalístico/Especial)"},
                          Caso{"", 0, "Anexo II - Progamas (Apoio/Finalístico/Especial)"}}) {
        const TipoProgramaPPA t = tipoProgramaPPA(QString::fromLatin1(c.resposta));
        EXPECT_EQ(t.tipo, c.tipo) << c.resposta;
        EXPECT_EQ(t.titulo, QString::fromUtf8(c.titulo)) << c.resposta;
    }
}

TEST_F(EmissaoPPA, RunHandsOutTheTickedReportsInOrderWithEmptyPagesUnderTheirTitles)
{
    // Rows another run left in the shared work tables stay as they were.
    registro(QStringLiteral("insert into TBDESPFOR (REL, CODIGO, VALOR1PPA) values ('003', '0000990000', 5)"));
    registro(QStringLiteral("insert into TBRECFOR (CODIGO, VALORMES) values ('1000000000', 7)"));
    despesa({});

    ScriptedInteraction s;
    // The answer is queued before the run starts, because the run asks for the programme type
    // while it is working.
    s.type(QStringLiteral("x")); // programme type: not 1, 2 or 3
    PedidoEmissaoPPA pedido = pedidoPPA(relatoriosMarcarPPA() + QSet<int>{10});
    QList<int> ordem;
    QMap<int, QString> textos;
    // The text is taken inside the callback, as the report is lent by reference for that call.
    emitirRelatoriosPPA(banco(), pedido, [&](const RelatorioPPA& r, report::Report& rel) {
        ordem << r.numero;
        textos[r.numero] = comoTexto(rel);
    });
    EXPECT_EQ(ordem, (QList<int>{1, 2, 3, 4, 5, 10, 6, 7, 8, 9}));
    // Reports are unticked as they are delivered, so a complete run leaves the selection empty.
    EXPECT_TRUE(pedido.marcados.isEmpty());
    EXPECT_EQ(s.prompts(), QStringList{kPromptTipoPrograma});

    // No revenue and no axis: the empty-report page under the report's own title.
    EXPECT_TRUE(contemTexto(textos[1], QStringLiteral("SEM MOVIMENTO")));
    EXPECT_TRUE(contemTexto(textos[1], QStringLiteral("Anexo I-Demostrativo da Receita PPA Periodo")));
    EXPECT_TRUE(contemTexto(textos[9], QStringLiteral("Anexo - Eixos de Integração do PPA")));
    EXPECT_TRUE(contemTexto(textos[9], QStringLiteral("SEM MOVIMENTO")));
    // The typed "x" counted as type 0, which shows in the title that names the three types.
    EXPECT_TRUE(contemTexto(textos[3], QStringLiteral("Anexo II - Progamas (Apoio/Finalístico/Especial) - Periodo")));
    EXPECT_TRUE(contemTexto(textos[10], QStringLiteral("PPA por Órgão - Programa - Ação")));
    EXPECT_TRUE(contemTexto(textos[10], QStringLiteral("Total do Órgão R$ 100,00 200,00 300,00 400,00 1.000,00")));
    EXPECT_TRUE(contemTexto(textos[8], QStringLiteral("MANUTENCAO")));

    // One row left means both that the run cleared its own work rows and that it spared the one
    // inserted above.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBDESPFOR")).asInt(), 1);
    EXPECT_EQ(banco().value(QStringLiteral("select VALORMES from TBRECFOR")).asCurrency(), dinheiro("7"));
}

// Delivery order is 2, 3, 9, 11 and the callback throws at 9. The exception must reach the caller,
// and the selection must allow the run to be resumed: 2 and 3 are gone, 9 and 11 remain.
TEST_F(EmissaoPPA, AFailedReportStopsTheRunAndStaysTickedWithTheLaterOnes)
{
    ScriptedInteraction s;
    s.type(QStringLiteral("0"));
    PedidoEmissaoPPA pedido = pedidoPPA({2, 3, 9, 11});
    QList<int> progresso;
    // Packs both numbers into one: 14 reads as 1 of 4 done and 24 as 2 of 4. The failed report
    // adds no entry, so progress is told after a delivery and not before it.
    pedido.progresso = [&](int feitos, int total) { progresso << feitos * 10 + total; };
    EXPECT_THROW(emitirRelatoriosPPA(banco(), pedido,
                                     [](const RelatorioPPA& r, report::Report&) {
                                         if (r.numero == 9)
                                             throw std::runtime_error("impressora");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(pedido.marcados, (QSet<int>{9, 11}));
    EXPECT_EQ(progresso, (QList<int>{14, 24}));
}

TEST_F(EmissaoPPA, AnEmptyProgrammeSelectionPrintsTheEmptyPageUnderTheTypeTitle)
{
    despesa({}); // programme 0002 is of type 1
    ScriptedInteraction s;
    // Type 2 is valid but no programme with an expense has it. The page without movement must
    // still carry the title of the type asked for.
    s.type(QStringLiteral("2"));
    PedidoEmissaoPPA pedido = pedidoPPA({3});
    QString texto;
    emitirRelatoriosPPA(banco(), pedido, [&](const RelatorioPPA&, report::Report& rel) { texto = comoTexto(rel); });
    EXPECT_TRUE(contemTexto(texto, QStringLiteral("Anexo II - Progamas (Finalístico)"))) << texto.toStdString();
    EXPECT_TRUE(contemTexto(texto, QStringLiteral("SEM MOVIMENTO")));
}

} // namespace

} // namespace tavrin::test
