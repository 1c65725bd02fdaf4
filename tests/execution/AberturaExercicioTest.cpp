// The year opening on the 2021 fixture: the budget checks and their
// replacements, the backup gate, what the opening keeps and deletes, and a
// failure halfway that leaves every table as it was.
#include "MovimentosTeste.h"

#include "db/Query.h"
#include "execution/AberturaExercicio.h"

#include "ScriptedInteraction.h"

#include <QRegularExpression>

namespace tavrin::test {

namespace {

// Loads a year ready to be opened, with rows that must stay beside rows that must go. Tests script
// the operator's answers, run abertura(), and compare the tables through linhas() or retrato().
class Abertura : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // The setup runs several times on one database, and OpeningEntriesAnswer even calls it
        // inside a loop. Without this emptying, the laws, links and reconciliations inserted below
        // would pile up.
        for (const char* t : {"TBRECEITACONTA", "TBESTORNOLIQ", "TBLIQUIDACAO", "TBLEIS", "TBCONCILIACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // Set before any call to abertura(), which takes its context from ContextoRotinas::atual()
        // when it builds the routine.
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().IdUnidadeTrabalho = QStringLiteral("01");
        ctx().PastaPrograma = pasta_->path();
        banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('3190090000', "
                                       "'SALARIO FAMILIA') matching (CODIGO)"));
        // A year carried over from 2020: movements, old budgets, a law of
        // each year, reconciliations, revenue links.
        dotacaoComCodigo(7, "02001", "2002", "300.00");
        // Codes 7 and 3 run against the order of the actions, so renumbering shows: action 2001
        // goes from 3 to 1 and action 2002 from 7 to 2. The two rows with code 9 differ in year,
        // one on each side of the limit for keeping old budgets.
        dotacaoComCodigo(3, "02001", "2001", "100.00");
        dotacaoComCodigo(9, "02001", "2001", "50.00", "001", "2018");
        dotacaoComCodigo(9, "02001", "2001", "40.00", "001", "2017");
        // Gives all rows values the opening has to change or leave in a visible way: VL_SUP must
        // go from 5 to 0 in the rows kept, while VL_LEIATUAL becomes the proposal in 2021 and
        // stays 1 in 2018.
        banco().execute(QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 1, VL_SUP = 5"));
        for (const auto& [ano, proposta] : {std::pair{"2021", "900.00"}, std::pair{"2017", "10.00"}})
            banco().execute(
                QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, "
                               "FONTE, TIPO_LANC, VERSAO_REC) values ('1112500000', :p, 0, :a, '201001', '001', 1, 1)"),
                {{"p", dinheiro(QString::fromLatin1(proposta))}, {"a", QString::fromLatin1(ano)}});
        empenho(1000001, "100.00", "012021");
        // Two cash entries: the one with rd 0 is the opening entry, whose fate depends on the
        // operator's answer, and the one with code 2 is deleted whatever the answer.
        Caixa abertura;
        abertura.rd = 0;
        caixa(abertura);
        Caixa receita;
        receita.codigo = 2;
        caixa(receita);
        // One law on each side of the turn of the year: 1/2020 must go and 2/2021 must stay.
        for (const auto& [numero, data] :
             {std::pair{"1/2020", QDate(2020, 12, 20)}, std::pair{"2/2021", QDate(2021, 1, 5)}})
            banco().execute(QStringLiteral("insert into TBLEIS (NUMERO, DATA, DESCRICAO, DATACAD, OPERADOR) values "
                                           "(:n, :d, 'LEI', :d, '52998224725')"),
                            {{"n", QString::fromLatin1(numero)}, {"d", data}});
        // Both rows carry the same reconciliation date, so it is MMAA, not the date, that decides:
        // 122020 stays and 112020 goes.
        for (const auto& [codigo, mmaa] : {std::pair{1, "122020"}, std::pair{2, "112020"}})
            banco().execute(
                QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, "
                               "VALOR, MMAA, DATACAD, OPERADOR) values (:c, 10, 'C', 'X', '2020-12-31', 1, "
                               ":m, '2020-12-31', '52998224725')"),
                {{"c", codigo}, {"m", QString::fromLatin1(mmaa)}});
        // Links: the year's revenue in 2020 and 2021 (one survives, stamped
        // 2021), a revenue outside the budget (deleted).
        for (const auto& [receita, ano] :
             {std::pair{"1112500000", "2020"}, std::pair{"1112500000", "2021"}, std::pair{"1321000000", "2021"}})
            banco().execute(QStringLiteral("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values "
                                           "(10, :r, :a, '201001')"),
                            {{"r", QString::fromLatin1(receita)}, {"a", QString::fromLatin1(ano)}});
        // The account is tied to the year's revenue and given a description of its own, which the
        // opening is expected to replace with IPTU.
        banco().execute(
            QStringLiteral("update TBPCONTAS set NREC = '1112500000', DESCRICAO = 'CONTA' where CODIGO = 20"));
        // A value other than zero, so that a test can tell a generator that was reset (0) from one
        // left alone (50).
        banco().executeRaw(QStringLiteral("ALTER SEQUENCE GEN_SEQ_CAIXA RESTART WITH 50"));
    }

