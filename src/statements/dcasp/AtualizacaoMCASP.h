#pragma once
// The annual balance's "Atualizar Informações para Impressão" of the MCASP
// tab: under the journal lock, the managing units chosen, the journal
// rebuilt on request, the trial balances of the previous and the current
// exercise (798/799, 898/899) and the five DCASP statements rebuilt, then the
// failures gathered and "Atualização concluída.". The lock and the wait form
// are given back on every path; a second user is refused and prints the rows
// stored by the last update.
//
//   PassosAtualizacaoMCASP p;
//   p.espera = ...; p.escolherUnidades = ...; p.desmarcar = [&] { CheckBox28->setChecked(false); };
//   AtualizarInformacoesMCASP(banco, competencia, ctx().CpfOperador, p);
#include "core/Competencia.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <QString>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgSemPermissaoRelatorios =
    QStringLiteral("Neste momento você não tem permissão para atualizar os relatórios, pois existe outro usuário "
                   "realizando essa atualização. Tente outra vez mais tarde...");
inline const QString kMsgAtualizacaoConcluida = QStringLiteral("Atualização concluída.");
// The units chosen have no journal line up to the competência, nor in the
// previous exercise (the journal never generated, or nothing posted): the
// statements are not written, and their prints show the page without movement.
inline const QString kMsgDemonstracoesSemLancamentos =
    QStringLiteral("Não há movimento para as demonstrações de %1 até %2: o Diário Contábil não tem lançamentos "
                   "dessas unidades. Responda S em \"Deseja Atualizar os Lançamento Contábeis?\" para gerá-los.");
// The same after the journal was rebuilt on "S": it holds nothing of the
// units up to the competência (asking again would change nothing).
inline const QString kMsgDemonstracoesSemLancamentosGerados =
    QStringLiteral("Não há movimento para as demonstrações de %1 até %2: o Diário Contábil foi gerado agora e não "
                   "tem lançamentos dessas unidades até %2.");
// ... and after a rebuild that failed, whose failures are shown above it.
inline const QString kMsgDemonstracoesGeracaoFalhou =
    QStringLiteral("Não há movimento para as demonstrações de %1 até %2: a geração dos Lançamentos Contábeis "
                   "falhou (os erros estão acima), e o Diário Contábil, que ficou como estava, não tem lançamentos "
                   "dessas unidades até %2.");

struct PassosAtualizacaoMCASP {
    // Shows (true) or removes (false) the wait form.
    std::function<void(bool)> espera;
    // The managing-unit dialog: its SQL list, nullopt when nothing was chosen.
    std::function<std::optional<QString>()> escolherUnidades;
    // Unticks the option that asked for the update; called on every path.
    std::function<void()> desmarcar;
    GanchoDemonstracao gancho; // tests only
};

enum class SituacaoAtualizacaoMCASP {
    Atualizado, // trial balances and statements rebuilt (some statements may have failed)
    Ocupado,    // another user holds the lock: nothing rebuilt
    Cancelado,  // no managing unit chosen: nothing rebuilt
    Falhou,     // the journal or a trial balance failed: the message was shown, statements untouched
};

SituacaoAtualizacaoMCASP AtualizarInformacoesMCASP(db::Database& banco, const Competencia& competencia,
                                                   const QString& operador, const PassosAtualizacaoMCASP& passos);

} // namespace tavrin
