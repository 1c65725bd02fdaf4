// The restos a pagar of 2022 from a generated 2021 with commitments and a
// resto a pagar of known movements added: each carried balance exact to the
// cent and split into processed and unprocessed parts, the total against the
// 2021 balances summed here, a rerun giving the same rows, and a failure or
// a resto still moved in 2022 leaving the year as it was.
#include "AnoAnteriorImportacaoTeste.h"
#include "ScriptedInteraction.h"

#include "interchange/RestosAPagarAnterior.h"
#include "shell/TdmAnoAnterior.h"

#include <QDirIterator>
#include <stdexcept>

namespace tavrin::test {

namespace {

// One cash row of a commitment. The amount is positive for both types: a payment of 20000 followed
// by a reversal of 20000 nets to nothing paid, so the sign comes from tipo alone.
struct PagamentoRestoTeste {
    int tipo; // TPLANCAMENTO: 1 payment, 2 reversal
    std::int64_t centavos;
};

// A 2021 commitment and the outcome expected of it in 2022, with amounts in cents. The open amount
// is valor less anulado less net payments. The processed part is what was liquidated, capped at
// the net commitment, less what was paid. For "liquidated above net", 100000 - 30000 leaves 70000,
// so 100000 liquidated counts as 70000, and 10000 paid leaves 60000 processed and nothing
// unprocessed.
struct CasoRestoTeste {
    const char* nome;
    int nemp;
    std::int64_t valor, anulado, liquidado;
    std::vector<PagamentoRestoTeste> pagamentos;
    // False when nothing stays open. The test then expects no row at all rather than a row of
    // zeros, and doesn't read the two parts below.
    bool levado;
    std::int64_t processado, naoProcessado;
};

// Shared by the fixture, which writes these commitments into 2021, and by the first test, which
// looks them up in 2022 by nemp. A case added here is therefore both created and checked.
const std::vector<CasoRestoTeste>& casosRestoTeste()
{
    static const std::vector<CasoRestoTeste> casos = {
        {"liquidated, half paid", 990001, 100000, 0, 100000, {{1, 50000}}, true, 50000, 0},
        {"never liquidated", 990002, 100000, 10000, 0, {}, true, 0, 90000},
        {"paid in full", 990003, 30000, 0, 30000, {{1, 30000}}, false, 0, 0},
        {"one cent open", 990004, 30001, 0, 30001, {{1, 30000}}, true, 1, 0},
        {"payment reversed", 990005, 20000, 0, 20000, {{1, 20000}, {2, 20000}}, true, 20000, 0},
        {"liquidated above net", 990006, 100000, 30000, 100000, {{1, 10000}}, true, 60000, 0},
    };
    return casos;
}

// Adds the known commitments and restos to the previous year's database and gives the tests text
// snapshots of the tables an import could touch. Comparing snapshots taken before and after is how
// a test shows that nothing changed.
class RestosAPagarAnterior : public AnosImportacaoAnterior {
protected:
    void prepararAnterior() override
    {
        db::Database& b = anterior_;
        // The conditions that pick the row to copy. The numbers added here start at 990001, so the
        // lowest NEMP stays a generated commitment as long as the generated numbers are lower.
        const QString modeloEmpenho = QStringLiteral("NEMP = (select min(NEMP) from TBEMPENHO)");
        const QString modeloPagamento = QStringLiteral("RD = 2 and OE = 1 and TPLANCAMENTO = 1 and NEMP is not null");
        // Without a coalesce, unlike the reversals below: the liquidations are copied from an
        // existing row, so 2021 must already have one. TBESTORNOEMP may be empty, since its rows
        // are inserted from the commitment instead.
        int codigoLiq = b.value(QStringLiteral("select max(CODIGO) from TBLIQUIDACAO")).asInt();
        int codigoAnu = b.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBESTORNOEMP")).asInt();
        for (const CasoRestoTeste& c : casosRestoTeste()) {
            copiarLinha(b, QStringLiteral("TBEMPENHO"), modeloEmpenho,
                        {{QStringLiteral("NEMP"), c.nemp}, {QStringLiteral("VALOR"), Currency::fromCents(c.valor)}});
            // An amount of zero writes no row, so "never liquidated" has no liquidation at all
            // instead of one of 0.00. The same goes for anulado below.
            if (c.liquidado)
                copiarLinha(b, QStringLiteral("TBLIQUIDACAO"), QStringLiteral("1 = 1"),
                            {{QStringLiteral("CODIGO"), ++codigoLiq},
                             {QStringLiteral("EMPENHO"), c.nemp},
                             {QStringLiteral("PARCELA"), 1},
                             {QStringLiteral("VALOR"), Currency::fromCents(c.liquidado)}});
            // Reads organ, date and operator from the commitment copied just above, so that copy
            // must come first. Otherwise the select finds no row and nothing is inserted.
            if (c.anulado)
                b.execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                         "LIQUIDADO, MMAA, DATACAD, OPERADOR) select :cod, NEMP, ORGAO, '2021', DATA, "
                                         ":v, 'anulação', 'N', MMAA, DATACAD, OPERADOR from TBEMPENHO where NEMP = :n"),
                          {{"cod", ++codigoAnu}, {"v", Currency::fromCents(c.anulado)}, {"n", c.nemp}});
            // VALOR and VL_EMP get the same amount; the balance query in the first test sums
            // VL_EMP. ID and ESTORNO_ID are nulled so that the copy doesn't take over the
            // template's identity or its link to a reversal.
            for (const PagamentoRestoTeste& pg : c.pagamentos)
                copiarLinha(b, QStringLiteral("TBCAIXA"), modeloPagamento,
                            {{QStringLiteral("NEMP"), c.nemp},
                             {QStringLiteral("TPLANCAMENTO"), pg.tipo},
                             {QStringLiteral("VALOR"), Currency::fromCents(pg.centavos)},
                             {QStringLiteral("VL_EMP"), Currency::fromCents(pg.centavos)},
                             {QStringLiteral("ID"), db::Value()},
                             {QStringLiteral("ESTORNO_ID"), db::Value()}});
        }
        // Two restos a pagar of 2020: one still open after 2021's movements, one paid off.
        for (const auto& [nemp, pgAnt] : {std::pair{990101, 10000}, std::pair{990102, 4000}}) {
            // 990101 starts with 400.00 committed, 200.00 liquidated and 100.00 paid; 990102 with
            // 100.00 committed and 40.00 paid. The 2021 payment of 60.00 added further down closes
            // 990102, which must then be missing from 2022. VALOR_RP_P and VALOR_RP_NP are not
            // given here, unlike for 990103.
            b.execute(QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                     "NDESP, FONTE, SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, "
                                     "TPEMPENHO, MMAA, DATACAD, OPERADOR, VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT, "
                                     "VALOR_PG_ANT, VALOR_EMP_EXERC_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, "
                                     "VALOR_PG_EXERC_ANT, INSC_SEM_DISPONIB) select :n, '2020', ORGAO, FUNCAO, "
                                     "SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATE '2020-05-04', "
                                     "FORNECEDOR, 'resto de 2020', '1', TPMETA, TPEMPENHO, '012021', DATE "
                                     "'2021-01-01', OPERADOR, :e, 0, :l, :p, :e, 0, :l, :p, 'N' from TBEMPENHO where "
                                     "NEMP = (select min(NEMP) from TBEMPENHO)"),
                      {{"n", nemp},
                       {"e", Currency::fromCents(nemp == 990101 ? 40000 : 10000)},
                       {"l", Currency::fromCents(20000)},
                       {"p", Currency::fromCents(pgAnt)}});
        }
        // Cancels 50.00 of the part of 990101 not liquidated. The aggregate without a group by
        // returns one row even from an empty table, and the coalesce then makes its number 1.
        b.execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, "
                                 "HISTORICO, MMAA, DATACAD, OPERADOR) select coalesce(max(NUMERO_EST), 0) + 1, 990101, "
                                 "'2020', '02001', DATE '2021-04-01', 'N', 50.00, 'cancelamento', '042021', "
                                 "DATE '2021-04-01', '12345678909' from TBCANCEL_RESTOS"));
        // Takes the liquidated total of 990101 from 200.00 to 300.00. The copy made for 990103
        // below depends on this row.
        b.execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, EMPENHO, ANO, DATA, VALOR, MMAA, OPERADOR, "
                                 "DATACAD) select coalesce(max(CODIGO), 0) + 1, 990101, '2020', DATE '2021-04-02', "
                                 "100.00, '042021', '12345678909', DATE '2021-04-02' from TBLIQUIDACAO_RP"));
        // A resto of 2020 carried twice: its row's parts keep the 60.00 of
        // its liquidated amount cancelled before 2021 (processed 700 - 200 -
        // 60). In 2021 100.00 more liquidated, 30.00 of the liquidated and
        // 20.00 of the rest cancelled, 50.00 paid.
        copiarLinha(b, QStringLiteral("TBRESTOSAPG"), QStringLiteral("NEMP = 990101"),
                    {{QStringLiteral("NEMP"), 990103},
                     {QStringLiteral("VALOR_EMP"), Currency::fromCents(100000)},
                     {QStringLiteral("VALOR_CANC_ANT"), Currency::fromCents(10000)},
                     {QStringLiteral("VALOR_LIQ_ANT"), Currency::fromCents(70000)},
                     {QStringLiteral("VALOR_PG_ANT"), Currency::fromCents(20000)},
                     {QStringLiteral("VALOR_RP_P"), Currency::fromCents(44000)},
                     {QStringLiteral("VALOR_RP_NP"), Currency::fromCents(26000)}});
        // No coalesce is needed, because the cancellation of 990101 is already in the table. With
        // these two, 990103 ends with 150.00 cancelled: 100.00 + 30.00 + 20.00. Its processed part
        // becomes 440 + 100 - 30 - 50 = 460.00 and its unprocessed part 260 - 100 - 20 = 140.00.
        for (const auto& [liquidado, centavos] : {std::pair{"S", 3000}, std::pair{"N", 2000}})
            b.execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                     "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) select max(NUMERO_EST) + 1, 990103, "
                                     "'2020', '02001', DATE '2021-04-01', :l, :v, 'cancelamento', '042021', "
                                     "DATE '2021-04-01', '12345678909' from TBCANCEL_RESTOS"),
                      {{"l", QString::fromLatin1(liquidado)}, {"v", Currency::fromCents(centavos)}});
        // Keeps the 100.00 and the year 2020 of the copied liquidation; just the code and the
        // resto's number change.
        copiarLinha(b, QStringLiteral("TBLIQUIDACAO_RP"), QStringLiteral("EMPENHO = 990101"),
                    {{QStringLiteral("CODIGO"), 990103}, {QStringLiteral("EMPENHO"), 990103}});
        // A payment of a resto is told from one of a commitment by OE 2 and the NEMP_RP and ANO_RP
        // pair, with NEMP null. If NEMP kept the template's value, the row would still point to a
        // commitment of 2021.
        for (const auto& [nemp, v] : {std::pair{990101, 10000}, std::pair{990102, 6000}, std::pair{990103, 5000}})
            copiarLinha(b, QStringLiteral("TBCAIXA"), modeloPagamento,
                        {{QStringLiteral("NEMP"), db::Value()},
                         {QStringLiteral("OE"), 2},
                         {QStringLiteral("NEMP_RP"), nemp},
                         {QStringLiteral("ANO_RP"), QStringLiteral("2020")},
                         {QStringLiteral("VALOR"), Currency::fromCents(v)},
                         {QStringLiteral("VL_EMP"), Currency::fromCents(v)},
                         {QStringLiteral("ID"), db::Value()},
                         {QStringLiteral("ESTORNO_ID"), db::Value()}});
    }

    // Takes all columns in a fixed order, so two runs compare equal only if they wrote the same
    // rows with the same values.
    QStringList restos2022()
    {
        return linhasConsulta(BancoAno(), QStringLiteral("select * from TBRESTOSAPG order by ANO, NEMP"));
    }
    // Adds the cancellations, the liquidations and the cash rows' links to their restos, so a
    // refused import that dropped or detached a movement of the year shows up even when the
    // register itself is intact.
    QStringList tabelasRestos2022()
    {
        QStringList r = restos2022();
        r << linhasConsulta(BancoAno(), QStringLiteral("select * from TBCANCEL_RESTOS order by NUMERO_EST"));
        r << linhasConsulta(BancoAno(), QStringLiteral("select * from TBLIQUIDACAO_RP order by CODIGO"));
        r << linhasConsulta(BancoAno(), QStringLiteral("select ID, NEMP_RP, ANO_RP, VL_EMP from TBCAIXA order by ID"));
        return r;
    }
};

