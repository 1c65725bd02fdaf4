// The save rules of a cash row's own fields, as the window of its kind
// refuses them: the value, the fonte's detail and year, the history, the
// kind of a budget receipt, the references of an extra-budget expense, the
// creditor and the payment's documents.
#include "treasury/LancamentoCaixa.h"
#include "treasury/RegrasCaixaComum.h"
#include "treasury/RegrasTesouraria.h"

#include "core/CamposGravacao.h"
#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "treasury/ExtraOrcamentaria.h"

using namespace Qt::StringLiterals;

namespace tavrin {

const QString kMsgCampoObrigatorio =
    QStringLiteral("Campo(s) de preenchimento obrigatório vazio. Por favor preencher para continuar.");
const QString kMsgInformeTipoLancamentoReceita = QStringLiteral("Informe o Tipo de Lançamento da Receita.");
const QString kMsgReceitaNoveTipoUm = QStringLiteral(
    "Para este código de receita, o Tipo de Lançamento da Receita não pode ser: 1 - Lançamento de Receita.");
const QString kMsgReceitaIluminacaoFonte =
    QStringLiteral("Para este código de receita (Contribuição para o Custeio do Serviço de Iluminação Pública), a "
                   "Fonte de Recurso deve ser 620 - Contribuição para o Custeio do Serviço de Iluminação Pública - "
                   "COSIP.");
const QString kMsgInformeDetalheFonteAbertura = QStringLiteral("Informe o tipo de Detalhe da Fonte!");
const QString kMsgValorLiquidoNegativo = QStringLiteral("O valor não pode ser menor que R$ 0,00");
const QString kMsgCompetenciaRefMaior =
    QStringLiteral("A competência de referência não pode ser maior que a competência ativa.");
const QString kMsgCompetenciaRefAnoRetencao =
    QStringLiteral("O ano da competência de referência não pode ser diferente do Ano de retenção da RE.");
const QString kMsgInformeCompetenciaRef = QStringLiteral("Informe a competência em que foi retido essa consignação.");
const QString kMsgCompetenciaRefInvalida =
    QStringLiteral("A competência de referência deve ser um mês do ano, no formato MMAAAA (mês e ano).");

QString msgCampoVazioPagamento(const QString& campo)
{
    return QStringLiteral("O campo \"") + campo +
           QStringLiteral("\" está vazio ou inválido. Por favor preencha-o para gravar o pagamento.");
}

QString checarAnoRetencao(const QString& ano, const QString& competencia)
{
    const QString exercicio = competencia.mid(2, 4);
    if (ano.size() == 4)
        return ano > exercicio ? QStringLiteral("O ano informado não pode ser maior que o ano da competência ativa.")
                               : QString();
    const int a = exercicio.toInt();
    return QStringLiteral("Informe o ANO em que foi RETIDA essa consignação.\rEx.: \rSe foi no exercício atual: ") +
           exercicio + QStringLiteral("\rSe foi em outros exercícios: ") + QString::number(a - 1) +
           QStringLiteral(", ") + QString::number(a - 2) + QStringLiteral("...");
}

namespace {

constexpr int kCaracteresHistoricoCaixa = 255; // TBCAIXA.HISTORICO

// "mmaaaa" of a month of the year (digits, month 01 to 12).
bool competenciaRefValida(const QString& mmaaaa)
{
    if (mmaaaa.size() != 6)
        return false;
    for (const QChar c : mmaaaa)
        if (!c.isDigit())
            return false;
    const int mes = mmaaaa.left(2).toInt();
    return mes >= 1 && mes <= 12;
}

QString anoMesRef(const QString& mmaaaa)
{
    return mmaaaa.mid(2, 4) + mmaaaa.left(2);
}

} // namespace

QString checarCompetenciaRef(const QString& competenciaRef, const QString& anoRetencao, const QString& competencia)
{
    if (competenciaRef.size() != 6)
        return kMsgInformeCompetenciaRef;
    if (!competenciaRefValida(competenciaRef))
        return kMsgCompetenciaRefInvalida;
    if (anoMesRef(competenciaRef) > anoMesRef(competencia))
        return kMsgCompetenciaRefMaior;
    if (competenciaRef.mid(2, 4) != anoRetencao)
        return kMsgCompetenciaRefAnoRetencao;
    return {};
}

} // namespace tavrin

