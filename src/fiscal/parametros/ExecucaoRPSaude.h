#pragma once
// The execution of the health (ASPS) restos a pagar per exercise of the
// commitments (TBEXECUCAO_RP_ASPS), computed from the restos a pagar of
// function 10 and resource 211, their payments and their cancellations.
// Exercises after 2018 take the inscribed amount from the restos and the
// payments from the commitment column; up to 2018 the inscribed amount is
// typed by the user and the payments come from the non-processed column.
//
// Every row is computed first and all are written in one transaction: a
// failure writes nothing.
#include "core/Currency.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// One exercise's computed columns (struct fields spelt as the columns).
struct ExecucaoRPExercicio {
    QString EXERCICIO;
    Currency VL_RP_INSCRITO; // computed only after 2018
    Currency VL_RP_PAGO;
    Currency VL_RP_A_PAGAR;
    Currency VL_RP_CANC;
    bool calculaInscrito = false;
};

// Called after each exercise is computed: (done, total).
using ProgressoExecucaoRP = std::function<void(int feitos, int total)>;

ExecucaoRPExercicio calcularExecucaoRP(db::Database& banco, const QString& exercicio);

// Every exercise of the restos a pagar: its row is updated (the inscribed
// amount only after 2018) or added with the user's columns at 0,00 (and
// the inscribed amount at 0,00 up to 2018, for the user to type). Answers
// the exercises written; a database error is rethrown with nothing written.
int importarExecucaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso = {});
// Every row of the table: paid, to pay and cancelled computed again.
int atualizarPagosCanceladosRP(db::Database& banco, const ProgressoExecucaoRP& progresso = {});

// The two buttons with their questions and messages ("Importação concluída.",
// or the database's message). True when the table was written.
bool executarImportacaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso = {});
bool executarAtualizacaoRP(db::Database& banco, const ProgressoExecucaoRP& progresso = {});

} // namespace tavrin
