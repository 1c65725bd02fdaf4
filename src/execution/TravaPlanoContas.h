#pragma once
// The cross-user lock of the journal rebuild: the flag TBNOTAS.PCONTAS_TRAVADO
// ("N" free, "S" taken), which the chart-of-accounts lock of the main window
// shares. Taking it is one update that succeeds only on a free flag, so two
// workstations can never both take it; the holder gives it back when done,
// whatever happened in between. The connection that took it is recorded
// beside it (shell/TravasControle.h): a flag left taken by a run that was
// killed is taken over by the next rebuild, which tells the operator so.
//
//   TravaPlanoContas trava(banco);
//   if (!trava.obtida()) { ...refuse... }
//   ...rebuild...            // released when `trava` goes
#include <QString>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

// True when the flag reads "N", or its holder no longer exists (the test
// mode of TravarPlanoContas).
bool planoContasLivre(db::Database& banco);
// Sets the flag from "N" to "S" in one statement, or takes it over from a
// holder that no longer exists (saying so); false when another connection
// holds it, when the chart is locked, or when another workstation was taking
// it at the same moment.
bool travarPlanoContas(db::Database& banco);
// Gives the flag back ("S" to "N") when this connection holds it.
void liberarPlanoContas(db::Database& banco);

// Every journal rebuild runs its work through here: the flag is taken in one
// conditional update; held by another workstation (or the chart locked),
// `recusa` is shown (error box, caption TAVRIN) and nothing runs (false).
// Otherwise `trabalho` runs holding the flag, which goes back on every path,
// an exception of `trabalho` included (it then reaches the caller).
//
//   if (!executarComPlanoContasTravado(banco, kMsgSemPermissaoLancamentos, [&] { ...rebuild... }))
//       ...refused...
bool executarComPlanoContasTravado(db::Database& banco, const QString& recusa, const std::function<void()>& trabalho);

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
