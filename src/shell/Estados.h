#pragma once
#include <QString>
#include <QStringList>

namespace tavrin {

// State heading of the report headers for a work unit's state (ACESSO.ESTADO,
// with the spellings the work-unit form stores). A state outside the table
// keeps `atual`.
QString TituloEstadoPara(const QString& estado, const QString& atual);

// The states offered by the work-unit forms, in their stored spellings.
const QStringList& EstadosBrasileiros();

// The two-letter abbreviation of a state of that list (empty for any other
// text).
QString SiglaEstado(const QString& estado);

// The two-letter abbreviations of every state, in alphabetical order (the
// list of a UF field).
const QStringList& SiglasEstados();

} // namespace tavrin
