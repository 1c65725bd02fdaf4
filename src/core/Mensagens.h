#pragma once
// Questions and notices many forms give in the same words. Kept in one place so that two
// forms' headers can be read together without two definitions of one name.
#include <QString>

namespace tavrin {

inline const QString kMsgConfirmarGravacao = QStringLiteral("Confirmar a Gravação?");
inline const QString kMsgConfirmarDelecao = QStringLiteral("Confirmar a Deleção?");
inline const QString kMsgConfirmaDelecao = QStringLiteral("Confirma a Deleção ?");
inline const QString kMsgInformacoesInvalidas = QStringLiteral("Informações Inválidas para Gravação!");
inline const QString kMsgValorDeveSerPositivo = QStringLiteral("O Valor deve ser maior que R$ 0,00");
inline const QString kMsgDataForaCompetencia = QStringLiteral("A data informada deve está na competência ativa.");

// The state names as the managing unit's register stores them; some rules
// (invoice types, account links) differ by state.
inline const QString kEstadoParaiba = QStringLiteral("ESTADO DA PARAÍBA");
inline const QString kEstadoRioGrandeDoNorte = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");

} // namespace tavrin
