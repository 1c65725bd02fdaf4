// The payroll groupings of the managing unit and their file import.
#include "BancoRegistros.h"

#include "kit/CampoRecusado.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/RegrasCadastros.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the payroll grouping registry against a test database, through the file import and
// through the calls a user's typing would make. The fixture empties TBGRUPOFOLHA and makes sure
// unit 201001 exists, then each test opens a registry and checks three things together: the
// returned value, the messages shown and the rows left in the table. Answers to questions are
// queued on ui_ before the call that asks them. A refused operation is expected to leave the table
// as it was.
class GrupoFolha : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        // Several tests count the whole table without a filter, so rows left from elsewhere would
        // break them. The unit below is inserted only when absent, so an existing row is kept.
        banco().execute(QStringLiteral("delete from TBGRUPOFOLHA"));
        // The managing unit the window's list offers.
        if (contar(QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = '201001'")) == 0)
            banco().execute(QStringLiteral("insert into TBEMPRESA (UND_GESTORA, RAZSOC, CNPJ) "
                                           "values ('201001', 'PREFEITURA MUNICIPAL', '11222333000181')"));
    }
    // One fixed-column line: unit (6), code (10), description.
    static QByteArray linha(const char* ug, const char* codigo, const QByteArray& descricao)
    {
        // leftJustified pads but does not cut: a unit longer than 6 or a code longer than 10 would
        // push the description out of its column. With "201001" and "0000000001" the description
        // starts at column 17.
        return QByteArray(ug).leftJustified(6, ' ') + QByteArray(codigo).leftJustified(10, ' ') + descricao + "\r\n";
    }
};

TEST_F(GrupoFolha, ImportAddsTheUnitsCodesOnceInWindows1252)
{
    // The bytes C7 and C3 are Ç and Ã in Windows-1252, so the first line proves the decoding. The
    // second carries 120 characters to show that a description is cut to the 80 the test reads
    // back.
    const QString arquivo =
        pasta_->write(QStringLiteral("folha.txt"), linha("201001", "0000000001", "SECRETARIA DE EDUCA\xC7\xC3O") +
                                                       linha("201001", "0000000002", QByteArray(120, 'X')));
    Registry r(registroGrupoFolha());
    r.abrir();
    EXPECT_EQ(importarGruposFolha(r, arquivo), 2);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgImportacaoConcluida});
    EXPECT_EQ(banco().value("select DESCRICAO from TBGRUPOFOLHA where CODIGO = '0000000001'").asString(),
              QStringLiteral("SECRETARIA DE EDUCAÇÃO"));
    EXPECT_EQ(banco().value("select char_length(DESCRICAO) from TBGRUPOFOLHA where CODIGO = '0000000002'").asInteger(),
              80);
    // The file lines hold no month; the import itself stamps the rows with 012021.
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA where UND_GESTORA = '201001' and MMAA = '012021'"), 2);
    // The registry was opened before the import, so its own record set must show the two new rows
    // without being opened again here.
    EXPECT_EQ(r.dados().recordCount(), 2);
    ui_.clear();
    // The same file again finds both codes present: it adds 0 rows, yet still ends with the
    // completion message.
    EXPECT_EQ(importarGruposFolha(r, arquivo), 0);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgImportacaoConcluida});
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA"), 2);
}

TEST_F(GrupoFolha, AFileWithAnyLineOfAnotherUnitIsRefusedWhole)
{
    // The other unit's line is not the last one: every line is checked.
    const QString arquivo = pasta_->write(QStringLiteral("outra.txt"), linha("201001", "0000000001", "A") +
                                                                           linha("301001", "0000000002", "B") +
                                                                           linha("201001", "0000000003", "C"));
    Registry r(registroGrupoFolha());
    r.abrir();
    // The first and third lines belong to 201001 and would be valid alone, but the 301001 line
    // between them stops the import before any row stays.
    EXPECT_EQ(importarGruposFolha(r, arquivo), 0);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgArquivoOutraUnidade});
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA"), 0);
    // A missing file ends silently.
    ui_.clear();
    // Zero is also the result of a refused file, so only the absence of a message tells the two
    // cases apart.
    EXPECT_EQ(importarGruposFolha(r, pasta_->path() + QStringLiteral("nada.txt")), 0);
    EXPECT_TRUE(ui_.messages().isEmpty());
}

