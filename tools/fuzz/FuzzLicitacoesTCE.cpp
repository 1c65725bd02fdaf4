// fuzz-licitacoes: the audit court's procurement reply (four sections of
// fixed-column lines), read as the import reads a downloaded file. A reply is
// read whole or refused naming one of its lines.
#include "Fuzz.h"

#include "registries/ImportacaoLicitacoesTCE.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QStringList linhas = linhasAnsi(fuzz::bytes(dados, tamanho));
    const int total = int(linhas.size());
    try {
        const RespostaLicitacoesTCE r = lerRespostaLicitacoesTCE(linhas);
        fuzz::lerCampos(layoutCredorTCE(), r.credores, total);
        fuzz::lerCampos(layoutLicitacaoTCE(), r.licitacoes, total);
        fuzz::lerCampos(layoutContratoTCE(), r.contratos, total);
        fuzz::lerCampos(layoutAditivoTCE(), r.aditivos, total);
        fuzz::exigir(r.temAditivos || r.aditivos.empty(), QStringLiteral("aditivos sem a seção"));
    } catch (const LinhaInvalida& e) {
        fuzz::exigir(e.linha() >= 1 && e.linha() <= total,
                     QStringLiteral("recusa na linha %1 de %2").arg(e.linha()).arg(total));
    }
    return 0;
}
