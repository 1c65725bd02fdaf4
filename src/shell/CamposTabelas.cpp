#include "shell/CamposTabelas.h"

#include "core/Currency.h"

namespace tavrin {

void DeclararValorRP(db::Dataset& ds, const QString& rotulo)
{
    ds.addCalculatedField(QStringLiteral("VALOR_RP"), db::FieldType::Currency)
        .setLabel(rotulo)
        .setFormat(QStringLiteral("#,##0.00"));
    ds.onCalcFields = [](db::Dataset& d) {
        d.setValue(QStringLiteral("VALOR_RP"), d.value(QStringLiteral("VALOR_RP_P")).asCurrency() +
                                                   d.value(QStringLiteral("VALOR_RP_NP")).asCurrency());
    };
}

} // namespace tavrin
