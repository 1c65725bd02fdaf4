#pragma once
// The export of one competência's interchange files: the eleven steps of
// the "Importar e Exportar" window, each writing its group of files, their
// progress lines and error blocks, and the one file set they all go to.
//
// Every selection runs in one read-only snapshot transaction, and the files
// are written under temporary names and renamed together after the last one
// (ConjuntoArquivosIntercambio): a failed run leaves the previous files of
// the same names untouched, and a set never mixes two runs.
#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tavrin::db {
class Database;
}

namespace tavrin::intercambio {

struct PassoExportacao {
    QString titulo;      // the section title; empty for none
    QStringList tabelas; // the files it reports, in the order reported
    QString erro;        // the error text when it could not write
    bool zerarProgresso; // the gauge goes back to 0 after an error
};

// The eleven steps, in order.
const std::vector<PassoExportacao>& passosExportacao();
// The same steps for the keyed-in incorporations: no receipts file, and the
// restos-a-pagar liquidations' error line as that window gives it.
const std::vector<PassoExportacao>& passosExportacaoDigitadas();

struct OpcoesExportacao {
    QString pasta;          // the interchange folder, as the window shows it
    QString competencia;    // "MMAAAA"
    QString unidadeGestora; // the first part of every file name
    // Every row up to the competência (the executive's consolidation).
    bool incorporacao = false;
    // The rows of the incorporated organs keyed in here, up to the
    // competência, for another installation of the same unit: decrees,
    // commitments and restos a pagar of those organs, procurements of their
    // managing units, cash and reconciliations of their groups' accounts.
    // The chart files go empty and no receipts file is written.
    bool digitadas = false;
};

struct SaidaExportacao {
    std::function<void(const QString&)> linha; // one line of the status memo
    std::function<void(int, int)> progresso;   // position and maximum of the gauge
    // Each select as it runs, with its parameters (the benchmark reads the same rows alone).
    std::function<void(const QString&, const std::vector<std::pair<QString, db::Value>>&)> consulta;
    // ConjuntoArquivos::aposPasso of the run's files (the tests that cut a
    // run during its renames).
    std::function<void(int)> aposPasso;
};

inline const QString kPastaInvalida = QStringLiteral("Caminho para gravação do arquivo inválido!");
inline const QString kExportacaoConcluida = QStringLiteral("Exportação com concluida!");
// The closing box of the keyed-in incorporations and the opening balance.
inline const QString kExportacaoConcluidaSemCom = QStringLiteral("Exportação concluida!");

// Runs the eleven steps. A missing folder makes every step log its folder
// line and its error block and writes nothing. A failure while reading or
// writing throws (FalhaArquivo or db::DbError) with no file changed.
// Returns the number of steps that wrote their files.
int exportarCompetencia(db::Database& banco, const OpcoesExportacao& opcoes, const SaidaExportacao& saida);

} // namespace tavrin::intercambio
