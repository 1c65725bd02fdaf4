#pragma once
// The treasury side of restos a pagar: the liquidations of a carried-over
// commitment (tbLiquidacao_RP), its payments and their reversals (tbCaixa
// RD 2 / OE 2 with NEMP_RP and ANO_RP) with the withholding rows, and the
// check of payments whose withholdings fall short of the gross amount.
//
// Every write runs in one transaction that first locks the commitment's
// tbRestosAPG row: two workstations on one commitment take turns, and the
// second one reads the first one's parcels, liquidations and payments
// before its own balances are tested again.
//
//   auto e = lerEmpenhoRP(banco, nemp, ano, ctx().GrupoTrabalho);
//   LiquidacaoRP l = novaLiquidacaoRP(banco, *e);
//   gravarLiquidacaoRP(banco, l, *e, true);
//
//   SituacaoRP s = situacaoRP(banco, nemp, ano, competencia);
//   PagamentoRP p{...};  p.VL_EMP = s.valorPadrao();
//   gravarPagamentoRP(banco, p, retencoes);
#include "core/Currency.h"
#include "core/Mensagens.h"
#include "db/Database.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/RetencoesPagamento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Dataset;
}

inline const QString kMsgRPNaoLocalizado =
    QStringLiteral("Número do Empenho de Restos a Pagar e Ano inválido ou não localizado!");
inline const QString kMsgLiquidacaoRPSuperior = QStringLiteral("O valor da liquidação não pode ser superior a R$ ");
inline const QString kMsgNotaObrigatoriaRP =
    QStringLiteral("Informações OBRIGATORIAS INVÁLIDAS : \r- Número e Série da Nota Fiscal \r- Data da Nota Fiscal "
                   "\r- Tipo de Serviço \r- Valor da Nota Fiscal");
inline const QString kMsgDataNaCompetenciaRP = QStringLiteral("A data deve estar na competência ativa.\rCompetência "
                                                              "Ativa: ");
inline const QString kMsgDataAntesEmpenhoRP =
    QStringLiteral("A data da Liquidação não pode ser menor que a data do Empenho.");
inline const QString kMsgNotaAposLiquidacaoRP =
    QStringLiteral("A Data da Nota Fiscal não pode ser maior que a data da Liquidação.");
inline const QString kMsgNotaAntesCompetenciaRP = QStringLiteral("A data da Nota Fiscal está menor que a competência "
                                                                 "ativa.");
inline const QString kMsgNotaAnoMinimoRP = QStringLiteral("O ano da data da Nota Fiscal não pode ser menor que ");
inline const QString kMsgSubelemento098 = QStringLiteral("Para o subelemento ");
inline const QString kMsgErroParcelaLiquidacaoRP = QStringLiteral(
    "Erro. Possivelmente você está tentando inserir uma parcela já existente. Altere o número da parcela.");
inline const QString kMsgExcluirLiquidacaoRPPago =
    QStringLiteral("Não foi possível deletar esta liquidação, pois o valor da liquidação irá ficar menor que o valor "
                   "do pagamento!");
inline const QString kMsgExcluirLiquidacaoRPErro = QStringLiteral("Ocorreu um erro ao tentar excluír esta liquidação!");
inline const QString kMsgSemPermissaoExcluir = QStringLiteral("Você não tem permissão para excluir este registro.");
inline const QString kMsgImprimirGuiaLiquidacao = QStringLiteral("Deseja imprimir a guia de Liquidação?");

inline const QString kMsgLiquidarAgora =
    QStringLiteral("É necessário realizar a Liquidação deste empenho.\rDeseja fazer agora?");
inline const QString kMsgParcelaMaiorSaldoRP =
    QStringLiteral("Valor da parcela não pode ser maior que o Saldo a Pagar.");
inline const QString kMsgPagamentosMaiorLiquidado = QStringLiteral("A soma dos pagamentos está maior que o valor "
                                                                   "liquidado.");
inline const QString kMsgLiquidacaoNaoValidada = QStringLiteral("Valor da liquidação não validado.");
inline const QString kMsgCamposObrigatoriosRP =
    QStringLiteral("Campo(s) de preenchimento obrigatório vazio. Por favor preencher para continuar.");
inline const QString kMsgParcelaJaEstornada = QStringLiteral("Esta parcela já foi estornada.");
inline const QString kMsgParcelaNaoLocalizadaRP = QStringLiteral("Esta parcela não foi localidazada no sistema.");
inline const QString kMsgNumeroParcelaEstorno =
    QStringLiteral("O número desta parcela deverá ser o mesmo da parcela a ser estornada.");
