// The TBREL01 listing builders and the economic-category statement on a
// small fixture year: operator separation, levels, value columns.
#include "PlanejamentoRelatoriosTeste.h"

#include "planning/DemonstrativosLOA.h"
#include "planning/RelatoriosPlanejamento.h"

#include <functional>

namespace tavrin::test {

namespace {

// Fixture for the listing tests. The builders leave their results in TBREL01, so the helpers read
// the table back, both filtered by REL and OPERADOR, the same pair a builder replaces when it runs
// again.
class Demonstrativos : public PlanejamentoTeste {
protected:
    // "key columns joined by '|'" -> amount of a value column, for the operator's rows.
    static std::map<QString, Currency> valores(const QString& rel, const QString& chave, const QString& colunaValor,
                                               const QString& operador = kOperadorA)
    {
        // The amount must be the last column of the select, because the loop below takes all
        // columns before it as the key. The column names go into the text with arg, since a bound
        // parameter cannot stand for a column; the code and the operator are bound.
        db::Query q(banco());
        q.setSql(
            QStringLiteral("select %1, %2 from TBREL01 where REL = :rel and OPERADOR = :op").arg(chave, colunaValor));
        q.bind({{"rel", rel}, {"op", operador}});
        q.open();
        std::map<QString, Currency> m;
        for (; !q.eof(); q.next()) {
            QStringList k;
            // Stops one short of the last column: with "ORGAO, NDESP" and VALOR01 there are three
            // columns, 0 and 1 make the key "02001|3000000000" and 2 is the amount. Trimming keeps
            // column padding out of the key.
            for (int i = 0; i + 1 < int(q.columns().size()); ++i)
                k << q.field(i).asString().trimmed();
            // A later row with the same key overwrites the earlier one, so the key columns must
            // tell the rows apart. Callers index the result with [], which gives a default
            // Currency for an absent key; an expected amount other than that default therefore
            // also proves that the row exists.
            m[k.join(QLatin1Char('|'))] = q.field(int(q.columns().size()) - 1).asCurrency();
        }
        return m;
    }
    // count(*) returns a row even when nothing matches, so an operator without rows gives 0.
    static int linhas(const QString& rel, const QString& operador)
    {
        return banco()
            .value(QStringLiteral("select count(*) from TBREL01 where REL = :rel and OPERADOR = :op"),
                   {{"rel", rel}, {"op", operador}})
            .asInt();
    }
};

using Construtor = std::function<void(const QString& operador)>;

// Operator B builds first, so that B's rows are already in the table during both of A's runs. The
// unchanged count for B then shows that A's replacement is limited to its own operator.
TEST_F(Demonstrativos, EachBuilderReplacesOnlyTheOperatorsRowsOfItsCode)
{
    // Each lambda brings its builder down to one signature; the one for 106 also needs a level
    // flag, fixed here to false. A new builder joins the test by adding its code and a lambda.
    const struct {
        const char* rel;
        Construtor gerar;
    } casos[] = {
        {"106",
         [](const QString& op) {
             GerarDemonstrativoDespesaOrgaoNatureza(banco(), "106", "2022", kModoProposta, false, op);
         }},
        {"108",
         [](const QString& op) { GerarDemonstrativoOrgaoFuncaoPrograma(banco(), "108", "2022", kModoProposta, op); }},
        {"104",
         [](const QString& op) { GerarDemonstrativoFuncaoProgramaPA(banco(), "104", "2022", kModoProposta, op); }},
        {"105",
         [](const QString& op) { GerarDemonstrativoFuncaoProgramaOV(banco(), "105", "2022", kModoProposta, op); }},
        {"110", [](const QString& op) { GerarDemonstrativoOrgaoFuncao(banco(), "110", "2022", kModoProposta, op); }},
        {"103",
         [](const QString& op) { GerarDemonstrativoCategoriaEconomica(banco(), "103", "2022", kModoProposta, op); }},
    };
    // One appropriation with the fixture's defaults is enough to give each of the six builders a
    // row.
    dotacao({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rel);
        const QString rel = QString::fromLatin1(c.rel);
        c.gerar(kOperadorB);
        const int deB = linhas(rel, kOperadorB);
        // Stops the test when B has no rows, since the later comparison would otherwise hold as 0
        // equals 0.
        ASSERT_GT(deB, 0);
        c.gerar(kOperadorA);
        const int primeira = linhas(rel, kOperadorA);
        c.gerar(kOperadorA);
        EXPECT_EQ(linhas(rel, kOperadorA), primeira); // replaced, not doubled
        EXPECT_EQ(linhas(rel, kOperadorB), deB);
    }
    // Another code of the same operator stays too.
    EXPECT_GT(linhas(QStringLiteral("106"), kOperadorA), 0);
}

// Three runs on the same code and operator give 0, 1 and 0 rows, so each count also depends on the
// run before it having been replaced.
TEST_F(Demonstrativos, ZeroGroupsGiveNoRowsAndAYearWithoutAppropriationsClearsTheCode)
{
    // The only appropriation is worth zero, so its organ and function group adds up to zero and is
    // left out of the listing.
    dotacao({.proposta = "0"});
    GerarDemonstrativoOrgaoFuncao(banco(), "110", "2022", kModoProposta, kOperadorA);
    EXPECT_EQ(linhas(QStringLiteral("110"), kOperadorA), 0);
    // The default amount is not zero, so the group now has a total and appears. The zero
    // appropriation is still there and adds no second row.
    dotacao({.ndesp = QStringLiteral("3190110000")});
    GerarDemonstrativoOrgaoFuncao(banco(), "110", "2022", kModoProposta, kOperadorA);
    EXPECT_EQ(linhas(QStringLiteral("110"), kOperadorA), 1);
    // Nothing is appropriated for 2023, yet the builder must still delete what the 2022 run left;
    // skipping the delete on an empty year would keep the count at 1.
    GerarDemonstrativoOrgaoFuncao(banco(), "110", "2023", kModoProposta, kOperadorA);
    EXPECT_EQ(linhas(QStringLiteral("110"), kOperadorA), 0);
}

// A nature code feeds one row for each level, made by keeping its leading digits and filling up
// with zeros. 3390300100 gives 3000000000, 3300000000, 3390000000, 3390300000 and itself.
TEST_F(Demonstrativos, OrganAndNatureLevels)
{
    dotacao({.ndesp = QStringLiteral("3390300100"), .proposta = "100.00"});
    // Cut at the deeper levels, 3190000000 stays the same code, so it must be added a single time:
    // 40.00 and not a multiple of it. Both appropriations meet only at 3000000000, which gives
    // 100.00 + 40.00 = 140.00.
    dotacao({.ndesp = QStringLiteral("3190000000"), .proposta = "40.00"}); // lower digits zero: once per code
    GerarDemonstrativoDespesaOrgaoNatureza(banco(), "106", "2022", kModoProposta, false, kOperadorA);
    // The whole map is compared, so a surplus row fails the test just as a missing one does.
    const std::map<QString, Currency> todos{
        {"02001|3000000000", dinheiro("140.00")}, {"02001|3100000000", dinheiro("40.00")},
        {"02001|3190000000", dinheiro("40.00")},  {"02001|3300000000", dinheiro("100.00")},
        {"02001|3390000000", dinheiro("100.00")}, {"02001|3390300000", dinheiro("100.00")},
        {"02001|3390300100", dinheiro("100.00")}};
    EXPECT_EQ(valores("106", "ORGAO, NDESP", "VALOR01"), todos);

    // With the flag true the levels end at the third, 3390000000, and the rows 3390300000 and
    // 3390300100 go. They were written by the previous run under the same code, so this also
    // checks that they were deleted.
    GerarDemonstrativoDespesaOrgaoNatureza(banco(), "106", "2022", kModoProposta, true, kOperadorA);
    const std::map<QString, Currency> tres{{"02001|3000000000", dinheiro("140.00")},
                                           {"02001|3100000000", dinheiro("40.00")},
                                           {"02001|3190000000", dinheiro("40.00")},
                                           {"02001|3300000000", dinheiro("100.00")},
                                           {"02001|3390000000", dinheiro("100.00")}};
    EXPECT_EQ(valores("106", "ORGAO, NDESP", "VALOR01"), tres);
}

TEST_F(Demonstrativos, ModeTwoSumsTheCommittedAmounts)
{
    // The two amounts differ so that the result shows which one was summed: 30.00 for the
    // committed amount, 100.00 had the proposal been read.
    dotacao({.proposta = "100.00", .executado = "30.00"});
    GerarDemonstrativoDespesaOrgaoNatureza(banco(), "401", "2022", kModoExecutado, true, kOperadorA);
    // The organ can be left out of the key because the data has a single one; with more organs the
    // rows would overwrite each other in the map.
    EXPECT_EQ(valores("401", "NDESP", "VALOR01")["3000000000"], dinheiro("30.00"));
}

TEST_F(Demonstrativos, ProgrammeZeroIsASpecialOperationByOrganButByTypeInThePAListing)
{
    // Action 2001 is an activity ('A'); 1001 a project.
    banco().execute(QStringLiteral("insert into TBACAO (CODIGO, TIPO, DESCR) values ('1001', 'P', 'OBRA')"));
    // Both appropriations carry the same ov, so the different columns they land in come from the
    // programme or the action type. Programme 0000 is paired with a project on purpose: listing
    // 104 goes by the type, while 108 and 105 go by the programme.
    dotacao({.programa = QStringLiteral("0000"), .acao = QStringLiteral("1001"), .proposta = "10.00", .ov = "V"});
    dotacao({.acao = QStringLiteral("2001"), .proposta = "20.00", .ov = "V"});
    GerarDemonstrativoOrgaoFuncaoPrograma(banco(), "108", "2022", kModoProposta, kOperadorA);
    GerarDemonstrativoFuncaoProgramaPA(banco(), "104", "2022", kModoProposta, kOperadorA);
    GerarDemonstrativoFuncaoProgramaOV(banco(), "105", "2022", kModoProposta, kOperadorA);
    const QString chave = QStringLiteral("FUNCAO, SUBFUNCAO, PROGRAMA, ACAO");
    EXPECT_EQ(valores("108", chave, "VALOR03")["04|122|0000|1001"], dinheiro("10.00"));
    EXPECT_EQ(valores("108", chave, "VALOR02")["04|122|0002|2001"], dinheiro("20.00"));
    // The row with dots in place of the lower codes holds the function's totals. Both
    // appropriations belong to function 04, so it shows 10.00 in VALOR03 and 20.00 in VALOR02.
    EXPECT_EQ(valores("108", chave, "VALOR03")["04|...|....|...."], dinheiro("10.00"));
    EXPECT_EQ(valores("108", chave, "VALOR02")["04|...|....|...."], dinheiro("20.00"));
    const QString semAcao = QStringLiteral("FUNCAO, SUBFUNCAO, PROGRAMA");
    EXPECT_EQ(valores("104", semAcao, "VALOR01")["04|122|0000"], dinheiro("10.00"));
    // In this listing the row 04|666|6666 carries the amounts of both programmes: 10.00 of the
    // project in VALOR01 and 20.00 of the activity in VALOR02.
    EXPECT_EQ(valores("104", semAcao, "VALOR01")["04|666|6666"], dinheiro("10.00"));
    EXPECT_EQ(valores("104", semAcao, "VALOR02")["04|666|6666"], dinheiro("20.00"));
    EXPECT_EQ(valores("105", semAcao, "VALOR03")["04|122|0000"], dinheiro("10.00"));
    EXPECT_EQ(valores("105", semAcao, "VALOR02")["04|122|0002"], dinheiro("20.00"));
    // SIT runs on without a gap over the four rows that these two appropriations produce.
    EXPECT_EQ(coluna("104", kOperadorA, "SIT"), (QStringList{"001", "002", "003", "004"}));
}

TEST_F(Demonstrativos, OrganAndFunctionNumbersByGroupWithDescriptions)
{
    dotacao({.ndesp = QStringLiteral("3190110000")});
    dotacao({.ndesp = QStringLiteral("3390300000")});
    dotacao({.orgao = QStringLiteral("03001")});
    GerarDemonstrativoOrgaoFuncao(banco(), "110", "2022", kModoProposta, kOperadorA);
    // Three appropriations give two rows, yet the second is numbered 003. SIT is therefore not a
    // plain row count, and code that reads it must not expect consecutive numbers.
    EXPECT_EQ(coluna("110", kOperadorA, "SIT"), (QStringList{"001", "003"}));
    EXPECT_EQ(coluna("110", kOperadorA, "DESC0"), (QStringList{"SECRETARIA DE ADMINISTRACAO", "CAMARA MUNICIPAL"}));
    EXPECT_EQ(coluna("110", kOperadorA, "DESC1"), (QStringList{"ADMINISTRACAO", "ADMINISTRACAO"}));
    // The two natures of organ 02001 end in one row, which adds two default amounts of 100.00.
    EXPECT_EQ(valores("110", "ORGAO", "VALOR01")["02001"], dinheiro("200.00"));
}

// The statement sets revenue and expense side by side on the same rows, keyed by REFERENCIA1. That
// is why expense amounts are looked up under revenue-like codes: group 31 is read at 1100000000
// and group 44 at 2100000000.
TEST_F(Demonstrativos, EconomicCategoryProposal)
{
    previsao(QStringLiteral("1112500100"), 1, "1000.00");
    previsao(QStringLiteral("1750000000"), 3, "150.00"); // a deduction of kind 3 lowers line 9000000000
    previsao(QStringLiteral("7210000000"), 1, "50.00");  // intra-budget: always line 7900000000
    previsao(QStringLiteral("2110000000"), 1, "300.00");
    dotacao({.ndesp = QStringLiteral("3190110000"), .proposta = "400.00"});
    dotacao({.ndesp = QStringLiteral("3410000000"), .proposta = "5.00"}); // group 34: not listed
    dotacao({.ndesp = QStringLiteral("4490510000"), .proposta = "200.00"});
    dotacao({.ndesp = QStringLiteral("7799990000"), .proposta = "7.00"});
    dotacao({.ndesp = QStringLiteral("9999990000"), .proposta = "9.00"});
    GerarDemonstrativoCategoriaEconomica(banco(), "103", "2022", kModoProposta, kOperadorA);

    // The number of rows does not follow the data: 19 come out although only a few of them receive
    // an amount.
    EXPECT_EQ(coluna("103", kOperadorA, "REFERENCIA1").size(), 19);
    auto v = [](const char* col) { return valores("103", "REFERENCIA1", QString::fromLatin1(col)); };
    EXPECT_EQ(v("VALOR01")["1100000000"], dinheiro("1000.00"));
    EXPECT_EQ(v("VALOR01")["9000000000"], dinheiro("-150.00"));
    EXPECT_EQ(v("VALOR02")["9000000000"], dinheiro("-150.00"));
    EXPECT_EQ(v("VALOR01")["1700000000"], Currency());
    EXPECT_EQ(v("VALOR01")["7900000000"], dinheiro("50.00"));
    EXPECT_EQ(v("VALOR01")["7200000000"], Currency());
    EXPECT_EQ(v("VALOR02")["7000000000"], dinheiro("50.00"));
    // The category total stays at 1000.00 because the 150.00 deduction is shown on its own line
    // and is not taken off here.
    EXPECT_EQ(v("VALOR02")["1000000000"], dinheiro("1000.00"));
    EXPECT_EQ(v("VALOR02")["2000000000"], dinheiro("300.00"));
    EXPECT_EQ(v("VALOR03")["1100000000"], dinheiro("400.00"));
    // VALOR04 has the category totals of the detail in VALOR03. The 5.00 of group 34 is missing
    // from it too: 400.00 and not 405.00.
    EXPECT_EQ(v("VALOR04")["1000000000"], dinheiro("400.00"));
    EXPECT_EQ(v("VALOR03")["2100000000"], dinheiro("200.00"));
    EXPECT_EQ(v("VALOR04")["2000000000"], dinheiro("200.00"));
    // The natures 7799990000 and 9999990000 enter neither expense total. They go to VALOR05 on the
    // first two rows, next to the DESC2 texts checked below.
    EXPECT_EQ(v("VALOR05")["1000000000"], dinheiro("7.00"));
    EXPECT_EQ(v("VALOR05")["1100000000"], dinheiro("9.00"));
    EXPECT_EQ(coluna("103", kOperadorA, "DESC2").mid(0, 2), (QStringList{"Reserva do RPPS", "Reserva de Contigencia"}));
    EXPECT_EQ(coluna("103", kOperadorA, "DESC0").last(), kDescOutrasReceitasCapital);
}

TEST_F(Demonstrativos, EconomicCategoryExecutedReadsCollectedRevenueEvenAfterThePPAAnnex)
{
    for (const auto& [codigo, valor] :
         {std::pair{"1100000000", "800.00"}, {"9500000000", "-20.00"}, {"9700000000", "-5.00"}})
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORATMES) values (:c, :v)"),
                        {{"c", QString::fromLatin1(codigo)}, {"v", dinheiro(QString::fromLatin1(valor))}});
    // A forecast of 99 on the same origin as the 800.00 collected. The executed statement must
    // still show 800.00, so a mix of forecast and collected amounts would be noticed.
    banco().execute(QStringLiteral(
        "insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01) values ('1112500000', 1, 1, 99)"));
    // Preparing the PPA annex leaves the collected revenue where it is.
    ASSERT_GT(PrepararRelatorioPPA(banco(), QStringLiteral("1"))->rowCount(), 0);
    GerarDemonstrativoCategoriaEconomica(banco(), "402", "2022", kModoExecutado, kOperadorA);
    auto v = [](const char* col) { return valores("402", "REFERENCIA1", QString::fromLatin1(col)); };
    EXPECT_EQ(v("VALOR01")["1100000000"], dinheiro("800.00"));
    EXPECT_EQ(v("VALOR01")["9000000000"], dinheiro("-25.00"));
    EXPECT_EQ(v("VALOR02")["1000000000"], dinheiro("800.00"));
}

