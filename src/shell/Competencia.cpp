#include "shell/Competencia.h"

#include "core/Contexto.h"

namespace tavrin {

namespace {
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}
} // namespace

PeriodosFiscais CalcularPeriodosFiscais(int mes, int ano)
{
    const QString aa = QString::number(ano);
    const QString anterior = QString::number(ano - 1);
    PeriodosFiscais p;
    p.ANO_ATUA = aa;
    p.ANO_ANTERIOR = anterior;
    p.MES_INICIO = QStringLiteral("01") + aa;
    p.BM_INICIO = doisDigitos(mes - 1) + aa;
    p.BM_FIM = doisDigitos(mes) + aa;
    if (mes > 5) {
        p.SM_INICIO = QStringLiteral("07") + anterior;
        p.SM_FIM = QStringLiteral("12") + anterior;
    } else {
        p.SM_INICIO = QStringLiteral("01") + anterior;
        p.SM_FIM = QStringLiteral("06") + anterior;
    }
    if (mes == 12) {
        p.AN_INICIO = QStringLiteral("01") + aa;
        p.AN_FIM = QStringLiteral("12") + aa;
    } else {
        p.AN_INICIO = doisDigitos(mes + 1) + anterior;
        p.AN_FIM = doisDigitos(mes) + aa;
    }
    return p;
}

std::optional<QString> ValidarCompetencia(const QString& mm, const QString& aaaa, const QString& anoExercicio)
{
    if (mm.size() != 2 || aaaa.size() != 4 || !soDigitos(mm) || !soDigitos(aaaa))
        return kMsgCompetenciaFormato;
    const int mes = mm.toInt();
    if (mes < 1 || mes > 12)
        return QStringLiteral("Mês da competência inválido: informe um mês de 01 a 12.");
    if (aaaa != anoExercicio)
        return QStringLiteral("A competência deve ser do exercício aberto (%1).").arg(anoExercicio);
    return std::nullopt;
}

bool CompetenciaDoAno(const QString& mmaaaa, const QString& aaaa)
{
    if (mmaaaa.size() != 6 || !soDigitos(mmaaaa) || mmaaaa.mid(2, 4) != aaaa)
        return false;
    const int mes = mmaaaa.left(2).toInt();
    return mes >= 1 && mes <= 12;
}

QString CompletarMes(const QString& mm)
{
    const QString t = mm.trimmed();
    return t.size() == 1 ? QStringLiteral("0") + t : t;
}

QString PastaCapturaSagresPara(const QString& ano, bool terminalService)
{
    const QString relativo = terminalService
        ? QStringLiteral("TSCLIENT\\C\\Sagres\\Captura") + ano + u'\\'
        : QStringLiteral("Sagres\\Captura") + ano + u'\\';
    return ctx().caminhoPrograma(relativo);
}

} // namespace tavrin
