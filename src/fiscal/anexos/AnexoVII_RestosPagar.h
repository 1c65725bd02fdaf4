#pragma once
// Anexo VII of the RREO, "Demonstrativo dos Restos a Pagar por Poder e
// Órgão": the restos a pagar of earlier exercises, processed and not
// processed, inscribed, liquidated, paid and cancelled up to the period, by
// power (report 206).
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoVII r = GerarAnexoVII(banco, c, EdicaoRREO::E2021);
//   sessaoRREO().valores().anexoVII = r.valores;
//
// Eight rows, TIPO "0001", SEQUENCIA 1 to 8, REFERENCIA1 "01.00" to
// "01.07": line I (01.01 + 01.02), the executive (organs whose PODER is not
// '1', outside the intra-budget modality 91), the legislative (PODER '1',
// every modality), three zero lines, line II (the executive's modality 91)
// and line III (I + II). VALOR01/02 processed inscribed before the previous
// exercise and on its 31 December, VALOR03 cancelled up to BM_FIM, VALOR04
// paid net of reversals up to AN_FIM, VALOR05 e = (a+b) - (c+d); VALOR06/07
// not processed inscribed likewise, VALOR08 liquidated up to AN_FIM,
// VALOR09 paid, VALOR10 cancelled, VALOR11 k = (f+g) - (i+j) (the
// liquidations are not subtracted), VALOR12 L = e + k.
//
// The 2018, 2019 and 2020 editions select some columns otherwise than 2021
// (EdicaoAnexoVII); the line table and the arithmetic are the same.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

namespace tavrin {

// How an edition selects its rows.
struct EdicaoAnexoVII {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    // VALOR01/02 sum every selected row and show 0 unless the sum is
    // positive (2021); otherwise only the rows with a positive amount count.
    bool inscritosPelaSomaPositiva = true;
    // The power of a cancellation is the one of its restos row (2021), or
    // of the organ recorded on the cancellation.
    bool poderDoCancelamentoPeloResto = true;
    // Payments of processed restos count for the keys whose processed total
    // is positive (2021), or for the keys of a row with a positive amount.
    bool pagosPorChaveAgrupada = true;
    // Line II's processed cancellations count whatever their own month when
    // the restos row's month is up to BM_FIM (2021).
    bool canceladosIntraPeloMesDoResto = true;
};

const EdicaoAnexoVII& edicaoAnexoVII(EdicaoRREO e);

struct ResultadoAnexoVII {
    LinhasAnexo linhas;
    ValoresAnexoVII valores;
    int consultas = 0; // statements run on the year database
};

ResultadoAnexoVII montarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
ResultadoAnexoVII GerarAnexoVII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e,
                                int relatorio = kRelatorioAnexoVII);

} // namespace tavrin
