#pragma once
// The twelve readers of an interchange import: each reads its group of files
// from the folder and stores their rows in the run's transaction.
//
// How a file's rows are stored:
//   - tested (LEI, ACAO, PROGRAMA, ORGAO): the key is looked up first, rows
//     of this run included; a key already there is logged and skipped;
//   - immediate (registries, procurements, works, assets, suppliers...): a
//     row the database refuses (its key already there, a required column
//     empty) is logged and skipped, the others stay;
//   - deferred (decrees, the chart, commitments, liquidations, restos a
//     pagar, reconciliations, cash): a refused row is logged, the file is
//     read to its end so that every refusal shows, and the reader fails,
//     which takes the whole run back.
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

// What the readers are importing. The competência interchange brings one
// body's month into its own year database.
enum class ModoImportacao { Competencia };

struct ParametrosLeitura {
    OpcoesImportacao opcoes; // folder, competência, the files' managing unit
    ModoImportacao modo = ModoImportacao::Competencia;
    QString cpfOperador; // the contracts a procurement participant creates
};

// The log lines of the readers that the run's memo shows.
inline const QString kGrupoFolhaNaoEncontrado = QStringLiteral("GRUPOFOLHA.txt não encontrado.");

// The twelve readers, in the order of leitoresImportacao(). Each writes its
// refusals to `linha` and answers false when the run must stop; any error
// outside a row's storing (a missing file, a date, a number or an amount
// that cannot be read) logs kArquivoImportacaoNaoEncontrado and answers false.
std::vector<LeitorArquivos> leitoresArquivosImportacao(db::Database& banco, const ParametrosLeitura& parametros,
                                                       const std::function<void(const QString&)>& linha);

} // namespace tavrin::intercambio
