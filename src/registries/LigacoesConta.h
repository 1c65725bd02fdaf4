#pragma once
// The side records of a chart account: the revenue accounts the year's
// budget still lacks (made before revenues are linked to a bank account),
// the revenues a bank account collects (tbReceitaConta), the managing units
// a retention account serves (tbRetencao_UG) and the fontes of a bank
// account switched on and off (tbTPPago.ATIVA).
#include "core/Mensagens.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tavrin {

inline const QString kMsgRelacionamentoSoBancaria =
    QStringLiteral("O relacionamento só é permitido para contas bancárias.");
inline const QString kMsgRelacionamentoSoRetencao =
    QStringLiteral("Este relacionamento só pode ser realizado em contas de RETENÇÃO!");
inline const QString kMsgRetencaoSemUG =
    QStringLiteral("Esta RETENÇÃO não estará disponível. Pois não tem relacionamento com Unidade Gestora!");
inline const QString kMsgAtivacaoSoBancaria =
    QStringLiteral("A ativação/desativação de fontes só é permitido para contas bancárias.");
inline const QString kMsgAlteracaoConcluida = QStringLiteral("Alteração concluída.");
inline const QString kMsgInformeReceitaRelacionamento = QStringLiteral("Informe a RECEITA para relacionamento.");
inline const QString kMsgConfirmaRelacionamento = QStringLiteral("Confirma o relacionamento desta RECEITA ?");
inline const QString kMsgErroRelacionamento = QStringLiteral("Erro ao tentar gravar o relacionamento.");
inline const QString kMsgRelacionamentoComLancamento =
    QStringLiteral("Não foi possivel excluir o relacionamento desta receita com a conta. Pois existe lançamento desta "
                   "receita nesta conta.");

// Lookups of the chart form: the audit court's extra-budget codes of one
// kind (:tipo, 1 revenue, 2 expense) and the PCASP groups, all or those
// whose code or description begins with :texto.
extern const QString kSqlCodigosExtra;

// "Incluir Código" of the extra-budget look-up: a code of the audit court's
// table the year lacks (the year ships only 10000016 "Depósitos"), typed by
// the operator: eight digits and a description of up to 70 characters.
inline const QString kCaptionIncluirCodigoExtra = QStringLiteral("Incluir Código Extra-Orçamentário");
inline const QString kPromptCodigoExtra = QStringLiteral("Código do SAGRES-PB (8 dígitos):");
inline const QString kPromptDescricaoExtra = QStringLiteral("Descrição (até 70 caracteres):");
inline const QString kMsgCodigoExtraInvalido = QStringLiteral("O código deve ter 8 dígitos.");
inline const QString kMsgDescricaoExtraInvalida =
    QStringLiteral("Informe a descrição do código, com até 70 caracteres.");
inline const QString kMsgCodigoExtraCadastrado = QStringLiteral("Código já cadastrado: %1 - %2");
// Why the code cannot be added ("" when it can); it is added in one statement.
QString recusaCodigoExtra(db::Database& banco, int tipo, const QString& codigo, const QString& descricao);
// Adds the code; true when it was (otherwise the refusal was shown).
bool incluirCodigoExtra(db::Database& banco, int tipo, const QString& codigo, const QString& descricao);
extern const QString kSqlGruposPCASP;
extern const QString kSqlGruposPorCodigo;
extern const QString kSqlGruposPorDescricao;

// Creates a revenue account (type 2) for every revenue code of the year's
// LOA that has none, each with the smallest free code; answers how many.
int CriarContasReceitaLOA(db::Database& banco);

// A revenue the bank account may collect: code, description and the
// managing unit that forecasts it.
struct ReceitaOferecida {
    QString codigo, descricao, undGestora;
};
// Revenues with a revenue account, forecast in the year by a unit of the
// account's work group and not yet linked to the account.
QList<ReceitaOferecida> receitasOferecidas(db::Database& banco, int conta, int grupoConta);
// Links a revenue to the account (after the confirmation). True when written.
bool relacionarReceita(db::Database& banco, int conta, const ReceitaOferecida& receita);
// Asks and removes a link; a link with movements is refused.
bool excluirRelacionamentoReceita(db::Database& banco, int conta, const QString& receita, const QString& ano,
                                  const QString& undGestora);

// The managing units the retention account serves, replaced by `unidades`
// (codes); with none every row goes and the account is announced as
// unavailable.
void gravarRetencaoUG(db::Database& banco, int conta, const QStringList& unidades);
QStringList unidadesDaRetencao(db::Database& banco, int conta);
// Every managing unit of the entity as "UND_GESTORA - RAZSOC".
QStringList unidadesGestoras(db::Database& banco);
// The revenues linked to the account (columns of tbReceitaConta).
extern const QString kSqlReceitasDaConta;
// The account's revenues under their headings: "Conv. Conta", the revenue
// code laid out 9.9.9.9.99.9.9.99, the year and the managing unit; again
// after every reopening.
void rotularReceitasDaConta(db::Dataset& receitas);

inline const QString kPromptSenhaFontes =
    QStringLiteral("Informe a SENHA para acessar esta opção (Consulte o CONTADOR): ");
inline const QString kMsgSenhaFontesInvalida = QStringLiteral(
    "Senha inválida. Você não possui permissão para acessar esta competência.\r\rEntre em contato com o seu Contador.");

// The lock of "Desabilitar Fontes": a two-digit code of the day, compared
// with the first two characters typed. Setting "Seguranca/SenhaFontes"
// holds a fixed code instead; without it the code is the day of the month
// (two digits). Never shown nor logged.
bool confereSenhaFontes(const QString& digitado, const QDate& hoje);
// Asks for the code (bank accounts only); true when the fonte window may open.
bool liberarFontes(const QString& tipoConta, const QDate& hoje);

// The fontes of the account for the switch window: code, label (code and
// description among the active fontes of the version; the code alone when
// it is not one of them) and whether it is active.
struct FonteConta {
    QString codigo, rotulo;
    bool ativa = false;
};
QList<FonteConta> fontesParaAtivacao(db::Database& banco, int conta);

// Sets ATIVA 'N' on the `inativas` fontes of the account and 'S' on the
// `ativas` ones, in one transaction, and says it is done.
void gravarAtivacaoFontes(db::Database& banco, int conta, const QStringList& inativas, const QStringList& ativas);

} // namespace tavrin
