#pragma once
// The entries of the year's opening and close: the opening balances and
// their cash-availability controls (January), the manual and closing entries
// of each month with the consolidated debt's closing in December (a debt
// of the year only for what the year's revenue did not bring into its
// account: a loan is there through its receipts; the earlier years' debts
// open in January at their principal, which the next year's opening brings
// to what they owe), the interest registered on the debts, the inscription of the year's open
// commitments in restos a pagar (events 23 and 24) and the closing of the
// result accounts (classes 3 and 4) against the accumulated result.
#include <QString>

namespace tavrin {

struct GeracaoMes;

inline const QString kHistoricoAbertura = QStringLiteral("Abertura do Exercício");
inline const QString kHistoricoEncerramento = QStringLiteral("Lançamento de Encerramento do Exercício");
inline const QString kHistoricoResultado = QStringLiteral("Encerramento da Conta (Superávit ou Deficits do Execício)");
// The accumulated result the result accounts are closed against.
inline const QString kContaResultadoAcumulado = QStringLiteral("237110100");

void gerarLancamentosAberturaExercicio(GeracaoMes& g);
void gerarLancamentosEncerramentoExercicio(GeracaoMes& g);
void gerarLancamentosJurosDivida(GeracaoMes& g);
void gerarLancamentosInscricaoRPExercicio(GeracaoMes& g);
void gerarLancamentosSuperavitDeficit(GeracaoMes& g);

} // namespace tavrin
