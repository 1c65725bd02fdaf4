#pragma once
// The check of the commitments up to a competência, by organ: committed,
// annulled, liquidated (net of reversals), paid and reversed payments, each
// the commitment's own sums up to the competência. The title line is the
// layout's own. A4 portrait, no signature block.
//
//   TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento rel("032021");
//   rel.setRows(consultaConferenciaEmpenhos(banco, "032021", false));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConferenciaEmpenhos = QStringLiteral("DESMONSTRATIVO DESPESAS EMP-LIQ-PAG");

// ORGAO, DESCR, NEMP, ACAO, NDESP, FONTE, VALOR, VL_ESTORNADO (null without
// annulments), VL_LIQ, VL_PAGO, VL_ESTPAG, by organ and number. naoAnuladas:
// only the commitments not wholly annulled ("1 - Não Liquidada").
std::shared_ptr<report::MemoryRowSource> consultaConferenciaEmpenhos(db::Database& banco, const QString& competencia,
                                                                     bool naoAnuladas);

class TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento : public report::FramedReport {
public:
    explicit TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento(const QString& competencia);

    // Committed, annulled, liquidated, paid, reversed payments of the last summary.
    using Valores = std::array<Currency, 5>;
    const Valores& totalGeral() const { return impresso_; }

private:
    void reportStart() override { geral_ = orgao_ = {}; }
    Valores orgao_{}, geral_{}, impresso_{};
};

} // namespace tavrin
