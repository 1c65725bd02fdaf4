#pragma once
// A flag in the one row of a control table that a workstation takes for a
// while (a journal rebuild, a server backup) and gives back, with the
// connection that took it recorded beside it (CURRENT_CONNECTION, the
// server's id of that connection). A flag whose recorded connection no
// longer exists among the server's connections (MON$ATTACHMENTS: the program
// was killed, or its machine stopped, with the flag taken) is taken over by
// the next workstation that asks for it. A flag taken with no holder recorded
// (by an older program that knows only the flag, or on purpose by a command
// that locks until it is undone) is never taken over.
//
// A connection sees the others made with its database user: every
// workstation of an installation connects with the same one (Banco/Usuario).
// Embedded, the process that has the file open is the only one that can.
//
//   const db::TravaComDono kTrava{"TBNOTAS", "PCONTAS_TRAVADO", "PCONTAS_TRAVADO_CONEXAO",
//                                 "'S'", "'N'", "PCONTAS_TRAVADO = 'N'"};
//   if (db::tomarTrava(banco, kTrava, 5) == db::Obtencao::Recusada) ...
//   db::soltarTrava(banco, kTrava, 5);
#include <QString>

namespace tavrin::db {

class Database;

// Names and SQL literals of one flag; never text typed by a user.
struct TravaComDono {
    QString tabela;     // a table of one row
    QString coluna;     // the flag
    QString colunaDono; // the holder's connection id; null when none is recorded
    QString tomada;     // the flag's value while taken ("'S'", "1")
    QString solta;      // its value once given back
    QString livre;      // the condition of a free flag
};

enum class Obtencao { Recusada, Obtida, Retomada };

// Takes the flag, in one statement, when it is free (Obtida) or when its
// recorded holder no longer exists (Retomada). Recusada when another
// connection holds it, when it was taken with no holder recorded, or when
// another workstation was taking it at the same moment (it waits at most
// `esperaSegundos` for that one).
Obtencao tomarTrava(Database& banco, const TravaComDono& trava, int esperaSegundos);
// Gives the flag back when this connection holds it.
void soltarTrava(Database& banco, const TravaComDono& trava, int esperaSegundos);
// True when the flag is free or its recorded holder no longer exists; false
// also when it cannot be read.
bool travaDisponivel(Database& banco, const TravaComDono& trava);

} // namespace tavrin::db
