// What the size check of a year file costs at the login, on a generated
// year (the generator's large preset by default): the check alone, which
// reads the header page and the page inventory, beside what the login's
// opening of the same file takes without it (the engine's attach, the first
// read of the control row and the detach), and their ratio.
// Usage: abertura_bench [--banco ano.fdb] [--divisor N] [--semente N] [--ano AAAA]
// A database given is copied into a temporary folder first; without one,
// the year is generated there.
#include "AnoMedido.h"

#include "db/TamanhoBanco.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kConferencias = 201;
constexpr int kAberturas = 11;

// Times `n` runs of `f` after one unmeasured run that warms the caches.
std::vector<double> medir(int n, const std::function<void()>& f)
{
    f();
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer r;
        r.start();
        f();
        t.push_back(ms(r));
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app,
                       QStringLiteral("Mede a conferência do tamanho do arquivo do ano na entrada, ao lado da abertura "
                                      "do mesmo arquivo pelo motor."));
    try {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        {
            db::Database banco;
            abrirAnoMedido(banco, arquivo, opcoes);
        }
        const db::TamanhoBanco t = db::lerTamanhoBanco(arquivo);
        if (t.estado != db::TamanhoBanco::Estado::Inteiro)
            throw std::runtime_error("the measured year is not whole");
        escrever(QStringLiteral("Arquivo: %1 MB, %2 páginas de %3 bytes usadas\n")
                     .arg(double(t.bytesArquivo) / (1024 * 1024), 0, 'f', 1)
                     .arg(t.paginasUsadas)
                     .arg(t.tamanhoPagina));

        const std::vector<double> conferencia = medir(kConferencias, [&] {
            if (!db::conferirTamanhoBanco(arquivo).isEmpty())
                throw std::runtime_error("the check refused a whole year");
        });
        const std::vector<double> abertura = medir(kAberturas, [&] {
            db::Database banco;
            banco.connect(arquivo);
            banco.value(QStringLiteral("select count(*) from TBNOTAS"));
            banco.disconnect();
        });
        const double c = mediana(conferencia), a = mediana(abertura);
        escrever(
            QStringLiteral("Conferência do tamanho (mediana de %1): %2 ms\n").arg(kConferencias).arg(c, 0, 'f', 3));
        escrever(QStringLiteral("Abertura pelo motor e primeira leitura (mediana de %1): %2 ms\n")
                     .arg(kAberturas)
                     .arg(a, 0, 'f', 1));
        escrever(QStringLiteral("Conferência / abertura: %1 %\n").arg(a > 0 ? 100 * c / a : 0, 0, 'f', 2));
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Falhou: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
    return 0;
}
