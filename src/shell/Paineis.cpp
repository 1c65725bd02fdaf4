#include "shell/Paineis.h"

namespace tavrin {

QStringList PaineisStatus(const ContextoTrabalho& c)
{
    return {
        QStringLiteral("COMPETÊNCIA: ") + c.CompetenciaAtual.left(2) + u'/' + c.CompetenciaAtual.mid(2, 4),
        c.NomeOperador,
        QStringLiteral("ANO: ") + c.AnoExercicio,
        QStringLiteral("Versão: ") + c.VersaoSistema,
        c.DescricaoUnidadeSelecionada,
        c.DescricaoGrupoTrabalho,
    };
}

QString TextoExercicio(const ContextoTrabalho& c) { return QStringLiteral("Exercício - ") + c.AnoExercicio; }

QString TextoUnidadeGrupo(const ContextoTrabalho& c)
{
    return c.NomeUnidadeTrabalho + QStringLiteral(" ( ") + c.DescricaoGrupoTrabalho + QStringLiteral(" )");
}

} // namespace tavrin
