#include "shell/Paineis.h"

#include "core/Competencia.h"

namespace tavrin {

QStringList PaineisStatus(const ContextoTrabalho& c)
{
    const auto competencia = Competencia::deMMAAAA(c.CompetenciaAtual);
    return {
        QStringLiteral("COMPETÊNCIA: ") + (competencia ? competencia->mmBarraAaaa() : c.CompetenciaAtual),
        c.NomeOperador,
        QStringLiteral("ANO: ") + c.AnoExercicio,
        QStringLiteral("Versão: ") + c.VersaoSistema,
        c.DescricaoUnidadeSelecionada,
        c.DescricaoGrupoTrabalho,
    };
}

QString TextoExercicio(const ContextoTrabalho& c)
{
    return QStringLiteral("Exercício - ") + c.AnoExercicio;
}

QString TextoUnidadeGrupo(const ContextoTrabalho& c)
{
    return c.NomeUnidadeTrabalho + QStringLiteral(" ( ") + c.DescricaoGrupoTrabalho + QStringLiteral(" )");
}

} // namespace tavrin
