// The recoding of the old funding sources into the 2022 table, which the
// opening of 2022 applies to the bank accounts' sources, the restos paid in
// 2022 to their own, and the budget carried into 2022 to its appropriations
// and forecasts: every pair of the table, and no source for any other code.
#include "core/ConversaoFontes2022.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavrin::test {

TEST(ConversaoFontes2022, EveryOldSourceOfTheTableAndNoOther)
{
    // The published table, column by column as it is printed.
    const std::map<int, const char*> tabela = {
        {1, "500"},   {90, "501"},  {111, "500"}, {112, "540"}, {113, "540"}, {114, "541"}, {115, "541"},
        {118, "542"}, {119, "542"}, {120, "550"}, {121, "551"}, {122, "552"}, {123, "553"}, {124, "569"},
        {125, "570"}, {130, "574"}, {140, "573"},

        {150, "500"}, {151, "540"}, {152, "541"}, {190, "599"}, {199, "544"}, {211, "500"}, {212, "622"},
        {213, "621"}, {214, "600"}, {215, "601"}, {220, "631"}, {230, "634"}, {240, "635"}, {250, "500"},

        {290, "659"}, {311, "660"}, {312, "665"}, {390, "669"}, {410, "800"}, {420, "801"}, {430, "802"},
        {510, "700"}, {520, "701"}, {530, "704"}, {540, "705"}, {610, "750"}, {620, "751"}, {630, "752"},

        {910, "880"}, {920, "754"}, {930, "755"}, {940, "749"}, {950, "753"}, {961, "757"}, {962, "758"},
        {971, "860"}, {972, "861"}, {979, "869"}, {980, "898"}, {990, "899"}, {992, "707"},
    };
    ASSERT_EQ(tabela.size(), 58u);
    // Every three-digit code, and the neighbours of the table's own: a code
    // the table does not list has no 2022 source.
    for (int antigo = -1; antigo <= 1000; ++antigo) {
        const auto par = tabela.find(antigo);
        EXPECT_EQ(fonte2022(antigo).toStdString(), par == tabela.end() ? "" : par->second) << antigo;
    }
}

} // namespace tavrin::test
