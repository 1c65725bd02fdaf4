#pragma once
// The appropriation of a commitment being typed: found by reduced code or by
// action, nature and source, checked against the operator's work group,
// copied into the row with the defaults its nature implies, and the checks
// of the value field against the free balance and the managing unit's
// monthly disbursement schedule (TBAUTOR_EMPENHO).
#include "core/Currency.h"
#include "execution/Empenho.h"

#include <QList>
#include <QPair>
#include <functional>

namespace tavrin {

inline const QString kMsgFichaEmpenhoNaoLocalizada = QStringLiteral("Ficha financeira não localizada no Sistema!");
// The refusal of a classification no appropriation of the year has, naming
// it: "...Sistema!\rAção: 2001; Nat. Desp.: 3390300000; Fonte: 002".
QString msgFichaEmpenhoNaoLocalizada(const QString& acao, const QString& ndesp, const QString& fonte);
inline const QString kMsgElemento36 =
    QStringLiteral("Para empenhar no Elemento de Despesa 36, é necessário que o credor seja Pessoa Física.");
inline const QString kMsgMultiplosSo339048 =
    QStringLiteral("Múltiplos empenhos só sera permitido na classificação da despesa 339048.");
inline const QString kMsgGrupoOrgaoDiferente =
    QStringLiteral("O Grupo de Trabalho do Órgão é diferente do Grupo de Trabalho Selecionado.");
// The refusal naming both groups, each as "G - name":
// "...Selecionado.\rÓrgão: 1 - SECRETARIA ...; sessão: 0 - PREFEITURA ...".
QString msgGrupoOrgaoDiferente(const QString& grupoOrgao, const QString& grupoSessao);
// The creditor type on a line of its own, after an empty one.
inline const QString kMsgDespesaPessoal = QStringLiteral("Para Empenhar Despesas de Pessoal, o TIPO DE CREDOR deverá "
                                                         "ser: \r\rFOLHA DE PAGAMENTO. Junto com o CNPJ da Entidade.");
inline const QString kMsgSaldoDotacaoInsuficiente = QStringLiteral("Saldo insuficiente para a Dotação Orçamentária.");
inline const QString kMsgDesejaSuplementar = QStringLiteral("Deseja fazer a Suplementação?");
inline const QString kMsgCronogramaExcedido = QStringLiteral(
    "A soma dos valores empenhados nesta competência excedeu o limite estabelecido pelo Cronograma Mensal de "
    "Desenbolso.");

// What the lookup leaves for the form besides the row.
struct DotacaoEscolhida {
    bool localizada = false;
    Currency saldoFicha;             // SaldoFicha
    bool controleCronograma = false; // ControleCronograma
    Currency limiteCronograma;       // LimiteCronograma
    QString textoOrgao, textoDotacao;
    bool competenciaReferencia = false; // the reference competência is enabled
    bool dividaConsolidada = false;     // the consolidated-debt list is enabled
    bool focoDetalheFonte = false;      // the source detail must be chosen by hand
    QString nomeFornecedor;             // the entity, when it became the creditor
};

enum class BuscaDotacao { PorCodigo = 1, PorClassificacao = 2 };

// LocalizarDotacao. `codigo` is the reduced code (by code only). A refusal
// shows its message and clears the appropriation columns and SUBELEMENTO.
DotacaoEscolhida localizarDotacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, EstadoEmpenho& estado,
                                  BuscaDotacao busca, const QString& codigo = {}, bool multiplos = false);

// The national (STN) sub-elements offered for a nature (characters 1-6 of
// NDESP): those of the nature, else of its first 4, 2 or 1 characters.
// The "Órgão:" text of an organ: its code and description ("02001 - GABINETE").
QString textoOrgaoEmpenho(db::Database& banco, const QString& orgao);
QStringList subelementosStn(db::Database& banco, const QString& natureza);
// The same, each code with its description.
QList<QPair<QString, QString>> subelementosStnDescritos(db::Database& banco, const QString& natureza);
// The sub-elements registered for an element (TBSUBELEMENTO, by
// description), each code with its description: the commitment's list.
QList<QPair<QString, QString>> subelementosDoElemento(db::Database& banco, const QString& elemento);
// May a commitment or a restos a pagar of the element take `subelemento`?
// One rule for both, so a resto takes what its commitment took: three
// digits, and one of the element's registered sub-elements when it has any.
// An element the year's table does not open at all (a nature the user or
// the audit court's table brought) has no list to check against, and any
// three digits stand.
bool subelementoDoElemento(db::Database& banco, const QString& elemento, const QString& subelemento);
// The fuel sub-element ("COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS"): element
// 30's "001". Every element holds a "001" of its own, so the code alone
// says nothing of fuel.
bool subelementoCombustivel(const QString& elemento, const QString& subelemento);
// The sub-element chosen or proposed in the commitment form: the fuel
// sub-element sets "Tipo de Meta" to 5 ("5 - Combustível") unless it is 9
// (COVID-19); another sub-element of element 30 takes a fuel goal back to
// 7 ("7 - Outras").
void escolherSubelementoEmpenho(Empenho& e, const QString& subelemento);

// The schedule check of the value field: true when the value fits the
// month's limit (always when the control is off); otherwise the message.
// `quantidade` is the number of commitments of a multiple commitment.
bool cabeNoCronograma(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e, const DotacaoEscolhida& d,
                      int quantidade = 1);

inline const QString kMsgPrestesExceder100 = QStringLiteral(
    "O valor da soma dos empenhos sem licitação deste fornecedor está prestes a exceder o limite de  R$ 100.000,00");
inline const QString kMsgExcedeu100 =
    QStringLiteral("O valor da soma dos empenhos sem licitação deste fornecedor excedeu o limite de R$ 100.000,00");
inline const QString kMsgPrestesExceder50 = QStringLiteral(
    "O valor da soma dos empenhos sem licitação deste fornecedor está prestes a exceder o limite de  R$ 50.000,00");
inline const QString kMsgExcedeu50 =
    QStringLiteral("O valor da soma dos empenhos sem licitação deste fornecedor excedeu o limite de R$ 50.000,00");

// Leaving the value field: the balance (with the offer of a supplementation
// decree, `suplementar`), the procurement limits, then the schedule.
enum class SaidaValor { Segue, VoltaAoValor, Abandona };
SaidaValor sairValorEmpenho(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, const EstadoEmpenho& estado,
                            DotacaoEscolhida& d, const std::function<void()>& suplementar, int quantidade = 1);

} // namespace tavrin
