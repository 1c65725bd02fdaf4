#pragma once
// "RELAÇÃO DOS EMPENHOS (ORDEM ALFABÉTICA)": the commitments registered in
// the competência, by creditor name, with what of each was annulled and
// paid up to the competência and what is left to pay. A4 landscape.
//
//   TQr_Emi_RelacaoDosEmpenhosOrdemAlfa rel;
//   rel.setRows(consultaEmpenhosOrdemAlfa(banco, "032021", escopo));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloEmpenhosOrdemAlfa = QStringLiteral("RELAÇÃO DOS EMPENHOS (ORDEM ALFABÉTICA)");

// NEMP, DATA, ACAO, NDESP, FONTE, NOME (empty for a creditor not
// registered), VALOR, VL_ESTEMP, VL_PAGO (gross payments less their
// reversals), VL_APAGAR, by creditor name and number.
std::shared_ptr<report::MemoryRowSource> consultaEmpenhosOrdemAlfa(db::Database& banco, const QString& competencia,
                                                                   const EscopoPacote& escopo);

class TQr_Emi_RelacaoDosEmpenhosOrdemAlfa : public report::FramedReport {
public:
    TQr_Emi_RelacaoDosEmpenhosOrdemAlfa();

    // Committed, annulled, paid, to pay of the last summary.
    using Valores = std::array<Currency, 4>;
    const Valores& total() const { return impresso_; }

private:
    void reportStart() override { total_ = {}; }
    Valores total_{}, impresso_{};
};

} // namespace tavrin
