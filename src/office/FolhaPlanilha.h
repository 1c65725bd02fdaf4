#pragma once
// The cells of a sheet part as the reader keeps them: 16 bytes a cell in row
// and column order, a text by its index.
#include "office/LeituraPartes.h"
#include "office/TextosPlanilha.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace tavrin::office::detalhe {

enum class TipoCelula : std::uint8_t { Compartilhado, Texto, Numero };

// One cell: 16 bytes. `valor` is the shared string's index, the sheet's own
// text's index, or the number's bits.
struct Celula {
    std::int32_t linha;
    std::uint16_t coluna;
    TipoCelula tipo;
    std::uint64_t valor;
};
static_assert(sizeof(Celula) == 16);

inline bool antes(const Celula& a, const Celula& b)
{
    return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
}

// A cell's formula as written in its <f>, without '='.
struct FormulaCelula {
    std::int32_t linha;
    std::uint16_t coluna;
    std::string texto;
};

// The cells of one sheet part, by row and column, and the texts they own.
struct DadosFolha {
    std::deque<Celula> celulas;
    std::deque<FormulaCelula> formulas; // in the order read
    Textos textos;
    std::uint64_t bytes = 0; // what the part unpacked to
};

// Reads sheet part `parte`; its shared-string cells point into `compartilhados`.
std::shared_ptr<DadosFolha> lerFolha(zip_t* z, const std::string& parte, Leitura& l, const Textos& compartilhados);

} // namespace tavrin::office::detalhe
