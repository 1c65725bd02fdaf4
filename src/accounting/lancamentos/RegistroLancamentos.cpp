#include "accounting/lancamentos/RegistroLancamentos.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "execution/ArquivosExternos.h"

namespace tavrin {

void registrarLancamentosContabeis(db::Database& banco)
{
    // The screen shows what it is answered: a failed rebuild's failures, or
    // the revenue a written journal left without its bank and VPA pair and
    // the commitments whose work or asset is not registered.
    escritoresContabeis().GerarLancamentosContabeis = [&banco]() -> QString {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return kMsgCompetenciaLancamentos + ctx().CompetenciaAtual;
        const ResultadoGeracao r = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, *competencia);
        return respostaGeracao(r);
    };
    // A refused rebuild's answer: the pages that go on after it say that
    // what they make comes from the journal as it was.
    escritoresContabeis().GeracaoRecusada = respostaDeFalha;
}

} // namespace tavrin
