// The outside bodies' files on a generated year, each beside the bare reading
// of its rows. Not a test: run it through scripts/bench-exportacao.
#include "AnoMedido.h"
#include "Medicao.h"
#include "exports/MedidasExportacao.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

using namespace tavrin;
using namespace tavrin::bench;

int main(int argc, char** argv)
{
    // Check prints lay out text, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser opcoes;
    const QCommandLineOption soMedida(
        QStringLiteral("medida"), QStringLiteral("Só as medidas que contêm este texto (ou só a que tem este nome)."),
        QStringLiteral("texto"));
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Arquivos de exportação sobre um ano gerado."), {soMedida});
    try {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("ano.fdb"));
        db::Database banco;
        abrirAnoMedido(banco, caminho, opcoes);
        // A measure named exactly as the text runs alone (one name may hold another's).
        const QString filtro = opcoes.value(soMedida);
        const bool exata = std::any_of(medidasExportacao().begin(), medidasExportacao().end(), [&](const Medida& m) {
            return m.nome.compare(filtro, Qt::CaseInsensitive) == 0;
        });
        for (const Medida& m : medidasExportacao()) {
            if (!filtro.isEmpty() && (exata ? m.nome.compare(filtro, Qt::CaseInsensitive) != 0
                                            : !m.nome.contains(filtro, Qt::CaseInsensitive)))
                continue;
            QTemporaryDir pasta;
            MedidaExportacao medida{banco, caminho, pasta.path()};
            escrever(QStringLiteral("== %1\n").arg(m.nome));
            zerarPico();
            m.executar(medida);
            escrever(QStringLiteral("   pico de memória %1 MiB\n").arg(double(picoKiB()) / 1024, 0, 'f', 0));
        }
        if (medidasExportacao().empty())
            escrever(QStringLiteral("Nenhuma medida registrada.\n"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
