#pragma once
// The four years of the multi-year plan (TBNOTAS.ANO1PPA .. ANO4PPA) and the
// change of its base year, which re-bases the whole plan: each revenue and
// expense row keeps its last year's amount as the current law (LEIATUAL) and
// starts the new plan from zero amounts and indices, with one unit of
// physical target per year for the expense.
//
// The re-basing rewrites both plan tables, so it runs after a backup and in
// one transaction with the saving of the years: a stop half-way leaves the
// plan and the years as they were.
#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgAnoBasePPAAlterado =
    QStringLiteral("Você alterou o ANO BASE do PPA. Caso prosiga com a gravação, todos os registros serão ZERADOS !!!");
inline const QString kMsgConfirmaGravacao = QStringLiteral("Confirma a Gravação?");
inline const QString kMsgDadosAlterados = QStringLiteral("Dados alterados com sucesso!");
inline const QString kMsgAnoPPAInvalido =
    QStringLiteral("Os anos do PPA devem ser informados com quatro dígitos (por exemplo 2022).");

struct AnosPPA {
    QString ano1, ano2, ano3, ano4; // TBNOTAS.ANO1PPA .. ANO4PPA
    bool operator==(const AnosPPA&) const = default;
};

AnosPPA lerAnosPPA(db::Database& banco);

// Leaving "Ano Base": the three later years follow the base year; a base
// year that is not a number leaves them as they are.
AnosPPA anosSeguintesPPA(const AnosPPA& anos);

// A year as the plan stores it: four digits.
bool anoPPAValido(const QString& ano);

// "Gravar": checks the years, warns when the base year differs from
// `anoBaseAnterior` (the one read when the screen opened), asks for
// confirmation and, on a base-year change, takes the backup through
// `backup` (false stops: nothing is written). Then saves the years and,
// on a base-year change, re-bases both plan tables, all in one transaction,
// and reports "Dados alterados com sucesso!". True when saved.
bool gravarAnosPPA(db::Database& banco, const AnosPPA& anos, const QString& anoBaseAnterior,
                   const std::function<bool()>& backup);

} // namespace tavrin
