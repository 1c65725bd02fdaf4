#pragma once
// Small pieces every benchmark program prints and times with.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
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

} // namespace tavrin::bench
