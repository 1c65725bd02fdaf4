#pragma once
// The commitments that applied the resources of a COVID-19 goal type (2: debt
// payments to the Union suspended; 3: social-security payments suspended),
// each with its legal basis, application, goal type and its number,
// resource, date, committed value (not net of annulments) and history; one
// ruled entry per row, no totals, the signature block at the end. A4
// portrait.
//
//   TQr_Aplicacao_Recurso_TipoMeta_COVID19 rel(titulo, "COMPETÊNCIA: 032021");
//   rel.setRows(consultaAplicacaoTipoMetaCovid(banco, "032021", "2", ctx().UnidadeGestora));
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

inline const QString kTituloAplicacaoTipoMeta2 =
    QStringLiteral("Demonstrativo do Controle da Dest. Recursos Oriundas Parcelas Dívida/Parc. Suspensas");
inline const QString kTituloAplicacaoTipoMeta3 =
    QStringLiteral("Demosntrativo com Estimativas de Valores com Pagamentos Suspenso das Obrig. Patronais");

// NEMP, TPMETA, FONTE, DATA, VALOR, HISTORICO, COMP_HISTORICO, VL_ANULADO: the
// commitments up to the competência of the managing unit's organs with the
// goal type, not wholly annulled, by number.
std::shared_ptr<report::MemoryRowSource> consultaAplicacaoTipoMetaCovid(db::Database& banco, const QString& competencia,
                                                                        const QString& tipoMeta,
                                                                        const QString& unidadeGestora);

// The three texts of a goal type: legal basis, application, goal type; all
// empty for a type without them.
struct TextosTipoMeta {
    QString fundamento, aplicacao, tipoMeta;
};
TextosTipoMeta textosTipoMeta(int tpmeta);

class TQr_Aplicacao_Recurso_TipoMeta_COVID19 : public report::FramedReport {
public:
    TQr_Aplicacao_Recurso_TipoMeta_COVID19(const QString& titulo, const QString& subtitulo);

private:
    struct Col {
        static constexpr double fundamento = 0, aplicacao = 34, tipoMeta = 76, despesa = 112, largura = 78;
    };
};

} // namespace tavrin
