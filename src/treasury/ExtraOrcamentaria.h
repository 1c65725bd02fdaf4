#pragma once
// Extra-budget movements: receipts (RD 1 / OE 2), expenses (RD 2 / OE 2,
// without NEMP_RP), their bulk reversal and the amounts withheld from
// commitment payments that are still to be paid over.
//
// Every save writes its rows in one transaction with consecutive codes
// taken under the numbering lock (see LancamentoCaixa.h); what a save
// depends on (what is left of a guide, whether a movement is still
// unreversed, the bank balance) is read again there, after the lock, so two
// workstations cannot pay one guide twice or reverse one movement twice.
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// "RE-000123.00045" (prefixo "RE") or "DE-000123.00045".
QString docGuiaExtra(const QString& prefixo, int codigo, int chave);

// The stamps of every row a form writes.
struct OperadorExtra {
    QString competencia; // "mmaaaa"
    QString cpf, nome;
    QDate hoje;
    int exercicio() const { return competencia.mid(2, 4).toInt(); }
};

// What leaving the extra-budget account fills: the history (line breaks as
// blanks) and creditor of the latest movement of that kind (rd 1 receipts,
// rd 2 expenses) on the account in the work group's bank accounts; both
// empty when there is none.
struct UltimoExtra {
    QString historico, fornecedor;
};
UltimoExtra ultimoMovimentoExtra(db::Database& banco, int chave, int rd, int grupoTrabalho);
// PCASP code of an account ("" when none).
QString pcaspDaConta(db::Database& banco, int conta);
// Description of an account, as stored ("" when none).
QString descricaoDaConta(db::Database& banco, int conta);

// ---- receipts

extern const QString kMsgRetencaoExtraAlterar;
QString perguntaReceitaDeEmpenho(int exercicio);

struct EntradaReceitaExtra {
    int conta = 0, chave = 0;
    QString fonte;
    int ftExercicio = 1;
    QString detalheFt = QStringLiteral("0000");
    QDate data;
    Currency valor;
    QString fornecedor, cheque, docDebAut, complemento, historico;
    bool deEmpenho = false; // "originada de empenhos do exercício"
    int nemp = 0, parcela = 0;
};

// The commitment check of a receipt from a commitment ("" passes).
QString checarEmpenhoReceitaExtra(db::Database& banco, const EntradaReceitaExtra& e, const OperadorExtra& op);

// The form's save: checks, required fields, "Confirmar a Gravação?", date
// rules, then the row with its "RE-" document. Answers the code (0: not
// saved; the messages were shown).
int salvarReceitaExtra(db::Database& banco, const EntradaReceitaExtra& e, const OperadorExtra& op);

// Altering a receipt: date, documents, complement, history and detail;
// the operator stamped again. Answers whether it saved.
bool alterarReceitaExtra(db::Database& banco, int codigo, const EntradaReceitaExtra& e, const OperadorExtra& op);

// ---- bulk reversal

// One movement that can be reversed (a line of the left list).
struct MovimentoExtra {
    int id = 0, codigo = 0, conta = 0, chave = 0;
    QDate data;
    Currency valor;
};
// The fixed-width line of the lists: ID (7 digits), account, extra account,
// date and the value fitted to 14 characters.
QString linhaMovimentoExtra(const MovimentoExtra& m);
// The value of a line (characters 48 to 61).
Currency valorDaLinhaExtra(const QString& linha);
int idDaLinhaExtra(const QString& linha);

// The movements of one side (1 receipts, 2 expenses) that can still be
// reversed: entries (TPLANCAMENTO 1) of the chosen competência, in the work
// group's bank accounts, not retentions written by a payment, with no
// reversal. `identificador` and `codigoExtra` are typed text: digits only
// (RecusaCaixa otherwise); with neither the side's message is thrown.
std::vector<MovimentoExtra> movimentosParaEstorno(db::Database& banco, int lado, const QString& identificador,
                                                  const QString& codigoExtra, const QString& competencia,
                                                  int grupoTrabalho);

extern const QString kMsgEstornoInvalido;
// A date, a reason longer than 4 characters and at least one movement.
bool estornoValido(const QDate& data, const QString& motivo, std::size_t movimentos);
QString checarDataEstorno(const QDate& data, const QString& competencia);
// "Motivo do estorno:" on leaving: a reason shorter than 5 characters (the
// least the save takes) gives the message, otherwise nothing.
extern const QString kMsgInformeMotivoEstorno;
QString checarMotivoEstorno(const QString& motivo);
QString checarDataEstornoFutura(const QDate& data, const QDate& hoje);