namespace tavrin::regras::caixa {

namespace {

// The amounts in cents; the value of an entry above zero; a payment's
// gross above zero and its net from zero up to the gross (the withholdings
// take the rest).
std::optional<FalhaRegra> valorDaLinha(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.movimento())
        return std::nullopt;
    const Currency v = l.valor(u"VALOR").value_or(Currency());
    for (const char16_t* coluna : {u"VALOR", u"VL_EMP"})
        if (const auto c = l.valor(coluna); c && !valorEmCentavos(*c))
            return falhaColuna(l, QString::fromUtf16(coluna), kMsgValorCasasDecimais);
    if (tipo.pagamentoEmpenho() || tipo.pagamentoRestos()) {
        const Currency bruto = l.valor(u"VL_EMP").value_or(Currency());
        if (!(bruto > Currency()))
            return falhaObrigatoria(tipo, l, "VL_EMP");
        if (v.isNegative())
            return falhaColuna(l, u"VALOR"_s, kMsgValorLiquidoNegativo);
        if (v > bruto)
            return falhaObrigatoria(tipo, l, "VALOR");
        return std::nullopt;
    }
    if (v > Currency())
        return std::nullopt;
    return falhaColuna(l, u"VALOR"_s, kMsgValorDeveSerPositivo);
}

// The fonte every cash-entry window asks for.
std::optional<FalhaRegra> fonteInformada(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.movimento() || !l.texto(u"TPPAGO").isEmpty())
        return std::nullopt;
    return falhaObrigatoria(tipo, l, "TPPAGO");
}

// The detail of the fonte: chosen, and one the fonte allows in the year.
// An opening entry (RD 0, OE 0) carries one too: the opening window asks
// for it, and the opening journal books its fonte with it.
std::optional<FalhaRegra> detalheFonte(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (tipo.rd == 0 && tipo.oe == 0 && l.tem(u"RD") && l.tem(u"OE") && l.texto(u"DETALHE_FT").isEmpty())
        return falhaColuna(l, u"DETALHE_FT"_s, kMsgInformeDetalheFonteAbertura);
    if (!tipo.movimento())
        return std::nullopt;
    const QString detalhe = l.texto(u"DETALHE_FT");
    if (detalhe.isEmpty())
        return falhaObrigatoria(tipo, l, "DETALHE_FT");
    const QString fonte = l.texto(u"TPPAGO");
    if (fonte.isEmpty())
        return std::nullopt; // the fonte's own rule names it
    const int exercicio = exercicioDaLinha(c, l);
    bool doAno = false;
    for (const ItemDetalheFonte& item : tabelaDetalheFonte(exercicio))
        doAno = doAno || item.codigo == detalhe;
    const QString motivo = doAno ? checarDetalheFonteCodigo(exercicio, fonte, detalhe)
                                 : checarDetalheFonte(std::max(exercicio, 2020), fonte, -1);
    if (motivo.isEmpty())
        return std::nullopt;
    return falhaColuna(l, u"DETALHE_FT"_s, motivo);
}

// "Recursos do Exercício" (1) or "Recursos do Exercício Anterior" (2).
std::optional<FalhaRegra> ftExercicio(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const auto ft = inteiro(l, u"FT_EXERCICIO");
    if (!tipo.movimento() || ft == 1 || ft == 2)
        return std::nullopt;
    return falhaObrigatoria(tipo, l, "FT_EXERCICIO");
}

// A history longer than five characters; a reversal of extra-budget
// movements takes its reason of five or more.
std::optional<FalhaRegra> historicoDaLinha(const ContextoRegra&, const LinhaRegra& l)
{
    // The column keeps 255 characters: a longer history is refused naming it, never cut.
    if (const auto n = l.texto(u"HISTORICO").toUcs4().size(); n > kCaracteresHistoricoCaixa)
        return falhaColuna(
            l, u"HISTORICO"_s,
            msgCampoRecusado(u"Histórico"_s, kMsgTextoAlemDoCampo.arg(n).arg(kCaracteresHistoricoCaixa)));
    const TipoCaixa tipo(l);
    if (!tipo.movimento() || tipo.pagamentoEmpenho())
        return std::nullopt;
    const bool estornoExtra = tipo.oe == 2 && tipo.tpl == 2 && !tipo.nempRp && !tipo.retencao && l.tem(u"ESTORNO_ID");
    const qsizetype tamanho = l.texto(u"HISTORICO").size();
    if (estornoExtra)
        return tamanho >= 5 ? std::nullopt : std::optional(falhaColuna(l, u"HISTORICO"_s, kMsgInformeMotivoEstorno));
    if (tamanho > 5)
        return std::nullopt;
    return falhaObrigatoria(tipo, l, "HISTORICO");
}

