// 2021's monthly revenue and expense rebuilt in 2022: a receipt less its
// reversal in one row, an annulment in the month it was made, a revenue code
// only 2021 knew registered first, every code/month and appropriation/month
// equal to 2021's movements summed here, and a rerun giving the same tables.
#include "AnoAnteriorImportacaoTeste.h"
#include "ScriptedInteraction.h"

#include "interchange/ReceitasDespesasAnterior.h"
#include "shell/TdmAnoAnterior.h"

namespace tavrin::test {

namespace {

// The fixture plants rows under marker values (DETALHE_FT 9999 and 9998, ACAO 9999, the two
// made-up revenue codes) so that the test can pick out each case among the generated movements of
// the year. A new case needs a marker of its own, or it would change the rows the existing queries
// expect.
class ReceitasDespesasAnterior : public AnosImportacaoAnterior {
protected:
    void prepararAnterior() override
    {
        db::Database& b = anterior_;
        // Picks the cash row that serves as template for the receipts below. The columns a copy
        // does not replace, such as code, month and account, come from the template.
        const QString receita = QStringLiteral("RD = 1 and OE = 1 and TPLANCAMENTO = 1 and CODRECEITA is not null");
        // Entry type 1 is the receipt, 1000.00, and type 2 its reversal, 200.00. They differ only
        // in type and value, so the import has to net them into one row of 800.00. ID and
        // ESTORNO_ID are set to null so that a copy carries neither the template's identity nor
        // its reversal link.
        for (const auto& [tipo, centavos] : {std::pair{1, 100000}, std::pair{2, 20000}})
            copiarLinha(b, QStringLiteral("TBCAIXA"), receita,
                        {{QStringLiteral("DETALHE_FT"), QStringLiteral("9999")},
                         {QStringLiteral("TPLANCAMENTO"), tipo},
                         {QStringLiteral("VALOR"), Currency::fromCents(centavos)},
                         {QStringLiteral("ID"), db::Value()},
                         {QStringLiteral("ESTORNO_ID"), db::Value()}});
        // A deduction keeps its sign under its own entry type.
        copiarLinha(b, QStringLiteral("TBCAIXA"), receita,
                    {{QStringLiteral("DETALHE_FT"), QStringLiteral("9998")},
                     {QStringLiteral("TIPO_LAN_REC"), 3},
                     {QStringLiteral("VALOR"), Currency::fromCents(30000)},
                     {QStringLiteral("ID"), db::Value()},
                     {QStringLiteral("ESTORNO_ID"), db::Value()}});
        // A code neither year registered: left out, and named.
        copiarLinha(b, QStringLiteral("TBCAIXA"), receita,
                    {{QStringLiteral("CODRECEITA"), QStringLiteral("1999999992")},
                     {QStringLiteral("ID"), db::Value()},
                     {QStringLiteral("ESTORNO_ID"), db::Value()}});
        // A code 2021 registered and 2022 does not know.
        copiarLinha(b, QStringLiteral("TBRECEITA"), QStringLiteral("1 = 1"),
                    {{QStringLiteral("CODIGO"), QStringLiteral("1999999991")}});
        // The cash row gives the code registered above a movement, which is what makes the import
        // need that code in 2022.
        copiarLinha(b, QStringLiteral("TBCAIXA"), receita,
                    {{QStringLiteral("CODRECEITA"), QStringLiteral("1999999991")},
                     {QStringLiteral("ID"), db::Value()},
                     {QStringLiteral("ESTORNO_ID"), db::Value()}});
        // A commitment of 500.00 in March under an action of its own. Its number, 990201, is what
        // the annulment below refers to.
        copiarLinha(b, QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP = (select min(NEMP) from TBEMPENHO)"),
                    {{QStringLiteral("NEMP"), 990201},
                     {QStringLiteral("ACAO"), QStringLiteral("9999")},
                     {QStringLiteral("MMAA"), QStringLiteral("032021")},
                     {QStringLiteral("VALOR"), Currency::fromCents(50000)}});
        // Annuls 100.00 of the March commitment in May, so the two months must come out apart:
        // 500.00 in 032021 and -100.00 in 052021. The aggregate select returns one row even from
        // an empty table, where coalesce makes the new CODIGO 1.
        b.execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                 "LIQUIDADO, MMAA, DATACAD, OPERADOR) select coalesce(max(CODIGO), 0) + 1, 990201, "
                                 "'02001', '2021', DATE '2021-05-10', 100.00, 'anulação', 'N', '052021', "
                                 "DATE '2021-05-10', '12345678909' from TBESTORNOEMP"));
    }
    // A snapshot of both imported tables, revenue rows first and then expense rows, with every
    // column. The explicit ordering lets two snapshots be compared as lists, whatever order the
    // rows were stored in.
    QStringList tabelas2022()
    {
        return linhasConsulta(BancoAno(),
                              QStringLiteral("select * from TBRECEITAEXERCANT order by RECEITA, MMAA, FONTE, "
                                             "DETALHE_FT, UND_GESTORA, TIPO_LAN_REC")) +
               linhasConsulta(BancoAno(),
                              QStringLiteral("select * from TBDESPESAEXERCANT order by ORGAO, FUNCAO, SUBFUNCAO, "
                                             "PROGRAMA, ACAO, NDESP, FONTE, MMAA"));
    }
};

