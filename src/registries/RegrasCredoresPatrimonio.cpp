// The save rules of creditors (tbfornec), public works (TBObra), assets
// (TBBens) and consolidated debts (tbDividaConsolidada), in the order their
// windows check the fields.
#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "kit/CampoRecusado.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroObra.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/RegrasCadastros.h"
#include "registries/RegrasCadastrosInterno.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::regras::cadastros {

namespace {

// Each rule below carries one of these names, and the walks in RegrasGravacao.cpp compare it
// without regard to case to decide whether a rule applies to a row. kFornecedor is also the table
// name handed to `trazido`.
const QString kFornecedor = u"TBFORNEC"_s;
const QString kObra = u"TBOBRA"_s;
const QString kBens = u"TBBENS"_s;
const QString kDivida = u"TBDIVIDACONSOLIDADA"_s;

// Another creditor of the same PIS/PASEP: one the set brings, else a stored
// one. A creditor is the same one by its document (an import gives its own
// codes) or, in a window altering it, by its code.
const QString kSqlPisDeOutro = uR"(
select first 1 NOME from TBFORNEC where PISPASEP = :pis and CPFCNPJ <> :doc and CODIGO <> :codigo)"_s;

// Answers the name of the other creditor, or an empty text when there is none. The rule on a
// repeated PIS/PASEP uses it twice, once to refuse and once to complete the message. The caller
// must rule out an empty PIS first, since this function looks up whatever it is given.
QString nomeComMesmoPis(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString pis = l.texto(u"PISPASEP"), doc = l.texto(u"CPFCNPJ");
    if (c.trazido)
        if (const db::Params* outro = c.trazido(kFornecedor, {{u"PISPASEP"_s, pis}})) {
            // A brought row with the same document is this very creditor, so it does not count as
            // a repetition and the stored rows are asked next.
            const LinhaRegra o(*outro);
            if (o.texto(u"CPFCNPJ") != doc)
                return o.texto(u"NOME");
        }
    // Without a code the comparison uses 0, which leaves the document to tell the creditors apart.
    const qint64 codigo = l.tem(u"CODIGO") ? l.campo(u"CODIGO")->asInteger() : 0;
    // Both conditions of the query must hold: a stored row sharing either the document or the code
    // is taken for the creditor being saved, so altering a creditor does not collide with its own
    // row.
    const auto nome = primeiraLinha(c, kSqlPisDeOutro, {{u"pis"_s, pis}, {u"doc"_s, doc}, {u"codigo"_s, codigo}});
    return nome ? nome->front().asString().trimmed() : QString();
}

