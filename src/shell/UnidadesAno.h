#pragma once
// Which units take part in an exercise year (ACESSOANO), as the year's end
// needs it, and the session's work group read again after the year's first
// organ.
#include <QString>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

// The unit made to take part in the year in the access database when it
// does not yet; true when the row was added.
bool IncluirUnidadeNoAno(db::Database& acesso, const QString& ano, int idUnidade);

// The year's unit list came out empty: when the year database of a unit the
// operator may open exists but the unit does not take part in the year, the
// message says what to do; otherwise empty (nothing to tell).
QString MsgAnoSemUnidades(db::Database& acesso, const QString& ano, const QString& cpf);

// After an organ was saved: a session whose work group was read before the
// year had any organ takes its group now, as "Mudar Grupo de Trabalho" does,
// and whoever shows the context is told (AoMudarGrupoTrabalho). True when
// the group was read again; a session that already works in an organ's
// group keeps it.
bool AtualizarGrupoSemOrgao(db::Database& banco);

// Called after the work group was read again outside the change actions
// (the main window shows the new group); empty by default.
std::function<void()>& AoMudarGrupoTrabalho();

} // namespace tavrin
