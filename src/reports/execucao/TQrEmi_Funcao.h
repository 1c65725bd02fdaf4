#pragma once
// "DESPESA EMPENHADA POR FUNÇÃO": per government function, the commitments
// dated in the period (committed, liquidated and paid, each net of its
// reversals, whatever the date of those movements) and the carried-over
// commitments of the function (inscribed, liquidated, paid), with a total
// line. Functions without any amount take no room.
//
// One grouped query by function over the movement rows of both.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloDespesaFuncao = QStringLiteral("DESPESA EMPENHADA POR FUNÇÃO");

struct SelecaoDespesaFuncao {
    QDate inicio, fim; // commitment dates
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// Every row of TBFUNCAO by code: CODIGO, DESCR, EMPENHADO, LIQUIDADO, PAGO,
// RP_INSCRITO, RP_LIQUIDADO, RP_PAGO (zero when none).
std::shared_ptr<report::MemoryRowSource> consultaDespesaFuncao(db::Database& banco, const SelecaoDespesaFuncao& s);
// The grouped sums by function (FUNCAO and the six amounts).
ConsultaRelatorio sqlConsultaDespesaFuncao(const SelecaoDespesaFuncao& s);

class TQrEmi_Funcao : public report::FramedReport {
public:
    using Seis = std::array<Currency, 6>;
    TQrEmi_Funcao();
    const Seis& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 15, valores = 120, largura = 26;
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 6> valoresNaBanda(report::Band& b, double y, const report::Font& f);

    Seis geral_{}, impresso_{};
};

} // namespace tavrin
