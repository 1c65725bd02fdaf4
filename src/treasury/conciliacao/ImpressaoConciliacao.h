#pragma once
// The reconciliation prints of the register's options: the rows each print
// needs (queries only; the layouts run no SQL) and the runs that ask the
// account, choose between the print and a warning, and hand the document to
// `emitir` (the form previews it; tests write a PDF).
//
// Book balance of an account = its bank balance (saldoContaBancaria) up to the first day of
// the month after the competência; statement balance = book balance +
// reconciled total of the items.
#include "core/Currency.h"
#include "report/Report.h"
#include "report/RowSource.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

using EmitirRelatorio = std::function<void(const report::Preparer&)>;

struct ContaBancariaConciliacao {
    int codigo = 0;
    QString descricao, conta;
    QString linha() const; // "Código: 00010 - Desc.: ... C/C: ..."
};

// The account `codigo` when it is a bank account of the work group.
std::optional<ContaBancariaConciliacao> contaDoGrupo(db::Database& banco, int codigo, int grupoTrabalho);

// The first day of the month after the competência (1 January of the next
// year after December), the date the book balance is taken before.
QDate dataSaldoEscrita(const QString& competencia);
Currency saldoEscrita(db::Database& banco, int conta, const QString& competencia);

// The Anexo XV rows: items of the competência of the work group's accounts
// (of `conta` alone when not 0) ordered by PCONTAS, DTDOCUMENTO, TIPO, each
// with DESCRICAO_CONTA and SALDO_ESCRITA.
std::shared_ptr<report::MemoryRowSource> consultaAnexoXV(db::Database& banco, const QString& competencia,
                                                         int grupoTrabalho, int conta = 0);
// The account's items ordered by DTDOCUMENTO, TIPO, PCONTAS, CODIGO.
std::shared_ptr<report::MemoryRowSource> consultaItensConta(db::Database& banco, const QString& competencia, int conta);
// The account's net ledger rows of the competência's month (no opening,
// manual or retention rows), as TQrEmi_ExtratoConta prints them.
std::shared_ptr<report::MemoryRowSource> consultaMovimentosConta(db::Database& banco, const QString& competencia,
                                                                 int conta);

extern const QString kTituloAnexoXV;
extern const QString kPerguntaContaAnexoXV;
extern const QString kPerguntaContaReduzida;
extern const QString kMsgSemMovimentoAnexoXV;
extern const QString kMsgContaSemMovimentacao;

// "Imprimir Conciliação": asks the account (blank: all of the work group).
void imprimirAnexoXV(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir);
// "Imprimir Conciliação Total Diária".
void imprimirConciliacaoDiaria(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir);
// "Imprimir Extrato de Conta Conciliação": the statement, then the
// reconciliation by day, as one document with pages counted across both.
void imprimirExtratoContaConciliacao(db::Database& banco, const ContextoConciliacao& ctx,
                                     const EmitirRelatorio& emitir);
// "Imprimir Conferência Conta x Extrato": runs the statement check for the
// asked account, prints its rows (or the page of an account without
// movement) and deletes them.
void imprimirConferenciaExtrato(db::Database& banco, const ContextoConciliacao& ctx, const EmitirRelatorio& emitir);

} // namespace tavrin
