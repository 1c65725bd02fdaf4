#pragma once
// The creditor and procurement side of a commitment being typed: the
// history proposed for a chosen creditor, the copy of another commitment's
// history, the creditor's total without procurement, and the contract limit
// of the procurement the creditor won (contract value and amendments
// against what is already committed on it).
#include "core/Currency.h"
#include "execution/Empenho.h"

#include <optional>
#include <vector>

namespace tavrin {

inline const QString kHistoricoPadrao = QStringLiteral("VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ");
inline const QString kMsgEmpenhoNaoLocalizado = QStringLiteral("Empenho não localizado no Sistema.");
inline const QString kCaptionCopiarHistorico = QStringLiteral("Copiar Histórico do Empenho...");
inline const QString kPromptCopiarHistorico = QStringLiteral("Digite o número do Empenho:");

// The history proposed when a creditor is chosen: the newest commitment of
// the work group to that creditor, else the creditor's receipt, else the
// standard text; the first two only with the operator's permission.
struct HistoricoProposto {
    QString historico, complemento;
};
HistoricoProposto historicoProposto(db::Database& banco, const ContextoEmpenho& ctx, const QString& fornecedor);
// Puts a proposal in the row only where the operator wrote nothing: each
// text fills its box when the box is empty or still holds, untouched, the
// proposal of the creditor chosen before (`anterior`, which becomes `h`).
// A history typed before the creditor is chosen stays.
void aplicarHistoricoProposto(Empenho& e, const HistoricoProposto& h, HistoricoProposto& anterior);

// "Copiar &Histórico do Empenho ...": asks the number and copies its
// history into the row. It follows the same permission as the proposal:
// without it nothing is asked and nothing copied. True when copied.
bool copiarHistorico(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e);

// TotalSemLicitacao: the creditor's commitments of the year without a
// procurement number (annulments not deducted).
Currency totalSemLicitacao(db::Database& banco, const QString& fornecedor);

// The contract of the row's procurement for its creditor.
struct ContratoLicitacaoEmpenho {
    Currency valorContrato;  // ValorContratoLicitacao
    Currency totalEmpenhado; // TotalEmpenhadoLicitacao
    QDate vigencia;          // validity: the contract's or the last amendment's date
    Currency saldo() const { return valorContrato - totalEmpenhado; }
};
// nullopt when the creditor is not a winner of the row's procurement.
std::optional<ContratoLicitacaoEmpenho> contratoLicitacao(db::Database& banco, const ContextoEmpenho& ctx,
                                                          const Empenho& e);

// The excess message for the row's value against the contract.
QString mensagemExcessoContrato(const Empenho& e, const QString& nomeFornecedor, const ContratoLicitacaoEmpenho& c);

// The procurement part of the value field, made again by the save: with a
// procurement, a value beyond the contract shows the excess message and
// sets VALOR to 0 (false).
bool valorCabeNaLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e);

// The procurement-number exit: with exactly 9 characters typed, the
// creditor must be among the procurement's winners and the procurement
// homologated by the commitment's date (else the commitment becomes
// "09 - SEM LICITAÇÃO"); a date past the contract's (or last amendment's)
// validity ends the entry unless the element is 92, and one within 45 days
// of it is told; another unit's procurement is warned of.
inline const QString kMsgSemVencedor = QStringLiteral("Licitação sem vencedor, ou fornecedor não faz parte dos "
                                                      "vencedores.\rEste EMPENHO será do tipo: 09 - SEM LICITAÇÃO.!");
inline const QString kMsgAntesHomologacao = QStringLiteral(
    "A data do Empenho é inferior a data de homologação da licitação.\rEste EMPENHO será do tipo: 09 - SEM "
    "LICITAÇÃO.!");
inline const QString kMsgVigenciaContrato =
    QStringLiteral("A Data do Empenho excede a data de vigência do Contrato/Aditivo desta licitaçõa: ");
