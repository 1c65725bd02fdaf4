#pragma once
// The values the RGF statements hand to one another during a run of the
// program: the personnel total and the cash figures the simplified RGF
// prints, the trajectory of return to the personnel limit, the pension
// organ copied from the parameters before the builders that exclude it.
// The RREO values live beside them in sessaoRREO() (fiscal/anexos).
//
//   ValoresRGF& v = valoresRGF();
//   if (v.DespesaTotalPessoalRGF.isZero()) ...          // the simplified RGF prints Anexo I first
#include "core/Currency.h"

#include <QString>

namespace tavrin {

struct ValoresRGF {
    Currency DespesaTotalPessoalRGF;       // left by the RGF Anexo I layouts
    Currency DisponibilidadeCaixaRGF;      // left by the RGF Anexo V layouts
    Currency RestosPagarNaoProcessadosRGF; // left by the RGF Anexo V layouts
    Currency TrajetoriaPercentualInicio, TrajetoriaPercentualP1, TrajetoriaPercentualP2;
    QString TrajetoriaExercicio, TrajetoriaExercicioP1, TrajetoriaExercicioP2;
    QString TrajetoriaQuadrimestre, TrajetoriaQuadrimestreP1, TrajetoriaQuadrimestreP2;
    int ContadorPreparoPessoal = 0;
    QString OrgaoRPPS; // TBINFOR_REORGF.ORGAORPPS, copied right before the builders that read it
};

ValoresRGF& valoresRGF();

// The emission form opens: the RREO education and health values and the
// RGF totals and trajectory percentages go back to zero. The restos a
// pagar total goes too, so a figure of an earlier run never reaches the
// simplified RGF without its Anexo V printing again.
void zerarValoresAoAbrirEmissao();

} // namespace tavrin