TEST_F(ReceitasDespesasAnterior, RebuildsBothTablesFromThePreviousYearsSums)
{
    {
        ScriptedInteraction s;
        // The answer is queued before the import starts, because the call runs through its
        // question and messages without returning to the test.
        s.yes();
        importarReceitasDespesasComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametros());
        // The unregistered code is reported first and the success message still follows: such a
        // code is skipped and does not stop the import.
        EXPECT_EQ(s.messages(),
                  (QStringList{QStringLiteral("As seguintes receitas não estão cadastradas em nenhum dos exercícios e "
                                              "não foram importadas: 1999999992"),
                               QStringLiteral("Importação das Receitas/Despesas do Exercício Anterior realizada com "
                                              "sucesso!")}));
        // An assertion that ends the test here, since front() on an empty list is undefined.
        ASSERT_EQ(backups_.size(), 1);
        EXPECT_TRUE(backups_.front().contains(QStringLiteral("VUSK01-2022-IMPORT_RD_Gerado_no_Dia_")));
    }
    // 1000.00 received less 200.00 reversed. A separate row for the reversal would make the list
    // longer and fail.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select VALOR from TBRECEITAEXERCANT where DETALHE_FT = '9999'")),
        QStringList{QStringLiteral("800.00")});
    // The deduction stays positive, 300.00, and is told apart by its type 3 instead of by a minus
    // sign.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select TIPO_LAN_REC, VALOR from TBRECEITAEXERCANT where DETALHE_FT "
                                                  "= '9998'")),
        QStringList{QStringLiteral("3|300.00")});
    // Nothing was liquidated or paid against commitment 990201, so both of those columns stay at
    // zero in each month.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select MMAA, VALOR, VALOR_LIQ, VALOR_PG from TBDESPESAEXERCANT "
                                                  "where ACAO = '9999' order by MMAA")),
        (QStringList{QStringLiteral("032021|500.00|0.00|0.00"), QStringLiteral("052021|-100.00|0.00|0.00")}));
    // The right side cannot be empty, as the fixture registered the code in 2021, so equality also
    // proves that the import created it in 2022.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select VERSAO from TBRECEITA where CODIGO = '1999999991'")),
              linhasConsulta(anterior_, QStringLiteral("select VERSAO from TBRECEITA where CODIGO = '1999999991'")));
    // The expected version and value are read from 2021 because both were inherited from template
    // rows and are not fixed by the test.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select VERSAO_REC, VALOR from TBRECEITAEXERCANT where RECEITA = "
                                                  "'1999999991'")),
        linhasConsulta(anterior_, QStringLiteral("select r.VERSAO, c.VALOR from TBCAIXA c join TBRECEITA r on "
                                                 "r.CODIGO = c.CODRECEITA where c.CODRECEITA = '1999999991'")));

    // Per code and month, and per appropriation and month, 2021's movements summed here.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select RECEITA, MMAA, sum(VALOR) from TBRECEITAEXERCANT group by 1, "
                                                  "2 having sum(VALOR) <> 0 order by 1, 2")),
        linhasConsulta(
            anterior_,
            QStringLiteral(
                "select c.CODRECEITA, c.MMAA, sum(iif(c.TPLANCAMENTO = 2, -c.VALOR, "
                "c.VALOR)) from TBCAIXA c where c.RD = 1 and c.OE = 1 and "
                "c.TPLANCAMENTO in (1, 2, 3) and c.CODRECEITA <> '1999999992' and exists (select 1 from TBPCONTAS p "
                "join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA where p.CODIGO = "
                "c.CODCONTA) group by 1, 2 having sum(iif(c.TPLANCAMENTO = 2, "
                "-c.VALOR, c.VALOR)) <> 0 order by 1, 2")));
    // A typed zero for the amount columns a union branch does not supply. It keeps two decimals,
    // so the text of both results can match.
    const QString zero = QStringLiteral("cast(0 as numeric(18, 2))");
    // Replaces %1 in each of the five branches, so TBEMPENHO must have the alias e in all of them.
    // The appropriation always comes from the commitment, while the month is the movement's own.
    const QString apropriacao = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");
    // Commitments, liquidations and payments count as positive, their annulments and reversals as
    // negative. Unlike the revenue comparison, there is no having clause: an appropriation and
    // month whose movements cancel out must still be present, with zeros, on both sides.
    EXPECT_EQ(
        linhasConsulta(BancoAno(),
                       QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, MMAA, "
                                      "sum(VALOR), sum(VALOR_LIQ), sum(VALOR_PG) from TBDESPESAEXERCANT group by "
                                      "1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2, 3, 4, 5, 6, 7, 8")),
        linhasConsulta(
            anterior_,
            QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, MMAA, sum(V), sum(L), "
                           "sum(P) from (select %1, e.MMAA, cast(e.VALOR as numeric(18, 2)) V, %2 L, %2 P from "
                           "TBEMPENHO e union all select %1, a.MMAA, -a.VALOR, %2, %2 from TBESTORNOEMP a join "
                           "TBEMPENHO e on e.NEMP = a.EMPENHO union all select %1, l.MMAA, %2, l.VALOR, %2 from "
                           "TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO union all select %1, x.MMAA, %2, "
                           "-x.VALOR, %2 from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO union all "
                           "select %1, c.MMAA, %2, %2, iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP) from TBCAIXA c "
                           "join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in "
                           "(1, 2)) group by 1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(apropriacao, zero)));

    // Taken before the second run, which must replace the rows; an import that only appended would
    // leave each of them twice.
    const QStringList primeira = tabelas2022();
    importarReceitasDespesas(BancoAno(), anterior_, parametros());
    EXPECT_EQ(tabelas2022(), primeira);

    // A failure halfway leaves both tables as they were.
    auto falha = parametros();
    // The hook is called with a row number during the import and throws at row 5, when part of the
    // work is already done.
    falha.aposLinha = [](int linha) {
        if (linha == 5)
            throw std::runtime_error("falha injetada");
    };
    // The exception has to reach the caller and not be swallowed by the import.
    EXPECT_THROW(importarReceitasDespesas(BancoAno(), anterior_, falha), std::runtime_error);
    // The tables were full before the failed run, so equality shows that the old rows came back as
    // well as that the new ones are gone.
    EXPECT_EQ(tabelas2022(), primeira);
}

