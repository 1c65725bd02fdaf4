// Step to version 102: the revenue of a kind the chart has its own account
// for (health, administrative services, competitive examinations,
// technology, transport, ports, airport tariff, forest concession, grants of
// oil, mineral and water rights, financial compensations, water and sewage)
// was credited by the short rules "13" and "16" to the other VPA of services
// (433119900), so a health fund's own revenue never reached 433113300. The
// step adds each kind's rule as the standard file holds it, as step 101
// did: under the file's code when free, a year that has the rule keeps its
// own, and a rule whose account the year's chart lacks is left out.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo102(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegras(a, 102,
                      {
                          {1603, 2, "111110200", "433112300", "1331", "2018-01-01"},
                          {1604, 2, "111110200", "433112300", "1332", "2018-01-01"},
                          {1605, 2, "111110200", "433112400", "134101", "2018-01-01"},
                          {1606, 2, "111110200", "433112400", "134301", "2018-01-01"},
                          {1607, 2, "111110200", "433112600", "134401", "2018-01-01"},
                          {1608, 2, "111110200", "433112900", "134402", "2018-01-01"},
                          {1609, 2, "111110200", "433112500", "134501", "2018-01-01"},
                          {1610, 2, "111110200", "433112900", "134503", "2018-01-01"},
                          {1611, 2, "111110200", "433112700", "134601", "2018-01-01"},
                          {1612, 2, "111110200", "433112700", "134602", "2018-01-01"},
                          {1613, 2, "111110200", "433112700", "134603", "2018-01-01"},
                          {1614, 2, "111110200", "433112700", "134604", "2018-01-01"},
                          {1615, 2, "111110200", "433111300", "135101", "2018-01-01"},
                          {1616, 2, "111110200", "433113700", "161101", "2018-01-01"},
                          {1617, 2, "111110200", "433113700", "1610011", "2018-01-01"},
                          {1618, 2, "111110200", "433115200", "161102", "2018-01-01"},
                          {1619, 2, "111110200", "433111300", "161104", "2018-01-01"},
                          {1620, 2, "111110200", "433113000", "162102", "2018-01-01"},
                          {1621, 2, "111110200", "433113100", "162103", "2018-01-01"},
                          {1622, 2, "111110200", "433115000", "1621041", "2018-01-01"},
                          {1623, 2, "111110200", "433115000", "1621042", "2018-01-01"},
                          {1624, 2, "111110200", "433113300", "163", "2018-01-01"},
                          {1625, 2, "111110200", "433114500", "1699501", "2018-01-01"},
                          {1626, 2, "111110200", "433114500", "1699502", "2018-01-01"},
                      });
    return true;
}

} // namespace

void registrarPassos102(std::map<int, PassoVersao>& p)
{
    p[102] = passo102;
}

} // namespace tavrin::versoes
