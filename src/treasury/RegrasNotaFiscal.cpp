#include "treasury/RegrasNotaFiscal.h"

#include "treasury/RestosAPagarCaixa.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

std::optional<FalhaRegra> notaFiscalAposLiquidacao(const LinhaRegra& l)
{
    const QDate nota = l.data(u"DATANF");
    const QDate data = l.data(u"DATA");
    if (nota.isValid() && data.isValid() && nota > data)
        return falhaColuna(l, u"DATANF"_s, kMsgNotaAposLiquidacaoRP);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalAnoMinimo(const LinhaRegra& l, int anoSemData)
{
    const QDate nota = l.data(u"DATANF");
    const QDate data = l.data(u"DATA");
    const int ano = data.isValid() ? data.year() : anoSemData;
    if (nota.isValid() && ano > 0 && nota.year() < ano - 5)
        return falhaColuna(l, u"DATANF"_s, kMsgNotaAnoMinimoRP + QString::number(ano - 5));
    return std::nullopt;
}

std::vector<RegraGravacao> regrasLiquidacaoRestos()
{
    const QString tabela = u"TBLIQUIDACAO_RP"_s;
    return {
        {tabela, u"liquidacao-restos.nota-apos-liquidacao"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAposLiquidacao(l); }},
        {tabela, u"liquidacao-restos.nota-ano-minimo"_s,
         [](const ContextoRegra& c, const LinhaRegra& l) { return notaFiscalAnoMinimo(l, c.ano); }},
    };
}

} // namespace tavrin::regras
