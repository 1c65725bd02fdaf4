#pragma once
// The budget-law remittance of 2020 (loa.xml): revenue and expense by
// economic category (anexo01), the expense summary and the revenue list
// (anexo02), the expense by organ, unit, function, subfunction, programme and
// action (anexo06), by programme split into projects and activities
// (anexo07) and into ordinary and earmarked resources (anexo08), and by unit
// and government function (anexo09), all of the proposal of the LOA year
// (TBNOTAS.ANOLOA). The figures come from the budget listings of the planning
// area, rebuilt for the operator on every run; their work rows go again at
// the end, except the expense summary's, which the LOA screen owns too.
//
//   GerarSIAI_LOA_XML_2020(banco, pasta, dados, ctx().CpfOperador,
//                          [](const QString& m) { ui().error(m); });
#include "db/Database.h"
#include "exports/siai/RemessaXML.h"

#include <functional>

namespace tavrin {

inline const QString kMsgReceitaSemFonteLoa =
    QStringLiteral("Existe Receita Orçamentária SEM FONTE. Corrija este problema para poder emitir os Anexos do "
                   "Orçamento.");

// %1 the LOA year (TBNOTAS.ANOLOA).
inline const QString kMsgLoaSemProposta =
    QStringLiteral("Não há proposta de despesa do orçamento de %1 (Planejamento → PPA/LOA \"Despesas Previstas\"): "
                   "o loa.xml não foi gerado.");

// `avisar` receives the revenue-without-source message; the run goes on
// after it. Failures throw (FalhaArquivo, db errors) and leave no loa.xml of
// this run.
void GerarSIAI_LOA_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados,
                            const QString& operador, const std::function<void(const QString&)>& avisar);

} // namespace tavrin
