// What a city's books hold of every generated year, read by SQL of this test
// alone: the movements of the year fall on days the treasury works (no
// Saturday or Sunday, no fixed national holiday, no Good Friday), and the
// decrees' sources make their credits, as the decree form demands: a
// supplementary or special credit is its surplus, excess of revenue,
// annulment and credit operation, an extraordinary one has none; each
// decree's annulment lines give what its credits take from annulment, and
// each appropriation's credit columns are the sums of its decree lines.
#include "GeradorAno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include "TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tavrin::gerador {
namespace {

// Good Friday of each year the generator writes (Easter on 1/4/2018,
// 21/4/2019, 12/4/2020 and 4/4/2021).
const QString kSextasSantas = QStringLiteral("'2018-03-30', '2019-04-19', '2020-04-10', '2021-04-02'");

// Every day a movement of the year was written on that the treasury does not
// work, as "table dd/mm/yyyy (n)".
const QString kSqlDiasSemExpediente = QStringLiteral(R"(
select TABELA, DIA, count(*) from (
  select 'TBCAIXA' TABELA, DATAMOV DIA from TBCAIXA where RD <> 0
  union all select 'TBEMPENHO', DATA from TBEMPENHO
  union all select 'TBESTORNOEMP', DATA from TBESTORNOEMP
  union all select 'TBLIQUIDACAO', DATA from TBLIQUIDACAO
  union all select 'TBESTORNOLIQ', DATA from TBESTORNOLIQ
  union all select 'TBLIQUIDACAO_RP', DATA from TBLIQUIDACAO_RP
  union all select 'TBCANCEL_RESTOS', DATA from TBCANCEL_RESTOS
  union all select 'TBDECRETO', DATA from TBDECRETO
  union all select 'TBREMANEJAMENTO', DATA from TBREMANEJAMENTO)
 where extract(weekday from DIA) in (0, 6)
    or extract(day from DIA) * 100 + extract(month from DIA) in (101, 2104, 105, 709, 1210, 211, 1511, 2512)
    or DIA in (%1)
 group by 1, 2 order by 1, 2)");

// Decree lines whose sources do not make their credit.
const QString kSqlOrigensDosCreditos = QStringLiteral(R"(
select NUMERO, TIPO, ACAO, NDESP, FONTE from TBDECRETO
 where (TIPO in ('S', 'E') and coalesce(VALOR_SF, 0) + coalesce(VALOR_EA, 0) + coalesce(VALOR_AD, 0)
                               + coalesce(VALOR_OC, 0) <> VALOR)
    or (TIPO = 'X' and (coalesce(VALOR_SF, 0) <> 0 or coalesce(VALOR_EA, 0) <> 0 or coalesce(VALOR_AD, 0) <> 0
                        or coalesce(VALOR_OC, 0) <> 0))
    or VALOR <= 0 or coalesce(VALOR_SF, 0) < 0 or coalesce(VALOR_EA, 0) < 0 or coalesce(VALOR_AD, 0) < 0
    or coalesce(VALOR_OC, 0) < 0)");

// Decrees whose annulment lines do not give what their credits take from annulment.
const QString kSqlAnulacoesDosDecretos = QStringLiteral(R"(
select NUMERO, ANO, sum(iif(TIPO = 'A', VALOR, 0)), sum(iif(TIPO in ('S', 'E'), coalesce(VALOR_AD, 0), 0))
  from TBDECRETO group by NUMERO, ANO
having sum(iif(TIPO = 'A', VALOR, 0)) <> sum(iif(TIPO in ('S', 'E'), coalesce(VALOR_AD, 0), 0)))");

// Appropriations whose credit columns are not the sums of their decree lines of the year.
const QString kSqlColunasDasDotacoes = QStringLiteral(R"(
select l.SEQUENCIA, coalesce(l.VL_SUP, 0), coalesce(l.VL_ANU, 0), coalesce(l.VL_ESP, 0), coalesce(l.VL_EXT, 0),
       coalesce(d.SUP, 0), coalesce(d.ANU, 0), coalesce(d.ESP, 0), coalesce(d.EXT, 0)
  from TBLOADESPESAS l left join (
    select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO,
           sum(iif(TIPO = 'S', VALOR, 0)) SUP, sum(iif(TIPO = 'A', VALOR, 0)) ANU,
           sum(iif(TIPO = 'E', VALOR, 0)) ESP, sum(iif(TIPO = 'X', VALOR, 0)) EXT
      from TBDECRETO group by 1, 2, 3, 4, 5, 6, 7, 8) d
    on d.ORGAO = l.ORGAO and d.FUNCAO = l.FUNCAO and d.SUBFUNCAO = l.SUBFUNCAO and d.PROGRAMA = l.PROGRAMA
   and d.ACAO = l.ACAO and d.NDESP = l.NDESP and d.FONTE = l.FONTE and d.ANO = l.ANOLOA
 where l.ANOLOA = :ano
   and (coalesce(l.VL_SUP, 0) <> coalesce(d.SUP, 0) or coalesce(l.VL_ANU, 0) <> coalesce(d.ANU, 0)
        or coalesce(l.VL_ESP, 0) <> coalesce(d.ESP, 0) or coalesce(l.VL_EXT, 0) <> coalesce(d.EXT, 0)))");

// The rows `sql` selects, one line each, its columns blank-separated.
std::string linhas(db::Database& b, const QString& sql, const db::Params& p = {})
{
    db::Query q(b);
    q.setSql(sql);
    q.bind(p);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) {
        QStringList campos;
        for (int i = 0; i < int(q.columns().size()); ++i)
            campos << q.field(i).asString().trimmed();
        r << campos.join(u' ');
    }
    return r.join(u'\n').toStdString();
}

