#pragma once
// Transfers between accounts (one tbCaixa row, RD 3 / OE 3: CODCONTA pays,
// CHAVE receives) and their reversal, a mirror row with the accounts
// swapped. Kind 2 moves money between two bank accounts of the work group;
// kind 1 is a transfer granted (a bank account paying a 351/357 account) or
// received (a 451/457 account paying a bank account).
//
// A transfer is reversed at most once: the reversal carries ESTORNO_ID =
// the transfer's ID, tested under the numbering lock, so two workstations
// cannot both reverse it; a reversed transfer cannot be deleted, and a
// reversal can be neither reversed nor altered. Where the unit forbids a
// negative balance ("Bloquear saldo"), the paying bank account's balance is
// the save rules' check in the writing transaction, for a transfer and for a
// reversal alike.
#include "core/Currency.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tavrin {

extern const QString kMsgTransferenciaBancariaNestaOpcao;
extern const QString kMsgTransferenciaSemContaBancaria;
extern const QString kMsgTransferenciaMesmaConta;      // %1 the account on both sides
extern const QString kMsgTransferenciaBancoOutroGrupo; // %1 the bank account, %2 the work group
extern const QString kMsgTransferenciaSemDocumento;    // neither "Cheque" nor "Deb.Auto."
extern const QString kMsgTransferenciaSemDetalhe;      // no "Detalhe Fonte" chosen
extern const QString kMsgEstornarEstornoTransferencia;
extern const QString kMsgDataEstornoInvalida;
extern const QString kMsgTransferenciaJaEstornada;
extern const QString kMsgTransferenciaEstornadaExcluir;
extern const QString kMsgEstornoTransferenciaAlterar;
extern const QString kMsgTransferenciaNaoLocalizada;
extern const QString kPerguntaEstornarTransferencia;
extern const QString kPerguntaDataEstorno;
extern const QString kPrefixoHistoricoEstorno; // "ESTORNO TRANSF. - "

// The accounts each side of a kind may use (reduced codes), for the lookups
// and the save's check: `pagadora` true for "Conta Despesa".
QList<int> contasTransferencia(db::Database& banco, int tipo, bool pagadora, int grupoTrabalho);

// True when the account is a bank account (TIPOCONTA 1).
bool contaBancaria(db::Database& banco, int conta, db::Transaction* t = nullptr);

struct Transferencia {
    int tipo = 2; // TipoTransferenciaExecucao
    int codConta = 0, chave = 0;
    QString tpPago, detalheFt, fornecedor, complemento, doc, cheque, docDebAut, historico;
    QDate dataMov;
    Currency valor;
    int ftExercicio = 1;
    bool detalheEscolhido = true;
};

// The form's checks in order: the kind-1 account rules, what the fields'
// exits check (the date in the competência of `op` and not after its day,
// the value in cents, the detail of the fonte), a bank account of another
// work group (kMsgTransferenciaBancoOutroGrupo), then the required fields
// in their order: an unregistered contributor (msgContribuinteNaoCadastrado),
// neither cheque nor automatic debit (kMsgTransferenciaSemDocumento) and no
// detail of the fonte (kMsgTransferenciaSemDetalhe) named, the others
// kMsgCampoObrigatorio. Empty: passes.
QString checarTransferencia(db::Database& banco, const Transferencia& t, int grupoTrabalho, const OperadorCaixa& op);

// Writes the transfer; answers its CODIGO. Throws RecusaCaixa (checks, the
// save rules under the numbering lock, the blocked balance among them).
int gravarTransferencia(db::Database& banco, const Transferencia& t, const OperadorCaixa& op, int grupoTrabalho);

// A reversal date as typed: dd/mm/aaaa, in the competência ("mmaaaa").
bool dataEstornoValida(const QString& dataTexto, const QString& competencia);

// The reversal of transfer `codigo` dated `dataTexto` (dd/mm/aaaa, in the
// competência); answers the reversal's CODIGO. The fonte links of both
// accounts are added where missing, in the same transaction. Throws
// RecusaCaixa with the message to show.
int estornarTransferencia(db::Database& banco, int codigo, const QString& dataTexto, const OperadorCaixa& op);

// "&Alterar" of a listed transfer: the refusal ("" when it may be altered).
QString checarAlteracaoTransferencia(db::Database& banco, int codigo);

// "&Excluir": the registration-day rule, then a reversed transfer is
// refused; answers the refusal ("" once deleted).
QString excluirTransferencia(db::Database& banco, int codigo, const QString& dataSessao);

// The list of a kind: the competência's transfers (every month up to it
// with `todasCompetencias`), ordinary and reversals together unless
// `tpLancamento` is 1 or 2. Typed filters are bound; "Conta Despesa" and
// "Conta Receita" must be digits (RecusaCaixa(kMsgCodigoNumerico)).
struct FiltroTransferencias {
    int tipo = 2;
    QString competencia;
    int grupoTrabalho = 0;
    bool todasCompetencias = false;
    int tpLancamento = 0;
    QString contaDespesa, contaReceita, nome;
    QString cpf, cnpj; // creditor document digits, beginning (a CPF is stored "000" + CPF)
    QString ordem = QStringLiteral(" order by c.DATAMOV, c.CODIGO");
};
ConsultaCaixa consultaTransferencias(const FiltroTransferencias& f);

} // namespace tavrin
