// The chart printouts and the bank-account listing, read back from PDFs.
#include "BancoRegistros.h"
#include "PlanoReferencia.h"

#include "db/Query.h"
#include "PdfTools.h"

#include "registries/ImpressaoPlanoContas.h"
#include "report/Render.h"

#include <QTemporaryDir>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Fills a small chart of accounts with known links, builds each printout, writes it to a PDF and
// checks the text extracted from it. SetUp ties three accounts to one chart account and leaves a
// second chart account without any, so both kinds of group can be looked for. The chart listings
// are chosen by an answer queued on ui_, while the bank listing is asked for directly. The texto()
// helper is the common path from report to searchable text.
class ImpressaoPlanoContas : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        // These two tables feed the revenues and fontes of the bank listing; emptied, they hold
        // only the rows inserted below.
        banco().execute("delete from TBTPPAGO");
        banco().execute("delete from TBRECEITACONTA");
        carregarPlanoReferencia(banco(), {"1111"});
        db::Query q(banco());
        // Takes the first two accounts that accept postings: the first becomes usada_, to which
        // accounts are linked, and the second livre_, which stays without any. Their codes come
        // from the loaded chart and are not written into the tests.
        q.setSql("select first 2 CODIGO, DESCRICAO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and CODIGO starting "
                 "with '1111' order by CODIGO");
        q.open();
        usada_ = q.field(0).asString();
        q.next();
        livre_ = q.field(0).asString();
        livreDescricao_ = q.field(1).asString();
        // Three accounts on one PCASP account: a bank account, a revenue and a transfer.
        banco().execute("update TBPCONTAS set CONTABIL_PCASP = null, CODCONTARPPS = null");
        // The links of all accounts were cleared just before, so only accounts 10, 11 and 20 can
        // appear under usada_.
        banco().execute("update TBPCONTAS set CONTABIL_PCASP = :c, DESCRICAO = 'BB MOVIMENTO', TRANSFERENCIA = 99, "
                        "TPESPECIAL = 1 where CODIGO = 10",
                        {{"c", usada_}});
        banco().execute("update TBPCONTAS set CONTABIL_PCASP = :c, DESCRICAO = 'CEF FUNDEB', ACEITALAN = 'S' "
                        "where CODIGO = 11",
                        {{"c", usada_}});
        // CODCONTARPPS holds the code of the RPPS row inserted below. Having both links makes
        // account 20 the one that the junction listing can show with its two charts.
        banco().execute("update TBPCONTAS set CONTABIL_PCASP = :c, DESCRICAO = 'IPTU', CODCONTARPPS = '11111010100' "
                        "where CODIGO = 20",
                        {{"c", usada_}});
        // Account 30 is the counter-example of the bank listing: ACEITALAN "N" must keep it out.
        banco().execute("update TBPCONTAS set ACEITALAN = 'N', DESCRICAO = 'CONTA ENCERRADA' where CODIGO = 30");
        banco().execute("delete from TBCONTABILRPPS");
        banco().execute("insert into TBCONTABILRPPS (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, "
                        "ACEITALAN, DESCFUNCAO, OPERADOR) "
                        "values ('11111010100', 'BANCOS CONTA MOVIMENTO RPPS', '1', 'F', '2021-01-01', '0', '012021', "
                        "'S', 'X', 'IMPO')");
        banco().execute("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values (10, '1112500000', "
                        "'2021', '201001')");
        // Both fontes are active for account 10. Only 001 gets an active TBFONTE row here, so 001
        // prints with a description and 077 with its code alone.
        banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '001', 'S')");
        banco().execute("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '077', 'S')");
        // Removes a possible row with this code and version first, so the insert does not meet a
        // duplicate and the description is the one expected.
        banco().execute("delete from TBFONTE where CODIGO = '001' and VERSAO = 1");
        banco().execute(
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 1)");
    }

    QString texto(report::Report& rel)
    {
        const QString pdf = dir_.filePath("rel.pdf");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(report::writePdf(rel.prepare(), pdf));
        // simplified() turns line breaks and runs of blanks into single spaces, so the tests can
        // search for text that spans columns or lines. The file is overwritten by each call, but
        // the text returned earlier is a separate string.
        return pdfText(pdf).simplified();
    }

    QTemporaryDir dir_;
    QString usada_, livre_, livreDescricao_;
};

