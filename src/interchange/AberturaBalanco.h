#pragma once
// The opening-balance file: the year database's opening treasury rows (RD 0
// and OE 0 in tbCaixa) carried to another installation in one interchange
// file, "<UG>ABERTURA_BALANCO<MMAAAA>.txt", whose lines are CAIXA records.
//
// The import replaces every opening row of the receiving year database and
// registers the account and source pairs the loaded rows use, all in one
// transaction: a file that cannot be read leaves the opening rows and the
// account sources as they were.
#include "interchange/ImportacaoIntercambio.h"

#include <QString>

#include <functional>
#include <utility>
#include <stdexcept>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::intercambio {

inline const QString kTabelaAberturaBalanco = QStringLiteral("ABERTURA_BALANCO");
inline const QString kErroExportarAberturaBalanco =
    QStringLiteral("E R R O - Não foi possível exportar as informações de ABERTURA DE BALANÇO!");
inline const QString kErroImportarAberturaBalanco =
    QStringLiteral("E R R O - Não foi possível importar todas as informações de ABERTURA DE BALANÇO!");

// The gauge: the rows gone through, of how many.
using ProgressoAberturaBalanco = std::function<void(int feitas, int total)>;

// Writes every opening row, one CAIXA record a line, under a temporary name
// renamed at the end. A missing folder logs kPastaInvalida and answers
// false; a read or write failure throws with no file changed.
bool exportarAberturaBalanco(db::Database& banco, const QString& pasta, const QString& unidadeGestora,
                             const QString& competencia, const std::function<void(const QString&)>& linha,
                             const ProgressoAberturaBalanco& progresso = {});

// The opening rows could not be deleted (the run shows its own message).
struct FalhaExclusaoAberturaBalanco : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file the load refuses whole: the heading of the competência's import
// for what is wrong (a missing or unreadable file, a damaged line, value or
// date, a line the year database refuses), the file's line (0 for the
// whole file) and, as what(), why.
struct FalhaArquivoAberturaBalanco : std::runtime_error {
    FalhaArquivoAberturaBalanco(const QString& motivo, QString titulo_, int linha_ = 0)
        : std::runtime_error(motivo.toStdString()), titulo(std::move(titulo_)), linha(linha_)
    {}
    QString titulo;
    int linha = 0;
};

// Loads the file's rows in the transaction given, after deleting the
// opening rows there. Codes as the CAIXA file's (codigosCaixaImportados):
// from the larger of the table's highest code plus 1 and the file's first
// code, rows that shared a code still sharing one. Every (CODCONTA,
// TPPAGO) pair the file names that tbTPPago lacks is added active. A row
// the database refuses logs "CODIGO CAIXA (n) já cadastrada no sistema."
// and makes the answer false; the others stay. A missing or unreadable file,
// or a field that cannot be read, throws FalhaArquivoAberturaBalanco before
// anything is deleted; so does, later, a line whose account (CODCONTA) or
// counterpart account (CHAVE, when not 0) the year's chart lacks or whose
// pair the database refuses; a refused deletion throws
// FalhaExclusaoAberturaBalanco.
bool carregarAberturaBalanco(db::Database& banco, db::Transaction& transacao, const QString& arquivo,
                             const std::function<void(const QString&)>& linha,
                             const ProgressoAberturaBalanco& progresso = {});

// The import run: the warning, the question, the safety backup ("IMPORT"),
// then the deletion and the load in one transaction, committed only when
// the file was read to its end.
ResultadoImportacao importarAberturaBalanco(db::Database& banco, const ContextoRotinas& contexto,
                                            const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                            const FazerBackup& backup = {},
                                            const ProgressoAberturaBalanco& progresso = {});

} // namespace tavrin::intercambio
