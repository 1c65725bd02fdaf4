#pragma once
// The entity's chart of treasury and control accounts (tbPContas): a new
// account's reduced code, the checks of a save, the save itself with the
// account's fontes (tbTPPago) and the revenue code it collects, and the
// delete with the account's side rows. Each save and each delete is one
// transaction: a refusal at any step leaves the chart as it was.
//
//   GravacaoConta g{ModoConta::Inclusao, novaConta(banco), {"001", "002"}};
//   g.conta.DESCRICAO = "BANCO DO BRASIL";  ...
//   if (gravarConta(banco, g)) use(g.conta.CODIGO);
#include "core/Mensagens.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QDate>
#include <QString>
#include <QPair>
#include <QStringList>
#include <optional>

namespace tavrin {

inline const QString kCaptionPlanoContas = QStringLiteral("Cadastro do Plano de Contas (Padrão PCASP)");
inline const QString kMsgCorrijaInformacoes = QStringLiteral("Corrija as seguintes informações: \r");
inline const QString kMsgOutroCodigoReceita = QStringLiteral("Informe outro Código para a Receita.");
inline const QString kMsgContaBancariaRepetidaInclusao = QStringLiteral(
    "Número da Conta Bancária e seu respectivo tipo já cadastrado no Sistema para esta Unidade Gestora.!");
inline const QString kMsgContaBancariaRepetidaAlteracao = QStringLiteral(
    "Número da Conta Bancária e seu respectivo tipo já cadastrado no Sistema para esta Unidade Gestora!");
inline const QString kMsgInformeTipoContaBancaria = QStringLiteral("Informe o TIPO DA CONTA BANCÁRIA.");
inline const QString kMsgInformeGrupoConta = QStringLiteral("Informe o GRUPO DA CONTA.");
inline const QString kMsgInformeDescricao = QStringLiteral("Informe a DESCRIÇÂO da Conta.");
inline const QString kMsgSelecioneContaPcasp = QStringLiteral("Selecione a CONTA CONTÁBIL PCASP.");
inline const QString kMsgSelecioneGrupoPcasp = QStringLiteral("Selecione o GRUPO DA CONTA CONTÁBIL PCASP.");
// The three lengths are named: a shorter code typed is refused, and the
// operator must know what to fill it to.
inline const QString kMsgZerosAEsquerda =
    QStringLiteral("Para Conta Bancária os campos BANCO, AGÊNCIA e CONTA são obrigatórios (com \"ZERO A ESQUERDA\"): "
                   "BANCO com 3, AGÊNCIA com 6 e CONTA com 12 caracteres.");
inline const QString kMsgInformeTipoContaCorrente = QStringLiteral("Informe o Tipo de Conta Corrente.");
inline const QString kMsgInformeFontes = QStringLiteral("Para Conta Bancária informe a(s) FONTE DE RECURSOS.");
inline const QString kMsgInformeCodigoReceita = QStringLiteral("Para Conta de Receita informe o CÓDIGO DA RECEITA.");
inline const QString kMsgInformeCodigosExtra =
    QStringLiteral("Informe o Código da Receita e Despesa Extraorçamentária (TCE).");
inline const QString kMsgInformeAnoRP = QStringLiteral("Informe o ANO da Conta de RESTOS A PAGAR.");
inline const QString kMsgConfirmarGravacaoConta = QStringLiteral("Confirmar a Gravação desta Conta Contábil?");
inline const QString kMsgConversorCadastrado = QStringLiteral("Conversor já cadastrado no Plano de Contas");
inline const QString kMsgConfirmaExclusaoConta = QStringLiteral("Confirma a exclusão desta Conta Contábil ?");
inline const QString kMsgContaComReferenciaFinanceiro =
    QStringLiteral("Não foi possível excluir esta Conta, pois existe referência para ela no Financeiro.");
inline const QString kMsgContaComReferencia =
    QStringLiteral("Não foi possível excluir esta Conta, pois existe referência para ela.");
inline const QString kMsgInformeContaContabil = QStringLiteral("Informe a Conta Contábil.");
inline const QString kMsgExtraDiferenteDeZero =
    QStringLiteral("Para CONTA EXTRA esta opção tem que ser diferente de \"0\" zero. ");
inline const QString kMsgSoInstitutoPrevidencia =
    QStringLiteral("Preenche apenas se esta entidade for um Instituto de Previdência Propria");

// Account types (TIPOCONTA) as the radio group offers them.
inline const QStringList kTiposConta = {QStringLiteral("1 - Bancária"),
                                        QStringLiteral("2 - Receita"),
                                        QStringLiteral("3 - Despesa"),
                                        QStringLiteral("4 - Retificadora de Receita"),
                                        QStringLiteral("5 - Receita Extra-Orçamentária"),
                                        QStringLiteral("6 - Despesa Extra-Orçamentária"),
                                        QStringLiteral("7 - Interferencial")};

enum class ModoConta { Inclusao = 1, Alteracao = 2 };

// One tbPContas row as the form edits it (fields spelt as the columns).
// The balance columns are written by the monthly aggregation only.
struct ContaPlano {
    int CODIGO = 0;
    QString CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO;
    QString TIPOCONTA = QStringLiteral("1");
    std::optional<int> TIPO_CC;
    QString BANCO, AGENCIA, CONTA;
    std::optional<int> GRUPO_CONTA;
    QString CONVENIO, NREC, FUNCAO;
    int EXTRAORC = 0;
    QString ANO_RP, SAGRESREC, SAGRESDESP, UG_SAGRES;
    int TRANSFERENCIA = 0;
    QString RETENCAO = QStringLiteral("0");
    std::optional<int> TIPO_RETENCAO;
    int TPESPECIAL = 0;
    QString NS = QStringLiteral("0"), CA = QStringLiteral("1"), ACEITALAN = QStringLiteral("S");
    QString RPEXERCICIO = QStringLiteral("N"), COVID = QStringLiteral("0"), CODCONTARPPS;
    std::optional<int> COD_EXERCANT;
    QDate DATACAD;
};

struct GravacaoConta {
    ModoConta modo = ModoConta::Inclusao;
    ContaPlano conta;
    QStringList fontesUsadas;         // fonte codes of "Fontes Ultilizadas"
    std::optional<QString> conversor; // the typed converter when the user controls the sequence
};

// A new account with the defaults of "Incluir" (the session's date, moved
// into the exercise when the machine's day lies outside it: see
// dataCadastroSessao; the first code of the old chart in CODCONTA).
ContaPlano novaConta(db::Database& banco);
// The group proposed for `c` (core/GrupoPcasp.h): the power of the work
// group that holds it (a bank account's own, or else `grupoSessao`, the
// session's), the legislature's when an organ of that work group is
// (PODER '1'), then the account's kind. Empty when the year lacks that group.
QString grupoPcaspProposto(db::Database& banco, const ContaPlano& c, int grupoSessao);
// Puts the proposal into c.GRUPOPCASP while the group is empty or still the
// one proposed before (`proposto`), so a group the user chose stays; keeps
// the new proposal in `proposto`.
void proporGrupoPcasp(db::Database& banco, ContaPlano& c, QString& proposto, int grupoSessao);
// The row of `codigo`; nullopt when there is none.
std::optional<ContaPlano> lerConta(db::Database& banco, int codigo);
// The fonte codes the account has in tbTPPago (active or not), in code order.
QStringList fontesDaConta(db::Database& banco, int codigo);

// Active fontes of the fonte version in use (code, description), the code
// '--' among them only when asked.
QList<QPair<QString, QString>> fontesAtivas(db::Database& banco, bool comTracos);

// The smallest positive code not in use.
int proximoCodigoConta(db::Database& banco, db::Transaction* t = nullptr);

// Upper case, letters and digits only (bank, agency and account number).
QString limparCodigoBancario(const QString& texto);

// The texts of every failed check of a save (the revenue-code question is
// asked by gravarConta before these), in the order the message lists them.
QStringList verificarConta(db::Database& banco, const GravacaoConta& g);

// The date typed in "Data de cadastro" (dd/mm/aaaa); nullopt when it is no
// date (the caller refuses the save with msgDataCadastroInvalida: the
// registration date is never replaced silently).
std::optional<QDate> lerDataCadastroConta(const QString& texto);
QString msgDataCadastroInvalida(const QString& texto);

// The whole save: checks (one warning listing all), confirmation, code,
// the row, the revenue code of a revenue account and the fontes. True when
// written; the account's CODIGO is set then.
bool gravarConta(db::Database& banco, GravacaoConta& g);

// Asks, checks the treasury references and deletes the account with its
// side rows, all or nothing. True when deleted.
bool excluirConta(db::Database& banco, int codigo);

// What the maintenance tabs let the user change once the type rules ran.
struct CamposConta {
    bool bancaria = false; // bank, agency, account number, kind of bank account
    bool fontes = false;   // the two fonte lists and their buttons
    bool extraorc = true, rpExercicio = true, retencao = true, transferencia = true;
    bool receita = true, codigosExtra = true, convenio = false, grupoConta = true, anoRP = false;
};
// The type rules, run when the type changes and by "Incluir"/"Alterar":
// they set the type's values (the defaults only on a new account) and move
// the used fontes back to the available list when the type takes none.
CamposConta aplicarTipoConta(ContaPlano& c, bool nova, QStringList& fontesUsadas);
// A type-5 or type-6 account cannot be "Não é Extraorçamentária": option 1
// is taken instead, with the message. False when it was refused.
bool aceitarExtraOrcamentaria(ContaPlano& c, int extraorc);

// The list of the chart.
enum class OrdemContas { CodigoReduzido, CodigoContabil, Descricao, NumeroConta };
enum class SelecaoContas { Todas, Bancarias, ExtraOrcamentarias, Receita, Transferencia, RestosAPagar };
QString sqlListaContas(OrdemContas ordem);
QString sqlListaContas(SelecaoContas selecao);
// The chart grid's column titles: the captions the account's fields carry
// in its window, for the columns of TBPCONTAS the dataset holds.
void rotularColunasPlano(db::Dataset& contas);
// Searches by any part of the description and by the start of the account
// number (parameter :texto).
extern const QString kSqlContasPorDescricao;
extern const QString kSqlContasPorNumero;
// The window's pick lists: the PCASP posting accounts and the PCASP groups,
// by code.
extern const QString kSqlContasPcaspEscrituracao;
extern const QString kSqlGruposPcaspLista;
db::Params parametrosBusca(const QString& texto);

} // namespace tavrin
