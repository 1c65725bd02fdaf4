// The LDO's complementary information without its window: what a typed row
// may hold, and rows an older version filed under other keys found, shown
// and saved in place on a new year database.
#include "PlanejamentoTeste.h"

#include "planning/InformacoesLdo.h"

#include <gtest/gtest.h>

namespace tavrin::test {

// Checks the LDO annexes as typed rows: which texts a save refuses, and how rows kept under older
// keys are read and written back. A save returns the refusal text, or nothing when the rows were
// written, and a refused save must leave TBLDO empty for that report. The second test reads an
// annex, changes the texts in the returned rows and saves those same rows, so the keys found on
// reading decide where each is written.
TEST_F(Planejamento, LdoTypedValuesAreCheckedBeforeAnyRowIsSaved)
{
    const AnexoLdo& renuncia = *anexoLdo(kRelLdoRenuncia);
    const QString ano1 = QStringLiteral("Ano (Valor R$)");
    struct Caso {
        QString valor, tributo;
        std::optional<QString> recusa;
    };
    // Negative amounts and blanks pass. Three decimals and a letter are refused with column, row
    // and typed text, and 51 characters exceed the 50 allowed for the tax name.
    const Caso casos[] = {
        {QStringLiteral("-1.234,56"), QStringLiteral("IPTU"), std::nullopt},
        {QString(), QStringLiteral("IPTU"), std::nullopt}, // never entered
        {QStringLiteral("1.234,567"), QStringLiteral("IPTU"),
         kMsgValorLdoInvalido.arg(ano1, QStringLiteral("1"), QStringLiteral("1.234,567"))},
        {QStringLiteral("12a"), QStringLiteral("IPTU"),
         kMsgValorLdoInvalido.arg(ano1, QStringLiteral("1"), QStringLiteral("12a"))},
        {QStringLiteral("10,00"), QString(51, u'X'),
         kMsgTextoLdoLongo.arg(QStringLiteral("Tributo"), QStringLiteral("1")).arg(50)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        LinhaDigitadaLdo l{1,
                           1,
                           QStringLiteral("1"),
                           {c.tributo, QStringLiteral("ISENCAO"), QStringLiteral("IDOSOS"), c.valor, QString(),
                            QString(), QString(), QString()}};
        EXPECT_EQ(gravarAnexoLdo(banco(), renuncia, {l}), c.recusa);
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 8")).asInt(),
                  c.recusa ? 0 : 1);
        // Emptied on each pass, so the next count of 0 or 1 speaks for its own case.
        banco().execute(QStringLiteral("delete from TBLDO where RELATORIO = 8"));
    }
}

TEST_F(Planejamento, LdoRowsOfOlderKeysAreShownAndSavedInPlace)
{
    // An older version left risk 8 under grupo 2 and the indices under 0/0.
    banco().execute(QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, VALOR01, DESCRICAO) values "
                                   "(1, 2, 8, 80, 'ANTIGA')"));
    banco().execute(QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, VALOR01) values (99, 0, 0, 500)"));
    const AnexoLdo& riscos = *anexoLdo(kRelLdoRiscos);
    std::vector<LinhaDigitadaLdo> digitadas = lerAnexoLdo(banco(), riscos);
    // Ten rows come back although one is stored: the annex has fixed lines, and those without a
    // record have blank texts. Sequence 8 is at index 7.
    ASSERT_EQ(digitadas.size(), 10u);
    EXPECT_EQ(digitadas[7].textos, (QStringList{QStringLiteral("80,00"), QStringLiteral("ANTIGA"), QString()}));
    EXPECT_EQ(digitadas[0].textos, (QStringList{QString(), QString(), QString()}));
    digitadas[7].textos[0] = QStringLiteral("81,00");
    digitadas[0].textos = QStringList{QStringLiteral("1,00"), QStringLiteral("NOVA"), QString()};
    EXPECT_FALSE(gravarAnexoLdo(banco(), riscos, digitadas));
    // The new row takes group 1, while risk 8 stays under group 2 with its amount changed from 80
    // to 81.
    EXPECT_EQ(linhas(QStringLiteral("select GRUPO || '/' || SEQUENCIA || '/' || coalesce(VALOR01, -1) || '/' || "
                                    "coalesce(DESCRICAO, '') from TBLDO where RELATORIO = 1 and (VALOR01 is not "
                                    "null or DESCRICAO is not null) order by SEQUENCIA")),
              (QStringList{QStringLiteral("1/1/1.00/NOVA"), QStringLiteral("2/8/81.00/ANTIGA")}));
    // Ten and not eleven: blank lines are stored too, and risk 8 was not written a second time
    // under another group.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 1")).asInt(), 10);

    const AnexoLdo& indices = *anexoLdo(kRelLdoIndices);
    digitadas = lerAnexoLdo(banco(), indices);
    ASSERT_EQ(digitadas.size(), 1u);
    // The amount kept in VALOR01 is shown at position 4 of this annex, so the change is typed
    // there.
    EXPECT_EQ(digitadas[0].textos.value(4), QStringLiteral("500,00"));
    digitadas[0].textos[4] = QStringLiteral("600,00");
    EXPECT_FALSE(gravarAnexoLdo(banco(), indices, digitadas));
    EXPECT_EQ(linhas(QStringLiteral("select GRUPO || '/' || SEQUENCIA || '/' || VALOR01 from TBLDO where "
                                    "RELATORIO = 99")),
              QStringList{QStringLiteral("0/0/600.00")});
    // Removes what this test wrote under both reports.
    banco().execute(QStringLiteral("delete from TBLDO where RELATORIO in (1, 99)"));
}

} // namespace tavrin::test
