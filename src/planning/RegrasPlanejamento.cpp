#include "planning/RegrasPlanejamento.h"

#include "kit/CampoRecusado.h"
#include "planning/DotacoesLOA.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {

const QStringList kSubfuncoesSemDotacao = {u"601"_s, u"602"_s, u"603"_s, u"604"_s};

std::optional<FalhaRegra> subfuncaoDaDotacao(const ContextoRegra&, const LinhaRegra& l)
{
    if (!kSubfuncoesSemDotacao.contains(l.texto(u"SUBFUNCAO")))
        return std::nullopt;
    return falhaColuna(l, u"SUBFUNCAO"_s, msgCampoRecusado(rotuloCampoDotacao(CampoDotacao::SubFuncao)));
}

} // namespace

const std::vector<RegraGravacao>& regrasPlanejamento()
{
    static const std::vector<RegraGravacao> regras = {
        {u"TBLOADESPESAS"_s, u"dotacao.subfuncao"_s, subfuncaoDaDotacao},
    };
    return regras;
}

} // namespace tavrin::regras
