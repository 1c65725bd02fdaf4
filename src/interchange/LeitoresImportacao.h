#pragma once
// The twelve readers of an interchange import: each reads its group of files
// from the folder and stores their rows in the run's transaction.
//
// How a file's rows are stored:
//   - tested (LEI, ACAO, PROGRAMA, ORGAO): the key is looked up first, rows
//     of this run included; a key already there is logged and skipped;
//   - immediate (registries, procurements, works, assets, suppliers...): a
//     row the database refuses (its key already there, a required column
//     empty) is logged and skipped, the others stay; a row skipped that was
//     not already registered is counted as left out, and the run says so at
//     its end instead of its plain success line;
//   - deferred (decrees, the chart, commitments, liquidations, restos a
//     pagar, reconciliations, cash): a refused row is logged, the file is
//     read to its end so that every refusal shows, and the reader fails,
//     which takes the whole run back.
// Whatever the file's rule, a record with an empty key field, of another
// month or dated outside the competência, of an amount or a kind no window
// stores, or naming a row the year database lacks (what the window that
// saves such a row finds registered first) is no row already registered:
// the reader fails at once, naming the file, the line, the field and its
// value, and the run goes back.
// A refused row never leaves half of itself behind: a single insert is
// undone by the database on its own, a row of several statements (a
// procurement participant and its contract, a revenue account and the
// revenue code it registers) runs under a savepoint.
//
// Codes renumbered in the receiving database (reallocations, suppliers,
// liquidations and their reversals, restos a pagar liquidations,
// reconciliations, cash) take the highest code plus 1 inside the run's
// transaction; the cash codes are taken under the lock every cash writer
// takes, so a workstation saving a cash row meanwhile waits for the import
// and numbers after it.
#include "interchange/ImportacaoIntercambio.h"

#include <vector>

namespace tavrin::db {
class Database;
}

namespace tavrin::intercambio {

// Under a revenue account of the chart whose revenue code the year lacked
// and the import registered; %1 the code, %2 the account.
inline const QString kReceitaCadastradaImportacao =
    QStringLiteral("o código de receita %1, que a conta %2 arrecada, não existia no exercício: foi cadastrado, com a "
                   "previsão da unidade gestora na fonte 001");

// What the readers are importing.
//   - Competencia: one body's month into its own year database.
//   - Consolidacao: an incorporated body's year, exported by its own
//     installation, into the executive's database: its codes are moved into
//     the number blocks of its work group, the receipts and the expense
//     service types are not read, chart accounts and suppliers the executive
//     already has are dropped (the accounts with a log line).
//   - Digitadas: the incorporated bodies' rows keyed in at another
//     installation of the same unit: commitment reversals and restos-a-pagar
//     cancellations take new codes, commitments, their movements,
//     cancellations and cash rows are stored row by row (a refused row is
//     logged, the others stay and the reader answers false, which stops the
//     run keeping what was stored); no contract and no receipt is made.
enum class ModoImportacao { Competencia, Consolidacao, Digitadas };

struct ParametrosLeitura {
    OpcoesImportacao opcoes; // folder, competência, the files' managing unit
    ModoImportacao modo = ModoImportacao::Competencia;
    QString cpfOperador; // the contracts a procurement participant creates
    int grupo = 0;       // Consolidacao: the body's work group digit, 1 to 9
};

// The column the reader of a file numbers itself in the receiving year (the
// highest code plus 1; a cash row's by its file's codes), whatever the file
// writes there; empty when it numbers none.
QString colunaNumeradaPeloLeitor(QStringView arquivo);

// The log lines of the readers that the run's memo shows.
inline const QString kGrupoFolhaNaoEncontrado = QStringLiteral("GRUPOFOLHA.txt não encontrado.");

// The twelve readers, in the order of leitoresImportacao(). Each writes its
// refusals to `linha` and answers false when the run must stop; any error
// outside a row's storing (a missing file, a date, a number or an amount
// that cannot be read) logs the heading of what is wrong (the missing file
// alone kArquivoImportacaoNaoEncontrado) and answers false;
// a record no rule may skip logs its file, line and reason and answers
// false; in the Digitadas mode, where false keeps what was stored, such an
// error and a refused row of a file stored whole throw LeitorDesfeito
// instead. The rows left out are counted in parametros.opcoes.deFora, the
// file a reader failed on is kept in parametros.opcoes.arquivoRecusado.
std::vector<LeitorArquivos> leitoresArquivosImportacao(db::Database& banco, const ParametrosLeitura& parametros,
                                                       const std::function<void(const QString&)>& linha);

} // namespace tavrin::intercambio
