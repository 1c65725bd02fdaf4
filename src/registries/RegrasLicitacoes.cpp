// The save rules of procurements (TBLicitacao), their participants
// (TBLiciFornec), contracts (TBCONTRATO) and amendments (tbAditivoLici), in
// the order their windows check the fields.
#include "core/CamposGravacao.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroLicitacao.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasCadastrosInterno.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras::cadastros {

namespace {

const QString kLicitacao = u"TBLICITACAO"_s;
const QString kParticipante = u"TBLICIFORNEC"_s;
const QString kAditivo = u"TBADITIVOLICI"_s;

// An amount of the row that the window takes only at zero or above.
RegraGravacao semNegativo(const QString& tabela, const QString& nome, const QString& coluna, const QString& rotulo)
{
    return {tabela, nome, [coluna, rotulo](const ContextoRegra&, const LinhaRegra& l) -> std::optional<FalhaRegra> {
                const auto v = l.valor(coluna);
                if (!v || *v >= Currency())
                    return std::nullopt;
                return FalhaRegra{QString(), coluna, v->format(), msgValorNegativo(rotulo, v->format())};
            }};
}

// A procurement's field the window requires, refused naming its caption.
RegraGravacao campoLicitacao(const QString& nome, const QString& coluna, int rotulo,
                             std::function<bool(const LinhaRegra&)> recusa)
{
    return regraColuna(kLicitacao, nome, coluna, std::move(recusa), msgCampoRecusado(kRotulosLicitacao[rotulo]));
}

bool modalidadeValida(const QString& tipo)
{
    return tipo.size() == 2 && soDigitos(tipo) && tipo.toInt() < modalidadesLicitacao().size();
}

// The audit court of Paraíba stopped taking modality 06 for procurements
// homologated from 2018 on.
bool dispensaRecusada(const LinhaRegra& l)
{
    const QDate homologacao = l.data(u"DTHOMOLOG");
    return importacaoTCEDisponivel() && l.texto(u"TIPOLICI") == u"06" && homologacao.isValid() &&
           homologacao.year() >= 2018;
}

// The participant's contracts (its VALOR) above its procurement's value, the
// procurement as the set brings it or as stored. A procurement neither has
// is the references' refusal to name.
bool acimaDoLicitado(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto valor = l.valor(u"VALOR");
    if (!valor)
        return false;
    const auto licitacao = linhaRegistrada(c, kLicitacao,
                                           {{u"NUMERO"_s, l.texto(u"NUMERO")},
                                            {u"TIPOLICI"_s, l.texto(u"TIPOLICI")},
                                            {u"UND_GESTORA"_s, l.texto(u"UND_GESTORA")}},
                                           {u"VALOR"_s});
    if (!licitacao)
        return false;
    const auto licitado = LinhaRegra(*licitacao).valor(u"VALOR");
    return licitado && *valor > *licitado;
}

} // namespace

std::vector<RegraGravacao> regrasLicitacoes()
{
    return {
        campoLicitacao(u"licitacao.numero"_s, u"NUMERO"_s, 0, naoDigitos(u"NUMERO"_s, 9)),
        campoLicitacao(u"licitacao.modalidade"_s, u"TIPOLICI"_s, 1,
                       [](const LinhaRegra& l) { return !modalidadeValida(l.texto(u"TIPOLICI")); }),
        regraColuna(kLicitacao, u"licitacao.dispensa-por-valor"_s, u"TIPOLICI"_s, dispensaRecusada,
                    kMsgDispensaPorValorPB),
        campoLicitacao(u"licitacao.unidade-gestora"_s, u"UND_GESTORA"_s, 2, vazia(u"UND_GESTORA"_s)),
        campoLicitacao(u"licitacao.descricao"_s, u"DESCRICAO"_s, 3, ateCaracteres(u"DESCRICAO"_s, 2)),
        // The column keeps 120 characters: a longer object is refused, never cut.
        regraColuna(
            kLicitacao, u"licitacao.descricao-tamanho"_s, u"DESCRICAO"_s,
            [](const ContextoRegra&, const LinhaRegra& l) {
                return l.texto(u"DESCRICAO").toUcs4().size() > kCaracteresObjetoLicitado;
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                return msgCampoRecusado(
                    kRotulosLicitacao[3],
                    kMsgTextoAlemDoCampo.arg(l.texto(u"DESCRICAO").toUcs4().size()).arg(kCaracteresObjetoLicitado));
            }),
        campoLicitacao(u"licitacao.homologacao"_s, u"DTHOMOLOG"_s, 4,
                       [](const LinhaRegra& l) { return !l.data(u"DTHOMOLOG").isValid(); }),
        campoLicitacao(
            u"licitacao.propostas"_s, u"QTPROPOSTAS"_s, 5,
            [](const LinhaRegra& l) { return !l.tem(u"QTPROPOSTAS") || l.campo(u"QTPROPOSTAS")->asInteger() < 0; }),
        semNegativo(kLicitacao, u"licitacao.valor"_s, u"VALOR"_s, u"Valor Licitado"_s),
        // The valor licitado is the ceiling of the procurement's contracts:
        // required, and above zero.
        campoLicitacao(u"licitacao.valor-licitado"_s, u"VALOR"_s, 7,
                       [](const LinhaRegra& l) { return l.valor(u"VALOR").value_or(Currency()) == Currency(); }),
        // Two decimals: a third would be rounded by the column (12,345 kept as 12,35).
        regraColuna(
            kLicitacao, u"licitacao.valor-centavos"_s, u"VALOR"_s,
            [](const LinhaRegra& l) {
                const auto v = l.valor(u"VALOR");
                return v && !valorEmCentavos(*v);
            },
            msgCampoRecusado(kRotulosLicitacao[7], kMsgValorCasasDecimais)),
        semNegativo(kParticipante, u"participante.valor"_s, u"VALOR"_s, u"Valor Contratado R$"_s),
        semNegativo(kParticipante, u"participante.valor-ano-anterior"_s, u"VALOR_ANO_ANTERIOR"_s,
                    u"Valor (anos anteriores) R$"_s),
        regraColuna(kParticipante, u"participante.acima-do-licitado"_s, u"VALOR"_s, acimaDoLicitado,
                    [](const ContextoRegra&, const LinhaRegra&) { return kMsgSomaSuperaLicitado; }),
        semNegativo(u"TBCONTRATO"_s, u"contrato.valor"_s, u"VALOR"_s, u"Valor Contratado R$"_s),
        regraColuna(
            kAditivo, u"aditivo.numero"_s, u"NUMERO"_s,
            [](const LinhaRegra& l) { return l.texto(u"NUMERO").size() != 8; },
            msgCampoRecusado(kRotuloNumeroAditivo, kMsgPreenchaAditivo)),
        regraColuna(
            kAditivo, u"aditivo.data"_s, u"DATA"_s, [](const LinhaRegra& l) { return !l.data(u"DATA").isValid(); },
            msgCampoRecusado(kRotuloDataAditivo, kMsgPreenchaAditivo)),
        semNegativo(kAditivo, u"aditivo.valor"_s, u"VALOR"_s, u"Valor do Aditivo"_s),
    };
}

} // namespace tavrin::regras::cadastros
