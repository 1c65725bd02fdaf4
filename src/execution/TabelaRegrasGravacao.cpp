/*
 * Gathers the save rules of the separate areas into two flat tables, built on first use and then
 * shared, and looks up execution rules by name to check a single field.
 */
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
             {regrasDecreto(), regrasDoEmpenho(), regrasAnulacao(), regrasLiquidacao(), regrasEstornoLiquidacao(),
              regrasLiquidacaoRestos(), regrasRestos(), regrasCancelamentoRestos(), regrasPagamento()})
            r.insert(r.end(), parte.begin(), parte.end());
        return r;
    }();
    return regras;
}

std::optional<FalhaRegra> conferirRegraExecucao(const QString& nome, const ContextoRegra& contexto,
                                                const LinhaRegra& linha)
{
    // The search does not stop at the first rule of that name: if it accepts the row, a later one
    // of the same name is still asked. No refusal and an unknown name both give nullopt, so the
    // caller cannot tell them apart.
    for (const RegraGravacao& r : regrasExecucao())
        if (r.nome == nome)
            if (auto f = r.conferir(contexto, linha)) {
                f->regra = r.nome;
                return f;
            }
    return std::nullopt;
}

const std::vector<RegraGravacao>& tabelaRegrasGravacao()
{
    static const std::vector<RegraGravacao> todas = [] {
        std::vector<RegraGravacao> t;
        // Pointers spare a copy of each part's vector before the insert.
        for (const auto* parte :
             {&regrasCadastros(), &regrasReceitas(), &regrasPlanejamento(), &regrasTesouraria(), &regrasExecucao()})
            t.insert(t.end(), parte->begin(), parte->end());
        return t;
    }();
    return todas;
}

} // namespace tavrin::regras
