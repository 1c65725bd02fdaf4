#pragma once
// The registries of a generated year: managing units, órgãos, the budget
// classification, sources, revenue codes, accounts, creditors and laws,
// first built in memory (montarCadastros) and then written (gravarCadastros);
// the budget law itself is written at the end of the year (gravarOrcamento),
// when decrees and reallocations have moved its credit columns.
#include "GeradorAno.h"
#include "ModeloAno.h"
#include "Sorteio.h"

#include "db/Database.h"

#include <QDate>
#include <map>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

// Fills órgãos, natures, appropriations (without amounts), revenue codes,
// creditors and account codes.
void montarCadastros(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p, int credores);

void gravarCadastros(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

// tbLOADespesas with the final credit columns, and tbLOAReceita with a
// forecast near what each revenue code received.
void gravarOrcamento(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                     const std::map<std::pair<QString, QString>, Currency>& arrecadadoPorReceitaFonte, Sorteio& s,
                     ResumoGeracao& r);

// The budget law balanced, once every appropriation and forecast of the
// year is written: the appropriations equal the revenue forecast net of
// its deductions, the forecasts of the codes without deductions raised in
// proportion, or the largest appropriation, to the cent.
void equilibrarOrcamento(db::Database& banco, db::Transaction& t, int ano);

// The kind of service (TBTPSERVICODESP) every generated commitment names,
// registered with the year's registries as a first commitment registers it.
inline constexpr int kTipoServicoGerado = 1;

// The OBRA, BENS, NUMEROOBRA and NUMEROBENS of a commitment of the nature
// :ndesp copied in SQL from a row of TBEMPENHO, as the commitment form asks
// for them: element 51 names a work of its órgão's managing unit, 52 and 61
// an asset.
inline const QString kSqlObraEBemDoElemento = QStringLiteral(R"(
       iif(substring(cast(:ndesp as char(10)) from 5 for 2) = '51', 'S', 'N'),
       iif(substring(cast(:ndesp as char(10)) from 5 for 2) in ('52', '61'), 'S', 'N'),
       iif(substring(cast(:ndesp as char(10)) from 5 for 2) = '51',
           (select min(w.NUMERO) from TBOBRA w join TBORGAO g on g.UND_GESTORA = w.UND_GESTORA
             where g.CODIGO = TBEMPENHO.ORGAO), null),
       iif(substring(cast(:ndesp as char(10)) from 5 for 2) in ('52', '61'), (select min(CODIGO) from TBBENS), null))");

// The STN code (eight digits) of the Union's complement to the FUNDEB from
// 2019, and the one the 2018 chart files it under.
inline constexpr const char* kComplementoFundeb = "17180911";
inline constexpr const char* kComplementoFundeb2018 = "17580121";

// Kinds of law (TBLEIS.TIPO) a year registers: its budget law (one a
// year), the multi-year plan and the budget guidelines.
inline constexpr int kTipoLeiLoa = 0, kTipoLeiPpa = 1, kTipoLeiLdo = 2;

// The budget law's value, the year's initial expense budget, once the
// budget is final.
void fixarValorLeiOrcamentaria(db::Database& banco, db::Transaction& t, int ano);

// The city's CNPJ read as a number: the seed of the draws kept apart from
// the year's own, so that what they add leaves the rest of a year as it was.
std::uint64_t sementeDaEntidade(const ModeloAno& m);

// Number of the budget law of `ano` (passed the year before), which also
// authorises the year's decrees: "nnnnAAAA", as the law window keeps it.
QString leiOrcamentaria(int ano);

QString mmaa(const QDate& d);

// Whether a city's treasury works on `d`: not a Saturday, a Sunday, a fixed
// national holiday (1/1, 21/4, 1/5, 7/9, 12/10, 2/11, 15/11, 25/12) or Good
// Friday. Carnival is no national holiday.
bool diaUtil(const QDate& d);
// The first working day from `d` on; within its month when `mesmoMes` (the
// last working day before it when the month has none left).
QDate proximoDiaUtil(QDate d, bool mesmoMes = false);

// Kind of an action by its code: 'P' project (1xxx), 'E' special operation
// (0xxx), 'A' activity.
QString tipoAcao(const QString& acao);

// Speciality of an appropriation by its fonte: 1 for 111 and 150, 2 for 211
// and 250, 3 for 112, 114, 118 and 151, 0 for the others.
int especialidadeDaFonte(const QString& fonte);

} // namespace tavrin::gerador
