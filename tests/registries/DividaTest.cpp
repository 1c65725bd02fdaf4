// The consolidated debt: defaults, the same-type question, number and year
// unique, the delete together with the interest entries; the interest
// entries' month, value and account checks and their IDs.
#include "BancoCredores.h"

#include "db/Query.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/Registry.h"
#include "registries/TDMCadastro.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The inherited SetUp leaves the debt and interest tables empty, which is why the tests can expect
// exact counts and identifiers. Debts under test go through Registry; the rows they must meet are
// written straight to the tables.
class Divida : public BancoCredores {
protected:
    // Call it after incluir: ANO, DESCRICAO, NUMERO_PARCELAS and DIA_VENCIMENTO are not set here
    // and keep the defaults incluir gave them. A test that wants a bad or different value sets it
    // afterwards, or this would overwrite it.
    static void preencher(Registry& r, const char* numero, int tipo)
    {
        r.definir("NUMERO", numero);
        r.definir("DATA", QDate(2021, 1, 10));
        r.definir("ORIGEM", "PARCELAMENTO");
        r.definir("TIPO", tipo);
        r.definir("VALOR_PRINCIPAL", dinheiro("5000.00"));
        r.definir("CONTABIL_PCASP", contaDivida());
        r.definir("FORNECEDOR", "11222333000181");
        r.definir("UND_GESTORA", "201001");
    }
    // The caller picks the identifier, so a test can leave gaps between entries. The account is
    // one SetUp puts in the chart.
    static void juros(int id, int divida, const char* mmaa = "012021")
    {
        banco().execute("insert into TBJUROS_DIVIDA (ID, ID_DIVIDA, MMAA, VALOR, CONTABIL_PCASP, OPERADOR, DATACAD) "
                        "values (:id, :d, :m, 10, '341110101', '52998224725', '2021-01-10')",
                        {{"id", id}, {"d", divida}, {"m", mmaa}});
    }
};

TEST_F(Divida, ANewDebtStartsWithTheDefaultsOfTheExercise)
{
    Registry r(registroDividaConsolidada());
    r.abrir();
    ASSERT_TRUE(r.incluir());
    EXPECT_EQ(r.texto("ANO"), "2021");
    EXPECT_EQ(r.valor("TIPO").asInteger(), 9);
    EXPECT_EQ(r.valor("NUMERO_PARCELAS").asInteger(), 1);
    EXPECT_EQ(r.valor("DIA_VENCIMENTO").asInteger(), 10);
    EXPECT_EQ(r.texto("DESCRICAO"), kDescricaoDividaPadrao.trimmed());
    // A year after the exercise is put back with the message.
    r.definir("ANO", "2022");
    // Setting the field leaves 2022 in place; leaving the field is what compares it with the
    // exercise, 2021, and puts 2021 back.
    r.sairCampo("ANO");
    EXPECT_EQ(ui_.messages(), QStringList{msgAnoDividaSuperior("2021")});
    EXPECT_EQ(r.texto("ANO"), "2021");
    ui_.clear();
    // No answer is scripted, as the check of the fields has to stop the save before any question.
    // NUMERO is the first field still empty, so it is the one named.
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDividaInvalida + QStringLiteral("\nCampo: Nº Termo Parcelamento")});
    preencher(r, "12", 9);
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    // The query selects the identifier, not a count: contar returns whatever integer comes first,
    // here 1 for the first debt in an empty table.
    EXPECT_EQ(contar("select ID_DIVIDA from TBDIVIDACONSOLIDADA where NUMERO = '12'"), 1);
}

