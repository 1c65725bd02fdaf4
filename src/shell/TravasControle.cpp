#include "shell/TravasControle.h"

#include "core/Interaction.h"

namespace tavrin {

bool tomarTravaControle(db::Database& banco, const db::TravaComDono& trava)
{
    switch (db::tomarTrava(banco, trava, kEsperaTravaSegundos)) {
    case db::Obtencao::Recusada:
        return false;
    case db::Obtencao::Retomada:
        ui().warning(kMsgTravaRetomada, kCaptionSistema);
        return true;
    case db::Obtencao::Obtida:
        return true;
    }
    return false;
}

void soltarTravaControle(db::Database& banco, const db::TravaComDono& trava)
{
    db::soltarTrava(banco, trava, kEsperaTravaSegundos);
}

} // namespace tavrin
