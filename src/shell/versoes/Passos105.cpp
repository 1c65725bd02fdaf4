// Step to version 105: revenue kinds the chart has an account of their own
// for still fell on a broader rule: the petroleum royalties and special
// participations (134102 to 134105, 134202, 134203, 134302) on the other VPA
// of services (433119900) instead of the financial compensations
// (433112900); the concession of hydraulic potential (134502) there instead
// of the grants of water use (433112500); the yield of the pension fund's
// resources and the interest of bonds (132104, 132105) on the bank deposits
// (445110000) instead of the financial investments (445210000), and the
// interest on own capital (132106) instead of the dividends and yields of
// other investments (492210000). The step adds their rules as the standard
// file holds them: under the file's code when free, a year that has the rule
// keeps its own, and a rule whose account the year's chart lacks is left out.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo105(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegras(a, 105,
                      {
                          {1633, 2, "111110200", "445210000", "132104", "2018-01-01"},
                          {1634, 2, "111110200", "445210000", "132105", "2018-01-01"},
                          {1635, 2, "111110200", "492210000", "132106", "2018-01-01"},
                          {1636, 2, "111110200", "433112900", "134102", "2018-01-01"},
                          {1637, 2, "111110200", "433112900", "134103", "2018-01-01"},
                          {1638, 2, "111110200", "433112900", "134104", "2018-01-01"},
                          {1639, 2, "111110200", "433112900", "134105", "2018-01-01"},
                          {1640, 2, "111110200", "433112900", "134202", "2018-01-01"},
                          {1641, 2, "111110200", "433112900", "134203", "2018-01-01"},
                          {1642, 2, "111110200", "433112900", "134302", "2018-01-01"},
                          {1643, 2, "111110200", "433112500", "134502", "2018-01-01"},
                      });
    return true;
}

} // namespace

void registrarPassos105(std::map<int, PassoVersao>& p)
{
    p[105] = passo105;
}

} // namespace tavrin::versoes
