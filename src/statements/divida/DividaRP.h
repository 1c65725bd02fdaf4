#pragma once
// The floating-debt register ("Dívida Flutuante de Restos a Pagar",
// tbDividaRP): per managing unit, year of inscription and kind (processed
// or not), the restos-a-pagar amounts Anexo 17 and Anexo XX read. The
// import rebuilds the whole table from the restos a pagar carried into the
// year, their payments and cancellations, and the year's own commitments
// still to be inscribed; it replaces every unit's rows in one transaction,
// so a failure leaves the rows it found.
//
//   if (perguntarImportacaoDividaRP()) ImportarDividaRP(banco, "2021");
#include "db/Database.h"
#include "registries/RegistryDef.h"

#include <QString>
#include <functional>

namespace tavrin {

inline const QString kMsgImportarDividaRP =
    QStringLiteral("Esta opção ira deletar todos os registros. Desaja iniciar a importação?");
inline const QString kMsgDividaRPJaCadastrada =
    QStringLiteral("A UNIDADE GESTORA e ANO e a opção de PROCESSADOS já está cadastrado no Sistema...");
inline const QString kMsgAnoDividaRPNaoCadastrado = QStringLiteral("Ano não cadastrado no Sistema!");
inline const QString kCaptionDividaRP = QStringLiteral("Dívida Flutuante de Restos a Pagar");
inline const QString kBotaoImportarDividaRP = QStringLiteral("Importar Informaçõe");

// The register as the house registry window shows it (TFrmDividaRP): list
// by year descending, search by year, the maintenance tab and the import
// button. The exercise year of the import is read from the competência
// when the button is pressed.
RegistryDef registroDividaRP();

// The import's question; true on "Sim".
bool perguntarImportacaoDividaRP();

// Rebuilds tbDividaRP for the exercise year `ano` (AAAA): the delete and
// every insert in one transaction. `antesDeInserir` (tests) runs before
// each insert with its number from 1. Returns the rows written. A database
// failure is thrown after the transaction is rolled back. Two imports at
// once: the later one waits for the earlier and then runs again on its
// result, so the table holds one set.
int ImportarDividaRP(db::Database& banco, const QString& ano, const std::function<void(int)>& antesDeInserir = {});

} // namespace tavrin
