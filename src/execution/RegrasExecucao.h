#pragma once
// The save rules of the execution's tables, each a function the window that
// saves the row calls where it checks, and a row of regrasExecucao() that the
// import and the generator's check walk. The messages are the windows' own.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

// Decrees (TBDECRETO).
inline const QString kMsgTipoDecretoInvalido =
    QStringLiteral("O Tipo de Decreto deve ser Suplementação, Anulação, Especial ou Extraordinário (S, A, E ou X).");
inline const QString kMsgLeiDecretoNaoCadastrada =
    QStringLiteral("A Lei que autoriza este decreto não está cadastrada no sistema.");
std::optional<FalhaRegra> decretoNumeroZero(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoTipo(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoValorPositivo(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoLeiInformada(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoLeiOitoDigitos(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoLeiCadastrada(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> decretoOrigemRecursos(const ContextoRegra& c, const LinhaRegra& l);
std::vector<RegraGravacao> regrasDecreto();

// Commitments (TBEMPENHO) and their annulments (TBESTORNOEMP).
inline const QString kMsgTipoEmpenhoInvalido =
    QStringLiteral("O Tipo do Empenho deve ser 1 - Ordinário, 2 - Estimado ou 3 - Global.");
inline const QString kMsgTipoCredorInvalido =
    QStringLiteral("O Tipo de Credor deve ser 1-Pessoa Física, 2-Pessoa Jurídica ou 3-Folha de Pagamento.");
inline const QString kMsgOrcamentoDemocraticoNaoCadastrado =
    QStringLiteral("O item do Orçamento Democrático não está cadastrado no Sistema.");
inline const QString kMsgLiquidadoAnulacaoInvalido =
    QStringLiteral("Informe se o Empenho anulado está Liquidado: S (Sim) ou N (Não).");
std::optional<FalhaRegra> empenhoValorPositivo(const LinhaRegra& l);
std::optional<FalhaRegra> empenhoSubelemento(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> empenhoHistorico(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> empenhoTipoEmpenho(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> empenhoTipoCredor(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> empenhoOrcamentoDemocratico(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> anulacaoLiquidado(const ContextoRegra& c, const LinhaRegra& l);
std::vector<RegraGravacao> regrasEmpenhoAnulacao();

// Liquidations (TBLIQUIDACAO); the invoice dates' rules are
// treasury/RegrasNotaFiscal.h's, a restos a pagar liquidation's too.
std::optional<FalhaRegra> liquidacaoValorPositivo(const LinhaRegra& l);
std::optional<FalhaRegra> liquidacaoParcela(const LinhaRegra& l);
std::vector<RegraGravacao> regrasLiquidacao();

// Reallocations (TBREMANEJAMENTO): the amount the window takes, above zero.
std::optional<FalhaRegra> remanejamentoValorPositivo(const LinhaRegra& l);

// The restos a pagar register (TBRESTOSAPG).
inline const QString kMsgProcessadoMaiorResto = QStringLiteral(
    "O valor Processado não pode ser maior que o valor EMPENHADO - CANCELADO - PAGO dos Restos a Pagar!");
std::optional<FalhaRegra> restosSubelemento(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> restosEmpenhado(const ContextoRegra& c, const LinhaRegra& l);
std::optional<FalhaRegra> restosProcessado(const ContextoRegra& c, const LinhaRegra& l);
std::vector<RegraGravacao> regrasRestos();

} // namespace tavrin::regras
