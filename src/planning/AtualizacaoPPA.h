#pragma once
// The copy-back of the LOA into the multi-year plan: the LOA totals go into
// the PPA column of the year the LOA is (PERIODOLOA), and the later PPA
// years grow from it by the PPA indices. Revenue: every PPA revenue is zero
// from that year on unless the LOA forecasts it; expense: every PPA action
// absent from the LOA is zero in that year only, and an LOA action the PPA
// lacks is created with a control number of its own. Each copy-back runs in
// one transaction.
#include "db/Database.h"
#include "planning/ReceitasLOA.h"

#include <QString>

namespace tavrin {

inline const QString kMsgConfirmaAtualizacaoReceitas =
    QStringLiteral("Confirmar a atualização das Receitas do PPA conforme consta na LOA?");
inline const QString kMsgReceitasAtualizadas = QStringLiteral("Receitas do PPA Atualizadas pela LOA.");
inline const QString kMsgConfirmaAtualizacaoDespesas =
    QStringLiteral("Confirmar a Atualização das Ações do PPA conforme os valores constantes na LOA?");
inline const QString kMsgDespesasAtualizadas = QStringLiteral(
    "Despesas do PPA Atualizadas pela LOA.\rAs despesas do PPA não localizadas na LOA tiveram seus valores zerados "
    "(0.00) no PPA.");

// "Atualizar Receita do PPA conforme LOA". True when the PPA was updated.
bool atualizarReceitasPPA(db::Database& banco, const PlanoLOA& plano, const QString& versaoReceita,
                          const QString& cpfOperador);
// "Atualização do PPA conforme consta na LOA " + ANOLOA.
bool atualizarDespesasPPA(db::Database& banco, const PlanoLOA& plano, const QString& cpfOperador);

} // namespace tavrin
