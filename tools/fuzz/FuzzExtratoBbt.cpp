// fuzz-bbt: the bank statement reader (.bbt). An input is read or refused
// naming one of its lines; every line read holds the lengths the table
// columns take.
#include "Fuzz.h"

#include "treasury/conciliacao/ExtratoBbt.h"

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray arquivo = fuzz::bytes(dados, tamanho);
    const int linhas = int(arquivo.count('\n')) + 1;
    try {
        const ExtratoBbt e = lerExtratoBbt(arquivo);
        for (const LinhaExtrato& l : e.linhas)
            fuzz::exigir(l.DATA.isValid() && l.VALOR >= Currency() && l.DOCUMENTO.size() <= 11 &&
                             l.COD_LANCAMENTO.size() <= 5 && l.DESC_LANCAMENTO.size() <= 50 && l.TIPO.size() <= 1,
                         QStringLiteral("linha lida fora das colunas da tabela"));
    } catch (const ErroLinhaExtrato& e) {
        fuzz::exigir(e.linha() >= 1 && e.linha() <= linhas,
                     QStringLiteral("recusa na linha %1 de %2").arg(e.linha()).arg(linhas));
    }
    return 0;
}
