#pragma once
// Liquidations of budget commitments: one TBLIQUIDACAO row per parcel. The
// balance still to liquidate, the parcel proposal, the invoice rules of the
// save, the save itself (its CODIGO taken inside the inserting transaction),
// the payroll auto-liquidation and the delete checks.
//   Liquidacao l = novaLiquidacao(banco, empenho, ctx);   // parcel and value proposed
//   if (validarLiquidacao(banco, l, empenho, true, saldo, ctx)) gravarLiquidacao(banco, l, empenho, true, ctx);
#include "core/Mensagens.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "execution/ConsultarEmpenho.h"
#include "execution/Empenho.h"
#include "treasury/RegrasNotaFiscal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin::db {
class Dataset;
}

namespace tavrin {

inline const QString kCaptionLiquidacao = QStringLiteral("Cadastro de Liquidação de Empenho");
inline const QString kMsgLiquidacaoSuperior = QStringLiteral("O valor da liquidação não pode ser superior a R$ ");
inline const QString kMsgParcelaExistenteInclusao = QStringLiteral(
    "Erro. Possivelmente você está tentando inserir uma parcela já existente. Altere o número da parcela.");
inline const QString kMsgParcelaExistenteAlteracao =
    QStringLiteral("Erro. Possivelmente você está tentando inserir uma parcela já existente.");
inline const QString kMsgInformeGrupoFolha = QStringLiteral("Informe o Código de Agrupamento da Folha de Pagamento.");
// The liquidation's field of the payroll group (the refusals name it); the
// groups are registered in Tabelas -> Tabelas, "Códigos de Agrupamento da
// Folha de Pagamento", for each managing unit.
inline const QString kRotuloGrupoFolha = QStringLiteral("Agrupamento da Folha");
inline const QString kMsgNotaObrigatoria =
    QStringLiteral("Informações OBRIGATORIAS INVÁLIDAS : \n- Número e Série da Nota Fiscal \n- Data da Nota Fiscal \n"
                   "- Tipo de Serviço \n- Valor da Nota Fiscal");
inline const QString kMsgErroLiquidacaoFolha =
    QStringLiteral("Erro na Liquidação do Empenho: Informe o Código de Agrupamento da Folha. Caso contrário, trará "
                   "erros na Geração do Sagres.");
inline const QString kMsgExclusaoEnviadoTCE =
    QStringLiteral("Esse registro não pode ser excluído. Pois já foi encaminhado para o TCE.");
inline const QString kMsgExclusaoFolha = QStringLiteral(
    "Não é possível exluir liquidações de Empenhos de Folha de Pagamento. É necessário anular o empenhor "
    "ou exclui-lo se estiver na mesma competência.");
inline const QString kMsgParcelaComPagamento =
    QStringLiteral("Não é possível deletar esta parcela, pois existe pagamento para Empenho no sistema!");
inline const QString kMsgParcelaComEstorno =
    QStringLiteral("Não foi possível deletar esta parcela, pois existe referência para ela no estorno de liquidação!");

// "Esse registro não pode ser excluído. " + line break + "Só é permitido ..."
QString msgExclusaoSoNoDia(const QString& dataSessao);

// One TBLIQUIDACAO row (fields spelled as the columns).
struct Liquidacao {
    int CODIGO = 0;
    int EMPENHO = 0;
    int PARCELA = 0;
    QString ANO;
    QDate DATA;
    Currency VALOR;
    QString NUMERONF, SERIENF;
    QDate DATANF;
    QString ORGAO, MMAA;
    QDate DATACAD;
    QString GRUPOFOLHA, OPERADOR;
    int TIPO_NF = 0;
    QString CHAVE_NFE;
    Currency VALOR_NF;
};

// The working-context values these rules read.
struct ContextoLiquidacao {
    QString competencia; // MMAAAA
    QString unidadeGestora;
    QString cpfOperador;
    QString tituloEstado;
    QString dataSessao;   // dd/mm/aaaa
    QString dataEnvioTCE; // dd/mm/aaaa or empty
    int permissao = 0;
    QString dataProcessamento; // dd/mm/aaaa or empty
    int grupo = 0;             // GrupoTrabalho
    static ContextoLiquidacao atual();
};

// Leaving the date: false (after the messages) when the focus goes back.
// The commitment's date is checked whatever the other rules said.
inline const QString kMsgLiquidacaoAntesEmpenho =
    QStringLiteral("A data da Liquidação não pode ser menor que a data do Empenho.");
inline const QString kMsgLiquidacaoEnviadaTCE =
    QStringLiteral("Não é possível fazer liquidações nesta data, pois as informações já foram geradas para o TCE.");
// "A data deve estar na competência ativa." + line break + "Competência Ativa: " + competência
QString msgDataCompetenciaAtiva(const QString& competencia);
// A date before the processing date ("<oQue> dd/MM/yyyy é inferior a data de
// processamento, <data>") or on or before the date the TCE files were sent
// (`msgEnviada`): the warning, and true. Shared by the dates of the
// liquidation, its reversal and the annulment.
bool avisarDataFechada(const QDate& data, const QString& oQue, const QString& msgEnviada,
                       const QString& dataProcessamento, const QString& dataEnvioTCE);
bool sairDataLiquidacao(const QDate& data, const QDate& dataEmpenho, const ContextoLiquidacao& c);
// Leaving the invoice date (only when one is typed): a date after the
// parcel's is cleared, a year more than five before it too; a month before
// the competência only warns. False when the focus goes back.
inline const QString kMsgNotaDepoisLiquidacao =
    QStringLiteral("A Data da Nota Fiscal não pode ser maior que a data da Liquidação.");
inline const QString kMsgNotaAntesCompetencia =
    QStringLiteral("A data da Nota Fiscal está menor que a competência ativa.");
// + the liquidation's year minus five.
inline const QString kMsgNotaAnoMinimo = QStringLiteral("O ano da data da Nota Fiscal não pode ser menor que ");
bool sairDataNotaFiscal(Liquidacao& l, const ContextoLiquidacao& c);

// The list tab (dmFinanceiro.cdsExibirLiquidacao): the competência's
// parcels of the work group's commitments with NOME, CPFCNPJ, VLEMP, DTEMP;
// optionally only creditors whose name, or document, begins with `filtro`.
void abrirListaLiquidacoes(db::Dataset& lista, const ContextoLiquidacao& c, FiltroCredor filtro = FiltroCredor::Nenhum,
                           const QString& texto = {});

// Leaving the commitment field: a commitment of the work group's block
// registered up to the competência, else the warning and nullopt.
inline const QString kMsgEmpenhoLiquidacaoInvalido = QStringLiteral("Número de Empenho inválido ou não localizado!");
std::optional<Empenho> empenhoParaLiquidacao(db::Database& banco, int nemp, const ContextoLiquidacao& c);

// DATA_ENVIO_TCE of the managing unit as dd/mm/aaaa (empty when none),
// read again by the forms when they open.
QString lerDataEnvioTCE(db::Database& banco, const QString& unidade);

// The invoice types offered (cdsTBTipoNF): those of Paraíba in Paraíba,
// those of Rio Grande do Norte in every other state, by description; each
// shown as ROTULO, "02 - NOTA FISCAL ELETRÔNICA (NF-e)".
void abrirTiposNotaFiscal(db::Dataset& tipos, const QString& tituloEstado);

// Sums over every competência of the year database.
// Inside a transaction `t` they read what it sees.
Currency liquidadoEmpenho(db::Database& banco, int nemp, db::Transaction* t = nullptr);
Currency estornadoLiqEmpenho(db::Database& banco, int nemp, db::Transaction* t = nullptr);
Currency anuladoEmpenho(db::Database& banco, int nemp, db::Transaction* t = nullptr);
// Payments minus their reversals.
Currency pagoLiquidoEmpenho(db::Database& banco, int nemp, db::Transaction* t = nullptr);
// Committed − annulled − (liquidated − reversed).
Currency SaldoALiquidar(db::Database& banco, int nemp, db::Transaction* t = nullptr);
// Holds the commitment's row until `t` ends: liquidations, their reversals
// and annulments of one commitment then run one after the other.
void travarEmpenho(db::Database& banco, int nemp, db::Transaction& t);

// Highest parcel of the commitment + 1 (1 for the first).
int proximaParcela(db::Database& banco, int nemp);
// Highest CODIGO of the table + 1 (1 when empty).
int proximoCodigoLiquidacao(db::Database& banco, db::Transaction* t = nullptr);
// Only operators of level 1 may change the proposed parcel.
inline bool parcelaEditavel(int permissao)
{
    return permissao == 1;
}

// A new parcel on the commitment: parcel, balance as value, stamps.
Liquidacao novaLiquidacao(db::Database& banco, const Empenho& e, const ContextoLiquidacao& c);

// Leaving the value field: above the balance it is replaced by the balance
// with the warning; answers whether it was kept.
bool sairValorLiquidacao(Liquidacao& l, const Currency& saldo);

// Leaving the NF-e key (or either invoice-type control): in Paraíba a
// type-2 key whose issuer CNPJ (characters 7-14) is not the commitment
// creditor's is refused with its message and emptied; false then.
bool sairChaveNFe(Liquidacao& l, const Empenho& e, const ContextoLiquidacao& c);

// Does this commitment take a payroll group instead of an invoice?
bool liquidacaoComGrupoFolha(const Empenho& e);

// The checks of "&Gravar" in their order, each showing its message: the
// save rules of TBLIQUIDACAO (the table the month's import holds a row to,
// the state's own by the session's TituloEstado) over the parcel as it
// would be written, read against the commitment `e`, and the balance
// (`saldo`, SaldoALiquidar). The value's, the parcel's and the date's
// refusals, each naming its field, only when nothing else failed. A new
// parcel's date is held to the session's dates as leaving its field holds
// it; the invoice month's warning is not repeated.
bool validarLiquidacao(db::Database& banco, const Liquidacao& l, const Empenho& e, bool inclusao, const Currency& saldo,
                       const ContextoLiquidacao& c);

// Stores the parcel in one transaction. On insert the CODIGO is read and
// the row inserted in the same transaction; a code taken meanwhile by
// another workstation is taken again, and the balance is read again under
// the commitment's lock: a value above it is capped with the field's
// message. Answers false (message shown) when the parcel number already
// exists or the balance no longer covers the value.
bool gravarLiquidacao(db::Database& banco, Liquidacao& l, const Empenho& e, bool inclusao, const ContextoLiquidacao& c);

// The insert of a complete row: CODIGO = highest + 1 read in the inserting
// transaction, taken again when another workstation won it. Database errors
// (a repeated parcel) reach the caller. With `saldoNoMomento` the balance
// to liquidate is read under the commitment's lock into it, and a value
// above it inserts nothing and answers false.
bool inserirLiquidacao(db::Database& banco, Liquidacao& l, Currency* saldoNoMomento = nullptr);

std::optional<Liquidacao> lerLiquidacao(db::Database& banco, int codigo);
// Whether the commitment already has a liquidation (the payroll group pick
// then alters it).
bool empenhoTemLiquidacao(db::Database& banco, int nemp);

// Payments (net) not above what stays liquidated without this parcel.
bool PodeExcluirParcela(db::Database& banco, const Liquidacao& l, db::Transaction* t = nullptr);
// "&Excluir" on a parcel: every refusal with its message, then the
// confirmation; the delete runs in one transaction. Answers whether it went.
bool excluirLiquidacao(db::Database& banco, int codigo, const ContextoLiquidacao& c);

// Who offers the payroll groups: the liquidation form, or the pick that the
// save of a payroll commitment opens for the liquidation it writes at once.
enum class PedidoGruposFolha { Liquidacao, EmpenhoFolha };

// Payroll groups the commitment may take, codes in list order.
// alteracao: the current group stays offered. Inserting, a group already
// used by a parcel of the unit's organs is left out: in the competência by
// the liquidation form's list, in any competência by the payroll
// commitment's pick (a new payroll commitment takes a group nobody uses
// yet); after the registry dialog (aposRegistro) the two swap.
QStringList gruposFolhaDisponiveis(db::Database& banco, const Empenho& e, bool alteracao, const QString& grupoAtual,
                                   const ContextoLiquidacao& c, bool aposRegistro = false,
                                   PedidoGruposFolha pedido = PedidoGruposFolha::Liquidacao);

// The pick's box "Selecionar o código de agrupamento de uma liquidação
// estornada...": the groups of the unit's reversed liquidations.
QStringList gruposFolhaEstornados(db::Database& banco, const ContextoLiquidacao& c);
// CODIGO -> DESCRICAO of the unit's payroll groups.
QHash<QString, QString> descricoesGruposFolha(db::Database& banco, const QString& unidade);
// The pick's searches: codes whose code (or description) contains `texto`;
// each search replaces the other, an empty text shows every code.
QStringList filtrarGruposFolha(const QStringList& codigos, const QHash<QString, QString>& descricoes,
                               const QString& texto, bool porDescricao);

// LiquidarEmpenhoFolha: writes or updates the single liquidation of a saved
// payroll commitment. `escolherGrupo` shows the pick (TFrmSelecionar) with
// the offered codes and the proposed one and answers the chosen code.
using EscolherGrupoFolha = std::function<QString(const QStringList& codigos, const QString& proposto)>;
bool LiquidarEmpenhoFolha(db::Database& banco, const Empenho& e, const EscolherGrupoFolha& escolherGrupo,
                          const ContextoLiquidacao& c);

} // namespace tavrin
