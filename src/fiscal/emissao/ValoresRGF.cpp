/*
 * Holds the single set of RGF values the statements share for the life of the program and clears
 * its figures when the emission form opens.
 */
#include "fiscal/emissao/ValoresRGF.h"

#include "fiscal/anexos/ValoresRREO.h"

namespace tavrin {

ValoresRGF& valoresRGF()
{
    static ValoresRGF v;
    return v;
}

void zerarValoresAoAbrirEmissao()
{
    sessaoRREO().aoAbrirEmissao();
    ValoresRGF& v = valoresRGF();
    v.TrajetoriaPercentualInicio = v.TrajetoriaPercentualP1 = v.TrajetoriaPercentualP2 = Currency();
    v.DespesaTotalPessoalRGF = v.DisponibilidadeCaixaRGF = v.RestosPagarNaoProcessadosRGF = Currency();
    v.ContadorPreparoPessoal = 0;
}

} // namespace tavrin
