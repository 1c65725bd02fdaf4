#pragma once
// What the layout-year classes share: the working context, the writers of
// the commitment, liquidation, payment, retention, revenue, extra-budget
// and transfer files (one writer per kind, the year's table passed in where
// the years differ; in MovimentosSagres.cpp and ReceitasSagres.cpp), the
// code page of each way of writing, and the kinds not written yet, which
// answer done without a file until their writers land.
#include "exports/sagres/ISagres.h"

#include "core/ArquivoTexto.h"
#include "core/RecordLayout.h"

#include <functional>
#include <vector>

namespace tavrin {

struct ContadorSagres;

// %1: the competência (MM/AAAA), %2: the accounts.
inline const QString kMsgContasForaDoSaldoMensal = QStringLiteral(
    "Saldo Mensal: contas bancárias ativas cadastradas depois da competência %1 ficaram fora do arquivo (o SAGRES "
    "só recebe as contas cadastradas até a competência; corrija a data de cadastro da conta no Plano de Contas se "
    "ela já existia): %2");

namespace db {
class Query;
class Value;
} // namespace db

// One line of a decree row in the budget-update file: the court's code of
// the kind of credit and its amount.
struct LinhaCredito {
    QString codigo;
    Currency valor;
};
// The lines of a decree row of kind `tipo` ("S" supplementary, "A"
// annulment, "E" special, "X" extraordinary) on the nature `ndesp`, under a
// transposition or reallocation law (kinds 5 and 6) or not, with its amount
// and its funding by surplus, excess revenue, annulled appropriations and
// credit operations.
std::vector<LinhaCredito> linhasCredito(const QString& tipo, const QString& ndesp, bool leiRemanejamento,
                                        const Currency& valor, const Currency& sf, const Currency& ea,
                                        const Currency& ad, const Currency& oc);

// Copies the named columns of the query's row into the record's values,
// each as text, a null as null.
void copiarColunas(MapaValores& v, const db::Query& q, std::initializer_list<const char*> colunas);

class GeradorSagres : public ISagres {
public:
    explicit GeradorSagres(ContextoSagres contexto) : c_(std::move(contexto)) {}

