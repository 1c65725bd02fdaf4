// The routines tab on the 2021 fixture: commitment renumbering (start
// checks, date order, dependent rows, a failure between the passes, a save
// in progress), the liquidation fit from the payments, and the
// revenue-account link.
#include "MovimentosTeste.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Empenho.h"
#include "execution/RotinasDiversas.h"

#include "ScriptedInteraction.h"

namespace tavrin::test {

namespace {

// Fixture shared by the tests below. The static helpers write rows straight through banco(), so a
// test can set up months, parcels and reversals in whatever combination it needs, and linhas reads
// the result back as text.
class Rotinas : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // These tables are emptied here, ahead of the base SetUp, with reversals going before the
        // liquidations they refer to through LIQUIDACAO.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBRECEITACONTA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // February 2021 is the working month for the whole fixture: rows dated in January count as
        // earlier and keep their numbers, while February and later ones are open to renumbering.
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().IdUnidadeTrabalho = QStringLiteral("01");
        ctx().PastaPrograma = pasta_->path();
    }

    // Each call builds a fresh object from the context as it stands at that moment. The backup
    // step is replaced by one that reports success at once, so a run goes on without making a
    // copy. Tests that need a hook or a shorter lock wait keep the returned object and set it
    // there.
    RotinasDiversas rotinas()
    {
        RotinasDiversas r(banco(), ContextoRotinas::atual());
        r.backup = [](const QString&) { return ResultadoBackup::Realizado; };
        return r;
    }
    // The inserting helper receives only month and year, so the exact day is written by a second
    // statement. The day matters because renumbering sorts by DATA.
    static void empenhoEm(int nemp, const QDate& data, const QString& valor = QStringLiteral("1000.00"),
                          const QString& ndesp = QStringLiteral("3390300000"))
    {
        empenho(nemp, valor, data.toString(QStringLiteral("MMyyyy")), ndesp);
        banco().execute(QStringLiteral("update TBEMPENHO set DATA = :d where NEMP = :n"), {{"d", data}, {"n", nemp}});
    }
    // DATA is fixed at 2021-02-01 whatever mmaa says, so even a row of 012021 reads back as
    // 01/02/2021. An empty grupo is stored as null, which is what the "GRUPOFOLHA is null" filter
    // in the fit test relies on.
    static void liquidacao(int codigo, int nemp, int parcela, const QString& valor, const QString& mmaa,
                           const QString& grupo = {}, int tipoNf = 1)
    {
        banco().execute(
            QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                           "DATACAD, OPERADOR, GRUPOFOLHA, TIPO_NF, CHAVE_NFE) values (:c, :e, :p, '2021', "
                           "'2021-02-01', :v, '02001', :m, '2021-02-01', '52998224725', :g, :t, 'CHAVE')"),
            {{"c", codigo},
             {"e", nemp},
             {"p", parcela},
             {"v", dinheiro(valor)},
             {"m", mmaa},
             {"g", grupo.isEmpty() ? db::Value() : db::Value(grupo)},
             {"t", tipoNf}});
    }
    static void estornoLiquidacao(int codigo, int nemp, int parcela, int liquidacao)
    {
        banco().execute(
            QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, MMAA, "
                           "MOTIVO, DATACAD, OPERADOR) values (:c, :e, '02001', :l, :p, '2021-02-11', 10, '022021', "
                           "'MOTIVO', '2021-02-11', '52998224725')"),
            {{"c", codigo}, {"e", nemp}, {"l", liquidacao}, {"p", parcela}});
    }
    // The same amount goes into vlEmp and valor. Parcel and invoice number are set afterwards by
    // CODIGO, so each payment in a test needs its own code. Invoice 77 is the value that later
    // shows up in a rebuilt liquidation.
    static void pagamento(int codigo, int nemp, int parcela, const QString& valor, int tpLancamento = 1)
    {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = 2;
        cx.tpLancamento = tpLancamento;
        cx.nemp = nemp;
        cx.vlEmp = cx.valor = valor;
        cx.mmaa = QStringLiteral("022021");
        cx.data = QDate(2021, 2, 20);
        caixa(cx);
        banco().execute(QStringLiteral("update TBCAIXA set PARCELA = :p, NUMERONF = '77' where CODIGO = :c"),
                        {{"p", parcela}, {"c", codigo}});
    }
    // Turns each row into one string with its columns joined by a bar; a null column becomes empty
    // text, as in "1000001|". Queries returning several rows need an order by for the comparison
    // to be stable.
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
};

