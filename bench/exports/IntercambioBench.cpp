// The interchange export of December with the incorporation option (every
// row of the year) beside every statement it sent, run again through the
// raw client: rows written per second and the ratio to that floor.
#include "exports/MedidasExportacao.h"
#include "interchange/ExportacaoIntercambio.h"

#include <QDir>
#include <QFile>

namespace tavrin::bench {

namespace {

const RegistroMedida kIntercambio{
    "Intercâmbio", [](MedidaExportacao& m) {
        intercambio::SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        const RodadaMedida r = medirRodada(m, [&] {
            intercambio::exportarCompetencia(
                m.banco, {m.pasta, QStringLiteral("122021"), QStringLiteral("201001"), true}, saida);
        });
        const double msTrabalho = r.ms;
        qint64 linhas = 0;
        for (const QString& nome : QDir(m.pasta).entryList({QStringLiteral("201001*122021.txt")}, QDir::Files)) {
            QFile f(QDir(m.pasta).filePath(nome));
            f.open(QIODevice::ReadOnly);
            linhas += f.readAll().count('\n');
        }
        const double msPiso = r.piso.ms;
        m.linha(QStringLiteral("Intercâmbio 12/2021 incorporação"), msTrabalho, msPiso,
                QStringLiteral("%1 linhas, %2 linhas/s, piso %3 linhas/s, %4")
                    .arg(linhas)
                    .arg(msTrabalho > 0 ? double(linhas) * 1000 / msTrabalho : 0, 0, 'f', 0)
                    .arg(msPiso > 0 ? double(linhas) * 1000 / msPiso : 0, 0, 'f', 0)
                    .arg(r.resumo()));
    }};

} // namespace

} // namespace tavrin::bench