TEST_F(Demonstrativos, EconomicCategoryExecutedMovesTheOrdinaryCodesDeductionsToTheirLine)
{
    // The monthly update's totals, net of the deductions it found on ordinary
    // codes: 17 collected 1,000.00 less 300.00 deducted and 50.00 given back,
    // 13 collected 200.00 less 20.00; origin 18 has no line of its own.
    for (const auto& [codigo, valor] : {std::pair{"1700000000", "750.00"},
                                        {"1300000000", "180.00"},
                                        {"1800000000", "-7.00"},
                                        {"9500000000", "-5.00"}})
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORATMES) values (:c, :v)"),
                        {{"c", QString::fromLatin1(codigo)}, {"v", dinheiro(QString::fromLatin1(valor))}});
    // Bank account 9010 of work group 2, 9011 of group 3.
    for (const auto& [conta, grupo] : {std::pair{9010, 2}, {9011, 3}})
        banco().execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) "
                "values (:c, :c, 'BANCO', 'S', 0, 'C', 'A', '1', 0, '2022-01-01', 'N', '012022', 0, :op, 0, "
                ":g)"),
            {{"c", conta}, {"g", grupo}, {"op", kOperadorA}});
    // One cash entry. In the data below tipoLanRec 1 is an ordinary collection and 3 to 5 are
    // deductions, while tpLancamento 2 reverses the entry, so its amount counts with the opposite
    // sign.
    struct Recebimento {
        const char* receita;
        int tipoLanRec, tpLancamento, conta;
        const char *valor, *mmaa;
    };
    // Serves as both CODIGO and ID, raised before each insert so that every entry has its own
    // number. DATAMOV is the same for all entries, so only MMAA puts the 999.00 after the period.
    int codigo = 0;
    for (const Recebimento& r : {
             Recebimento{"1718012100", 1, 1, 9010, "1000.00", "052022"},
             {"1718012100", 3, 1, 9010, "300.00", "052022"},
             {"1718012100", 3, 2, 9010, "50.00", "062022"}, // a reversal gives back
             {"1321001100", 4, 1, 9011, "20.00", "062022"},
             {"1810000000", 5, 1, 9010, "7.00", "062022"},   // no line: stays in the update's total
             {"1718012100", 3, 1, 9010, "999.00", "072022"}, // after the competência
             {"9500000000", 3, 1, 9010, "5.00", "062022"},   // a deduction code: already on its line
         })
        banco().execute(
            QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, "
                           "RD, OE, DC, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, ID) values (:c, "
                           "90, :conta, :tpl, :rec, '2022-06-10', :v, 1, 1, '+', 'RECEITA', 'N', :m, '2022-06-10', "
                           ":op, :tipo, :c)"),
            {{"c", ++codigo},
             {"conta", r.conta},
             {"tpl", r.tpLancamento},
             {"rec", QString::fromLatin1(r.receita)},
             {"v", dinheiro(QString::fromLatin1(r.valor))},
             {"m", QString::fromLatin1(r.mmaa)},
             {"op", kOperadorA},
             {"tipo", r.tipoLanRec}});
    // With 99, 300.00 - 50.00 = 250.00 goes back to 17 (750.00 + 250.00) and 20.00 to 13 (180.00 +
    // 20.00); the deductions line becomes -5.00 - 250.00 - 20.00 = -275.00. With 2, account 9011
    // of group 3 is left out, so 13 stays at 180.00 and the line is -255.00.
    const struct {
        const char* marcador; // TBNOTAS.ULTIMA_ATUALIZACAO: 99 every body, 2 work group 2
        const char *transferencias, *patrimonial, *deducoes, *correntes;
    } casos[] = {{"99", "1000.00", "200.00", "-275.00", "1200.00"}, {"2", "1000.00", "180.00", "-255.00", "1180.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marcador);
        banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = :m"),
                        {{"m", QString::fromLatin1(c.marcador).toInt()}});
        GerarDemonstrativoCategoriaEconomica(banco(), "402", "2022", kModoExecutado, kOperadorA,
                                             QStringLiteral("062022"));
        auto v = [](const char* col) { return valores("402", "REFERENCIA1", QString::fromLatin1(col)); };
        EXPECT_EQ(v("VALOR01")["1700000000"], dinheiro(QString::fromLatin1(c.transferencias)));
        EXPECT_EQ(v("VALOR01")["1300000000"], dinheiro(QString::fromLatin1(c.patrimonial)));
        EXPECT_EQ(v("VALOR01")["9000000000"], dinheiro(QString::fromLatin1(c.deducoes)));
        EXPECT_EQ(v("VALOR02")["9000000000"], dinheiro(QString::fromLatin1(c.deducoes)));
        // The total adds the listed lines only: 1000.00 + 200.00 = 1200.00. The -7.00 of origin 18
        // is neither in it nor moved to the deductions line.
        EXPECT_EQ(v("VALOR02")["1000000000"], dinheiro(QString::fromLatin1(c.correntes)));
    }
}

} // namespace

} // namespace tavrin::test