TEST_F(ImpressaoPlanoContas, PcaspListingHangsTheAccountsUnderTheirChartAccount)
{
    ui_.type("1");
    auto rel = escolherImpressaoPlanoContas(banco());
    ASSERT_TRUE(rel);
    const QString t = texto(*rel);
    EXPECT_TRUE(t.contains("PLANO DE CONTAS")) << qPrintable(t.left(500));
    EXPECT_TRUE(t.contains("PADRÃO - PCASP"));
    EXPECT_TRUE(t.contains("Cód. Conta - Convesor"));
    // pdftotext reads the columns in its own order: the pieces of a line are checked apart.
    EXPECT_TRUE(t.contains(usada_ + " - 00010 BB MOVIMENTO Bancária")) << qPrintable(t.left(1500));
    EXPECT_TRUE(t.contains("Transf. Conta p/ Conta"));
    EXPECT_TRUE(t.contains("FUNDEB"));
    EXPECT_TRUE(t.contains(usada_ + " - 00011 CEF FUNDEB Bancária"));
    EXPECT_TRUE(t.contains(usada_ + " - 00020 IPTU Receita"));
    // A chart account nobody uses prints its group line only.
    EXPECT_TRUE(t.contains(livre_ + " " + livreDescricao_.simplified().left(20)));
    // The code followed by " - " is how a linked account's line begins, so its absence proves that
    // nothing hangs under livre_.
    EXPECT_FALSE(t.contains(livre_ + " - "));
}

TEST_F(ImpressaoPlanoContas, RppsAndJunctionListings)
{
    ui_.type("2");
    auto rpps = escolherImpressaoPlanoContas(banco());
    ASSERT_TRUE(rpps);
    QString t = texto(*rpps);
    EXPECT_TRUE(t.contains("PLANO DE CONTAS RPPS"));
    // The RPPS code appears twice in a row: first on its group line with the description, then at
    // the start of the line of account 20.
    EXPECT_TRUE(t.contains("11111010100 BANCOS CONTA MOVIMENTO RPPS 11111010100 - 00020 IPTU")) << qPrintable(t);

    ui_.type("3");
    auto juncao = escolherImpressaoPlanoContas(banco());
    ASSERT_TRUE(juncao);
    t = texto(*juncao);
    EXPECT_TRUE(t.contains("CONFERENÇA PLANO DE CONTAS STN COM RPPS"));
    // One line joins both charts: the account, its PCASP code, and the RPPS code at the end.
    EXPECT_TRUE(t.contains("00020 " + usada_ + " IPTU Receita 11111010100")) << qPrintable(t);

    // Any other answer prints nothing.
    for (const char* resposta : {"4", "a"}) {
        // A number outside the choices and a letter are treated alike: no report is returned, so
        // callers must test the result before using it.
        ui_.type(QString::fromLatin1(resposta));
        EXPECT_FALSE(escolherImpressaoPlanoContas(banco()));
    }
    EXPECT_EQ(ui_.prompts().first(), kPromptEmissaoPlano);
}

TEST_F(ImpressaoPlanoContas, BankAccountListingWithRevenuesAndFontes)
{
    auto rel = imprimirContasBancarias(banco());
    const QString t = texto(*rel);
    EXPECT_TRUE(t.contains("Receita e Fonte"));
    EXPECT_TRUE(t.contains("Relação de Conta Bancária"));
    EXPECT_TRUE(t.contains("Conta Bancária: 00010 - BB MOVIMENTO")) << qPrintable(t);
    // The stored 1112500000 is printed in groups of 1, 1, 1, 2, 50, 0, 0 and 00.
    EXPECT_TRUE(t.contains("Receita: 1.1.1.2.50.0.0.00 - IPTU"));
    EXPECT_TRUE(t.contains("Fonte: 001 - RECURSOS ORDINARIOS")) << qPrintable(t);
    // The next account follows the code directly, which also shows that no description was printed
    // after 077.
    EXPECT_TRUE(t.contains("Fonte: 077 Conta Bancária: 00011")); // not an active fonte: its code alone
    EXPECT_TRUE(t.contains("Conta Bancária: 00011 - CEF FUNDEB"));
    EXPECT_FALSE(t.contains("CONTA ENCERRADA")); // takes no postings
    EXPECT_TRUE(t.contains("Página : 1/1"));
}

} // namespace
