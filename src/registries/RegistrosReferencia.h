#pragma once
// The registries of the lists the chart of accounts and the liquidations
// choose from, which a new year brings filled (sql/referencia) and a user
// may complete: the PCASP groups of the entity's accounts (TBGRUPOPCASP) and
// the kinds of fiscal document of the state's list (TBTIPO_NF).
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgGrupoPcaspEmUso =
    QStringLiteral("Não foi possível excluir este Grupo PCASP, pois existe referência para ele no Plano de Contas!");
inline const QString kMsgTipoNotaFiscalEmUso = QStringLiteral(
    "Não foi possível excluir este Tipo de Documento Fiscal, pois existe referência para ele nas liquidações!");

RegistryDef registroGrupoPcasp();
// The kinds of the state's list (ufTiposNotaFiscal): a new kind takes its UF.
RegistryDef registroTipoNotaFiscal();

} // namespace tavrin
