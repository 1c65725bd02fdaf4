#pragma once
// What the layout-year classes share: the working context, the writers of
// the commitment files (one writer, the year's table passed in), the code
// page of each way of writing, and the kinds not written yet, which answer
// done without a file until their writers land.
#include "exports/sagres/ISagres.h"

#include "core/ArquivoTexto.h"

#include <functional>

namespace tavrin {

struct RecordLayout;

class GeradorSagres : public ISagres {
public:
    explicit GeradorSagres(ContextoSagres contexto) : c_(std::move(contexto)) {}

    ResultadoSagres Acao(const QString&, const Dia&) override { return {}; }
    ResultadoSagres AtualizacaoOrcamentatia(const QString&, const Dia&, const QString&) override { return {}; }
    ResultadoSagres CadastroContas(const QString&, const Dia&) override { return {}; }
    ResultadoSagres CancelamentoRestos(const QString&) override { return {}; }
    ResultadoSagres CodigoAgrupamentoFolhaPagamento(const QString&) override { return {}; }
    ResultadoSagres ConciliacaoBancaria(const QString&) override { return {}; }
    ResultadoSagres Decretos(const QString&, const Dia&) override { return {}; }
    ResultadoSagres DespesaExtra(const QString&) override { return {}; }
    ResultadoSagres DiarioFinanceiro(const QString&) override { return {}; }
    ResultadoSagres Dotacao(const QString&, const Dia&) override { return {}; }
    ResultadoSagres Estorno(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres EstornoDespesaExtraOrcamentaria(const QString&) override { return {}; }
    ResultadoSagres EstornoLiquidacao(const QString&, const Dia&) override { return {}; }
    // An empty file (0 bytes) in the year's code page.
    ResultadoSagres EstornoLiquidacaoRestos(const QString& local_sagres) override;
    ResultadoSagres EstornoReceitaExtraOrcamentaria(const QString&) override { return {}; }
    ResultadoSagres EstornoRetencao(const QString&, const Dia&) override { return {}; }
    ResultadoSagres EstornoRetencaoRestos(const QString&) override { return {}; }
    ResultadoSagres EstornoPagamento(const QString&, const Dia&) override { return {}; }
    ResultadoSagres EstornoPagamentoRestos(const QString&) override { return {}; }
    ResultadoSagres Fornecedores(const QString&, const Dia&) override { return {}; }
    ResultadoSagres LancamentoContabil(const QString&) override { return {}; }
    ResultadoSagres Liquidacao(const QString&, const Dia&, bool) override { return {}; }
    ResultadoSagres LiquidacaoRestos(const QString&) override { return {}; }
    ResultadoSagres Ordenador(const QString&, const Dia&) override { return {}; }
    ResultadoSagres Pagamentos(const QString&, const Dia&) override { return {}; }
    ResultadoSagres PagamentosRestos(const QString&) override { return {}; }
    ResultadoSagres PLOAAcao(const QString&) override { return {}; }
    ResultadoSagres PLOADotacao(const QString&) override { return {}; }
    ResultadoSagres PLOAPrograma(const QString&) override { return {}; }
    ResultadoSagres PLOAReceitaPrevista(const QString&) override { return {}; }
    ResultadoSagres PLOAUnidadeOrcamentaria(const QString&) override { return {}; }
    ResultadoSagres Programas(const QString&, const Dia&) override { return {}; }
    ResultadoSagres ReceitaExtra(const QString&) override { return {}; }
    ResultadoSagres ReceitaOrcamentaria(const QString&) override { return {}; }
    ResultadoSagres ReceitaPrevista(const QString&) override { return {}; }
    ResultadoSagres RelacionamentoCCorrenteFontePagadora(const QString&, const Dia&) override { return {}; }
    ResultadoSagres RelacionamentoDespesaExtra(const QString&) override { return {}; }
    ResultadoSagres RelacionamentoEmpenhoLicitacao(const QString&) override { return {}; }
    ResultadoSagres RelacionamentoEmpenhoObra(const QString&) override { return {}; }
    ResultadoSagres RelacionamentoEmpenhoTipoMeta(const QString&) override { return {}; }
    ResultadoSagres RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(const QString&, bool) override
    {
        return {};
    }
    ResultadoSagres RelacionamentoReceitaExtra(const QString&) override { return {}; }
    ResultadoSagres RestosInscritos(const QString&) override { return {}; }
    ResultadoSagres Retencao(const QString&, const Dia&) override { return {}; }
    ResultadoSagres RetencaoRestos(const QString&) override { return {}; }
    ResultadoSagres SaldoInicial(const QString&) override { return {}; }
    ResultadoSagres SaldoMensal(const QString&) override { return {}; }
    ResultadoSagres TransfConcedida(const QString&) override { return {}; }
    ResultadoSagres TransfRecebida(const QString&) override { return {}; }
    ResultadoSagres UnidadeOrcamentaria(const QString&, const Dia&) override { return {}; }

protected:
    // The code page of a movement file (commitments, liquidations, payments,
    // retentions and their reversals): of the monthly capture when `dia` is
    // absent, of the daily capture otherwise.
    virtual Codificacao codificacaoMovimento(const Dia& dia) const = 0;
    // The code page of every other file.
    virtual Codificacao codificacaoArquivo() const = 0;

    // One line per commitment of the competência (of the day) of the unit's
    // organs, in number order, by the year's table.
    ResultadoSagres escreverEmpenhos(const QString& local_sagres, const Dia& dia, const RecordLayout& layout);

    // Runs a writer: any failure (the database, a value that does not fit,
    // the file) becomes the answer's reason and leaves no new file.
    static ResultadoSagres executar(const std::function<void()>& escritor);

    ContextoSagres c_;
};

} // namespace tavrin
