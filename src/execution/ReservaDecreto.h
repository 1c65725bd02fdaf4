#pragma once
// Decree numbers reserved for other entities (TBReservarDecreto), behind
// TUnitReservarNDecreto: a reserved number is refused by the decree form,
// and a number a decree of the year already uses cannot be reserved.
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kCaptionReservarDecreto = QStringLiteral("Reservar Número de Decreto");
inline const QString kMsgNumeroQuatroDigitos = QStringLiteral("O número do decreto deverá conter 4 Dígitos!");
inline const QString kMsgEntidadeEmBranco = QStringLiteral("O nome da entidade não pode estar em branco");
inline const QString kMsgConfirmaExclusaoReserva = QStringLiteral("Confirma a Exclusão ?");

// "&Incluir": true when reserved (the entity is kept in upper case).
bool reservarNumeroDecreto(db::Database& banco, const QString& numero, const QString& entidade);
// "&Excluir": asks, then deletes; true when deleted.
bool excluirReservaDecreto(db::Database& banco, const QString& numero);

} // namespace tavrin
