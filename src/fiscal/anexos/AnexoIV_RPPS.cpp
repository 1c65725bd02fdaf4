/*
 * Builds the pension-fund annex of a fiscal report and stores its lines. An edition table
 * describes each line by a form; the builder walks the table once, turns movement totals or
 * earlier lines into eight column slots, and keeps them by sequence number so that later lines can
 * add or subtract them. Table order therefore matters: a line may refer only to lines already
 * computed. Once the walk ends, six summary figures are picked out of the stored columns.
 */
#include "fiscal/anexos/AnexoIV_RPPS.h"

#include "fiscal/anexos/DespesaRREO.h"
#include "fiscal/anexos/MovimentosRPPS.h"

namespace tavrin {

namespace {

using F = FormaLinhaIV;
using Colunas = std::array<Currency, 8>;

class MontagemAnexoIV {
public:
    MontagemAnexoIV(const MovimentosRPPS& m, const ContextoAnexo& c, const EdicaoAnexoIV& e)
        : m_(m), c_(c), e_(e), ultimoBimestre_(ultimoBimestre(c)), ano2018_(c.ano == u"2018")
    {}

    ResultadoAnexoIV executar()
    {
        ResultadoAnexoIV r;
        r.construido = true;
        for (const LinhaEdicaoIV& d : e_.linhas) {
            const Colunas v = valores(d);
            // Keeps the full array, even when the edition prints five columns, before moving on,
            // because later Soma, Resultado and ReservaVI lines look it up by sequence. A repeated
            // sequence would replace the earlier entry.
            colunas_[d.sequencia] = v;
            LinhaAnexo& l = r.linhas.adicionar(d.sequencia, d.tipo, d.referencia1, d.desc1);
            l.sit = d.sit;
            for (int k = 0; k < largura(); ++k)
                l.valor[std::size_t(k)] = v[std::size_t(k)];
        }
        ValoresAnexoIV& v = r.valores;
        v.ReceitasPrevidenciariasPlanoPrevidenciario = valor(e_.receitasPrevidenciario);
        v.DespesasEmpenhadasPlanoPrevidenciario = valor(e_.empenhadasPrevidenciario);
        v.DespesasLiquidadasPlanoPrevidenciario = valor(e_.liquidadasPrevidenciario);
        v.ReceitasPrevidenciariasPlanoFinanceiro = valor(e_.receitasFinanceiro);
        v.DespesasEmpenhadasPlanoFinanceiro = valor(e_.empenhadasFinanceiro);
        v.DespesasLiquidadasPlanoFinanceiro = valor(e_.liquidadasFinanceiro);
        return r;
    }

private:
    int largura() const { return e_.cincoColunas ? 5 : 8; }

    // Sequence 0 means the edition has no source for this figure and yields an empty amount.
    // Columns count from 1, so coluna 5 reads index 4; it must stay within 1 to 8 because the
    // array index is unchecked, whereas an unknown sequence throws from at().
    Currency valor(const OrigemValorIV& o) const
    {
        if (o.sequencia == 0)
            return {};
        return colunas_.at(o.sequencia)[std::size_t(o.coluna - 1)];
    }

    Colunas valores(const LinhaEdicaoIV& d)
    {
        switch (d.forma) {
        case F::Receita:
            return colunasReceita(d);
        case F::Despesa:
        case F::Reserva:
            return colunasDespesa(d);
        case F::Soma: {
            Colunas v = colunas_.at(d.a);
            const Colunas& b = colunas_.at(d.b);
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k] += b[k];
            return v;
        }
        case F::Resultado:
            return resultado(colunas_.at(d.a), colunas_.at(d.b));
        case F::ReservaVI: {
            Colunas v{};
            const Currency vi = colunas_.at(d.a)[0];
            // A negative amount is floored at zero: 300 stays 300 in the fifth column, -50 becomes
            // 0.
            v[4] = vi > Currency() ? vi : Currency();
            return v;
        }
        case F::Caixa:
            return saldos(m_.caixaFim, m_.caixaInicio);
        case F::Investimentos:
            return saldos(m_.investimentosFim, m_.investimentosInicio);
        case F::Zero:
            break;
        }
        return {};
    }

    // Forecast, realised and the previous year's realised, summed over
    // the line's prefixes and its earlier lines.
    FontesReceitaRPPS fontes(const LinhaEdicaoIV& d) const
    {
        const ReceitaIV& rc = d.receita;
        FontesReceitaRPPS f;
        // These lines carry just a previous-year amount, and just when the year is 2018; otherwise
        // their own part stays empty, though terms are still added below.
        if (rc.soAnterior) {
            if (ano2018_)
                f.anterior = m_.anterior(d.fonte, rc.anteriores, true);
        } else if (!rc.prefixos.isEmpty()) {
            f.previsao = m_.previsao(d.fonte, rc.prefixos, rc.tesouro ? c_.unidadeGestora : m_.unidadeRpps);
            f.realizada =
                m_.realizada(d.fonte, rc.prefixos, rc.tesouro ? std::optional<int>(c_.grupoTrabalho) : m_.grupoRpps);
            if (!e_.cincoColunas) {
                // The alternative prefixes replace the current ones only for 2018 and only if the
                // line has some. The five-column layout has no previous-year column, so that
                // lookup is skipped.
                const bool antigos = ano2018_ && !rc.anteriores.isEmpty();
                f.anterior = m_.anterior(d.fonte, antigos ? rc.anteriores : rc.prefixos, ano2018_);
            }
        }
        // Applied before the terms are added, so the line's sign affects its own prefixes alone.
        // With sign -1, own amount 100 and a term of 40 with sign 1, the result is -60.
        f.vezes(rc.sinal);
        for (const auto& [seq, sinal] : rc.termos) {
            FontesReceitaRPPS t = fontes_.at(seq);
            t.vezes(sinal);
            f.somar(t);
        }
        return f;
    }

