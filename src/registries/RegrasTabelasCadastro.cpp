// The save rules of the small table registries: payroll groups, laws,
// organs, programmes, actions and expense services, each field refused
// naming its caption, in the order of the window's fields.
#include "core/CpfCnpj.h"
#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/CadastroPrograma.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPlano.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasCadastrosInterno.h"
#include "shell/CadastroEmpresa.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras::cadastros {

namespace {

using Teste = std::function<bool(const LinhaRegra&)>;

// The message is fixed when the list is built, so this suits refusals that name just the caption.
// A rule whose message shows what was typed passes a function to regraColuna instead.
RegraGravacao campo(const QString& tabela, const QString& nome, const QString& coluna, Teste recusa,
                    const QString& rotulo)
{
    return regraColuna(tabela, nome, coluna, std::move(recusa), msgCampoRecusado(rotulo));
}

// Tests for the presence of a value, not its content, so a numeric 0 counts as filled in.
Teste nulo(const QString& coluna)
{
    return [coluna](const LinhaRegra& l) { return !l.tem(coluna); };
}

// Compares the length alone: an empty text is refused for any n above zero, and letters are not
// told apart from digits.
Teste tamanhoDiferente(const QString& coluna, int n)
{
    return [coluna, n](const LinhaRegra& l) { return l.texto(coluna).size() != n; };
}

// A code of `n` characters, refused saying how many it takes and how many were typed.
RegraGravacao codigoDeTamanho(const QString& tabela, const QString& nome, int n, bool digitos, Teste recusa,
                              const QString& rotulo)
{
    // The message is composed at the moment of refusal because it quotes the typed length.
    // `digitos` affects the wording alone; what is refused depends entirely on `recusa`, so its
    // length must agree with `n`.
    return regraColuna(
        tabela, nome, u"CODIGO"_s, [recusa](const ContextoRegra&, const LinhaRegra& l) { return recusa(l); },
        [n, digitos, rotulo](const ContextoRegra&, const LinhaRegra& l) {
            return msgCampoRecusado(rotulo, msgCodigoComprimento(int(l.texto(u"CODIGO").size()), n, digitos));
        });
}

// The managing unit has two rules: one requires it, the other looks it up among the registered
// companies.
std::vector<RegraGravacao> regrasGrupoFolha()
{
    const QString t = u"TBGRUPOFOLHA"_s;
    return {
        // Digits only: the window takes digits and puts zeros on the left.
        campo(
            t, u"grupo-folha.codigo"_s, u"CODIGO"_s,
            [](const LinhaRegra& l) {
                // Takes one to ten digits: "0000000012" passes, while "12A" or an eleven-digit
                // code is refused.
                const QString c = l.texto(u"CODIGO");
                return c.isEmpty() || c.size() > 10 || !soDigitos(c);
            },
            kRotuloCodigoGrupoFolha),
        campo(t, u"grupo-folha.descricao"_s, u"DESCRICAO"_s, vazia(u"DESCRICAO"_s), kRotuloDescricaoGrupoFolha),
        campo(t, u"grupo-folha.unidade-gestora"_s, u"UND_GESTORA"_s, vazia(u"UND_GESTORA"_s), kRotuloUnidadeGrupoFolha),
        regraColuna(
            t, u"grupo-folha.unidade-gestora-cadastrada"_s, u"UND_GESTORA"_s,
            [](const ContextoRegra& c, const LinhaRegra& l) {
                // An empty unit is left to the rule above, so that it isn't also reported as
                // unregistered.
                const QString ug = l.texto(u"UND_GESTORA");
                return !ug.isEmpty() && !registrado(c, u"TBEMPRESA"_s, {{u"UND_GESTORA"_s, ug}});
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                return msgUnidadeGestoraNaoCadastrada(l.texto(u"UND_GESTORA"));
            }),
    };
}

// A law without a type gives -1 because 0 is a valid type, and one that requires a percentage.
int tipoLei(const LinhaRegra& l)
{
    return l.tem(u"TIPO") ? int(l.campo(u"TIPO")->asInteger()) : -1;
}

// PERCENTUAL is checked by two rules: the first requires it for certain types of law, the second
// keeps it within limits for every type.
std::vector<RegraGravacao> regrasLeis()
{
    const QString t = u"TBLEIS"_s;
    return {
        // "nnnnAAAA": the law's number in four digits, then its year.
        campo(t, u"lei.numero"_s, u"NUMERO"_s, naoDigitos(u"NUMERO"_s, 8), kRotuloNumeroLei),
        campo(
            t, u"lei.data"_s, u"DATA"_s, [](const LinhaRegra& l) { return !l.data(u"DATA").isValid(); },
            kRotuloDataLei),
        campo(
            t, u"lei.tipo"_s, u"TIPO"_s,
            [](const LinhaRegra& l) { return tipoLei(l) < 0 || tipoLei(l) >= kTiposLei.size(); }, kRotuloTipoLei),
        campo(t, u"lei.descricao"_s, u"DESCRICAO"_s, ateCaracteres(u"DESCRICAO"_s, 3), kRotuloDescricaoLei),
        // A budget law, and the laws of transposition and reallocation, name
        // the share they let decrees supplement by annulment.
        regraColuna(
            t, u"lei.percentual"_s, u"PERCENTUAL"_s,
            [](const LinhaRegra& l) {
                // A missing percentage counts as zero and is refused for types 0, 5 and 6, as is a
                // negative one. Other types may leave it out.
                const int tipo = tipoLei(l);
                return (tipo == 0 || tipo == 5 || tipo == 6) &&
                       l.valor(u"PERCENTUAL").value_or(Currency()) <= Currency();
            },
            kMsgInformePercentualLei),
        // No law holds a negative amount, nor lets decrees annul more than the whole budget.
        {t, u"lei.valor"_s,
         [](const ContextoRegra&, const LinhaRegra& l) -> std::optional<FalhaRegra> {
             const auto v = l.valor(u"VALOR");
             // A missing amount and an amount of zero both pass.
             if (!v || *v >= Currency())
                 return std::nullopt;
             return FalhaRegra{QString(), u"VALOR"_s, v->format(), msgValorNegativo(kCampoValorLei, v->format())};
         }},
        regraColuna(
            t, u"lei.percentual-limite"_s, u"PERCENTUAL"_s,
            [](const ContextoRegra&, const LinhaRegra& l) {
                // Both ends are accepted: 0 and 100 pass here, 100.01 and -1 don't. A missing
                // percentage is no concern of this rule.
                const auto p = l.valor(u"PERCENTUAL");
                return p && (p->isNegative() || *p > Currency::fromUnits(100));
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                // The value can be dereferenced because the test above refuses only a row that has
                // one.
                return msgCampoRecusado(kCampoPercentualLei,
                                        kMsgPercentualLeiForaDoLimite.arg(l.valor(u"PERCENTUAL")->format()));
            }),
    };
}

// An organ whose code ends in "000" with its act chosen passes the shorter
// test of the window: the other fields are not asked of it.
bool orgaoDeAto(const LinhaRegra& l)
{
    // Characters three to five of the code are compared: "01000" gives "000" and qualifies if
    // TIPOATO is filled in, while "01010" gives "010" and gets the full set of tests.
    return l.texto(u"CODIGO").mid(2, 3) == u"000" && !l.texto(u"TIPOATO").isEmpty();
}

// The rules wrapped in `unidade` are waived for an organ that orgaoDeAto recognises. The CPF rule
// is not wrapped and applies to every organ.
std::vector<RegraGravacao> regrasOrgao()
{
    const QString t = u"TBORGAO"_s;
    // Captured by value, since the rule keeps the returned function after this one has ended.
    const auto unidade = [](Teste recusa) {
        return [recusa](const LinhaRegra& l) { return !orgaoDeAto(l) && recusa(l); };
    };
    return {
        codigoDeTamanho(t, u"orgao.codigo"_s, 5, true, unidade(tamanhoDiferente(u"CODIGO"_s, 5)), kRotuloCodigoOrgao),
        campo(t, u"orgao.natureza-juridica"_s, u"PODER"_s, unidade(vazia(u"PODER"_s)), kRotuloPoderOrgao),
        campo(t, u"orgao.descricao"_s, u"DESCR"_s, unidade(ateCaracteres(u"DESCR"_s, 3)), kRotuloDescricaoOrgao),
        campo(t, u"orgao.responsavel"_s, u"RESPONSAVEL"_s, unidade(ateCaracteres(u"RESPONSAVEL"_s, 3)),
              kRotuloResponsavelOrgao),
        campo(t, u"orgao.grupo"_s, u"GRUPO_CONT"_s, unidade([](const LinhaRegra& l) {
                  // Presence is tested first because the next two conditions dereference the
                  // field. The group must lie between 0 and 9, and 0 is a valid choice.
                  return !l.tem(u"GRUPO_CONT") || l.campo(u"GRUPO_CONT")->asInteger() < 0 ||
                         l.campo(u"GRUPO_CONT")->asInteger() > 9;
              }),
              kRotuloGrupoOrgao),
        // The window empties a CPF whose check digits fail.
        regraColuna(
            t, u"orgao.cpf"_s, u"CPF"_s,
            [](const LinhaRegra& l) {
                // Check digits are verified only on a text of eleven characters, so an organ
                // without a CPF is not refused.
                const QString cpf = l.texto(u"CPF");
                return cpf.size() == 11 && !ValidarCPF(cpf);
            },
            kMsgCpfInvalido),
    };
}

// The type and millennium goal of a programme are tested with `nulo`, so an option stored as 0 is
// accepted. Of the two codes, only the action's message tells the length typed.
std::vector<RegraGravacao> regrasProgramaAcao()
{
    const QString p = u"TBPROGRAMA"_s, a = u"TBACAO"_s;
    return {
        campo(p, u"programa.codigo"_s, u"CODIGO"_s, tamanhoDiferente(u"CODIGO"_s, 4), kRotuloCodigoPrograma),
        campo(p, u"programa.descricao"_s, u"DESCR"_s, ateCaracteres(u"DESCR"_s, 3), kRotuloDescricaoPrograma),
        campo(p, u"programa.publico-alvo"_s, u"PUB_ALVO"_s, vazia(u"PUB_ALVO"_s), kRotuloPublicoPrograma),
        campo(p, u"programa.tipo"_s, u"TIPO"_s, nulo(u"TIPO"_s), kRotuloTipoPrograma),
        campo(p, u"programa.objetivo-milenio"_s, u"OBJMILENIO"_s, nulo(u"OBJMILENIO"_s), kRotuloMilenioPrograma),
        codigoDeTamanho(a, u"acao.codigo"_s, 4, false, tamanhoDiferente(u"CODIGO"_s, 4), kRotuloCodigoAcao),
        campo(a, u"acao.descricao"_s, u"DESCR"_s, ateCaracteres(u"DESCR"_s, 2), kRotuloDescricaoAcao),
        campo(a, u"acao.medida"_s, u"MEDIDA"_s, ateCaracteres(u"MEDIDA"_s, 2), kRotuloMedidaAcao),
        campo(a, u"acao.meta"_s, u"DESCRICAOMETA"_s, ateCaracteres(u"DESCRICAOMETA"_s, 2), kRotuloMetaAcao),
    };
}

// The code needs only to be present, even as 0, while the description must have text.
std::vector<RegraGravacao> regrasServico()
{
    const QString t = u"TBTPSERVICODESP"_s;
    return {
        campo(t, u"servico.codigo"_s, u"CODIGO"_s, nulo(u"CODIGO"_s), kRotuloCodigoServico),
        campo(t, u"servico.descricao"_s, u"DESCRICAO"_s, vazia(u"DESCRICAO"_s), kRotuloDescricaoServico),
    };
}

} // namespace

// Joins the groups in the order given, which keeps each table's rules together and in the sequence
// of its fields.
std::vector<RegraGravacao> regrasTabelasCadastro()
{
    std::vector<RegraGravacao> r;
    // The elements of a braced list are const, so the rules are copied into the result and not
    // moved.
    for (const auto& parte : {regrasGrupoFolha(), regrasLeis(), regrasOrgao(), regrasProgramaAcao(), regrasServico()})
        r.insert(r.end(), parte.begin(), parte.end());
    return r;
}

} // namespace tavrin::regras::cadastros
