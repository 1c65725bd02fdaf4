#pragma once
// "CONFERÊNCIA DE EMPENHOS POR CÓDIGO DE AGRUPAMENTO DE FOLHA": the payroll
// liquidations of one competência by their grouping code, each net of the
// reversals of its installment in the same competência; per group, the
// reversals made in the competência of the group's liquidations of earlier
// competências, and the difference to compare with the payroll. The
// consolidated form prints only the groups' footers and the summary.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloGrupoFolha = QStringLiteral("CONFERÊNCIA DE EMPENHOS POR CÓDIGO DE AGRUPAMENTO DE FOLHA");

struct SelecaoGrupoFolha {
    QString competencia; // MMAAAA
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    QString unidadeGestora; // the groups of the scopes other than "Incorporações"
};

// One row per liquidation of the competência with a grouping code, in code
// order: CODIGO, DESCRICAO (of the group), NEMP, PARCELA, VALOR (net of the
// installment's reversals in the competência), NDESP, ORGAO, DATA (of the
// commitment), ESTORNO_ANTERIOR (the group's reversals of earlier liquidations).
// A code registered under several managing units lists its liquidations once.
std::shared_ptr<report::MemoryRowSource> consultaGrupoFolha(db::Database& banco, const SelecaoGrupoFolha& s);
ConsultaRelatorio sqlConsultaGrupoFolha(const SelecaoGrupoFolha& s);

class TQrEmi_GrupoFolhaEmpenho : public report::FramedReport {
public:
    explicit TQrEmi_GrupoFolhaEmpenho(bool detalhado);
    // Liquidated, earlier reversals, and the difference, of the last print.
    Currency totalLiquidado() const { return liquidadoImpresso_; }
    Currency totalEstorno() const { return estornoImpresso_; }

private:
    void reportStart() override;
    Currency grupo_, liquidado_, estorno_, liquidadoImpresso_, estornoImpresso_;
};

} // namespace tavrin
