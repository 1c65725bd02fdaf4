#pragma once
// The credit decrees of the competência, for checking: each decree with
// its organs and appropriations, the kind of credit and the source of the
// money, a total per decree and the grand total.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

inline const QString kTituloDecretoMensal = QStringLiteral("DECRETOS MENSAL PARA CONFERÊNCIA");

class TQr_Emi_DecretoMensalConferencia : public report::FramedReport {
public:
    TQr_Emi_DecretoMensalConferencia();
    // Rows of consultaDecretoMensal.
    void setDados(std::shared_ptr<const report::RowSource> decretos) { setRows(std::move(decretos)); }

    // "Suplementação", "Anulação", "Especial", "Extraordinário"; empty for any other kind.
    static QString tipoDecreto(const QString& tipo);

private:
    struct Col {
        static constexpr double funcional = 0, data = 62, tipo = 80, valor = 102, largura = 17.5, fim = 190;
    };
    void reportStart() override;

    std::array<Currency, 5> decreto_{}, geral_{};
    QString numeroAno_;
};

} // namespace tavrin
