#include "registries/RegrasReceitas.h"

#include "core/Contexto.h"
#include "registries/VersoesExercicio.h"

using namespace Qt::StringLiterals;

namespace tavrin {

QString msgReceitaSintetica(const QString& codigo, int versao)
{
    return u"O código de receita %1 é um nível sintético da tabela de receitas (versão %2) e não recebe lançamento: "
           u"escolha um código analítico abaixo dele."_s.arg(codigo)
               .arg(versao);
}

QString msgReceitaNaturezaSintetica(const QString& codigo, const QString& stn)
{
    return u"O código de receita %1 não recebe lançamento: o seu \"Código STN/TCE\" %2 é um nível sintético. "
           u"Relacione-o a um código analítico em Tabelas, \"Receita Orçamentária\", ou escolha outro código."_s.arg(
               codigo, stn);
}

QString msgCodigoStnInexistente(const QString& stn)
{
    return u"O \"Código STN/TCE\" %1 não está na tabela de receitas do STN: escolha um código da lista."_s.arg(stn);
}

} // namespace tavrin

namespace tavrin::regras {

namespace {

// The code in the version in use, whether it takes postings, and its STN
// code with whether the national table posts it.
const QString kSqlReceita = uR"(
select r.ACEITA, r.CODIGOSTN, s.ESCRITURADA from TBRECEITA r
  left join TBRECEITA_STNTCE s on s.CODIGO = r.CODIGOSTN
 where r.CODIGO = :codigo and r.VERSAO = :versao)"_s;

// A code of the table (in the version in use) that a row may not name: a
// level, or one tied to a level of the national table. A code the version
// lacks is left to the rules that look for it.
std::optional<FalhaRegra> receitaNaoLancavel(const ContextoRegra& c, const LinhaRegra& l, const QString& coluna)
{
    const QString codigo = l.texto(coluna);
    if (codigo.isEmpty())
        return std::nullopt;
    const int versao = versaoReceitaDoExercicio();
    const auto receita = primeiraLinha(c, kSqlReceita, {{u"codigo"_s, codigo}, {u"versao"_s, versao}});
    if (!receita)
        return std::nullopt;
    const auto texto = [&](std::size_t i) {
        return (*receita)[i].isNull() ? QString() : (*receita)[i].asString().trimmed();
    };
    if (texto(0) == u"N")
        return falhaColuna(l, coluna, msgReceitaSintetica(codigo, versao));
    if (texto(2) == u"N")
        return falhaColuna(l, coluna, msgReceitaNaturezaSintetica(codigo, texto(1)));
    return std::nullopt;
}

std::optional<FalhaRegra> contaDeReceitaAnalitica(const ContextoRegra& c, const LinhaRegra& l)
{
    if (l.texto(u"TIPOCONTA") != u"2")
        return std::nullopt;
    return receitaNaoLancavel(c, l, u"NREC"_s);
}

// A budget revenue receipt (RD 1, OE 1); its reversal (TPLANCAMENTO 2) is
// how a receipt made on a level before this rule is undone.
std::optional<FalhaRegra> recebimentoDeReceitaAnalitica(const ContextoRegra& c, const LinhaRegra& l)
{
    if (l.texto(u"RD") != u"1" || l.texto(u"OE") != u"1" || l.texto(u"TPLANCAMENTO") == u"2")
        return std::nullopt;
    return receitaNaoLancavel(c, l, u"CODRECEITA"_s);
}

std::optional<FalhaRegra> codigoStnCadastrado(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString stn = l.texto(u"CODIGOSTN");
    if (stn.isEmpty() || registrado(c, u"TBRECEITA_STNTCE"_s, {{u"CODIGO"_s, stn}}))
        return std::nullopt;
    return falhaColuna(l, u"CODIGOSTN"_s, msgCodigoStnInexistente(stn));
}

} // namespace

const std::vector<RegraGravacao>& regrasReceitas()
{
    static const std::vector<RegraGravacao> regras = {
        {u"TBPCONTAS"_s, u"conta.receita-analitica"_s, contaDeReceitaAnalitica},
        {u"TBCAIXA"_s, u"caixa.receita-analitica"_s, recebimentoDeReceitaAnalitica},
        {u"TBRECEITA"_s, u"receita.codigo-stn-cadastrado"_s, codigoStnCadastrado},
    };
    return regras;
}

} // namespace tavrin::regras
