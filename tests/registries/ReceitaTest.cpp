// The revenue registry: the version switch, the source split and the save
// rules; the fonte registry only lists.
#include "BancoRegistros.h"

#include "kit/CampoRecusado.h"
#include "registries/CadastroReceita.h"
#include "registries/RegrasReceitas.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the revenue registry with the calls a window would make and compares the messages, the
// questions, the focus and the rows left in the database. The fixture first trims the revenue
// tables to a known start, so the tests can count rows. Split rows enter through
// incluirFonteReceita on the open registry and are judged again, as a sum, by gravar. An answer is
// queued with ui_.yes() before the call that asks for it, and ui_.clear() separates the messages
// of one step from those of the next.
class Receita : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
        // A kept code still goes when its row is of another version, so what stays is at most
        // these two codes in the default version.
        banco().execute(QStringLiteral("delete from TBRECEITA where CODIGO not in ('1112500000', '1321000000') or "
                                       "VERSAO <> :v"),
                        {{"v", kVersaoReceitaPadrao}});
        // The budget year and the competência (month, then year) both say 2021 here; tests about
        // 2022 change just one of them, after this has run.
        banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
        ctx().CompetenciaAtual = QStringLiteral("122021");
    }

    // A new revenue typed as far as the split.
    static void novaReceita(Registry& r, const QString& codigo)
    {
        // Leaves the registry inserting, with nothing saved and no split row. 1118011101 is a code
        // the national table holds, so a refusal comes from what the calling test changes.
        r.incluir();
        r.definir("CODIGO", codigo);
        r.definir("DESCR", "IPTU PRINCIPAL");
        r.definir("CODIGOSTN", "1118011101");
    }
    // Percentages are held like money, with two decimals: 60 becomes 6000 cents, that is 60.00.
    static Currency pct(int n) { return Currency::fromCents(n * 100); }
};

TEST_F(Receita, Loa2022WorksOnVersion3AndRestoresTheVersionOnClose)
{
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2022'"));
    banco().execute(
        QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1112510100', 'IPTU V3', 3)"));
    // Starts from a version other than 3, so that both the switch and the restore can be seen.
    ctx().VersaoReceita = QStringLiteral("2");
    {
        Registry r(registroReceita());
        r.abrir();
        EXPECT_EQ(ctx().VersaoReceita, "3");
        // SetUp left only rows of the default version, so the one row listed is the version 3 row
        // inserted above.
        ASSERT_EQ(r.dados().recordCount(), 1);
        EXPECT_EQ(r.texto("DESCR"), "IPTU V3");
        r.fechar();
    }
    EXPECT_EQ(ctx().VersaoReceita, "2");
}

TEST_F(Receita, SplitMustSumToAHundred)
{
    Registry r(registroReceita());
    r.abrir();
    EXPECT_TRUE(r.habilitado("btnIncluirFonte"));
    novaReceita(r, "1112500100");
    // The dialog accepts a partial sum, 60 of 100; it is the save that demands the whole.
    ASSERT_TRUE(incluirFonteReceita(r, "001", pct(60)));
    EXPECT_FALSE(r.gravar());
    // The rule's own message comes first, then the general one.
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgSomaFontesReceita, kMsgInformacoesInvalidas}));
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1112500100'"), 0);
    // Above 100 in the dialog; incomplete rows.
    ui_.clear();
    // 60.00 + 40.01 = 100.01, one cent too much.
    EXPECT_FALSE(incluirFonteReceita(r, "002", Currency::fromCents(4001)));
    EXPECT_FALSE(incluirFonteReceita(r, "", pct(10)));
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgFonteAcimaDe100, kMsgPreenchaTodosCampos}));
    // The two refused rows were not kept, so 60 + 40 reaches exactly 100.
    ASSERT_TRUE(incluirFonteReceita(r, "002", pct(40)));
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    const db::Params versao{{"v", kVersaoReceitaPadrao}};
    // The test never typed ACEITA or COVID19: their values are filled in by the registry.
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1112500100' and VERSAO = :v and ACEITA = 'S' "
                     "and COVID19 = '1'",
                     versao),
              1);
    EXPECT_EQ(banco()
                  .value("select sum(PERCENTUAL) from TBRECEITAFONTE where RECEITA = '1112500100' and VERSAO_REC = :v",
                         versao)
                  .asCurrency(),
              pct(100));
    // No postings: the split goes.
    ASSERT_TRUE(r.localizar(QStringLiteral("1112500100")));
    ASSERT_TRUE(r.alterar());
    // Saving the revenue as not accepted is what removes its split rows; the revenue has no
    // postings that would hold them.
    r.definir("ACEITA", "N");
    ui_.yes();
    ASSERT_TRUE(r.gravar());
    EXPECT_EQ(contar("select count(*) from TBRECEITAFONTE where RECEITA = '1112500100'"), 0);
}

