#pragma once
// The opening entries of the exercise (tbCaixa RD 0, OE 0): the balance each
// account of the chart starts the year with, as a debit account (CODCONTA)
// and a credit account (CHAVE) of tbPContas, an amount, the work group that
// owns it (TPLANCAMENTO) and the F/P attribute of each side. The year-opening
// generator turns each row into the month-00 lines of the journal.
//
// A new entry is dated 01/01 of the exercise in competência "01" + year,
// whatever the competência being worked, with the resources of the previous
// exercise (FT_EXERCICIO 2). Its CODIGO, the entry and the default fonte's
// link to the debit account are written in one transaction.
#include "core/Currency.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

struct LancamentoAbertura {
    int codConta = 0, chave = 0; // debit and credit accounts (tbPContas.CODIGO)
    QString tpPago, detalheFt;   // empty fonte: the default one when the debit is no bank account
    QString atributoDeb = QStringLiteral("F"), atributoCred = QStringLiteral("F");
    QString fornecedor; // CPF/CNPJ of the "Contribuinte*"
    int grupo = 0;      // TPLANCAMENTO: the work group
    Currency valor;
    QString historico;
};

// "Saldo de abertura de balanço " + year: the history a new entry starts with.
QString historicoAbertura(int ano);
// 01/01 of the exercise, the date of every opening entry.
QDate dataAbertura(int ano);

// The save's checks: the same account on both sides (its message alone), then
// the PCASP group rules (their messages), then the required fields
// (kMsgCampoObrigatorio). A value of zero or below is refused with the other
// required fields. Empty: passes.
QStringList checarLancamentoAbertura(db::Database& banco, const LancamentoAbertura& l);

// Writes a new entry (`alterado` 0) or alters entry `alterado`; answers its
// CODIGO. A new entry whose debit account is not a bank account and that has
// no fonte takes the default one, linked to the debit account in the same
// transaction. Throws RecusaCaixa with the messages joined by "\n".
// `antesDaLinha` (tests) runs after the code and the link were taken, before
// the entry is written.
int gravarLancamentoAbertura(db::Database& banco, const LancamentoAbertura& l, const OperadorCaixa& op, int ano,
                             const QString& versaoFonte, int alterado = 0,
                             const std::function<void()>& antesDaLinha = {});

// Deletes an opening entry, whatever its date; false when not found.
bool excluirLancamentoAbertura(db::Database& banco, int codigo);

// The fontes the debit account offers (its tbTPPago links of the fonte
// version; only the active ones when including), in code order.
QStringList fontesContaAbertura(db::Database& banco, int conta, const QString& versaoFonte, bool inclusao);

// The list: the opening rows (RD 0) whose creditor is registered, with each
// side's PCASP code, filtered as the manual entries' list is (typed filters
// bound, a typed account code digits or RecusaCaixa); `rd` is set to 0.
using FiltroLancamentoAbertura = FiltroLancamentoContabil;
ConsultaCaixa consultaLancamentosAbertura(FiltroLancamentoAbertura f);

// The F/P attributes of an entry ("F" when not found).
struct AtributosAbertura {
    QString debito = QStringLiteral("F"), credito = QStringLiteral("F");
};
AtributosAbertura atributosLancamentoAbertura(db::Database& banco, int codigo);

// "Corrigir Grupo das Contas ": every listed opening entry (RD 0, OE 0 with a
// registered creditor) takes the work group of its debit account, when that
// account has one; one transaction. Answers the entries rewritten.
inline const QString kPerguntaCorrigirGrupo = QStringLiteral("Confirmar a correção do grupo das contas bancárias ?");
inline const QString kMsgCorrecaoConcluida = QStringLiteral("Correção concluída.");
int corrigirGrupoContasAbertura(db::Database& banco);

} // namespace tavrin
