// The rebuild of the revenue and expense history of the evolution annexes.
#include "PlanejamentoRelatoriosTeste.h"

#include "db/Dataset.h"
#include "planning/HistoricoLOA.h"
#include "planning/ListasPlanejamento.h"
#include "registries/RegistryDef.h"

#include "ScriptedInteraction.h"

namespace tavrin::test {

namespace {

// Rebuilds, edits and lists the revenue and expense history held in TBRECEITAANTLOA and checks the
// cells that result. A test seeds the source rows, runs the rebuild or save, and reads single
// cells back by kind and code. Kind 01 is revenue and 02 is expense; they share one table, so a
// cell is found by both keys together. The later tests go through the confirmed update, the typed
// save and the list, whose answers are queued on a ScriptedInteraction before the call that asks.
class Historico : public PlanejamentoTeste {
protected:
    // The column name is put into the text because a bound parameter cannot stand for an
    // identifier; kind and code are bound. A row that does not exist compares equal to zero, so a
    // zero alone does not prove that the row is there.
    static Currency valor(const QString& tipo, const QString& codigo, const QString& coluna)
    {
        return banco()
            .value(QStringLiteral("select %1 from TBRECEITAANTLOA where TIPO = :t and CODIGO = :c").arg(coluna),
                   {{"t", tipo}, {"c", codigo}})
            .asCurrency();
    }
    // Reads empty when the row is missing, which the delete check at the end of the save test
    // relies on.
    static QString descricao(const QString& tipo, const QString& codigo)
    {
        return banco()
            .value(QStringLiteral("select DESCR from TBRECEITAANTLOA where TIPO = :t and CODIGO = :c"),
                   {{"t", tipo}, {"c", codigo}})
            .asString();
    }
};

TEST_F(Historico, QuestionNamesTheTwoExercisesLeftAlone)
{
    // The two years named are 2022 - 3 and 2022 - 4. The rebuild below writes the proposal (2022),
    // the law value (2021) and VL_ANO01 (2020), so 2019 is the first year it leaves alone.
    EXPECT_EQ(
        perguntaAtualizarHistorico(2022),
        QStringLiteral("Os exercícios de \"2019\" e \"2018\" não serão atualizados.\nDeseja iniciar a atulização?"));
}

TEST_F(Historico, RevenueRebuildCountsDeductionsNegativeAndZeroesOtherRows)
{
    banco().execute(
        QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1100000000', 'IMPOSTOS', 2)"));
    // Group 13 gets no source row in this test. Its four values differ from zero and from one
    // another, so a column that is zeroed can be told from one that is kept.
    banco().execute(
        QStringLiteral("insert into TBRECEITAANTLOA (TIPO, CODIGO, VL_ANO01, VL_LEI, VL_PROPOSTA, VL_ANO02) "
                       "values ('01', '1300000000', 5, 6, 7, 8)"));
    // The arguments after the code are launch type, proposal, year and law value. Type 1 adds and
    // type 3 deducts, so the law value of 2021 nets to 1000.00 - 100.00 = 900.00.
    previsao(QStringLiteral("1112500100"), 1, "0", QStringLiteral("2021"), "1000.00");
    previsao(QStringLiteral("1112500100"), 3, "0", QStringLiteral("2021"), "100.00");
    previsao(QStringLiteral("1112500100"), 1, "1200.00");
    previsao(QStringLiteral("1750000000"), 3, "300.00"); // a group of deductions only
    // Collections dated December 2020 feed VL_ANO01, again with type 3 taken off: 500.00 - 50.00 =
    // 450.00.
    for (const auto& [tipo, v] : {std::pair{1, "500.00"}, {3, "50.00"}})
        banco().execute(
            QStringLiteral(
                "insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                "TIPO_LAN_REC, DETALHE_FT) values ('1112500100', :v, '122020', '201001', '001', 1, :t, '0000')"),
            {{"v", dinheiro(QString::fromLatin1(v))}, {"t", tipo}});

    AtualizarHistorico(banco(), kHistoricoReceita, 2022, 2021, kOperadorA, QDate(2021, 5, 3));
    const QString r = QStringLiteral("01");
    // Codes are gathered by their first two digits, filled with zeros: 1112500100 goes to
    // 1100000000 and 1750000000 to 1700000000.
    EXPECT_EQ(valor(r, "1100000000", "VL_LEI"), dinheiro("900.00"));
    EXPECT_EQ(valor(r, "1100000000", "VL_ANO01"), dinheiro("450.00"));
    EXPECT_EQ(valor(r, "1100000000", "VL_PROPOSTA"), dinheiro("1200.00"));
    // With no type 1 amount to offset it, the deduction stands alone: 0 - 300.00.
    EXPECT_EQ(valor(r, "1700000000", "VL_PROPOSTA"), dinheiro("-300.00"));
    EXPECT_EQ(descricao(r, "1100000000"), QStringLiteral("IMPOSTOS"));
    // No description was registered for group 17, so the not-found text takes its place instead of
    // an empty name.
    EXPECT_EQ(descricao(r, "1700000000"), kMsgReceitaNaoLocalizada);
    // A group that no longer occurs: the three rebuilt columns read 0, the typed ones stay.
    EXPECT_EQ(valor(r, "1300000000", "VL_LEI"), Currency());
    EXPECT_EQ(valor(r, "1300000000", "VL_PROPOSTA"), Currency());
    EXPECT_EQ(valor(r, "1300000000", "VL_ANO02"), dinheiro("8.00"));
}

TEST_F(Historico, ExpenseRebuildKeepsGroupsThatNoLongerOccur)
{
    // An expense group without any appropriation behind it. Unlike the revenue rebuild, which
    // zeroes such a row, this one has to leave the 6 untouched.
    banco().execute(QStringLiteral(
        "insert into TBRECEITAANTLOA (TIPO, CODIGO, VL_LEI, VL_PROPOSTA) values ('02', '4400000000', 6, 7)"));
    // Both appropriations fall into 3100000000; the 2021 law value and the current proposal land
    // in different columns of that one row.
    dotacao({.ndesp = QStringLiteral("3190110000"), .proposta = "0", .ano = QStringLiteral("2021"), .lei = "700.00"});
    dotacao({.ndesp = QStringLiteral("3190110000"), .proposta = "800.00"});
    AtualizarHistorico(banco(), kHistoricoDespesa, 2022, 2021, kOperadorA, QDate(2021, 5, 3));
    const QString d = QStringLiteral("02");
    EXPECT_EQ(valor(d, "3100000000", "VL_LEI"), dinheiro("700.00"));
    EXPECT_EQ(valor(d, "3100000000", "VL_PROPOSTA"), dinheiro("800.00"));
    EXPECT_EQ(valor(d, "4400000000", "VL_LEI"), dinheiro("6.00"));
    EXPECT_EQ(
        banco().value(QStringLiteral("select OPERADOR from TBRECEITAANTLOA where CODIGO = '3100000000'")).asString(),
        kOperadorA);
}

TEST_F(Historico, YearCaptionsAndFirstShowRebuild)
{
    // Six captions, oldest first, from 2022 - 5 up to the exercise itself.
    EXPECT_EQ(legendasAnosHistorico(2022), (QStringList{"2017", "2018", "2019", "2020", "2021", "2022"}));
    dotacao({.proposta = "80.00"});
    // True means the history was built by this call. The second call finds rows of the kind and
    // returns false without building again.
    EXPECT_TRUE(prepararHistorico(banco(), kHistoricoDespesa, 2022, 2021, kOperadorA, QDate(2021, 5, 3)));
    EXPECT_FALSE(prepararHistorico(banco(), kHistoricoDespesa, 2022, 2021, kOperadorA, QDate(2021, 5, 3)));
    EXPECT_EQ(valor("02", "3300000000", "VL_PROPOSTA"), dinheiro("80.00"));
}

TEST_F(Historico, UpdateAsksFirstAndSaysWhenDone)
{
    ScriptedInteraction ui;
    dotacao({.proposta = "80.00"});
    ui.no();
    EXPECT_FALSE(atualizarValoresHistorico(banco(), kHistoricoDespesa, 2022, 2021, kOperadorA, QDate(2021, 5, 3)));
    // The refusal wrote nothing: the row is missing and so reads zero.
    EXPECT_EQ(valor("02", "3300000000", "VL_PROPOSTA"), Currency());
    ui.yes();
    EXPECT_TRUE(atualizarValoresHistorico(banco(), kHistoricoDespesa, 2022, 2021, kOperadorA, QDate(2021, 5, 3)));
    EXPECT_EQ(valor("02", "3300000000", "VL_PROPOSTA"), dinheiro("80.00"));
    EXPECT_TRUE(ui.messages().contains(kMsgHistoricoAtualizado));
}

TEST_F(Historico, SaveChecksTheCodeAndRefusesADuplicateInsert)
{
    ScriptedInteraction ui;
    // Nine digits, where a code has ten. No answer is queued, since the refusal comes before any
    // question.
    LinhaHistorico l{QStringLiteral("331000000"), {}, {}, {}, {}, dinheiro("5.00"), {}};
    EXPECT_FALSE(gravarHistorico(banco(), kHistoricoDespesa, true, l, "1", kOperadorA, QDate(2021, 5, 3)));
    EXPECT_TRUE(ui.messages().contains(kMsgInformacoesInvalidas));
    l.CODIGO = QStringLiteral("3390300000");
    ui.yes();
    EXPECT_TRUE(gravarHistorico(banco(), kHistoricoDespesa, true, l, "1", kOperadorA, QDate(2021, 5, 3)));
    // The description was left empty in the row, so the text read here was looked up from the code
    // by the save.
    EXPECT_EQ(descricao("02", "3390300000"), QStringLiteral("MATERIAL DE CONSUMO"));
    EXPECT_EQ(valor("02", "3390300000", "VL_LEI"), dinheiro("5.00"));
    ui.yes();
    // The flag true asks for an insert, which is refused for a code already kept. With false the
    // same row is updated, from 5.00 to 9.00.
    EXPECT_FALSE(gravarHistorico(banco(), kHistoricoDespesa, true, l, "1", kOperadorA, QDate(2021, 5, 3)));
    EXPECT_TRUE(ui.messages().contains(kMsgCodigoJaCadastrado));
    l.VL_LEI = dinheiro("9.00");
    ui.yes();
    EXPECT_TRUE(gravarHistorico(banco(), kHistoricoDespesa, false, l, "1", kOperadorA, QDate(2021, 5, 3)));
    EXPECT_EQ(valor("02", "3390300000", "VL_LEI"), dinheiro("9.00"));
    ui.yes();
    EXPECT_TRUE(excluirHistorico(banco(), kHistoricoDespesa, QStringLiteral("3390300000")));
    EXPECT_TRUE(descricao("02", "3390300000").isEmpty());
}

TEST_F(Historico, RevenueRebuildOfTheWindowLeavesItsRevenueVersionAndTheListCarriesTheYears)
{
    // An edition other than the history's, so that the switch to it shows.
    ctx().VersaoReceita = QStringLiteral("1");
    // Update or insert works whether or not the code already stands in edition 2, so no duplicate
    // key can stop the test here.
    banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, VERSAO) "
                                   "values ('1100000000', 'IMPOSTOS', 2) matching (CODIGO, VERSAO)"));
    previsao(QStringLiteral("1112500100"), 1, "1200.00");
    EXPECT_TRUE(prepararHistorico(banco(), kHistoricoReceita, 2022, 2021, kOperadorA, QDate(2021, 5, 3)));
    EXPECT_EQ(ctx().VersaoReceita, kVersaoReceitaHistorico);
    EXPECT_EQ(descricaoCodigoHistorico(banco(), kHistoricoReceita, QStringLiteral("1100000000"), "2"),
              QStringLiteral("IMPOSTOS"));
    // The group is named in edition 2 only, so asking for edition 1 gives an empty text and not
    // the name of another edition.
    EXPECT_EQ(descricaoCodigoHistorico(banco(), kHistoricoReceita, QStringLiteral("1100000000"), "1"), QString());
    EXPECT_EQ(descricaoCodigoHistorico(banco(), kHistoricoDespesa, QStringLiteral("3390300000"), "2"),
              QStringLiteral("MATERIAL DE CONSUMO"));

