#pragma once
// "RELAÇÃO DE EMPENHOS ANULADOS": the annulments of a period by órgão, each
// beside its commitment's value, the value left after it, the commitment's
// net payments and its balance to pay; totals per órgão and for the report,
// where a commitment annulled more than once counts its value and its
// payments once.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <QSet>
#include <array>
#include <memory>

namespace tavrin {

struct SelecaoEmpenhosAnulados {
    QDate inicio, fim;   // annulment dates
    QString competencia; // MMAAAA: payments up to it
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// CODIGO, EMPENHO, ORGAO, DATA, VALOR, MOTIVO (the annulment), DESCR (órgão),
// ACAO, NDESP, FONTE, VL_EMPENHO (the commitment), NOME, VL_PAGO; by órgão,
// date and commitment. A missing commitment or creditor leaves its columns null.
std::shared_ptr<report::MemoryRowSource> consultaEmpenhosAnulados(db::Database& banco,
                                                                  const SelecaoEmpenhosAnulados& s);
ConsultaRelatorio sqlConsultaEmpenhosAnulados(const SelecaoEmpenhosAnulados& s);

class TQr_Emi_EmpenhosAnulados : public report::FramedReport {
public:
    explicit TQr_Emi_EmpenhosAnulados(bool historico);

    // Empenhado, Anulado, Pago of the report (printed totals).
    using Totais = std::array<Currency, 3>;
    const Totais& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double nae = 0, ne = 14, data = 30, funcional = 48, favorecido = 88, valores = 152,
                                largura = 25;
    };
    void montarCabecalhoColunas();
    void montarGrupo();
    void montarDetalhe(bool historico);
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 5> valoresNaBanda(report::Band& b, double y, const report::Font& f);
    static void escrever(const std::array<report::Element*, 5>& alvo, const Totais& t);

    Totais orgao_{}, geral_{}, impresso_{};
    QSet<std::int64_t> empenhosOrgao_;
    std::array<report::Element*, 5> orgaoEl_{}, geralEl_{};
};

} // namespace tavrin
