#pragma once
// The journal rebuild: deletes the lines its mode covers and writes them
// again, month by month, from the operational tables, running the entry
// generators of the table below in their order. Everything happens in one
// snapshot transaction: deletion, every source read, every line. It is
// committed only when every generator of every month succeeded; otherwise
// it is rolled back, the journal stays as it was, and the answer names each
// failed generator, its month and the source row it stopped on. An event
// rule naming a summary account of the year's chart (one that takes no
// entries) stops the rebuild the same way before anything is deleted, the
// answer naming the rule, its event and the account.
//
// A written journal answers too the revenue codes whose receipts reached no
// bank account by their rules (avisoReceitasSemBancoVpa): money collected
// that the journal does not show.
//
// The caller asks the question and holds the lock (TravaPlanoContas); the
// rebuild neither asks nor locks.
//
//   const ResultadoGeracao r = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, *competencia);
//   if (r.falhou) ui().warning(r.texto);
#include "core/Competencia.h"
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

class EscritorLancamentos;
class FontesLancamentos;
struct ItensMscPorConta;

inline const QString kMsgErrosGeracaoLancamentos =
    QStringLiteral("O Sistema encontrou erros na geração dos seguintes Lançamentos Contábeis:");
inline const QString kMsgLancamentosMantidos =
    QStringLiteral("Nenhum lançamento foi gravado: os Lançamentos Contábeis continuam como estavam antes da geração.");
// The last line of a refused rebuild (%1 the journal's lines, as they were
// before it): never "Foram realizados", which would report lines written.
inline const QString kMsgLancamentosMantidosTotal =
    QStringLiteral("O Diário foi mantido como estava: continuam gravados os %1 Lançamentos Contábeis de antes da "
                   "geração.");
// Followed by one line "<código> - <valor>" per revenue code.
inline const QString kMsgReceitasSemBancoVpa = QStringLiteral("Receitas sem lançamento de banco e VPA:");
// Followed by one line "Empenho <número>: <o que falta>" per commitment.
inline const QString kMsgEmpenhosSemRegistro =
    QStringLiteral("Empenhos de obra ou de bem sem o seu cadastro: as liquidações foram lançadas em Obras em "
                   "Andamento (123210601) ou em Bens a Classificar (123119908, 123219905) até que a obra ou o bem "
                   "seja cadastrado e os Lançamentos Contábeis gerados outra vez:");
// Followed by one line "<passivo> - Restos a Pagar de <ano>" per liability and year.
inline const QString kMsgRestosSemConta =
    QStringLiteral("Restos a Pagar sem conta no Plano de Contas: o passivo abaixo foi lançado sem a conta de Restos a "
                   "Pagar do seu ano. Cadastre no Plano de Contas, no passivo que os mantém, a conta do ano "
                   "(\"Restos a Pagar - Exercício anterior\") ou a de \"Restos a Pagar - Outros Exercícios\" e gere "
                   "os Lançamentos Contábeis outra vez:");

enum class ModoGeracao {
    Mes = 1,                 // "1": the competência's month
    AteCompetencia = 2,      // "2": January up to the competência
    AberturaEncerramento = 3 // "3": only the opening and closing lines, January up to the competência
};
// "1", "2" or "3"; nullopt otherwise.
std::optional<ModoGeracao> modoGeracao(const QString& texto);

// What a generator works on: one month of one rebuild.
struct GeracaoMes {
    const FontesLancamentos& fontes;
    EscritorLancamentos& escritor;
    ModoGeracao modo;
    Competencia competencia; // the competência the rebuild was asked for
    int mes = 0;
    QString mmaa; // the month rebuilt, "MMAAAA"
    // The rebuild's database and transaction: for a generator that reads the
    // lines already written in this run (the closing of the result accounts).
    db::Database* banco = nullptr;
    db::Transaction* transacao = nullptr;
    // The budget revenue codes whose rules move no bank account, with the
    // amount of their rows (reversals subtract), gathered over the rebuild.
    std::map<QString, Currency>* receitasSemBanco = nullptr;
    // The commitments of a work or an asset whose row is not registered,
    // by number, with what is missing, gathered over the rebuild.
    std::map<int, QString>* empenhosSemRegistro = nullptr;
    // "<passivo> - Restos a Pagar de <ano>" of each restos liability whose
    // year has no restos account in the chart, gathered over the rebuild.
    std::set<QString>* restosSemConta = nullptr;
    int ano() const { return competencia.ano(); }
};

