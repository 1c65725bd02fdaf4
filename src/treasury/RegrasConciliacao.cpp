// The save rules of a reconciliation item: a bank account, one of the five
// kinds, a description, the reconciliation date in its month and the
// document's not after it, a marker of no value, and no other item of the
// account and month with the same cheque or document for the same value.
#include "treasury/RegrasCaixaComum.h"
#include "treasury/RegrasConciliacao.h"
#include "treasury/RegrasTesouraria.h"

#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"

using namespace Qt::StringLiterals;

namespace tavrin {

// The header declares these constants extern, which gives the const objects external linkage;
// defined without that include they would be private to this unit and its other users would fail
// to link.
const QString kMsgChequeDuplicado = QStringLiteral("Cheque já cadastrado nesta competência!");
const QString kMsgDocumentoDuplicado = QStringLiteral("Número do Documento já cadastrado nesta competência!");
const QString kMsgDataConciliacaoFora = QStringLiteral("Data da conciliação fora da competência!");
const QString kMsgDataDocumentoMaior =
    QStringLiteral("A data do documento não pode ser maior que a competência ativa!");
const QString kMsgTipoConciliacaoInvalido =
    QStringLiteral("Tipo \"%1\" inválido: o item da conciliação é de um dos tipos 1 a 5.");
const QString kMsgMarcadorComValor = QStringLiteral(
    "O item do tipo 1 (Saldo conforme extrato bancário) só marca o saldo do extrato: o seu valor é R$ 0,00.");

} // namespace tavrin