TEST_F(Rotinas, StartNumberMustFollowEarlierMonthsAndStayInTheBlock)
{
    empenhoEm(1000005, QDate(2021, 1, 10));
    empenhoEm(1000006, QDate(2021, 2, 10));
    empenhoEm(1000007, QDate(2021, 2, 11));
    // The January commitment 1000005 is the floor and the start must be above it, so 1000005
    // itself is refused, and text that is no number gets the same message. 1999999 lies inside the
    // block, but two February commitments need two numbers and the second would be 2000000.
    const struct {
        const char* inicio;
        QString mensagem;
    } casos[] = {
        {"1000005", kMsgInicioEmpenho + "1000005"},
        {"12A", kMsgInicioEmpenho + "1000005"},
        {"999999999", kMsgFaixaEsgotada},
        {"1999999", kMsgFaixaEsgotada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        ScriptedInteraction ui;
        EXPECT_FALSE(rotinas().renumerar(QString::fromLatin1(c.inicio)));
        EXPECT_EQ(ui.messages(), QStringList{c.mensagem});
        // A bad start is turned down before the user is asked to confirm anything.
        EXPECT_TRUE(ui.questions().isEmpty());
    }
    // With no earlier commitment the block's own start is the floor.
    banco().execute(QStringLiteral("delete from TBEMPENHO where NEMP = 1000005"));
    ScriptedInteraction ui;
    EXPECT_FALSE(rotinas().renumerar("5"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgInicioEmpenho + "1000000"});
    ui.clear();
    ui.yes();
    // The highest start that still fits two commitments: they take 1999998 and 1999999.
    EXPECT_TRUE(rotinas().renumerar("1999998"));
    EXPECT_EQ(linhas("select NEMP from TBEMPENHO order by NEMP"), (QStringList{"1999998", "1999999"}));
}

TEST_F(Rotinas, RenumberingFollowsDatesAndCarriesEveryDependentRow)
{
    empenhoEm(1000001, QDate(2021, 1, 10));
    empenhoEm(1000010, QDate(2021, 2, 10));
    // Dated before 1000010 although numbered after it, so it must receive the first new number,
    // 1000100.
    empenhoEm(1000011, QDate(2021, 2, 5));
    empenhoEm(1000012, QDate(2021, 2, 10));
    empenhoEm(1000013, QDate(2021, 3, 1));
    liquidacao(1, 1000010, 1, "100.00", "022021");
    estornoLiquidacao(1, 1000010, 1, 1);
    anulacao(1, 1000012, "50.00", "022021");
    pagamento(1, 1000010, 1, "90.00");
    pagamento(2, 1000001, 1, "10.00");
    // The helper always writes 022021; this payment belongs to the January commitment and has to
    // stay in January, where neither its number nor its empty DOC may change.
    banco().execute(QStringLiteral("update TBCAIXA set MMAA = '012021' where CODIGO = 2"));

    ScriptedInteraction ui;
    ui.yes();
    ASSERT_TRUE(rotinas().renumerar("1000100"));
    EXPECT_EQ(ui.questions(), QStringList{kPerguntaRenumeracao});
    EXPECT_EQ(ui.messages(), QStringList{kMsgProcedimentoConcluidoSucesso});
    // Same date: the old order holds (1000010 before 1000012).
    EXPECT_EQ(linhas("select NEMP, DATA from TBEMPENHO order by NEMP"),
              (QStringList{"1000001|10/01/2021", "1000100|05/02/2021", "1000101|10/02/2021", "1000102|10/02/2021",
                           "1000103|01/03/2021"}));
    EXPECT_EQ(linhas("select EMPENHO from TBLIQUIDACAO"), QStringList{"1000101"});
    EXPECT_EQ(linhas("select EMPENHO from TBESTORNOLIQ"), QStringList{"1000101"});
    EXPECT_EQ(linhas("select EMPENHO from TBESTORNOEMP"), QStringList{"1000102"});
    // DOC is rewritten along with the number, as commitment and parcel: 1000101 and parcel 1 give
    // "NE: 1000101-1".
    EXPECT_EQ(linhas("select NEMP, DOC from TBCAIXA order by CODIGO"),
              (QStringList{"1000101|NE: 1000101-1", "1000001|"}));
}

TEST_F(Rotinas, RenumberingFailureOrSaveInProgressKeepsTheOldNumbers)
{
    empenhoEm(1000010, QDate(2021, 2, 10));
    empenhoEm(1000011, QDate(2021, 2, 5));
    liquidacao(1, 1000010, 1, "100.00", "022021");
    dotacao("1000.00");
    // Commitments and liquidations are captured together, so a run that restored one table but not
    // the other would also be noticed.
    const QStringList antes =
        linhas("select NEMP from TBEMPENHO order by NEMP") + linhas("select EMPENHO from TBLIQUIDACAO");
    {
        ScriptedInteraction ui;
        ui.yes();
        RotinasDiversas r = rotinas();
        // Thrown once the first pass has done its work, so the old numbers can only reappear if
        // that work is undone. The exception must not leave renumerar: the caller sees false and
        // the error message.
        r.entrePassadas = [] { throw std::runtime_error("falha simulada"); };
        EXPECT_FALSE(r.renumerar("1000100"));
        EXPECT_EQ(ui.messages(), QStringList{kMsgErroRenumeracao});
    }
    EXPECT_EQ(linhas("select NEMP from TBEMPENHO order by NEMP") + linhas("select EMPENHO from TBLIQUIDACAO"), antes);

    // Another workstation saving a commitment holds its appropriation.
    db::Database outra;
    outra.connect(caminhoBanco());
    // The row lock lasts as long as this transaction, so it has to stay open until renumerar has
    // returned.
    db::Transaction t(outra);
    db::Query trava(outra, &t);
    trava.setSql(QStringLiteral("select ANOLOA from TBLOADESPESAS where ANOLOA = '2021' with lock"));
    trava.open();
    ScriptedInteraction ui;
    ui.yes();
    RotinasDiversas r = rotinas();
    // Keeps the wait for the held row down to one second before the run gives up.
    r.esperaTravaSegundos = 1;
    EXPECT_FALSE(r.renumerar("1000100"));
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroRenumeracao});
    t.rollback();
    EXPECT_EQ(linhas("select NEMP from TBEMPENHO order by NEMP") + linhas("select EMPENHO from TBLIQUIDACAO"), antes);
}

