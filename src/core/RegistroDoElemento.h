#pragma once
// The one table of which register row a commitment's expense is booked
// against, read by the commitment's save (which refuses one whose row is not
// registered), by the journal (which books the row's own account) and by the
// schema step that lists the commitments of older years lacking their row:
//   - a consolidated debt: the interest and charges of debt (21, 22), its
//     principal, correction and refinancing (71 to 77), court judgments (91)
//     outside the STN sub-elements of judgments that are no debt, and any
//     element of an amortisation nature (group 6) but 92 and 93;
//   - a work: element 51, and works contracted as services (36 with
//     sub-element 030, 39 with 044);
//   - an asset: equipment (52) and real estate (61).
// A transfer to a public consortium (modality 71) books its participation,
// whatever the element, and needs no register.
//
//   if (registroDoElemento(ndesp, sub, stn) == RegistroElemento::Divida) ...
#include <QString>

namespace tavrin {

enum class RegistroElemento { Nenhum, Divida, Obra, Bem };

RegistroElemento registroDoElemento(const QString& ndesp, const QString& subelemento, const QString& subelementoStn);

// An amortisation nature (group 6) whose expense the journal books only
// against its registered debt: every element but 91 to 93, which have
// accounts of their own, outside modality 71.
bool amortizacaoSemConta(const QString& ndesp);

} // namespace tavrin
