#pragma once
// The measures of the export benchmark: each file family adds its own in a
// file of this folder, registered by a static object, and the program runs
// them in order of registration on one measured year, printing each file's
// time beside its floor (the same rows read alone through the raw client).
//
//   static const RegistroMedida r{"SIAI A14_", [](MedidaExportacao& m) { ... m.linha(...); }};
#include "ClienteCru.h"
#include "Medicao.h"
#include "db/Database.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::bench {

struct MedidaExportacao {
    db::Database& banco;
    QString caminhoBanco; // the year's file, for the raw client's floor
    QString pasta;        // where the files are written

    // One line: the work's time beside its floor, and the ratio.
    void linha(const QString& nome, double msTrabalho, double msPiso, const QString& extra = {}) const
    {
        escrever(QStringLiteral("%1  %2 ms  piso %3 ms  razão %4x%5\n")
                     .arg(nome, -34)
                     .arg(msTrabalho, 9, 'f', 0)
                     .arg(msPiso, 9, 'f', 0)
                     .arg(msPiso > 0 ? msTrabalho / msPiso : 0, 5, 'f', 2)
                     .arg(extra.isEmpty() ? QString() : QStringLiteral("  ") + extra));
    }
};

// A measure is noisy (the scheduler, the page cache, the other work of the
// machine, which comes in bursts), so each is timed kVezesMedida times and
// the best time counts; a short one, whose first timing is under
// kPrazoMedidaCurtaMs, at least kVezesMedidaCurta times and until that much
// wall time has passed (at most kVezesMedidaCurtaMaximas times). The run and
// its floor are each timed so, so that the ratio and the growth between two
// years compare like with like.
constexpr int kVezesMedida = 3;
constexpr int kVezesMedidaCurta = 5;
constexpr int kVezesMedidaCurtaMaximas = 50;
constexpr double kPrazoMedidaCurtaMs = 1000;

// The best time of `medir` (which answers its own time in ms); `vezes`,
// when given, takes how many times it ran.
inline double melhorTempo(const std::function<double()>& medir, int* vezes = nullptr)
{
    QElapsedTimer relogio;
    relogio.start();
    double melhor = medir();
    const bool curta = melhor < kPrazoMedidaCurtaMs;
    int vez = 1;
    for (; curta ? vez < kVezesMedidaCurtaMaximas && (vez < kVezesMedidaCurta || ms(relogio) < kPrazoMedidaCurtaMs)
                 : vez < kVezesMedida;
         ++vez)
        melhor = std::min(melhor, medir());
    if (vezes)
        *vezes = vez;
    return melhor;
}

// A run beside its own statements: run once (statements prepared and pages
// read once), then again, timed while every statement it sends is recorded
// (the best of several, see melhorTempo); the floor is the
// statements of the first timed run, with their values, through the raw
// client in one transaction rolled back, timed the same way.
struct RodadaMedida {
    double ms = 0;
    PisoCru piso;
    std::size_t sentencas = 0;
    int vezes = 1, vezesPiso = 1; // how many timed runs each best time is of

    // "N sentenças, M linhas" for the measure's line, and the timed runs when more than one.
    QString resumo() const
    {
        const QString texto = QStringLiteral("%1 sentenças, %2 linhas").arg(sentencas).arg(piso.linhas);
        return vezes == 1 && vezesPiso == 1 ? texto
                                            : texto + QStringLiteral(", melhor de %1/%2").arg(vezes).arg(vezesPiso);
    }
};
inline RodadaMedida medirRodada(const MedidaExportacao& m, const std::function<void()>& rodar)
{
    rodar();
    RodadaMedida r;
    std::vector<SelectCru> sentencas;
    bool primeira = true;
    r.ms = melhorTempo(
        [&] {
            SentencasGravadas gravadas(m.banco, true);
            QElapsedTimer t;
            t.start();
            rodar();
            const double tempo = bench::ms(t);
            gravadas.parar();
            if (primeira)
                sentencas = gravadas.sentencas();
            primeira = false;
            return tempo;
        },
        &r.vezes);
    r.sentencas = sentencas.size();
    r.piso.ms = melhorTempo(
        [&] {
            const PisoCru p = pisoCruEscrita(m.caminhoBanco, sentencas);
            r.piso.linhas = p.linhas;
            return p.ms;
        },
        &r.vezesPiso);
    return r;
}

// The managing unit with the most treasury movements on its accounts.
inline QString unidadeComMaisMovimentos(db::Database& banco)
{
    return banco
        .value(QStringLiteral("select first 1 o.UND_GESTORA from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA "
                              "join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA group by 1 order by count(*) desc"))
        .asString();
}

struct Medida {
    QString nome;
    std::function<void(MedidaExportacao&)> executar;
};

inline std::vector<Medida>& medidasExportacao()
{
    static std::vector<Medida> m;
    return m;
}

struct RegistroMedida {
    RegistroMedida(const char* nome, std::function<void(MedidaExportacao&)> executar)
    {
        medidasExportacao().push_back({QString::fromUtf8(nome), std::move(executar)});
    }
};

} // namespace tavrin::bench
