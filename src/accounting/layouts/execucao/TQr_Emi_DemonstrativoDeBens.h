#pragma once
// "ANEXO VI - DEMONSTRATIVO DE AQUISIÇÃO DE BENS MÓVEIS E IMÓVEIS, BAIXA
// PATRIMONIAL": the commitments flagged as assets up to a competência, one
// group per asset with its data and value, one line per commitment with
// what was committed (net of annulments), liquidated and paid up to the
// competência. A4 landscape.
//
//   TQr_Emi_DemonstrativoDeBens rel;
//   rel.setRows(consultaDemonstrativoDeBens(banco, "032021", escopo));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloDemonstrativoBens =
    QStringLiteral("ANEXO VI - DEMONSTRATIVO DE AQUISIÇÃO DE BENS MÓVEIS E IMÓVEIS, BAIXA PATRIMONIAL");

// NUMEROBENS, NEMP, DATA, NDESP, FORNECEDOR, NOME, DESCRICAO, DTAQUISICAO,
// TIPO, VALOR_BEM (the asset's, null for an asset not registered),
// VL_EMPENHADO, VL_LIQUIDADO, VL_PAGO, by asset and commitment number.
std::shared_ptr<report::MemoryRowSource> consultaDemonstrativoDeBens(db::Database& banco, const QString& competencia,
                                                                     const EscopoPacote& escopo);

// "Aquisição", "Baixa - Alienação", "Baixa - Inservíveis" for TIPO 1 to 3;
// empty for any other.
QString tipoBem(const QString& tipo);

class TQr_Emi_DemonstrativoDeBens : public report::FramedReport {
public:
    TQr_Emi_DemonstrativoDeBens();

    // Assets' value, committed, liquidated, paid of the last summary.
    using Valores = std::array<Currency, 4>;
    const Valores& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double numero = 0, descricao = 14, aquisicao = 102, tipo = 119, valorBem = 144,
                                larguraBem = 22, empenho = 168, data = 183, ndesp = 199, valores = 218, largura = 19.6;
    };
    void montarCabecalhoColunas();
    void montarGrupoBem();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Valores bem_{}, geral_{}, impresso_{};
};

} // namespace tavrin
