#include "exports/sagres/TSagres2018.h"

#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"

namespace tavrin {

ResultadoSagres TSagres2018::Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEmpenhos(local_sagres, sqlCondicaoData, layoutEmpenhos2019());
}

ResultadoSagres TSagres2018::EstornoRetencao(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEstornoRetencao(local_sagres, sqlCondicaoData, layoutEstornoRetencao2018());
}

ResultadoSagres TSagres2018::ReceitaExtra(const QString& local_sagres)
{
    return escreverExtra2018(local_sagres, 1, contadoresSagres().RecExtra);
}

ResultadoSagres TSagres2018::DespesaExtra(const QString& local_sagres)
{
    return escreverExtra2018(local_sagres, 2, contadoresSagres().DespExtra);
}

ResultadoSagres TSagres2018::TransfRecebida(const QString& local_sagres)
{
    return escreverTransferencias(local_sagres, true, false);
}

ResultadoSagres TSagres2018::TransfConcedida(const QString& local_sagres)
{
    return escreverTransferencias(local_sagres, false, false);
}

} // namespace tavrin
