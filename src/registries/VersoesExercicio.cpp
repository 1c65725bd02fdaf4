#include "registries/VersoesExercicio.h"

#include "core/Contexto.h"

namespace tavrin {

int anoDaSessao()
{
    const ContextoTrabalho& c = ctx();
    const int ano = c.CompetenciaAtual.mid(2, 4).toInt();
    return ano > 0 ? ano : c.AnoExercicio.toInt();
}

int versaoReceitaDoExercicio()
{
    if (anoDaSessao() >= 2022)
        return kVersaoTabelas2022;
    const int versao = ctx().VersaoReceita.toInt();
    return versao > 0 ? versao : kVersaoReceitaPadrao;
}

int versaoFonteDoExercicio()
{
    if (anoDaSessao() >= 2022)
        return kVersaoTabelas2022;
    return ctx().VersaoFonte.toInt();
}

} // namespace tavrin
