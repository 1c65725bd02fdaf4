#pragma once
// Budget payments (tbCaixa RD 2 / OE 1) with their withholding revenue rows
// (RD 1, RETENCAO 'S'), their reversal and their deletion. A movement is
// the payment and its withholdings sharing one CODIGO; it is written, reversed
// or deleted in one transaction, so it is never left half stored.
//
//   GravacaoPagamento g(banco);
//   if (auto codigo = g.gravar(p, linhasDaGrade)) ...
#include "core/Currency.h"
#include "core/Mensagens.h"

#include "db/Database.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/RetencoesPagamento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kMsgParcelaMaiorSaldoCampo =
    QStringLiteral("O valor da parcela não pode ser maior que o Saldo a Pagar.");
inline const QString kMsgLiquidadoMenorSemData =
    QStringLiteral("A soma dos valores LIQUIDADOS para este empenho é menor que a soma dos seus pagamentos.\rPor favor "
                   "faça a LIQUIDAÇÃO deste EMPENHO.");
inline const QString kMsgExcluirTce =
    QStringLiteral("Esse registro não pode ser excluído. Pois já foi encaminhado para o TCE.");
inline const QString kMsgExcluirPagoMaiorLiquidado =
    QStringLiteral("Esse registro não pode ser excluído, pois o valor pago ficaria maior que o valor liquidado.");
inline const QString kMsgExcluirPagoNegativo =
    QStringLiteral("Esse registro não pode ser excluído, pois o valor pago ficaria menor que negativo.");
inline const QString kMsgPagamentoExcluido = QStringLiteral("Pagamento excluído.");
inline const QString kMsgAlteracaoTce =
    QStringLiteral("Infomações já encaminhada para o TCE. Não é permitido alteração.");
inline const QString kMsgSemContaEmpenhosAPagar = QStringLiteral(
    "É necessário identificar a conta de \"EMPENHOS A PAGAR DO EXERCÍCIO\" no Plano de Contas.\rCadastre "
    "em Tabelas → \"Plano de Contas\" uma conta do tipo \"3 - Despesa\" com \"Conta Empenhos a Pagar "
    "do Execício\" em \"Sim\" (aba \"Detalhamento\").");
inline const QString kMsgEmpenhoNaoCadastrado =
    QStringLiteral("Empenho não cadastrado no sistema, ou fora da competência ativa, ou pertence a outro grupo de "
                   "trabalho.");
inline const QString kMsgNotaPagamentoObrigatoria =
    QStringLiteral("Informações OBRIGATORIAS INVÁLIDAS : \r- Número e Série da Nota Fiscal \r- Data da Nota Fiscal "
                   "\r- Tipo de Serviço");
inline const QString kMsgCamposObrigatorios =
    QStringLiteral("Campo(s) de preenchimento obrigatório vazio, ou informações invalidas para gravaçõa. Por favor "
                   "preencher os campos corretamente para continuar.");

// "A soma dos valores LIQUIDADOS para este empenho até a data ..."
QString msgLiquidadoMenorAteData(const QDate& data);
// A required field of the payment left empty (or a date that is no date),
// named by its caption: msgCampoVazioPagamento (treasury/RegrasTesouraria.h).

// One payment (or reversal) row; fields spelled as the columns.
struct Pagamento {
    int ID = 0, CODIGO = 0; // of a stored row (alteration)
    int NEMP = 0, PARCELA = 0, CODCONTA = 0, TPLANCAMENTO = 1, ORIGINALRETIFIC = 1, FT_EXERCICIO = 1;
    QString TPPAGO, DETALHE_FT = QStringLiteral("0000"), FORNECEDOR, CHEQUE, DOC_DEBAUT, DOC, COMPLEMENTO, HISTORICO;
    QString NUMERONF, SERIENF;
    QDate DATANF, DATAMOV;
    Currency VL_EMP, VALOR;
    std::optional<Currency> VIBINSS, VIBIRRF, VIBRPPS;
    std::optional<int> ESTORNO_ID;
};

// The caption of the first required field of a new payment left empty, in
// the order the form shows them (the commitment, parcel, bank account and
// date the form fills, and those the cash row's save rules require: the
// fonte, its detail, the gross amount, a cheque or a debit document);
// nothing when every one is filled. Checked before any other rule, so a
// blank field is named at once instead of surfacing as the refusal of a
// rule that read it.
std::optional<QString> campoVazioPagamento(db::Database& banco, const Pagamento& p);

// Amounts of a commitment for the balance labels.
struct SituacaoEmpenho {
    Currency empenhado, anulado, pago, estornado;
    QString fornecedor, tipo, fonte, ndesp, subelemento, historico, tpMeta;
    Currency liquidado;    // liquidations less their reversals, up to the competência
    int ultimaParcela = 0; // highest instalment of its payment rows
    Currency saldoAPagar() const { return empenhado - anulado - pago + estornado; }
    Currency saldoEstorno() const { return pago - estornado; }
    // The payment form asks for the liquidation first.
    bool precisaLiquidar() const
    {
        return saldoAPagar() > Currency() &&
               (liquidado.isZero() || (liquidado <= pago - estornado && liquidado < empenhado - anulado));
    }
    // The expense natures with a SEFIP calculation base.
    bool temBaseSefip() const;
};

