// Step to version 101: the revenue rules of event 2 the standard file
// corrected. The FPM rule's reference (1711510) began no FPM code of the
// current structure (17115111, 17115121...), so an FPM receipt fell back to
// the rule of the other participations of the Union (452139900) instead of
// the FPM's own VPA (452130200); the rule of the repayments of financing
// granted (2311070) likewise began none of their codes (2311071x). The
// step adds the two rules as the file now holds them (171151 and 231107),
// under the file's codes when free, as concluirComRegrasPadrao adds rules:
// a year that has them keeps its own, and the old ones, which no code
// meets, stay as they are.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo101(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegras(a, 101,
                      {{1173, 2, "111110200", "452130200", "171151", "2018-01-01"},
                       {1235, 2, "111110200", "121110302", "231107", "2018-01-01"}});
    return true;
}

} // namespace

void registrarPassos101(std::map<int, PassoVersao>& p)
{
    p[101] = passo101;
}

} // namespace tavrin::versoes
