#pragma once
// Anexo II: each programme on its own page with its indicators and objectives,
// one block per action with the physical targets and amounts of the four years.
#include "planning/relatorios/LayoutPPA.h"

#include <QHash>

namespace tavrin {

class TQr_Rel_Programa_Finalistico : public LayoutPPA {
public:
    explicit TQr_Rel_Programa_Finalistico(const QString& titulo);
    // The indicator and objective texts by programme code.
    QHash<QString, QString> indicadores, objetivos;

protected:
    void reportStart() override { metas_ = valores_ = {}; }

private:
    Valores metas_{}, valores_{};
};

} // namespace tavrin
