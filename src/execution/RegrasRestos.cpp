// The save rules of the restos a pagar register (TBRESTOSAPG) and of its
// cancellations (TBCANCEL_RESTOS), in the order their windows check them.
#include "core/CamposGravacao.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/RegrasDocumentosDespesa.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"
#include "kit/CampoRecusado.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {

const QString kRestos = u"TBRESTOSAPG"_s;
const QString kCancelamento = u"TBCANCEL_RESTOS"_s;

Currency regraRestosValor(const LinhaRegra& l, QStringView coluna)
{
    return l.valor(coluna).value_or(Currency());
}

std::optional<FalhaRegra> regraRestosNumero(const ContextoRegra&, const LinhaRegra& l)
{
    // The number the commitment had in its year: none is 0.
    if (const db::Value* nemp = l.campo(u"NEMP"); !nemp || nemp->isNull() || nemp->asInteger() <= 0)
        return falhaColuna(l, u"NEMP"_s, msgCampoRecusado(rotuloCampoRP(u"NEMP"_s)));
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosAnoOrigem(const ContextoRegra& c, const LinhaRegra& l)
{
    // A resto is of an exercise before the one it is carried into.
    bool numero = false;
    const int ano = l.texto(u"ANO").toInt(&numero);
    if (c.ano > 0 && (!numero || ano >= c.ano))
        return falhaColuna(l, u"ANO"_s, kMsgAnoMenorCompetencia);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosSubelemento(const ContextoRegra& c, const LinhaRegra& l)
{
    // A sub-element that is no code is refused whatever the nature; a code
    // of a nature the year lacks is the reference's refusal, not this one.
    const QString sub = l.texto(u"SUBELEMENTO");
    const QString ndesp = l.texto(u"NDESP");
    if (codigoCompleto(sub, 3) && !registrado(c, u"TBNDESP"_s, {{u"CODIGO"_s, ndesp}}))
        return std::nullopt;
    const QString elemento = ndesp.mid(4, 2);
    if (!respostaLembrada(c, u"subelemento|%1|%2"_s.arg(elemento, sub),
                          [&] { return subelementoDoElemento(c.banco, elemento, sub); }))
        return falhaColuna(l, u"SUBELEMENTO"_s, kMsgSubelementoNaoCadastradoRP.arg(sub));
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosDetalheFonte(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString detalhe = l.texto(u"DETALHE_FT");
    if (detalhe.isEmpty())
        return falhaColuna(l, u"DETALHE_FT"_s, kMsgDetalhamentoFonteVazio);
    if (const QString recusa = recusaDetalheFonteRP(l.texto(u"FONTE"), detalhe, c.ano); !recusa.isEmpty())
        return falhaColuna(l, u"DETALHE_FT"_s, recusa);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosDivida(const ContextoRegra&, const LinhaRegra& l)
{
    if (exigeDividaConsolidada(l.texto(u"NDESP"), l.texto(u"SUBELEMENTO_STN")) && !l.tem(u"DIVIDACONSOLIDADA"))
        return falhaColuna(l, u"DIVIDACONSOLIDADA"_s, kMsgRelacioneDivida);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosEmpenhado(const ContextoRegra&, const LinhaRegra& l)
{
    if (regraRestosValor(l, u"VALOR_EMP") <= Currency())
        return falhaColuna(l, u"VALOR_EMP"_s, kMsgEmpenhadoMaiorZero);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosValoresAnteriores(const ContextoRegra&, const LinhaRegra& l)
{
    const auto falha =
        recusaValoresAnteriores(regraRestosValor(l, u"VALOR_EMP"), regraRestosValor(l, u"VALOR_CANC_ANT"),
                                regraRestosValor(l, u"VALOR_LIQ_ANT"), regraRestosValor(l, u"VALOR_PG_ANT"));
    if (falha)
        return falhaColuna(l, falha->first, falha->second);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosProcessado(const ContextoRegra&, const LinhaRegra& l)
{
    // The register splits what is left of the resto (committed less what
    // was cancelled and paid before) into its processed and unprocessed
    // parts: neither passes it.
    const Currency resto = regraRestosValor(l, u"VALOR_EMP") - regraRestosValor(l, u"VALOR_CANC_ANT") -
                           regraRestosValor(l, u"VALOR_PG_ANT");
    if (regraRestosValor(l, u"VALOR_RP_P") > resto)
        return falhaColuna(l, u"VALOR_RP_P"_s, kMsgProcessadoMaiorResto);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosInscricao(const ContextoRegra&, const LinhaRegra& l)
{
    // Both parts together are what is left of the resto, neither below
    // zero: the journal books each part, and a part the save did not
    // compute would book a debt nobody owes.
    const Currency resto = regraRestosValor(l, u"VALOR_EMP") - regraRestosValor(l, u"VALOR_CANC_ANT") -
                           regraRestosValor(l, u"VALOR_PG_ANT");
    const Currency processado = regraRestosValor(l, u"VALOR_RP_P");
    const Currency naoProcessado = regraRestosValor(l, u"VALOR_RP_NP");
    if (processado < Currency())
        return falhaColuna(l, u"VALOR_RP_P"_s, kMsgInscricaoRestoIncorreta);
    if (naoProcessado < Currency() || processado + naoProcessado != resto)
        return falhaColuna(l, u"VALOR_RP_NP"_s, kMsgInscricaoRestoIncorreta);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosRestoCancelado(const ContextoRegra& c, const LinhaRegra& l)
{
    const db::Value* nemp = l.campo(u"NEMP");
    if (!nemp || nemp->isNull() || registrado(c, kRestos, {{u"NEMP"_s, *nemp}, {u"ANO"_s, l.texto(u"ANO")}}))
        return std::nullopt;
    return falhaColuna(l, u"NEMP"_s, msgRestoNaoCadastrado(l.texto(u"NEMP"), l.texto(u"ANO")));
}

std::optional<FalhaRegra> regraRestosValorCancelado(const ContextoRegra&, const LinhaRegra& l)
{
    if (regraRestosValor(l, u"VALOR") <= Currency())
        return falhaColuna(l, u"VALOR"_s, kMsgInformeValorEstorno);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosHistoricoCancelamento(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"HISTORICO").size() <= 50)
        return falhaColuna(l, u"HISTORICO"_s, kMsgHistoricoCurto);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRestosLiquidadoCancelamento(const ContextoRegra&, const LinhaRegra& l)
{
    const QString liquidado = l.texto(u"LIQUIDADO");
    if (liquidado != u"S" && liquidado != u"N")
        return falhaColuna(l, u"LIQUIDADO"_s, kMsgLiquidadoCancelamentoInvalido);
    // Liquidated in the exercise: a question of the processed part only.
    if (l.tem(u"LIQUIDADO_EXRC")) {
        const QString exercicio = l.texto(u"LIQUIDADO_EXRC");
        if ((exercicio != u"S" && exercicio != u"N") || (liquidado == u"N" && exercicio != u"N"))
            return falhaColuna(l, u"LIQUIDADO_EXRC"_s, kMsgLiquidadoCancelamentoInvalido);
    }
    return std::nullopt;
}

} // namespace

std::vector<RegraGravacao> regrasRestos()
{
    return {
        {kRestos, u"restos.numero"_s, regraRestosNumero},
        {kRestos, u"restos.ano-origem"_s, regraRestosAnoOrigem},
        {kRestos, u"restos.subelemento"_s, regraRestosSubelemento},
        {kRestos, u"resto.subelemento-stn"_s, subelementoStnResto},
        {kRestos, u"restos.detalhe-fonte"_s, regraRestosDetalheFonte},
        {kRestos, u"restos.divida"_s, regraRestosDivida},
        {kRestos, u"restos.valor-empenhado"_s, regraRestosEmpenhado},
        {kRestos, u"restos.valores-anteriores"_s, regraRestosValoresAnteriores},
        {kRestos, u"restos.processado"_s, regraRestosProcessado},
        {kRestos, u"restos.inscricao"_s, regraRestosInscricao},
    };
}

std::vector<RegraGravacao> regrasCancelamentoRestos()
{
    return {
        {kCancelamento, u"cancelamento-restos.resto"_s, regraRestosRestoCancelado},
        {kCancelamento, u"cancelamento-restos.valor"_s, regraRestosValorCancelado},
        {kCancelamento, u"cancelamento-restos.historico"_s, regraRestosHistoricoCancelamento},
        {kCancelamento, u"cancelamento-restos.liquidado"_s, regraRestosLiquidadoCancelamento},
    };
}

} // namespace tavrin::regras