// Checks the import from the outside in: progress calls, the total, each known case, then the two
// restos of 2020 that stay open. The rerun comes after those, and the organ check last because it
// alters the rows.
TEST_F(RestosAPagarAnterior, CarriesEachUnpaidBalanceExactlySplitAndARerunGivesTheSameRows)
{
    auto p = parametros();
    std::vector<std::pair<int, int>> progresso;
    p.progresso = [&progresso](int feitas, int total) { progresso.emplace_back(feitas, total); };
    importarRestosAPagar(BancoAno(), anterior_, p, false);
    // One step per restos a pagar row and commitment of 2021, then back to 0.
    const int linhas2021 = anterior_
                               .value(QStringLiteral("select (select count(*) from TBRESTOSAPG) + (select count(*) "
                                                     "from TBEMPENHO) from RDB$DATABASE"))
                               .asInt();
    // Must stop the test on a mismatch, since the next line indexes the last row's step. With N
    // rows there are N + 1 calls: the one at index N - 1 is (N, N) and the final one is (0, 0).
    ASSERT_EQ(int(progresso.size()), linhas2021 + 1);
    EXPECT_EQ(progresso[std::size_t(linhas2021) - 1], std::pair(linhas2021, linhas2021));
    EXPECT_EQ(progresso.back(), std::pair(0, 0));

    // The 2021 balances, summed here table by table.
    const Currency esperado =
        anterior_
            .value(QStringLiteral(
                "select sum(s) from (select e.VALOR - coalesce((select sum(a.VALOR) from TBESTORNOEMP a where "
                "a.EMPENHO = e.NEMP), 0) - coalesce((select sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)) from "
                "TBCAIXA c where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)), 0) s from "
                "TBEMPENHO e union all select r.VALOR_EMP - r.VALOR_CANC_ANT - r.VALOR_PG_ANT - coalesce((select "
                "sum(x.VALOR) from TBCANCEL_RESTOS x where x.NEMP = r.NEMP and x.ANO = r.ANO), 0) - coalesce((select "
                "sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)) from TBCAIXA c where c.NEMP_RP = r.NEMP and "
                "c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2)), 0) from TBRESTOSAPG r) "
                "where s > 0"))
            .asCurrency();
    // Keeps the comparison below from passing as zero against zero. In the query above, union all
    // matters because a plain union would merge equal balances into one, and s > 0 leaves out what
    // is paid off.
    ASSERT_GT(esperado, Currency());
    EXPECT_EQ(BancoAno().value(QStringLiteral("select sum(VALOR_RP_P + VALOR_RP_NP) from TBRESTOSAPG")).asCurrency(),
              esperado);
    // The total alone would not notice a row carried with nothing open, so such rows are counted
    // apart.
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBRESTOSAPG where VALOR_RP_P + VALOR_RP_NP <= 0"))
                  .asInteger(),
              0);

    // Looks up by NEMP without the year, so a row under any year would make a case that must not
    // be carried fail.
    for (const CasoRestoTeste& c : casosRestoTeste()) {
        const QStringList r =
            linhasConsulta(BancoAno(), QStringLiteral("select ANO, MMAA, VALOR_RP_P, VALOR_RP_NP, "
                                                      "INSC_SEM_DISPONIB from TBRESTOSAPG where NEMP = ") +
                                           QString::number(c.nemp));
        if (!c.levado) {
            EXPECT_TRUE(r.isEmpty()) << c.nome;
            continue;
        }
        // The commitments get 2021 as their year and January 2022 as their competência. For
        // "liquidated, half paid", 1000.00 liquidated less 500.00 paid gives
        // "2021|012022|500.00|0.00|N".
        EXPECT_EQ(r, QStringList{QStringLiteral("2021|012022|%1|%2|N")
                                     .arg(Currency::fromCents(c.processado).toPlainString(),
                                          Currency::fromCents(c.naoProcessado).toPlainString())})
            << c.nome;
    }
    // 2020's resto: 2021's cancellation, liquidation and payment added.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select ANO, VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT, VALOR_PG_ANT, "
                                                  "VALOR_PG_EXERC_ANT, VALOR_RP_P, VALOR_RP_NP from TBRESTOSAPG where "
                                                  "NEMP in (990101, 990102, 990103) order by NEMP")),
        (QStringList{QStringLiteral("2020|400.00|50.00|300.00|200.00|100.00|100.00|50.00"),
                     QStringLiteral("2020|1000.00|150.00|800.00|250.00|100.00|460.00|140.00")}));

    const QStringList primeira = restos2022();
    // Run over the rows the first import left, so rows added twice or amounts accumulated would
    // differ from the first snapshot.
    importarRestosAPagar(BancoAno(), anterior_, parametros(), false);
    EXPECT_EQ(restos2022(), primeira);

    // The year opened from 2021 has every organ its restos name; one it lacks
    // is named with the restos' year, once.
    EXPECT_EQ(restosSemOrgao(BancoAno()), QStringList{});
    // Two restos are moved to the missing organ so that the single line expected also proves that
    // repeated organs are merged.
    BancoAno().execute(QStringLiteral("update TBRESTOSAPG set ORGAO = '09999' where NEMP in (990001, 990002)"));
    EXPECT_EQ(restosSemOrgao(BancoAno()), QStringList{QStringLiteral("Órgão 09999 - Restos a Pagar de 2021")});
}