inline const QString kMsgEstornoMaiorPago =
    QStringLiteral("Valor do estorno não pode ser maior que a soma das parcelas pagas.");
inline const QString kMsgEstornoZero = QStringLiteral("O valor do estorno deve ser maior que R$ 0,00");
inline const QString kMsgDataEstornoAntesPagamento =
    QStringLiteral("A data do estorno deve ser maior ou igual que a data do pagamento.\rData do Pagamento: ");
inline const QString kMsgErroRetencaoEstorno =
    QStringLiteral("Erro ao tentar fazer os lançamentos de estorno das receitas de retenção.");
inline const QString kMsgInconsistenciaRP =
    QStringLiteral("O Sistema localizou inconsitência na retenção do pagamento do seguinte empenho de restos a pagar: "
                   "\r");
inline const QString kMsgInconsistenciaRPFim =
    QStringLiteral("É necessário excluir este pagamento e refaze-ló, afim de que seja corrigida a inconsistência.");

// ---- the carried-over commitment

struct EmpenhoRP {
    int NEMP = 0;
    QString ANO;
    QDate DATA;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, TPMETA, FORNECEDOR, HISTORICO;
    Currency VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_RP_P, VALOR_RP_NP;
    Currency inscrito() const { return VALOR_EMP - VALOR_CANC_ANT - VALOR_PG_ANT; }
};

// The commitment among those of the work group's organs, or nullopt.
std::optional<EmpenhoRP> lerEmpenhoRP(db::Database& banco, int nemp, const QString& ano, int grupoTrabalho);

// ---- liquidations

struct LiquidacaoRP {
    int CODIGO = 0, PARCELA = 0, EMPENHO = 0;
    QString ANO;
    QDate DATA;
    Currency VALOR;
    QDate DATANF;
    QString NUMERONF, SERIENF;
    int TIPO_NF = 0; // 0: none chosen
    QString CHAVE_NFE;
    Currency VALOR_NF;
    QString MMAA;
    QDate DATACAD;
};

// What is left to liquidate: committed − cancelled and liquidated before
// this year − this year's liquidations − this year's cancellations of the
// not-liquidated part. Inside `t` when given.
Currency saldoALiquidarRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t = nullptr);
// Highest parcel of the commitment's liquidations + 1.
int proximaParcelaLiquidacaoRP(db::Database& banco, int nemp, const QString& ano, db::Transaction* t = nullptr);

// "&Incluir" once the commitment is loaded: the next parcel and the balance
// as value, stamped for the competência.
LiquidacaoRP novaLiquidacaoRP(db::Database& banco, const EmpenhoRP& e);

// The window's list: the liquidations up to a competência (param :mmaa).
extern const QString kSqlListaLiquidacoesRP;
// Opens that list for the competência, with the grid's titles.
void abrirListaLiquidacoesRP(db::Dataset& lista, const QString& competencia);

// The invoice types of the state's list (PB in Paraíba, RN otherwise), by
// description.
struct TipoNotaRP {
    int codigo = 0;
    QString descricao;
};
std::vector<TipoNotaRP> tiposNotaRP(db::Database& banco, const QString& tituloEstado);

// The commitment's creditor as shown: its name ("" when not registered) and
// the document (a CPF, TIPOCREDOR 1, without the three leading zeros).
struct FavorecidoRP {
    QString nome, documento;
};
FavorecidoRP favorecidoRP(db::Database& banco, const QString& fornecedor);

// Leaving the amount: above the balance it is cut with the warning; true
// when it was kept.
bool sairValorLiquidacaoRP(LiquidacaoRP& l, Currency saldo);
// Leaving the liquidation date; each failing text in order.
QStringList checarDataLiquidacaoRP(const QDate& data, const QDate& dataEmpenho, const QString& competencia);
// Leaving the invoice date (shows its message). False: the date was emptied
// or only warned about (the focus goes back).
bool sairDataNotaRP(LiquidacaoRP& l, const QString& competencia);
// The restos a pagar liquidation's key (its creditor "de restos a pagar").
QString checarChaveNFeRP(LiquidacaoRP& l, const QString& fornecedor, const QString& tituloEstado);

