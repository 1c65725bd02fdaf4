// Step to version 103: three kinds of revenue the chart has an account of
// their own for still fell on a broader rule: the cession of use of public
// real estate (131102) on the exploitation of real estate (433110200), the
// pension fund's administrative services (161150) on the other VPA of
// services (433119900), and the grants of guarantees (164102) on the
// interest of loans granted (441119900). The step adds their rules, and
// those of the registration and inspection services (161103), the
// telecommunication reports (161105) and the international boarding tariff
// (1621043), as the standard file holds them, as step 102 did: under the
// file's code when free, a year that has the rule keeps its own, and a rule
// whose account the year's chart lacks is left out.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo103(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegras(a, 103,
                      {
                          {1627, 2, "111110200", "433112800", "131102", "2018-01-01"},
                          {1628, 2, "111110200", "433113600", "161103", "2018-01-01"},
                          {1629, 2, "111110200", "433113400", "161105", "2018-01-01"},
                          {1630, 2, "111110200", "433119800", "161150", "2018-01-01"},
                          {1631, 2, "111110200", "433115000", "1621043", "2018-01-01"},
                          {1632, 2, "111110200", "433115400", "164102", "2018-01-01"},
                      });
    return true;
}

} // namespace

void registrarPassos103(std::map<int, PassoVersao>& p)
{
    p[103] = passo103;
}

} // namespace tavrin::versoes
