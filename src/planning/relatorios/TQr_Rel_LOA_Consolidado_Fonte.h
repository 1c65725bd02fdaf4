#pragma once
// The budget consolidated by source of funds: one line per fonte with its
// projects, activities and special operations and their total, and the
// grand total; no signature block. The descriptions come from the sources'
// registry, read when the report starts; a fonte it lacks prints its code
// with a blank description.
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include <array>

namespace tavrin {

class TQr_Rel_LOA_Consolidado_Fonte : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_Consolidado_Fonte(db::Database& banco, const QString& versaoFonte);

protected:
    void reportStart() override;

private:
    QString versaoFonte_;
    QHash<QString, QString> fontes_;
    std::array<Currency, 4> total_{};
};

} // namespace tavrin
