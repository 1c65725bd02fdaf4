// Lei 4.320 Anexo II: each nature code in the column and indent of its level.
#include "LayoutsExecucaoTeste.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoII_ResumoGeraldaDespesa.h"

namespace tavrin::test {

namespace {

class ResumoDespesa : public LayoutsExecucaoTeste {
protected:
    // REL is fixed at '200'. The two amounts are a code's commitments in the month and in the
    // second column, VLEMPATEMES; the report adds them, so 100.00 and 900.00 print as 1.000,00.
    static void despFor(const QString& codigo, const QString& mes, const QString& ateMes)
    {
        banco().execute(QStringLiteral("insert into TBDESPFOR (CODIGO, REL, VLEMPMES, VLEMPATEMES) values (:c, '200', "
                                       ":m, :a)"),
                        {{"c", codigo}, {"m", dinheiro(mes)}, {"a", dinheiro(ateMes)}});
    }
};

} // namespace

TEST(NivelNatureza, EachLevelHasItsColumnAndIndent)
{
    // The caption is passed without leading spaces, so any indent in the results was added by
    // nivelNatureza.
    const std::optional<QString> d = QStringLiteral("DESCR");
    const struct {
        const char* codigo;
        const char* descricao;
        NivelNatureza::Coluna coluna;
    } casos[] = {
        {"3000000000", "DESCR", NivelNatureza::Categoria},
        {"3100000000", " DESCR", NivelNatureza::Modalidade},
        {"3190000000", "  DESCR", NivelNatureza::Elemento},
        {"3191000000", "   DESCR", NivelNatureza::Elemento},
        {"3190110000", "     DESCR", NivelNatureza::Elemento},
        {"3190110100", "        DESCR", NivelNatureza::Elemento},
        // Matching no level: the category's caption and no amount.
        {"4000000001", "DESPESAS DE CAPITAL", NivelNatureza::Nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const NivelNatureza n = nivelNatureza(QLatin1String(c.codigo), d);
        EXPECT_EQ(n.descricao, QLatin1String(c.descricao));
        EXPECT_EQ(n.coluna, c.coluna);
    }
    // A missing caption must still give a caption at the right depth: the placeholder gets the
    // same five spaces as any other text at this level.
    EXPECT_EQ(nivelNatureza(QStringLiteral("3190110000"), std::nullopt).descricao,
              QStringLiteral("     ") + kSemDescricaoNatureza);
}

TEST_F(ResumoDespesa, TotalsTheCategoriesAndPrintsTheExercise)
{
    // Matching on CODIGO overwrites a caption that may already exist, so the text expected below
    // does not depend on what the test database held before.
    banco().execute(QStringLiteral(
        "update or insert into TBNDESP (CODIGO, DESCR) values ('3000000000', 'DESPESAS CORRENTES') matching (CODIGO)"));
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values ('4000000000', 'DESPESAS DE "
                                   "CAPITAL') matching (CODIGO)"));
    despFor(QStringLiteral("3000000000"), QStringLiteral("100.00"), QStringLiteral("900.00"));
    // No TBNDESP row is written here for this code, so its caption VENCIMENTOS has to be in the
    // database already. 3190990000 below has none and shows the placeholder.
    despFor(QStringLiteral("3190110000"), QStringLiteral("0"), QStringLiteral("400.00"));
    despFor(QStringLiteral("3190990000"), QStringLiteral("10.00"), QStringLiteral("0"));
    despFor(QStringLiteral("4000000000"), QStringLiteral("0"), QStringLiteral("250.00"));
    despFor(QStringLiteral("4490520000"), QStringLiteral("0"), QStringLiteral("0")); // nothing committed: no row
    QString texto;
    Currency total;
    // The report is read inside the callback, which hands it over as a base reference; the text
    // and total are copied out for the checks after the call. The static_cast relies on the
    // summary layout being the one passed when there are rows to print.
    EXPECT_TRUE(imprimirResumoGeralDespesa(banco(), kTituloAnexoIIResumo, [&](report::Report& r) {
        texto = linhas(r);
        total = static_cast<TQr_Emi_AnexoII_ResumoGeraldaDespesa&>(r).totalImpresso();
        pdf(r, QStringLiteral("anexo2"));
    }));
    // The category rows alone make the total: 100 + 900 for 3000000000 and 250 for 4000000000. The
    // 400 and 10 of the two detail codes print in their own column but are not added again, which
    // would give 1660.
    EXPECT_EQ(total, dinheiro(QStringLiteral("1250.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("|3000000000|DESPESAS CORRENTES|||1.000,00|"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("|3190110000|     VENCIMENTOS|400,00|||")));
    EXPECT_TRUE(texto.contains(QStringLiteral("|3190990000|     SEM DESCRIÇÃO EM TABELAS|10,00|||")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total  R$|1.250,00|")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EXERCÍCIO: 2021|")));
    EXPECT_FALSE(texto.contains(QStringLiteral("4490520000")));

    // With the table empty the function returns false, yet the callback still runs, this time with
    // the no-movement layout carrying the same title.
    banco().execute(QStringLiteral("delete from TBDESPFOR"));
    EXPECT_FALSE(imprimirResumoGeralDespesa(banco(), kTituloAnexoIIResumo, [&](report::Report& r) {
        EXPECT_NE(dynamic_cast<report::TQr_Emi_SemMovimentacao*>(&r), nullptr);
        texto = linhas(r);
    }));
    EXPECT_TRUE(texto.contains(kTituloAnexoIIResumo));
}

} // namespace tavrin::test
