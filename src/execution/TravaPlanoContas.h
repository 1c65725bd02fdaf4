#pragma once
// The cross-user lock of the journal rebuild: the flag TBNOTAS.PCONTAS_TRAVADO
// ("N" free, "S" taken), which the chart-of-accounts lock of the main window
// shares. Taking it is one update that succeeds only on a free flag, so two
// workstations can never both take it; the holder gives it back when done,
// whatever happened in between.
//
//   TravaPlanoContas trava(banco);
//   if (!trava.obtida()) { ...refuse... }
//   ...rebuild...            // released when `trava` goes
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

// True when the flag reads "N" (the test mode of TravarPlanoContas).
bool planoContasLivre(db::Database& banco);
// Sets the flag from "N" to "S" in one statement; false when it was not
// free or another workstation was taking it at the same moment.
bool travarPlanoContas(db::Database& banco);
// Gives the flag back ("S" to "N").
void liberarPlanoContas(db::Database& banco);

class TravaPlanoContas {
public:
    explicit TravaPlanoContas(db::Database& banco);
    ~TravaPlanoContas();
    TravaPlanoContas(const TravaPlanoContas&) = delete;
    TravaPlanoContas& operator=(const TravaPlanoContas&) = delete;

    bool obtida() const { return obtida_; }

private:
    db::Database& banco_;
    bool obtida_ = false;
};

} // namespace tavrin
