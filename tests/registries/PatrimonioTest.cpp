// Assets, agreements and participatory-budget items: their own codes and
// validity rules on top of the common registry.
#include "BancoCredores.h"
#include "core/Currency.h"

#include "kit/CampoRecusado.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/RegrasCadastros.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Fixture for the asset tests: it finds a usable account, inserts assets directly and fills in the
// fields of a valid one.
class Patrimonio : public BancoCredores {
protected:
    // Takes the lowest posting account under 12311 from the chart in the database, so no full code
    // is fixed here. The result is empty if the chart has none.
    static QString contaBens()
    {
        return banco()
            .value("select first 1 CODIGO from TBCONTABIL_PCASP where ESCRITURACAO = 'S' "
                   "and CODIGO starting with '12311' order by CODIGO")
            .asString()
            .trimmed();
    }
    // Writes the row by SQL, past the registry's numbering and checks, so a test can choose the
    // code itself.
    static void bem(int codigo)
    {
        banco().execute(
            "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, "
            "INCORPORA, OPERADOR) values (:c, 'MESA', 'SALA', '2021-01-05', '1', '012021', 10, '2021-01-05', "
            "'S', '52998224725')",
            {{"c", codigo}});
    }
    // Call it after incluir(), which opens the new record and sets its defaults. Passing false
    // leaves the account unset, for the test of that refusal.
    static void preencherBem(Registry& r, bool comConta = true)
    {
        r.definir("DESCRICAO", "COMPUTADOR");
        r.definir("LOTACAO", "SECRETARIA");
        // A February date, yet the first test finds the saved row under MMAA 012021: the stamp
        // does not follow the acquisition date.
        r.definir("DTAQUISICAO", QDate(2021, 2, 1));
        r.definir("VALOR", dinheiro("3500.00"));
        if (comConta)
            r.definir("CONTABIL_PCASP", contaBens());
    }
};

TEST_F(Patrimonio, AssetCodesSkipTheSeparateRangeFrom10000)
{
    // Codes 1 to 37 and 10000 are taken. The next must be 38; a plain maximum plus one would give
    // 10001.
    for (int c = 1; c <= 37; ++c)
        bem(c);
    bem(10000);
    Registry r(registroBens());
    r.abrir();
    ASSERT_TRUE(r.incluir());
    // Defaults set by incluir() before anything is typed.
    EXPECT_EQ(r.valor("TIPO").asString(), "1");
    EXPECT_EQ(r.valor("INCORPORA").asString(), "S");
    EXPECT_FALSE(r.habilitado("CODIGO"));
    // Without an account the save would be refused for a reason that has nothing to do with
    // numbering.
    ASSERT_FALSE(contaBens().isEmpty());
    preencherBem(r);
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    // The test set none of these three columns, so the save must have filled them in.
    EXPECT_EQ(contar("select count(*) from TBBENS where CODIGO = 38 and MMAA = '012021' and OPERADOR = '52998224725'"),
              1);
    // Only the asset accounts are offered.
    db::Dataset& contas = r.lista("cdsContasPCASP");
    // On an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(contas.isEmpty());
    for (contas.first(); !contas.eof(); contas.next())
        EXPECT_TRUE(QStringList({"12311", "12321", "12411", "12421", "12431"})
                        .contains(contas.value("CODIGO").asString().left(5)));
}

