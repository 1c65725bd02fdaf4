#include "execution/TabelaRegrasGravacao.h"

#include "execution/RegrasDocumentosDespesa.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasExecucao()
{
    static const std::vector<RegraGravacao> regras = {};
    return regras;
}

const std::vector<RegraGravacao>& tabelaRegrasGravacao()
{
    static const std::vector<RegraGravacao> todas = [] {
        std::vector<RegraGravacao> t;
        for (const auto* parte :
             {&regrasCadastros(), &regrasTesouraria(), &regrasExecucao(), &regrasDocumentosDespesa()})
            t.insert(t.end(), parte->begin(), parte->end());
        return t;
    }();
    return todas;
}

} // namespace tavrin::regras
