#pragma once
// The start of a session and the reloads after a change of unit, year or
// work group: what the main window runs between its windows, each as one
// call that answers whether the program may go on.
#include <QDate>
#include <QString>
#include <functional>
#include <utility>

namespace tavrin {

namespace db {
class Database;
}

// Terminal-service mode: the first line of Config/TS.ini, upper-cased, is
// "TRUE". A missing or empty file means normal mode.
bool LerTerminalService();

// After the login: date stamp, control row, schema chain, then the work
// group and its managing unit. False (any failure, exceptions included):
// the program must end.
bool CarregarSessao(db::Database& banco, const QDate& hoje, const std::function<void(bool)>& espera = {});

// After a change of unit or year, and for "Mudar Grupo de Trabalho": the
// work group and managing unit again, then the control row (competência,
// SAGRES folder). False: the program must end.
bool RecarregarContexto(db::Database& banco);

// "Mudar Grupo de Trabalho": the context again, as RecarregarContexto, and,
// when there was no other group to choose, the message that says why.
bool MudarGrupoTrabalho(db::Database& banco);

// "Mudar Competência" is offered to levels 1, 2, 3, 5 and 7.
bool PodeMudarCompetencia(int nivel);

// The stored competência of the control row: MM and AAAA.
std::pair<QString, QString> CompetenciaArmazenada(db::Database& banco);

// Caption of the main window's command bar.
QString CaptionBarraPrincipal();

} // namespace tavrin
