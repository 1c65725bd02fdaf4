// The save rules of a commitment (TBEMPENHO), in the order the commitment
// window lists their refusals, then the required fields and the balance.
#include "core/Contexto.h"
#include "core/CamposGravacao.h"
#include "core/Mensagens.h"
#include "core/RegistroDoElemento.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/RegrasDocumentosDespesa.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {

namespace r = regra_empenho;

// One spelling of the table's name for the rule rows and the lookups by column. The SQL texts
// below spell the table out themselves, so a change here does not reach them.
const QString kEmpenho = u"TBEMPENHO"_s;

// Six-digit natures, compared with the first six digits of NDESP: an entry longer than six would
// never match.
const QStringList kNaturezasPessoal{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};
const QStringList kElementosDivida{"21", "22", "71", "72", "73", "74", "76", "77"};
// The national sub-elements that free element 91, and no other element, from naming a debt.
const QStringList kStnSemDivida{"05", "26", "27", "28", "29", "30", "31"};

// The element is the fifth and sixth characters of NDESP: 33903900 gives 39. A code of four
// characters or fewer gives an empty text, which equals none of the elements tested here.
QString regraEmpenhoElemento(const LinhaRegra& l)
{
    return l.texto(u"NDESP").mid(4, 2);
}

QString regraEmpenhoNatureza(const LinhaRegra& l)
{
    return l.texto(u"NDESP").left(6);
}

// Keeps a column without a value apart from one holding zero: the first answers nothing, the
// second 0. The test comes before the read because campo returns a pointer that is dereferenced at
// once.
std::optional<int> regraEmpenhoInteiro(const LinhaRegra& l, QStringView coluna)
{
    if (!l.tem(coluna))
        return std::nullopt;
    return l.campo(coluna)->asInt();
}

// Element 39 asks for creditor type 2. A goal of type 8 lifts the demand; without it a blank
// creditor type is refused like a wrong one.
std::optional<FalhaRegra> regraEmpenhoElemento39(const ContextoRegra&, const LinhaRegra& l)
{
    // The creditor's kind, as the creditor's choice sets it ("Tipo de Credor* ").
    if (regraEmpenhoElemento(l) == u"39" && l.texto(u"TPCREDOR") != u"2" && l.texto(u"TPMETA") != u"8")
        return falhaColuna(l, u"TPCREDOR"_s, r::kElemento39);
    return std::nullopt;
}

// The two tests overlap only in purpose: 319011 enters by the list of natures, while 339013 is not
// in that list and enters by its element, 13.
std::optional<FalhaRegra> regraEmpenhoCompetenciaReferencia(const ContextoRegra&, const LinhaRegra& l)
{
    // The field the appropriation's lookup opens: personnel natures and element 13.
    if ((kNaturezasPessoal.contains(regraEmpenhoNatureza(l)) || regraEmpenhoElemento(l) == u"13") &&
        !codigoCompleto(l.texto(u"MMAAFOLHA"), 6))
        return falhaColuna(l, u"MMAAFOLHA"_s, r::kCompetenciaReferencia);
    return std::nullopt;
}

// Shared by the two date rules below, hence both dates in one lookup. It answers nothing when the
// row names no agreement or has no valid date, and both rules then pass: they judge dates, not
// whether the fields were filled.
std::optional<db::Params> regraEmpenhoConvenio(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString numero = l.texto(u"CONVENIO");
    if (numero.isEmpty() || !l.data(u"DATA").isValid())
        return std::nullopt;
    return linhaRegistrada(c, u"TBCONVENIO"_s, {{u"NUMERO"_s, numero}}, {u"DT_CELEBRACAO"_s, u"DT_VIRGENCIA"_s});
}

