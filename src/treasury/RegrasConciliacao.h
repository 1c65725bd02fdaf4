#pragma once
// The save rules of the reconciliation items (TBCONCILIACAO) and the words
// of their refusals: the register's save and the month's import hold an
// item to them alike.
#include <QString>

namespace tavrin {

extern const QString kMsgChequeDuplicado;
extern const QString kMsgDocumentoDuplicado;
extern const QString kMsgDataConciliacaoFora;
extern const QString kMsgDataDocumentoMaior;
// %1 the type written
extern const QString kMsgTipoConciliacaoInvalido;
extern const QString kMsgMarcadorComValor;

} // namespace tavrin