    Colunas colunasReceita(const LinhaEdicaoIV& d)
    {
        const FontesReceitaRPPS f = fontes(d);
        // Stored so that later lines can use this one as a term; fontes() throws if the term is
        // not an earlier Receita line.
        fontes_[d.sequencia] = f;
        if (e_.cincoColunas)
            return {f.previsao, f.previsao, f.previsao, f.previsao, f.realizada};
        const Currency atualizada = d.receita.semPrevisaoAtualizada ? Currency() : f.previsao;
        return {f.previsao, f.previsao, atualizada, atualizada, f.realizada, f.realizada, f.anterior, f.anterior};
    }

    Colunas colunasDespesa(const LinhaEdicaoIV& d) const
    {
        const DespesaLinhaRPPS s = m_.despesa(d.despesa);
        const Currency dotacao = s.dotacaoInicial + s.creditos - s.reducoes;
        const Currency empenhado = s.empenhado - s.anulado;
        const Currency liquidado = s.liquidado - s.estornado;
        const Currency pago = s.pago - s.pagoEstornado;
        // Committed but unliquidated spending appears only in the last two-month period, and only
        // while both paid and liquidated are below committed. Committed 100, liquidated 70 and
        // paid 60 give 30; liquidated 100 gives zero.
        const Currency naoProcessados =
            ultimoBimestre_ && pago < empenhado && liquidado < empenhado ? empenhado - liquidado : Currency();
        if (e_.cincoColunas)
            return {dotacao, empenhado, liquidado, pago, naoProcessados};
        const Currency anteriores = ultimoBimestre_ ? s.naoProcessadosAnterior : Currency();
        // Pairs current and previous-year amounts from the third column on. A Reserva line shows
        // its updated appropriation in the last slot instead of the previous year's unprocessed
        // amount.
        return {s.dotacaoInicial, dotacao,
                empenhado,        s.empenhadoAnterior,
                liquidado,        s.liquidadoAnterior,
                naoProcessados,   d.forma == F::Reserva ? dotacao : anteriores};
    }

    // Indexes differ because revenue and expense arrays are laid out differently. With eight
    // columns, realised revenue r[5] is set against committed d[2] and liquidated d[4], and
    // previous-year r[7] against d[3] and d[5]. Reordering either array means changing these
    // pairs.
    Colunas resultado(const Colunas& r, const Colunas& d) const
    {
        if (e_.cincoColunas)
            return {r[0] - d[0], r[4] - d[1], r[4] - d[2], r[4] - d[3], Currency()};
        return {r[1] - d[0], r[3] - d[1], r[5] - d[2], r[7] - d[3], r[5] - d[4], r[7] - d[5], Currency(), Currency()};
    }

    Colunas saldos(Currency fim, Currency inicio) const
    {
        if (e_.cincoColunas)
            return {Currency(), Currency(), Currency(), Currency(), fim};
        return {fim, fim, fim, fim, inicio, inicio, inicio, inicio};
    }

    const MovimentosRPPS& m_;
    const ContextoAnexo& c_;
    const EdicaoAnexoIV& e_;
    const bool ultimoBimestre_;
    const bool ano2018_;
    std::map<int, Colunas> colunas_;
    // Holds revenue sources apart from the columns, which can drop the updated forecast or the
    // previous year.
    std::map<int, FontesReceitaRPPS> fontes_;
};

} // namespace

ResultadoAnexoIV montarAnexoIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    const QString orgao = c.parametros.texto(QStringLiteral("ORGAORPPS"));
    if (orgao.isEmpty())
        return {};
    const MovimentosRPPS m = MovimentosRPPS::ler(banco, c, orgao);
    // The builder keeps references to its arguments, so it runs within this expression, while even
    // a temporary edition would still be alive.
    ResultadoAnexoIV r = MontagemAnexoIV(m, c, edicaoAnexoIV(e)).executar();
    r.consultas = m.consultas;
    return r;
}

ResultadoAnexoIV GerarAnexoIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoIV r = montarAnexoIV(banco, c, e);
    // Without a pension-fund órgão the earlier rows go too: they would print
    // as this period's.
    gravarAnexo(banco, kRelatorioAnexoIV, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
