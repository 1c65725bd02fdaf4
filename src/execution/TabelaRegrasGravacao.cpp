#include "execution/TabelaRegrasGravacao.h"

#include "execution/RegrasDocumentosDespesa.h"
#include "execution/RegrasExecucao.h"
#include "planning/RegrasPlanejamento.h"
#include "registries/RegrasReceitas.h"
#include "treasury/RegrasNotaFiscal.h"
#include "treasury/RegrasTesouraria.h"

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasExecucao()
{
    static const std::vector<RegraGravacao> regras = [] {
        std::vector<RegraGravacao> r;
        for (auto parte :
             {regrasDecreto(), regrasEmpenhoAnulacao(), regrasLiquidacao(), regrasLiquidacaoRestos(), regrasRestos()})
            r.insert(r.end(), parte.begin(), parte.end());
        return r;
    }();
    return regras;
}

const std::vector<RegraGravacao>& tabelaRegrasGravacao()
{
    static const std::vector<RegraGravacao> todas = [] {
        std::vector<RegraGravacao> t;
        for (const auto* parte : {&regrasCadastros(), &regrasReceitas(), &regrasPlanejamento(), &regrasTesouraria(),
                                  &regrasExecucao(), &regrasDocumentosDespesa()})
            t.insert(t.end(), parte->begin(), parte->end());
        return t;
    }();
    return todas;
}

} // namespace tavrin::regras
