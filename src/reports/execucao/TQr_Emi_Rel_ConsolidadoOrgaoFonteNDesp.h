#pragma once
// "CONSOLIDADO POR ÓRGÃO, FONTE DE PAGAMENTO, CONTA E NATUREZA DA DESPESA":
// the budget payments of commitments summed by órgão, source of payment,
// bank account (optional) and nature, paid and reversed in the period and
// from the start of the year to its end, in four columns: payments and
// their reversals are never netted, each has its own line.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConsolidadoOrgaoFonte =
    QStringLiteral("CONSOLIDADO POR ÓRGÃO, FONTE DE PAGAMENTO, CONTA E NATUREZA DA DESPESA");
inline const QString kMsgEspecificarOrgao = QStringLiteral("Deseja especificar o Órgão?");
inline const QString kPromptOrgao = QStringLiteral("Informe o Órgão: ");
inline const QString kMsgAgruparConta = QStringLiteral("Agrupar por CONTA BANCÁRIA?");

struct SelecaoConsolidadoOrgaoFonte {
    QDate inicio, fim; // the period; the year to date ends with it
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    QString versaoFonte;          // the version whose fonte rows name the sources first
    std::optional<QString> orgao; // one órgão
};

// One row per órgão, source, account, nature and TPLANCAMENTO, in that order:
// ORGAO, DESCR, TPPAGO, DESCR_1 (fonte), CODCONTA, DESCRICAO (account),
// NDESP, DESCR_2 (nature), TPLANCAMENTO, SOMA_PERIODO (in the period), SOMA
// (up to its end); gross VL_EMP.
std::shared_ptr<report::MemoryRowSource> consultaConsolidadoOrgaoFonte(db::Database& banco,
                                                                       const SelecaoConsolidadoOrgaoFonte& s);
ConsultaRelatorio sqlConsultaConsolidadoOrgaoFonte(const SelecaoConsolidadoOrgaoFonte& s);

class TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp : public report::FramedReport {
public:
    // Paid and reversed in the period, paid and reversed up to its end.
    using Quatro = std::array<Currency, 4>;
    explicit TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp(bool agruparPorConta);
    const Quatro& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double ndesp = 0, descricao = 19, valores = 98, largura = 23;
    };
    void montarCabecalhoColunas();
    void montarNivel(int nivel, const QString& coluna);
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 4> valoresNaBanda(report::Band& b, double y, const report::Font& f);

    // Órgão, source, account, general.
    std::array<Quatro, 4> totais_{};
    Quatro impresso_{};
};

} // namespace tavrin