// A save with a field left empty or invalid names the first one, in the
// window's order, and puts the cursor there; an empty creditor or managing
// unit whose list has nothing to pick says where to register one first.
TEST_F(Divida, TheRefusalNamesTheFieldAndWhatToRegisterFirst)
{
    struct Caso {
        const char* campo;
        db::Value valor;
        const char* rotulo;
    };
    // Besides empty values there are filled ones that must fail: a year of three digits, a year
    // after the exercise, an origin of two letters, zero instalments. The labels are the window's
    // captions, not the column names.
    const Caso casos[] = {
        {"NUMERO", QString(), "Nº Termo Parcelamento"},
        {"ANO", QStringLiteral("202"), "Ano (Termo Parcelamento)"},
        {"ANO", QStringLiteral("2022"), "Ano (Termo Parcelamento)"},
        {"DATA", db::Value(), "Data (Termo Parcelamento)"},
        {"ORIGEM", QStringLiteral("AB"), "Origem da Dívida"},
        {"VALOR_PRINCIPAL", Currency(), "Valor PRINCIPAL"},
        {"DESCRICAO", QString(), "Descrição"},
        {"NUMERO_PARCELAS", 0, "Nº de Parcelas"},
        {"DIA_VENCIMENTO", db::Value(), "Dia do Vencimento"},
        {"CONTABIL_PCASP", QString(), "Contábil (PCASP) - F1"},
        {"FORNECEDOR", QString(), "Credor da Dívida"},
        {"UND_GESTORA", QString(), "Unidade Gestora"},
    };
    // A new Registry for each case keeps one bad value from reaching the next. The record is
    // complete before the single field is spoilt, so the refusal can have no other cause.
    for (const Caso& c : casos) {
        Registry r(registroDividaConsolidada());
        r.abrir();
        ASSERT_TRUE(r.incluir());
        preencher(r, "12", 9);
        r.definir(QString::fromLatin1(c.campo), c.valor);
        ui_.clear();
        EXPECT_FALSE(r.gravar()) << c.campo;
        EXPECT_EQ(ui_.messages(),
                  QStringList{kMsgDividaInvalida + QStringLiteral("\nCampo: ") + QString::fromUtf8(c.rotulo)})
            << c.campo << " " << ui_.messages().join(" | ").toStdString();
        EXPECT_EQ(r.foco(), QString::fromLatin1(c.campo));
    }
    EXPECT_EQ(contar("select count(*) from TBDIVIDACONSOLIDADA"), 0);

    // A year with no creditor and no managing unit yet (the suite's rows
    // come back afterwards).
    std::vector<std::pair<QString, db::Params>> guardadas;
    // Each row is kept as an insert statement with its values, so it can be written back without
    // knowing the table's columns.
    for (const char* tabela : {"TBFORNEC", "TBEMPRESA"}) {
        db::Query q(banco());
        q.setSql(QStringLiteral("select * from ") + QLatin1String(tabela));
        for (q.open(); !q.eof(); q.next()) {
            QStringList colunas, marcas;
            db::Params valores;
            for (std::size_t i = 0; i < q.columns().size(); ++i) {
                colunas << q.columns()[i].name;
                marcas << QStringLiteral(":c%1").arg(i);
                // The parameter names follow the markers by position: column 0 is :c0 in the text
                // and c0 here. Binding the values as read avoids turning them into SQL text.
                valores.emplace_back(QStringLiteral("c%1").arg(i), q.field(int(i)));
            }
            guardadas.emplace_back(QStringLiteral("insert into %1 (%2) values (%3)")
                                       .arg(QLatin1String(tabela), colunas.join(u','), marcas.join(u',')),
                                   valores);
        }
        banco().execute(QStringLiteral("delete from ") + QLatin1String(tabela));
    }
    // Opened after the deletes, so its lists of creditors and units find nothing to offer.
    Registry r(registroDividaConsolidada());
    r.abrir();
    ASSERT_TRUE(r.incluir());
    preencher(r, "12", 9);
    for (const auto& [campo, nota] :
         {std::pair{"FORNECEDOR", kMsgDividaSemCredores}, std::pair{"UND_GESTORA", kMsgDividaSemUnidades}}) {
        r.definir(QString::fromLatin1(campo), QString());
        ui_.clear();
        EXPECT_FALSE(r.gravar());
        // The text is the refusal, then the "Campo:" line, then the note; section 2 onwards is the
        // note, whole even if it has several lines. With no message at all, value(0) gives an
        // empty string and the comparison fails without a crash.
        EXPECT_EQ(ui_.messages().value(0).section(u'\n', 2), nota) << ui_.messages().join(" | ").toStdString();
        // The creditor is put back so that the second pass has just the managing unit empty;
        // otherwise the refusal could name the creditor again.
        r.definir(QStringLiteral("FORNECEDOR"), QStringLiteral("11222333000181"));
    }
    r.sair();
    for (const auto& [sql, valores] : guardadas)
        banco().execute(sql, valores);
}

// The list shows the debt's columns under the table's titles, the amounts
// in "#,##0.00"; the kind, the date and the stamps stay out.
TEST_F(Divida, TheListShowsTheDebtUnderTheTablesTitles)
{
    Registry r(registroDividaConsolidada());
    r.abrir();
    ASSERT_TRUE(r.incluir());
    preencher(r, "12", 9);
    r.definir("VALOR_ENTE", dinheiro("1234.56"));
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    // Opened again to read the list with the saved debt in it.
    r.abrir();
    const db::Dataset& l = r.dados();
    QStringList titulos;
    // Hidden fields are skipped but the order is kept, so the comparison covers both the titles
    // and their sequence.
    for (int i = 0; i < l.fieldCount(); ++i)
        if (l.fieldAt(i).visible)
            titulos << l.fieldAt(i).displayLabel;
    EXPECT_EQ(titulos, QStringList({"Identificador", "Unid. Gestora", "Termo de Parcelamento", "Ano ref.",
                                    "Origem da Dívida", "Conta Contabil PCASP", "Valor Principal", "Valor Ente",
                                    "Valor Segurado", "Valor do Acréscimo", "Valor Cancelado", "Índice de Atualização",
                                    "C.P.F./C.N.P.J", "Nº de Parcelas", "Dia de Vencimento", "Descrição"}));
    ASSERT_TRUE(r.localizar(db::Value(contar("select ID_DIVIDA from TBDIVIDACONSOLIDADA where NUMERO = '12'"))));
    EXPECT_EQ(l.field("VALOR_ENTE").displayFormat, "#,##0.00");
    // The format changes what is displayed; the value keeps its exact cents.
    EXPECT_EQ(l.value("VALOR_ENTE").asCurrency(), dinheiro("1234.56"));
}

