#include "shell/RegrasCompetencia.h"

#include "core/Contexto.h"

namespace tavrin {

CompetenciaDigitada ValidarCompetencia(const QString& mm, const QString& aaaa, int anoExercicio)
{
    if (mm.size() != 2 || aaaa.size() != 4)
        return {std::nullopt, kMsgCompetenciaFormato};
    const auto c = Competencia::deMMAAAA(mm + aaaa);
    if (!c) {
        bool ano = false;
        aaaa.toInt(&ano);
        return {std::nullopt, ano ? kMsgCompetenciaMes : kMsgCompetenciaFormato};
    }
    if (c->ano() != anoExercicio)
        return {std::nullopt, kMsgCompetenciaAno.arg(anoExercicio)};
    return {c, QString()};
}

std::optional<Competencia> CompetenciaDoAno(const QString& mmaaaa, int ano)
{
    const auto c = Competencia::deMMAAAA(mmaaaa);
    if (!c || c->ano() != ano)
        return std::nullopt;
    return c;
}

QString CompletarMes(const QString& mm)
{
    const QString t = mm.trimmed();
    return t.size() == 1 ? QStringLiteral("0") + t : t;
}

QString PastaCapturaSagresPara(const QString& ano, bool terminalService)
{
    const QString relativo = terminalService ? QStringLiteral("TSCLIENT/C/Sagres/Captura") + ano + u'/'
                                             : QStringLiteral("Sagres/Captura") + ano + u'/';
    return ctx().caminhoPrograma(relativo);
}

} // namespace tavrin