namespace tavrin::regras::caixa {

namespace {

const QString kConciliacao = u"TBCONCILIACAO"_s;

// The column name is plain ASCII, but captions such as "Descrição" carry accents, so the caption
// has to be read as UTF-8.
std::optional<FalhaRegra> itemInvalido(const LinhaRegra& l, const char* coluna, const char* legenda)
{
    return falhaColuna(l, QString::fromLatin1(coluna), msgCampoRecusado(QString::fromUtf8(legenda)));
}

// A PCONTAS that is absent or not a whole number is refused here, since the account can't be
// looked up without a code. An account that is found but isn't a bank account is refused with its
// code in the message.
std::optional<FalhaRegra> contaDoItem(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto conta = inteiro(l, u"PCONTAS");
    if (!conta)
        return itemInvalido(l, "PCONTAS", "Conta");
    const ContaCaixa registrada = lerConta(c, *conta);
    if (!registrada.existe || registrada.bancaria())
        return std::nullopt; // an account the year lacks is the references' refusal
    return falhaColuna(l, u"PCONTAS"_s, kMsgContaNaoBancaria.arg(*conta));
}

std::optional<FalhaRegra> tipoDoItem(const ContextoRegra&, const LinhaRegra& l)
{
    const QString t = l.texto(u"TIPO");
    // The length is tested first because the comparison is by text: "12" sorts between "1" and "5"
    // and would otherwise pass. An empty type fails on length too.
    if (t.size() == 1 && t >= u"1" && t <= u"5")
        return std::nullopt;
    return falhaColuna(l, u"TIPO"_s, kMsgTipoConciliacaoInvalido.arg(t));
}

std::optional<FalhaRegra> descricaoDoItem(const ContextoRegra&, const LinhaRegra& l)
{
    if (!l.texto(u"DESCRICAO").isEmpty())
        return std::nullopt;
    return itemInvalido(l, "DESCRICAO", "Descrição");
}

std::optional<FalhaRegra> dataConciliacaoDoItem(const ContextoRegra& c, const LinhaRegra& l)
{
    const QDate data = l.data(u"DTCONCILIACAO");
    if (!data.isValid())
        return itemInvalido(l, "DTCONCILIACAO", "Data Conciliação");
    const QString ordem = ordemCompetencia(c, l);
    // Both sides are written year first: MMAA "032024" gives "202403", and 15/03/2024 gives the
    // same text. When neither the row nor the context has a month, the order is empty and the date
    // isn't compared.
    if (ordem.isEmpty() || data.toString(u"yyyyMM") == ordem)
        return std::nullopt;
    return falhaColuna(l, u"DTCONCILIACAO"_s, kMsgDataConciliacaoFora);
}

std::optional<FalhaRegra> dataDocumentoDoItem(const ContextoRegra& c, const LinhaRegra& l)
{
    const QDate data = l.data(u"DTDOCUMENTO");
    if (!data.isValid())
        return itemInvalido(l, "DTDOCUMENTO", "Data Documento");
    const QString ordem = ordemCompetencia(c, l);
    // Six digits with the year first sort by text as they do by time. Against "202403", a document
    // of "202402" or of the same month passes and one of "202404" is refused. The day plays no
    // part.
    if (ordem.isEmpty() || data.toString(u"yyyyMM") <= ordem)
        return std::nullopt;
    return falhaColuna(l, u"DTDOCUMENTO"_s, kMsgDataDocumentoMaior);
}

std::optional<FalhaRegra> marcadorSemValorDoItem(const ContextoRegra&, const LinhaRegra& l)
{
    // A missing VALOR counts as zero, so a marker without the column passes. A negative amount is
    // refused as a positive one is.
    if (l.texto(u"TIPO") != u"1" || l.valor(u"VALOR").value_or(Currency()).isZero())
        return std::nullopt;
    return falhaColuna(l, u"VALOR"_s, kMsgMarcadorComValor);
}

// Another item of the account and month with the same cheque (or
// document) and value: the item itself apart (by its code), and, in the
// month's import, the stored items of the month, which the set replaces.
std::optional<FalhaRegra> itemRepetido(const ContextoRegra& c, const LinhaRegra& l, const char* coluna,
                                       const QString& mensagem)
{
    // A blank cheque or document is not compared, or items that lack one would collide whenever
    // their values matched.
    const QString texto = l.texto(QString::fromLatin1(coluna));
    const auto conta = inteiro(l, u"PCONTAS");
    if (texto.isEmpty() || !conta)
        return std::nullopt;
    // This key searches the rows that come along with this one. A missing VALOR becomes zero here
    // and in the query below, so both searches compare the same value.
    const db::Params chave = {{u"PCONTAS"_s, *conta},
                              {QString::fromLatin1(coluna), texto},
                              {u"VALOR"_s, l.valor(u"VALOR").value_or(Currency())},
                              {u"MMAA"_s, l.texto(u"MMAA")}};
    if (c.trazido) {
        // The set may hand back the very row under test, which is told apart by its address and
        // not by its content. The row must therefore be the set's own object: a copy would be
        // refused as a duplicate of itself.
        if (const db::Params* outra = c.trazido(kConciliacao, chave); outra && outra != &l.campos())
            return falhaColuna(l, QString::fromLatin1(coluna), mensagem);
        if (substituiMes(c))
            return std::nullopt;
    }
    // A column name can't be a bound parameter, so it is spliced in from the fixed names
    // regrasConciliacao passes, while the row's values are bound. A row without CODIGO sends 0,
    // and its stored duplicates are then found unless one has code 0.
    const auto achada = primeiraLinha(
        c,
        u"select first 1 1 from TBCONCILIACAO where PCONTAS = :conta and %1 = :texto and VALOR = :valor and "
        u"MMAA = :mmaa and CODIGO <> :codigo"_s.arg(QString::fromLatin1(coluna)),
        {{u"conta"_s, *conta},
         {u"texto"_s, texto},
         {u"valor"_s, l.valor(u"VALOR").value_or(Currency())},
         {u"mmaa"_s, l.texto(u"MMAA")},
         {u"codigo"_s, inteiro(l, u"CODIGO").value_or(0)}});
    if (!achada)
        return std::nullopt;
    return falhaColuna(l, QString::fromLatin1(coluna), mensagem);
}

} // namespace

// The two lambdas fix the column and message of itemRepetido, whose extra parameters don't fit a
// rule's signature. regrasTesouraria appends this list to its own, and conferirRegraTesouraria
// finds a rule there by its name, so renaming one here means changing whoever asks for it.
std::vector<RegraGravacao> regrasConciliacao()
{
    return {
        {kConciliacao, u"conciliacao.conta-bancaria"_s, contaDoItem},
        {kConciliacao, u"conciliacao.tipo"_s, tipoDoItem},
        {kConciliacao, u"conciliacao.descricao"_s, descricaoDoItem},
        {kConciliacao, u"conciliacao.data-conciliacao"_s, dataConciliacaoDoItem},
        {kConciliacao, u"conciliacao.data-documento"_s, dataDocumentoDoItem},
        {kConciliacao, u"conciliacao.marcador-sem-valor"_s, marcadorSemValorDoItem},
        {kConciliacao, u"conciliacao.cheque-repetido"_s,
         [](const ContextoRegra& c, const LinhaRegra& l) { return itemRepetido(c, l, "CHEQUE", kMsgChequeDuplicado); }},
        {kConciliacao, u"conciliacao.documento-repetido"_s,
         [](const ContextoRegra& c, const LinhaRegra& l) {
             return itemRepetido(c, l, "DOCUMENTO", kMsgDocumentoDuplicado);
         }},
    };
}

} // namespace tavrin::regras::caixa
