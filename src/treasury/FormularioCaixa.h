#pragma once
// Routines of the cash-entry frame that every treasury form calls: the bank
// balance of a debit (checked on leaving the value and again in the writing
// transaction), the save of an altered row, the bank statement of one
// account and the hand-offs to the print launcher.
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace tavrin {

extern const QString kMsgSaldoBloqueado; // + balance + ")"
extern const QString kMsgSaldoNegativo;  // + (balance - value) + ")"

// Balance of a bank account before `antesDe` (the rules of CalcularSaldoConta
// with the extra-budget flag "N": opening rows, then the movements), read
// inside `t` when given so that a save sees what committed before its lock.
Currency saldoContaBancaria(db::Database& banco, int conta, const QDate& antesDe, db::Transaction* t = nullptr);

// The debit check on leaving the value: false, with the save rule's
// refusal, when the bank's unit forbids a negative balance and `valor` is
// above it (the entry is then cancelled); otherwise true, with a warning
// when the balance goes below zero.
bool conferirSaldoDebito(db::Database& banco, int conta, Currency valor, int exercicio);

// The save's date rules: a date of the competência and not after today.
// Shows the first broken rule as an error; true when both hold.
bool conferirDatasCaixa(const QDate& data, const QString& competencia, const QDate& hoje);

// What the exits of the value and the fonte detail check, again for the save
// (a save started with a field still focused judges a value its exit never
// saw): the value in cents, the detail allowed for the fonte of the year
// (no fonte or no detail: nothing to check; whether they are required is
// each form's rule). Every failing message, in order.
QStringList checarCamposCaixa(Currency valor, const QString& fonte, const QString& detalhe, int exercicio);

// A new row of a form's entry `e`: the columns every form fills alike (the
// accounts, fonte and its detail, creditor, date, value, documents, history,
// no retention, the competência and the stamps of `op`), then `outros`.
template <class Entrada, class Operador>
LinhaCaixa linhaNovaCaixa(const Entrada& e, const Operador& op, LinhaCaixa outros)
{
    LinhaCaixa l{{"CHAVE", e.chave},
                 {"CODCONTA", e.conta},
                 {"TPPAGO", e.fonte},
                 {"DETALHE_FT", e.detalheFt},
                 {"FT_EXERCICIO", e.ftExercicio},
                 {"FORNECEDOR", e.fornecedor},
                 {"DATAMOV", e.data},
                 {"VALOR", e.valor},
                 {"DOC_DEBAUT", e.docDebAut},
                 {"COMPLEMENTO", e.complemento},
                 {"HISTORICO", e.historico},
                 {"RETENCAO", QStringLiteral("N")},
                 {"MMAA", op.competencia},
                 {"DATACAD", op.hoje},
                 {"OPERADOR", op.cpf},
                 {"NOME_EMITENTE", op.nome.left(15)}};
    l.insert(l.end(), outros.begin(), outros.end());
    return l;
}

// The stamps and the fields an altered row may change: the date, documents,
// complement, history and detail of the fonte; `reCadastrar` also stamps
// DATACAD (kept by default: a new stamp would reopen the registration-day
// deletion). Only rows of the competência are altered.
struct AlteracaoCaixa {
    int codigo = 0, chave = 0;
    LinhaCaixa campos; // the columns to change (names fixed in code)
    QString competencia, cpf, nome;
    QDate hoje;
};
// Answers the refusal ("" once saved).
QString alterarLancamentoCaixa(db::Database& banco, const AlteracaoCaixa& a);

// The alteration of row `codigo`/`chave` stamped by the operator of a form
// (any operator record with competencia, cpf, nome and hoje).
template <class Operador>
AlteracaoCaixa alteracaoDoOperador(int codigo, int chave, const Operador& op, LinhaCaixa campos)
{
    return {codigo, chave, std::move(campos), op.competencia, op.cpf, op.nome, op.hoje};
}
// alterarLancamentoCaixa with the refusal shown as an error; true once saved.
bool gravarAlteracaoCaixa(db::Database& banco, const AlteracaoCaixa& a);

// Alters row `codigo` of a form's entry `e`: the date, debit document,
// complement, history and detail every form may change, then `outros` (the
// form's own), stamped by `op`. Shows the refusal; true once saved.
template <class Entrada, class Operador>
bool alterarEntradaCaixa(db::Database& banco, int codigo, const Entrada& e, const Operador& op, LinhaCaixa outros)
{
    LinhaCaixa campos{{"DATAMOV", e.data},
                      {"DOC_DEBAUT", e.docDebAut},
                      {"COMPLEMENTO", e.complemento},
                      {"HISTORICO", e.historico},
                      {"DETALHE_FT", e.detalheFt}};
    campos.insert(campos.end(), outros.begin(), outros.end());
    return gravarAlteracaoCaixa(banco, alteracaoDoOperador(codigo, e.chave, op, std::move(campos)));
}

// "Extrato Bancário": the code typed in the box must be digits.
struct PedidoExtrato {
    int conta = 0;
    QDate inicio, fim;      // the competência's month
    Currency saldoAnterior; // before the first day
    QString titulo;         // "RAZÃO MENSAL - Período :..."
    QString parametro = QStringLiteral("1");
    bool opcaoImpressao1 = false;
    int linhas = 0; // movements of the month (0: the no-movement page)
};
// Reads the account's statement for the competência ("mmaaaa"); throws
// RecusaCaixa(kMsgCodigoNumerico) when the typed code is not digits.
PedidoExtrato prepararExtrato(db::Database& banco, const QString& codigoDigitado, const QString& competencia);
// "Extrato Bancário" of a form: asks the account ("Informe o Código Reduzido
// da conta: "), prepares the statement of the current competência; a code
// that is not digits is shown as an error and gives nothing.
std::optional<PedidoExtrato> perguntarExtrato(db::Database& banco);

// What a form hands to the print launcher after a save or from "Imprimir".
struct PedidoImpressao {
    int tipoDocumento = 0;
    int codigo = 0;
    QString lista; // "12, 13"
};

// Where the forms send their documents and statements; the program sets
// these once the launcher and the statement print exist. Empty: nothing.
std::function<void(const PedidoImpressao&)>& impressaoCaixa();
std::function<void(const PedidoExtrato&)>& extratoCaixa();

// The resources of "FT Recurso*" for an account: the active resource codes
// linked to it (in Paraíba only the commitment's resource, and in an
// alteration also an inactive link).
QStringList fontesDaConta(db::Database& banco, int conta, const QString& fonteEmpenho, bool alteracao);

} // namespace tavrin
