#pragma once
// The opening of the next exercise: the open year's database copied aside
// into the next year's folder, turned into the new year's database in one
// transaction on its own connection, and only then put in place as
// DBKVEL.FDB in one rename. A failure leaves no new file and an existing one
// untouched; a kill or a power cut at any moment leaves DBKVEL.FDB the old
// year or the complete new one (what it leaves beside it goes when the year
// next opens).
//
//   ResultadoAbertura r = habilitarExercicioSeguinte(p);
//   if (!r.ok) ui().showError(r.mensagem);
#include "core/Currency.h"
#include "execution/ContextoRotinas.h"

#include <QString>
#include <functional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

struct ParametrosAbertura {
    QString servidor;         // ServidorBanco: empty when embedded
    QString pastaExercicio;   // the open year's folder, with a final '/'
    int anoAtual = 0;         // AnoExercicio
    ContextoRotinas contexto; // names the backup of an existing next-year database
    // Backs up the existing next-year database; empty: RealizarBackup.
    FazerBackup backup;
    // Runs after each data step on the new database, with its number, and
    // after each step on the files (kPassoAbertura...) (tests inject a
    // failure or a kill here).
    std::function<void(int passo)> aposPasso;
    // The wait form: shown (true) once the operator confirmed, while the new
    // year is built, and removed (false) before the closing message.
    std::function<void(bool)> espera;
};

// The steps on the files, after the data steps: the new database complete
// under its temporary name; the existing next-year database backed up; that
// one given its second name (DBKVEL.FDB.anterior); the new one in its place.
inline constexpr int kPassoAberturaNovoPronto = 20;
inline constexpr int kPassoAberturaBackupFeito = 21;
inline constexpr int kPassoAberturaAnteriorGuardado = 22;
inline constexpr int kPassoAberturaTrocado = 23;

struct ResultadoAbertura {
    bool ok = false;
    QString mensagem; // the information shown when done, the error otherwise
};

// "Names no server": embedded or a loopback name.
bool servidorLocal(const QString& servidor);

ResultadoAbertura habilitarExercicioSeguinte(const ParametrosAbertura& p);

// Said after the refusal in an exercise before 2021: where the next
// exercise of such a unit comes from ("\rO exercício de 2021 de uma unidade
// de 2020 vem de uma nova instalação...").
QString msgExercicioPorNovaInstalacao(int anoAtual);

// "Habilitar Exercício Seguinte" from the open year: refused outside 2021 or
// away from the server, otherwise confirmed by the operator and run, each
// with its message. True when the new year was put in place.
bool habilitarExercicioComMensagens(const ParametrosAbertura& p);

// The financial-surplus attribute ("F"/"P") of the debit and credit accounts
// of the opening rows and manual entries of tbCaixa, by their PCASP
// accounts; one transaction.
void atualizarAtributosSuperavit(db::Database& banco);

// The new year's changes on the copied database, in the transaction `t`.
void prepararNovoExercicio(db::Database& banco, db::Transaction& t, int anoNovo,
                           const std::function<void(int)>& aposPasso = {});

// LDO carry-forward: value × (1 + percentage / 100) at four decimals, ties to
// even.
Currency crescerPercentual(Currency valor, Currency percentual);
void atualizarLdoNovoExercicio(db::Database& banco, db::Transaction& t);

} // namespace tavrin
