#pragma once
// The year of the LOA being prepared (TBNOTAS.ANOLOA, with the plan year
// PERIODOLOA) and the transfer that starts it from the budget of the year
// before: the revenue and expense history moves one year back, the target
// year's appropriations and revenue lines are replaced by those of
// ANOLOA - 1 and, for the LOA of 2022, the sources of funds are recoded to
// that year's source table.
//
// The transfer rewrites the target year whole, so it runs after a backup and
// in one transaction: a stop half-way leaves the history and the target year
// as they were. Rows that cannot be carried are listed, never dropped
// silently.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgCompetenciaLOAAlterada = QStringLiteral(" Competência Alterada. ");
inline const QString kMsgTransferenciaConcluida =
    QStringLiteral("Transferência do Orçamento para exercício seguinte concluida.");
inline const QString kMsgNaoTransferidos =
    QStringLiteral("Os registros abaixo não foram transferidos para o exercício seguinte:");
inline const QString kMsgAnoLOAInvalido =
    QStringLiteral("O ano da L.O.A. deve ser informado com quatro dígitos (por exemplo 2022).");

// Only the revenue lines of this revenue-code version are carried over.
inline constexpr int kVersaoReceitaTransferencia = 3;
// The year from which the sources of funds follow the new source table.
inline const QString kAnoRecodificacaoFontes = QStringLiteral("2022");

// The new source of an old one in the 2022 source table; none when the old
// code has no counterpart.
std::optional<QString> fonteRecodificada2022(const QString& fonteAntiga);
// The speciality of an appropriation recoded into 2022, by its old source.
int especialidadeFonte2022(const QString& fonteAntiga);

struct OpcoesTransferenciaLOA {
    bool importar = false;          // "01-" import the budget of the year before
    bool semValores = false;        // "02-" appropriations come with zero proposals
    bool dotacaoAtualizada = false; // "03-" proposal plus decrees and reallocations
};

struct ResultadoTransferenciaLOA {
    bool transferido = false;
    int dotacoes = 0, receitas = 0; // rows stored in the target year
    QStringList naoTransferidos;    // one line per old row not carried
};

// The budget year and plan period on record (TBNOTAS.ANOLOA, PERIODOLOA),
// as stored; both empty when the row is missing.
struct CompetenciaLOA {
    QString ano, periodo;
};
CompetenciaLOA lerCompetenciaLOA(db::Database& banco);

// "Ok" of the tab "Competência L.O.A.": asks "Confirma a Gravação?", saves
// ANOLOA and PERIODOLOA (" Competência Alterada. ") and, when option 01 is
// chosen and ANOLOA is after the competência's year, takes the backup
// through `backup` (false: no transfer) and transfers the budget. Ends with
// the completion message and the list of rows not carried.
ResultadoTransferenciaLOA gravarCompetenciaLOA(db::Database& banco, const QString& anoLOA, const QString& periodoLOA,
                                               const OpcoesTransferenciaLOA& opcoes, const QString& competenciaAtual,
                                               const QString& operador, const std::function<bool()>& backup);

// The transfer alone, in one transaction (see the top of this file).
ResultadoTransferenciaLOA transferirOrcamentoLOA(db::Database& banco, const QString& anoLOA,
                                                 const OpcoesTransferenciaLOA& opcoes, const QString& operador);

} // namespace tavrin
