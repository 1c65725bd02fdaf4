#pragma once
// Lei 4.320 Anexo XIX, consolidated by economic nature: the expense
// committed and paid in the month and up to the month by element of
// expense (TBDESPFOR rows of REL '200' as the monthly update left them),
// with the four totals above the signatures.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <QHash>
#include <array>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoXIX =
    QStringLiteral("ANEXO XIX - CONSOLIDADO SEGUNDO NATUREZA ECONÔMICA - LEI 4320 de 1964");
inline const QString kSemElementoDespesa = QStringLiteral("CADASTRE ESTE ELEMENTO DE DESPESA NA TABElA");

// "3390300000" -> "3390.30.00.00".
QString codigoElementoAnexoXIX(const QString& codigo);

class TQr_Emi_ConsolidadoSegundoNaturezaEconomica : public report::FramedReport {
public:
    explicit TQr_Emi_ConsolidadoSegundoNaturezaEconomica(db::Database& banco);

protected:
    void reportStart() override;

private:
    db::Database& banco_;
    QHash<QString, QString> naturezas_;
    // committed in the month, up to the month; paid in the month, up to the month
    std::array<Currency, 4> total_{};
};

} // namespace tavrin