    ResultadoSagres Acao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres AtualizacaoOrcamentatia(const QString& local_sagres, const Dia& sqlCondicaoData,
                                            const ArquivosAdicionaisSagres& CaminhoArqAdicionais) override;
    // The unit's bank accounts, active or not; from 2019 only when there is
    // one (in the daily capture: registered that day).
    ResultadoSagres CadastroContas(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The cancellations of restos a pagar of the unit's organs in the
    // competência, by the annulments' table.
    ResultadoSagres CancelamentoRestos(const QString& local_sagres) override;
    // The unit's payroll groups: all in January, those registered in the
    // competência in other months.
    ResultadoSagres CodigoAgrupamentoFolhaPagamento(const QString& local_sagres) override;
    ResultadoSagres ConciliacaoBancaria(const QString& local_sagres) override;
    ResultadoSagres Decretos(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres DespesaExtra(const QString& local_sagres) override;
    // One line per financial-journal entry of the competência's journal.
    ResultadoSagres DiarioFinanceiro(const QString& local_sagres) override;
    ResultadoSagres Dotacao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres Estorno(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres EstornoDespesaExtraOrcamentaria(const QString& local_sagres) override;
    ResultadoSagres EstornoLiquidacao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // An empty file (0 bytes) in the year's code page.
    ResultadoSagres EstornoLiquidacaoRestos(const QString& local_sagres) override;
    ResultadoSagres EstornoReceitaExtraOrcamentaria(const QString& local_sagres) override;
    ResultadoSagres EstornoRetencao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The reversals of retentions of the unit's restos a pagar payments, with
    // their date and history.
    ResultadoSagres EstornoRetencaoRestos(const QString& local_sagres) override;
    ResultadoSagres EstornoPagamento(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The reversals of payments of the unit's restos a pagar, by the table
    // that carries the movement's code.
    ResultadoSagres EstornoPagamentoRestos(const QString& local_sagres) override;
    // Every creditor of the year database; from 2019 only when there is one
    // (in the daily capture: registered that day).
    ResultadoSagres Fornecedores(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // Every line of the competência's journal; January adds the opening
    // lines of cash and bank accounts, each followed by its other leg,
    // December the closing month 13.
    ResultadoSagres LancamentoContabil(const QString& local_sagres) override;
    ResultadoSagres Liquidacao(const QString& local_sagres, const Dia& sqlCondicaoData, bool folhaTerceiros) override;
    // The liquidations of the competência of the unit's restos a pagar; a
    // liquidation of another unit's, or of one no longer inscribed, is left
    // out.
    ResultadoSagres LiquidacaoRestos(const QString& local_sagres) override;
    // The unit's manager, then every ordering officer of its organs but him.
    ResultadoSagres Ordenador(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres Pagamentos(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The payments of the unit's restos a pagar from its bank accounts, by
    // the payments' table.
    ResultadoSagres PagamentosRestos(const QString& local_sagres) override;
    ResultadoSagres PLOAAcao(const QString& local_sagres) override;
    ResultadoSagres PLOADotacao(const QString& local_sagres) override;
    ResultadoSagres PLOAPrograma(const QString& local_sagres) override;
    ResultadoSagres PLOAReceitaPrevista(const QString& local_sagres) override;
    ResultadoSagres PLOAUnidadeOrcamentaria(const QString& local_sagres) override;
    ResultadoSagres Programas(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    ResultadoSagres ReceitaExtra(const QString& local_sagres) override;
    ResultadoSagres ReceitaOrcamentaria(const QString& local_sagres) override;
    ResultadoSagres ReceitaPrevista(const QString& local_sagres) override;
    // Two lines per paying source of the unit's active bank accounts; from
    // 2019 only when there is one.
    ResultadoSagres RelacionamentoCCorrenteFontePagadora(const QString& local_sagres,
                                                         const Dia& sqlCondicaoData) override;
    // 2018 only: the SAGRES code of each extra-budget PCASP code.
    ResultadoSagres RelacionamentoDespesaExtra(const QString& local_sagres) override;
    // The competência's commitments of the unit with a procurement, and with
    // a work to be reported.
    ResultadoSagres RelacionamentoEmpenhoLicitacao(const QString& local_sagres) override;
    ResultadoSagres RelacionamentoEmpenhoObra(const QString& local_sagres) override;
    // June and July 2020 only: every commitment of the unit up to the
    // competência with its kind of target.
    ResultadoSagres RelacionamentoEmpenhoTipoMeta(const QString& local_sagres) override;
    // From 2019: the competência's liquidations of the unit with a payroll group.
    ResultadoSagres RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(const QString& local_sagres,
                                                                            bool folhaTerceiros) override;
    // 2018 only, as the expense one.
    ResultadoSagres RelacionamentoReceitaExtra(const QString& local_sagres) override;
    // The unit's inscriptions of the competência, each with its descriptions.
    ResultadoSagres RestosInscritos(const QString& local_sagres) override;
    ResultadoSagres Retencao(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The retentions of the unit's restos a pagar payments, by the
    // retentions' table.
    ResultadoSagres RetencaoRestos(const QString& local_sagres) override;
    ResultadoSagres SaldoInicial(const QString& local_sagres) override;
    ResultadoSagres SaldoMensal(const QString& local_sagres) override;
    ResultadoSagres TransfConcedida(const QString& local_sagres) override;
    ResultadoSagres TransfRecebida(const QString& local_sagres) override;
    ResultadoSagres UnidadeOrcamentaria(const QString& local_sagres, const Dia& sqlCondicaoData) override;

protected:
    // The layout year of the budget files (2018, 2019 or 2020): which organs
    // a unit sends and whose managing unit a line carries.
    virtual int anoOrcamento() const { return 2019; }
    // The budget's units, its programmes or actions (`item` 0 and 1), its
    // appropriations and its revenue forecast: of the law, or of the next
    // year's proposal (`ploa`), which follows the 2019 rules in every year.
    ResultadoSagres escreverUnidades(const QString& local_sagres, const Dia& dia, bool ploa);
    ResultadoSagres escreverItens(const QString& local_sagres, const Dia& dia, bool ploa, int item);
    ResultadoSagres escreverDotacao(const QString& local_sagres, bool ploa);
    // `codigoProprio`: the first eight characters of the program's own
    // revenue code instead of the national code.
    ResultadoSagres escreverReceitaPrevista(const QString& local_sagres, bool ploa, bool codigoProprio);
    // The unit a line of an organ carries: the organ's own when it is an
    // autarchy's or fund's (code above "2"), the exporting unit otherwise.
    QString unidadeDaLinha(const QString& unidadeDoOrgao) const;
    // An executive organ (PODER "2") of the exporting unit, or of another.
    bool existeExecutivo(bool daUnidade) const;
    // The exercise year plus one; an error when the year is not a number.
    QString proximoAno() const;

    // The code page of a movement file (commitments, liquidations, payments,
    // retentions and their reversals): of the monthly capture when `dia` is
    // absent, of the daily capture otherwise.
    virtual Codificacao codificacaoMovimento(const Dia& dia) const = 0;
    // The code page of every other file.
    virtual Codificacao codificacaoArquivo() const = 0;

    // One line per commitment of the competência (of the day) of the unit's
    // organs, in number order, by the year's table.
    ResultadoSagres escreverEmpenhos(const QString& local_sagres, const Dia& dia, const RecordLayout& layout);

    // The annulments' table (annulments of commitments, cancellations of
    // restos a pagar): a selection of CODIGO, EMPENHO, ORGAO, ANO, DATA,
    // VALOR, MOTIVO and LIQUIDADO, one line per row, counted.
    ResultadoSagres escreverAnulacoes(const QString& local_sagres, const QString& sql, const Dia& dia,
                                      ContadorSagres& contador);

    // The inscriptions by the year's table; from 2021 the whole sub-element
    // code (`subelementoInteiro`), before its last two characters.
    ResultadoSagres escreverRestosInscritos(const QString& local_sagres, const RecordLayout& layout,
                                            bool subelementoInteiro);
    // The payments' table: a selection of EXERCICIO, NEMP, PARCELA, DATAMOV,
    // VL_EMP, the cheque and debit document, the paying bank account and the
    // creditor's; one line per row, counted.
    ResultadoSagres escreverPagamentos(const QString& local_sagres, const QString& sql, const Dia& dia,
                                       ContadorSagres& contador);
    // The reversals of payments of the unit's commitments by the year's table.
    ResultadoSagres escreverEstornoPagamento(const QString& local_sagres, const Dia& dia, const RecordLayout& layout);
    // The reversals of payments of a selection (EXERCICIO, ID, CODIGO, NEMP,
    // PARCELA, ORGAO, DATAMOV, VL_EMP, HISTORICO) by `layout`, counted.
    ResultadoSagres escreverEstornosPagamento(const QString& local_sagres, const QString& sql, const Dia& dia,
                                              const RecordLayout& layout, ContadorSagres& contador);
    // The reversals of retentions by the year's table (which picks the row's
    // CODIGO or its COMPLEMENTO).
    ResultadoSagres escreverEstornoRetencao(const QString& local_sagres, const Dia& dia, const RecordLayout& layout);
    // The retention rows of a selection (EXERCICIO, NEMP, PARCELA, CODIGO,
    // VALOR, COMPLEMENTO, ORGAO, TIPO; DATAMOV and HISTORICO for a table that
    // carries them) in payment order, "Outras Consignações" summed per
    // payment; the counter may be absent.
    ResultadoSagres escreverRetencoes(const QString& local_sagres, const QString& sql, const Dia& dia,
                                      const RecordLayout& layout, ContadorSagres* contador);
    // Extra-budget movements (rd 1 receipts, 2 payments; tplancamento 1
    // entries, 2 reversals), one line each; the counter may be absent.
    ResultadoSagres escreverExtra(const QString& local_sagres, int rd, int tplancamento, ContadorSagres* contador);
    // 2018: one line per extra-budget account and kind of row.
    ResultadoSagres escreverExtra2018(const QString& local_sagres, int rd, ContadorSagres& contador);
    // Transfers received (or granted) per partner account, the entries then
    // the reversals; `tipoNoEstorno` false writes kind 0 on the reversals.
    ResultadoSagres escreverTransferencias(const QString& local_sagres, bool recebida, bool tipoNoEstorno);

    // Opens a selection of the competência and the unit (":competencia",
    // ":unidade"), narrowed to the day when `dia` is set ("%1" in the text
    // takes the day's condition on `alias`).
    static void abrirMovimentos(db::Query& q, const QString& sql, const ContextoSagres& c, const Dia& dia,
                                QStringView alias);
    // A column's value as the record reads it: null stays null.
    static ValorFixo valorColuna(const db::Value& v);

    // Runs a writer: any failure (the database, a value that does not fit,
    // the file) becomes the answer's reason and leaves no new file.
    static ResultadoSagres executar(const std::function<void()>& escritor);

    // The journal lines of the competência the journal files read (see
    // DiarioSagres.cpp), in `ordem`.
    void abrirDiario(db::Query& q, QStringView ordem) const;

    // The first day after the competência: the balances are those before it.
    QDate fimDaCompetencia() const;
    // The unit's active bank accounts the monthly balance leaves out, each
    // named with its registration competência.
    QStringList contasForaDoSaldo(db::Database& banco) const;

    // The register files as the court read them in 2018: the day ignored;
    // in January every register, in other months those registered in the
    // competência; the file made even when empty; a bank account related to
    // its inactive paying sources too; the extra-budget relations written
    // and the payroll liquidations' not.
    virtual bool cadastrosDe2018() const { return false; }
    // The extra-budget relation of revenue (or expense) for 2018.
    ResultadoSagres escreverRelacionamentoExtra(const QString& local_sagres, bool receita);

    ContextoSagres c_;
};

} // namespace tavrin
