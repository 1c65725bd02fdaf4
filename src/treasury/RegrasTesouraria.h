#pragma once
// The save rules of the treasury's tables: the cash rows (receipts, payments,
// withholdings, transfers, restos a pagar payments) and the reconciliation
// items, and what the treasury windows store with them. Every window that
// writes such a row asks these rules (the cash frame at every insert and
// alteration), and the month's import and the generator's check walk them.
#include "registries/RegrasGravacao.h"

namespace tavrin {

// The invoice of a payment: not after the competência's month, nor of a
// year before 2000 (a mistyped year).
inline const QString kMsgNotaAposCompetencia =
    QStringLiteral("A Data da Nota Fiscal está maior que a competência ativa");
inline const QString kMsgAnoNotaInvalido = QStringLiteral("Ano da data da nota fiscal está inválido.");
inline const QString kMsgHistoricoPagamentoCurto = QStringLiteral("O histórico deve conter no mínimo 50 caractéres!");
// %1 the account
extern const QString kMsgContaNaoBancaria;
// %1 the bank account, %2 the work group
extern const QString kMsgBancoOutroGrupo;
// %1 the bank account
extern const QString kMsgDuodecimoBancoCamara;
extern const QString kMsgTipoLancamentoCaixa; // %1 the value
extern const QString kMsgRetencaoCaixa;       // %1 the value

// The required fields of the cash-entry windows ("Campo(s) de preenchimento
// obrigatório vazio. Por favor preencher para continuar.").
extern const QString kMsgCampoObrigatorio;
// The payment of a commitment names the field it refuses: %1 its caption.
QString msgCampoVazioPagamento(const QString& campo);
// The caption the commitment payment window gives the field of `coluna`.
QString legendaPagamentoEmpenho(const QString& coluna);
// A receipt's contributor (CPF/CNPJ as typed) that is no registered creditor.
QString msgContribuinteNaoCadastrado(const QString& documento);

// The budget receipt's own checks.
extern const QString kMsgInformeTipoLancamentoReceita;
extern const QString kMsgReceitaNoveTipoUm;
extern const QString kMsgReceitaIluminacaoFonte;
// A receipt's revenue code the chart collects in no revenue account.
extern const QString kMsgReceitaSemConta;
// An extra-budget expense paying over more than is still to pay of its
// guide: %1 the commitment (seven digits), %2 the parcel, %3 the value, %4
// what is still to pay.
extern const QString kMsgValorAlemDoRetido;
// An opening entry without the detail of its fonte.
extern const QString kMsgInformeDetalheFonteAbertura;
// The value of an entry, and the amounts of a payment.
extern const QString kMsgValorLiquidoNegativo;
// The reference of an extra-budget expense (and of any row that carries one).
extern const QString kMsgCompetenciaRefMaior;
extern const QString kMsgCompetenciaRefAnoRetencao;
extern const QString kMsgInformeCompetenciaRef;
extern const QString kMsgCompetenciaRefInvalida;
// The year a consignment was withheld (ANO_REF_EXTRA) against the
// competência ("mmaaaa"); empty when it passes.
QString checarAnoRetencao(const QString& ano, const QString& competencia);
// The reference competência of a consignment against its year of
// retention and the competência; empty when it passes.
QString checarCompetenciaRef(const QString& competenciaRef, const QString& anoRetencao, const QString& competencia);

// A receipt from a commitment of the exercise (the extra-budget receipt
// window's "originada de empenhos"): %1 the exercise, then what is missing.
QString msgReceitaExtraDeEmpenho(int exercicio, bool semParcela);

// The restos a pagar payment: the payment window's fields, in the order it
// shows them, their column and caption (the window builds its fields with
// these captions, and the refusal of an empty field names them).
struct CampoPagamentoRP {
    QString coluna;
    QString legenda;
};
const std::vector<CampoPagamentoRP>& camposPagamentoRP();
QString legendaPagamentoRP(const QString& coluna);
// "Conta RP*" refused: %1 the account as "00612 - RESTOS A PAGAR 2021",
// %2 the resto's year, %3 the year the account is of.
inline const QString kMsgContaRPOutroAno =
    QStringLiteral("A Conta RP %1 é dos Restos a Pagar de %3, e este empenho é de %2.");
inline const QString kMsgContaRPNaoRestos = QStringLiteral("A Conta RP %1 não é uma conta de Restos a Pagar.");
inline const QString kMsgContaRPNaoCadastrada = QStringLiteral("A Conta RP %1 não está cadastrada no Plano de Contas.");
// After the refusal, on a line of its own: the accounts of the resto's year
// (%2, "00051 - RESTOS A PAGAR 2020", ...), or how to register one.
inline const QString kMsgContasRPDoAno = QStringLiteral("Contas RP de %1 (F1): %2.");
inline const QString kMsgSemContaRPDoAno =
    QStringLiteral("O Plano de Contas não tem Conta RP de %1: cadastre-a em Tabelas → \"Plano de Contas\" "
                   "(Extraorçamentária \"Restos a Pagar - Exercício anterior\" ou \"Restos a Pagar - Outros "
                   "Exercícios\", \"Ano da Conta de R.P.\" %1).");
// A restos a pagar payment not of the work group's organs.
inline const QString kMsgRPNaoCadastradoGrupo =
    QStringLiteral("Restos a Pagar não cadastrado no Sistema, ou não pertence ao Grupo de Trabalho selecionado.");

} // namespace tavrin

namespace tavrin::db {
class Transaction;
}

namespace tavrin::regras {

// The rules of TBCAIXA and TBCONCILIACAO.
const std::vector<RegraGravacao>& regrasTesouraria();

// One rule of the treasury's, by name: what a window checks on leaving a
// field, or before the rest of its save.
std::optional<FalhaRegra> conferirRegraTesouraria(const QString& nome, const ContextoRegra& contexto,
                                                  const LinhaRegra& linha);

// A cash row about to be written by a window: every rule of TBCAIXA, with
// the row's competência and the session's work group (0: none). The first
// failure or nothing.
std::optional<FalhaRegra> conferirLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& linha,
                                             int grupoTrabalho);
// Every failure of the rules of TBCAIXA for the row, in the rules' order:
// for a window that shows each of its row's faults.
std::vector<FalhaRegra> falhasLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& linha,
                                         int grupoTrabalho);

// A reconciliation item about to be written (TBCONCILIACAO) in the session's
// work group (0: none): every failure of its rules, in their order.
std::vector<FalhaRegra> falhasItemConciliacao(db::Database& banco, db::Transaction* t, const db::Params& linha,
                                              int grupoTrabalho);

} // namespace tavrin::regras
