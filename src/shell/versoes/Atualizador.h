#pragma once
// What every schema-upgrade step uses: questions about the current schema
// (so that each change of structure is made only when it is still missing,
// and a step interrupted half-way can run again from its start), the
// reference scripts shipped beside the program, and the closing transaction
// that carries the step's data changes together with its version.
//
// A step has the shape
//   a.adicionarColuna("TBCAIXA", "FT_EXERCICIO", "INTEGER");      // committed at once
//   a.concluir(6, [&](db::Transaction& t) { a.exec(t, kSql...); }); // data + version, all or nothing
// Firebird commits structure changes on their own; data that needs a new
// column runs after it, so the version is written with the data, last.
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace tavrin {

// A step that cannot go on: says what stopped it.
class FalhaPasso : public std::runtime_error {
public:
    explicit FalhaPasso(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};

// The version a step was to write is already there: another workstation ran
// the step meanwhile.
class PassoJaFeito : public std::runtime_error {
public:
    PassoJaFeito() : std::runtime_error("version already written") {}
};

class Atualizador {
public:
    explicit Atualizador(db::Database& banco);

    db::Database& banco() const { return banco_; }
    // Exercise year chosen at login ("AAAA") and the other working values the
    // steps copy into rows.
    const QString& anoExercicio() const { return ano_; }
    bool ano(const char* aaaa) const { return ano_ == QLatin1String(aaaa); }

    // ---- the schema as it is now
    bool tabela(const QString& nome) const;
    bool coluna(const QString& tabela, const QString& coluna) const;
    bool restricao(const QString& nome) const;
    bool indice(const QString& nome) const;
    bool gerador(const QString& nome) const;
    bool gatilho(const QString& nome) const;
    bool naoNula(const QString& tabela, const QString& coluna) const;
    int tamanhoTexto(const QString& tabela, const QString& coluna) const;
    // Columns of a primary key or unique constraint, in order.
    QStringList colunasRestricao(const QString& nome) const;

    // ---- structure, each committed at once and only when still needed
    void ddl(const QString& sql);
    void criarTabela(const QString& nome, const QString& ddlCompleto);
    void soltarTabela(const QString& nome);
    // `corpo` is the whole CREATE [DESCENDING] INDEX statement of index `nome`.
    void criarIndice(const QString& nome, const QString& corpo);
    void soltarIndice(const QString& nome);
    void adicionarColuna(const QString& tabela, const QString& coluna, const QString& tipo);
    void soltarColuna(const QString& tabela, const QString& coluna);
    void renomearColuna(const QString& tabela, const QString& de, const QString& para);
    // ALTER TABLE t ADD CONSTRAINT nome <corpo>, when no constraint has that name.
    void criarRestricao(const QString& tabela, const QString& nome, const QString& corpo);
    void soltarRestricao(const QString& tabela, const QString& nome);
    void definirNaoNula(const QString& tabela, const QString& coluna, bool naoNula);
    // Widens a text column to `tamanho` characters when it is narrower.
    void alargarTexto(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho);
    // Runs a statement whose failure is expected when its work is already
    // done (an object already there or already gone); answers whether it ran.
    bool tolerante(const QString& sql);

    // ---- data
    int exec(db::Transaction& t, const QString& sql, const db::Params& p = {});
    db::Value valor(db::Transaction& t, const QString& sql, const db::Params& p = {});
    // Like exec(), but a failure of the statement alone is ignored (the
    // statement is undone, the transaction goes on).
    bool execTolerante(db::Transaction& t, const QString& sql, const db::Params& p = {});
    // Data changes that must be committed before the structure that follows
    // (emptying a table before a key over a new column, and the like).
    void dados(const std::function<void(db::Transaction&)>& bloco);
    // The last part of a step: the version and its data changes, in one
    // transaction. The version is claimed first, so that a second
    // workstation on the same step waits here and then gives way.
    void concluir(int versao, const std::function<void(db::Transaction&)>& bloco = {});

    // Runs a reference script of the program's folder (one statement per
    // line) inside `t`. A missing file or a failing line stops the step.
    int script(db::Transaction& t, const QString& arquivo);
    QString caminhoScript(const QString& arquivo) const;
    // The text of such a script, for a step that reads its rows itself.
    QString textoScript(const QString& arquivo) const;

private:
    db::Database& banco_;
    QString ano_;
    QString pasta_;
};

} // namespace tavrin
