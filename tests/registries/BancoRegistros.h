#pragma once
// The year-database fixture with the scripted answerer and the working
// context of a registry session.
#include "BancoTeste.h"
#include "ScriptedInteraction.h"

#include "core/Contexto.h"
#include "registries/Registry.h"

namespace tavrin::test {

class BancoRegistros : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().VersaoFonte = QStringLiteral("1");
    }
    static int contar(const QString& sql, const db::Params& p = {}) { return int(banco().value(sql, p).asInteger()); }
    ScriptedInteraction ui_;
};

} // namespace tavrin::test
