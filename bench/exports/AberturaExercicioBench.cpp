// "Habilitar Exercício Seguinte" on the measured year, put in a 2021 year
// folder, beside the consistent copy of the same file it starts with: the
// work of the new year over the copy it cannot do without.
#include "db/Servico.h"
#include "exports/MedidasExportacao.h"
#include "interchange/AberturaExercicio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin::bench {

namespace {

const RegistroMedida kAberturaExercicio{
    "Abertura do exercício", [](MedidaExportacao& m) {
        const QString pastaAno = m.pasta + QStringLiteral("/Dados01/2021/");
        QDir().mkpath(pastaAno);
        db::copiaConsistente(QString(), m.caminhoBanco, pastaAno + QStringLiteral("DBKVEL.FDB"));
        const QString copia = m.pasta + QStringLiteral("/copia.fdb");
        QElapsedTimer t;
        t.start();
        db::copiaConsistente(QString(), pastaAno + QStringLiteral("DBKVEL.FDB"), copia);
        const double msCopia = ms(t);
        QFile::remove(copia);
        ParametrosAbertura p;
        p.pastaExercicio = pastaAno;
        p.anoAtual = 2021;
        QStringList passos; // the time up to each data step, to see where it goes
        QElapsedTimer passo;
        p.aposPasso = [&](int n) { passos << QStringLiteral("%1: %2 ms").arg(n).arg(ms(passo), 0, 'f', 0); };
        t.restart();
        passo.start();
        const ResultadoAbertura r = habilitarExercicioSeguinte(p);
        const double msAbertura = ms(t);
        const QString novo = m.pasta + QStringLiteral("/Dados01/2022/DBKVEL.FDB");
        m.linha(QStringLiteral("Habilitar exercício 2022"), msAbertura, msCopia,
                r.ok ? QStringLiteral("piso: cópia consistente, %1 MB").arg(QFileInfo(novo).size() / 1048576)
                     : r.mensagem);
        escrever(QStringLiteral("  passos (desde o início): %1\n").arg(passos.join(QStringLiteral(", "))));
    }};

} // namespace

} // namespace tavrin::bench