class DiasEDecretosAno : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pasta_ = new test::TempProgramFolder(); }
    static void TearDownTestSuite()
    {
        delete pasta_;
        pasta_ = nullptr;
    }
    // The year of `ano` and `semente`, with the fiscal additions, generated on
    // a new year database and left open in `b`.
    static void gerar(db::Database& b, int ano, std::uint64_t semente)
    {
        const QString caminho = pasta_->path() + QStringLiteral("ano%1-%2.fdb").arg(ano).arg(semente);
        CriarBancoAno(b, caminho, ano);
        ParametrosGeracao p = ParametrosGeracao::pequeno(semente);
        p.ano = ano;
        p.receitasFiscais = true;
        gerarAno(b, p);
    }
    static test::TempProgramFolder* pasta_;
};

test::TempProgramFolder* DiasEDecretosAno::pasta_ = nullptr;

TEST_F(DiasEDecretosAno, MovimentosEmDiasUteisEDecretosComSuasOrigens)
{
    const std::pair<int, std::uint64_t> anos[] = {{2018, 3}, {2019, 3}, {2020, 3}, {2021, 3}, {2021, 11}};
    for (const auto& [ano, semente] : anos) {
        SCOPED_TRACE(QStringLiteral("%1 semente %2").arg(ano).arg(semente).toStdString());
        db::Database b;
        gerar(b, ano, semente);
        // The year holds what the checks read: movements through the
        // year, supplementary credits by surplus and by annulment.
        ASSERT_GT(b.value(QStringLiteral("select count(distinct DATAMOV) from TBCAIXA where RD <> 0")).asInt(), 150);
        ASSERT_GT(b.value(QStringLiteral("select count(*) from TBDECRETO where TIPO = 'S' and VALOR_SF > 0")).asInt(),
                  0);
        ASSERT_GT(b.value(QStringLiteral("select count(*) from TBDECRETO where TIPO = 'A'")).asInt(), 0);
        EXPECT_EQ(linhas(b, kSqlDiasSemExpediente.arg(kSextasSantas)), "");
        EXPECT_EQ(linhas(b, kSqlOrigensDosCreditos), "");
        EXPECT_EQ(linhas(b, kSqlAnulacoesDosDecretos), "");
        EXPECT_EQ(linhas(b, kSqlColunasDasDotacoes, {{QStringLiteral("ano"), QString::number(ano)}}), "");
    }
}

} // namespace
} // namespace tavrin::gerador
