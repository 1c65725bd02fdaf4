#pragma once
// The reconciliation items of the bank accounts (TBCONCILIACAO): the
// register's checks and save, the type-1 marker items, the carry-over of
// pending items from the previous competência, and the list query.
//
// CODIGO is the highest of the table plus one, taken in the writing
// transaction under the lock of the control row (TBNOTAS), so two
// workstations saving at once get two codes. Everything a command writes is
// written in one transaction.
#include "core/Currency.h"
#include "core/Mensagens.h"
#include "db/Dataset.h"
#include "treasury/RegrasConciliacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// The working values the reconciliation reads.
struct ContextoConciliacao {
    QString competencia; // "MMAAAA"
    int grupoTrabalho = 0;
    QString operador; // CpfOperador
    QDate hoje;
};

// One item; field names mirror the columns.
struct ItemConciliacao {
    int CODIGO = 0;
    int PCONTAS = 0;
    QString CHEQUE, DOCUMENTO;
    QString TIPO = QStringLiteral("5");
    QString DESCRICAO;
    QDate DTCONCILIACAO, DTDOCUMENTO;
    Currency VALOR;
    QString MMAA;
    int CODIGO_ORIGEM = 0; // a carried copy: the item it was copied from
};

// A save refused by the register's checks; the messages to show, in order,
// and the column of the first field at fault in the entry's order (PCONTAS,
// CHEQUE, DOCUMENTO, DTCONCILIACAO, DTDOCUMENTO, DESCRICAO), for the window
// to name and focus.
class RecusaConciliacao : public std::runtime_error {
public:
    explicit RecusaConciliacao(const QStringList& mensagens, const QString& campo = {})
        : std::runtime_error(mensagens.join(u'\n').toStdString()), mensagens_(mensagens), campo_(campo)
    {}
    const QStringList& mensagens() const { return mensagens_; }
    const QString& campo() const { return campo_; }

private:
    QStringList mensagens_;
    QString campo_;
};

extern const QString kMsgConciliacaoOutraCompetencia;
extern const QString kMsgFalhaExclusaoConciliacao;
extern const QString kMsgMarcadoresIncluidos;
extern const QString kMsgMarcadoresExcluidos;

// Captions of the item types "1".."5": the form's and the prints' ("01 - ...").
QString legendaTipoConciliacao(const QString& tipo);
QString legendaTipoImpressao(const QString& tipo);
// Sign with which an item enters the reconciled total: types 2 and 3 subtract.
Currency valorConciliado(const QString& tipo, Currency valor);

// Last day of the competência's month, by the calendar.
QDate ultimoDiaCompetencia(const QString& competencia);
// "MMAAAA" of the month before ("122020" before "012021").
QString competenciaAnterior(const QString& competencia);

// ---- the register's field checks (empty text: passes)

// "Data Conciliação*": typed text dd/mm/aaaa inside the competência.
QString checarDataConciliacao(const QString& texto, const QString& competencia);
// "Data Documento*": not after the competência.
QString checarDataDocumento(const QDate& data, const QString& competencia);
// "&Alterar": only items whose document date is in the competência.
QString checarAlteracaoConciliacao(const QDate& dtDocumento, const QString& competencia);

// Next CODIGO under the control-row lock, inside `t`.
int proximoCodigoConciliacao(db::Database& banco, db::Transaction& t);

// Saves a new item (`alterado` 0) or alters item `alterado`; answers its
// CODIGO. `original` holds the cheque and document the item had when its
// alteration began: when both are unchanged the duplicate checks are
// skipped, and an altered item is never its own duplicate. Throws
// RecusaConciliacao with the messages to show.
struct OriginalConciliacao {
    QString cheque, documento;
};
// The item's save rules (the account, the kind, the description, both
// dates, no duplicate cheque or document), before the question: throws
// RecusaConciliacao with each fault of a value, then "Informações
// Inválidas para Gravação!" and the first field at fault (the account, the
// cheque, the document, the dates, the description).
void conferirItemConciliacao(db::Database& banco, const ItemConciliacao& item, const ContextoConciliacao& ctx,
                             int alterado = 0, const OriginalConciliacao& original = {});