// "&Gravar": the save rules of a restos liquidation (regrasLiquidacaoRestos,
// the same the month's import holds a row to, the state's own by the
// session's TituloEstado) over the parcel as it would be written, each
// failure with its message, and the balance, then "Informações Inválidas
// para Gravação!" when one failed (the value's own refusal names its field).
// The invoice month's warning is not repeated.
bool validarLiquidacaoRP(db::Database& banco, const LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao, Currency saldo,
                         const QString& competencia);

// Writes after "Confirmar a Gravação?". An insert takes CODIGO and PARCELA
// and re-tests the balance in one transaction under the commitment's lock;
// an alteration writes only the invoice data. False (message shown) when
// refused. `antesDeInserir` (tests) runs inside the transaction.
bool gravarLiquidacaoRP(db::Database& banco, LiquidacaoRP& l, const EmpenhoRP& e, bool inclusao,
                        const std::function<void(db::Transaction&)>& antesDeInserir = {});

// "&Excluir": the day rule, the work group, the question, then the
// paid-above-liquidated test and the delete in one transaction.
bool excluirLiquidacaoRP(db::Database& banco, int codigo, const QString& dataSessao, int grupoTrabalho);

// ---- payments and reversals

struct MovimentoRP {
    int CODIGO = 0, ID = 0, PARCELA = 0, TPLANCAMENTO = 1, CODCONTA = 0, CHAVE = 0;
    Currency VL_EMP;
    QDate DATAMOV;
    QString TPPAGO, DETALHE_FT, CHEQUE, DOC_DEBAUT;
    std::optional<Currency> VIBINSS, VIBIRRF, VIBRPPS;
    // Of a month after the competência: shown, numbered, but neither in the
    // month's totals nor to be reversed in it.
    bool posterior = false;
};

struct SituacaoRP {
    bool encontrado = false;
    EmpenhoRP empenho;
    // The balances as of the competência.
    Currency totalPago, totalEstornado, totalCancelado, valorLiquidado;
    // The part of totalCancelado cut from what was liquidated ('S'): it is
    // no longer there to pay.
    Currency canceladoProcessado;
    // The same over every month of the year: what a payment may still take
    // whatever month it is made in (the save tests it so).
    Currency pagoAno, canceladoAno, canceladoProcessadoAno;
    std::vector<MovimentoRP> movimentos; // every month's, by parcel
    // The highest parcel of the year, whatever month holds it: parcels are
    // numbered across the year.
    int ultimaParcela = 0;
    Currency saldoAPagar(bool estorno) const
    {
        return estorno ? totalPago - totalEstornado : empenho.inscrito() - totalCancelado - totalPago + totalEstornado;
    }
    Currency liquidadoAPagar() const { return valorLiquidado - canceladoProcessado - (totalPago - totalEstornado); }
    // The amount proposed for a new payment: what the competência's balances
    // allow, within what the later months left.
    Currency valorPadrao() const;
};

// The commitment's totals up to the competência ("mmaaaa"; empty: every
// month), its movements and parcels of the whole year. Not found when it is
// outside the work group.
SituacaoRP situacaoRP(db::Database& banco, int nemp, const QString& ano, const QString& competencia, int grupoTrabalho,
                      db::Transaction* t = nullptr);

// The processed / not-processed parts of a payment or reversal of `valor`.
struct DivisaoRP {
    Currency processado, naoProcessado;
};
DivisaoRP dividirPagamentoRP(db::Database& banco, int nemp, const QString& ano, Currency valor, bool estorno,
                             db::Transaction* t = nullptr);

// The sources "FT Recurso*" offers for paying the resto from the bank
// account `conta` (fontesDaConta) in the exercise `exercicio`. From 2022 on
// the resto keeps a source of the older table while the opening converted
// the bank accounts' sources to the 2022 one: in Paraíba the resto's source
// converted comes first, then its own when the account still holds it.
QStringList fontesPagamentoRP(db::Database& banco, int conta, const QString& fonteEmpenho, int exercicio,
                              bool alteracao);
// The refusal of a payment's source the bank account does not hold (an
// active source of its "Fontes Ultilizadas"), naming it and the account's
// sources; empty when the account holds it.
QString recusaFontePagamentoRP(db::Database& banco, int conta, const QString& fonte);

// "RP: 2020-0000123-01" and the two histories.
QString docPagamentoRP(int nemp, const QString& ano, int parcela);
QString historicoPagamentoRP(int nemp, const QString& ano);
QString historicoEstornoRP(int nemp, const QString& ano);