// An exercise of 2018 reads 2017's numeric sources in the new codes: the old
// sources 4 and 13 both become "190", and one appropriation paid from both
// keeps every amount of each, liquidated and paid included.
class ReceitasDespesasAnterior2018 : public AnosImportacaoAnterior {
protected:
    void prepararAnterior() override
    {
        db::Database& b = anterior_;
        // The amounts of the two commitments add up to 700.00 committed, 550.00 liquidated and
        // 400.00 paid. Losing either one would show in all three columns.
        const struct {
            int nemp;
            const char* fonte;
            int empenhado, liquidado, pago; // cents
        } empenhos[] = {{990301, "004", 50000, 40000, 30000}, {990302, "013", 20000, 15000, 10000}};
        // Both commitments are copied from the same row and given the same action and month, so
        // only FONTE separates their appropriations until the sources are converted.
        for (const auto& e : empenhos) {
            copiarLinha(b, QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP = (select min(NEMP) from TBEMPENHO)"),
                        {{QStringLiteral("NEMP"), e.nemp},
                         {QStringLiteral("ACAO"), QStringLiteral("9998")},
                         {QStringLiteral("FONTE"), QString::fromLatin1(e.fonte)},
                         {QStringLiteral("MMAA"), QStringLiteral("042021")},
                         {QStringLiteral("VALOR"), Currency::fromCents(e.empenhado)}});
            // Read again in each pass, because the first pass has already used the next free code.
            const db::Value liquidacao = b.value(QStringLiteral("select max(CODIGO) + 1 from TBLIQUIDACAO"));
            copiarLinha(b, QStringLiteral("TBLIQUIDACAO"), QStringLiteral("1 = 1"),
                        {{QStringLiteral("CODIGO"), liquidacao},
                         {QStringLiteral("EMPENHO"), e.nemp},
                         {QStringLiteral("MMAA"), QStringLiteral("042021")},
                         {QStringLiteral("VALOR"), Currency::fromCents(e.liquidado)}});
            // The payment is tied to the commitment by NEMP, and its amount goes in VL_EMP, the
            // column the sums of paid amounts read.
            copiarLinha(b, QStringLiteral("TBCAIXA"), QStringLiteral("RD = 2 and OE = 1 and TPLANCAMENTO = 1"),
                        {{QStringLiteral("NEMP"), e.nemp},
                         {QStringLiteral("MMAA"), QStringLiteral("042021")},
                         {QStringLiteral("VL_EMP"), Currency::fromCents(e.pago)},
                         {QStringLiteral("ID"), db::Value()},
                         {QStringLiteral("ESTORNO_ID"), db::Value()}});
        }
    }
};

TEST_F(ReceitasDespesasAnterior2018, OldSourcesMergedIntoOneKeepEveryAmountOfEach)
{
    // Only the parameter places the exercise in 2018. The data is still the generated 2021, which
    // is why the month below remains 042021.
    importarReceitasDespesas(BancoAno(), anterior_, parametros(QStringLiteral("032018")));
    // Exactly one row is expected: two rows of source 190, or one holding the amounts of a single
    // commitment, would both fail.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select FONTE, MMAA, VALOR, VALOR_LIQ, VALOR_PG from "
                                                        "TBDESPESAEXERCANT where ACAO = '9998'")),
              QStringList{QStringLiteral("190|042021|700.00|550.00|400.00")});
}

} // namespace

} // namespace tavrin::test