// The kind of a budget receipt: "1 - Lançamento de Receita" or one of the
// three deductions.
std::optional<FalhaRegra> tipoLancamentoReceita(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (tipo.rd != 1 || tipo.oe != 1)
        return std::nullopt;
    const auto t = inteiro(l, u"TIPO_LAN_REC");
    if (t == 1 || t == 3 || t == 4 || t == 5)
        return std::nullopt;
    return falhaColuna(l, u"TIPO_LAN_REC"_s, kMsgInformeTipoLancamentoReceita);
}

// The deductions' codes (9..., but 9990...) are never entered as receipts.
std::optional<FalhaRegra> receitaNoveTipoUm(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const QString codigo = l.texto(u"CODRECEITA");
    if (!tipo.receitaDaJanela() || !codigo.startsWith(u'9') || codigo.startsWith(u"9990") ||
        inteiro(l, u"TIPO_LAN_REC") != 1)
        return std::nullopt;
    return falhaColuna(l, u"CODRECEITA"_s, kMsgReceitaNoveTipoUm);
}

// The public lighting contribution comes in under fonte 620 only.
std::optional<FalhaRegra> receitaIluminacao(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.receitaDaJanela() || !l.texto(u"CODRECEITA").startsWith(u"124") || l.texto(u"TPPAGO") == u"620")
        return std::nullopt;
    return falhaColuna(l, u"TPPAGO"_s, kMsgReceitaIluminacaoFonte);
}

// The competência a row refers to: an extra-budget expense names the month
// its consignment was withheld in, of the year of retention; any other row
// that carries one carries a month not after its own.
std::optional<FalhaRegra> competenciaReferencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.movimento())
        return std::nullopt;
    const QString ref = l.texto(u"COMPETENCIA_REF");
    const QString ordem = ordemCompetencia(c, l);
    const QString competencia = ordem.mid(4, 2) + ordem.left(4);
    QString motivo;
    if (tipo.despesaExtra())
        motivo = checarCompetenciaRef(ref, l.texto(u"ANO_REF_EXTRA"), competencia);
    else if (!ref.isEmpty())
        motivo = !competenciaRefValida(ref)                   ? kMsgCompetenciaRefInvalida
                 : !ordem.isEmpty() && anoMesRef(ref) > ordem ? kMsgCompetenciaRefMaior
                                                              : QString();
    if (motivo.isEmpty())
        return std::nullopt;
    return falhaColuna(l, u"COMPETENCIA_REF"_s, motivo);
}

// The year an extra-budget expense's consignment was withheld in.
std::optional<FalhaRegra> anoRetencao(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.despesaExtra())
        return std::nullopt;
    const QString ordem = ordemCompetencia(c, l);
    const QString motivo = checarAnoRetencao(l.texto(u"ANO_REF_EXTRA"), ordem.mid(4, 2) + ordem.left(4));
    if (motivo.isEmpty())
        return std::nullopt;
    return falhaColuna(l, u"ANO_REF_EXTRA"_s, motivo);
}

// A payment leaves the bank by a cheque or an automatic debit: a
// commitment's, a restos a pagar's, an extra-budget expense and a transfer,
// and their reversals, which repeat the document of what they reverse.
std::optional<FalhaRegra> documentoBancario(const ContextoRegra&, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.pagamentoEmpenho() && !tipo.pagamentoRestos() && !tipo.despesaExtra() && !tipo.transferencia())
        return std::nullopt;
    if (!l.texto(u"CHEQUE").isEmpty() || !l.texto(u"DOC_DEBAUT").isEmpty())
        return std::nullopt;
    return falhaObrigatoria(tipo, l, "DOC_DEBAUT");
}

} // namespace

std::vector<RegraGravacao> regrasCamposCaixa()
{
    return {
        {kTabela, u"caixa.valor"_s, valorDaLinha},
        {kTabela, u"caixa.fonte"_s, fonteInformada},
        {kTabela, u"caixa.detalhe-fonte"_s, detalheFonte},
        {kTabela, u"caixa.ft-exercicio"_s, ftExercicio},
        {kTabela, u"caixa.historico"_s, historicoDaLinha},
        {kTabela, u"caixa.tipo-lancamento-receita"_s, tipoLancamentoReceita},
        {kTabela, u"caixa.receita-nove-tipo-um"_s, receitaNoveTipoUm},
        {kTabela, u"caixa.receita-iluminacao-fonte"_s, receitaIluminacao},
        // The year of retention first: the competência of reference is of it.
        {kTabela, u"caixa.ano-retencao"_s, anoRetencao},
        {kTabela, u"caixa.competencia-referencia"_s, competenciaReferencia},
        {kTabela, u"caixa.documento-bancario"_s, documentoBancario},
    };
}

} // namespace tavrin::regras::caixa
