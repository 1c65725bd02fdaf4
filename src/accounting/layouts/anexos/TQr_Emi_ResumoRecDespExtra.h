#pragma once
// Origin and use of resources outside the budget: every extra-budget
// account with its opening balance, the receipts credited and the payments
// debited to it (accumulated and of the month) and its balance with its
// side, in red where the balance stands against the account's nature
// (A4 landscape).
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QColor>
#include <array>

namespace tavrin {

inline const QString kTituloResumoRecDespExtra =
    QStringLiteral("DEMONSTRATIVO DE ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO ORÇAMENTO");

class TQr_Emi_ResumoRecDespExtra : public report::FramedReport {
public:
    TQr_Emi_ResumoRecDespExtra();
    // Rows of consultaResumoRecDespExtra.
    void setDados(std::shared_ptr<const report::RowSource> contas) { setRows(std::move(contas)); }

    struct Lado {
        QString lado; // "D" or "C"
        bool contraNatureza = false;
    };
    // The side of balance d of an account of nature `natureza` ("D" debit,
    // anything else credit) and whether it stands against that nature.
    static Lado lado(const QString& natureza, Currency d);

private:
    struct Col {
        static constexpr double conta = 0, natureza = 18, codigo = 23, descricao = 36, valores = 98, largura = 22,
                                lado = 252, fim = 277;
    };
    void reportStart() override;

    std::array<Currency, 6> totais_{};
    report::Element* saldo_ = nullptr;
    report::Element* ladoSaldo_ = nullptr;
};

} // namespace tavrin
