#pragma once
// "ANEXO V - DEMONSTRATIVO DE OBRAS E SERVIÇO DE ENGENHARIA": the
// commitments flagged as works up to a competência, one group per work with
// its data and what was committed and paid in previous exercises, one line
// per commitment with what was committed (net of annulments) and liquidated
// in the exercise and paid in the month and up to the month. A4 landscape.
// Printed by the monthly balancete and by the launcher's works consultation.
//
//   auto linhas = consultaDemonstrativoDeObras(banco, "052021", std::nullopt);
//   TQr_Emi_DemonstrativoDeObras rel;  rel.setRows(linhas);
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"

#include <array>
#include <memory>
#include <optional>

namespace tavrin {

inline const QString kTituloDemonstrativoObras =
    QStringLiteral("ANEXO V - DEMONSTRATIVO DE OBRAS E SERVIÇO DE ENGENHARIA");

// NUMEROOBRA, NEMP, DATA, FORNECEDOR, NOME, DESCRICAO, LOCALIZACAO, DTINICIO,
// VLEMPANT, VLPAGANT (the work's, null for a work not registered),
// VL_EMPENHADO (net of annulments), VL_LIQUIDADO, VL_PAGO_MES, VL_PAGO (up to
// the month), by work and commitment number; `obra` keeps one work.
std::shared_ptr<report::MemoryRowSource>
consultaDemonstrativoDeObras(db::Database& banco, const QString& competencia, const std::optional<QString>& obra,
                             EscopoImpressao escopo = EscopoImpressao::Incorporacoes, int grupoTrabalho = 0);

class TQr_Emi_DemonstrativoDeObras : public report::FramedReport {
public:
    TQr_Emi_DemonstrativoDeObras();

    // Committed, liquidated, paid in the month, paid up to the month.
    using Valores = std::array<Currency, 4>;
    const Valores& totalGeral() const { return impresso_; }
    // The works' earlier-year amounts of the last summary: committed, paid.
    const std::array<Currency, 2>& totalAnteriores() const { return anterioresImpresso_; }

private:
    struct Col {
        static constexpr double numero = 0, descricao = 16, inicio = 88, anteriores = 106, largura = 23, empenho = 157,
                                data = 174, valores = 193, larguraValor = 21;
    };
    void montarCabecalhoColunas();
    void montarGrupoObra();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Valores obra_{}, geral_{}, impresso_{};
    std::array<Currency, 2> anterioresObra_{}, anteriores_{}, anterioresImpresso_{};
};

} // namespace tavrin