// The asset's value is zero or more: the save names the field and the
// cursor goes to it; nothing is written.
TEST_F(Patrimonio, AnAssetOfNegativeValueIsRefused)
{
    // The cases sit on either side of the limit: one cent below zero is refused and quoted in the
    // message as -0,01, while zero is accepted. An empty message list means success.
    const struct {
        const char* valor;
        QStringList mensagens;
    } casos[] = {
        {"-0.01", {msgValorNegativo(QStringLiteral("Valor*"), QStringLiteral("-0,01"))}},
        {"0.00", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Starting each case from an empty table makes the final count exactly 1 or 0.
        banco().execute("delete from TBBENS");
        ui_.clear();
        Registry r(registroBens());
        r.abrir();
        ASSERT_TRUE(r.incluir());
        preencherBem(r);
        // Must follow preencherBem, which would otherwise put 3500.00 back.
        r.definir("VALOR", dinheiro(QString::fromLatin1(c.valor)));
        ui_.yes();
        EXPECT_EQ(r.gravar(), c.mensagens.isEmpty());
        EXPECT_EQ(ui_.messages(), c.mensagens);
        EXPECT_EQ(contar("select count(*) from TBBENS"), c.mensagens.isEmpty() ? 1 : 0);
        if (!c.mensagens.isEmpty())
            EXPECT_EQ(r.foco(), QStringLiteral("VALOR"));
    }
}

// Each field the asset needs is the table's rule: the save names it, with
// the message the month's import gives, and the cursor goes to it.
TEST_F(Patrimonio, AnAssetWithoutAFieldIsRefusedNamingIt)
{
    // Each case blanks one column of a complete asset. An empty string, spaces alone and a null
    // value are all taken as missing.
    const struct {
        const char* coluna;
        db::Value valor;
        QString rotulo;
    } casos[] = {
        {"DESCRICAO", QString(), kRotuloDescricaoBem},
        {"LOTACAO", QStringLiteral("  "), kRotuloLotacaoBem},
        {"DTAQUISICAO", db::Value(), kRotuloAquisicaoBem},
        {"VALOR", db::Value(), kRotuloValorBem},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        // A new registry per case keeps a refused inclusion from carrying over into the next.
        Registry r(registroBens());
        r.abrir();
        ASSERT_TRUE(r.incluir());
        preencherBem(r);
        r.definir(QString::fromLatin1(c.coluna), c.valor);
        ui_.clear();
        EXPECT_FALSE(r.gravar());
        // Exactly one message, because the other fields are still filled.
        EXPECT_EQ(ui_.messages(), QStringList{msgCampoRecusado(c.rotulo)});
        EXPECT_EQ(r.foco(), QString::fromLatin1(c.coluna));
    }
    // Checked once after the loop: a row written by any of the cases would show here.
    EXPECT_EQ(contar("select count(*) from TBBENS"), 0);
}

TEST_F(Patrimonio, AnAssetWithoutAccountIsRefusedWithBothMessages)
{
    Registry r(registroBens());
    r.abrir();
    r.incluir();
    preencherBem(r, false);
    EXPECT_FALSE(r.gravar());
    // The second message is the general refusal with an added line that names the field.
    EXPECT_EQ(ui_.messages(),
              (QStringList{kMsgInformeContaPcasp,
                           kMsgInformacoesInvalidas + QStringLiteral("\nCampo: ") + rotuloDoCampo(kRotuloContaBem)}));
    EXPECT_EQ(contar("select count(*) from TBBENS"), 0);
}

TEST_F(Patrimonio, AgreementAmountsMayBeZeroButNotEmptyAndNumbersAreUniqueOnInclude)
{
    Registry r(registroConvenio());
    r.abrir();
    // Starts an inclusion and fills in the agreement except for VALOR_CONTRA, which each caller
    // sets or leaves empty on purpose.
    auto novo = [&](const char* numero) {
        r.incluir();
        EXPECT_EQ(r.valor("SITUACAO").asInteger(), 1);
        r.definir("NUMERO", numero);
        for (const char* d : {"DT_CELEBRACAO", "DT_PUBLICACAO", "DT_VIRGENCIA"})
            r.definir(d, QDate(2021, 3, 1));
        r.definir("VALOR_CONV", dinheiro("1000.00"));
        r.definir("CONCEDENTE", "MINISTERIO DA SAUDE");
        r.definir("CONVENENTE", "PREFEITURA");
        r.definir("OBJETIVO", "REFORMA DO POSTO");
        r.definir("JUSTIFICATIVA", "NECESSIDADE");
    };
    novo("12/2021");
    EXPECT_FALSE(r.gravar()); // no contrapartida
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
    // A default Currency is zero, which counts as filled in. The refused inclusion is still open,
    // so supplying this one field is enough for the next save.
    r.definir("VALOR_CONTRA", Currency());
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    ui_.clear();
    novo("12/2021");
    // The amount is valid and differs from the first agreement's, which leaves the repeated number
    // as the cause of the refusal.
    r.definir("VALOR_CONTRA", dinheiro("5.00"));
    ui_.yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCodigoJaCadastrado});
    // Leaves the refused inclusion before searching for the stored agreement.
    r.sair();
    // Altering it is no duplicate.
    ASSERT_TRUE(r.buscarCodigo("12/2021"));
    ASSERT_TRUE(r.alterar());
    // The number stays as it was, so the duplicate check must not count the agreement's own row.
    r.definir("CONVENENTE", "PREFEITURA DE SOUSA");
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    // The lower-case word finds "PREFEITURA DE SOUSA", so the search ignores case and matches
    // inside the text.
    buscarConvenente(r, "sousa");
    EXPECT_EQ(r.dados().recordCount(), 1);
    EXPECT_FALSE(r.buscarCodigo("99"));
    EXPECT_EQ(ui_.messages().back(), kMsgNumeroNaoCadastrado);
}