// One entry generator. It writes its month's pairs through the writer and
// throws on a row it cannot post (the writer names that row).
struct GeradorLancamentos {
    enum class Meses {
        Todos,
        Janeiro,
        // December, when the competência itself is December
        DezembroNaCompetencia
    };
    QString nome;
    QString linhaFalha; // the failure line, followed by the month
    Meses meses = Meses::Todos;
    bool naAberturaEncerramento = false; // runs in mode "3" too
    std::function<void(GeracaoMes&)> gerar;
};

// The program's generators in their order.
const std::vector<GeradorLancamentos>& geradoresLancamentos();

struct ReceitaSemBancoVpa {
    QString codigo; // TBCAIXA CODRECEITA
    Currency valor;
};

struct ResultadoGeracao {
    // "Foram realizados N Lançamento Contábeis."; or the failures, that the
    // journal was kept, and its lines of before (kMsgLancamentosMantidosTotal).
    QString texto;
    bool falhou = false;
    int linhas = 0; // journal lines of the year after the run
    // The revenue rows of the journal written whose rules posted no pair on
    // their bank (no rule of their code, or none naming the bank), by code.
    std::vector<ReceitaSemBancoVpa> receitasSemBancoVpa;
    // "Empenho <número>: <o que falta>" of each commitment of a work or an
    // asset not registered whose liquidation the journal written booked.
    QStringList empenhosSemRegistro;
    // "<passivo> - Restos a Pagar de <ano>" of each restos liability the
    // journal written booked without its year's restos account, in order.
    QStringList restosSemConta;
};

// What the user is shown of a rebuild that was written: kMsgReceitasSemBancoVpa
// and a line "<código> - <valor>" per code; empty when every receipt reached
// its bank.
QString avisoReceitasSemBancoVpa(const ResultadoGeracao& r);
// kMsgEmpenhosSemRegistro and its lines; empty when none.
QString avisoEmpenhosSemRegistro(const ResultadoGeracao& r);
// kMsgRestosSemConta and its lines; empty when none.
QString avisoRestosSemConta(const ResultadoGeracao& r);
// What the user is shown of a rebuild: its failures, or the notices of a
// journal written (each kind after a blank line); empty when nothing.
QString respostaGeracao(const ResultadoGeracao& r);
// Whether such an answer (or one of the competência's refusal) is a failure:
// anything but nothing or the notices of a journal written.
bool respostaDeFalha(const QString& resposta);

// Reads the whole journal once, right after a run that rewrote or deleted a
// great part of it was committed, and answers its lines. The engine keeps the
// old version of every line such a run touched until a reader of the table
// clears it, writing each page again: left there, that work fell on whoever
// read the journal next (the MSC file right after a rebuild took four times
// as long as the same file once cleared). The run that leaves the old
// versions clears them, so its time shows its whole cost. Nothing is cleared
// while another connection still holds a transaction that may read them.
int recolherVersoesAntigasDiario(db::Database& banco);

// Rebuilds the journal. An error deleting or reading the sources is thrown
// (nothing changed); a generator's failure is answered. Every line is
// written already in line with the year's MSC template and marked, as the
// MSC validation would leave it (AlinhamentoMSC.h), the template's items read
// in the rebuild's transaction unless `itensMsc` gives them.
ResultadoGeracao gerarLancamentosContabeis(db::Database& banco, ModoGeracao modo, const Competencia& competencia,
                                           const std::vector<GeradorLancamentos>& geradores = geradoresLancamentos(),
                                           const ItensMscPorConta* itensMsc = nullptr);

} // namespace tavrin
