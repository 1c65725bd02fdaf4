// The dotation balance over one appropriation of 1.000,00, one case per
// movement rule.
#include "MovimentosTeste.h"

#include "db/DbError.h"
#include "planning/SaldoDotacao.h"

#include <functional>

namespace tavrin::test {

namespace {

struct Caso {
    const char* nome;
    // Kept as a function so that the rows are inserted when the loop reaches the case, after SetUp
    // and the appropriation, and not while the table is being built.
    std::function<void()> movimento;
    QString competencia;
    QString data;
    // The amount stays text until dinheiro converts it, so no binary floating point value enters
    // the comparison.
    const char* esperado;
};

class SaldoDotacaoTeste : public ExecucaoTeste {};

TEST_F(SaldoDotacaoTeste, EachMovementRule)
{
    using E = ExecucaoTeste;
    const QDate marco20(2021, 3, 20);
    const std::vector<Caso> casos = {
        {"no movement: the law value", [] {}, "122021", "", "1000.00"},
        {"supplementary decree after the date: not counted", [&] { E::decreto("1", "S", "500.00", marco20, "032021"); },
         "122021", "15/03/2021", "1000.00"},
        {"supplementary decree on the date: counted", [&] { E::decreto("1", "S", "500.00", marco20, "032021"); },
         "122021", "20/03/2021", "1500.00"},
        {"annulment decree after the date: still subtracted", [&] { E::decreto("2", "A", "50.00", marco20, "032021"); },
         "122021", "15/03/2021", "950.00"},
        {"special and extraordinary decrees add",
         [&] {
             // With no date given both decrees count: 1000.00 + 10.00 + 5.00 = 1015.00.
             E::decreto("3", "E", "10.00", marco20, "032021");
             E::decreto("4", "X", "5.00", marco20, "032021");
         },
         "122021", "", "1015.00"},
        {"decree of a later month: not counted", [&] { E::decreto("1", "S", "500.00", marco20, "032021"); }, "022021",
         "", "1000.00"},
        {"reallocation received after the date: not counted; given: subtracted",
         [&] {
             // The balance is asked for 1 March and both rows are of 20 March. The 70.00 received
             // is left out, the 20.00 given is taken off all the same: 1000.00 - 20.00 = 980.00.
             E::remanejamento(1, "S", "70.00", marco20, "032021");
             E::remanejamento(2, "A", "20.00", marco20, "032021");
         },
         "122021", "01/03/2021", "980.00"},
        {"reallocations without a date",
         [&] {
             // The same two rows without a date limit both count: 1000.00 + 70.00 - 20.00 =
             // 1050.00.
             E::remanejamento(1, "S", "70.00", marco20, "032021");
             E::remanejamento(2, "A", "20.00", marco20, "032021");
         },
         "122021", "", "1050.00"},
        {"a fully released reservation no longer counts", [] { E::reserva(1, "200.00", "200.00"); }, "122021", "",
         "1000.00"},
        {"reservations count whatever their date and year",
         [] {
             // A second row with the same key but of 2020, there for the older reservation to
             // belong to. Its own 1.00 does not enter the 2021 balance.
             E::dotacaoComCodigo(9, QStringLiteral("02001"), QStringLiteral("2001"), "1.00", QStringLiteral("001"),
                                 QStringLiteral("2020"));
             // What counts is the part not yet released: 80.00 - 30.00 = 50.00 here and 10.00 in
             // the next row, so 1000.00 - 60.00 = 940.00, although January 2021 lies between the
             // two dates.
             E::reserva(2, "80.00", "30.00", QStringLiteral("02001"), QDate(2020, 12, 1));
             E::reserva(3, "10.00", "0.00", QStringLiteral("02001"), QDate(2021, 11, 1));
         },
         "012021", "", "940.00"},
        {"a commitment of May at competência April", [] { E::empenho(1000001, "300.00", "052021"); }, "042021", "",
         "1000.00"},
        {"a commitment of May at competência December", [] { E::empenho(1000001, "300.00", "052021"); }, "122021", "",
         "700.00"},
        {"an annulment of a later month is not added back",
         [] {
             // Asked at May, the June annulment is still ahead, so the whole 300.00 stays
             // committed: 700.00.
             E::empenho(1000001, "300.00", "052021");
             E::anulacao(1, 1000001, "100.00", "062021");
         },
         "052021", "", "700.00"},
        {"an annulment up to the competência is added back",
         [] {
             // The same rows asked at December: 1000.00 - 300.00 + 100.00 = 800.00.
             E::empenho(1000001, "300.00", "052021");
             E::anulacao(1, 1000001, "100.00", "062021");
         },
         "122021", "", "800.00"},
        {"commitment figures ignore the date", [] { E::empenho(1000001, "300.00", "052021"); }, "122021", "01/01/2021",
         "700.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp is run again by hand for each case, because the cases reuse the same numbers and
        // each expected value starts from an untouched 1000.00. Without it the movements would
        // pile up from one case to the next.
        SetUp();
        dotacao("1000.00");
        c.movimento();
        EXPECT_EQ(saldo(c.competencia, c.data), dinheiro(QString::fromLatin1(c.esperado)));
    }
}

TEST_F(SaldoDotacaoTeste, MissingAppropriationGivesZero)
{
    EXPECT_EQ(saldo(QStringLiteral("122021"), {}, QStringLiteral("09999")), Currency());
    // A reservation of last year's appropriation with the same key still
    // counts against this year's key, which has no row.
    dotacaoComCodigo(7, QStringLiteral("02001"), QStringLiteral("2001"), "400.00", QStringLiteral("001"),
                     QStringLiteral("2020"));
    // 75.00 of this reservation is still open. The year 2021 has no row, so the balance is 0 -
    // 75.00 = -75.00, while 2020 finds its own row and gives 400.00 - 75.00 = 325.00.
    reserva(1, "100.00", "25.00", QStringLiteral("02001"), QDate(2020, 6, 1));
    EXPECT_EQ(saldo(QStringLiteral("122021")), dinheiro("-75.00"));
    // In a competência of 2020 the 2020 row is the one found.
    EXPECT_EQ(saldo(QStringLiteral("122020")), dinheiro("325.00"));
}

TEST_F(SaldoDotacaoTeste, ADateThatIsNoDateIsAnError)
{
    // The appropriation exists, so the exception can only come from the date, which is well formed
    // but not in the calendar.
    dotacao("1000.00");
    EXPECT_THROW(saldo(QStringLiteral("122021"), QStringLiteral("31/02/2021")), db::DbError);
}

} // namespace

} // namespace tavrin::test
