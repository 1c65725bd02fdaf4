#pragma once
// The records of the audit court's SAGRES capture files, one table per file
// kind and layout year. A later year that changes a file is another table,
// made from the earlier one where only a field differs. Amounts carry a
// fixed comma ("0000000000000,00", sign first when negative, 16 characters
// either way); texts are cut at their width and padded with blanks; numbers
// are padded with zeros and never cut (a number wider than its field fails
// the file).
#include "core/RecordLayout.h"

#include <vector>

namespace tavrin {

// The decimal separator of every SAGRES amount: the court reads a comma,
// whatever the workstation's regional settings say.
inline const QString kSeparadorValorSagres = QStringLiteral(",");

// Commitments: 639 characters in 2018 and 2019.
const RecordLayout& layoutEmpenhos2019();
// From 2020 the sub-element has its three characters: 640.
const RecordLayout& layoutEmpenhos2020();
// Annulments of commitments, every year, and cancellations of restos a
// pagar (the same line, the commitment of an earlier year): 180.
const RecordLayout& layoutEstorno();

// Liquidations, every year: 166.
const RecordLayout& layoutLiquidacao();
// Reversals of liquidations, every year: 186.
const RecordLayout& layoutEstornoLiquidacao();
// Liquidations of restos a pagar, every year: the liquidation's line
// without the payroll group, 156.
const RecordLayout& layoutLiquidacaoRestos();
// Payments of commitments, every year: 125.
const RecordLayout& layoutPagamentos();
// Reversals of payments: 180 in 2018 and 2019; from 2020 the reversal's
// own ID closes the line: 181.
const RecordLayout& layoutEstornoPagamento2019();
const RecordLayout& layoutEstornoPagamento2020();
// Payments of restos a pagar: the payments' line, the inscription's year,
// organ and commitment. Their reversals: from 2019 the movement's code after
// the instalment, 187; in 2018 the commitments' reversal line of 2019, 180.
const RecordLayout& layoutEstornoPagamentoRestos();
// Retentions, every year: 52.
const RecordLayout& layoutRetencao();
// Reversals of retentions: 59 from 2019 (the treasury row's code); 102 in
// 2018 (its complement).
const RecordLayout& layoutEstornoRetencao2018();
const RecordLayout& layoutEstornoRetencao2019();
// Reversals of restos a pagar retentions from 2019, with the movement's
// date and history: 187 (in 2018 the commitments' table of 2018).
const RecordLayout& layoutEstornoRetencaoRestos();
// Budget revenue per STN code, every year: 48.
const RecordLayout& layoutReceitaOrcamentaria();
// Extra-budget receipts and payments, one per movement from 2019: 601; in
// 2018 one per extra-budget account and kind of row: 44.
const RecordLayout& layoutExtraOrcamentaria2018();
const RecordLayout& layoutExtraOrcamentaria2019();
// Reversals of extra-budget receipts and payments, from 2019: 305.
const RecordLayout& layoutEstornoExtraOrcamentaria();
// Transfers received and granted, every year: 36.
const RecordLayout& layoutTransferencia();

// The budget's structure: units 140, programmes 238, actions 287.
const RecordLayout& layoutUnidadeOrcamentaria();
const RecordLayout& layoutProgramas();
const RecordLayout& layoutAcao();
// The law's appropriations: 66.
const RecordLayout& layoutDotacao();
// Credit changes, by decree or by official letter: 77.
const RecordLayout& layoutAtualizacaoOrcamentaria();
// The acts behind them: 41.
const RecordLayout& layoutDecretosOficios();
// The revenue forecast, the national code padded to 10: 47.
const RecordLayout& layoutReceitaPrevista();
// The next year's proposal: the same lines without their "000000" (the
// appropriation's middle one too): 134, 232, 281, 54 and 41.
const RecordLayout& layoutPloaUnidadeOrcamentaria();
const RecordLayout& layoutPloaPrograma();
const RecordLayout& layoutPloaAcao();
const RecordLayout& layoutPloaDotacao();
const RecordLayout& layoutPloaReceitaPrevista();

// Restos a pagar inscribed, every code followed by its description: 3,329
// in 2019 and 2020; from 2021 the whole sub-element code: 3,330.
const RecordLayout& layoutRestosInscritos2019();
const RecordLayout& layoutRestosInscritos2021();

// The texts of the natureza da despesa's categoria (digit 1), grupo (digit
// 2) and modalidade (digits 3-4); empty for a code the table lacks.
QString textoCategoriaEconomica(const QString& digito);
QString textoGrupoNatureza(const QString& digito);
QString textoModalidadeAplicacao(const QString& codigo);
// The modalidade table itself, for its test.
const std::vector<std::pair<int, QString>>& modalidadesAplicacao();

// Every table, for the one test that runs over all of them.
std::vector<const RecordLayout*> layoutsSagres();

// The month's pending bank-reconciliation items: 235.
const RecordLayout& layoutConciliacaoBancaria();
// The balance of each bank account at the end of the month: 51.
const RecordLayout& layoutSaldoMensal();
// The journal's lines, debit and credit each: 95.
const RecordLayout& layoutLancamentoContabil();
// One line per financial-journal entry: 180.
const RecordLayout& layoutDiarioFinanceiro();

// The unit's bank accounts: 96.
const RecordLayout& layoutCadastroContaBancaria();
// A bank account with each of its paying sources, for the current and the
// earlier exercises: 39.
const RecordLayout& layoutRelacionamentoCCorrenteFontePagadora();
// 2018: an extra-budget account's PCASP code with the SAGRES code of its
// revenue or expense: 29.
const RecordLayout& layoutRelacionamentoExtra();
// The creditors: 104 under an 11-character CPF, 107 under a CNPJ.
const RecordLayout& layoutFornecedoresCpf();
const RecordLayout& layoutFornecedoresCnpj();
// The ordering officers of expense: 73.
const RecordLayout& layoutOrdenador();
// The payroll groups: 102; the liquidations that carry one: 41.
const RecordLayout& layoutCodigoAgrupamentoFolhaPagamento();
const RecordLayout& layoutRelacionamentoLiquidacaoFolha();
// A commitment with its public work (38), its procurement (41) and, for
// June and July 2020 only, its kind of target, a line without the closing
// "000000" (23).
const RecordLayout& layoutRelacionamentoEmpenhoObra();
const RecordLayout& layoutRelacionamentoEmpenhoLicitacao();
const RecordLayout& layoutRelacionamentoEmpenhoTipoMeta();

} // namespace tavrin