// Loads the year once, then tries three kinds of trouble on it: an exception midway, a write the
// database refuses, and movements of 2022 that the 2021 balances may no longer cover. The tables
// are compared with a snapshot taken just before the import concerned or after the first load.
TEST_F(RestosAPagarAnterior, AFailureOrARestoMovedBeyondWhatTheOldYearLeavesLeavesTheYearAsItWas)
{
    importarRestosAPagar(BancoAno(), anterior_, parametros(), false);
    const QStringList antes = tabelasRestos2022();
    const int carregadas = BancoAno().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt();
    // At least five rows put the failure injected at half the count at row 2 or later, so there is
    // written work to undo.
    ASSERT_GT(carregadas, 4);

    auto falha = parametros();
    falha.backup = {}; // the program's own backup of the year database
    // Captures the count by value and throws from the callback the import runs for its rows, so
    // the failure happens inside the import itself.
    falha.aposLinha = [carregadas](int linha) {
        if (linha == carregadas / 2)
            throw std::runtime_error("falha injetada");
    };
    auto dm = TdmAnoAnterior::criar();
    {
        ScriptedInteraction s;
        s.yes();
        importarRestosAPagarComMensagens(BancoAno(), *dm, falha);
        EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Erro na importação!\nfalha injetada\nNenhum Resto a Pagar "
                                                           "foi alterado.")});
        ASSERT_FALSE(s.shown().empty());
        EXPECT_EQ(s.shown().back().caption, QStringLiteral("Aviso"));
        EXPECT_EQ(s.shown().back().icon, MsgIcon::Warning);
        EXPECT_EQ(s.questions().size(), 1); // outside January no clearing question
    }
    EXPECT_EQ(tabelasRestos2022(), antes);
    // The backup must be found even though the import failed. The search goes through subfolders
    // and matches the start of the name up to the date, which varies with the day of the run.
    bool arquivo = false;
    for (QDirIterator it(pasta_->path() + QStringLiteral("Backup"), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        arquivo = arquivo || it.next().contains(QStringLiteral("VUSK01-2022-IMPORT_RP_Gerado_no_Dia_"));
    EXPECT_TRUE(arquivo);

    // A row the database refuses to write (here a year whose register lacks
    // a column) is said as the writing's failure, naming the row.
    BancoAno().executeRaw(QStringLiteral("alter table TBRESTOSAPG alter column SUBELEMENTO_STN to STN_ANTIGO"));
    {
        ScriptedInteraction s;
        s.yes();
        importarRestosAPagarComMensagens(BancoAno(), *dm, parametros());
        // Two boxes are expected, the confirmation answered with yes and the error. The text is
        // then checked in two pieces because the row's own identification stands between them.
        ASSERT_EQ(s.shown().size(), 2u) << s.messages().join(u'\n').toStdString();
        EXPECT_EQ(s.shown().back().caption, kCaptionSistema);
        EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
        EXPECT_TRUE(s.messages().value(0).startsWith(QStringLiteral("Erro na importação dos Restos a Pagar.\nO Resto "
                                                                    "a Pagar ")))
            << s.messages().join(u'\n').toStdString();
        EXPECT_TRUE(s.messages().value(0).contains(QStringLiteral(" não pôde ser gravado: O banco de dados não tem a "
                                                                  "coluna SUBELEMENTO_STN")))
            << s.messages().join(u'\n').toStdString();
    }
    // The column needs its name back before the imports in the loop below, which would otherwise
    // fail for this reason instead of the one under test.
    BancoAno().executeRaw(QStringLiteral("alter table TBRESTOSAPG alter column STN_ANTIGO to SUBELEMENTO_STN"));
    EXPECT_EQ(tabelasRestos2022(), antes);

    // 990101/2020 leaves 150.00 open at 2021's close: 100.00 processed
    // (300.00 liquidated less 200.00 paid) and 50.00 not (400.00 less 50.00
    // cancelled and 300.00 liquidated). A row 2022 moved stays and gets its
    // amounts from 2021, unless 2022 moved more of it, or of one of its
    // parts, than 2021 now leaves: then nothing changes and the message says
    // which and what to do. Each bound on both sides.
    struct Caso {
        const char* nome;
        std::int64_t pago2022;
        std::int64_t liquidado2022;
        std::int64_t cancelado2021; // a correction of 2021 after 2022 paid (0: none)
        QString mensagem;           // empty: imported
    };
    const QString corrigir = QStringLiteral(": estorne ou exclua o excedente neste exercício (ou corrija o anterior) "
                                            "e importe novamente.");
    // The first case passes both the open balance (200.00 against 150.00) and the processed part
    // (100.00), and expects the message about the open balance. In the second, another 150.00
    // cancelled in 2021 leaves nothing open while 10.00 stays paid in 2022. The others try each
    // part at its limit and one cent past it: 10000 and 10001 processed, 5000 and 5001
    // unprocessed.
    const Caso casos[] = {
        {"paid beyond the open balance", 20000, 0, 0,
         QStringLiteral("O Resto a Pagar 990101/2020 tem R$ 200,00 pagos e cancelados neste exercício, mais do que "
                        "os R$ 150,00 que o exercício anterior deixa em aberto") +
             corrigir},
        {"cancelled in full in 2021 afterwards", 1000, 0, 15000,
         QStringLiteral("O Resto a Pagar 990101/2020 tem movimentos neste exercício, mas 2021 não o deixa mais em "
                        "aberto: exclua seus pagamentos, liquidações e cancelamentos deste exercício (ou corrija 2021) "
                        "e importe novamente.")},
        {"paid the processed part exactly", 10000, 0, 0, {}},
        {"paid a cent beyond the processed part", 10001, 0, 0,
         QStringLiteral("O Resto a Pagar 990101/2020 fica com saldo processado de R$ -0,01: os pagamentos e os "
                        "cancelamentos do processado neste exercício passam dos R$ 100,00 processados que o exercício "
                        "anterior deixa, somados aos liquidados neste exercício") +
             corrigir},
        {"liquidated the unprocessed part exactly", 0, 5000, 0, {}},
        {"liquidated a cent beyond the unprocessed part", 0, 5001, 0,
         QStringLiteral("O Resto a Pagar 990101/2020 tem R$ 50,01 liquidados e cancelados do não processado neste "
                        "exercício, mais do que os R$ 50,00 não processados que o exercício anterior deixa") +
             corrigir},
    };
    // Each pass inserts its movements, imports and deletes them again, so that the next case
    // starts from the same 150.00.
    for (const Caso& c : casos) {
        // The fixed CODIGO 1 lets the delete at the end of the pass find this row. TBPCONTAS is
        // read just to supply an existing account.
        if (c.pago2022 > 0)
            BancoAno().execute(
                QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, "
                               "HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, NEMP_RP, ANO_RP, VL_EMP) select 1, "
                               "min(CODIGO), min(CODIGO), 1, DATE '2022-03-10', :v, 2, 2, 'pagamento', 'N', '032022', "
                               "DATE '2022-03-10', '12345678909', 990101, '2020', :v from TBPCONTAS"),
                {{"v", Currency::fromCents(c.pago2022)}});
        if (c.liquidado2022 > 0)
            BancoAno().execute(
                QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, EMPENHO, ANO, DATA, VALOR, MMAA, OPERADOR, "
                               "DATACAD) values (999001, 990101, '2020', DATE '2022-03-10', :v, '032022', "
                               "'12345678909', DATE '2022-03-10')"),
                {{"v", Currency::fromCents(c.liquidado2022)}});
        // Dated 20 December because the cleanup deletes by that date; the fixture's own
        // cancellations are of 1 April and must survive it.
        if (c.cancelado2021 > 0)
            anterior_.execute(
                QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, "
                               "HISTORICO, MMAA, DATACAD, OPERADOR) select max(NUMERO_EST) + 1, 990101, '2020', "
                               "'02001', DATE '2021-12-20', 'N', :v, 'correção', '122021', DATE '2021-12-20', "
                               "'12345678909' from TBCANCEL_RESTOS"),
                {{"v", Currency::fromCents(c.cancelado2021)}});
        // Taken after the inserts, so a refused import is compared with the year including its new
        // movements, which must remain as well.
        const QStringList comMovimento = tabelasRestos2022();
        ScriptedInteraction s;
        s.yes();
        importarRestosAPagarComMensagens(BancoAno(), *dm, parametros());
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(s.messages().value(s.messages().size() - 1), kMsgRestosImportados)
                << c.nome << "\n"
                << s.messages().join(u'\n').toStdString();
            // The amount carried stays at 150.00 although 2022 has already paid or liquidated part
            // of it: the year's own movements are not deducted from what 2021 left open.
            EXPECT_EQ(BancoAno()
                          .value(QStringLiteral("select VALOR_RP_P + VALOR_RP_NP from TBRESTOSAPG where NEMP = 990101 "
                                                "and ANO = '2020'"))
                          .asCurrency(),
                      Currency::fromCents(15000))
                << c.nome;
        } else {
            EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Erro na importação!\n") + c.mensagem +
                                                QStringLiteral("\nNenhum Resto a Pagar foi alterado.")})
                << c.nome << "\n"
                << s.messages().join(u'\n').toStdString();
            EXPECT_EQ(tabelasRestos2022(), comMovimento) << c.nome;
        }
        // The three deletes run whatever the case inserted; where there was nothing, they match no
        // row.
        BancoAno().execute(QStringLiteral("delete from TBCAIXA where CODIGO = 1"));
        BancoAno().execute(QStringLiteral("delete from TBLIQUIDACAO_RP where CODIGO = 999001"));
        anterior_.execute(QStringLiteral("delete from TBCANCEL_RESTOS where DATA = DATE '2021-12-20'"));
    }
}

