#pragma once
// The save rules: what a row of a table must hold before any road stores it.
// A window's save, the month's import and the generator's check all read the
// same rules from here, so a row one road refuses no other road stores.
//
// Each area declares the rules of the tables its windows save
// (regrasCadastros here, treasury's and execution's in their areas); the whole
// table is assembled by tabelaRegrasGravacao() (execution/TabelaRegrasGravacao.h),
// which the import and the generator's check walk. A window calls
// conferirRegras() on its own table with the row it is about to write.
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::db {
class Transaction;
}

namespace tavrin::regras {

// The answers of the lookups a walk over many rows asks again and again,
// kept for the walk: the tables they read do not change while it runs. A
// window's save keeps none.
struct MemoriaRegras {
    std::map<QString, std::optional<std::vector<db::Value>>> linhas;
    std::map<QString, bool> respostas;
};

// Where the row is being saved: the year's database, the exercise, and what
// the road knows of the session (a window) or of the row (the import).
struct ContextoRegra {
    db::Database& banco;
    db::Transaction* transacao = nullptr;
    int ano = 0;           // the exercise
    int mes = 0;           // the competência's month (1-12); 0 when the road has none
    QString grupoTrabalho; // the session's work group; empty: the row's own, when it names one
    // What the road brings along with the row and has not stored yet (the
    // other files of an imported set): the first row of `tabela` it brings
    // whose columns hold the values of `chave` (compared as trimmed texts),
    // null when it brings none. None: only the database.
    std::function<const db::Params*(const QString& tabela, const db::Params& chave)> trazido = {};
    // Every row of `tabela` the road brings whose columns hold the values of
    // `chave` (an empty `chave`: every row of the table), in the road's order:
    // for a rule that sums what the set brings (a contract's commitments, an
    // appropriation's movements). None, or nothing: the road brings none.
    std::function<std::vector<const db::Params*>(const QString& tabela, const db::Params& chave)> trazidos = {};
    MemoriaRegras* memoria = nullptr; // a walk's; none: every lookup asks the database
    // The competência ("MMAAAA") whose stored rows the road deletes before it
    // writes what it brings (the month's import): a stored row of that
    // competência gives way to the one the road brings under its key; any
    // other stored row keeps its place. Empty (a window): what the road
    // brings is the row on screen, and it stands over the stored one.
    QString competenciaSubstituida = {};
};

// The first row `sql` answers with `parametros` (nothing without a row), from
// the context's memory when it holds the same question.
std::optional<std::vector<db::Value>> primeiraLinha(const ContextoRegra& contexto, const QString& sql,
                                                    const db::Params& parametros);
// What `responder` says of the question `chave`, from the context's memory
// when it has answered it before.
bool respostaLembrada(const ContextoRegra& contexto, const QString& chave, const std::function<bool()>& responder);

// Whether a row of `tabela` whose columns hold the values of `chave` is in
// the database (within the context's transaction) or comes with the row.
bool registrado(const ContextoRegra& contexto, const QString& tabela, const db::Params& chave);

// The row of `tabela` whose columns hold the values of `chave`, as its
// columns `colunas` (by those names, null where the row lacks one): the one
// in the database (within the context's transaction), unless the road
// deletes it before writing the one it brings (a row of the context's
// `competenciaSubstituida`), or has none: then the one the road brings. A
// window's road (no `competenciaSubstituida`) gives its row on screen, which
// stands over the stored one. Nothing when neither has it.
// A rule that reads another row (a liquidation's commitment, a payment's
// bank) reads it here, so a row whose commitment comes in the same set is
// judged as one whose commitment was stored before.
std::optional<db::Params> linhaRegistrada(const ContextoRegra& contexto, const QString& tabela, const db::Params& chave,
                                          const QStringList& colunas);

// A row as the road has it: its columns by upper-case name.
class LinhaRegra {
public:
    explicit LinhaRegra(const db::Params& campos) : campos_(campos) {}
    const db::Value* campo(QStringView coluna) const;
    bool tem(QStringView coluna) const;                      // present and not null
    QString texto(QStringView coluna) const;                 // trimmed; empty when absent or null
    std::optional<Currency> valor(QStringView coluna) const; // nothing when absent or null
    QDate data(QStringView coluna) const;                    // invalid when absent or null
    // The value as a user reads it: an amount "-10,00", a date "dd/MM/yyyy",
    // a text as it stands; empty when absent or null.
    QString exibido(QStringView coluna) const;
    const db::Params& campos() const { return campos_; }

private:
    const db::Params& campos_;
};

// A refused row: the rule's name, the column and value it names, and the
// message the window gives.
struct FalhaRegra {
    QString regra;
    QString coluna;
    QString valor;
    QString mensagem;
};

// The failure of a rule on one column: the column, its value as shown, the message.
FalhaRegra falhaColuna(const LinhaRegra& linha, const QString& coluna, const QString& mensagem);

using ConferenciaRegra = std::function<std::optional<FalhaRegra>(const ContextoRegra&, const LinhaRegra&)>;

struct RegraGravacao {
    QString tabela; // "TBDECRETO": the table the row is stored in
    QString nome;   // "decreto.valor-positivo": unique, stable (tests and logs name it)
    ConferenciaRegra conferir;
};

// A row a walk over many refused: its index among them and why.
struct FalhaLinhaRegra {
    std::size_t indice = 0;
    FalhaRegra falha;
};

// The first row of `linhas` (rows of `tabela`) that breaks a rule of
// `regras`, in the rows' order: the walk the import and the generator's
// check run over a table's rows.
std::optional<FalhaLinhaRegra> primeiraFalhaRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                                   const ContextoRegra& contexto,
                                                   const std::vector<db::Params>& linhas);

// The line a road that names no window gives under a refused row: the
// column, its value and the rule's message.
QString textoFalhaRegra(const FalhaRegra& falha);

// The rules of the registries' tables (creditors, bank accounts,
// procurements, participants, amendments, works, assets, reallocations...).
const std::vector<RegraGravacao>& regrasCadastros();

// Every rule of `regras` for `tabela`, in order; the first failure or nothing.
std::optional<FalhaRegra> conferirRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                         const ContextoRegra& contexto, const LinhaRegra& linha);

// Every failure of the rules of `regras` for `tabela`, in the rules' order:
// for a window that lists every error of a row in one message.
std::vector<FalhaRegra> falhasRegras(const std::vector<RegraGravacao>& regras, const QString& tabela,
                                     const ContextoRegra& contexto, const LinhaRegra& linha);

} // namespace tavrin::regras
