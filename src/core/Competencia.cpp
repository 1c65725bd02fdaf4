#include "core/Competencia.h"

#include <stdexcept>

namespace tavrin {

namespace {

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

Competencia::Competencia(int mes, int ano) : mes_(mes), ano_(ano)
{
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        throw std::invalid_argument("competência fora da faixa");
}

std::optional<Competencia> Competencia::deMMAAAA(const QString& texto)
{
    if (texto.size() != 6 || !soDigitos(texto))
        return std::nullopt;
    const int mes = texto.left(2).toInt();
    const int ano = texto.mid(2).toInt();
    if (mes < 1 || mes > 12 || ano < 1)
        return std::nullopt;
    return Competencia(mes, ano);
}

std::optional<Competencia> Competencia::deMMAA(const QString& texto)
{
    if (texto.size() != 4 || !soDigitos(texto))
        return std::nullopt;
    const int mes = texto.left(2).toInt();
    if (mes < 1 || mes > 12)
        return std::nullopt;
    return Competencia(mes, 2000 + texto.mid(2).toInt());
}

Competencia Competencia::doDia(const QDate& dia)
{
    return Competencia(dia.month(), dia.year());
}

QString Competencia::mmaaaa() const
{
    return doisDigitos(mes_) + QStringLiteral("%1").arg(ano_, 4, 10, QLatin1Char('0'));
}
QString Competencia::mmaa() const
{
    return doisDigitos(mes_) + doisDigitos(ano_ % 100);
}
QString Competencia::mmBarraAaaa() const
{
    return doisDigitos(mes_) + u'/' + QStringLiteral("%1").arg(ano_, 4, 10, QLatin1Char('0'));
}

QDate Competencia::primeiroDia() const
{
    return QDate(ano_, mes_, 1);
}
QDate Competencia::ultimoDia() const
{
    return primeiroDia().addMonths(1).addDays(-1);
}

Competencia Competencia::anterior() const
{
    return mes_ == 1 ? Competencia(12, ano_ - 1) : Competencia(mes_ - 1, ano_);
}
Competencia Competencia::seguinte() const
{
    return mes_ == 12 ? Competencia(1, ano_ + 1) : Competencia(mes_ + 1, ano_);
}

PeriodosFiscais Competencia::periodosFiscais() const
{
    const QString aa = QString::number(ano_);
    const QString anterior = QString::number(ano_ - 1);
    PeriodosFiscais p;
    p.ANO_ATUA = aa;
    p.ANO_ANTERIOR = anterior;
    p.MES_INICIO = QStringLiteral("01") + aa;
    // January gives "00" + year: kept as the fiscal reports have always read
    // it (the bimester before January is not looked up).
    p.BM_INICIO = doisDigitos(mes_ - 1) + aa;
    p.BM_FIM = doisDigitos(mes_) + aa;
    if (mes_ > 5) {
        p.SM_INICIO = QStringLiteral("07") + anterior;
        p.SM_FIM = QStringLiteral("12") + anterior;
    } else {
        p.SM_INICIO = QStringLiteral("01") + anterior;
        p.SM_FIM = QStringLiteral("06") + anterior;
    }
    if (mes_ == 12) {
        p.AN_INICIO = QStringLiteral("01") + aa;
        p.AN_FIM = QStringLiteral("12") + aa;
    } else {
        // The twelve months that end in this one.
        p.AN_INICIO = doisDigitos(mes_ + 1) + anterior;
        p.AN_FIM = doisDigitos(mes_) + aa;
    }
    return p;
}

QDate diaCadastroNoExercicio(const QDate& sessao, const Competencia& competencia)
{
    if (sessao.isValid() && sessao.year() == competencia.ano())
        return sessao;
    if (sessao.isValid() && sessao.year() < competencia.ano())
        return competencia.primeiroDia();
    return competencia.ultimoDia();
}

} // namespace tavrin
