#include "execution/TravaPlanoContas.h"

#include "core/Interaction.h"
#include "shell/TravasControle.h"

namespace tavrin {

bool planoContasLivre(db::Database& banco)
{
    return db::travaDisponivel(banco, kTravaPlanoContas);
}

bool travarPlanoContas(db::Database& banco)
{
    return tomarTravaControle(banco, kTravaPlanoContas);
}

void liberarPlanoContas(db::Database& banco)
{
    soltarTravaControle(banco, kTravaPlanoContas);
}

bool executarComPlanoContasTravado(db::Database& banco, const QString& recusa, const std::function<void()>& trabalho)
{
    TravaPlanoContas trava(banco);
    if (!trava.obtida()) {
        ui().error(recusa);
        return false;
    }
    trabalho();
    return true;
}

TravaPlanoContas::TravaPlanoContas(db::Database& banco) : banco_(banco), obtida_(travarPlanoContas(banco))
{}

TravaPlanoContas::~TravaPlanoContas()
{
    if (!obtida_)
        return;
    try {
        liberarPlanoContas(banco_);
    } catch (const std::exception&) {
        // A destructor must not throw; the flag stays, with this connection
        // as its holder, until the next rebuild finds the connection gone.
    }
}

} // namespace tavrin