TEST_F(GrupoFolha, TypedCodeIsZeroPaddedAndUniqueWithinTheUnit)
{
    Registry r(registroGrupoFolha());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "123");
    // The padding happens on leaving the field: "123" becomes "0000000123", the ten-digit form the
    // import file uses.
    r.sairCampo("CODIGO");
    EXPECT_EQ(r.texto("CODIGO"), "0000000123");
    r.definir("DESCRICAO", "PROFESSORES");
    r.definir("UND_GESTORA", "201001");
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    // The test never sets MMAA; the save fills it in.
    EXPECT_EQ(banco().value("select MMAA from TBGRUPOFOLHA where CODIGO = '0000000123'").asString(), "012021");
    r.incluir();
    // Typed already padded, so the duplicate is found without passing through sairCampo. The unit
    // is the same as in the first save, which is what makes the code a repeat.
    r.definir("CODIGO", "0000000123");
    r.definir("DESCRICAO", "OUTRO");
    r.definir("UND_GESTORA", "201001");
    ui_.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages().back(), kMsgGrupoFolhaDuplicado);
}

// The code takes digits only and the managing unit must be one the year
// registers: the save names the field, with the message the month's import
// gives, and writes nothing.
TEST_F(GrupoFolha, ACodeOfLettersOrAnUnregisteredUnitIsRefused)
{
    // Each case names the column that must take the focus and the exact message. The code is not
    // left through sairCampo, so the save itself has to check the raw text: "00000001A" fails for
    // its one letter, while 999999 is well formed but not registered.
    const struct {
        const char *codigo, *unidade, *coluna;
        QString mensagem;
    } casos[] = {
        {"ABC", "201001", "CODIGO", msgCampoRecusado(kRotuloCodigoGrupoFolha)},
        {"00000001A", "201001", "CODIGO", msgCampoRecusado(kRotuloCodigoGrupoFolha)},
        {"0000000123", "999999", "UND_GESTORA", msgUnidadeGestoraNaoCadastrada(QStringLiteral("999999"))},
        {"0000000123", "", "UND_GESTORA", msgCampoRecusado(kRotuloUnidadeGrupoFolha)},
    };
    Registry r(registroGrupoFolha());
    r.abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        r.incluir();
        r.definir("CODIGO", QString::fromLatin1(c.codigo));
        r.definir("DESCRICAO", "PROFESSORES");
        r.definir("UND_GESTORA", QString::fromLatin1(c.unidade));
        ui_.clear();
        EXPECT_FALSE(r.gravar());
        // Comparing the whole list proves that the refusal is the only message of the round.
        EXPECT_EQ(ui_.messages(), QStringList{c.mensagem});
        EXPECT_EQ(r.foco(), QString::fromLatin1(c.coluna));
        // Leaves the refused inclusion, so that the next case begins its own with incluir.
        r.sair();
    }
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA"), 0);
}

TEST_F(GrupoFolha, CodeUsedByALiquidationOfTheUnitIsNotDeleted)
{
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) "
                                   "values ('0000000001', 'A', '201001', '012021')"));
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) "
                                   "values ('0000000002', 'B', '201001', '012021')"));
    // Creates commitment 1, which the liquidation inserted next names in EMPENHO.
    empenho(1, QStringLiteral("10.00"), QStringLiteral("012021"));
    // GRUPOFOLHA ties this liquidation to code 0000000001 only; code 0000000002 stays unused as
    // the counter-example.
    banco().execute(QStringLiteral(
        "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, ORGAO, DATA, VALOR, MMAA, DATACAD, OPERADOR, "
        "GRUPOFOLHA) "
        "values (1, 1, 1, '2021', '02001', '2021-01-20', 10, '012021', '2021-01-20', '52998224725', '0000000001')"));
    Registry r(registroGrupoFolha());
    r.abrir();
    ASSERT_TRUE(r.localizar(QStringLiteral("0000000001")));
    // The yes is queued although the deletion is refused, so the refusal comes from the use check
    // and not from a declined question.
    ui_.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgGrupoFolhaEmUso});
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA"), 2);
    ASSERT_TRUE(r.localizar(QStringLiteral("0000000002")));
    ui_.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_EQ(contar("select count(*) from TBGRUPOFOLHA"), 1);
    // This fixture's SetUp clears TBGRUPOFOLHA but not TBLIQUIDACAO, so the row naming a group is
    // removed here.
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
}

} // namespace
