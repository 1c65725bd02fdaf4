// The journal rebuild on a generated year (the generator's large preset, or
// a part of it): the year rebuilt up to December, beside the raw SQL floor of
// writing as many lines (one insert ... select of the rebuilt journal into a
// rolled-back transaction), and the journal check with its findings.
// Usage: diario_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "Medicao.h"
#include "db/Database.h"
#include "shell/CriacaoBancoAno.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kReconstrucoes = 3;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede a geração dos Lançamentos Contábeis de um ano gerado."));
    opcoes.addHelpOption();
    opcoes.addOptions({
        {QStringLiteral("banco"), QStringLiteral("Banco de um ano já gerado (copiado antes)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("divisor"), QStringLiteral("Parte do ano grande a gerar (1: o ano inteiro)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("semente"), QStringLiteral("Semente do gerador."), QStringLiteral("n"), QStringLiteral("1")},
    });
    opcoes.process(app);

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        if (const QString origem = opcoes.value(QStringLiteral("banco")); !origem.isEmpty()) {
            if (!QFile::copy(origem, destino))
                throw std::runtime_error("cannot copy " + origem.toStdString());
            banco.connect(destino);
        } else {
            CriarBancoAno(banco, destino, 2021);
            gerador::ParametrosGeracao p =
                gerador::ParametrosGeracao::grande(opcoes.value(QStringLiteral("semente")).toULongLong());
            p.movimentos /= std::max(1, opcoes.value(QStringLiteral("divisor")).toInt());
            QElapsedTimer r;
            r.start();
            const gerador::ResumoGeracao g = gerador::gerarAno(banco, p);
            escrever(
                QStringLiteral("Ano gerado: %1 movimentos em %2 s\n").arg(g.movimentos).arg(ms(r) / 1000, 0, 'f', 1));
        }

        std::vector<double> tempos;
        ResultadoGeracao resultado;
        for (int i = 0; i < kReconstrucoes; ++i) {
            QElapsedTimer r;
            r.start();
            resultado = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021));
            tempos.push_back(ms(r));
            if (resultado.falhou)
                throw std::runtime_error(resultado.texto.toStdString());
        }

        // The floor: the same lines written by the database alone.
        std::vector<double> pisos;
        for (int i = 0; i < kReconstrucoes; ++i) {
            db::Transaction t(banco);
            QElapsedTimer r;
            r.start();
            banco.execute(QStringLiteral("insert into TBLANCONTABIL select * from TBLANCONTABIL"), {}, &t);
            pisos.push_back(ms(r));
            t.rollback();
        }

        QElapsedTimer r;
        r.start();
        const ConferenciaDiario c = conferirDiario(banco);
        const double conferencia = ms(r);

        const double m = mediana(tempos), piso = mediana(pisos);
        escrever(QStringLiteral("Diário do ano reconstruído (%1 linhas): %2 ms, piso %3 ms, razão %4\n")
                     .arg(resultado.linhas)
                     .arg(m, 0, 'f', 0)
                     .arg(piso, 0, 'f', 0)
                     .arg(piso > 0 ? m / piso : 0, 0, 'f', 2));
        escrever(QStringLiteral("Conferência do diário: %1 ms, %2 erros, %3 avisos\n")
                     .arg(conferencia, 0, 'f', 0)
                     .arg(c.erros.size())
                     .arg(c.avisos.size()));
        for (const QString& e : c.erros.mid(0, 20))
            escrever(QStringLiteral("  erro: ") + e + u'\n');
        for (const QString& a : c.avisos)
            escrever(QStringLiteral("  aviso: ") + a + u'\n');
        banco.disconnect();
        return c.aprovado() ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