int gravarItemConciliacao(db::Database& banco, ItemConciliacao item, const ContextoConciliacao& ctx, int alterado = 0,
                          const OriginalConciliacao& original = {});

// Deletes one item; false when the database refused.
bool excluirItemConciliacao(db::Database& banco, int codigo);

// Type-1 marker items ("SALDO CONFORME EXTRATO", value 0, the month's last
// day, February's always the 28th) for the active bank accounts of every
// work group registered up to the competência that have no item in it (the
// statement's balance is checked for every account, whoever runs it);
// answers how many were written.
int incluirMarcadoresConciliacao(db::Database& banco, const ContextoConciliacao& ctx);
// Deletes the competência's type-1 items of every work group's accounts,
// as they were made.
int excluirMarcadoresConciliacao(db::Database& banco, const ContextoConciliacao& ctx);

// ---- the list

enum class OrdemConciliacao { ContaCheque, ContaChequeDocumento, Cheque };
// The items of the competência (:mmaa) and the work group (:grupo), or of
// every work group (`todosGrupos`, no :grupo: the reload of "Ordenar por..."
// shows the marker items written for every group); with `comBusca`, only
// those whose cheque or document contains :busca (typed text, bound, "like"
// with escaped wildcards: see escaparLike).
QString sqlListaConciliacao(bool comBusca, OrdemConciliacao ordem, bool todosGrupos = false);
// The items' list under the titles of the reconciliation table ("Cód.
// Reduzido CC", "Data Conciliação", "Competência", "Data Cadastro", ...), the
// amount in "#,##0.00"; again after every reopening.
void rotularListaConciliacao(db::Dataset& lista);

// The work group's bank accounts with an account number (only the active
// ones, CA 1, with `soAtivas`), by bank code.
struct ContaConciliacao {
    int codigo = 0;
    QString descricao;
};
std::vector<ContaConciliacao> contasConciliacao(db::Database& banco, int grupoTrabalho, bool soAtivas);
// One account's items (:conta) of a competência (:mmaa).
extern const QString kSqlItensContaConciliacao;

// ---- carry-over from the previous competência

// The previous competência's items of the work group, other than type 1 and
// other than those a copy remembers as its source (CODIGO_ORIGEM).
std::vector<ItemConciliacao> itensParaTransportar(db::Database& banco, const ContextoConciliacao& ctx);
// The line of an offered item: code (8 digits), account (5), cheque or
// document (12, blanks on the left) and value (10), two blanks apart.
QString linhaTransporte(const ItemConciliacao& item);
// The same fields as the list's columns ("Código", "Conta", "Cheque",
// "Valor R$"): the code of eight digits, the account of five, the cheque or
// else the document, the value " #,##0.00".
QStringList colunasTransporte(const ItemConciliacao& item);
inline const QStringList kTitulosTransporte{QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Cheque"),
                                            QStringLiteral("Valor R$")};
// The code a list line holds (its first eight characters).
int codigoDaLinhaTransporte(const QString& linha);

extern const QString kMsgSelecioneTransporte;
extern const QString kMsgIniciarTransporte;
extern const QString kMsgErroTransporte;
extern const QString kMsgTransporteConcluido;
// The end of a carry-over: how many items went into the competência
// ("MMAAAA"); with none, that the chosen items had all been carried already.
QString msgTransporteConcluido(int copiados, const QString& competencia);

// Copies the items `codigos` into the active competência in one
// transaction, each copy remembering its source; an item already carried is
// skipped. `aposItem` (tests) runs after each copy. Answers how many were
// copied.
int transportarItensConciliacao(db::Database& banco, const std::vector<int>& codigos, const ContextoConciliacao& ctx,
                                const std::function<void(int)>& aposItem = {});

} // namespace tavrin