// The paid instalment a reversal copies.
struct ParcelaEstorno {
    Pagamento estorno; // the reversal proposed: the payment's data, its gross capped to the balance
    int codigoPagamento = 0;
    QDate dataPagamento;
};

class GravacaoPagamento {
public:
    explicit GravacaoPagamento(db::Database& banco);

    // The payable-commitments account (RPEXERCICIO 'S'), 0 when there is none.
    int contaEmpenhosAPagar();
    // Read inside `t` when given (the checks repeated under the cash lock).
    std::optional<SituacaoEmpenho> situacao(int nemp, db::Transaction* t = nullptr);
    // Liquidated (minus liquidation reversals) covers payments (minus
    // reversals) plus `bruto`, optionally up to a date.
    bool liquidacaoCobre(int nemp, Currency bruto, const std::optional<QDate>& ate = std::nullopt,
                         db::Transaction* t = nullptr);

    // Leaving "Data*": the competência, the processing and audit-court dates,
    // today and the commitment's first liquidation; false returns the focus.
    bool conferirData(int nemp, const QDate& data, const QDate& hoje = QDate::currentDate());

    // Leaving the gross amount: capped to the payable balance with its message.
    Currency limitarBruto(int nemp, Currency bruto);
    // Leaving the net amount of a payment from bank `conta`: false when its
    // unit forbids a negative balance and the account would go negative (the
    // save rule's refusal; the entry is cancelled); a warning only otherwise.
    // The balance is the account's with every movement of the competência's
    // year.
    bool conferirSaldoBanco(int conta, Currency liquido);

    // The retention grid: given the unit's withholding lines, the filled
    // ones once net + withheld = gross, or nullopt when it was abandoned.
    using GradeRetencoes = std::function<std::optional<std::vector<LinhaRetencao>>(std::vector<LinhaRetencao>)>;

    // "&Gravar" of a new payment: the checks, the grid (when gross > net),
    // then the movement in one transaction. The movement's CODIGO, or nullopt.
    std::optional<int> gravar(Pagamento& p, const GradeRetencoes& grade);
    // The same with the grid's lines already typed (closed as the grid does).
    std::optional<int> gravar(Pagamento& p, const std::vector<LinhaRetencao>& retencoes = {});

    // "&Alterar" of the listed row `id`: the stored payment, or nullopt after
    // the refusal (sent to the audit court, or a withholding row).
    std::optional<Pagamento> abrirAlteracao(int id);
    // "&Gravar" of an alteration: only the texts, the SEFIP percentages, the
    // detail and the origin change; the withholding rows of the movement
    // follow the payment's account, date and origin. One transaction.
    bool alterar(Pagamento& p);

    // The invoice of the commitment's liquidations (one: copied; several:
    // picked), then its requirement and month. False clears the save.
    bool conferirNotaFiscal(Pagamento& p, const SituacaoEmpenho& s);
    // Leaving "Parcela" of a reversal: the paid instalment to reverse, or
    // nullopt after "já foi estornada" / "não foi localidazada".
    std::optional<ParcelaEstorno> parcelaParaEstorno(int nemp, int parcela);
    // A reversal of the paid instalment `parcela`, with one reversal row per
    // withholding of its movement. The reversal's CODIGO, or nullopt.
    std::optional<int> estornar(int nemp, int parcela, const QDate& data, const QString& historico);
    // "&Excluir" of the movement the row `id` belongs to (payment mode when
    // `modoPagamento`). True when the movement was deleted.
    bool excluir(int id, bool modoPagamento = true);

private:
    db::Database& banco_;
};

// After every save: the budget payments whose net plus withholdings fall
// short of their gross, as one error box; answers the lines listed.
QStringList conferirRetencoesGravadas(db::Database& banco);

// ---- the list tab and the entry lookups

enum class OrdemPagamentos { Data, Codigo, Fornecedor, Valor };
enum class BuscaPagamentos { Nenhuma, Empenho, Conta, Cheque, DebitoAutomatico, NotaFiscal, Controle };

// What the list tab shows; typed texts reach the query only as bound values.
struct FiltroPagamentos {
    QString competencia;  // "mmaaaa"
    int tpLancamento = 1; // the mode: 1 payments, 2 reversals
    int grupoTrabalho = 0;
    BuscaPagamentos busca = BuscaPagamentos::Nenhuma;
    QString textoBusca;
    OrdemPagamentos ordem = OrdemPagamentos::Data;
    QString nome;      // creditor name, beginning
    QString documento; // CPF or CNPJ digits, beginning
    bool cpf = false;  // a CPF is stored "000" + its digits
};
struct ConsultaPagamentos {
    QString sql;
    db::Params params;
};
ConsultaPagamentos consultaListaPagamentos(const FiltroPagamentos& f);

struct ContaBancaria {
    int codigo = 0;
    QString contabil, descricao;
};
// The bank accounts of "Conta*": the work group's bank accounts.
std::vector<ContaBancaria> contasBancariasPagamento(db::Database& banco, int grupoTrabalho);

} // namespace tavrin
