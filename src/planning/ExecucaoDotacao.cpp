/*
 * Composes the text of a two-level SQL query and runs nothing itself. The inner select lists the
 * appropriations of one year, each with sums built by the sqldot helpers for the row alias d; the
 * outer select adds them up per classification. The two levels are tied by column names, so a new
 * amount needs an alias inside and an entry in the list of sums.
 */
#include "planning/ExecucaoDotacao.h"

#include "planning/SqlDotacao.h"

#include <QStringList>

namespace tavrin {

using namespace sqldot;

namespace {

const QString kMes = kDezembroBanco; // default month bound: the whole year

} // namespace

// Per appropriation with a law value and the expense nature cut to six
// digits; the BIM columns cover the bimester that the using form writes.
QString SqlExecucaoDotacao(bool comFonte)
{
    const QString m = QStringLiteral("se.MMAA <= ") + kMes;
    const QString b = QStringLiteral("se.MMAA between '01' || %1 and '02' || %1").arg(kAnoBanco);
    const QString bc = QStringLiteral("sc.MMAA between '01' || %1 and '02' || %1").arg(kAnoBanco);
    const QString bx = QStringLiteral("sa.MMAA between '01' || %1 and '02' || %1").arg(kAnoBanco);
    const QString bl = QStringLiteral("sl.MMAA between '01' || %1 and '02' || %1").arg(kAnoBanco);
    // One arg call takes at most nine strings, hence the chain: the first fills %1 to %9, the
    // second %10 to %18 and the last %19. The arguments must keep the order of the column aliases.
    const QString linhas =
        QStringLiteral(
            "select d.ANOLOA, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, substring(d.NDESP from 1 for 6) "
            "NDESP, d.FONTE, "
            "d.VL_LEIATUAL, %1 VL_EMPENHADO, %2 VL_VEBIM, %3 VL_ANUEMP, %4 VL_ANUEMPBIM, %5 VL_LIQUIDACAO, "
            "%6 VL_LIQUIDACAOBIM, %7 VL_ESTLIQUIDACAO, %8 VL_ESTLIQUIDACAOBIM, %9 VL_PAG, %10 VL_ESTPAG, %11 "
            "VL_PAGBIM, "
            "%12 VL_ESTPAGBIM, %13 VL_SUP, %14 VL_ESP, %15 VL_EXT, %16 VL_ANU, %17 VL_REMANDEB, %18 VL_REMANCRED "
            "from TBLOADESPESAS d where d.ANOLOA = %19 and d.VL_LEIATUAL > 0")
            .arg(somaEmpenhado("d", m), somaEmpenhado("d", b), somaAnulado("d", m), somaAnulado("d", bx),
                 somaLiquidado("d", m), somaLiquidado("d", bl), somaEstornoLiq("d", m), somaEstornoLiq("d", bl),
                 somaPago("d", 1, m))
            .arg(somaPago("d", 2, m), somaPago("d", 1, bc), somaPago("d", 2, bc), somaDecreto("d", "S"),
                 somaDecreto("d", "E"), somaDecreto("d", "X"), somaDecreto("d", "A"), somaRemanejamento("d", "S"),
                 somaRemanejamento("d", "A"))
            .arg(kAnoBanco);
    // Each entry keeps its name through the sum, as in "sum(VL_PAG) VL_PAG".
    QStringList somas;
    for (const char* c :
         {"VL_LEIATUAL", "VL_EMPENHADO", "VL_VEBIM", "VL_ANUEMP", "VL_ANUEMPBIM", "VL_LIQUIDACAO", "VL_LIQUIDACAOBIM",
          "VL_ESTLIQUIDACAO", "VL_ESTLIQUIDACAOBIM", "VL_PAG", "VL_ESTPAG", "VL_PAGBIM", "VL_ESTPAGBIM", "VL_SUP",
          "VL_ESP", "VL_EXT", "VL_ANU", "VL_REMANDEB", "VL_REMANCRED"})
        somas << QStringLiteral("sum(%1) %1").arg(QLatin1String(c));
    // Without FONTE, rows that differ only in their resource merge into one.
    const QString grupo = QStringLiteral("ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP") +
                          (comFonte ? QStringLiteral(", FONTE") : QString());
    // %1 is used three times, so the selected, grouped and sorted columns cannot diverge.
    return QStringLiteral("select %1, %2 from (%3) group by %1 order by %1")
        .arg(grupo, somas.join(QStringLiteral(", ")), linhas);
}

} // namespace tavrin