TEST_F(Rotinas, NoCommitmentIsSavedWhileTheRenumberingRuns)
{
    empenhoEm(1000010, QDate(2021, 2, 10));
    dotacao("1000.00");
    db::Database outra;
    outra.connect(caminhoBanco());
    bool travada = false;
    ScriptedInteraction ui;
    ui.yes();
    RotinasDiversas r = rotinas();
    // A commitment save starts by holding its appropriation: here it cannot.
    r.entrePassadas = [&] {
        // The error is caught inside the hook because an exception escaping from it would make the
        // renumbering itself fail. Any other database error leaves travada false, and so does a
        // hook that never runs; the check after the run catches both.
        try {
            outra.atomically(
                [&](db::Transaction& t) {
                    db::Query q(outra, &t);
                    q.setSql(QStringLiteral("select ANOLOA from TBLOADESPESAS where ANOLOA = '2021' with lock"));
                    q.open();
                },
                db::TransactionOptions::waitAtMost(1));
        } catch (const db::DbError& e) {
            travada = e.isLockTimeout() || e.isRowChanged();
        }
    };
    ASSERT_TRUE(r.renumerar("1000100"));
    EXPECT_TRUE(travada);
    EXPECT_EQ(linhas("select NEMP from TBEMPENHO"), QStringList{"1000100"});
}

