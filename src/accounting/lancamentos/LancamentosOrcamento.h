#pragma once
// The budget in the journal's control accounts: in January the multi-year
// plan (PPA) and the budget law (LOA) as opening lines (every mode), and in
// each month the credit changes registered in it: decrees and reallocations
// by official letter. Fixed accounts, not the event rules.
//
// The pair writers below give the columns of one pair of these entries and
// write it through the month's writer; the generators choose the accounts.
#include "core/Currency.h"

#include <QString>

namespace tavrin {

struct DecretoFonte;
struct GeracaoMes;
struct UnidadeLancamento;

// One plan opening pair of unit `u`: dated 1 January, an opening line with
// the plan's history, amount `valor` with its sign.
void registrarAberturaPPA(GeracaoMes& g, const UnidadeLancamento& u, const QString& debito, const QString& credito,
                          Currency valor);
// One pair of decree `d`: its date and classification (MSC FR, ND and FS),
// `historico` and `referencia` on both lines.
void registrarFonteCreditoDecreto(GeracaoMes& g, const DecretoFonte& d, const UnidadeLancamento& u,
                                  const QString& debito, const QString& credito, const QString& historico,
                                  const QString& referencia, Currency valor);

void gerarLancamentosPPA(GeracaoMes& g);
void gerarLancamentosLOA(GeracaoMes& g);
// A decree of another kind than S, E, X or A, or a reallocation of another
// kind than S or A, stops the rebuild naming the row: the forms write no
// other kinds, and no account is known for them.
void gerarLancamentosDecretos(GeracaoMes& g);
void gerarLancamentosCreditosOficio(GeracaoMes& g);

} // namespace tavrin
