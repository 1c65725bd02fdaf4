#pragma once
// The GED file set of one managing unit for one competência: the 27 files
// of arquivosGed(), named unit + MMAAAA + file name, in their fixed order.
// The set is written as one (ConjuntoArquivos): a run that fails leaves the
// previous run's files as they were, never a set of two runs; the run after
// one killed while its files took their names says so.
//
//   GeradorGed g(banco);
//   const QStringList escritos = g.gerar(opcoes, progresso);  // FalhaArquivo / db error: nothing replaced
#include "core/Competencia.h"
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgGedGerado = QStringLiteral("Arquivo(s) gerado(s) com sucesso!");
inline const QString kMsgGedArquivosVazios = QStringLiteral("Sem registros na competência (arquivo vazio): %1");

struct OpcoesGed {
    Competencia competencia{1, 2000};
    QString undGestora;
    QString pasta;
    QString versaoReceita = QStringLiteral("2");
    QString versaoFonte = QStringLiteral("2");
};

// Before each file: its position (1 to 27) and its name.
using ProgressoGed = std::function<void(int arquivo, const QString& nome)>;

class GeradorGed {
public:
    explicit GeradorGed(db::Database& banco);

    // The full name of a file of the set.
    static QString caminho(const OpcoesGed& o, const QString& nome);
    // Writes the set; answers the files in order.
    QStringList gerar(const OpcoesGed& o, const ProgressoGed& progresso = {}) const;
    // The message closing a run that wrote `escritos`: the success, then the
    // names of the files written without a record (a month without
    // movements still has its set, and says which files came out empty).
    static QString mensagemFim(const QStringList& escritos);
    // ConjuntoArquivos::aposPasso of the run's files.
    std::function<void(int passo)> aposTroca;

private:
    db::Database& banco_;
};

} // namespace tavrin