TEST_F(Divida, ASecondDebtOfTheSameTypeAsksAndNoReturnsToTheList)
{
    // The existing debt has type 1, number 1 and year 2020. The new one shares the type alone, so
    // the uniqueness check has nothing to refuse.
    divida(1, 1);
    Registry r(registroDividaConsolidada());
    r.abrir();
    r.incluir();
    preencher(r, "20", 1);
    // The answers are used in order: yes to saving, no to the repeated type.
    ui_.yes().no();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.questions(), (QStringList{kMsgConfirmarGravacao, perguntaMesmoTipoDivida(1)}));
    EXPECT_EQ(perguntaMesmoTipoDivida(1),
              "Já existe o Tipo da Dívida INSS cadastrada no sistema.\r\rDeseja realmente incluir?");
    EXPECT_EQ(r.modo(), Registry::Modo::Lista);
    EXPECT_EQ(contar("select count(*) from TBDIVIDACONSOLIDADA"), 1);
    // Yes saves it, with the next identifier.
    r.incluir();
    // The No dropped the edit and went back to the list, so the record has to be started and
    // filled again.
    preencher(r, "20", 1);
    ui_.clear();
    ui_.yes().yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(contar("select ID_DIVIDA from TBDIVIDACONSOLIDADA where NUMERO = '20'"), 2);
}

TEST_F(Divida, NumberAndYearAreUniqueTogether)
{
    divida(1, 9, "11222333000181", "12"); // year 2020
    Registry r(registroDividaConsolidada());
    r.abrir();
    r.incluir();
    // Type 3 differs from the stored debt's 9, which keeps the same-type question out of this
    // test.
    preencher(r, "12", 3);
    r.definir("ANO", "2020");
    ui_.yes().yes();
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDividaJaCadastrada});
    // The refusal leaves the record in edit, so changing the year is enough: 12 of 2021 does not
    // clash with 12 of 2020.
    r.definir("ANO", "2021");
    ui_.clear();
    ui_.yes().yes();
    EXPECT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(contar("select count(*) from TBDIVIDACONSOLIDADA where NUMERO = '12'"), 2);
}

TEST_F(Divida, DeleteTakesTheInterestAlongOrKeepsItWhenRefused)
{
    divida(1, 9);
    divida(2, 9);
    juros(1, 1);
    juros(2, 2);
    empenho(5, "10.00", "012021");
    // Ties debt 2 to a row of TBEMPENHO, which is what must block its deletion; debt 1 has no such
    // tie.
    banco().execute("update TBEMPENHO set DIVIDACONSOLIDADA = 2 where NEMP = 5");
    Registry r(registroDividaConsolidada());
    r.abrir();
    ASSERT_TRUE(r.buscarCodigo("0002"));
    ui_.yes();
    EXPECT_FALSE(r.excluir());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDividaReferenciada});
    // The interest is checked as well as the debt: a refused delete must not have removed the
    // entries on its way.
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA where ID_DIVIDA = 2"), 1);
    EXPECT_EQ(contar("select count(*) from TBDIVIDACONSOLIDADA where ID_DIVIDA = 2"), 1);
    ASSERT_TRUE(r.buscarCodigo("0001"));
    ui_.yes();
    EXPECT_TRUE(r.excluir());
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA where ID_DIVIDA = 1"), 0);
    EXPECT_EQ(contar("select count(*) from TBDIVIDACONSOLIDADA"), 1);
}

