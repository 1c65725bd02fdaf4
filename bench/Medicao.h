#pragma once
// Small pieces every benchmark program prints and times with.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tavrin::bench {

// Written at once, so a long run shows its lines as they come.
inline void escrever(const QString& texto, FILE* saida = stdout)
{
    std::fputs(texto.toUtf8().constData(), saida);
    std::fflush(saida);
}

inline double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The most the process held resident since zerarPico() (VmHWM), in KiB.
inline void zerarPico()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}
inline long picoKiB()
{
    std::ifstream f("/proc/self/status");
    std::string chave;
    long kb = 0;
    while (f >> chave) {
        if (chave == "VmHWM:") {
            f >> kb;
            break;
        }
        f.ignore(1 << 16, '\n');
    }
    return kb;
}

} // namespace tavrin::bench
