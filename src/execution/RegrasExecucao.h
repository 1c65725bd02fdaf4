#pragma once
// The save rules of the execution's tables, each a row of the table the
// import and the generator's check walk, and the one refusal the window that
// saves the row gives: the window runs the table over the row it is about to
// write (falhasRegras) and keeps only what needs the person. The messages are
// the windows' own; where a window's message names no field, the rule's
// names it.
//
// A rule that reads another row (a liquidation's commitment, an annulment's,
// a reversal's parcel, a commitment's agreement or contract) reads it
// through linhaRegistrada: a row whose commitment comes in the same set is
// judged as one whose commitment was stored before.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

// ---- Decrees (TBDECRETO) and reallocations (TBREMANEJAMENTO).
inline const QString kMsgTipoDecretoInvalido =
    QStringLiteral("O Tipo de Decreto deve ser Suplementação, Anulação, Especial ou Extraordinário (S, A, E ou X).");
inline const QString kMsgLeiDecretoNaoCadastrada =
    QStringLiteral("A Lei que autoriza este decreto não está cadastrada no sistema.");
// The decree window's captions its refusals name.
inline const QString kRotuloNumeroDecreto = QStringLiteral("Número");
inline const QString kRotuloLeiDecreto = QStringLiteral("Lei");
inline const QString kRotuloValorDecreto = QStringLiteral("Valor R$");
inline const QString kRotuloValorRemanejamento = QStringLiteral("Valor R$");
// A reallocation's line is the annulled (A) or the supplemented (S) side.
inline const QString kMsgTipoRemanejamentoInvalido =
    QStringLiteral("O Tipo do Remanejamento deve ser A (Anulação) ou S (Suplementação).");
std::vector<RegraGravacao> regrasDecreto();

// ---- Commitments (TBEMPENHO).
inline const QString kMsgTipoEmpenhoInvalido =
    QStringLiteral("O Tipo do Empenho deve ser 1 - Ordinário, 2 - Estimado ou 3 - Global.");
inline const QString kMsgTipoCredorInvalido =
    QStringLiteral("O Tipo de Credor deve ser 1-Pessoa Física, 2-Pessoa Jurídica ou 3-Folha de Pagamento.");
inline const QString kMsgOrcamentoDemocraticoNaoCadastrado =
    QStringLiteral("O item do Orçamento Democrático não está cadastrado no Sistema.");
// The source detail's refusals of Part "Detalhe Fonte" (the field's exit).
inline const QString kMsgDetalheZerosRpps =
    QStringLiteral("Detalhe tipo \"0000\" não é permitido para as fontes de recursos 410 e 420.");
inline const QString kMsgDetalheNaoPermitidoRpps =
    QStringLiteral("Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420.");
inline const QString kMsgDetalheSoRpps =
    QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");
inline const QString kMsgDetalheSoCovid =
    QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 214 e 215.");
inline const QString kMsgInformeDetalheFonte = QStringLiteral("Informe o tipo de Detalhe da Fonte!");
// The detail `detalhe` (four digits, not empty) of the source `fonte` in
// the exercise: the refusal of the detail's exit, empty when it passes. Up
// to 2019 only "0000" of a pension source (410, 420) is refused; from 2020
// the pension details go with the pension sources alone, and the COVID-19
// detail with sources 214 and 215.
QString recusaDetalheFonte(const QString& fonte, const QString& detalhe, int exercicio);
// The first exercise whose commitments the window holds to a history of 100
// characters; those of earlier exercises keep theirs (none empty).
inline constexpr int kPrimeiroAnoHistoricoLongo = 2018;
// A history (or its complement) longer than the 255 characters its column keeps.
QString msgHistoricoLongo(const QString& campo, qsizetype tamanho);
// The rules the window tells apart from its list of errors: the required
// fields' ("Campos de preenchimento obrigatórios vazio..."), after the list.
bool regraCampoObrigatorioEmpenho(const QString& nome);
// The balance the window tests when it stores the row, under the
// appropriation's lock (the rule reads VL_SDFICHA, which the save fills).
inline const QString kRegraSaldoDaFicha = QStringLiteral("empenho.saldo-da-ficha");
// The value against the contract of its procurement: the window's list of
// errors leaves it out, and its save asks it after the required fields.
inline const QString kRegraValorDoContrato = QStringLiteral("empenho.valor-do-contrato");
// The number a row carries: in its work group's block (the session's on a
// window's road, its organ's on the others), and between the numbers of its
// neighbouring months. A row the save has yet to number (NEMP null) passes.
inline const QString kRegraNumeroDoGrupo = QStringLiteral("empenho.numero-do-grupo");
inline const QString kRegraNumeroDaCompetencia = QStringLiteral("empenho.numero-da-competencia");
std::vector<RegraGravacao> regrasDoEmpenho();

// ---- Annulments of commitments (TBESTORNOEMP).
inline const QString kMsgLiquidadoAnulacaoInvalido =
    QStringLiteral("Informe se o Empenho anulado está Liquidado: S (Sim) ou N (Não).");
// A movement whose ORGAO is not its commitment's: "O Órgão 02001 não é o do Empenho 1000001 (02002)."
QString msgOrgaoDoEmpenho(const QString& orgao, const QString& nemp, const QString& orgaoEmpenho);
// An annulment's code (CODIGO) outside its commitment's work group block.
QString msgCodigoAnulacaoForaDoGrupo(qint64 grupo);
std::vector<RegraGravacao> regrasAnulacao();

// ---- Liquidations (TBLIQUIDACAO) and their reversals (TBESTORNOLIQ).
// The invoice and document rules the restos a pagar liquidation shares are
// treasury/RegrasNotaFiscal.h's.
inline const QString kRotuloValorLiquidacao = QStringLiteral("Valor Liquidado*");
inline const QString kRotuloParcelaLiquidacao = QStringLiteral("Parcela");
inline const QString kRotuloValorEstorno = QStringLiteral("Valor R$");
// "A data do estorno deve ser maior ou igual que a data da liquidação." + line break + "Data da Liquidação: " + date
QString msgEstornoAntesLiquidacao(const QDate& dataLiquidacao);
std::vector<RegraGravacao> regrasLiquidacao();
std::vector<RegraGravacao> regrasEstornoLiquidacao();

// ---- Restos a pagar: the register (TBRESTOSAPG) and its cancellations (TBCANCEL_RESTOS).
inline const QString kMsgProcessadoMaiorResto = QStringLiteral(
    "O valor Processado não pode ser maior que o valor EMPENHADO - CANCELADO - PAGO dos Restos a Pagar!");
// The parts inscribed (VALOR_RP_P, VALOR_RP_NP) are what is left of the resto.
inline const QString kMsgInscricaoRestoIncorreta =
    QStringLiteral("O valor Processado somado ao Não Processado deve ser igual ao valor EMPENHADO - CANCELADO - PAGO "
                   "dos Restos a Pagar, e nenhum deles negativo!");
inline const QString kMsgLiquidadoCancelamentoInvalido =
    QStringLiteral("Informe se o Restos a Pagar cancelado está Liquidado: S (Sim) ou N (Não).");
std::vector<RegraGravacao> regrasRestos();
std::vector<RegraGravacao> regrasCancelamentoRestos();

// ---- Payments of commitments (TBCAIXA, RD 2, OE 1): what their commitment asks of them.
inline const QString kRegraNotaFiscalPagamento = QStringLiteral("pagamento.nota-fiscal");
std::vector<RegraGravacao> regrasPagamento();

} // namespace tavrin::regras
