#pragma once
// The two annual statements built on the floating-debt register, written
// into TBREL01 for one report code and operator (another operator's rows
// stay): Anexo 17, the floating debt ('419': restos a pagar by year and
// kind, then the extra-budget accounts from the treasury movements), and
// Anexo XX, the resources not consigned in the budget ('489': restos a
// pagar of earlier years, then the extra-budget accounts from their stored
// totals). The annual-balance run prints them; the annual-accounts file
// reads the same rows. No window: failures are thrown, and nothing of the
// run is written then.
//
//   GerarAnexo17_DividaFlutuante(banco, "419", {"201001"}, "122021", cpf);
//   GerarAnexo17_DividaFlutuante("419");   // units, competência, operator of the session
#include "db/Database.h"

#include <QString>
#include <QStringList>

namespace tavrin {

inline const QString kRelAnexo17 = QStringLiteral("419");
inline const QString kRelAnexoXX = QStringLiteral("489");

// Anexo 17 for the managing units `unidades` (codes), the exercise year of
// `competencia` (MMAAAA) and `operador`. TIPO "0001" rows keyed ANO +
// PROCESSADO in REFERENCIA1, TIPO "0002" rows keyed by the account with
// its PCASP code in REFERENCIA2; SIT numbers both in order.
void GerarAnexo17_DividaFlutuante(db::Database& banco, const QString& relatorio, const QStringList& unidades,
                                  const QString& competencia, const QString& operador);
// The same from the session: the year database, CodigosSelecionados
// (the unit dialog's quoted list), CompetenciaAtual and CpfOperador.
void GerarAnexo17_DividaFlutuante(const QString& relatorio);

// Anexo XX for the same inputs: the register rows of the units outside the
// exercise year, then every extra-budget account with an amount.
void GerarAnexoXX_RecursosNaoConsignados(db::Database& banco, const QString& relatorio, const QStringList& unidades,
                                         const QString& competencia, const QString& operador);
void GerarAnexoXX_RecursosNaoConsignados(const QString& relatorio);

// "d.d.d.d.d.dd.dd" from the first nine digits of a PCASP code.
QString contaPCASPPontuada(const QString& codigo);

} // namespace tavrin
