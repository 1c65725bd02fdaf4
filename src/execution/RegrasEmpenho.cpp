#include "core/Mensagens.h"
#include "core/CamposGravacao.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/RegrasExecucao.h"
#include "treasury/RegrasNotaFiscal.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

std::optional<FalhaRegra> empenhoValorPositivo(const LinhaRegra& l)
{
    if (l.tem(u"VALOR") && *l.valor(u"VALOR") <= Currency())
        return falhaColuna(l, u"VALOR"_s, regra_empenho::kValorZero);
    return std::nullopt;
}

std::optional<FalhaRegra> empenhoSubelemento(const ContextoRegra& c, const LinhaRegra& l)
{
    // A sub-element that is no code is refused whatever the nature; a code
    // of a nature the year lacks is the reference's refusal, not this one.
    const QString ndesp = l.texto(u"NDESP");
    if (codigoCompleto(l.texto(u"SUBELEMENTO"), 3) && !registrado(c, u"TBNDESP"_s, {{u"CODIGO"_s, ndesp}}))
        return std::nullopt;
    const QString elemento = ndesp.mid(4, 2), subelemento = l.texto(u"SUBELEMENTO");
    if (!respostaLembrada(c, u"subelemento|%1|%2"_s.arg(elemento, subelemento),
                          [&] { return subelementoDoElemento(c.banco, elemento, subelemento); }))
        return falhaColuna(l, u"SUBELEMENTO"_s, regra_empenho::kSubelemento);
    return std::nullopt;
}

std::optional<FalhaRegra> empenhoHistorico(const ContextoRegra&, const LinhaRegra& l)
{
    // The window asks for 100 characters of a new history; rows of earlier
    // years carry shorter ones, but none is empty.
    if (l.texto(u"HISTORICO").isEmpty())
        return falhaColuna(l, u"HISTORICO"_s, regra_empenho::kHistorico);
    return std::nullopt;
}

std::optional<FalhaRegra> empenhoTipoEmpenho(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TPEMPENHO");
    if (tipo != u"1" && tipo != u"2" && tipo != u"3")
        return falhaColuna(l, u"TPEMPENHO"_s, kMsgTipoEmpenhoInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> empenhoTipoCredor(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TPCREDOR");
    if (tipo != u"1" && tipo != u"2" && tipo != u"3")
        return falhaColuna(l, u"TPCREDOR"_s, kMsgTipoCredorInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> empenhoOrcamentoDemocratico(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString item = l.texto(u"ORC_DEMOC");
    if (!item.isEmpty() && !registrado(c, u"TBORC_DEMOC"_s, {{u"CODIGO"_s, item.toLongLong()}}))
        return falhaColuna(l, u"ORC_DEMOC"_s, kMsgOrcamentoDemocraticoNaoCadastrado);
    return std::nullopt;
}

std::optional<FalhaRegra> anulacaoLiquidado(const ContextoRegra&, const LinhaRegra& l)
{
    const QString liquidado = l.texto(u"LIQUIDADO");
    if (liquidado != u"S" && liquidado != u"N")
        return falhaColuna(l, u"LIQUIDADO"_s, kMsgLiquidadoAnulacaoInvalido);
    return std::nullopt;
}

std::vector<RegraGravacao> regrasEmpenhoAnulacao()
{
    const QString empenho = u"TBEMPENHO"_s;
    return {
        {empenho, u"empenho.valor-positivo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return empenhoValorPositivo(l); }},
        {empenho, u"empenho.subelemento"_s, empenhoSubelemento},
        {empenho, u"empenho.historico"_s, empenhoHistorico},
        {empenho, u"empenho.tipo-empenho"_s, empenhoTipoEmpenho},
        {empenho, u"empenho.tipo-credor"_s, empenhoTipoCredor},
        {empenho, u"empenho.orcamento-democratico"_s, empenhoOrcamentoDemocratico},
        {u"TBESTORNOEMP"_s, u"anulacao.liquidado"_s, anulacaoLiquidado},
    };
}

std::optional<FalhaRegra> liquidacaoValorPositivo(const LinhaRegra& l)
{
    if (l.tem(u"VALOR") && *l.valor(u"VALOR") <= Currency())
        return falhaColuna(l, u"VALOR"_s, kMsgInformacoesInvalidas);
    return std::nullopt;
}

std::optional<FalhaRegra> liquidacaoParcela(const LinhaRegra& l)
{
    const QString parcela = l.texto(u"PARCELA");
    if (parcela.isEmpty() || parcela.toLongLong() <= 0)
        return falhaColuna(l, u"PARCELA"_s, kMsgInformacoesInvalidas);
    return std::nullopt;
}

std::vector<RegraGravacao> regrasLiquidacao()
{
    const QString tabela = u"TBLIQUIDACAO"_s;
    return {
        {tabela, u"liquidacao.valor-positivo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return liquidacaoValorPositivo(l); }},
        {tabela, u"liquidacao.nota-apos-liquidacao"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAposLiquidacao(l); }},
        {tabela, u"liquidacao.nota-ano-minimo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAnoMinimo(l); }},
        {tabela, u"liquidacao.parcela"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return liquidacaoParcela(l); }},
    };
}

} // namespace tavrin::regras
