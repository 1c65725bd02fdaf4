#include "exports/siai/ElementoRemessa.h"

#include <utility>

namespace tavrin {

ElementoRemessa::ElementoRemessa(QString nome) : nome_(std::move(nome))
{}

ElementoRemessa::ElementoRemessa(QString nome, QString texto) : nome_(std::move(nome)), texto_(std::move(texto))
{}

ElementoRemessa& ElementoRemessa::valor(const QString& nome, const QString& texto)
{
    acrescentar(ElementoRemessa(nome, texto));
    return *this;
}

ElementoRemessa& ElementoRemessa::filho(const QString& nome)
{
    return acrescentar(ElementoRemessa(nome));
}

ElementoRemessa& ElementoRemessa::acrescentar(ElementoRemessa elemento)
{
    filhos_.push_back(std::make_unique<ElementoRemessa>(std::move(elemento)));
    return *filhos_.back();
}

} // namespace tavrin
