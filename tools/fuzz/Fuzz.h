#pragma once
// What the fuzz targets share: libFuzzer's entry point and the way a target
// reports a broken promise of its reader. A reader may refuse an input only
// with its own exception; any other exception escapes the entry point and
// libFuzzer records the input as a crash, as it does a sanitizer's report.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavrin::fuzz {

// Stops the run on a reader's answer that breaks what it promises; libFuzzer
// keeps the input that led to it.
inline void exigir(bool condicao, const QString& promessa)
{
    if (condicao)
        return;
    std::fprintf(stderr, "FALHA: %s\n", promessa.toUtf8().constData());
    std::abort();
}

inline QByteArray bytes(const std::uint8_t* dados, std::size_t tamanho)
{
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

// Reads every field of `linhas` as the import does; a refusal must name a
// line of the reply (1 to `total`).
template <class Layout, class Linhas>
void lerCampos(const Layout& layout, const Linhas& linhas, int total)
{
    for (const auto& l : linhas) {
        exigir(l.linha >= 1 && l.linha <= total, QStringLiteral("linha %1 lida de %2").arg(l.linha).arg(total));
        for (const auto& c : layout.campos) {
            exigir(l.texto(c.nome).size() <= c.largura,
                   QStringLiteral("campo %1 mais largo que o leiaute").arg(c.nome));
            l.data(c.nome);
            l.valor(c.nome);
        }
    }
}

} // namespace tavrin::fuzz

// Each target defines it: one input, read as the program reads the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);
