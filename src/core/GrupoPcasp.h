#pragma once
// The group an account of the entity's chart is filed under (TBGRUPOPCASP,
// TBPCONTAS.GRUPOPCASP), code P.KK.00: P the power that holds the account,
// 1 the legislature and 2 the executive (the Balanço Financeiro splits the
// cash by it, a group below '20000' being the legislature's), KK the kind
// of account. The year databases ship these groups (TBGRUPOPCASP.sql).
#include <QString>
#include <utility>

namespace tavrin {

// The group of an account of type `tipoConta` ("1" bank to "7"
// interferential) and extra-budget kind `extraorc` (4 and 5 restos a
// pagar) held by the power given; empty for an unknown type.
inline QString codigoGrupoPcasp(bool legislativo, const QString& tipoConta, int extraorc)
{
    static const std::pair<const char*, const char*> kTipos[] = {{"1", "01"}, {"3", "03"}, {"4", "04"}, {"2", "05"},
                                                                 {"5", "06"}, {"6", "07"}, {"7", "09"}};
    QString tipo = extraorc == 4 || extraorc == 5 ? QStringLiteral("08") : QString();
    for (const auto& [conta, grupo] : kTipos)
        if (tipo.isEmpty() && tipoConta.trimmed() == QLatin1String(conta))
            tipo = QLatin1String(grupo);
    if (tipo.isEmpty())
        return {};
    return (legislativo ? QStringLiteral("1") : QStringLiteral("2")) + tipo + QStringLiteral("00");
}

} // namespace tavrin
