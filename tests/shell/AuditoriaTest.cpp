// The audit view: the whole competência on opening, a CPF prefix narrowing
// every tab, a commitment number, which date each tab is ranged by, and the
// calculated texts.
#include "shell/Auditoria.h"

#include "AdmTeste.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Year database in which each of the nine tabs has three rows, numbered 7, 8 and 9: four tabs have
// a table of their own and five share TBCAIXA. Rows 7 and 8 fall in March under different
// operators, and 9 falls in April under the first operator again. The expected counts in the tests
// below all follow from this layout.
class AuditoriaTeste : public AdmTeste {
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the context that the rest of the program reads.
        AdmTeste::SetUp();
        db::Database& b = BancoAno();
        b.create(pasta.path() + "ano.fdb");
        // The columns the view reads, as the year database has them.
        b.executeRaw("create table TBFORNEC (CODIGO integer, NOME varchar(80), CPFCNPJ varchar(14))");
        // The inserts into this table name no columns, so they depend on this order; a new column
        // has to be added to them too.
        b.executeRaw("create table TBEMPENHO (NEMP integer, DATA date, FORNECEDOR varchar(14), VALOR numeric(15,2), "
                     "DATACAD date, OPERADOR varchar(11))");
        // One layout for the three tables lets a single insert statement fill them all.
        for (const char* t : {"TBESTORNOEMP", "TBLIQUIDACAO", "TBESTORNOLIQ"})
            b.executeRaw(QString("create table %1 (CODIGO integer, EMPENHO integer, PARCELA integer, DATA date, "
                                 "VALOR numeric(15,2), DATACAD date, OPERADOR varchar(11))")
                             .arg(t));
        b.executeRaw(
            "create table TBCAIXA (CODIGO integer, CHAVE integer, TPLANCAMENTO integer, CODRECEITA varchar(10), "
            "DATAMOV date, VALOR numeric(15,2), RD integer, OE integer, VL_EMP numeric(15,2), "
            "RETENCAO varchar(1), PARCELA integer, NEMP integer, DATACAD date, NEMP_RP integer, "
            "ANO_RP varchar(4), OPERADOR varchar(11), TIPO_LAN_REC integer)");
        // This CPFCNPJ is the FORNECEDOR value of the commitments below, which is how a commitment
        // row gets its supplier name.
        b.execute("insert into TBFORNEC values (1, 'CONSTRUTORA X', '12345678000199')");
        // Two operators, in March and in April.
        for (const auto& [cpf, data, nemp] :
             {std::tuple{kCpfAna, QDate(2021, 3, 10), 7}, std::tuple{kCpfBeto, QDate(2021, 3, 31), 8},
              std::tuple{kCpfAna, QDate(2021, 4, 1), 9}}) {
            // One date serves as both document and registration date, so these rows land in the
            // same month whichever of the two a tab is ranged by.
            const db::Params p = {{"cpf", cpf}, {"data", data}, {"nemp", nemp}};
            b.execute("insert into TBEMPENHO values (:nemp, :data, '12345678000199', 100, :data, :cpf)", p);
            for (const char* t : {"TBESTORNOEMP", "TBLIQUIDACAO", "TBESTORNOLIQ"})
                b.execute(QString("insert into %1 values (:nemp, :nemp, 1, :data, 10, :data, :cpf)").arg(t), p);
            // One treasury row per tab, each with its RD/OE and RP number.
            for (const auto& [rd, oe, rp] : {std::tuple{2, 1, 0}, std::tuple{2, 2, 0}, std::tuple{2, 2, 55},
                                             std::tuple{1, 2, 0}, std::tuple{1, 1, 0}}) {
                // A copy, so that the values added for one treasury row do not pile up in the
                // parameters of the next.
                db::Params q = p;
                q.push_back({"rd", rd});
                q.push_back({"oe", oe});
                // Zero in the list stands for no RP number and is stored as null; only the row
                // with 55 carries one.
                q.push_back({"rp", rp ? db::Value(rp) : db::Value()});
                b.execute(
                    "insert into TBCAIXA (CODIGO, CHAVE, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, OE, VL_EMP, "
                    "RETENCAO, PARCELA, NEMP, DATACAD, NEMP_RP, ANO_RP, OPERADOR, TIPO_LAN_REC) values "
                    "(:nemp, :nemp, 1, '1112000000', :data, 5, :rd, :oe, 5, 'N', 1, :nemp, :data, :rp, '2020', :cpf, "
                    "3)",
                    q);
            }
        }
    }

    // Row counts in the order of tabelas(). Comparing them with QList<int>(9, n) checks the number
    // of tabs as well as the rows in each.
    QList<int> contagens(TDMAuditoria& dm)
    {
        QList<int> n;
        for (db::Dataset* ds : dm.tabelas())
            n << ds->recordCount();
        return n;
    }
};

} // namespace

TEST(Auditoria, LastDayAndWholeMonth)
{
    // The text is month then year: February has 29 days in the leap year 2020 and 28 in 2021.
    EXPECT_EQ(UltimoDia("022020"), 29);
    EXPECT_EQ(UltimoDia("022021"), 28);
    EXPECT_EQ(UltimoDia("122021"), 31);
    const FiltroAuditoria f = FiltroAuditoria::daCompetencia("042021");
    EXPECT_EQ(f.inicio, QDate(2021, 4, 1));
    EXPECT_EQ(f.fim, QDate(2021, 4, 30));
    EXPECT_TRUE(f.cpf.isEmpty());
    EXPECT_EQ(TDMAuditoria::abas().size(), 9);
    EXPECT_EQ(TDMAuditoria::abas().front(), "Empenho");
}

