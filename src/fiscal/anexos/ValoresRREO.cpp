#include "fiscal/anexos/ValoresRREO.h"

#include "core/Contexto.h"

namespace tavrin {

namespace {

QString entidadeAberta()
{
    return ctx().CaminhoBancoExercicio + u'|' + QString::number(ctx().IdUnidade) + u'|' + ctx().AnoExercicio;
}

} // namespace

ValoresRREO& SessaoEmissaoRREO::valores()
{
    const QString entidade = entidadeAberta();
    if (entidade != entidade_) {
        valores_ = {};
        entidade_ = entidade;
    }
    return valores_;
}

void SessaoEmissaoRREO::aoAbrirEmissao()
{
    ValoresRREO& v = valores();
    const auto indicadores2021 = v.anexoVIII.ValorMDEAnexoVIII_2021;
    v.anexoVIII = {};
    v.anexoVIII.ValorMDEAnexoVIII_2021 = indicadores2021;
    v.anexoXII = {};
}

void SessaoEmissaoRREO::antesDoAnexoII()
{
    valores().anexoII = {};
}

void SessaoEmissaoRREO::zerar()
{
    valores_ = {};
    entidade_ = entidadeAberta();
}

SessaoEmissaoRREO& sessaoRREO()
{
    static SessaoEmissaoRREO sessao;
    return sessao;
}

} // namespace tavrin
