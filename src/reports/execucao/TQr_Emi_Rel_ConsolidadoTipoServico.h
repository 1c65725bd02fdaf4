#pragma once
// "CONSOLIDADO DE DESPESA POR TIPO DE SERVIÇO": per service type of the
// commitments, and per órgão inside it, the expense committed and paid up
// to the competência and in its month, and what is committed and not yet
// paid (restos a pagar = committed up to the month − paid up to the month).
//
// One grouped query by service type and órgão; a type's figures are the
// sum of its órgãos' (every commitment has one órgão), the grand totals the
// sum of the types'.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConsolidadoTipoServico = QStringLiteral("CONSOLIDADO DE DESPESA POR TIPO DE SERVIÇO");

struct SelecaoConsolidadoTipoServico {
    QString competencia; // MMAAAA
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// One row per service type and órgão of the commitments up to the
// competência in the scope, in that order: TPSERVICO, DESCRICAO (of the
// type, null when not registered), ORGAO, DESCR (órgão), the órgão's
// EMP_ATE, PAG_ATE, EMP_MES, PAG_MES, RESTOS, and the type's T_EMP_ATE,
// T_PAG_ATE, T_EMP_MES, T_PAG_MES, T_RESTOS.
std::shared_ptr<report::MemoryRowSource> consultaConsolidadoTipoServico(db::Database& banco,
                                                                        const SelecaoConsolidadoTipoServico& s);
// The grouped sums by service type and órgão.
ConsultaRelatorio sqlConsultaConsolidadoTipoServico(const SelecaoConsolidadoTipoServico& s);
// Whether the registry of service types has a row (else the no-movement page).
bool haTiposServico(db::Database& banco);

class TQr_Emi_Rel_ConsolidadoTipoServico : public report::FramedReport {
public:
    using Cinco = std::array<Currency, 5>;
    TQr_Emi_Rel_ConsolidadoTipoServico();
    const Cinco& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 12, valores = 85, largura = 21;
    };
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 5> valoresNaBanda(report::Band& b, double y, const report::Font& f);

    Cinco geral_{}, impresso_{};
};

} // namespace tavrin
