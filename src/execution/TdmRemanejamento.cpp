/*
 * Holds the command texts behind budget reallocation and builds the data module that registers one
 * dataset for each use of them. The line list and the appropriation list are each registered
 * twice, under a main and an auxiliary name with the same text, so two datasets can stand on
 * different rows of one table. The remaining texts join or group the same reallocation lines for
 * the report and the SAGRES export.
 */
#include "execution/TdmRemanejamento.h"

#include "shell/TDM.h"

namespace tavrin {

namespace {

const QString kSqlRemanejamento = QStringLiteral("select * from TBRemanejamento order by codigo, tipo");
const QString kSqlDotacoes =
    QStringLiteral("select * from TBLOADESPESAS ORDER BY ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO,NDESP,FONTE");
// Both joins are inner, so a line whose orgao or acao has no matching code drops out of the
// report. The alias descr_1 keeps the second description apart from o.descr.
const QString kSqlRelReman = QStringLiteral(R"(
select r.*, o.descr, a.descr descr_1 from TBRemanejamento r, TbOrgao o, TbAcao a
 where r.orgao = o.codigo and r.acao = a.codigo
 order by orgao, acao, codigo, tipo, data)");
const QString kSqlSagres = QStringLiteral(R"(
select r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6) ndesp, r.fonte, r.tipo, sum( r.valor) valor
from tbRemanejamento r where r.oficio is not null
group by r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6), r.fonte, r.tipo
order by r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6), r.fonte, r.tipo)");
// Same grouping without fonte: lines of 100 and 50 that differ just in fonte give one row of 150
// here and two rows in kSqlSagres.
const QString kSqlSagresSF = QStringLiteral(R"(
select r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6) ndesp, r.tipo, sum( r.valor) valor
from tbRemanejamento r where r.oficio is not null
group by r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6), r.tipo
order by r.oficio, r.orgao, r.funcao, r.subfuncao, r.programa, r.acao, substring(r.ndesp from 1 for 6), r.tipo)");

} // namespace

TdmRemanejamento::TdmRemanejamento(db::Database& banco)
    : DataModule(QStringLiteral("dmRemanejamento"), banco),
      cdsTBRemanejamento(dataset(QStringLiteral("cdsTBRemanejamento"), kSqlRemanejamento)),
      cdsTBRemAux(dataset(QStringLiteral("cdsTBRemAux"), kSqlRemanejamento)),
      cdsTBLOADespesas(dataset(QStringLiteral("cdsTBLOADespesas"), kSqlDotacoes)),
      cdsTBLOADespesasAux(dataset(QStringLiteral("cdsTBLOADespesasAux"), kSqlDotacoes)),
      cdsRelReman(dataset(QStringLiteral("cdsRelReman"), kSqlRelReman)),
      cdsGerarRemanSagres(dataset(QStringLiteral("cdsGerarRemanSagres"), kSqlSagres)),
      cdsGerarRemanSagresSF(dataset(QStringLiteral("cdsGerarRemanSagresSF"), kSqlSagresSF))
{}

std::shared_ptr<TdmRemanejamento> TdmRemanejamento::criar()
{
    return db::sharedModule<TdmRemanejamento>(DM().MDatabasePrincipal);
}

} // namespace tavrin
