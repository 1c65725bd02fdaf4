#pragma once
// The rules every cash-entry form shares, and the budget revenue receipt on
// top of them: the CODIGO sequence of tbCaixa, a save that writes one or
// several rows together, the date, detail and deletion checks, the reversal
// ceiling of a revenue code and its split among the revenue's fontes.
//
// CODIGO is the highest of the whole table plus one. Two workstations
// saving at once must not get the same number, so the number is taken in
// the writing transaction after locking the control row (TBNOTAS) and the
// highest row (the lock of a writer that numbers without the control row):
// the second save waits there, and reads the first one's rows once it goes
// on.
#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "treasury/RegrasTesouraria.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace tavrin {

// A save refused by a rule checked again in the writing transaction; the
// text is the message to show.
class RecusaCaixa : public std::runtime_error {
public:
    explicit RecusaCaixa(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// Runs `bloco` in one transaction, again (a few times) when a row it locks
// was changed by a transaction that committed while it waited.
void executarSerializadoCaixa(db::Database& banco, const std::function<void(db::Transaction&)>& bloco);

// Locks the control row and answers the next CODIGO (1 for an empty table).
int proximoCodigoCaixa(db::Database& banco, db::Transaction& t);

// "0012301" for a reversal with CODIGO 123.
QString complementoEstorno(int codigo);

// One tbCaixa row to write: column name (fixed in code) and value. CODIGO
// and, for a reversal (TPLANCAMENTO 2) with no COMPLEMENTO, the COMPLEMENTO
// are filled by gravarLinhasCaixa.
using LinhaCaixa = db::Params;

// Inserts one row as it stands (CODIGO included) inside `t`.
void inserirLinhaCaixa(db::Database& banco, db::Transaction& t, const LinhaCaixa& linha);
// Takes the next CODIGO and inserts the row as it stands inside `t`, with
// no COMPLEMENTO filled in (rows whose TPLANCAMENTO is not a reversal flag,
// or reversals that carry none); answers the code.
int gravarLinhaCaixaComoEsta(db::Database& banco, db::Transaction& t, LinhaCaixa linha);
// Sets (or adds) a column of a row.
void definirCampoCaixa(LinhaCaixa& linha, const QString& nome, const db::Value& valor);

// Writes the rows inside `t` with consecutive codes taken there; answers
// the codes. Reversal rows with no COMPLEMENTO get the one built from the
// first code.
std::vector<int> gravarLinhasCaixa(db::Database& banco, db::Transaction& t, const std::vector<LinhaCaixa>& linhas);

// Runs `gravar`, which only inserts cash rows, with the daily sums
// (TBCAIXA_SALDODIA) left out of each row's insert, then adds the sums of
// every row this transaction inserted meanwhile in one statement: the same
// sums, without one update of the same daily rows per row's statement. An
// exception from `gravar` passes on with the transaction to be rolled back.
void gravarCaixaSomandoAoFim(db::Database& banco, db::Transaction& t, const std::function<void()>& gravar);

// ---- checks of the entry fields (empty text: passes)

// Month and year of the active competência ("mmaaaa").
QString checarDataCompetencia(const QDate& data, const QString& competencia);
// Not after today.
QString checarDataFutura(const QDate& data, const QDate& hoje);
// The detail of the fonte: item index of the combo (-1 none) for the year.
// The first failing check.
QString checarDetalheFonte(int exercicio, const QString& fonte, int item);
// Every failing check, in order (fonte 410 with the COVID-19 detail fails
// two of them).
QStringList checarDetalheFonteTodas(int exercicio, const QString& fonte, int item);
// The first failing check of a detail code (DETALHE_FT) as its combo item.
QString checarDetalheFonteCodigo(int exercicio, const QString& fonte, const QString& detalhe);
// "Detalhe Fonte*": the items of the exercise (three up to 2019, eight after),
// the code (DETALHE_FT) and the text the combo shows.
struct ItemDetalheFonte {
    QString codigo, texto;
};
const std::vector<ItemDetalheFonte>& tabelaDetalheFonte(int exercicio);
// The texts the combo shows, in that order.
QStringList textosDetalheFonte(int exercicio);
// DETALHE_FT of a combo item for the year ("" when out of range).
QString detalheDoItem(int exercicio, int item);
// A creditor registered with this CPF/CNPJ (as stored).
bool fornecedorCadastrado(db::Database& banco, const QString& cpfcnpj);
// Deleting: only rows registered on the working date (dd/mm/aaaa).
QString checarExclusaoData(const QDate& dataCad, const QString& dataSessao);

// ---- budget revenue receipts

extern const QString kMsgRetencaoExcluir;
extern const QString kMsgRetencaoAlterar;
extern const QString kMsgErroDistribuicao;

// The form's own checks of a receipt (its kind, a deduction's code, the
// lighting contribution's fonte), by their save rules: each failing
// message in order.
QStringList checarReceita(const QString& codReceita, int tipoLanRec, const QString& fonte);

// What can still be reversed of a code in a bank account, of the same
// entry type: receipts less reversals. Inside `t` when given.
Currency tetoEstorno(db::Database& banco, const QString& codReceita, int conta, int tipoLanRec,
                     db::Transaction* t = nullptr);
QString mensagemTetoEstorno(Currency teto);

struct FonteReceita {
    QString fonte;
    Currency percentual;
};
// The revenue's fontes that the account accepts (aceitas) or does not.
std::vector<FonteReceita> fontesDaReceita(db::Database& banco, const QString& codReceita, const QString& versaoReceita,
                                          int conta, bool aceitas);
// Whether these fontes call for a split: two or more adding up to 100 exactly.
bool distribuivel(const std::vector<FonteReceita>& fontes);
// The values of a split: each share rounded to cents, the last the rest.
std::vector<Currency> distribuirValor(Currency total, const std::vector<Currency>& percentuais);

// Saves a budget revenue row, split among `fontes` when given (one row per
// fonte, in their order), all in one transaction: a reversal is checked
// against its ceiling there. `aposLinha` (tests) runs after each row.
// Throws RecusaCaixa for a refused reversal; any other failure writes none.
std::vector<int> gravarReceita(db::Database& banco, const LinhaCaixa& linha, const std::vector<FonteReceita>& fontes,
                               const std::function<void(int)>& aposLinha = {});

} // namespace tavrin

namespace tavrin {

// ---- the list of a cash-entry form

enum class TipoListaCaixa { ReceitaOrcamentaria, ReceitaExtra, DespesaExtra, RestosAPagar };

// What the list tab filters on; empty texts filter nothing. The filters are
// typed text: they reach the query as bound values only.
struct FiltroListaCaixa {
    TipoListaCaixa tipo = TipoListaCaixa::ReceitaOrcamentaria;
    QString competencia;  // "mmaaaa"
    int tpLancamento = 1; // the mode: 1 entry, 2 reversal
    int grupoTrabalho = 0;
    QString nome;   // creditor name, beginning
    QString cpf;    // CPF digits, beginning (stored "000" + CPF)
    QString cnpj;   // CNPJ digits, beginning
    QString codigo; // "Código da Receita" / "Código Extra" / "Nº Empenho RP"
    QString conta;  // "Conta"
    // The restos payments: "Ano" (ANO_RP), taken with the commitment number
    // in `codigo`; "Cheque" and "Deb. Aut." when the two are not both typed.
    QString anoRP, cheque, docDebAut;
    QString extraFiltro; // a fixed condition of the form, e.g. "tipo_lan_rec = 1"
    QString ordem = QStringLiteral(" order by c.datamov, c.codigo"); // fixed text of the order combo
};

struct ConsultaCaixa {
    QString sql;
    db::Params params;
};
// The list query; throws RecusaCaixa when "Código" or "Conta" is not digits
// (for the restos payments, the commitment number or its year). The restos
// payments are found by their commitment, number and year together (NEMP_RP
// and ANO_RP); when the two are not both typed, by the cheque or else by the
// automatic-debit document, of rows with a commitment year.
ConsultaCaixa consultaListaCaixa(const FiltroListaCaixa& f);

// A code typed in a filter or the bank-statement box must be digits.
extern const QString kMsgCodigoNumerico;
bool somenteDigitos(const QString& texto);

// The working level 3 may only look: the cash-entry forms refuse it.
extern const QString kMsgNivelSemAcesso;
bool nivelPodeLancar(int nivel);

// Deleting a listed row of the revenue forms: a retention is refused, then
// the date rule (when the form has it); answers the refusal or "" once the
// row (CODIGO, CHAVE, of the form's kind and mode) is deleted.
QString excluirLancamentoCaixa(db::Database& banco, int codigo, int chave, const QString& dataSessao,
                               bool regraData = true);

// "A(s) fonte(s) 003, está(ão) relacinada(s) ..." for the fontes the
// account does not accept.
QString mensagemFontesNaoAceitas(const std::vector<FonteReceita>& fontes);
extern const QString kPerguntaDistribuir;

} // namespace tavrin
