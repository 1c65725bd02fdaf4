// The DCASP statements on a generated year (the generator's large preset,
// or a part of it): the journal rebuilt through the accounting hook up to
// December, the trial balances of every managing unit, then each statement
// timed with the journal reads it issued, beside its floor: one grouped
// select over the year's journal fetching the columns the statement groups
// on.
// Usage: demonstracoes_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "AnoMedido.h"
#include "Medicao.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kRepeticoes = 3;
const Competencia kDezembro(12, 2021);
const QString kOperador = QStringLiteral("00000000000");

// The floor of each statement: its grouping columns over the whole year.
const std::map<int, QString> kPisos{
    {kRelatorioBalancoOrcamentario, QStringLiteral(R"(
select CONTABIL, DC, substring(REFERENCIA from 1 for 6), substring(MSC_ND from 1 for 6), MSC_NR, MSC_FS, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
 group by CONTABIL, DC, substring(REFERENCIA from 1 for 6), substring(MSC_ND from 1 for 6), MSC_NR, MSC_FS)")},
    {kRelatorioBalancoFinanceiro, QStringLiteral(R"(
select CONTABIL, DC, TIPO, TPMOVIMENTO, MMAA, substring(MSC_FR from 2 for 3), PCONTAS, PCONTAS_EXTRA,
       substring(REFERENCIA from 1 for 4), sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
 group by CONTABIL, DC, TIPO, TPMOVIMENTO, MMAA, substring(MSC_FR from 2 for 3), PCONTAS, PCONTAS_EXTRA,
       substring(REFERENCIA from 1 for 4))")},
    // The DVP reads no journal: its floor is the class 3 and 4 rows of the trial balances.
    {kRelatorioVariacoesPatrimoniais, QStringLiteral(R"(
select REFERENCIA1, REFERENCIA2, DESC1, SIT, VALOR06 from TBREL_CONTABIL
 where RELATORIO in (799, 899) and substring(REFERENCIA1 from 1 for 1) in ('3', '4'))")},
    {kRelatorioBalancoPatrimonial, QStringLiteral(R"(
select CONTABIL, UND_GESTORA, MSC_AI, MSC_FP, MSC_FR, DC, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
 group by CONTABIL, UND_GESTORA, MSC_AI, MSC_FP, MSC_FR, DC)")},
    {kRelatorioFluxosCaixa, QStringLiteral(R"(
select CONTABIL, DC, TIPO, TPMOVIMENTO, substring(REFERENCIA from 1 for 8), substring(MSC_ND from 1 for 6), MSC_FS,
       sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
 group by CONTABIL, DC, TIPO, TPMOVIMENTO, substring(REFERENCIA from 1 for 8), substring(MSC_ND from 1 for 6), MSC_FS)")},
};

std::vector<db::Value> valores(const QStringList& l)
{
    std::vector<db::Value> v;
    for (const QString& s : l)
        v.emplace_back(s);
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede as demonstrações DCASP de um ano gerado."));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);
        ctx().CompetenciaAtual = kDezembro.mmaaaa();
        ctx().AnoExercicio = QStringLiteral("2021");
        registrarLancamentosContabeis(banco);
        QElapsedTimer r;
        r.start();
        const QString falhas = escritoresContabeis().GerarLancamentosContabeis();
        if (!falhas.isEmpty())
            throw std::runtime_error(falhas.toStdString());
        escrever(QStringLiteral("Diário: %1 linhas em %2 s\n")
                     .arg(banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger())
                     .arg(ms(r) / 1000, 0, 'f', 1));

        const UnidadesDiario diario = unidadesDoDiario(banco);
        const QStringList& unidades = diario.codigos;
        const QString& lista = diario.lista;
        r.restart();
        GerarBalanceteContabilExercicio(banco, kDezembro, kOperador);
        GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, kDezembro, unidades, kOperador);
        escrever(QStringLiteral("Balancetes 898/899: %1 s\n").arg(ms(r) / 1000, 0, 'f', 1));

        const GanchoDemonstracao semGancho;
        TravaPlanoContas trava(banco);
        if (!trava.obtida())
            throw std::runtime_error("trava do plano de contas ocupada");
        escrever(QStringLiteral("Mediana de %1 execuções, competência 12/2021, %2 unidades gestoras\n")
                     .arg(kRepeticoes)
                     .arg(unidades.size()));
        for (const DemonstracaoDCASP& d : demonstracoesDCASP()) {
            if (!d.construir) {
                escrever(QStringLiteral("  relatório %1: ainda sem linhas\n").arg(d.relatorio));
                continue;
            }
            const auto piso = kPisos.find(d.relatorio);
            auto consultar = [&] {
                db::Query q(banco);
                q.setSql(piso->second);
                q.bind(QStringLiteral("fim"), kDezembro.mmaaaa());
                q.bindList(QStringLiteral("unidades"), valores(unidades));
                q.open();
                return q.recordCount();
            };
            int linhasPiso = consultar(); // the journal read once into the cache before any timing
            std::vector<double> tempos, pisos;
            int consultas = 0;
            for (int i = 0; i < kRepeticoes; ++i) {
                QElapsedTimer t;
                t.start();
                linhasPiso = consultar();
                pisos.push_back(ms(t));
                t.restart();
                ContextoDemonstracao c{banco,     nullptr,  kDezembro, unidades, referenciaUnidades(lista),
                                       kOperador, semGancho};
                GerarDemonstracao(banco, d, c);
                tempos.push_back(ms(t));
                consultas = c.consultas;
            }
            const double tempo = mediana(tempos), chao = mediana(pisos);
            escrever(QStringLiteral("  relatório %1: %2 s, %3 consultas ao diário; piso %4 s (%5 grupos); %6x o piso\n")
                         .arg(d.relatorio)
                         .arg(tempo / 1000, 0, 'f', 3)
                         .arg(consultas)
                         .arg(chao / 1000, 0, 'f', 3)
                         .arg(linhasPiso)
                         .arg(tempo / std::max(chao, 0.001), 0, 'f', 2));
        }
    } catch (const std::exception& e) {
        escrever(QString::fromUtf8(e.what()) + u'\n', stderr);
        return 1;
    }
    return 0;
}
