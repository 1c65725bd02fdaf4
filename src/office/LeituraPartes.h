#pragma once
// How the parts of a workbook are read: each XML part streamed out of the
// archive through expat into a Leitor, what it unpacks counted against the
// workbook's budget (Leitura) as it comes, and what the reader holds counted
// as it is allocated (Memoria), expat's own buffers included.
#include "office/XlsxReader.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <zip.h>

namespace tavrin::office::detalhe {

[[noreturn]] void falhar(const QString& texto);

// How much the reader holds while it reads one workbook, and the most it
// held at once.
struct Memoria {
    std::uint64_t atual = 0, pico = 0;
    void mais(std::uint64_t n)
    {
        atual += n;
        pico = std::max(pico, atual);
    }
    void menos(std::uint64_t n) { atual -= std::min(n, atual); }
};

// One reading of a workbook: its name for the messages, the budget spent and
// the memory held. Past the budget, contarBytes and contarCelulas throw the
// refusal naming the file and the part.
struct Leitura {
    QString arquivo;
    std::uint64_t bytes = 0, celulas = 0;
    Memoria memoria;

    void contarBytes(std::uint64_t n, const std::string& parte);
    void contarCelulas(std::uint64_t n, const std::string& parte);
};

// What one part's elements are read into, as they stream by. `profundidade`
// is the depth of the element that starts or ends (the root is 1). A
// handler may throw: the stream stops and the error reaches the caller.
class Leitor {
public:
    virtual ~Leitor() = default;
    virtual void inicio(int profundidade, std::string_view nome, const char** atributos) = 0;
    virtual void fim(int profundidade, std::string_view nome) = 0;
    virtual void texto(std::string_view) {}
};

// The value of attribute `nome` of an element, or null.
const char* atributo(const char** atributos, std::string_view nome);

// Streams part `nome` of the archive into `leitor`, counting what it unpacks
// against the budget. False when the part is absent (or empty) and not
// `obrigatoria`.
bool lerParte(zip_t* z, const std::string& nome, Leitor& leitor, Leitura& l, bool obrigatoria = true);

} // namespace tavrin::office::detalhe