    AberturaExercicio abertura(ResultadoBackup resultado = ResultadoBackup::Realizado)
    {
        AberturaExercicio a(banco(), ContextoRotinas::atual());
        a.backup = [this, resultado](const QString& arquivo) {
            arquivoBackup = arquivo;
            return resultado;
        };
        return a;
    }
    // Turns each row into one text with its columns joined by a bar, as in
    // 2021|2001|1|100.00|0.00. Rows come in the order the query gives, so a select of several rows
    // needs its own order by.
    static QStringList linhas(const QString& sql)
    {
        db::Query q(banco());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList l;
            for (std::size_t i = 0; i < q.columns().size(); ++i)
                l << q.field(int(i)).asString();
            out << l.join(u'|');
        }
        return out;
    }
    // A picture of what the opening touches, to compare before and after.
    static QStringList retrato()
    {
        // Joins the rows of all the queries into one list, so a single comparison covers eight
        // tables. NDESP, SUBFUNCAO and FONTE are not among the columns: a replacement made by the
        // checks does not show here and needs its own query.
        QStringList r;
        for (const char* sql :
             {"select ANOLOA, ACAO, SEQUENCIA, VL_LEIATUAL, VL_SUP from TBLOADESPESAS order by ANOLOA, ACAO",
              "select ANOLOA, VL_LEIATUAL from TBLOARECEITA order by ANOLOA",
              "select CODIGO, RD from TBCAIXA order by 1", "select NEMP from TBEMPENHO",
              "select NUMERO from TBLEIS order by 1", "select CODIGO from TBCONCILIACAO order by 1",
              "select CONTA, RECEITA, ANO from TBRECEITACONTA order by 2, 3",
              "select CODIGO, COD_EXERCANT from TBPCONTAS order by 1"})
            r << linhas(QString::fromLatin1(sql));
        return r;
    }
    // An increment of 0 reads the generator without moving it.
    static std::int64_t geradorCaixa()
    {
        return banco().value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE")).asInteger();
    }

    // Stays empty until the routine asks for a backup, so an empty value shows that it stopped
    // before that point.
    QString arquivoBackup;
};

