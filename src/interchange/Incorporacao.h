#pragma once
// The incorporated bodies of a municipality in the executive's year
// database: the number blocks a body's rows take there, the check of the
// managing-unit code that names its files, and the deletions that clear a
// body's rows (or every keyed-in incorporated row) before its files are
// loaded again.
//
// A body of work group G owns, in the executive's tables, the codes that
// start with G: accounts and assets G0000 to G9999, commitments G000000 to
// G999999, and its restos-a-pagar numbers are moved to G × 1.000.000 + n.
// Its accounts are those filed under the group (GRUPO_CONTA = G), wherever
// their code lies: the import files the body's there, and a body whose
// books were kept here has them numbered by the chart window from 1.
#include "db/Database.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::intercambio {

// The code moved into the block of group `grupo` with length k: G followed
// by the characters 2 to k + 1 of the text. A code at its full width of
// k + 1 characters has its first character replaced; a shorter one loses
// its first character, a longer one its tail.
QString substituirDigitoGrupo(QStringView texto, QChar grupo, int k);

// A restos-a-pagar commitment number of the body: up to 999.999 it becomes
// grupo × 1.000.000 + n; a larger one is left as it is.
qint64 numeroRestosIncorporado(qint64 numero, int grupo);

inline const QString kIncorporacaoInvalida =
    QStringLiteral("Driver para leitura do Arquivo Inválido; ou Código da Unidade Gestora não informado; ou Orgão de "
                   "Incorporação inválido/não informado!");

// The managing-unit code of an incorporated body: 4 to 6 letters or digits.
// It names the files read and is compared with the procurements' managing
// unit; anything else ("../x", "12/45") is refused before any file is read.
bool unidadeGestoraIncorporadaValida(const QString& codigo);

// An incorporated organ as the consolidation window lists it: "GRUPO_CONT -
// DESCR", with its managing unit.
struct OrgaoIncorporado {
    QString texto;
    QString unidadeGestora;
};
// The year's incorporated organs in work-group order.
std::vector<OrgaoIncorporado> orgaosIncorporados(db::Database& banco);
// The work group an entry of that list names: its first character when it
// is a digit 1 to 9 followed by " - "; 0 otherwise (a group of two digits
// names no block of codes).
int grupoOrgaoIncorporado(const QString& texto);

// The managing units of the incorporated organs, for "UND_GESTORA in".
inline const QString kUnidadesIncorporadas =
    QStringLiteral("(select UND_GESTORA from TBORGAO where INCORPORADO = 'S')");

// A contract as the receiving database held it, every column, kept by a
// deletion that takes its participant.
struct ContratoGuardado {
    db::Params colunas;
};

// Removes, in the caller's transaction, the rows of the body of work group
// `grupo` (one digit, 1 to 9) that its files bring back, for the whole year
// of `competencia` ("MMAAAA"), and nothing of another group: the suppliers
// registered from December of the year on are moved to January, then the
// reconciliations of the group's accounts, its cash rows (not those of month
// 00: those naming its accounts, its opening and monthly entries, the
// payments of its commitments and of its restos a pagar), the restos a
// pagar of its organs with their cancellations and liquidations, commitments
// and their liquidations and reversals in the commitment block, its works
// and assets,
// its procurements and participants (managing unit `unidadeGestora`; its
// amendments stay for the reader, which matches them by their key and
// deletes those the file no longer brings), the group's accounts with their
// links, its reallocations and decrees, and the appropriations its "E" and
// "X" decrees created. The order is the one the foreign keys take: payments
// before restos and commitments, links before accounts.
// Accounts that the previous year's movements or the retention units still
// name stay with those rows: no file brings them back. Every value is bound;
// a database error throws and the caller's transaction takes it all back.
//
// The contracts of the deleted participants go with them; when `contratos`
// is given they are kept there for restaurarContratos (no file of the body
// carries contracts: the executive's own are kept).
void excluirDadosIncorporacao(db::Database& banco, db::Transaction& transacao, int grupo, const QString& unidadeGestora,
                              const QString& competencia, std::vector<ContratoGuardado>* contratos = nullptr);

// Removes, in the caller's transaction, the rows of every incorporated
// organ keyed in up to `competencia` that the keyed-in export brings: the
// suppliers from the competência on are moved to January of its year,
// reconciliations and cash rows of the incorporated groups' accounts,
// restos a pagar, commitments and their movements, the works and assets of
// those commitments, the procurements of the incorporated managing units
// (not their amendments: the reader matches them by their key, which keeps
// their contract, and deletes those the file no longer brings),
// reallocations, decrees and the appropriations of their "E" and "X"
// decrees. A database error throws.
//
// A contract belongs to its participant, so the participants' contracts go
// with them; when `contratos` is given they are kept there, for
// restaurarContratos to store again once the files brought the participants
// back (no file carries contracts: the receiving database's own are kept).
void excluirIncorporacoesDigitadas(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                                   std::vector<ContratoGuardado>* contratos = nullptr);

// Stores again, in the caller's transaction, each kept contract whose
// participant is registered and that the table does not hold; answers how
// many. A contract whose participant did not come back stays out.
int restaurarContratos(db::Database& banco, db::Transaction& transacao, const std::vector<ContratoGuardado>& contratos);

} // namespace tavrin::intercambio
