#include "exports/sagres/TSagres2020.h"

#include "exports/sagres/LayoutsSagres.h"

namespace tavrin {

ResultadoSagres TSagres2020::Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEmpenhos(local_sagres, sqlCondicaoData, layoutEmpenhos2020());
}

ResultadoSagres TSagres2020::EstornoPagamento(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEstornoPagamento(local_sagres, sqlCondicaoData, layoutEstornoPagamento2020());
}

} // namespace tavrin
