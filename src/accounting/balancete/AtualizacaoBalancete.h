#pragma once
// The rebuild of the trial balance under the journal lock, as the
// "Financeiro Patrimonial" button of the execution screen and the monthly
// package run it: test the lock and take it, show the wait form, ask
// whether to rebuild the journal (and rebuild it through the accounting
// engine's hook), show the caller's information text, let the user choose
// the managing units, build 898 and 899, give the lock back. The lock and
// the wait form are given back on every path, a failure included (which
// then reaches the caller with the rows of 898 and 899 as they were). A
// refused journal rebuild (the journal kept as it was) never gets the
// caller's information text, which says the values are being updated.
#include "core/Competencia.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}
class TravaPlanoContas;
struct ResultadoAtualizacaoBalancete;

inline const QString kMsgSemPermissaoRelatorio =
    QStringLiteral("Neste momento você não tem permissão para atualizar o relatório, pois existe outro usuário "
                   "realizando essa atualização. Tente outra vez mais tarde...");
inline const QString kMsgValoresAtualizadosPlano =
    QStringLiteral("Os valores dos Lançamentos Contábeis serão atualizados no Plano de Contas.");

struct PassosAtualizacaoBalancete {
    // Shows (true) or removes (false) the wait form.
    std::function<void(bool)> espera;
    // The managing-unit dialog: the codes chosen, as it answers them for an
    // SQL list (" '201001' , '201003' "); nullopt when nothing was chosen.
    std::function<std::optional<QString>()> escolherUnidades;
    // Shown after the journal was rebuilt (empty: nothing); not after a
    // refused rebuild.
    QString mensagemAtualizacao;
    // A refused journal rebuild ends the run there (Recusado): no unit
    // dialog and no balance rebuilt, so the caller prints nothing as if the
    // journal had been written.
    bool pararNaRecusa = false;
    // The log the rebuild's answer goes to as well, one line each (unset:
    // none).
    std::function<void(const QString&)> registrar;
    // The journal rebuild on "S", answering the failures' text (unset: the
    // engine's, up to the working competência).
    std::function<QString()> gerarLancamentos;

    // The annual balance's order and text; the defaults keep the monthly one.
    // The refusal shown while another user holds the lock (empty: the
    // trial balance's own).
    QString mensagemOcupado;
    // The managing units are chosen right after the lock is taken, before
    // the wait form and the journal question.
    bool unidadesAntes = false;
    // The rebuild's failures go to the result's text (each followed by "\r")
    // for the caller to show at the end, instead of being shown at once.
    bool reunirFalhas = false;
    // The previous exercise's balances (798, 799) are rebuilt before the
    // current ones, from the year database beside this one; a previous year
    // that is not there or fails leaves them empty and the run goes on.
    bool exercicioAnterior = false;
    // Runs after 899, still under the lock and the wait form, with the
    // previous year's connection (nullptr when there is none); what it
    // answers is added to the result's text.
    std::function<QString(const TravaPlanoContas&, db::Database* anterior, const ResultadoAtualizacaoBalancete&)>
        sobTrava;
};

enum class SituacaoAtualizacaoBalancete {
    Atualizado, // 898 and 899 rebuilt for the units chosen
    Ocupado,    // the lock is another user's: nothing rebuilt (the refusal was shown)
    Cancelado,  // the unit dialog was left without a choice: nothing rebuilt
    Recusado,   // the journal rebuild was refused (pararNaRecusa): nothing rebuilt
};

struct ResultadoAtualizacaoBalancete {
    SituacaoAtualizacaoBalancete situacao = SituacaoAtualizacaoBalancete::Ocupado;
    QString codigosSelecionados; // the dialog's answer
    QStringList unidades;
    // The failures gathered (reunirFalhas, sobTrava); empty when none.
    QString falhas;
    // The journal rebuild was asked for ("S"), and it failed (the journal
    // kept as it was; its failures are in `falhas` or were shown).
    bool lancamentosGerados = false;
    bool geracaoFalhou = false;
};

ResultadoAtualizacaoBalancete AtualizarBalanceteContabil(db::Database& banco, const Competencia& competencia,
                                                         const QString& operador,
                                                         const PassosAtualizacaoBalancete& passos);

} // namespace tavrin