TEST_F(Abertura, RefusedReplacementOrRunningBackupChangesNothing)
{
    banco().execute(QStringLiteral("update TBLOADESPESAS set NDESP = '3190090000' where ACAO = '2002'"));
    const QStringList antes = retrato();
    {
        ScriptedInteraction ui;
        // The operator refuses the replacement. The element's message is shown first, then a
        // closing one that repeats it and asks for the changes to be made by hand, and the routine
        // ends before the backup.
        ui.no();
        EXPECT_FALSE(abertura().executar());
        ASSERT_EQ(ui.messages().size(), 2);
        EXPECT_EQ(ui.messages()[0], kMsgElemento09);
        EXPECT_EQ(ui.questions(), QStringList{kPerguntaElemento09});
        EXPECT_TRUE(ui.messages()[1].startsWith(kMsgElemento09 + "."));
        EXPECT_TRUE(ui.messages()[1].endsWith(kMsgFacaAlteracoes));
        EXPECT_TRUE(arquivoBackup.isEmpty());
    }
    EXPECT_EQ(retrato(), antes);

    // Accepting replaces the element; a backup already running stops before any other change.
    ScriptedInteraction ui;
    // One yes more than a run with nothing to replace: the first accepts the new element, the
    // others go on with the opening, and the typed S would delete the opening entries.
    ui.yes().yes().yes().type("S");
    EXPECT_FALSE(abertura(ResultadoBackup::OutroEmAndamento).executar());
    EXPECT_EQ(ui.messages().last(), kMsgOutroBackup);
    // The pattern is anchored at its end alone, so the folder in front of Backup is left open.
    // Date and time are matched by their digits, since they depend on when the test runs.
    EXPECT_TRUE(arquivoBackup.contains(QRegularExpression(
        "Backup/VUSK01/VUSK01-2021-IMPORT_Gerado_no_Dia_\\d\\d\\.\\d\\d\\.\\d{4}_as_\\d\\d\\.\\d\\d\\.\\d\\d-"
        "GeradoPeloSistema\\.zip$")))
        << arquivoBackup.toStdString();
    // The accepted replacement stays in the table although the opening itself stopped: it is done
    // before the backup and is not undone with it.
    EXPECT_EQ(linhas("select count(*) from TBLOADESPESAS where NDESP = '3190050000'"), QStringList{"1"});
    banco().execute(QStringLiteral("update TBLOADESPESAS set NDESP = '3390300000' where ACAO = '2002'"));
    EXPECT_EQ(retrato(), antes);
}

TEST_F(Abertura, OpeningKeepsTheNewYearAndEmptiesTheOld)
{
    ScriptedInteraction ui;
    // Two confirmations and then an empty answer to the question about the opening entries, which
    // counts as a no.
    ui.yes().yes().type("");
    ASSERT_TRUE(abertura().executar());
    EXPECT_EQ(ui.shown().back().caption, kCaptionMelok);
    EXPECT_EQ(ui.messages().last(), kMsgAberturaRealizada);
    // Reduced codes in key order, law = proposal for the year; execution
    // columns zeroed everywhere; 2018 (year - 3) stays, 2017 goes.
    EXPECT_EQ(linhas("select ANOLOA, ACAO, SEQUENCIA, VL_LEIATUAL, VL_SUP from TBLOADESPESAS order by ANOLOA, ACAO"),
              (QStringList{"2018|2001|9|1.00|0.00", "2021|2001|1|100.00|0.00", "2021|2002|2|300.00|0.00"}));
    EXPECT_EQ(linhas("select ANOLOA, VL_LEIATUAL from TBLOARECEITA"), QStringList{"2021|900.00"});
    // The empty answer keeps the opening entries and the generator.
    EXPECT_EQ(linhas("select CODIGO, RD from TBCAIXA"), QStringList{"1|0"});
    EXPECT_EQ(geradorCaixa(), 50);
    EXPECT_EQ(linhas("select count(*) from TBEMPENHO"), QStringList{"0"});
    EXPECT_EQ(linhas("select NUMERO from TBLEIS"), QStringList{"2/2021"});
    // The month just before the new year is kept and the earlier one deleted.
    EXPECT_EQ(linhas("select MMAA from TBCONCILIACAO"), QStringList{"122020"});
    EXPECT_EQ(linhas("select CONTA, RECEITA, ANO from TBRECEITACONTA"), QStringList{"10|1112500000|2021"});
    // After the opening no account may hold a COD_EXERCANT different from its own CODIGO.
    EXPECT_EQ(linhas("select count(*) from TBPCONTAS where COD_EXERCANT <> CODIGO"), QStringList{"0"});
    EXPECT_EQ(linhas("select DESCRICAO from TBPCONTAS where CODIGO = 20"), QStringList{"IPTU"});
}