TEST_F(Receita, EighthDigitZeroIsRefusedWithItsMessage)
{
    Registry r(registroReceita());
    r.abrir();
    // The eighth digit of 1112500000 is 0, while in 1112500100 it is 1. The code is also one SetUp
    // keeps in the table, yet the digit is what gets reported.
    novaReceita(r, "1112500000");
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgOitavoDigito, kMsgInformacoesInvalidas}));
    // No question was asked: the refusal comes before the confirmation.
    EXPECT_TRUE(ui_.questions().isEmpty());
}

TEST_F(Receita, LeavingTheCodeFillsTheLinkedCodes)
{
    banco().execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                   "values ('17180101', 'CURTO', 'N', '2021')"));
    Registry r(registroReceita());
    r.abrir();
    r.incluir();
    // The STN code expected is the first eight digits, 17180101, which is the row just inserted;
    // the TCE code is all ten.
    r.definir("CODIGO", "1718010100");
    r.sairCampo("CODIGO");
    EXPECT_EQ(r.texto("CODIGOSTN"), "17180101");
    EXPECT_EQ(r.texto("CODIGOTCE"), "1718010100");
    // Drops the unsaved insertion, so the next code is tried on a fresh record.
    r.sair();
    r.incluir();
    r.definir("CODIGO", "9999999999");
    r.sairCampo("CODIGO");
    // With no match in the table the field stays empty, and that is enough for the save below to
    // be refused.
    EXPECT_TRUE(r.texto("CODIGOSTN").isEmpty());
    r.definir("DESCR", "DEDUCAO");
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
    // This fixture's SetUp does not clear the national table, so the test removes its own row.
    // Only EXPECT checks stand before this line, so it runs even when one of them fails.
    banco().execute(QStringLiteral("delete from TBRECEITA_STNTCE where CODIGO = '17180101'"));
}

// A national code typed that the national table lacks is refused before
// the question, naming the field as the window shows it (never the table's
// own name), and nothing is written.
TEST_F(Receita, AnStnCodeTheTableLacksIsRefusedNamingItsField)
{
    Registry r(registroReceita());
    r.abrir();
    novaReceita(r, "1112500100");
    r.definir("CODIGOSTN", "1999999901");
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{msgCampoRecusado(QStringLiteral("Código STN/TCE")) + u'\n' +
                                          msgCodigoStnInexistente(QStringLiteral("1999999901"))});
    EXPECT_FALSE(ui_.messages().join(u'|').contains(QStringLiteral("TBRECEITA_STNTCE")));
    EXPECT_TRUE(ui_.questions().isEmpty());
    EXPECT_EQ(r.foco(), QStringLiteral("CODIGOSTN"));
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1112500100'"), 0);
    // The code of the list is taken.
    ui_.clear();
    // The insertion is still open after the refusal, so correcting the one field is enough. No
    // split was added either: a revenue without split rows can be saved, and the sum of 100
    // matters once there are some.
    r.definir("CODIGOSTN", "1118011101");
    ui_.yes();
    EXPECT_TRUE(r.gravar()) << ui_.messages().join(u'|').toStdString();
    EXPECT_EQ(contar("select count(*) from TBRECEITA where CODIGO = '1112500100' and CODIGOSTN = '1118011101'"), 1);
}

TEST_F(Receita, SplitButtonsOnlyUpTo2021)
{
    // Only the competência moves to 2022; the budget year stays 2021, so the buttons follow the
    // competência.
    ctx().CompetenciaAtual = QStringLiteral("012022");
    Registry r(registroReceita());
    r.abrir();
    EXPECT_FALSE(r.habilitado("btnIncluirFonte"));
    EXPECT_FALSE(r.habilitado("btnExcluirFonte"));
}

TEST_F(Receita, RefusedDeleteKeepsTheSplit)
{
    const db::Params versao{{"v", kVersaoReceitaPadrao}};
    banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) "
                                   "values ('1112500000', '001', 100, :v)"),
                    versao);
    // This budget row is the reference that blocks the delete; it matches the revenue by code and
    // version.
    banco().execute(
        QStringLiteral("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) "
                       "values ('1112500000', '2021', '201001', '001', 1, :v)"),
        versao);
    Registry r(registroReceita());
    r.abrir();
    ASSERT_TRUE(r.localizar(QStringLiteral("1112500000")));
    // The answer is yes, so the refusal below is due to the reference and not to the operator.
    ui_.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui_.messages(),
              QStringList{QStringLiteral(
                  "Não foi possível excluir esta receita, pois existe referência para ela no sistema.")});
    EXPECT_EQ(r.texto("CODIGO"), "1112500000");
    // The split row must survive too: a delete that took the split first and then met the
    // reference would leave the revenue without it.
    EXPECT_EQ(contar("select count(*) from TBRECEITAFONTE where RECEITA = '1112500000'"), 1);
    // Used revenues: those of the budget law of the competência's year.
    listarReceitasUtilizadas(r);
    // Of the two revenues SetUp keeps, only 1112500000 has a budget row for 2021.
    ASSERT_EQ(r.dados().recordCount(), 1);
}

} // namespace