// Shows that the competência passed to the import decides the conversion, since the same 2021 rows
// are imported under both years.
TEST_F(RestosAPagarAnterior, OnlyA2018CompetenciaGivesTheOldSourcesTheirNewCodes)
{
    struct Caso {
        const char* antiga;
        const char* em2018;
    };
    // The last pair has the same code on both sides: a fonte outside the conversion must pass
    // through 2018 unchanged.
    const Caso casos[] = {{"41", "290"}, {"00", "001"}, {"94", "990"}, {"13", "190"}, {"05", "05"}};
    // The copies differ from 990101 in number and fonte alone. The movements of 2021 are tied to
    // the number 990101, so each copy still has 400.00 - 100.00 = 300.00 open and is carried.
    for (int i = 0; i < int(std::size(casos)); ++i)
        copiarLinha(anterior_, QStringLiteral("TBRESTOSAPG"), QStringLiteral("NEMP = 990101"),
                    {{QStringLiteral("NEMP"), 990401 + i}, {QStringLiteral("FONTE"), casos[i].antiga}});
    // The 2019 run comes second, over rows already converted by the 2018 one, so it also shows
    // that the fonte is taken again from 2021 and not kept from the earlier import.
    for (const char* competencia : {"032018", "032019"}) {
        importarRestosAPagar(BancoAno(), anterior_, parametros(QString::fromLatin1(competencia)), false);
        for (int i = 0; i < int(std::size(casos)); ++i)
            EXPECT_EQ(BancoAno()
                          .value(QStringLiteral("select FONTE from TBRESTOSAPG where NEMP = :n"), {{"n", 990401 + i}})
                          .asString()
                          .trimmed(),
                      QString::fromLatin1(competencia == QLatin1String("032018") ? casos[i].em2018 : casos[i].antiga))
                << competencia << " " << casos[i].antiga;
    }
}

} // namespace

} // namespace tavrin::test
