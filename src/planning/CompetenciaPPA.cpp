/*
 * Reads, derives, checks and saves the four plan years kept in TBNOTAS. On saving, the values pass
 * the digit check, the operator's question and, for a new base year, the backup; the first of
 * these to refuse ends the save before anything is written. The re-basing statements have no WHERE
 * clause, so they reach every row of RECEITA and DESPESA.
 */
#include "planning/CompetenciaPPA.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

const QString kSqlAnos = QStringLiteral(R"(select ANO1PPA, ANO2PPA, ANO3PPA, ANO4PPA from TBNOTAS)");
const QString kSqlGravarAnos = QStringLiteral(R"(
update TBNOTAS set ANO1PPA = :ano1, ANO2PPA = :ano2, ANO3PPA = :ano3, ANO4PPA = :ano4)");
// LEIATUAL takes the last year's amount before it is cleared.
const QString kSqlRebasearReceita = QStringLiteral(R"(
update RECEITA set LEIATUAL = VL_ANO_04,
       VL_ANO_01 = 0, VL_ANO_02 = 0, VL_ANO_03 = 0, VL_ANO_04 = 0,
       IND_ANO_01 = 0, IND_ANO_02 = 0, IND_ANO_03 = 0, IND_ANO_04 = 0)");
// The physical targets restart at one unit, not zero.
const QString kSqlRebasearDespesa = QStringLiteral(R"(
update DESPESA set LEIATUAL = VL_ANO_04,
       VL_ANO_01 = 0, VL_ANO_02 = 0, VL_ANO_03 = 0, VL_ANO_04 = 0,
       IND_ANO_01 = 0, IND_ANO_02 = 0, IND_ANO_03 = 0, IND_ANO_04 = 0,
       QT_ANO_01 = 1, QT_ANO_02 = 1, QT_ANO_03 = 1, QT_ANO_04 = 1)");

} // namespace

AnosPPA lerAnosPPA(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlAnos);
    q.open();
    // Without a TBNOTAS row the result is four empty years.
    if (q.eof())
        return {};
    return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
            q.field(3).asString().trimmed()};
}

AnosPPA anosSeguintesPPA(const AnosPPA& anos)
{
    // toInt leaves ok false for an empty or non-numeric base; "2022" gives 2023, 2024 and 2025.
    bool ok = false;
    const int base = anos.ano1.trimmed().toInt(&ok);
    if (!ok)
        return anos;
    return {anos.ano1, QString::number(base + 1), QString::number(base + 2), QString::number(base + 3)};
}

bool anoPPAValido(const QString& ano)
{
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    return quatroDigitos.match(ano.trimmed()).hasMatch();
}

bool gravarAnosPPA(db::Database& banco, const AnosPPA& anos, const QString& anoBaseAnterior,
                   const std::function<bool()>& backup)
{
    // A year that is not four digits would re-base the plan on nothing and break every title.
    for (const QString* a : {&anos.ano1, &anos.ano2, &anos.ano3, &anos.ano4})
        if (!anoPPAValido(*a)) {
            ui().warning(kMsgAnoPPAInvalido, kCaptionSistema);
            return false;
        }
    // Both sides are trimmed so that padding alone does not count as a new base year and clear the
    // plan.
    const bool rebasear = anos.ano1.trimmed() != anoBaseAnterior.trimmed();
    if (rebasear)
        ui().warning(kMsgAnoBasePPAAlterado, kCaptionSistema);
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacao))
        return false;
    // An empty function means that no backup is asked for and the save goes on.
    if (rebasear && backup && !backup())
        return false;

    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlGravarAnos,
                      {{"ano1", anos.ano1.trimmed()},
                       {"ano2", anos.ano2.trimmed()},
                       {"ano3", anos.ano3.trimmed()},
                       {"ano4", anos.ano4.trimmed()}},
                      &t);
        if (rebasear) {
            // A second run would overwrite LEIATUAL with the VL_ANO_04 already set to zero, so
            // both statements depend on a real change of base year.
            banco.execute(kSqlRebasearReceita, {}, &t);
            banco.execute(kSqlRebasearDespesa, {}, &t);
        }
    });
    ui().info(kMsgDadosAlterados, kCaptionSistema);
    return true;
}

} // namespace tavrin
