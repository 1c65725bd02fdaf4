#pragma once
// Anexo XX, origin and application of resources not consigned in the
// budget: the restos a pagar of earlier years and the extra-budget
// accounts with their previous-year debit and credit, the year's debit and
// credit, the cancelled amount and the current balance with its side, in
// red where it stands against the account's nature (A4 landscape,
// execution frame). Rows of GerarAnexoXX_RecursosNaoConsignados in TIPO,
// SIT order; the natures of the chart's accounts are handed in.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QHash>
#include <array>

namespace tavrin {

class TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento : public report::FramedReport {
public:
    TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento();
    // NATUREZA of TBCONTABIL_PCASP by CODIGO.
    void setNaturezas(QHash<QString, QString> n) { naturezas_ = std::move(n); }

    // e = a1 − a2 + b − c + d: the cancelled column counts like a debit,
    // although the heading's formula leaves it out.
    static Currency saldo(const report::Row& r);

    report::Element* lbPCASP = nullptr;
    report::Element* lbDC = nullptr;
    report::Element* LB_VL_SALDO = nullptr;
    report::Element* LB_TOTAL_SALDO = nullptr;
    report::Element* lbDC_T = nullptr;

private:
    struct Col {
        static constexpr double conta = 0, codigo = 40, descricao = 54, valores = 128, largura = 24, saldo = 248,
                                lado = 270, fim = 277;
    };
    void reportStart() override;

    QHash<QString, QString> naturezas_;
    std::array<Currency, 5> totais_{};
};

} // namespace tavrin
