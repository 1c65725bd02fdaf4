/*
 * Answers whether a year's MSC can be generated and loads its template into a map from account to
 * tags. The two functions query independently, so a caller wanting the reason for a refusal asks
 * motivoSemLeiauteMSC itself.
 */
#include "accounting/msc/TemplateMSC.h"

#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlTemplate = QStringLiteral(R"(
select t.CODIGO, t.IC1, t.IC2, t.IC3, t.IC4, t.IC5, t.IC6, t.IC7 from TBTEMPLATE_MSC t
 where t.ANO = :ano and %1 order by t.CODIGO)")
                                 .arg(kVersaoTemplateMSC);

// The years whose templates the system carries (sql/referencia).
constexpr int kPrimeiroAnoLeiauteMsc = 2018;
constexpr int kUltimoAnoLeiauteMsc = 2021;

const QString kSqlTemAno = QStringLiteral(R"(select first 1 1 from TBTEMPLATE_MSC where ANO = :ano)");

} // namespace

QString motivoSemLeiauteMSC(db::Database& banco, int ano)
{
    // A single stored row for the year is enough. With none, 2020 gets the other-exercise message
    // and 2022 the missing-template one.
    if (!banco.value(kSqlTemAno, {{"ano", QString::number(ano)}}).isNull())
        return {};
    return ano >= kPrimeiroAnoLeiauteMsc && ano <= kUltimoAnoLeiauteMsc ? kMsgLeiauteMscDeOutroExercicio.arg(ano)
                                                                        : kMsgLeiauteMscAusente.arg(ano);
}

TemplateMSC lerTemplateMSC(db::Database& banco, int ano)
{
    TemplateMSC t;
    db::Query q(banco);
    q.setSql(kSqlTemplate);
    q.bind("ano", QString::number(ano));
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList tags;
        for (int i = 1; i <= 7; ++i) {
            // Trimming first makes a blank-padded IC count as empty and end the list.
            const QString tag = q.field(i).asString().trimmed();
            if (tag.isEmpty())
                break;
            tags << tag;
            if (tag == u"CF" || tag == u"ES")
                t.leiauteAntigo = true;
        }
        // An account without tags still enters, with an empty list, and a repeated code keeps the
        // last row read.
        t.tagsPorConta[q.field(0).asString().trimmed()] = tags;
    }
    return t;
}

} // namespace tavrin
