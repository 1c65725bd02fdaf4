// The journal balances (898) and the trial balance of every managing unit
// (899, with its detail rows) on a generated year's journal (the
// generator's large preset, or a part of it), each beside the grouped query
// of the journal balances fetched alone.
// Usage: balancete_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there. Either way the journal
// is rebuilt up to December first.
#include "GeradorAno.h"

#include "AnoMedido.h"
#include "Medicao.h"
#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/balancete/LinhasBalancete.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kRepeticoes = 3;
const Competencia kDezembro(12, 2021);
const QString kOperador = QStringLiteral("00000000000");

double medir(const std::function<void()>& trabalho)
{
    std::vector<double> tempos;
    for (int i = 0; i < kRepeticoes; ++i) {
        QElapsedTimer r;
        r.start();
        trabalho();
        tempos.push_back(ms(r));
    }
    return mediana(tempos);
}

long long contar(db::Database& banco, const QString& sql)
{
    return banco.value(sql).asInteger();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede os saldos do diário e o balancete de um ano gerado."));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);
        QElapsedTimer r;
        r.start();
        const ResultadoGeracao diario = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, kDezembro);
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
        escrever(QStringLiteral("Diário: %1 linhas em %2 s\n")
                     .arg(contar(banco, QStringLiteral("select count(*) from TBLANCONTABIL")))
                     .arg(ms(r) / 1000, 0, 'f', 1));

        long long linhasConsulta = 0;
        auto consultar = [&] {
            db::Query q(banco);
            q.setSql(balancete::sqlSaldosDiario());
            q.bind(QStringLiteral("fim"), kDezembro.mmaaaa());
            q.open();
            linhasConsulta = q.recordCount();
        };
        consultar(); // the journal read once into the cache before any timing
        const double consulta = medir(consultar);
        const double saldos = medir([&] { GerarBalanceteContabilExercicio(banco, kDezembro, kOperador); });
        QStringList unidades;
        {
            db::Query q(banco);
            q.setSql(QStringLiteral("select distinct UND_GESTORA from TBREL_CONTABIL where RELATORIO = 898 and "
                                    "UND_GESTORA is not null"));
            q.open();
            for (; !q.eof(); q.next())
                unidades << q.field(0).asString();
        }
        const double balancete = medir(
            [&] { GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, kDezembro, unidades, kOperador); });
        const long long linhas898 =
            contar(banco, QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 898"));
        const long long linhas899 =
            contar(banco, QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 899"));

        escrever(QStringLiteral("Mediana de %1 execuções, competência 12/2021, %2 unidades gestoras\n")
                     .arg(kRepeticoes)
                     .arg(unidades.size()));
        escrever(QStringLiteral("  consulta agrupada sozinha    %1 ms  (%2 linhas)\n")
                     .arg(consulta, 9, 'f', 1)
                     .arg(linhasConsulta));
        escrever(QStringLiteral("  898 saldos do diário         %1 ms  (%2 linhas, %3x a consulta)\n")
                     .arg(saldos, 9, 'f', 1)
                     .arg(linhas898)
                     .arg(saldos / std::max(consulta, 0.001), 0, 'f', 1));
        escrever(QStringLiteral("  899 balancete com detalhes   %1 ms  (%2 linhas, %3x a consulta)\n")
                     .arg(balancete, 9, 'f', 1)
                     .arg(linhas899)
                     .arg(balancete / std::max(consulta, 0.001), 0, 'f', 1));
    } catch (const std::exception& e) {
        escrever(QString::fromUtf8(e.what()) + u'\n', stderr);
        return 1;
    }
    return 0;
}
