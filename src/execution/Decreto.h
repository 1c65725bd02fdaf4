#pragma once
// Decrees of additional credit (tbDecreto): the rules behind TFrmDecreto.
// A decree is a set of lines sharing number, year, date and authorising law;
// each line credits ('S' supplementary, 'E' special, 'X' extraordinary) or
// annuls ('A') one appropriation, and moves the matching credit column of
// tbLOADespesas (VL_SUP, VL_ESP, VL_EXT, VL_ANU) in the same transaction.
//
//   ContextoDecreto c = ContextoDecreto::atual();
//   LinhaDecreto l{...};
//   if (verificarLinhaDecreto(banco, c, l, ModoDecreto::Incluir)) gravarLinhaDecreto(banco, c, l, ModoDecreto::Incluir);
//
// The checks that depend on other saves (free balance, the two legal
// ceilings) are made again inside the writing transaction, after the law's
// row is locked, so two workstations saving under one law are serialised
// and cannot pass a ceiling together.
#include "core/Currency.h"
#include "db/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

inline const QString kCaptionDecreto = QStringLiteral("Cadastro de Decreto");
inline const QString kMsgSaldoInsuficienteDecreto =
    QStringLiteral("Operação não permitida. A Dotação Orçamentária ficará com saldo insuficiente!");
inline const QString kMsgDataForaCompetenciaDecreto = QStringLiteral("Data fora da competência ativa!");
inline const QString kMsgSuplementacaoNaoEncontrada =
    QStringLiteral("A suplementação deste Decreto não foi encontrada no Sistema.");
inline const QString kMsgLeiNaoInformada = QStringLiteral("A Lei que autoriza este decreto não foi informada.");
inline const QString kMsgIncorporacao =
    QStringLiteral("Você não tem permissão para Anular ou Suplementação em uma Unidade Orçamentária de Incorporação.");
inline const QString kMsgTodosCampos = QStringLiteral("Todos os campos devem ser preenchidos!");
inline const QString kMsgOrigemIncorreta =
    QStringLiteral("Valores da Origem do Recursos Finaceiro destribuidos Incorretamente... !");
inline const QString kMsgConfirmarDecreto = QStringLiteral("Confirmar a Gravação do Decreto?");
inline const QString kMsgFichaNaoLocalizada = QStringLiteral("Ficha Financeira não localizada no Sistema!");
inline const QString kMsgDotacaoJaExistente = QStringLiteral(
    "Dotação Orçamentária já existente (O Tipo do Decreto não pode ser ESPECIAL ou EXTRAORDINÁRIO); Ou Grupo de "
    "Trabalho selecionado diferente da Unidade Gestora.");
inline const QString kMsgSuplementarEspecial =
    QStringLiteral("Você está preste a SUPLMENTAR ou ANULAR um CRÉDITO ESPECIAL ou EXTRAORDINÁRIO. Deseja continuar?");
inline const QString kMsgConflitoDecreto = QStringLiteral(
    "Decreto já cadastrado para a AÇÃO, NAT.DESPESA e FONTE informada. Não é permitido operações com a mesma AÇÃO, "
    "NAT. DESPESA e FONTE.");
inline const QString kMsgUnidadeIncluir = QStringLiteral(
    "Unidade Gestora diferente do grupo de trabalho selecionado. Para incluir esse Decreto acesse o Grupo de Trabalho "
    "correpondente!");
inline const QString kMsgUnidadeAlterar = QStringLiteral(
    "Unidade Gestora diferente do grupo de trabalho selecionado. Para alterar esse Decreto acesse o Grupo de Trabalho "
    "correpondente!");
inline const QString kMsgUnidadeExcluir = QStringLiteral(
    "Unidade Gestora diferente do grupo de trabalho selecionado. Para excluir esse Decreto acesse o Grupo de Trabalho "
    "correpondente!");
inline const QString kMsgEnviadoTCEAlterar =
    QStringLiteral("Infomações já encaminhada para o TCE. Não é permitido alteração.");
inline const QString kMsgEnviadoTCEExcluir =
    QStringLiteral("Esse registro não pode ser excluído, pois já foi encaminhado para o TCE.");
inline const QString kMsgConfirmaExclusaoDecreto =
    QStringLiteral("A exclusão deste Decreto acarretará mudandaças no Saldo da Ficha Orçamentária.\rConfirma a Deleção "
                   "deste Decreto?");
inline const QString kMsgNaoFoiPossivelExcluirDecreto = QStringLiteral("Não foi possivel excluir este Decreto!");
inline const QString kMsgNumeroReservado = QStringLiteral("Número do Decreto reservado para outra entidade.");
inline const QString kMsgNumeroDecretoZero = QStringLiteral("O Número do Decreto não pode ser zero.");
// %1: the number as typed.
inline const QString kMsgNumeroDecretoLongo =
    QStringLiteral("O Número do Decreto tem quatro dígitos: %1 não cabe neles.");
// How many digits the number's field takes, more than the four it keeps: a
// longer number typed is told apart instead of being cut to fit.
inline constexpr int kDigitosCampoNumeroDecreto = 12;
inline const QString kMsgDuasLeisOrcamentarias =
    QStringLiteral("Há mais de uma Lei Orçamentária (LOA) cadastrada para o exercício. Corrija o cadastro de Leis "
                   "antes de continuar.");