struct PagamentoRP {
    int NEMP_RP = 0;
    QString ANO_RP;
    int PARCELA = 0, TPLANCAMENTO = 1, CODCONTA = 0, CHAVE = 0, FT_EXERCICIO = 1;
    QString TPPAGO, DETALHE_FT = QStringLiteral("0000"), FORNECEDOR, DOC, HISTORICO, CHEQUE, DOC_DEBAUT, COMPLEMENTO;
    QString NUMERONF, SERIENF;
    QDate DATANF, DATAMOV;
    Currency VL_EMP, VALOR;
    std::optional<Currency> VIBINSS, VIBIRRF, VIBRPPS;
    int ESTORNO_ID = 0;      // reversal: the paid parcel's ID
    int codigoPagamento = 0; // reversal: the paid parcel's CODIGO
    QDate dataPagamento;     // reversal: the paid parcel's date
};

// Leaving the gross amount of a payment: capped to the balance, or a
// liquidation asked for. `liquidar` opens the liquidation window and answers
// whether it was shown (the totals are read again afterwards).
enum class ResultadoBrutoRP { Aceito, Refazer, Cancelar };
ResultadoBrutoRP sairBrutoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar);
// The save's check of a gross the operator never left (as the commitment
// filled it, or typed and saved at once): the checks of leaving it, but the
// net typed stays as it is (below the gross, the withholding grid takes the
// difference); only a gross cut to the balance, with its message, brings
// the net along.
ResultadoBrutoRP conferirBrutoNaGravacaoRP(PagamentoRP& p, SituacaoRP& s, const std::function<void()>& liquidar);

// Leaving the parcel of a reversal: the paid parcel copied into `p`; false
// after "já foi estornada" / "não foi localidazada" / a zero balance.
bool sairParcelaEstornoRP(PagamentoRP& p, const SituacaoRP& s);

// The payment window's fields and their captions: camposPagamentoRP()
// (treasury/RegrasTesouraria.h).

// The first of the fields the window fills from its lookups (the resto's
// number, year and parcel, the bank and liability accounts, the date) left
// empty or invalid, in the window's order; empty when every one is filled.
// The other required fields are the save rules' (validarPagamentoRP).
QString campoVazioPagamentoRP(const PagamentoRP& p);

// The payment's cash row as the save rules read it (no code yet).
db::Params linhaPagamentoRP(const PagamentoRP& p);

// "&Gravar"'s own tests (amounts, required content); each message shown.
// An alteration (`inclusao` false) is checked for the required content only.
// The required content is the window's lookups and the cash row's save
// rules: its refusal names the first field at fault in the window's order
// (msgCampoRecusado), the gross amount when an amount test failed and every
// field is filled; then any other rule the row breaks (its liability
// account, its fonte, its parcel) is shown. `campoRecusado` gets the column.
bool validarPagamentoRP(db::Database& banco, const PagamentoRP& p, const SituacaoRP& s, bool valorConferido,
                        bool inclusao = true, QString* campoRecusado = nullptr);

// Writes a payment with its withholding rows, or a reversal with the
// reversals of the paid parcel's withholdings, in one transaction under the
// commitment's lock: the parcel and both caps are tested again there over
// every month. The movement's CODIGO, or nullopt after its message.
// `aposLinha` (tests) runs after each row written, numbered from 1.
std::optional<int> gravarPagamentoRP(db::Database& banco, PagamentoRP& p,
                                     const std::vector<LinhaRetencao>& retencoes = {},
                                     const std::function<void(int)>& aposLinha = {});

// The SEFIP base percentages (VIBINSS, VIBIRRF, VIBRPPS) stored on the cash
// row `id`, which the cash list does not carry.
struct BasesGefipRP {
    std::optional<Currency> VIBINSS, VIBIRRF, VIBRPPS;
};
BasesGefipRP basesGefipRP(db::Database& banco, int id);
// "&Alterar": the texts and percentages of a stored payment, its
// withholding rows following the account and date; one transaction.
bool alterarPagamentoRP(db::Database& banco, int codigo, const PagamentoRP& p);

// "&Excluir" of the movement `codigo` of commitment NEMP_RP/ANO_RP: the day
// rule, the question, then (payments) the reversal test and the delete of
// the movement's own rows in one transaction.
bool excluirPagamentoRP(db::Database& banco, int codigo, int nemp, const QString& ano, bool modoPagamento,
                        const QString& dataSessao);

// The payments whose net plus withholdings fall short of the gross amount:
// the message, "" when there is none.
QString inconsistenciaRetencoesRP(db::Database& banco);

} // namespace tavrin