inline const QString kMsgVigenciaExcedida =
    QStringLiteral("O Sistema encerrará o processo de Cadastro deste Empenho.\r\r") + kMsgVigenciaContrato;
// The save's refusal of a commitment dated past its contract's validity:
// kMsgVigenciaContrato + number + " modalidade: " + kind + ".".
QString msgVigenciaContrato(const QString& numero, const QString& tipo);
inline const QString kMsgOutraUnidadeLicitacao =
    QStringLiteral("Esta Licitação foi cadastrada por outra unidade gestora. ");
inline const QString kMsgEncerraAlteracao =
    QStringLiteral("O Sistema encerrará o processo de Alteração deste Empenho.");
enum class SaidaNumeroLicitacao { SemConferencia, SemLicitacao, Aceita, Encerra };
// `saldo`: "Saldo da Licitação R$" (0 when the commitment has none). An
// alteration (`estado`) that moved the commitment to another creditor ends
// when its value no longer fits what is left of that creditor's contract.
SaidaNumeroLicitacao sairNumeroLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, Currency& saldo,
                                         const EstadoEmpenho* estado = nullptr);

// The creditor chosen: the procurements it won whose contract (or newest
// amendment) is still in force at the processing date are told, and the
// modality is cleared for the operator to choose (true when told). Only the
// legislative unit's own procurements count for it, and only the others'
// for any other unit. Without a processing date every procurement counts.
inline const QString kMsgHaLicitacoesFornecedor =
    QStringLiteral("Há licitação(ões) cadastrada(s) para este FORNECEDOR!\r");
QStringList licitacoesEmVigorDoFornecedor(db::Database& banco, const ContextoEmpenho& ctx, const QString& fornecedor);
bool avisarLicitacoesDoFornecedor(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e);

// The modality chosen: "09" takes the procurement off the row; another one
// takes the operator's managing unit when the row names none.
void sairModalidadeLicitacao(const ContextoEmpenho& ctx, Empenho& e);

// A managing unit whose code begins with "1" is the legislative one.
bool unidadeDaCamara(const QString& unidade);

// One procurement of the number list: homologated by the end of the
// competência's month, of the row's modality and unit, won by its creditor.
struct LicitacaoDoEmpenho {
    QString numero, unidade, descricao;
};
std::vector<LicitacaoDoEmpenho> licitacoesDoEmpenho(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e);

// The procurement's managing unit chosen: the legislative unit uses only
// its own procurements and no other unit uses the legislative's (refused,
// the unit back to the operator's); then the number list is filled, and
// with none the commitment becomes "09 - Sem Licitação".
inline const QString kMsgLicitacaoOutraUnidadeNaCamara =
    QStringLiteral("Não é permitido utilizar as licitações de outra unidade gestora na Câmara Municipal.");
inline const QString kMsgLicitacaoDaCamaraNaUnidade =
    QStringLiteral("Não é permitido utilizar as licitações Câmara Municipal nesta unidade gestora.");
inline const QString kMsgSemLicitacaoParaFornecedor =
    QStringLiteral("Não há licitação para este fornecedor, nesta modalidade, nesta unidade gestora.");
enum class SaidaUnidadeLicitacao { Recusada, SemLicitacao, ComLicitacoes };
SaidaUnidadeLicitacao sairUnidadeLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e,
                                           std::vector<LicitacaoDoEmpenho>& lista);

// The works list left on a work: what is committed for it (less the
// reversals) against its budgeted value less what earlier years committed.
// A warning when this commitment passes it; the save still may go on.
inline const QString kMsgObraExcedeOrcado = QStringLiteral(
    "A soma dos valores empenhados para esta obra, excedeu o saldo do valor orçado da obra.\rSaldo do Valor Orçado "
    "R$ ");
// False when the warning was shown.
bool obraCabeNoOrcado(db::Database& banco, const Empenho& e);

} // namespace tavrin
