#pragma once
// What the imports from the previous exercise's database share: their
// parameters, the previous-year connection with its message, and the old
// two-digit funding sources of 2018 with their three-digit codes.
#include "execution/ContextoRotinas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class TdmAnoAnterior;

namespace db {
class Database;
}

struct ParametrosAnoAnterior {
    ContextoRotinas contexto; // competência, exercise, operator, backup names
    FazerBackup backup;       // empty: RealizarBackup on the year database
    // Runs after each row written to the current year (tests inject a
    // failure here).
    std::function<void(int linha)> aposLinha;
    // The rows of the previous year gone through, of how many; (0, 0) when done.
    std::function<void(int feitas, int total)> progresso;

    static ParametrosAnoAnterior atual() { return {ContextoRotinas::atual(), {}, {}, {}}; }
    int anoAnterior() const { return contexto.anoExercicio.toInt() - 1; }
    void avancar(int feitas, int total) const
    {
        if (progresso)
            progresso(feitas, total);
    }
    void depoisDaLinha(int linha) const
    {
        if (aposLinha)
            aposLinha(linha);
    }
};

// Puts the progress back at (0, 0) when it leaves its scope, whether the
// import ends or fails: the gauge is at 0 when the failure is said.
class ProgressoAoFim {
public:
    explicit ProgressoAoFim(const ParametrosAnoAnterior& p) : p_(p) {}
    ~ProgressoAoFim() { p_.avancar(0, 0); }
    ProgressoAoFim(const ProgressoAoFim&) = delete;
    ProgressoAoFim& operator=(const ProgressoAoFim&) = delete;

private:
    const ParametrosAnoAnterior& p_;
};

// Connects dm to the previous exercise of `atual`; when it does not open,
// warns "Banco de dados de AAAA não localizado!" and answers false.
bool conectarAnoAnteriorComAviso(TdmAnoAnterior& dm, const db::Database& atual, const ParametrosAnoAnterior& p);

// A year's commitments (every column of tbEmpenho) with the sums of their
// annulments VL_ANULADO, liquidations VL_LIQ, liquidation reversals
// VL_ESTLIQ, payments VL_PAGO and payment reversals VL_EST_PAG (0 when
// none), each table summed once; by NEMP.
const QString& sqlEmpenhosComMovimentos();

// The start every import shares: the operator's confirmation of `pergunta`
// (under the warning icon: the import replaces rows of this year),
// the backup marked `marcaBackup` (none when empty) and the previous year's
// database opened in dm; false, with its message, when the import stops.
bool iniciarImportacaoAnoAnterior(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p,
                                  const QString& pergunta, const QString& marcaBackup);

// The text of a failure for the message after the routine's own: the
// database's in the user's words (db/FalhaBanco.h, the registries read
// from `banco` when given), any other as it came.
QString textoFalha(const std::exception& e, db::Database* banco = nullptr);

// The 2018 funding-source change: each new code with its old codes.
struct ConversaoFonte2018 {
    const char* nova;
    std::vector<int> antigas;
};
const std::vector<ConversaoFonte2018>& conversoesFonte2018();
// The new code of an old source read as a number; none when not listed.
std::optional<QString> fonteConvertida2018(int antiga);

} // namespace tavrin