std::optional<FalhaRegra> regraEmpenhoConvenioCelebrado(const ContextoRegra& c, const LinhaRegra& l)
{
    if (const auto v = regraEmpenhoConvenio(c, l)) {
        const QDate celebracao = LinhaRegra(*v).data(u"DT_CELEBRACAO");
        // The day of signing itself is accepted: an agreement signed on 10 March takes a
        // commitment dated 10 March and refuses one dated 9 March. An agreement without a valid
        // signing date sets no limit.
        if (celebracao.isValid() && celebracao > l.data(u"DATA"))
            return falhaColuna(l, u"CONVENIO"_s, r::kConvenioCelebracao);
    }
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoConvenioVigente(const ContextoRegra& c, const LinhaRegra& l)
{
    if (const auto v = regraEmpenhoConvenio(c, l)) {
        const QDate vigencia = LinhaRegra(*v).data(u"DT_VIRGENCIA");
        // The last day of validity still counts, so only a commitment dated after it is refused.
        // Without a valid end date the agreement has no end here.
        if (vigencia.isValid() && l.data(u"DATA") > vigencia)
            return falhaColuna(l, u"CONVENIO"_s, r::kConvenioVigencia);
    }
    return std::nullopt;
}

// The work group whose block the commitment's number is of: the session's
// on a window's road; else the one its organ belongs to. Nothing when the
// organ is unknown (the references' refusal names it).
std::optional<int> regraEmpenhoGrupo(const ContextoRegra& c, const LinhaRegra& l)
{
    // The session's group wins without a look at the organ, so a row may be judged by a block
    // other than its organ's. Text that is no number becomes group 0.
    if (!c.grupoTrabalho.isEmpty())
        return c.grupoTrabalho.toInt();
    const auto orgao = linhaRegistrada(c, u"TBORGAO"_s, {{u"CODIGO"_s, l.texto(u"ORGAO")}}, {u"GRUPO_CONT"_s});
    if (!orgao)
        return std::nullopt;
    const db::Value* grupo = LinhaRegra(*orgao).campo(u"GRUPO_CONT");
    // A registered organ without a group answers 0, and the number is then judged by the block of
    // group 0. That differs from the empty answer above, which makes the callers skip the
    // judgement.
    return grupo && !grupo->isNull() ? grupo->asInt() : 0;
}

// The number the row carries; nothing while the save has yet to give it one.
std::optional<qint64> regraEmpenhoNumero(const LinhaRegra& l)
{
    // Read as 64 bits, like the bounds it is compared with. Absent and null are alike here: the
    // number rules below have nothing to judge until a number is given.
    const db::Value* nemp = l.campo(u"NEMP");
    if (!nemp || nemp->isNull())
        return std::nullopt;
    return nemp->asInteger();
}

// Passes when the row has no number or its group cannot be found; otherwise the number must lie in
// the group's block. The rule of the month below repeats the block test and stays quiet outside
// it, so a number out of its block is refused once, by this rule.
std::optional<FalhaRegra> regraEmpenhoNumeroDoGrupo(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto n = regraEmpenhoNumero(l);
    if (!n)
        return std::nullopt;
    const auto grupo = regraEmpenhoGrupo(c, l);
    if (grupo && !FaixaEmpenho::doGrupo(*grupo).contem(*n))
        return falhaColuna(l, u"NEMP"_s, r::kForaDaFaixa);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoNumeroDaCompetencia(const ContextoRegra& c, const LinhaRegra& l)
{
    // Between the highest number of the month before and the lowest of the
    // month after, in the block (only the two neighbouring months count).
    // A number above every one the other months hold is the one the
    // automatic numbering gives a month saved after a later one: it passes.
    const auto n = regraEmpenhoNumero(l);
    QString mmaa = l.texto(u"MMAA");
    // A row without its own month takes the context's: month 3 of 2024 becomes 032024, with the
    // zero that the six-character test and the comparison with stored MMAA both need.
    if (mmaa.isEmpty() && c.mes > 0)
        mmaa = u"%1%2"_s.arg(c.mes, 2, 10, QChar(u'0')).arg(c.ano);
    // The group is looked up only when there is a number. An empty group therefore also covers a
    // missing number, and the test below can read both values without checking the number again.
    const auto grupo = n ? regraEmpenhoGrupo(c, l) : std::nullopt;
    if (!grupo || mmaa.size() != 6 || !FaixaEmpenho::doGrupo(*grupo).contem(*n))
        return std::nullopt;
    // A number another month holds is a duplicate, which the numbering's
    // own refusal names ("já existe"), not a number out of its window.
    if (const auto dono = primeiraLinha(c, u"select MMAA from TBEMPENHO where NEMP = :n"_s, {{u"n"_s, *n}});
        dono && dono->front().asString().trimmed() != mmaa)
        return std::nullopt;
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(*grupo);
    const int mes = mmaa.left(2).toInt();
    // The function and the comparison go into the SQL text because they cannot be bound as
    // parameters; they come only from the three calls below, as literals. Everything taken from
    // the row is bound. A max or min over no rows is null, and is turned into no answer, so an
    // empty month sets no limit.
    const auto numero = [&](const char* funcao, const char* comparacao,
                            const QString& mesAlvo) -> std::optional<qint64> {
        const auto linha = primeiraLinha(
            c,
            u"select %1(NEMP) from TBEMPENHO where NEMP >= :primeiro and NEMP <= :ultimo and MMAA %2 :mmaa"_s.arg(
                QLatin1String(funcao), QLatin1String(comparacao)),
            {{u"primeiro"_s, faixa.primeiro}, {u"ultimo"_s, faixa.ultimo}, {u"mmaa"_s, mesAlvo}});
        if (!linha || linha->front().isNull())
            return std::nullopt;
        return linha->front().asInteger();
    };
    // Changes the month and keeps the year. January asks for month 00 and December for month 13 of
    // the same year, so the search never crosses into the neighbouring year.
    const auto mesVizinho = [&](int m) { return u"%1"_s.arg(m, 2, 10, QChar(u'0')) + mmaa.mid(2); };
    const auto anterior = numero("max", "=", mesVizinho(mes - 1));
    const auto seguinte = numero("min", "=", mesVizinho(mes + 1));
    // The highest number in the block outside this month, near or far, which tells a number in the
    // wrong window from one at the end of the sequence.
    const auto outrosMeses = numero("max", "<>", mmaa);
    const bool abaixo = anterior && *n < *anterior;
    // Say the month before ends at 40, the month after starts at 60 and the highest number
    // elsewhere is 90. Then 35 is refused as below 40, 50 passes, 70 is refused because it is
    // above 60 and not above 90, and 95 passes as the next in sequence.
    const bool acima = seguinte && *n > *seguinte && outrosMeses && *n <= *outrosMeses;
    if (abaixo || acima)
        return falhaColuna(l, u"NEMP"_s, r::kForaDaCompetencia + mmaa + u"."_s);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoDetalheFonte(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString detalhe = l.texto(u"DETALHE_FT");
    if (detalhe.isEmpty())
        return falhaColuna(l, u"DETALHE_FT"_s, r::kDetalheFonte);
    // The refusals that depend on the source come before the list of items, so a code that breaks
    // both gets the more precise message. The blank is already refused above, because up to 2019
    // recusaDetalheFonte lets it through.
    if (const QString recusa = recusaDetalheFonte(l.texto(u"FONTE"), detalhe, c.ano); !recusa.isEmpty())
        return falhaColuna(l, u"DETALHE_FT"_s, recusa);
    // One of the items the window offers in the exercise.
    const QStringList itens = c.ano > 0 && c.ano <= 2019 ? QStringList{u"0000"_s, u"0131"_s, u"0231"_s} : [] {
        QStringList codigos;
        // Each window item begins with its four-character code; only that part is compared with
        // the column.
        for (const QString& item : kItensDetalheFonte)
            codigos << item.left(4);
        return codigos;
    }();
    if (!itens.contains(detalhe))
        return falhaColuna(l, u"DETALHE_FT"_s, kMsgInformeDetalheFonte);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoValorPositivo(const ContextoRegra&, const LinhaRegra& l)
{
    // A missing value is refused with the same words as zero or a negative one. The value rules
    // further down can therefore let a missing value pass.
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, r::kValorZero);
    return std::nullopt;
}

bool regraEmpenhoPedeDivida(const LinhaRegra& l)
{
    const QString el = regraEmpenhoElemento(l);
    // The first list asks for a debt whatever the sub-element. Element 91 asks for one unless its
    // national sub-element is in the exempt list: 91 with 05 asks for none, 91 with 01 or with a
    // blank does.
    return kElementosDivida.contains(el) || (el == u"91" && !kStnSemDivida.contains(l.texto(u"SUBELEMENTO_STN")));
}

std::optional<FalhaRegra> regraEmpenhoDividaConsolidada(const ContextoRegra&, const LinhaRegra& l)
{
    // Tests only that a debt is named; whether it is registered is left to
    // regraEmpenhoRegistroDoElemento.
    if (regraEmpenhoPedeDivida(l) && !l.tem(u"DIVIDACONSOLIDADA"))
        return falhaColuna(l, u"DIVIDACONSOLIDADA"_s, r::kDividaConsolidada);
    return std::nullopt;
}

bool regraEmpenhoNaturezaDeObra(const LinhaRegra& l)
{
    const QString el = regraEmpenhoElemento(l), sub = l.texto(u"SUBELEMENTO");
    // Element 51 counts whatever its sub-element, 39 only with 044 and 36 only with 030.
    return el == u"51" || (el == u"39" && sub == u"044") || (el == u"36" && sub == u"030");
}

std::optional<FalhaRegra> regraEmpenhoObra(const ContextoRegra&, const LinhaRegra& l)
{
    if (!regraEmpenhoNaturezaDeObra(l))
        return std::nullopt;
    // The flag is tested before the number, so a row lacking both is pointed to the flag. The
    // message is the same; only the column marked differs.
    if (l.texto(u"OBRA") != u"S")
        return falhaColuna(l, u"OBRA"_s, r::kObra);
    if (l.texto(u"NUMEROOBRA").isEmpty())
        return falhaColuna(l, u"NUMEROOBRA"_s, r::kObra);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoBens(const ContextoRegra&, const LinhaRegra& l)
{
    const QString el = regraEmpenhoElemento(l);
    if (el != u"52" && el != u"61")
        return std::nullopt;
    if (l.texto(u"BENS") != u"S")
        return falhaColuna(l, u"BENS"_s, r::kBens);
    // The flag alone is not enough: the asset's number must be there too. Its existence in the
    // register is checked by regraEmpenhoRegistroDoElemento.
    if (!l.tem(u"NUMEROBENS"))
        return falhaColuna(l, u"NUMEROBENS"_s, r::kBens);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoRegistroDoElemento(const ContextoRegra& c, const LinhaRegra& l)
{
    // The register row the journal books the expense against must exist: the
    // journal has no account for it otherwise.
    const QString el = regraEmpenhoElemento(l);
    // The kind of register comes from registroDoElemento, not from the element lists of this file,
    // so the two can disagree on a row. That is why each case below decides for itself what a
    // missing number means.
    switch (registroDoElemento(l.texto(u"NDESP"), l.texto(u"SUBELEMENTO"), l.texto(u"SUBELEMENTO_STN"))) {
    case RegistroElemento::Divida:
        if (const auto divida = regraEmpenhoInteiro(l, u"DIVIDACONSOLIDADA"); !divida) {
            // The elements the window asks a debt of say so in its own words.
            if (!regraEmpenhoPedeDivida(l))
                return falhaColuna(l, u"DIVIDACONSOLIDADA"_s, r::dividaNaoInformada(el));
        } else if (!registrado(c, u"TBDIVIDACONSOLIDADA"_s, {{u"ID_DIVIDA"_s, *divida}})) {
            return falhaColuna(l, u"DIVIDACONSOLIDADA"_s, r::dividaNaoCadastrada(el, *divida));
        }
        break;
    case RegistroElemento::Obra:
        // A blank number passes here, since regraEmpenhoObra already refuses it for the natures it
        // covers; only a number that was given and is not registered is refused.
        if (const QString n = l.texto(u"NUMEROOBRA"); !n.isEmpty() && !registrado(c, u"TBOBRA"_s, {{u"NUMERO"_s, n}}))
            return falhaColuna(l, u"NUMEROOBRA"_s, r::obraNaoCadastrada(el, n));
        break;
    case RegistroElemento::Bem:
        // As with works, a missing asset is left to regraEmpenhoBens, and only a given code is
        // looked up.
        if (const auto bem = regraEmpenhoInteiro(l, u"NUMEROBENS");
            bem && !registrado(c, u"TBBENS"_s, {{u"CODIGO"_s, *bem}}))
            return falhaColuna(l, u"NUMEROBENS"_s, r::bemNaoCadastrado(el, *bem));
        break;
    case RegistroElemento::Nenhum:
        break;
    }
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoSubelemento(const ContextoRegra& c, const LinhaRegra& l)
{
    // A sub-element that is no code is refused whatever the nature; a code
    // of a nature the year lacks is the reference's refusal, not this one.
    const QString ndesp = l.texto(u"NDESP");
    // Both conditions are needed to step aside. If the sub-element is malformed the lookup below
    // still runs, even when the nature is unknown.
    if (codigoCompleto(l.texto(u"SUBELEMENTO"), 3) && !registrado(c, u"TBNDESP"_s, {{u"CODIGO"_s, ndesp}}))
        return std::nullopt;
    const QString el = ndesp.mid(4, 2), sub = l.texto(u"SUBELEMENTO");
    // The answer is remembered under the element and sub-element, as in subelemento|39|044, so
    // rows sharing the pair share one answer. The key must hold everything the question depends
    // on: a further condition in the lookup needs its place in the key.
    if (!respostaLembrada(c, u"subelemento|%1|%2"_s.arg(el, sub),
                          [&] { return subelementoDoElemento(c.banco, el, sub); }))
        return falhaColuna(l, u"SUBELEMENTO"_s, r::kSubelemento);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoTipoEmpenho(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TPEMPENHO");
    if (tipo != u"1" && tipo != u"2" && tipo != u"3")
        return falhaColuna(l, u"TPEMPENHO"_s, kMsgTipoEmpenhoInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoTipoCredor(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TPCREDOR");
    if (tipo != u"1" && tipo != u"2" && tipo != u"3")
        return falhaColuna(l, u"TPCREDOR"_s, kMsgTipoCredorInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoOrcamentoDemocratico(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString item = l.texto(u"ORC_DEMOC");
    // Optional: a blank passes. The code is searched as a number, so text that is no number is
    // searched as 0.
    if (!item.isEmpty() && !registrado(c, u"TBORC_DEMOC"_s, {{u"CODIGO"_s, item.toLongLong()}}))
        return falhaColuna(l, u"ORC_DEMOC"_s, kMsgOrcamentoDemocraticoNaoCadastrado);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoHistorico(const ContextoRegra& c, const LinhaRegra& l)
{
    // The row's own year says whether the window asked 100 characters of it;
    // one of an earlier year keeps a shorter history, never an empty one.
    const QDate data = l.data(u"DATA");
    // The row's date decides, and the context's year serves only when that date is invalid. A row
    // from before the long-history year, brought into a later exercise, is thus held to one
    // character rather than 100.
    const int ano = data.isValid() ? data.year() : c.ano;
    const qsizetype minimo = ano >= kPrimeiroAnoHistoricoLongo ? 100 : 1;
    if (l.texto(u"HISTORICO").size() < minimo)
        return falhaColuna(l, u"HISTORICO"_s, r::kHistorico);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoTamanhoHistorico(const ContextoRegra&, const LinhaRegra& l)
{
    // Measured as typed, blanks included: the column keeps 255 characters.
    const std::pair<const char16_t*, const char*> campos[] = {
        {u"HISTORICO", "Historico do Empenho* "}, {u"COMP_HISTORICO", "Complemento do Historico do Empenho "}};
    for (const auto& [coluna, legenda] : campos) {
        // Read through campo because the raw text is what must fit the column. A null counts as
        // length 0; 255 passes and 256 is refused. The history is tested before its complement,
        // and the first one too long ends the check.
        const db::Value* v = l.campo(coluna);
        const qsizetype tamanho = v && !v->isNull() ? v->asString().size() : 0;
        if (tamanho > 255)
            return falhaColuna(l, QString::fromUtf16(coluna), msgHistoricoLongo(QString::fromUtf8(legenda), tamanho));
    }
    return std::nullopt;
}

bool regraEmpenhoComLicitacao(const LinhaRegra& l)
{
    // Any one of the three columns is enough to say a procurement is meant, so a lone managing
    // unit already makes the two rules below ask for the rest.
    return !l.texto(u"NUMEROLICI").isEmpty() || !l.texto(u"TPLICI").isEmpty() ||
           !l.texto(u"UND_GESTORA_LICI").isEmpty();
}

std::optional<FalhaRegra> regraEmpenhoTipoLicitacao(const ContextoRegra&, const LinhaRegra& l)
{
    // A row with only the managing unit filled is refused both here and by the number rule below,
    // since a blank type is not 09 either.
    if (regraEmpenhoComLicitacao(l) && l.texto(u"TPLICI").isEmpty())
        return falhaColuna(l, u"TPLICI"_s, r::kTipoLicitacao);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoNumeroLicitacao(const ContextoRegra&, const LinhaRegra& l)
{
    // "09 - Sem Licitação" names no procurement.
    if (regraEmpenhoComLicitacao(l) && l.texto(u"TPLICI") != u"09" && l.texto(u"NUMEROLICI").isEmpty())
        return falhaColuna(l, u"NUMEROLICI"_s, r::kNumeroLicitacao);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoValor100Mil(const ContextoRegra&, const LinhaRegra& l)
{
    static const QStringList naturezas{"9030", "9036", "9039", "9051", "9052"};
    static const QStringList subelementosLivres{"021", "049", "050", "057", "089", "094"};
    const QString tipo = l.texto(u"TPLICI");
    // The nature is compared from its third to its sixth digit, so 339039 and 449039 both give
    // 9039 and are treated alike. The limit itself is refused, not only values above it. The state
    // comes from the application's context, not from the rule's.
    if ((tipo.isEmpty() || tipo == u"06" || tipo == u"09") && estadoParaiba(ctx().TituloEstado) &&
        naturezas.contains(l.texto(u"NDESP").mid(2, 4)) && !subelementosLivres.contains(l.texto(u"SUBELEMENTO")) &&
        l.valor(u"VALOR").value_or(Currency()) >= Currency::fromUnits(100000))
        return falhaColuna(l, u"VALOR"_s, r::kValor100Mil);
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoVigenciaContrato(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString numero = l.texto(u"NUMEROLICI"), tipo = l.texto(u"TPLICI");
    const QDate data = l.data(u"DATA");
    // Element 92 is exempt from the contract's validity, though not from the contract's value,
    // which regraEmpenhoContrato still checks. Type 09 names no procurement, so there is no
    // contract to look for.
    if (numero.isEmpty() || tipo.isEmpty() || tipo == u"09" || !data.isValid() || regraEmpenhoElemento(l) == u"92")
        return std::nullopt;
    const db::Params chave{{u"NUMERO"_s, numero},
                           {u"TIPOLICI"_s, tipo},
                           {u"UND_GESTORA"_s, l.texto(u"UND_GESTORA_LICI")},
                           {u"FORNECEDOR"_s, l.texto(u"FORNECEDOR")}};
    const auto vencedor = linhaRegistrada(c, u"TBLICIFORNEC"_s, chave, {u"DATA"_s});
    // Without a contract date there is no validity (a participant the
    // import brings without one).
    if (!vencedor || !LinhaRegra(*vencedor).data(u"DATA").isValid())
        return std::nullopt;
    QDate vigencia = LinhaRegra(*vencedor).data(u"DATA");
    // The last amendment's date, when there is one: the year's and the set's.
    const db::Params aditivo{{u"LICITACAO"_s, numero},
                             {u"TIPOLICI"_s, tipo},
                             {u"UND_GESTORA"_s, l.texto(u"UND_GESTORA_LICI")},
                             {u"FORNECEDOR"_s, l.texto(u"FORNECEDOR")}};
    QDate ultimoAditivo;
    if (const auto a = primeiraLinha(c,
                                     u"select max(DATA) from TBADITIVOLICI where LICITACAO = :l and TIPOLICI = :t and "
                                     u"UND_GESTORA = :u and FORNECEDOR = :f"_s,
                                     {{u"l"_s, numero},
                                      {u"t"_s, tipo},
                                      {u"u"_s, l.texto(u"UND_GESTORA_LICI")},
                                      {u"f"_s, l.texto(u"FORNECEDOR")}});
        a && !a->front().isNull())
        ultimoAditivo = a->front().asDate();
    if (c.trazido)
        if (const db::Params* trazido = c.trazido(u"TBADITIVOLICI"_s, aditivo))
            if (const QDate d = LinhaRegra(*trazido).data(u"DATA"); d.isValid() && d > ultimoAditivo)
                ultimoAditivo = d;
    if (ultimoAditivo.isValid())
        vigencia = ultimoAditivo;
    if (data > vigencia)
        return falhaColuna(l, u"DATA"_s, msgVigenciaContrato(numero, tipo));
    return std::nullopt;
}

// A sum the database answers for a rule (null: 0).
Currency somaRegistrada(const ContextoRegra& c, const QString& sql, const db::Params& parametros)
{
    const auto linha = primeiraLinha(c, sql, parametros);
    // A sum over no rows is null in SQL, not zero; the conversion lets the callers add and
    // subtract without a test.
    return !linha || linha->front().isNull() ? Currency() : linha->front().asCurrency();
}

// The commitment's value plus what its contract already committed may not
// pass the contract's value, amendments included. "Already committed" is the
// contract as the row's competência leaves it: the other commitments up to
// that month, less their annulments up to it, stored and brought along (a
// stored row of the competência the import replaces gives way to the set's).
// Counting every month up to the row's own, not only the rows saved before
// it, judges a year's rows alike in any order.
std::optional<FalhaRegra> regraEmpenhoContrato(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString numero = l.texto(u"NUMEROLICI"), tipo = l.texto(u"TPLICI"), unidade = l.texto(u"UND_GESTORA_LICI"),
                  fornecedor = l.texto(u"FORNECEDOR");
    const auto valor = l.valor(u"VALOR");
    // A missing value is passed over here because regraEmpenhoValorPositivo refuses it. Without
    // this test the value could not be read further down.
    if (numero.isEmpty() || tipo.isEmpty() || tipo == u"09" || !valor)
        return std::nullopt;
    const auto vencedor = linhaRegistrada(
        c, u"TBLICIFORNEC"_s,
        {{u"NUMERO"_s, numero}, {u"TIPOLICI"_s, tipo}, {u"UND_GESTORA"_s, unidade}, {u"FORNECEDOR"_s, fornecedor}},
        {u"VALOR"_s, u"VALOR_ANO_ANTERIOR"_s, u"DATA"_s});
    // A creditor who won nothing has no contract to pass.
    if (!vencedor)
        return std::nullopt;
    const LinhaRegra v(*vencedor);
    ContratoLicitacaoEmpenho contrato;
    // Only what is left for this year counts: the part recorded for the year before is taken off,
    // and an absent amount counts as zero.
    contrato.valorContrato =
        v.valor(u"VALOR").value_or(Currency()) - v.valor(u"VALOR_ANO_ANTERIOR").value_or(Currency());
    const db::Params chaveAditivo{
        {u"LICITACAO"_s, numero}, {u"TIPOLICI"_s, tipo}, {u"UND_GESTORA"_s, unidade}, {u"FORNECEDOR"_s, fornecedor}};
    const db::Params parametros{{u"n"_s, numero}, {u"t"_s, tipo}, {u"u"_s, unidade}, {u"f"_s, fornecedor}};
    // Without a contract date no amendment counts. An amendment the set
    // brings under a stored one's number stands for it.
    if (v.data(u"DATA").isValid()) {
        contrato.valorContrato += somaRegistrada(
            c,
            u"select sum(VALOR) from TBADITIVOLICI where LICITACAO = :n and TIPOLICI = :t and UND_GESTORA = :u "
            u"and FORNECEDOR = :f"_s,
            parametros);
        if (c.trazidos)
            for (const db::Params* a : c.trazidos(u"TBADITIVOLICI"_s, chaveAditivo)) {
                const LinhaRegra aditivo(*a);
                db::Params chave = chaveAditivo;
                chave.emplace_back(u"NUMERO"_s, aditivo.texto(u"NUMERO"));
                // The stored amendment is already inside the sum above, so its value is taken out
                // before the set's is added. With 10,000 stored and 12,000 brought under the same
                // number, the contract gains 12,000, not 22,000.
                if (const auto guardado = primeiraLinha(
                        c,
                        u"select VALOR from TBADITIVOLICI where LICITACAO = :n and TIPOLICI = :t and UND_GESTORA = :u "
                        u"and FORNECEDOR = :f and NUMERO = :numero"_s,
                        {{u"n"_s, numero},
                         {u"t"_s, tipo},
                         {u"u"_s, unidade},
                         {u"f"_s, fornecedor},
                         {u"numero"_s, aditivo.texto(u"NUMERO")}});
                    guardado && !guardado->front().isNull())
                    contrato.valorContrato -= guardado->front().asCurrency();
                contrato.valorContrato += aditivo.valor(u"VALOR").value_or(Currency());
            }
    }
    QString competencia = l.texto(u"MMAA");
    // The same substitute month as in the numbering rule. MMAA is text with the month first, so
    // the comparisons below put months in order only within one year.
    if (competencia.isEmpty() && c.mes > 0)
        competencia = u"%1%2"_s.arg(c.mes, 2, 10, QLatin1Char('0')).arg(c.ano);
    const std::optional<qint64> nemp = regraEmpenhoInteiro(l, u"NEMP");
    db::Params outros = parametros;
    outros.emplace_back(u"mmaa"_s, competencia);
    // A row without a number binds null, and "is distinct from" then excludes no numbered
    // commitment. With a plain <> the condition would be unknown for every row, and the sum would
    // come out empty.
    outros.emplace_back(u"nemp"_s, nemp ? db::Value(*nemp) : db::Value::null());
    outros.emplace_back(u"substituida"_s, c.competenciaSubstituida);
    // The contract's other commitments, as the stored rows hold them (a join,
    // not a subquery: the engine would walk every commitment for each one).
    const QString dosOutros =
        u"e.NUMEROLICI = :n and e.TPLICI = :t and e.UND_GESTORA_LICI = :u and e.FORNECEDOR = :f and e.MMAA <= :mmaa "
        u"and e.NEMP is distinct from :nemp and e.MMAA is distinct from :substituida"_s;
    // Both sums use the same condition on the commitment, so an annulment is deducted only when
    // its commitment was counted. The annulment's own month is tested as well, because it may come
    // after the commitment's.
    contrato.totalEmpenhado =
        somaRegistrada(c, u"select sum(e.VALOR) from TBEMPENHO e where %1"_s.arg(dosOutros), outros) -
        somaRegistrada(c,
                       u"select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO where %1 "
                       u"and a.MMAA <= :mmaa and a.MMAA is distinct from :substituida"_s.arg(dosOutros),
                       outros);
    if (c.trazidos) {
        const auto deOutro = [&](const db::Params* linha) {
            const auto n = regraEmpenhoInteiro(LinhaRegra(*linha), u"NEMP");
            // The row under judgement is itself in the set. It is recognised by address, which
            // works even before it has a number, and then by number, in case the set holds it as
            // another object. Counting it here would add its value twice.
            return linha != &l.campos() && !(n && nemp && *n == *nemp);
        };
        for (const db::Params* e : c.trazidos(kEmpenho, {{u"NUMEROLICI"_s, numero},
                                                         {u"TPLICI"_s, tipo},
                                                         {u"UND_GESTORA_LICI"_s, unidade},
                                                         {u"FORNECEDOR"_s, fornecedor}}))
            if (deOutro(e))
                contrato.totalEmpenhado += LinhaRegra(*e).valor(u"VALOR").value_or(Currency());
        // The set's annulments of the contract's other commitments, stored or brought.
        for (const db::Params* a : c.trazidos(u"TBESTORNOEMP"_s, {})) {
            const LinhaRegra anulacao(*a);
            const auto empenho = regraEmpenhoInteiro(anulacao, u"EMPENHO");
            if (!empenho || (nemp && *empenho == *nemp) || anulacao.texto(u"MMAA") > competencia)
                continue;
            const auto dono = linhaRegistrada(c, kEmpenho, {{u"NEMP"_s, *empenho}},
                                              {u"NUMEROLICI"_s, u"TPLICI"_s, u"UND_GESTORA_LICI"_s, u"FORNECEDOR"_s});
            if (!dono)
                continue;
            const LinhaRegra d(*dono);
            if (d.texto(u"NUMEROLICI") == numero && d.texto(u"TPLICI") == tipo &&
                d.texto(u"UND_GESTORA_LICI") == unidade && d.texto(u"FORNECEDOR") == fornecedor)
                contrato.totalEmpenhado -= anulacao.valor(u"VALOR").value_or(Currency());
        }
    }
    // The contract may be used up exactly. A contract of 100,000 with 30,000 from the year before
    // and 20,000 in amendments is worth 90,000; with 80,000 committed and 5,000 annulled, a new
    // commitment of 15,000 passes and one of 15,000.01 is refused.
    if (*valor + contrato.totalEmpenhado <= contrato.valorContrato)
        return std::nullopt;
    const auto credor = linhaRegistrada(c, u"TBFORNEC"_s, {{u"CPFCNPJ"_s, fornecedor}}, {u"NOME"_s});
    // A carrier for the message only, with just these three fields filled; it is never saved. The
    // creditor's name is looked up only now, once the refusal is certain, and stays blank if the
    // creditor is not registered.
    Empenho e;
    e.NUMEROLICI = numero;
    e.TPLICI = tipo;
    e.VALOR = *valor;
    return falhaColuna(l, u"VALOR"_s,
                       mensagemExcessoContrato(e, credor ? LinhaRegra(*credor).texto(u"NOME") : QString(), contrato));
}

std::optional<FalhaRegra> regraEmpenhoFornecedor(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"FORNECEDOR").isEmpty())
        return falhaColuna(l, u"FORNECEDOR"_s, msgCampoRecusado(u"Fornecedor"_s, kMsgCamposObrigatoriosEmpenho));
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoTipoMeta(const ContextoRegra&, const LinhaRegra& l)
{
    if (!codigoCompleto(l.texto(u"TPMETA"), 1))
        return falhaColuna(l, u"TPMETA"_s, msgCampoRecusado(u"Tipo de Meta*"_s, kMsgCamposObrigatoriosEmpenho));
    return std::nullopt;
}

std::optional<FalhaRegra> regraEmpenhoTipoServico(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto tipo = regraEmpenhoInteiro(l, u"TPSERVICO");
    // Zero and negative codes are treated as not filled in, so they get the required-field message
    // rather than the one for an unregistered type.
    if (!tipo || *tipo <= 0)
        return falhaColuna(l, u"TPSERVICO"_s, msgCampoRecusado(u"Tipo de Serviço*"_s, kMsgCamposObrigatoriosEmpenho));
    // A new year ships none: the first commitment registers its own.
    if (!registrado(c, u"TBTPSERVICODESP"_s, {{u"CODIGO"_s, *tipo}}))
        return falhaColuna(l, u"TPSERVICO"_s, kMsgTipoServicoNaoCadastrado);
    return std::nullopt;
}

} // namespace

// An empty answer means the detail is accepted. Up to 2019 the only refusal is 0000 with source
// 410 or 420, and a blank passes. From 2020 the blank is refused first, then the pairing of source
// and detail is judged.
QString recusaDetalheFonte(const QString& fonte, const QString& detalhe, int exercicio)
{
    const bool rpps = fonte == u"410" || fonte == u"420";
    if (exercicio <= 2019)
        return rpps && detalhe == u"0000" ? kMsgDetalheZerosRpps : QString();
    if (detalhe.isEmpty())
        return kMsgInformeDetalheFonte;
    static const QStringList soRpps{"1111", "1121", "2111", "2121"};
    // From 2020 the four codes and the two sources belong together both ways: 410 with 1111
    // passes, 410 with 2100 stops here, and 214 with 1111 stops at the next test.
    if (rpps && !soRpps.contains(detalhe))
        return kMsgDetalheNaoPermitidoRpps;
    if (!rpps && soRpps.contains(detalhe))
        return kMsgDetalheSoRpps;
    // Only sources other than 410 and 420 get this far with 2100, since those two were refused
    // above. Of the rest, 214 and 215 may use it.
    if (detalhe == u"2100" && fonte != u"214" && fonte != u"215")
        return kMsgDetalheSoCovid;
    return {};
}

QString msgHistoricoLongo(const QString& campo, qsizetype tamanho)
{
    // The 255 is written into the text, so it must change together with the limit in
    // regraEmpenhoTamanhoHistorico.
    return u"O %1 tem %2 caracteres: cabem 255."_s.arg(rotuloDoCampo(campo)).arg(tamanho);
}

bool regraCampoObrigatorioEmpenho(const QString& nome)
{
    // These names must match the rows of regrasDoEmpenho letter by letter: a rule renamed there is
    // no longer recognised as a required field here.
    return nome == u"empenho.fornecedor" || nome == u"empenho.tipo-meta" || nome == u"empenho.tipo-servico";
}

// Each row ties a table and a rule's name to the function that judges it. The order is part of the
// behaviour, since it is the order of the refusals. Some rules lean on others: the register rule
// leaves missing debts, works and assets to the three rules above it, and the contract rule leaves
// a missing value to the positive-value rule. Removing one of those opens a gap in the other.
std::vector<RegraGravacao> regrasDoEmpenho()
{
    return {
        {kEmpenho, u"empenho.elemento-39"_s, regraEmpenhoElemento39},
        {kEmpenho, u"empenho.competencia-referencia"_s, regraEmpenhoCompetenciaReferencia},
        {kEmpenho, u"empenho.convenio-celebracao"_s, regraEmpenhoConvenioCelebrado},
        {kEmpenho, u"empenho.convenio-vigencia"_s, regraEmpenhoConvenioVigente},
        {kEmpenho, kRegraNumeroDoGrupo, regraEmpenhoNumeroDoGrupo},
        {kEmpenho, kRegraNumeroDaCompetencia, regraEmpenhoNumeroDaCompetencia},
        {kEmpenho, u"empenho.detalhe-fonte"_s, regraEmpenhoDetalheFonte},
        {kEmpenho, u"empenho.subelemento-stn"_s, subelementoStnEmpenho},
        {kEmpenho, u"empenho.valor-positivo"_s, regraEmpenhoValorPositivo},
        {kEmpenho, u"empenho.divida-consolidada"_s, regraEmpenhoDividaConsolidada},
        {kEmpenho, u"empenho.obra"_s, regraEmpenhoObra},
        {kEmpenho, u"empenho.bens"_s, regraEmpenhoBens},
        {kEmpenho, u"empenho.registro-do-elemento"_s, regraEmpenhoRegistroDoElemento},
        {kEmpenho, u"empenho.subelemento"_s, regraEmpenhoSubelemento},
        {kEmpenho, u"empenho.tipo-empenho"_s, regraEmpenhoTipoEmpenho},
        {kEmpenho, u"empenho.tipo-credor"_s, regraEmpenhoTipoCredor},
        {kEmpenho, u"empenho.orcamento-democratico"_s, regraEmpenhoOrcamentoDemocratico},
        {kEmpenho, u"empenho.folha-da-entidade"_s, folhaDaEntidade},
        {kEmpenho, u"empenho.historico"_s, regraEmpenhoHistorico},
        {kEmpenho, u"empenho.tamanho-historico"_s, regraEmpenhoTamanhoHistorico},
        {kEmpenho, u"empenho.tipo-licitacao"_s, regraEmpenhoTipoLicitacao},
        {kEmpenho, u"empenho.numero-licitacao"_s, regraEmpenhoNumeroLicitacao},
        {kEmpenho, u"empenho.valor-100-mil"_s, regraEmpenhoValor100Mil},
        {kEmpenho, u"empenho.vigencia-contrato"_s, regraEmpenhoVigenciaContrato},
        {kEmpenho, kRegraValorDoContrato, regraEmpenhoContrato},
        {kEmpenho, u"empenho.fornecedor"_s, regraEmpenhoFornecedor},
        {kEmpenho, u"empenho.tipo-meta"_s, regraEmpenhoTipoMeta},
        {kEmpenho, u"empenho.tipo-servico"_s, regraEmpenhoTipoServico},
        {kEmpenho, kRegraSaldoDaFicha, saldoDaFicha},
    };
}

} // namespace tavrin::regras
