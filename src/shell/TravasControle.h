#pragma once
// The flags of the control row TBNOTAS that a workstation takes for a while,
// each with the connection that took it recorded beside it
// (db/TravaComDono.h): the journal-rebuild lock, which the chart-of-accounts
// lock command shares, and the server backup's state. Older programs read
// and write only the flags; the row's trigger forgets the holder whenever a
// flag is freed, so a holder never outlives the take it was recorded for.
#include "db/TravaComDono.h"

#include <QString>

namespace tavrin {

// "N" free; "S" (or anything else) taken.
inline const db::TravaComDono kTravaPlanoContas{QStringLiteral("TBNOTAS"),
                                                QStringLiteral("PCONTAS_TRAVADO"),
                                                QStringLiteral("PCONTAS_TRAVADO_CONEXAO"),
                                                QStringLiteral("'S'"),
                                                QStringLiteral("'N'"),
                                                QStringLiteral("PCONTAS_TRAVADO = 'N'")};
// 0 idle; 1 running, then 2 or 3 as the server script ends, until the
// program that started it sets it back to 0.
inline const db::TravaComDono kTravaBackupServidor{
    QStringLiteral("TBNOTAS"), QStringLiteral("SITUACAO_BK"), QStringLiteral("SITUACAO_BK_CONEXAO"),
    QStringLiteral("1"),       QStringLiteral("0"),           QStringLiteral("coalesce(SITUACAO_BK, 0) = 0")};

// Shown when a flag held by a connection that no longer exists was taken over.
inline const QString kMsgTravaRetomada =
    QStringLiteral("Uma atualização anterior foi interrompida; o bloqueio foi liberado.");

// A row lock of another workstation taking the same flag lasts only the
// instant of its update.
inline constexpr int kEsperaTravaSegundos = 5;

// Takes the flag (db::tomarTrava); a take-over is told to the operator.
// False when refused.
bool tomarTravaControle(db::Database& banco, const db::TravaComDono& trava);
void soltarTravaControle(db::Database& banco, const db::TravaComDono& trava);

} // namespace tavrin
