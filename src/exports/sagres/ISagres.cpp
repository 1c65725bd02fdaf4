#include "exports/sagres/ISagres.h"

#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

namespace tavrin {

std::unique_ptr<ISagres> criarGeradorSagres(const ContextoSagres& contexto)
{
    const QString ano = contexto.ano();
    if (ano == u"2018")
        return std::make_unique<TSagres2018>(contexto);
    if (ano == u"2019")
        return std::make_unique<TSagres2019>(contexto);
    if (ano == u"2020")
        return std::make_unique<TSagres2020>(contexto);
    if (ano == u"2021")
        return std::make_unique<TSagres2021>(contexto);
    return nullptr;
}

} // namespace tavrin
