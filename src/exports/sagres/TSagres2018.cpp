#include "exports/sagres/TSagres2018.h"

#include "exports/sagres/LayoutsSagres.h"

namespace tavrin {

ResultadoSagres TSagres2018::Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEmpenhos(local_sagres, sqlCondicaoData, layoutEmpenhos2019());
}

} // namespace tavrin
