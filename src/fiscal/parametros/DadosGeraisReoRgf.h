#pragma once
// The rules of the general-data form of the fiscal-report parameters: the
// warnings when a year or period box is left, the checks of the save, the
// consolidated-debt amounts that exercises after 2018 no longer take, and
// the save itself (question, checks, one transaction, message).
#include "core/Competencia.h"

#include <QString>
#include <QStringList>

namespace tavrin {

class EdicaoInfoReoRgf;
namespace db {
class Dataset;
}

// The year boxes (AAAA) and the period boxes (MMAAAA), in the order the save checks them.
inline const QStringList kCamposAnoReoRgf = {"ANO_ATUA", "ANO_ANTERIOR"};
inline const QStringList kCamposPeriodoReoRgf = {"MES_INICIO", "BM_INICIO", "BM_FIM", "SM_INICIO",
                                                 "SM_FIM",     "AN_INICIO", "AN_FIM"};
// The consolidated-debt amounts, zero and locked from exercise 2019.
inline const QStringList kCamposDividaConsolidada = {"VL_DIVIDA_CONSOL_ANT", "VL_DIVIDA_CONSOL_BIM",
                                                     "VL_DIVIDA_CONSOL_BIM_ANT"};

// The warning of a year or period box left with the wrong length; empty
// when it is fine or the box is neither.
QString avisoSaidaReoRgf(const QString& campo, const QString& texto);

// The periods as the row holds them.
PeriodosFiscais periodosDoRegistro(const db::Dataset& ds);

// The save's check: years of 4 digits, periods of 6 digits with a month
// 01 to 12 ("00" only in BM_INICIO, the bimester start of January), and
// the twelve-month window not starting after it ends (year first).
bool periodosCorretos(const PeriodosFiscais& p);

// ANO_ATUA compared as text above "2018".
bool dividaConsolidadaTravada(const QString& anoAtua);
// Zeroes the three amounts in the edit buffer when the exercise locks them.
void aplicarTravaDivida(db::Dataset& ds);

// "&Gravar": asks, checks, writes, tells. True when written.
bool gravarDadosGerais(EdicaoInfoReoRgf& edicao);

} // namespace tavrin