// Writes one reversal per ID, all in one transaction with consecutive
// codes: each movement is read again there and must still be an
// unreversed entry of the side (RecusaCaixa otherwise, and nothing is
// written). `aposLinha` (tests) runs after each row. Answers the codes.
std::vector<int> gravarEstornosExtra(db::Database& banco, int lado, const std::vector<int>& ids, const QDate& data,
                                     const QString& motivo, const OperadorExtra& op,
                                     const std::function<void(int)>& aposLinha = {});

// ---- withheld amounts still to pay over (the retention picker)

struct GuiaRetencao {
    int nemp = 0, parcela = 0, chave = 0;
    QString mmaa, doc;
    Currency vlRec, vlEstRec, vlDesp, vlEstDesp;
    Currency valor() const { return (vlRec - vlEstRec) - (vlDesp - vlEstDesp); }
    bool selecionado = false;
};

// The withheld receipts of an extra-budget account up to the competência,
// received in the work group's bank accounts, in fonte `fonte` (or in every
// fonte, once authorised), one per commitment parcel (a parcel withheld in
// two receipts is one amount to pay, not two), with what is still to pay;
// parcels with nothing left are left out. Ordered by commitment, parcel.
std::vector<GuiaRetencao> guiasRetencao(db::Database& banco, int chave, const QString& fonte,
                                        const QString& competencia, int grupoTrabalho, bool todasFontes = false);
// What is still to pay of one parcel, read inside `t` when given.
Currency aRecolherGuia(db::Database& banco, int chave, int nemp, int parcela, db::Transaction* t = nullptr);

// The picker's marks: ticking adds the guide's amount, unticking takes it
// off; the count never goes below zero.
class SelecaoRetencoes {
public:
    explicit SelecaoRetencoes(std::vector<GuiaRetencao> guias = {});
    void substituir(std::vector<GuiaRetencao> guias); // new list, nothing ticked
    void alternar(int linha);
    void limpar();
    const std::vector<GuiaRetencao>& guias() const { return guias_; }
    std::vector<GuiaRetencao> marcadas() const;
    Currency total() const { return total_; }
    int quantidade() const { return quantidade_; }

private:
    std::vector<GuiaRetencao> guias_;
    Currency total_;
    int quantidade_ = 0;
};

// Leaving the value with exactly one guide ticked: no more than what is left
// of it (the warning, and the corrected value); otherwise the value as typed.
Currency limitarValorGuia(Currency valor, const SelecaoRetencoes& selecao);

// "Exibir demais fontes": an operator of level 1 or 2 authorises it with
// their user name and password, checked against the access database.
extern const QString kMsgSemAcessoDemaisFontes;
bool autorizaDemaisFontes(db::Database& acesso, const QString& usuario, const QString& senha);

// ---- expenses

extern const QString kMsgValorMaiorQueRetido;
extern const QString kMsgErroGravar;
// Account codes of consignments: the guide question is asked for them.
bool contaDeConsignacao(const QString& pcasp);

struct EntradaDespesaExtra {
    int tpLancamento = 1;
    int conta = 0, chave = 0;
    QString fonte;
    int ftExercicio = 1;
    QString detalheFt = QStringLiteral("0000");
    QString fornecedor, complemento, anoRetencao, competenciaRef, cheque, docDebAut, historico;
    QDate data;
    Currency valor; // with one guide ticked: the amount to pay of it
};

// The save of an expense, ordinary or paying the ticked guides (one row per
// guide): required fields, "Confirmar a Gravação?", date rules; then, in one
// transaction, what is left of each guide, read again, and the save rules
// of each row (the bank balance where the unit blocks it among them).
// Answers the codes written (empty: nothing saved; the messages were shown).
std::vector<int> salvarDespesaExtra(db::Database& banco, const EntradaDespesaExtra& e,
                                    const std::vector<GuiaRetencao>& guias, const OperadorExtra& op,
                                    const std::function<void(int)>& aposLinha = {});

// Altering an expense: date, documents, complement, history, detail and the
// two retention references; the operator is stamped again and DATACAD
// kept, so the registration-day deletion is not reopened.
bool alterarDespesaExtra(db::Database& banco, int codigo, const EntradaDespesaExtra& e, const OperadorExtra& op);

} // namespace tavrin
