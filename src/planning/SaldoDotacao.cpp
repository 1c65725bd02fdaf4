/*
 * Works out the free balance of an appropriation in a single query. SqlSaldoDotacao assembles the
 * text from the sqldot sub-selects, SaldoDotacao binds the key, the month and the optional date,
 * and the figures of the one row returned are then added and subtracted in code. The same flag has
 * to drive both the text and the binding, since :data is in the SQL only when a date was given.
 */
#include "planning/SaldoDotacao.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "planning/SqlDotacao.h"
#include "shell/TDM.h"

#include <QDate>

namespace tavrin {

QString SqlSaldoDotacao(bool comData)
{
    // The month is compared as an expression, so that the engine reaches the
    // rows through the appropriation's key and never through the year-wide
    // month index (with competência 12 that index holds the whole year).
    const QString comp = QStringLiteral("MMAA || '' <= :competencia");
    // The alias must be the one the sqldot helper gives its inner table (se, sd or sr). MMAA is
    // compared as text, month first, which orders rows of one year only: "042021" sorts after
    // "032021", but "012022" sorts before "122021".
    auto mmaa = [&](const char* a) { return QString::fromLatin1(a) + QLatin1Char('.') + comp; };
    // Only the credits S, E, X of decrees and S of reallocations stop at the
    // date; annulments of credits and every commitment figure ignore it.
    const QString dataDec = comData ? QStringLiteral(" and sd.DATA <= :data") : QString();
    // With competência 032021 and date 15/03/2021, a reallocation S of 20/03 is left out, while a
    // commitment of that same day is still deducted.
    const QString dataRem = comData ? QStringLiteral(" and sr.DATA <= :data") : QString();
    // From RDB$DATABASE, so that a missing appropriation still gives its
    // reservations (read by the key arguments, not by the row).
    return QStringLiteral(R"(
select d.VL_LEIATUAL,
       %1 VL_EMP,
       (select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO se on se.NEMP = a.EMPENHO
         where %2 and se.%3 and a.%3) VL_ANUEMP,
       %4 VALOR_SUP, %5 VALOR_ESP, %6 VALOR_EXT, %7 VALOR_ANU, %8 VALOR_REMANDEB, %9 VALOR_REMANCRED,
       (select sum(coalesce(r.VALORRESERVA, 0) - coalesce(r.VALORLIBERADO, 0)) from TBRESERVAORC r
         where r.ORGAO = :orgao and r.FUNCAO = :funcao and r.SUBFUNCAO = :subfuncao and r.PROGRAMA = :programa
           and r.ACAO = :acao and r.NDESP = :ndesp and r.FONTE = :fonte) VALOR_RESERVADO
  from RDB$DATABASE
  left join TBLOADESPESAS d
    on d.ANOLOA = :ano and d.ORGAO = :orgao and d.FUNCAO = :funcao and d.SUBFUNCAO = :subfuncao
   and d.PROGRAMA = :programa and d.ACAO = :acao and d.NDESP = :ndesp and d.FONTE = :fonte)")
        .arg(sqldot::somaEmpenhado(QStringLiteral("d"), mmaa("se")),
             sqldot::chaveIgual(QStringLiteral("se"), QStringLiteral("d")), comp,
             sqldot::somaDecreto(QStringLiteral("d"), QStringLiteral("S"), mmaa("sd") + dataDec),
             sqldot::somaDecreto(QStringLiteral("d"), QStringLiteral("E"), mmaa("sd") + dataDec),
             sqldot::somaDecreto(QStringLiteral("d"), QStringLiteral("X"), mmaa("sd") + dataDec),
             sqldot::somaDecreto(QStringLiteral("d"), QStringLiteral("A"), mmaa("sd")),
             sqldot::somaRemanejamento(QStringLiteral("d"), QStringLiteral("S"), mmaa("sr") + dataRem),
             sqldot::somaRemanejamento(QStringLiteral("d"), QStringLiteral("A"), mmaa("sr")));
}

Currency SaldoDotacao(db::Database& banco, const QString& orgao, const QString& funcao, const QString& subfuncao,
                      const QString& programa, const QString& acao, const QString& ndesp, const QString& fonte,
                      const QString& competencia, const QString& data, db::Transaction* t)
{
    const bool comData = !data.trimmed().isEmpty();
    db::Query q(banco, t);
    q.setSql(SqlSaldoDotacao(comData));
    // :ano selects only the law row; "032021" gives "2021".
    q.bind({{QStringLiteral("orgao"), orgao},
            {QStringLiteral("funcao"), funcao},
            {QStringLiteral("subfuncao"), subfuncao},
            {QStringLiteral("programa"), programa},
            {QStringLiteral("acao"), acao},
            {QStringLiteral("ndesp"), ndesp},
            {QStringLiteral("fonte"), fonte},
            {QStringLiteral("ano"), competencia.mid(2, 4)},
            {QStringLiteral("competencia"), competencia}});
    if (comData) {
        const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // Thrown before the query opens. Blank text already counted as no date, but a mask holding
        // only its slashes is not blank and ends here, as does 31/02/2021.
        if (!d.isValid())
            throw db::DbError(QStringLiteral("Data inválida: %1").arg(data));
        q.bind(QStringLiteral("data"), d);
    }
    q.open();
    auto v = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asCurrency(); };
    // Reallocations S (VALOR_REMANDEB) add and A (VALOR_REMANCRED) subtract. Law 1000, credits
    // 200, reallocations S 50, annulled credits 30, reallocations A 20, committed 600 with 100
    // annulled and 150 reserved give 1250 - 50 - 500 - 150 = 550.
    return v("VL_LEIATUAL") + v("VALOR_SUP") + v("VALOR_ESP") + v("VALOR_EXT") + v("VALOR_REMANDEB") -
           (v("VALOR_ANU") + v("VALOR_REMANCRED")) - (v("VL_EMP") - v("VL_ANUEMP")) - v("VALOR_RESERVADO");
}

// Runs on the main connection with no transaction; work inside an open one needs the other
// overload.
Currency SaldoDotacao(const QString& orgao, const QString& funcao, const QString& subfuncao, const QString& programa,
                      const QString& acao, const QString& ndesp, const QString& fonte, const QString& competencia,
                      const QString& data)
{
    return SaldoDotacao(DM().MDatabasePrincipal, orgao, funcao, subfuncao, programa, acao, ndesp, fonte, competencia,
                        data);
}

} // namespace tavrin
