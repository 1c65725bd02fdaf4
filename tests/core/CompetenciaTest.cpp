/*
 * Checks the month-and-year value Competencia against fixed tables of literal inputs and results:
 * text forms and neighbouring months, refused input, derived fiscal periods, the registration day
 * and the Portuguese month names. Where several checks share a row, SCOPED_TRACE puts that row
 * into the failure message. The tests share no state, so each can run alone and in any order.
 */
#include "core/Competencia.h"
#include "core/Meses.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Competencia, TextsDaysAndNeighbours)
{
    struct Caso {
        const char* mmaaaa;
        const char* mmaa;
        const char* primeiro;
        const char* ultimo;
        const char* anterior;
        const char* seguinte;
    };
    // The rows sit on the edges: January and December cross into another year through anterior()
    // and seguinte(), and February ends on the 29th in 2020 but on the 28th in 2021.
    const Caso casos[] = {
        {"012021", "0121", "2021-01-01", "2021-01-31", "122020", "022021"},
        {"022020", "0220", "2020-02-01", "2020-02-29", "012020", "032020"},
        {"022021", "0221", "2021-02-01", "2021-02-28", "012021", "032021"},
        {"122021", "1221", "2021-12-01", "2021-12-31", "112021", "012022"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mmaaaa);
        const auto comp = Competencia::deMMAAAA(QString::fromLatin1(c.mmaaaa));
        // A refused text has to stop the test here, because the checks below dereference the
        // optional.
        ASSERT_TRUE(comp.has_value());
        EXPECT_EQ(comp->mmaaaa(), c.mmaaaa);
        EXPECT_EQ(comp->mmaa(), c.mmaa);
        // The two-digit year must come back in the 2000s: "0121" gives the same January 2021 as
        // "012021".
        EXPECT_EQ(Competencia::deMMAA(QString::fromLatin1(c.mmaa)), comp);
        EXPECT_EQ(comp->primeiroDia(), QDate::fromString(c.primeiro, Qt::ISODate));
        EXPECT_EQ(comp->ultimoDia(), QDate::fromString(c.ultimo, Qt::ISODate));
        EXPECT_EQ(comp->anterior().mmaaaa(), c.anterior);
        EXPECT_EQ(comp->seguinte().mmaaaa(), c.seguinte);
        EXPECT_EQ(Competencia::doDia(comp->ultimoDia()), comp);
        // The year has to weigh more than the month: December 2020 comes before January 2021
        // although 12 is greater than 1.
        EXPECT_LT(comp->anterior(), *comp);
    }
    EXPECT_EQ(Competencia(5, 2021).mmBarraAaaa(), "05/2021");
}

TEST(Competencia, MalformedTextsAreRefused)
{
    // Length alone is not enough: "ab2021", " 12021" and "1/2021" all have the right six
    // characters and fail on a character that is no digit, while "002021" and "132021" are all
    // digits and fail on the month.
    for (const char* t : {"", "12021", "0120211", "002021", "132021", "ab2021", " 12021", "1/2021"})
        EXPECT_FALSE(Competencia::deMMAAAA(QString::fromLatin1(t)).has_value()) << t;
    for (const char* t : {"", "121", "0021", "1321", "a121"})
        EXPECT_FALSE(Competencia::deMMAA(QString::fromLatin1(t)).has_value()) << t;
    // The constructor throws on a bad month, where the text readers above answer an empty
    // optional.
    EXPECT_THROW(Competencia(0, 2021), std::invalid_argument);
    EXPECT_THROW(Competencia(13, 2021), std::invalid_argument);
}

TEST(Competencia, FiscalPeriods)
{
    struct Caso {
        int mes;
        const char* bmInicio;
        const char* smInicio;
        const char* smFim;
        const char* anInicio;
        const char* anFim;
    };
    // For May 2021, AN runs over the twelve months that end in it, 062020 to 052021. SM covers a
    // half of 2020 in every row: the first for months 1, 2 and 5, the second for 6 and 12.
    // BM_INICIO is the month number less one with the year kept, so January expects "002021" and
    // not "122020".
    const Caso casos[] = {
        {1, "002021", "012020", "062020", "022020", "012021"},  {2, "012021", "012020", "062020", "032020", "022021"},
        {5, "042021", "012020", "062020", "062020", "052021"},  {6, "052021", "072020", "122020", "072020", "062021"},
        {12, "112021", "072020", "122020", "012021", "122021"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        const PeriodosFiscais p = Competencia(c.mes, 2021).periodosFiscais();
        EXPECT_EQ(p.ANO_ATUA, "2021");
        EXPECT_EQ(p.ANO_ANTERIOR, "2020");
        EXPECT_EQ(p.MES_INICIO, "012021");
        EXPECT_EQ(p.BM_INICIO, c.bmInicio);
        EXPECT_EQ(p.BM_FIM, Competencia(c.mes, 2021).mmaaaa());
        EXPECT_EQ(p.SM_INICIO, c.smInicio);
        EXPECT_EQ(p.SM_FIM, c.smFim);
        EXPECT_EQ(p.AN_INICIO, c.anInicio);
        EXPECT_EQ(p.AN_FIM, c.anFim);
    }
}

// A record keyed on a day outside its exercise is registered in the
// competência's month: its last day for a past year keyed later, its first
// for a year prepared before it begins; inside the year the day stands.
TEST(Competencia, RegistrationDayInsideTheExercise)
{
    struct Caso {
        QDate sessao;
        Competencia competencia;
        QDate esperado;
    };
    // Only the year decides whether the session day stands: 1 January 2021 is kept for December
    // 2021. A null day is handled like a late one and gives the month's last day, 30 April 2021.
    const Caso casos[] = {
        {QDate(2026, 3, 10), Competencia(3, 2021), QDate(2021, 3, 31)},
        {QDate(2022, 1, 20), Competencia(12, 2021), QDate(2021, 12, 31)},
        {QDate(2021, 12, 28), Competencia(1, 2022), QDate(2022, 1, 1)},
        {QDate(2024, 2, 10), Competencia(2, 2023), QDate(2023, 2, 28)},
        {QDate(2021, 6, 15), Competencia(3, 2021), QDate(2021, 6, 15)},
        {QDate(2021, 1, 1), Competencia(12, 2021), QDate(2021, 1, 1)},
        {QDate(), Competencia(4, 2021), QDate(2021, 4, 30)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sessao.toString("dd/MM/yyyy").toStdString() + " " + c.competencia.mmaaaa().toStdString());
        EXPECT_EQ(diaCadastroNoExercicio(c.sessao, c.competencia), c.esperado);
    }
}

// The months by name, as every window and report prints them.
TEST(Competencia, MonthNames)
{
    // Months 0 and 13 lie just outside the range and must give an empty name, not fail. The names
    // are read as UTF-8 because of the "ç" in "Março".
    const std::pair<int, const char*> casos[] = {{1, "Janeiro"},   {2, "Fevereiro"}, {3, "Março"}, {9, "Setembro"},
                                                 {12, "Dezembro"}, {0, ""},          {13, ""}};
    for (const auto& [mes, nome] : casos)
        EXPECT_EQ(nomeDoMes(mes), QString::fromUtf8(nome)) << mes;
    EXPECT_EQ(nomesDosMeses().size(), 12);
}