TEST_F(Divida, InterestMonthsOfAnotherYearOrImpossibleAreRefused)
{
    divida(3, 9);
    JurosDivida j(3, "PARCELAMENTO");
    j.abrir();
    EXPECT_EQ(j.titulo(), "Dívida: 3 - PARCELAMENTO");
    ASSERT_TRUE(j.incluir());
    EXPECT_EQ(j.texto("MMAA"), "012021");
    struct Caso {
        const char* mmaa;
        QString msg;
        bool aceito;
    };
    // Set after the new entry took its month. From here 022021 is another month than the current
    // one and 032021 is the same.
    ctx().CompetenciaAtual = "032021";
    // Months 00 and 13 do not exist, and 012020 is a real month outside the exercise 2021. 022021
    // gives a message yet is accepted, so a message alone does not mean refusal.
    for (const Caso& c :
         {Caso{"002021", kMsgMesCompetenciaJuros, false}, Caso{"132021", kMsgMesCompetenciaJuros, false},
          Caso{"012020", kMsgAnoCompetenciaJuros, false}, Caso{"022021", kMsgCompetenciaDiferente.arg("022021"), true},
          Caso{"032021", {}, true}}) {
        ui_.clear();
        j.definir("MMAA", c.mmaa);
        EXPECT_EQ(j.sairMes(), c.aceito) << c.mmaa;
        EXPECT_EQ(ui_.messages(), c.msg.isEmpty() ? QStringList{} : QStringList{c.msg}) << c.mmaa;
    }
    // The save refuses an impossible month even when the box was never left.
    j.definir("MMAA", "132021");
    // Value and account are good, so the month is the one thing that can stop the save.
    j.definir("VALOR", dinheiro("12.50"));
    j.definir("CONTABIL_PCASP", "341110101");
    ui_.clear();
    EXPECT_FALSE(j.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgMesCompetenciaJuros});
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA"), 0);
}

TEST_F(Divida, InterestValueAndAccountChecks)
{
    divida(3, 9);
    JurosDivida j(3, "PARCELAMENTO");
    j.abrir();
    j.incluir();
    // A new entry starts with no amount, so leaving the value untouched is already refused.
    EXPECT_FALSE(j.sairValor());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgValorJurosZero});
    j.definir("VALOR", dinheiro("12.50"));
    // An account of group 2 is a debt's, not an interest's. The save gives the reason first and
    // the general refusal after it.
    j.definir("CONTABIL_PCASP", "211110101");
    ui_.clear();
    EXPECT_FALSE(j.gravar());
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgContaJurosGrupo, kMsgJurosInvalido}));
    // The list offers only the interest accounts.
    ASSERT_FALSE(j.contas().isEmpty());
    // The list was checked not to be empty, or this loop could pass without testing a single
    // account.
    for (j.contas().first(); !j.contas().eof(); j.contas().next())
        EXPECT_TRUE(QStringList({"3", "4"}).contains(j.contas().value("CODIGO").asString().left(1)));
    j.definir("CONTABIL_PCASP", "341110101");
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(j.gravar()) << ui_.messages().join(" | ").toStdString();
    // The table was empty, so the entry gets ID 1; the operator comes from the session's context.
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA where ID = 1 and ID_DIVIDA = 3 and VALOR = 12.5 "
                     "and OPERADOR = '52998224725'"),
              1);
}

TEST_F(Divida, AnAlteredInterestEntryKeepsItsIdAndANewOneTakesTheNext)
{
    divida(3, 9);
    // The gap between 3 and 9 tells the ways of numbering apart: the next must be 10, one past the
    // highest, not 4 or a count of rows plus one.
    for (int id : {3, 9})
        juros(id, 3);
    JurosDivida j(3, "PARCELAMENTO");
    j.abrir();
    // The entry to alter is the one the list stands on, so it has to be located first.
    ASSERT_TRUE(j.dados().locate("ID", {3}));
    ASSERT_TRUE(j.alterar());
    j.definir("VALOR", dinheiro("99.99"));
    ui_.yes();
    ASSERT_TRUE(j.gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA where ID = 3 and VALOR = 99.99"), 1);
    EXPECT_EQ(contar("select max(ID) from TBJUROS_DIVIDA"), 9);
    ASSERT_TRUE(j.incluir());
    j.definir("VALOR", dinheiro("1.00"));
    j.definir("CONTABIL_PCASP", "443910170");
    ui_.yes();
    ASSERT_TRUE(j.gravar()) << ui_.messages().join(" | ").toStdString();
    // Reads the debt of entry 10, which proves both the new identifier and its link to debt 3.
    EXPECT_EQ(contar("select ID_DIVIDA from TBJUROS_DIVIDA where ID = 10"), 3);
    // Deleting an entry asks first.
    ui_.clear();
    ui_.yes();
    ASSERT_TRUE(j.dados().locate("ID", {10}));
    EXPECT_TRUE(j.excluir());
    EXPECT_EQ(ui_.questions(), QStringList{kMsgConfirmaExclusaoJuros});
    // Entries 3 and 9 remain.
    EXPECT_EQ(contar("select count(*) from TBJUROS_DIVIDA"), 2);
}

} // namespace
