// fuzz-obras: the audit court's public works reply (one fixed-column line per
// work), read line by line as the import reads a downloaded file: every line
// longer than 15 characters read whole, or the reply refused naming it.
#include "Fuzz.h"

#include "registries/CadastroObra.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QStringList linhas = linhasAnsi(fuzz::bytes(dados, tamanho));
    const int total = int(linhas.size());
    try {
        fuzz::lerCampos(layoutObraTCE(), lerRespostaObrasTCE(linhas), total);
    } catch (const LinhaInvalida& e) {
        fuzz::exigir(e.linha() >= 1 && e.linha() <= total,
                     QStringLiteral("recusa na linha %1 de %2").arg(e.linha()).arg(total));
    }
    return 0;
}