inline const QString kMsgNivelDecreto = QStringLiteral("Seu nível de acesso não permite esta operação.");

// The working values the decree rules need.
struct ContextoDecreto {
    QString competencia; // MMAAAA
    QString unidade;     // UnidadeGestora
    QString cpfOperador;
    int nivel = 0;      // NivelAcesso
    QDate dataEnvioTCE; // invalid: nothing sent yet
    QDate dataProcessamento;
    QDate hoje = QDate::currentDate();
    QString versaoFonte; // VersaoFonte: the fontes a new line may name
    QString ano() const { return competencia.mid(2, 4); }
    static ContextoDecreto atual();
};

// The decree number as typed into its field, in its four digits: zeros typed
// ahead of a longer number are dropped down to four ("00012" is 0012); a
// shorter number is left as typed (the save asks for four digits). Empty,
// after the message saying why, when the number is zero or does not fit in
// four digits.
std::optional<QString> numeroDecretoDigitado(const QString& texto);

// Level 4 (consultation) may not open the decree and reallocation forms.
bool nivelDecretoPermitido(int nivel);

enum class ModoDecreto { Incluir = 1, Alterar = 2, Excluir = 3 };

// One tbDecreto line (the column spellings).
struct LinhaDecreto {
    QString NUMERO, ANO;
    QDate DATA;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE;
    QChar TIPO = QLatin1Char('S');
    Currency VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC;
    QString LEI;
};
// A line from any row: `valor` answers a column's value by name (a query's field or a dataset's value).
LinhaDecreto linhaDecretoDe(const std::function<db::Value(const QString&)>& valor);

// The credit column of tbLOADespesas a type moves.
QString colunaCredito(QChar tipo);

// The balance rule: B the free balance, V the line's value, P its previous
// value (altering). Equality passes.
bool regraSaldo(ModoDecreto modo, QChar tipo, Currency saldo, Currency valor, Currency anterior = {});

// The laws a decree may cite (tbLeis types 0, 3, 4, 5 and 6) by number,
// both texts trimmed, for the law pick of the decree line.
struct LeiAutorizativa {
    QString numero, descricao;
};
QList<LeiAutorizativa> leisParaDecreto(db::Database& banco);

// The year's budget law (tbLeis type 0): number, value and percentage.
struct LeiOrcamentaria {
    QString numero;
    Currency valor, percentual;
    Currency autorizado() const; // VALOR x PERCENTUAL / 100, four decimals
};
// Nullopt without one; with two, the clear message and nullopt.
std::optional<LeiOrcamentaria> leiOrcamentaria(db::Database& banco, bool avisar = true);

// What the 'S' lines of a law took: sum(VALOR_AD) and sum(VALOR_SF).
struct TotaisLei {
    Currency valorAD, valorSF;
};
TotaisLei totaisLei(db::Database& banco, const QString& lei, db::Transaction* t = nullptr);
Currency superavitDisponivel(db::Database& banco, db::Transaction* t = nullptr); // TBINFOR_REORGF.VL_SUPERAVITI

// The two ceiling messages, for a new total over the limit.
QString msgLimiteAnulacao(Currency autorizado, Currency total);
QString msgLimiteSuperavit(Currency superavit, Currency total);

// A line as saved (nullopt: none with those nine keys).
std::optional<LinhaDecreto> lerLinhaDecreto(db::Database& banco, const QString& numero, const QString& ano,
                                            const LinhaDecreto& chave);

// How a new appropriation opened by an 'E' or 'X' line is classified.
struct TipoFicha {
    QChar OV = QLatin1Char('O'), FS = QLatin1Char('F');
};

// The save of Part "&Gravar": the field checks with their messages, the
// cover test and the questions (the S/A over a special credit, the
// confirmation); true when the line may be written. `anterior` is the saved
// line when altering. The line's law is filled in for an 'A' line.
bool verificarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, LinhaDecreto& linha, ModoDecreto modo,
                           const std::optional<LinhaDecreto>& anterior = {});

// Writes one line in one transaction: locks the law, tests the balance rule
// and the ceilings against what is committed, creates the appropriation of
// an 'E'/'X' line when needed, then the row (or the merge into the equal
// line) and its credit column. Answers the refusal text (nothing written),
// or nullopt when the line was written. `antesDeConfirmar` runs inside the
// transaction after every write (tests inject failures and races there).
std::optional<QString> escreverLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& linha,
                                            ModoDecreto modo, const std::optional<LinhaDecreto>& anterior = {},
                                            TipoFicha ficha = {},
                                            const std::function<void(db::Transaction&)>& antesDeConfirmar = {});

// verificar + escrever, showing a refusal; true when written.
bool gravarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, LinhaDecreto& linha, ModoDecreto modo,
                        const std::optional<LinhaDecreto>& anterior = {}, TipoFicha ficha = {});

// "&Alterar": may the saved line be altered? (unit, date sent to the court)
bool podeAlterarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& linha);

// "&Excluir" of one line: unit, date sent to the court, balance rule, the
// question, then the credit column and the row in one transaction.
bool excluirLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& linha);

// Leaving "Número": false (after the message) for a reserved number.
bool numeroDecretoLivre(db::Database& banco, const QString& numero);

} // namespace tavrin
