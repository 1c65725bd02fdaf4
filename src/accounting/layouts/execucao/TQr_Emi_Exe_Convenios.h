#pragma once
// "ANEXO X - DEMONSTRATIVO DE CONVÊNIOS": every agreement with its amount,
// counterpart, the balance of its accounts before the year, what they
// received and spent up to the competência, and the balance. A4 landscape.
//
//   TQr_Emi_Exe_Convenios rel;
//   rel.setRows(consultaConvenios(banco, "032021", escopo));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConvenios = QStringLiteral("ANEXO X - DEMONSTRATIVO DE CONVÊNIOS");

// NUMERO, OBJETIVO, DT_CELEBRACAO, VALOR_CONV, VALOR_CONTRA and, over the
// agreement's accounts (tbPContas TPESPECIAL 3, 4, 5 or 7 with movement up
// to the competência, within the scope's accounts): VL_SDINICIAL (balance
// before 1 January), VL_RECEITAS (budget receipts, deductions and reversals
// with their sign), VL_DESPESAS (gross budget and restos-a-pagar payments
// net of their reversals), VL_SALDO; by date of celebration.
std::shared_ptr<report::MemoryRowSource> consultaConvenios(db::Database& banco, const QString& competencia,
                                                           const EscopoPacote& escopo);

class TQr_Emi_Exe_Convenios : public report::FramedReport {
public:
    TQr_Emi_Exe_Convenios();

    // Opening balance, receipts, expenses, balance of the last summary.
    using Valores = std::array<Currency, 4>;
    const Valores& total() const { return impresso_; }

private:
    void reportStart() override { total_ = {}; }
    Valores total_{}, impresso_{};
};

} // namespace tavrin
