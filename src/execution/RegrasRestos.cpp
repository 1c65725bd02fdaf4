#include "core/CamposGravacao.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {
const QString kRestos = u"TBRESTOSAPG"_s;
} // namespace

std::optional<FalhaRegra> restosSubelemento(const ContextoRegra& c, const LinhaRegra& l)
{
    // A sub-element that is no code is refused whatever the nature; a code
    // of a nature the year lacks is the reference's refusal, not this one.
    const QString subelemento = l.texto(u"SUBELEMENTO");
    const QString ndesp = l.texto(u"NDESP");
    if (codigoCompleto(subelemento, 3) && !registrado(c, u"TBNDESP"_s, {{u"CODIGO"_s, ndesp}}))
        return std::nullopt;
    const QString elemento = ndesp.mid(4, 2);
    if (!respostaLembrada(c, u"subelemento|%1|%2"_s.arg(elemento, subelemento),
                          [&] { return subelementoDoElemento(c.banco, elemento, subelemento); }))
        return falhaColuna(l, u"SUBELEMENTO"_s, kMsgSubelementoNaoCadastradoRP.arg(subelemento));
    return std::nullopt;
}

std::optional<FalhaRegra> restosEmpenhado(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.tem(u"VALOR_EMP") && *l.valor(u"VALOR_EMP") <= Currency())
        return falhaColuna(l, u"VALOR_EMP"_s, kMsgEmpenhadoMaiorZero);
    return std::nullopt;
}

std::optional<FalhaRegra> restosProcessado(const ContextoRegra&, const LinhaRegra& l)
{
    // The register splits what is left of the resto (committed less what
    // was cancelled and paid before) into its processed and unprocessed
    // parts: neither passes it.
    const auto v = [&l](QStringView c) { return l.valor(c).value_or(Currency()); };
    const Currency resto = v(u"VALOR_EMP") - v(u"VALOR_CANC_ANT") - v(u"VALOR_PG_ANT");
    if (v(u"VALOR_RP_P") > resto)
        return falhaColuna(l, u"VALOR_RP_P"_s, kMsgProcessadoMaiorResto);
    return std::nullopt;
}

std::vector<RegraGravacao> regrasRestos()
{
    return {
        {kRestos, u"restos.subelemento"_s, restosSubelemento},
        {kRestos, u"restos.valor-empenhado"_s, restosEmpenhado},
        {kRestos, u"restos.processado"_s, restosProcessado},
    };
}

} // namespace tavrin::regras
