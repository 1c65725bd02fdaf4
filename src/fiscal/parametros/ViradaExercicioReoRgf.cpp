#include "fiscal/parametros/ViradaExercicioReoRgf.h"

#include "db/Database.h"
#include "shell/Mudanca.h"

namespace tavrin {

namespace {

// An empty table gets the row first, then the periods as any other time.
const QString kSqlInserirLinha = QStringLiteral(R"(insert into TBINFOR_REORGF (ANO_ATUA) values (:ano))");

const QString kSqlSaldoFundeb = QStringLiteral(R"(
update TBINFOR_REORGF set VL_SD_FIN_FUNDEB =
  (select coalesce(sum(c.VALOR), 0) from TBCAIXA c
    where c.RD = 0 and c.OE = 0
      and c.CODCONTA in (select p.CODIGO from TBPCONTAS p where p.TPESPECIAL = :especial and p.TIPOCONTA = :tipo)))");

} // namespace

PeriodosFiscais periodosNovoExercicio(int ano)
{
    return Competencia(1, ano).periodosFiscais();
}

void gravarPeriodosNovoExercicio(db::Database& banco, int ano, db::Transaction& t)
{
    const PeriodosFiscais p = periodosNovoExercicio(ano);
    if (GravarPeriodosFiscais(banco, p, t) > 0)
        return;
    banco.execute(kSqlInserirLinha, {{"ano", p.ANO_ATUA}}, &t);
    GravarPeriodosFiscais(banco, p, t);
}

void atualizarSaldoFinanceiroFundeb(db::Database& banco, db::Transaction& t)
{
    banco.execute(kSqlSaldoFundeb, {{"especial", 1}, {"tipo", QStringLiteral("1")}}, &t);
}

} // namespace tavrin
