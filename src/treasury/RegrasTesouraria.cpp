#include "treasury/RegrasTesouraria.h"

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasTesouraria()
{
    static const std::vector<RegraGravacao> regras = {};
    return regras;
}

} // namespace tavrin::regras
