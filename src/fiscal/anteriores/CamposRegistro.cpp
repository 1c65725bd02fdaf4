/*
 * Builds field definitions by value through campoRegistro: a drop-down starts as a plain Lookup
 * input of size 0 and then receives its dataset, key column and text column.
 */
#include "fiscal/anteriores/CamposRegistro.h"

namespace tavrin {

CampoRegistro campoAnterior(const QString& nome, const QString& rotulo, Entrada e, int tamanho)
{
    return campoRegistro(nome, rotulo, e, tamanho);
}

CampoRegistro listaAnterior(const QString& nome, const QString& rotulo, const QString& dataset, const QString& chave,
                            const QString& texto)
{
    CampoRegistro c = campoAnterior(nome, rotulo, Entrada::Lookup);
    c.lookupDataset = dataset;
    c.lookupChave = chave;
    c.lookupTexto = texto;
    return c;
}

} // namespace tavrin