// Length and digits are tested before ValidarPIS runs, and && stops at the first test that fails.
// An std::invalid_argument thrown by the check counts as an invalid number, so the caller gets a
// refusal and not an exception.
bool pisValido(const QString& pis)
{
    try {
        return pis.size() == 11 && soDigitos(pis) && ValidarPIS(pis);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// In each of these rules the first function answers true when the row is to be refused. The order
// decides which failure conferirRegras reports: the form of the PIS/PASEP is judged before its
// repetition.
std::vector<RegraGravacao> regrasFornecedor()
{
    return {
        regraColuna(kFornecedor, u"fornecedor.nome"_s, u"NOME"_s, vazia(u"NOME"_s),
                    msgCampoRecusado(kRotuloNomeCredor)),
        // The CEP is whole or absent: a part of one finds no address.
        regraColuna(
            kFornecedor, u"fornecedor.cep"_s, u"CEP"_s,
            [](const LinhaRegra& l) { return !l.texto(u"CEP").isEmpty() && naoDigitos(u"CEP"_s, 8)(l); },
            msgCampoRecusado(kRotuloCepCredor, kMsgCepIncompleto)),
        regraColuna(
            kFornecedor, u"fornecedor.tipo-credor"_s, u"TIPOCREDOR"_s,
            [](const LinhaRegra& l) {
                // A null or blank type becomes an empty text, equal to neither "1" nor "2", and is
                // refused as well.
                const QString t = l.texto(u"TIPOCREDOR");
                return t != u"1" && t != u"2";
            },
            msgCampoRecusado(kRotuloTipoCredor)),
        // A person's document is "000" + CPF, a company's its CNPJ; each
        // with its check digits.
        regraColuna(
            kFornecedor, u"fornecedor.cpf-cnpj"_s, u"CPFCNPJ"_s,
            [](const ContextoRegra&, const LinhaRegra& l) {
                return falhaDocumentoCredor(l.texto(u"CPFCNPJ"), l.texto(u"TIPOCREDOR")).has_value();
            },
            [](const ContextoRegra&, const LinhaRegra& l) {
                // The dereference holds only for a row the test above refused, so both calls must
                // keep the same two arguments.
                return *falhaDocumentoCredor(l.texto(u"CPFCNPJ"), l.texto(u"TIPOCREDOR"));
            }),
        regraColuna(
            kFornecedor, u"fornecedor.pis-pasep"_s, u"PISPASEP"_s,
            [](const LinhaRegra& l) {
                // The PIS/PASEP is optional: blank passes here, and the repetition rule skips it
                // too, or creditors without one could be matched with each other.
                const QString pis = l.texto(u"PISPASEP");
                return !pis.isEmpty() && !pisValido(pis);
            },
            kMsgPisInvalido),
        regraColuna(
            kFornecedor, u"fornecedor.pis-pasep-repetido"_s, u"PISPASEP"_s,
            [](const ContextoRegra& c, const LinhaRegra& l) {
                // The emptiness test comes first and spares the lookup. For a refused row the
                // message repeats the lookup, which the context's memory answers when the walk
                // keeps one.
                return !l.texto(u"PISPASEP").isEmpty() && !nomeComMesmoPis(c, l).isEmpty();
            },
            [](const ContextoRegra& c, const LinhaRegra& l) { return kMsgPisCadastrado + nomeComMesmoPis(c, l); }),
    };
}

// Year and month of a date as year * 100 + month.
int anoMes(const QDate& d)
{
    // The day is dropped: 15/03/2021 gives 202103, the same form as anoMesContexto, so the two
    // compare as plain integers.
    return d.year() * 100 + d.month();
}

// A date of the work after the road's competência (none known: not judged).
std::function<bool(const ContextoRegra&, const LinhaRegra&)> aposCompetencia(const char16_t* coluna)
{
    // The lambda keeps the pointer and not a copy of the name, so `coluna` must outlive the rule;
    // the callers pass string literals.
    return [coluna](const ContextoRegra& c, const LinhaRegra& l) {
        const QDate d = l.data(coluna);
        const int competencia = anoMesContexto(c);
        // Whole months are compared. With the competência 202103, 31/03/2021 passes and
        // 01/04/2021, which gives 202104, is refused. A missing date passes here; for DTCADASTRO
        // the rule before this one refuses it.
        return d.isValid() && competencia > 0 && anoMes(d) > competencia;
    };
}

// Wraps a fixed message in the shape regraColuna takes together with a test that reads the
// context, as aposCompetencia's does.
Mensagem texto(const QString& mensagem)
{
    return [mensagem](const ContextoRegra&, const LinhaRegra&) { return mensagem; };
}

// The number is judged twice: first its year, whose message shows the expected form, then its
// eight digits. Description and location need at least three characters, since ateCaracteres
// refuses up to two. A null budgeted amount counts as zero and is refused with zero and negative
// ones.
std::vector<RegraGravacao> regrasObra()
{
    return {
        regraColuna(kObra, u"obra.unidade-gestora"_s, u"UND_GESTORA"_s, vazia(u"UND_GESTORA"_s),
                    kMsgInformeUnidadeGestora),
        regraColuna(kObra, u"obra.conta-pcasp"_s, u"CONTABIL_PCASP"_s, vazia(u"CONTABIL_PCASP"_s),
                    kMsgInformeContaPCASP),
        regraColuna(
            kObra, u"obra.final-antes-do-inicio"_s, u"DTFINAL"_s,
            [](const LinhaRegra& l) {
                // The two dates are compared only when both are valid, so a work with no final
                // date passes. Equal dates pass as well.
                const QDate inicio = l.data(u"DTINICIO"), final = l.data(u"DTFINAL");
                return inicio.isValid() && final.isValid() && final < inicio;
            },
            kMsgDataFinalMenor),
        regraColuna(
            kObra, u"obra.valor-orcado"_s, u"VLORCADO"_s,
            [](const LinhaRegra& l) { return l.valor(u"VLORCADO").value_or(Currency()) <= Currency(); },
            kMsgInformeValorOrcado),
        regraColuna(
            kObra, u"obra.ano-do-numero"_s, u"NUMERO"_s,
            [](const ContextoRegra&, const LinhaRegra& l) { return !anoNumeroObraValido(l.texto(u"NUMERO")); },
            [](const ContextoRegra& c, const LinhaRegra&) {
                // The example ends in the road's exercise, so 2021 shows 00252021; a road without
                // one falls back on the exercise held by ctx().
                return u"O número da obra deve ser no format nnnnAAAA. Ex.: 0025"_s +
                       (c.ano > 0 ? QString::number(c.ano) : ctx().AnoExercicio);
            }),
        regraColuna(kObra, u"obra.numero"_s, u"NUMERO"_s, naoDigitos(u"NUMERO"_s, 8),
                    msgCampoRecusado(kRotuloNumeroObra)),
        regraColuna(
            kObra, u"obra.data-cadastro"_s, u"DTCADASTRO"_s,
            [](const LinhaRegra& l) { return !l.data(u"DTCADASTRO").isValid(); },
            msgCampoRecusado(kRotuloDataCadastroObra)),
        regraColuna(kObra, u"obra.data-cadastro-competencia"_s, u"DTCADASTRO"_s, aposCompetencia(u"DTCADASTRO"),
                    texto(msgCampoRecusado(kRotuloDataCadastroObra, kMsgDataCadastroCompetencia))),
        regraColuna(kObra, u"obra.descricao"_s, u"DESCRICAO"_s, ateCaracteres(u"DESCRICAO"_s, 2),
                    msgCampoRecusado(kRotuloDescricaoObra)),
        regraColuna(kObra, u"obra.localizacao"_s, u"LOCALIZACAO"_s, ateCaracteres(u"LOCALIZACAO"_s, 2),
                    msgCampoRecusado(kRotuloLocalizacaoObra)),
        // The completion term is a month and its year, MMAAAA.
        regraColuna(kObra, u"obra.prazo"_s, u"PRAZOCONC"_s, naoDigitos(u"PRAZOCONC"_s, 6),
                    msgCampoRecusado(kRotuloPrazoObra)),
        regraColuna(kObra, u"obra.inicio-competencia"_s, u"DTINICIO"_s, aposCompetencia(u"DTINICIO"),
                    texto(msgCampoRecusado(kRotuloInicioObra, kMsgDataInicioCompetencia))),
    };
}

std::vector<RegraGravacao> regrasBens()
{
    // Binds the table and the plain refusal message, so an entry below gives only its name,
    // column, test and caption.
    const auto campo = [](const QString& nome, const QString& coluna, std::function<bool(const LinhaRegra&)> recusa,
                          const QString& rotulo) {
        return regraColuna(kBens, nome, coluna, std::move(recusa), msgCampoRecusado(rotulo));
    };
    // The amount has two rules: the first refuses a null one, the second a negative one. They stay
    // apart because their messages differ.
    return {
        campo(u"bem.descricao"_s, u"DESCRICAO"_s, vazia(u"DESCRICAO"_s), kRotuloDescricaoBem),
        campo(u"bem.lotacao"_s, u"LOTACAO"_s, vazia(u"LOTACAO"_s), kRotuloLotacaoBem),
        campo(
            u"bem.data-aquisicao"_s, u"DTAQUISICAO"_s,
            [](const LinhaRegra& l) { return !l.data(u"DTAQUISICAO").isValid(); }, kRotuloAquisicaoBem),
        campo(
            u"bem.valor-informado"_s, u"VALOR"_s, [](const LinhaRegra& l) { return !l.valor(u"VALOR"); },
            kRotuloValorBem),
        {kBens, u"bem.valor"_s,
         [](const ContextoRegra&, const LinhaRegra& l) -> std::optional<FalhaRegra> {
             // This rule is built without regraColuna because its message quotes the amount. A
             // null amount is left to the rule before it, and zero passes: only amounts below zero
             // fail.
             const auto v = l.valor(u"VALOR");
             if (!v || *v >= Currency())
                 return std::nullopt;
             // The rule's name stays empty here; conferirRegras and falhasRegras fill it in from
             // the rule.
             return FalhaRegra{QString(), u"VALOR"_s, v->format(), msgValorNegativo(kRotuloValorBem, v->format())};
         }},
        regraColuna(kBens, u"bem.conta-pcasp"_s, u"CONTABIL_PCASP"_s, vazia(u"CONTABIL_PCASP"_s),
                    kMsgInformeContaPcasp),
    };
}

std::vector<RegraGravacao> regrasDivida()
{
    // As in regrasBens, but every message also carries kMsgDividaInvalida.
    const auto campo = [](const QString& nome, const QString& coluna, std::function<bool(const LinhaRegra&)> recusa,
                          const QString& rotulo) {
        return regraColuna(kDivida, nome, coluna, std::move(recusa), msgCampoRecusado(rotulo, kMsgDividaInvalida));
    };
    const auto semValorPositivo = [](const QString& coluna) {
        // A null amount counts as zero, so the principal must be present and above zero.
        return [coluna](const LinhaRegra& l) { return l.valor(coluna).value_or(Currency()) <= Currency(); };
    };
    const auto inteiroAte = [](const QString& coluna, int minimo, int maximo) {
        // The bounds and the column are captured by value, since the rule outlives the call that
        // builds it.
        return [coluna, minimo, maximo](const LinhaRegra& l) {
            // Null is refused, and this test also protects the dereference of campo() below.
            if (!l.tem(coluna))
                return true;
            const qint64 n = l.campo(coluna)->asInteger();
            // Both bounds are accepted: for the instalments 1 and 9999 pass, 0 and 10000 are
            // refused. For the type the upper bound is the size of kTiposDivida, so a longer list
            // widens the range by itself.
            return n < minimo || n > maximo;
        };
    };
    return {
        campo(u"divida.numero"_s, u"NUMERO"_s, vazia(u"NUMERO"_s), kRotuloNumeroDivida),
        // Four digits, not after the exercise.
        regraColuna(
            kDivida, u"divida.ano"_s, u"ANO"_s,
            [](const ContextoRegra& c, const LinhaRegra& l) {
                // The digit test runs first, so toInt() reads only a text of four digits. With the
                // exercise 2021, "2021" passes, "2022" is refused as later and "21" as too short.
                // An exercise of 0 leaves out the comparison.
                return naoDigitos(u"ANO"_s, 4)(l) || (c.ano > 0 && l.texto(u"ANO").toInt() > c.ano);
            },
            texto(msgCampoRecusado(kRotuloAnoDivida, kMsgDividaInvalida))),
        campo(
            u"divida.data"_s, u"DATA"_s, [](const LinhaRegra& l) { return !l.data(u"DATA").isValid(); },
            kRotuloDataDivida),
        campo(u"divida.origem"_s, u"ORIGEM"_s, ateCaracteres(u"ORIGEM"_s, 2), kRotuloOrigemDivida),
        campo(u"divida.tipo"_s, u"TIPO"_s, inteiroAte(u"TIPO"_s, 1, int(kTiposDivida.size())), kRotuloTipoDivida),
        campo(u"divida.principal"_s, u"VALOR_PRINCIPAL"_s, semValorPositivo(u"VALOR_PRINCIPAL"_s),
              kRotuloPrincipalDivida),
        campo(u"divida.descricao"_s, u"DESCRICAO"_s, vazia(u"DESCRICAO"_s), kRotuloDescricaoDivida),
        campo(u"divida.parcelas"_s, u"NUMERO_PARCELAS"_s, inteiroAte(u"NUMERO_PARCELAS"_s, 1, 9999),
              kRotuloParcelasDivida),
        campo(
            u"divida.vencimento"_s, u"DIA_VENCIMENTO"_s, [](const LinhaRegra& l) { return !l.tem(u"DIA_VENCIMENTO"); },
            kRotuloVencimentoDivida),
        campo(u"divida.conta"_s, u"CONTABIL_PCASP"_s, vazia(u"CONTABIL_PCASP"_s), kRotuloContaDivida),
        campo(u"divida.credor"_s, u"FORNECEDOR"_s, vazia(u"FORNECEDOR"_s), kRotuloCredorDivida),
        campo(u"divida.unidade-gestora"_s, u"UND_GESTORA"_s, vazia(u"UND_GESTORA"_s), kRotuloUnidadeDivida),
    };
}

} // namespace

// The order of the parts does not change a row's result, since a walk picks the rules of one
// table; the order inside each part does, because the first failure is the one shown.
std::vector<RegraGravacao> regrasCredoresPatrimonio()
{
    std::vector<RegraGravacao> r;
    for (const auto& parte : {regrasFornecedor(), regrasObra(), regrasBens(), regrasDivida()})
        r.insert(r.end(), parte.begin(), parte.end());
    return r;
}

} // namespace tavrin::regras::cadastros
