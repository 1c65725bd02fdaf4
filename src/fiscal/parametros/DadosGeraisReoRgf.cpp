/*
 * Checks and saves the general data of the fiscal-report parameters. Leaving a box tests only its
 * length, while the save reads the periods from the edit buffer and tests digits, months and
 * order. A save goes through question, check, debt lock and write in that order, and ends early
 * with false when one of them refuses or fails.
 */
#include "fiscal/parametros/DadosGeraisReoRgf.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"

namespace tavrin {

namespace {

// Accepts only ASCII 0 to 9, and an empty text passes, so callers test the length first.
bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool anoValido(const QString& t)
{
    return t.size() == 4 && soDigitos(t);
}

// MMAAAA with month 01 to 12, or 00 when allowed.
bool periodoValido(const QString& t, bool aceitaMesZero)
{
    // "132024" fails on its month 13; "002024" passes only when aceitaMesZero is true.
    if (t.size() != 6 || !soDigitos(t))
        return false;
    const int mes = t.left(2).toInt();
    return (mes >= 1 && mes <= 12) || (aceitaMesZero && mes == 0);
}

// "AAAAMM" orders two periods chronologically.
QString anoMes(const QString& mmaaaa)
{
    // "122023" becomes "202312" and "012024" becomes "202401", so text order is time order;
    // comparing the raw texts would put December 2023 last.
    return mmaaaa.mid(2, 4) + mmaaaa.left(2);
}

} // namespace

QString avisoSaidaReoRgf(const QString& campo, const QString& texto)
{
    if (kCamposAnoReoRgf.contains(campo) && texto.size() != 4)
        return kMsgDigiteAno;
    if (kCamposPeriodoReoRgf.contains(campo) && texto.size() != 6)
        return kMsgDigitePeriodo;
    return {};
}

PeriodosFiscais periodosDoRegistro(const db::Dataset& ds)
{
    auto v = [&](const char* c) { return ds.value(QString::fromLatin1(c)).asString(); };
    PeriodosFiscais p;
    p.ANO_ATUA = v("ANO_ATUA");
    p.ANO_ANTERIOR = v("ANO_ANTERIOR");
    p.MES_INICIO = v("MES_INICIO");
    p.BM_INICIO = v("BM_INICIO");
    p.BM_FIM = v("BM_FIM");
    p.SM_INICIO = v("SM_INICIO");
    p.SM_FIM = v("SM_FIM");
    p.AN_INICIO = v("AN_INICIO");
    p.AN_FIM = v("AN_FIM");
    return p;
}

bool periodosCorretos(const PeriodosFiscais& p)
{
    if (!anoValido(p.ANO_ATUA) || !anoValido(p.ANO_ANTERIOR))
        return false;
    for (const QString* t : {&p.MES_INICIO, &p.BM_FIM, &p.SM_INICIO, &p.SM_FIM, &p.AN_INICIO, &p.AN_FIM})
        if (!periodoValido(*t, false))
            return false;
    if (!periodoValido(p.BM_INICIO, true))
        return false;
    return anoMes(p.AN_INICIO) <= anoMes(p.AN_FIM);
}

bool dividaConsolidadaTravada(const QString& anoAtua)
{
    // "2018" is not locked and "2019" is. Text order equals number order only for years of four
    // digits, which gravarDadosGerais checks before it gets here.
    return anoAtua > QStringLiteral("2018"); // a text comparison of the year, as stored
}

void aplicarTravaDivida(db::Dataset& ds)
{
    if (!dividaConsolidadaTravada(ds.value(QStringLiteral("ANO_ATUA")).asString()))
        return;
    for (const QString& c : kCamposDividaConsolidada)
        ds.setValue(c, Currency());
}

bool gravarDadosGerais(EdicaoInfoReoRgf& edicao)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaAlteracaoDados))
        return false;
    if (!periodosCorretos(periodosDoRegistro(edicao.dados()))) {
        ui().error(kMsgInformacoesIncorretas);
        return false;
    }
    try {
        // The zeros must be in the buffer before gravar compares it with the row as read, or they
        // would not be part of the update. If the write fails they stay in the buffer.
        aplicarTravaDivida(edicao.dados());
        edicao.gravar();
    } catch (const db::DbError& e) {
        ui().error(QString::fromUtf8(e.what()));
        return false;
    }
    ui().info(kMsgParametrosAlterados);
    return true;
}

} // namespace tavrin
