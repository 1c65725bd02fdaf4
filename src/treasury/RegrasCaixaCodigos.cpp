// The save rules of a cash row's and a reconciliation item's fields that
// take a code: each code is one its field's list offers (shell/
// OfertaCodigos.h), the list the window's picker shows, read as the road
// brings the rows it names (the imported set first, then the database).
#include "treasury/RegrasCaixaComum.h"
#include "treasury/RegrasTesouraria.h"

#include "shell/OfertaCodigos.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras::caixa {

namespace {

// The row of the code `codigo` the list `oferta` reads, with the columns it
// judges; nothing when neither the database nor the set has it.
std::optional<db::Params> linhaOfertada(const ContextoRegra& c, const OfertaCodigos& oferta, const db::Value& codigo,
                                        db::Params chaveAlem = {})
{
    db::Params chave = {{oferta.colunaCodigo, codigo}};
    chave.insert(chave.end(), chaveAlem.begin(), chaveAlem.end());
    return linhaRegistrada(c, oferta.tabela, chave, oferta.colunas());
}

// The refusal of `coluna` when `oferta` does not offer its code; `vinculo`
// the value its link is compared with (none: not judged).
std::optional<FalhaRegra> foraDaOferta(const ContextoRegra& c, const LinhaRegra& l, const char* coluna,
                                       const QString& legenda, const OfertaCodigos& oferta,
                                       const std::optional<db::Value>& vinculo = std::nullopt)
{
    const QString nome = QString::fromLatin1(coluna);
    const auto codigo = inteiro(l, nome);
    if (!codigo || *codigo == 0)
        return std::nullopt; // an empty field (a window's 0) is its required rule's
    const auto linha = linhaOfertada(c, oferta, db::Value(*codigo));
    if (linha && oferta.ofereceLinha(*linha, vinculo))
        return std::nullopt;
    return falhaColuna(l, nome, msgCodigoForaDaOferta(legenda, QString::number(*codigo), oferta, linha.has_value()));
}

// A row the window's picker filled: an entry; a reversal repeats the codes
// of what it reverses.
bool entrada(const TipoCaixa& tipo)
{
    return tipo.tpl == 1;
}

// "Conta Extra Orç." of the extra-budget receipts and expenses, and of their
// reversals: an extra-budget account of the chart. A restos a pagar payment
// names its liability account there, and a payment's withholdings their
// retention account: their own rules.
std::optional<FalhaRegra> contaExtraorcamentaria(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (tipo.oe != 2 || (tipo.rd != 1 && tipo.rd != 2) || tipo.retencao || tipo.nempRp)
        return std::nullopt;
    return foraDaOferta(c, l, "CHAVE", legendaCampo(tipo, u"CHAVE"), ofertaContasExtraorcamentarias());
}

// The bank account an entry is received in or paid from, and each bank side
// of a transfer: an active bank account (its work group is the rule of the
// group's banks, which knows the group a road without a session reads).
std::optional<FalhaRegra> bancoOfertado(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.movimento() || !entrada(tipo))
        return std::nullopt;
    // An account of another kind is the rule of the bank account's (of a
    // transfer's sides) to name.
    const QString legenda = tipo.transferencia() ? u"Conta Despesa"_s : legendaCampo(tipo, u"CODCONTA");
    if (const auto codigo = inteiro(l, u"CODCONTA"); codigo && *codigo != 0) {
        const ContaCaixa conta = lerConta(c, *codigo);
        if (!conta.existe || conta.bancaria())
            if (auto f = foraDaOferta(c, l, "CODCONTA", legenda, ofertaContasBancarias()))
                return f;
    }
    if (!tipo.transferencia())
        return std::nullopt;
    // The receiving side of a transfer may be a transfer granted.
    const auto chave = inteiro(l, u"CHAVE");
    if (!chave || !lerConta(c, *chave).bancaria())
        return std::nullopt;
    return foraDaOferta(c, l, "CHAVE", u"Conta Receita"_s, ofertaContasBancarias());
}

// A code the chart lacks on either side of a transfer: no list offers it.
std::optional<FalhaRegra> contasDaTransferencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.transferencia())
        return std::nullopt;
    for (const char* coluna : {"CODCONTA", "CHAVE"})
        if (const auto codigo = inteiro(l, QString::fromLatin1(coluna));
            codigo && *codigo != 0 && !lerConta(c, *codigo).existe)
            return falhaColuna(
                l, QString::fromLatin1(coluna),
                msgCodigoForaDaOferta(QString::fromLatin1(coluna) == u"CHAVE" ? u"Conta Receita"_s : u"Conta Despesa"_s,
                                      QString::number(*codigo), ofertaContasBancarias(), false));
    return std::nullopt;
}

// A reconciliation item's "Conta": an active bank account, of the session's
// work group when the road has a session (the window lists the group's
// banks only). An item names no group of its own: a road without a session
// (the carry-over of the items, which writes every group's) judges the bank
// alone.
std::optional<FalhaRegra> contaDoItemOfertada(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto conta = inteiro(l, u"PCONTAS");
    if (!conta)
        return std::nullopt; // the item's required rule
    const ContaCaixa registrada = lerConta(c, *conta);
    if (registrada.existe && !registrada.bancaria())
        return std::nullopt; // the rule of the bank account names it
    std::optional<db::Value> grupo;
    if (!c.grupoTrabalho.isEmpty())
        grupo = db::Value(c.grupoTrabalho);
    return foraDaOferta(c, l, "PCONTAS", u"Conta"_s, ofertaContasBancarias(), grupo);
}

} // namespace

std::vector<RegraGravacao> regrasCodigosCaixa()
{
    return {
        {kTabela, u"caixa.conta-extraorcamentaria"_s, contaExtraorcamentaria},
        {kTabela, u"caixa.contas-da-transferencia"_s, contasDaTransferencia},
        {kTabela, u"caixa.banco-ofertado"_s, bancoOfertado},
        {u"TBCONCILIACAO"_s, u"conciliacao.conta-ofertada"_s, contaDoItemOfertada},
    };
}

} // namespace tavrin::regras::caixa