TEST_F(Abertura, OldSubfunctionsReplacedAndRevenueWithoutSourceListed)
{
    banco().execute(QStringLiteral("update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('601', 'ANTIGA') "
                                   "matching (CODIGO)"));
    banco().execute(QStringLiteral("update TBLOADESPESAS set SUBFUNCAO = '601' where ACAO = '2002'"));
    banco().execute(QStringLiteral("update TBLOARECEITA set FONTE = '--' where ANOLOA = '2021'"));
    ScriptedInteraction ui;
    // One answer is enough: it accepts the new subfunctions, and the revenue without a source then
    // stops the routine before its other questions.
    ui.yes();
    EXPECT_FALSE(abertura().executar());
    EXPECT_EQ(ui.questions(), QStringList{kPerguntaSubfuncoes});
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSubfuncoes, kMsgReceitaSemFonte + "\r\r" + kMsgFacaAlteracoes}));
    EXPECT_EQ(linhas("select SUBFUNCAO from TBLOADESPESAS where ACAO = '2002'"), QStringList{"608"});
    // Replacing 601 by 608 in the budget also leaves both new codes in the table of subfunctions
    // with their descriptions.
    EXPECT_EQ(linhas("select CODIGO, DESCR from TBSUBFUNCAO where CODIGO in ('608', '609') order by 1"),
              (QStringList{"608|PROMOÇÃO DA PRODUÇÃO AGROPECUÁRIA", "609|DEFESA AGROPECUÁRIA"}));
    EXPECT_TRUE(arquivoBackup.isEmpty());
}

TEST_F(Abertura, OpeningEntriesAnswer)
{
    const struct {
        const char* resposta;
        bool apagadas;
    } casos[] = {{"s", true}, {"S", true}, {"N", false}, {"x", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        // The previous case has already opened the year and emptied its tables, so the starting
        // data is loaded again for each answer.
        SetUp();
        ScriptedInteraction ui;
        ui.yes().yes().type(QString::fromLatin1(c.resposta));
        ASSERT_TRUE(abertura().executar());
        EXPECT_EQ(linhas("select count(*) from TBCAIXA").value(0), c.apagadas ? "0" : "1");
        // The generator follows the entries: with s or S it goes back to 0, and with any other
        // text entry 1 stays and so does the 50.
        EXPECT_EQ(geradorCaixa(), c.apagadas ? 0 : 50);
        // The answers N and x leave entry 1 in place, and the next SetUp inserts it again.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
    }
}

TEST_F(Abertura, FailureHalfwayKeepsEverything)
{
    // Taken once for all three failures, so a change left by one of them would also show in the
    // next.
    const QStringList antes = retrato();
    // 18: the revenue links are never emptied by a failing stamp.
    for (int falha : {7, 15, 18}) {
        SCOPED_TRACE(falha);
        ScriptedInteraction ui;
        // S is the answer that deletes most, as it adds the opening entries and the generator to
        // what the failure must leave alone.
        ui.yes().yes().type("S");
        AberturaExercicio a = abertura();
        // The hook receives the number of the step just done and throws at the chosen one. The
        // routine has to catch the exception, return false and show its text after its own
        // message.
        a.depoisDoPasso = [falha](int passo) {
            if (passo == falha)
                throw std::runtime_error("falha simulada");
        };
        EXPECT_FALSE(a.executar());
        EXPECT_EQ(ui.messages().last(), kMsgErroAbertura + "falha simulada");
        EXPECT_EQ(retrato(), antes);
        // The generator is not a table row, so retrato() cannot see it and it is checked apart.
        EXPECT_EQ(geradorCaixa(), 50);
    }
}

} // namespace

} // namespace tavrin::test
