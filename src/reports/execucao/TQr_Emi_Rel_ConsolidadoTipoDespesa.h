#pragma once
// "CONSOLIDADO DE DESPESA POR FORNECEDOR": per supplier, nature and service
// type, the expense committed and paid in the competência's month and up to
// it, and the balance to pay (restos a pagar = committed up to the month −
// paid up to the month), with the commitments listed under each line when
// asked. The month columns count only the commitments of the month.
//
// The figures come from one grouped query by supplier, nature and service
// type, attached to the commitment rows of their group.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConsolidadoFornecedor = QStringLiteral("CONSOLIDADO DE DESPESA POR FORNECEDOR");
inline const QString kPromptDespesaLicitada =
    QStringLiteral("Despesa Licitada?\r\r S - Licitada \r N - Não Licitada \r T - Todos\r");
inline const QString kPromptAcima50Mil =
    QStringLiteral("Selecionar apenas empenhos com valor acima de R$ 50.000,00 ?\r\r S - Sim \r N - Não \r");
inline const QString kPromptFiltrarFornecedorSN = QStringLiteral("Filtrar por Fornecedor?\r\r S - Sim \r N - Não \r");

struct SelecaoConsolidadoFornecedor {
    QString competencia; // MMAAAA
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    // Procured (with a procurement number), not procured, not procured of
    // suppliers above R$ 50.000,00 without personnel natures, or all.
    enum class Licitacao { Licitada, NaoLicitada, NaoLicitadaAcima50Mil, Todas } licitacao = Licitacao::Todas;
    std::optional<QString> fornecedor; // CPF/CNPJ
};

// One row per commitment, by supplier name, nature, service type and number:
// NEMP, DATA, ACAO, NDESP, FONTE, TPSERVICO, VALOR, NUMEROLICI, TPLICI,
// FORNECEDOR, NOME, DESCR_NDESP, DESCR_TPSERVICO, and the figures of its
// group EMP_NM, EMP_AM, PG_NM, PG_AM, RESTOS.
std::shared_ptr<report::MemoryRowSource> consultaConsolidadoFornecedor(db::Database& banco,
                                                                       const SelecaoConsolidadoFornecedor& s);
// The commitment rows (the main query).
ConsultaRelatorio sqlConsultaConsolidadoFornecedor(const SelecaoConsolidadoFornecedor& s);

class TQr_Emi_Rel_ConsolidadoTipoDespesa : public report::FramedReport {
public:
    using Cinco = std::array<Currency, 5>;
    // `detalhar`: the commitments under each line (filter 02).
    explicit TQr_Emi_Rel_ConsolidadoTipoDespesa(bool detalhar);
    const Cinco& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 18, valores = 95, largura = 19;
    };
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe(bool detalhar);
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 5> valoresNaBanda(report::Band& b, double y, const report::Font& f);

    Cinco tipo_{}, fornecedor_{}, geral_{}, impresso_{};
};

} // namespace tavrin
