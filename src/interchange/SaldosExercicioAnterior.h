#pragma once
// The opening balances the open exercise takes from the previous one: bank
// accounts by fonte (on the open exercise's fontes), extra-budget accounts
// per work group, the transfer accounts' monthly movement, and the
// non-current assets and liabilities from the previous journal. Each import runs in one transaction on the open year:
// its deletions and the rows it writes commit together or not at all, so a
// repeated run replaces what the one before wrote.
//
//   auto pares = ...the relation form...;
//   auto conversor = perguntarConversor(atual);
//   if (conversor) importarSaldosBancarios(anterior, atual, pares, *conversor, DadosImportacao::atual());
#include "core/Currency.h"
#include "interchange/RelacionamentoContas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// What the imports read from the working context.
struct DadosImportacao {
    QString competencia;  // "MMAAAA"
    QString anoExercicio; // "AAAA"
    QString cpfOperador;
    QString nomeOperador;
    QString cnpjEntidade;
    QString versaoFonte;
    QDate hoje;
    // Runs after each row an import writes (tests inject a failure here).
    std::function<void(int linha)> aposLinha;
    // The gauge of the imports that show one: the steps done, of how many.
    std::function<void(int feitas, int total)> progresso;

    QString ano() const { return competencia.mid(2, 4); }
    int anoAnterior() const { return anoExercicio.toInt() - 1; }
    static DadosImportacao atual();
};

// "Banco de dados de " + year + " não localizado!"
QString mensagemAnoAnteriorNaoLocalizado(int anoAnterior);

// The PCASP account of the accumulated results of previous exercises: the
// entity's own account of it is the converter the box proposes.
inline const QString kPcaspConversor = QStringLiteral("237110200");

// The converter the box proposes: the first account of the open year's chart
// under kPcaspConversor, "0206" when the chart has none.
QString conversorProposto(db::Database& atual);

// The converter account of the net equity asked once per run, proposing
// conversorProposto(atual); the proposal when the box is left empty or
// cancelled, nullopt when the text is not a whole number (the caller's
// error).
std::optional<int> perguntarConversor(db::Database& atual);

// Why `conversor` cannot take the other side of the opening rows (it is not
// an account of the open year's chart, or its PCASP account is not of the
// net equity, group 23), naming it and, when the chart has no account of
// kPcaspConversor, the one to register; empty when it can. Every import
// that takes a converter refuses with this message before it deletes
// anything.
QString recusaConversor(db::Database& atual, int conversor);

// Balance of a previous-year bank account: its opening rows and its
// movements dated before `corte` (retentions and manual entries left out);
// positive when available, negative when overdrawn; by fonte (TPPAGO of the
// rows, trimmed; empty for rows without one).
std::map<QString, Currency> saldosContaAnoAnterior(db::Database& anterior, int conta, const QDate& corte);

// The fonte a previous-year balance of `fonteAnterior` opens under in the
// exercise `anoExercicio`: converted to the 2022 table when the exercise is
// 2022, unchanged otherwise and when the table does not convert it.
QString fonteDoExercicio(const QString& fonteAnterior, int anoExercicio);

// The imports, each with its messages; true when it committed.
bool importarSaldosBancarios(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                             int conversor, const DadosImportacao& d);
bool importarSaldosExtraorcamentarios(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                                      int conversor, const DadosImportacao& d);
bool importarContasTransferencia(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                                 const DadosImportacao& d);
// The non-current lines are read before anything is deleted; `linhasSql`
// is the previous-year query of balances per PCASP account and managing
// unit (CONTABIL, UND_GESTORA, VL_DEB, VL_CRED). A unit's balances open in
// the work group of its órgão with a group of its own, else of its first
// órgão; a unit with no órgão is left out and named in the last message.
bool importarSaldosNaoCirculante(db::Database& anterior, const QString& linhasSql, db::Database& atual, int conversor,
                                 const DadosImportacao& d);

} // namespace tavrin
