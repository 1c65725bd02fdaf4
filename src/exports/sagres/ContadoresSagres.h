#pragma once
// The generation summary: per file kind, the records of the last file
// written and, for the kinds that carry amounts, their total. They live for
// the whole run of the program; a writer puts its own pair back to zero when
// it starts, so after a failure they hold what was reached before it.
#include "core/Currency.h"

namespace tavrin {

struct ContadorSagres {
    int qtd = 0;
    Currency vl;

    void somar(const Currency& valor)
    {
        ++qtd;
        vl += valor;
    }
};

// Named as the summary print names them (QtdEmpenhos and VlEmpenhos are
// Empenhos.qtd and Empenhos.vl).
struct ContadoresSagres {
    ContadorSagres Elenco, Contas, RelCCFonte, RelRecOrc, RelRecExt, RelDespExt, UnidadeOrc, Programas, Acao, AtuOrc,
        CadObras, IniObras, ConObras, SitObras, Fornec, Empenhos, Estorno, Liquidacao, Pagamentos, EstPag, Retencao,
        CanRestos, PagRestos, EstPagRestos, RetRestos, SaldoInicial, SaldoMensal, ConcBancaria, DiarioFinanceiro,
        LancContabil, RecOrcamentaria, RecExtra, DespExtra;
};

ContadoresSagres& contadoresSagres();

} // namespace tavrin