TEST_F(AuditoriaTeste, OpensOnTheWholeCompetenciaAndACpfPrefixNarrowsEveryTab)
{
    TDMAuditoria dm(BancoAno());
    FiltroAuditoria f = FiltroAuditoria::daCompetencia("032021");
    dm.AtualizaGrid(f);
    // The rows of 10 and 31 March count and the one of 1 April does not, so the last day of the
    // month is inside the range.
    EXPECT_EQ(contagens(dm), QList<int>(9, 2));
    EXPECT_EQ(dm.cdsTBEmpenho.value("NOME").asString(), "CONSTRUTORA X");
    EXPECT_EQ(dm.cdsTBEmpenho.value("ACAO").asString(), "inclusão/alteração");
    EXPECT_EQ(dm.cdsTBEmpenho.field("DATA").label(), "Data do Empenho");

    // The prefix fits the operator of rows 7 and 9, but 9 is in April, which leaves one row per
    // tab.
    f.cpf = "5299";
    dm.AtualizaGrid(f);
    EXPECT_EQ(contagens(dm), QList<int>(9, 1));
    // The same filter object is reused, so each call must replace the previous rows rather than
    // add to them.
    f.cpf = "1114";
    dm.AtualizaGrid(f);
    EXPECT_EQ(contagens(dm), QList<int>(9, 1));
    EXPECT_EQ(dm.cdsTBEmpenho.value("NEMP").asInt(), 8);
    f.cpf = "x' or 'x'='x"; // only digits reach the query: none here
    dm.AtualizaGrid(f);
    // A filter left without digits acts as no filter, so both March rows are back in every tab.
    EXPECT_EQ(contagens(dm), QList<int>(9, 2));
}

TEST_F(AuditoriaTeste, NumberAndCalculatedTexts)
{
    TDMAuditoria dm(BancoAno());
    FiltroAuditoria f = FiltroAuditoria::daCompetencia("032021");
    f.numero = "7";
    dm.AtualizaGrid(f);
    // Payments of restos a pagar are filtered by their nemp column too.
    EXPECT_EQ(contagens(dm), QList<int>(9, 1));
    f.numero = "9"; // an April commitment
    dm.AtualizaGrid(f);
    // The number narrows the month and does not replace it: row 9 is dated 1 April, so a March
    // range finds nothing.
    EXPECT_EQ(contagens(dm), QList<int>(9, 0));

    // Back to number 7, so that each tab holds a single row and the values read below can only
    // come from it.
    f = FiltroAuditoria::daCompetencia("032021");
    f.numero = "7";
    dm.AtualizaGrid(f);
    EXPECT_EQ(dm.cdsTBReceitaOrc.value("tpReceita").asString(), "Dedução FUNDEB");
    // The fixture stores TPLANCAMENTO 1, shown as this text; the row with 2 in the next test reads
    // "Estorno".
    EXPECT_EQ(dm.cdsTBReceitaOrc.value("lancamento").asString(), "Pagamento");
    EXPECT_EQ(dm.cdsTBPagamentoRP.value("NEMP_RP").asInt(), 55);
}

TEST_F(AuditoriaTeste, CommitmentsByDocumentDateTreasuryByRegistrationDate)
{
    // A commitment dated in March but registered in April, and a payment the same.
    BancoAno().execute("insert into TBEMPENHO values (20, '2021-03-15', null, 1, '2021-04-02', :c)", {{"c", kCpfAna}});
    // RD 2 and OE 1 without an RP number put this row in the same tab as the first treasury row of
    // the fixture.
    BancoAno().execute("insert into TBCAIXA (CODIGO, CHAVE, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, RETENCAO, NEMP, "
                       "DATACAD, OPERADOR) values (20, 20, 2, '2021-03-15', 1, 2, 1, 'N', 20, '2021-04-02', :c)",
                       {{"c", kCpfAna}});
    TDMAuditoria dm(BancoAno());
    dm.AtualizaGrid(FiltroAuditoria::daCompetencia("032021"));
    // March by document date: rows 7, 8 and 20. Row 20 has a null supplier and still has to be
    // listed.
    EXPECT_EQ(dm.cdsTBEmpenho.recordCount(), 3);
    // Only 7 and 8: payment 20 moved in March but was registered on 2 April.
    EXPECT_EQ(dm.cdsTBPagamentoEmpenho.recordCount(), 2);
    dm.AtualizaGrid(FiltroAuditoria::daCompetencia("042021"));
    // Only row 9, because commitment 20 stays in March.
    EXPECT_EQ(dm.cdsTBEmpenho.recordCount(), 1);
    // Rows 9 and 20, the latter brought in by its registration date.
    EXPECT_EQ(dm.cdsTBPagamentoEmpenho.recordCount(), 2);
    // The value below is read from the current row, so the test stops here if row 20 is not found.
    ASSERT_TRUE(dm.cdsTBPagamentoEmpenho.locate("NEMP", {20}));
    EXPECT_EQ(dm.cdsTBPagamentoEmpenho.value("lancamento").asString(), "Estorno");
}