    db::Dataset ds(QStringLiteral("lista"), &banco());
    abrirListaHistorico(ds, kHistoricoReceita, 2022);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("VL_PROPOSTA")).asCurrency(), dinheiro("1200.00"));
    QStringList titulos;
    for (int i = 0; i < ds.fieldCount(); ++i)
        titulos << ds.fieldAt(i).label();
    EXPECT_EQ(titulos,
              QStringList({"Tipo", "Código", "Descrição", "2022", "2021", "2020", "2019", "2018", "2017", "2016"}));
    // The description search lists both kinds; the expense list stays apart.
    banco().execute(QStringLiteral("insert into TBRECEITAANTLOA (TIPO, CODIGO, DESCR) values ('02', '3100000000', "
                                   "'IMPOSTOS DE PESSOAL')"));
    abrirListaHistorico(ds, kHistoricoReceita, 2022, QStringLiteral("IMPOSTOS"));
    EXPECT_EQ(ds.recordCount(), 2);
    // The quote and what follows are expected to be plain search text, which no description
    // contains, hence no rows.
    abrirListaHistorico(ds, kHistoricoDespesa, 2022, QStringLiteral("X' or 1=1 --"));
    EXPECT_EQ(ds.recordCount(), 0);
    abrirListaHistorico(ds, kHistoricoDespesa, 2022);
    EXPECT_EQ(ds.recordCount(), 1);

    ScriptedInteraction ui;
    EXPECT_FALSE(localizarCodigo(ds, QStringLiteral("310000000"))); // nine digits: no search
    EXPECT_TRUE(ui.shown().empty());
    // The dataset still holds the expense list opened last, so the code is searched among the
    // expense rows.
    EXPECT_TRUE(localizarCodigo(ds, QStringLiteral("3100000000")));
    EXPECT_FALSE(localizarCodigo(ds, QStringLiteral("3300000000")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgCodigoNaoCadastrado});
    EXPECT_EQ(ui.shown().back().icon, MsgIcon::Question);
}

} // namespace

} // namespace tavrin::test
