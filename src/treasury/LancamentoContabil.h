#pragma once
// Manual accounting entries (tbCaixa RD 4): a debit account (CODCONTA) and
// a credit account (CHAVE) of the PCASP chart, never a bank account, one
// amount; OE the kind (4 monthly, 5 debt cancellation, 6 closing of the
// exercise), TPLANCAMENTO the work group. The PCASP group rules pair groups
// 1-4 among themselves, a side in 5 with 5 or 6, a side in 7 with 7 or 8.
//
// An entry without a fonte takes the default one ("00" in fonte version 1,
// "001" otherwise, detail "0000") and its debit account gets the link to it
// in the same transaction; a link already there is kept as it is.
#include "core/Currency.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavrin {

extern const QString kMsgMesmaContaDebitoCredito;
extern const QString kMsgGruposPcasp1a4;
extern const QString kMsgGruposPcasp5e6;
extern const QString kMsgGruposPcasp7e8;
extern const QString kMsgErroValidacaoPcasp;

// The group rules for two PCASP codes: every failing message, in order.
QStringList checarGruposPcasp(const QString& pcaspDebito, const QString& pcaspCredito);

struct LancamentoContabil {
    int oe = 4;
    int codConta = 0, chave = 0;
    QString tpPago, detalheFt; // empty: the default fonte
    QString atributoDeb = QStringLiteral("F"), atributoCred = QStringLiteral("F");
    int ftExercicio = 1;
    QString fornecedor;
    int grupo = 0; // TPLANCAMENTO
    QDate dataMov;
    Currency valor;
    QString historico;
};

// The fonte an entry saved without one takes: "00" in fonte version 1,
// "001" otherwise, detail "0000".
struct FontePadraoLancamento {
    QString fonte, detalhe;
};
FontePadraoLancamento fontePadraoLancamento(const QString& versaoFonte);
// Links the fonte to the account (an active TBTPPAGO row) inside `t`; a link
// already there is kept as it is.
void vincularFonteConta(db::Database& banco, db::Transaction& t, int conta, const QString& fonte);

// A side of a double entry kept in tbCaixa: whether the account exists, its
// PCASP code and whether it is a bank account (TIPOCONTA 1).
struct ContaLancamento {
    bool existe = false;
    QString pcasp;
    bool bancaria = false;
};
ContaLancamento lerContaLancamento(db::Database& banco, int codigo);

// The save's checks: same account, then the group rules (their messages
// only), what the fields' exits check (the date in `competencia`, the value
// in cents, the detail of a fonte given), then the required fields
// (kMsgCampoObrigatorio). An alteration (`alterado` its CODIGO) of an entry
// of another month keeps its date unchecked while the date is not changed.
// Empty: passes.
QStringList checarLancamentoContabil(db::Database& banco, const LancamentoContabil& l, const QString& competencia,
                                     int alterado = 0);

// Writes a new entry (`alterado` 0) or alters entry `alterado`; answers its
// CODIGO. Throws RecusaCaixa with the messages joined by "\n". `antesDaLinha`
// (tests) runs after the fonte link, before the entry is written.
int gravarLancamentoContabil(db::Database& banco, const LancamentoContabil& l, const OperadorCaixa& op,
                             const QString& versaoFonte, int alterado = 0,
                             const std::function<void()>& antesDaLinha = {});

// Deletes an entry, whatever its date or month; false when not found.
bool excluirLancamentoContabil(db::Database& banco, int codigo);

// The list filter: the entries of every month, of one work group (0: all),
// bound; an account code typed in a search must be digits (RecusaCaixa).
// The manual entries (RD 4) by default; the opening entries are RD 0.
struct FiltroLancamentoContabil {
    int rd = 4;
    int grupo = 0;
    QString nome;        // creditor name, beginning
    QString cpf, cnpj;   // creditor document digits, beginning (a CPF is stored "000" + CPF)
    QString contaDebito; // typed
    QString contaCredito;
    QString contaContabil;                                // PCASP code of either side, beginning
    QString ordem = QStringLiteral(" order by c.CODIGO"); // one of the fixed orders
};
struct ConsultaLancamentoContabil {
    QString sql;
    db::Params params;
};
ConsultaLancamentoContabil consultaLancamentosContabeis(const FiltroLancamentoContabil& f);

// The work groups of the list filter: the autarchy bodies, in code order.
struct GrupoLancamento {
    int codigo = 0;
    QString descricao;
};
std::vector<GrupoLancamento> gruposLancamentoContabil(db::Database& banco);

// The F/P attributes of an entry: true where the side is "P" (permanent);
// both false when the entry is not found.
struct AtributosLancamento {
    bool debitoPermanente = false, creditoPermanente = false;
};
AtributosLancamento atributosLancamentoContabil(db::Database& banco, int codigo);

} // namespace tavrin