// The lists show the tables' fields under their own titles, in the
// table's order.
TEST_F(Patrimonio, ListsShowTheFieldsUnderTheTablesTitles)
{
    const std::pair<RegistryDef, QStringList> casos[] = {
        {registroBens(), {"Código", "Descrição", "Destinado a...", "Data de Aquisição", "Valor", "Nº Tombamento"}},
        {registroConvenio(),
         {"Número", "Data Celebração", "Data Publicação", "Data Virgência", "Valor do Convênio",
          "Valor da Contra Partida", "Concedente", "Convenente", "Situação"}},
    };
    for (const auto& [def, titulos] : casos) {
        SCOPED_TRACE(def.classe.toStdString());
        Registry r(def);
        r.abrir();
        QStringList visiveis;
        // Hidden fields are skipped, and the titles are gathered in field order, so a moved column
        // fails the comparison as a missing one does.
        for (int i = 0; i < r.dados().fieldCount(); ++i)
            if (r.dados().fieldAt(i).visible)
                visiveis << r.dados().fieldAt(i).label();
        EXPECT_EQ(visiveis, titulos);
    }
}

TEST_F(Patrimonio, ParticipatoryBudgetCodesStartAtOne)
{
    Registry r(registroOrcamentoDemocratico());
    r.abrir();
    // The first save must produce code 1 and the second 2. Each new code is the highest, so
    // max(CODIGO) reads the one just written.
    for (int esperado : {1, 2}) {
        ASSERT_TRUE(r.incluir());
        r.definir("REGIAO", 3);
        r.definir("DESCRICAO", "PRACA");
        ui_.yes();
        ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
        EXPECT_EQ(contar("select max(CODIGO) from TBORC_DEMOC"), esperado);
    }
    r.incluir();
    r.definir("REGIAO", 3);
    // Two letters are too short for a description, though "PRACA" was accepted with the same
    // region.
    r.definir("DESCRICAO", "AB");
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages().back(), kMsgInformacoesInvalidas);
}

} // namespace

// No key ties an asset to the commitments that name it: the delete looks
// for them in its own transaction and refuses with the registry's text.
TEST_F(Patrimonio, AnAssetNamedByACommitmentIsNotDeleted)
{
    // Asset 1 will be named by the commitment; asset 2 stays free for comparison.
    bem(1);
    bem(2);
    banco().execute("delete from TBLIQUIDACAO");
    // NUMEROBENS holds the plain number 1, the code of the first asset, and is the link that the
    // delete has to find.
    banco().execute(
        "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, NUMEROBENS, MMAA, DATACAD, ANOLOA, "
        "OPERADOR) values (7, '2021-01-10', '02001', '04', '122', '0002', '2001', '4490520000', '001', '001', 2, 1, "
        "'1', 'N', 500, 0, 'N', 'S', 1, '012021', '2021-01-10', '2021', '52998224725')");
    Registry r(registroBens());
    r.abrir();
    // The search takes the zero-padded text "0001" and lands on the asset whose code is the
    // integer 1.
    ASSERT_TRUE(r.buscarCodigo("0001"));
    ui_.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui_.messages().value(ui_.messages().size() - 1), kMsgBemReferenciado);
    EXPECT_EQ(contar("select count(*) from TBBENS where CODIGO = 1"), 1);
    EXPECT_EQ(r.valor("CODIGO").asInteger(), 1); // the list is back on the asset

    // The same registry goes on after the refusal: it can find and delete the free asset, leaving
    // the referenced one as the single row.
    ASSERT_TRUE(r.buscarCodigo("0002"));
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_EQ(contar("select count(*) from TBBENS"), 1);
}