TEST_F(Rotinas, FitRebuildsTheMonthsLiquidationsFromThePayments)
{
    empenhoEm(1000001, QDate(2021, 1, 10), "1000.00");
    empenhoEm(1000002, QDate(2021, 2, 10), "500.00", "3190110000");
    empenhoEm(1000003, QDate(2021, 2, 10), "300.00");
    empenhoEm(1000004, QDate(2021, 2, 10), "300.00");
    liquidacao(1, 1000001, 1, "800.00", "012021");        // earlier month: stays
    liquidacao(2, 1000001, 2, "150.00", "022021", {}, 2); // replaced, keeps its invoice type
    liquidacao(3, 1000003, 1, "300.00", "022021", "01");  // payroll group: stays
    liquidacao(4, 1000004, 1, "100.00", "022021");        // reversed: stays
    estornoLiquidacao(1, 1000004, 1, 4);
    // 1000.00 less the 800.00 liquidated in January leaves 200.00, so the payment of 500.00 is cut
    // to that. The 150.00 of the replaced row does not count against the balance.
    pagamento(1, 1000001, 2, "500.00");   // only 200.00 left of the commitment
    pagamento(2, 1000002, 1, "500.00");   // salaries: no liquidation
    pagamento(3, 1000003, 2, "50.00");    // nothing left: no liquidation
    pagamento(4, 1000004, 1, "20.00");    // parcel 1 still there: refused
    pagamento(5, 1000004, 1, "20.00", 2); // a reversal of payment: not read

    ScriptedInteraction ui;
    ui.yes();
    QStringList memo;
    // One refused parcel makes the whole result false, yet the other payments are still posted, as
    // the rows below show.
    EXPECT_FALSE(rotinas().ajustar(memo));
    EXPECT_EQ(ui.questions(), QStringList{kPerguntaAjusteLiquidacao});
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroProcedimento});
    EXPECT_EQ(memo, QStringList{"Parcela: 1 do Empenho: 1000004 já informada na liquidação"});
    // Row 2 is gone and row 5 stands in its place: next free code, invoice number and date from
    // the payment, type 2 from the row it replaced.
    EXPECT_EQ(linhas("select CODIGO, EMPENHO, PARCELA, VALOR, MMAA, TIPO_NF, NUMERONF, DATA from TBLIQUIDACAO "
                     "order by CODIGO"),
              (QStringList{"1|1000001|1|800.00|012021|1||01/02/2021", "3|1000003|1|300.00|022021|1||01/02/2021",
                           "4|1000004|1|100.00|022021|1||01/02/2021", "5|1000001|2|200.00|022021|2|77|20/02/2021"}));

    // Without the refused payment the same run reports success.
    banco().execute(QStringLiteral("delete from TBCAIXA where NEMP = 1000004"));
    ui.clear();
    ui.yes();
    EXPECT_TRUE(rotinas().ajustar(memo));
    // The list still held the line from the first run, so ajustar must empty it before starting.
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{kMsgProcedimentoConcluidoSucesso});
    // The second run replaces the liquidation made by the first and arrives at the same 200.00 and
    // type 2, so repeating the fit does not add up amounts.
    EXPECT_EQ(linhas("select EMPENHO, VALOR, TIPO_NF from TBLIQUIDACAO where MMAA = '022021' and GRUPOFOLHA is null "
                     "order by CODIGO"),
              (QStringList{"1000004|100.00|1", "1000001|200.00|2"}));
}

TEST_F(Rotinas, RevenueReceivedTwiceInOneAccountMakesOneLink)
{
    for (int codigo : {1, 2}) {
        Caixa cx;
        cx.codigo = codigo;
        caixa(cx);
    }
    Caixa outraConta;
    outraConta.codigo = 3;
    outraConta.codConta = 11;
    caixa(outraConta);
    ScriptedInteraction ui;
    // The result counts links written, not receipts read: three receipts over accounts 10 and 11
    // give 2. The repeat finds both links present, returns 0 and still reports completion.
    EXPECT_EQ(rotinas().relacionarReceitaConta(), 2);
    EXPECT_EQ(rotinas().relacionarReceitaConta(), 0);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgProcedimentoConcluido, kMsgProcedimentoConcluido}));
    EXPECT_EQ(linhas("select CONTA, RECEITA, ANO, UND_GESTORA from TBRECEITACONTA order by CONTA"),
              (QStringList{"10|1112500000|2021|201001", "11|1112500000|2021|201001"}));

    // A link the database refuses: the failure is told, never "concluded",
    // and none of the batch is written.
    banco().execute(QStringLiteral("delete from TBRECEITACONTA"));
    // Refuses account 11 but admits account 10, so the batch holds one good link and one bad one.
    banco().executeRaw(QStringLiteral("alter table TBRECEITACONTA add constraint CHK_TESTE_LINK check (CONTA <> 11)"));
    ui.clear();
    const int n = rotinas().relacionarReceitaConta();
    // Dropped before the checks, with the result kept in n, because emptying the table in SetUp
    // would not remove a constraint.
    banco().executeRaw(QStringLiteral("alter table TBRECEITACONTA drop constraint CHK_TESTE_LINK"));
    EXPECT_EQ(n, -1);
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroProcedimento});
    // Zero rows means the acceptable link for account 10 was undone together with the refused one.
    EXPECT_EQ(linhas("select count(*) from TBRECEITACONTA"), QStringList{"0"});
}

} // namespace

} // namespace tavrin::test
