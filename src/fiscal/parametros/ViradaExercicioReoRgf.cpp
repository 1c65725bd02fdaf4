#include "fiscal/parametros/ViradaExercicioReoRgf.h"

#include "db/Database.h"
#include "shell/Mudanca.h"

namespace tavrin {

namespace {

const QString kSqlInserirPeriodos = QStringLiteral(R"(
insert into TBINFOR_REORGF (ANO_ATUA, ANO_ANTERIOR, MES_INICIO, BM_INICIO, BM_FIM, SM_INICIO, SM_FIM, AN_INICIO, AN_FIM)
values (:ano, :anterior, :mes, :bmi, :bmf, :smi, :smf, :ani, :anf))");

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
    banco.execute(kSqlInserirPeriodos,
                  {{"ano", p.ANO_ATUA},
                   {"anterior", p.ANO_ANTERIOR},
                   {"mes", p.MES_INICIO},
                   {"bmi", p.BM_INICIO},
                   {"bmf", p.BM_FIM},
                   {"smi", p.SM_INICIO},
                   {"smf", p.SM_FIM},
                   {"ani", p.AN_INICIO},
                   {"anf", p.AN_FIM}},
                  &t);
}

void atualizarSaldoFinanceiroFundeb(db::Database& banco, db::Transaction& t)
{
    banco.execute(kSqlSaldoFundeb, {{"especial", 1}, {"tipo", QStringLiteral("1")}}, &t);
}

} // namespace tavrin
