#pragma once
// Change of work unit (mode 1), competência (mode 2) and exercise year
// (mode 3) during a run. The change window calls these; the main window
// then reloads the work group and refreshes its labels.
#include "shell/Acesso.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

struct PeriodosFiscais;

inline const QString kMsgUnidadeTrocada = QStringLiteral("Unidade de trabalho trocada com sucesso!");
inline const QString kMsgErroIrrecuperavel =
    QStringLiteral("O Sistema encontro um erro e não consegui recuperar-se.\r\rO Sistema será encerrado.");

class MudancaEntidade {
public:
    // Mode 1 (entity) or 3 (year). `espera` shows or hides the wait form
    // around the schema steps.
    MudancaEntidade(ModuloAcesso& acesso, int modo);

    // Opening of the window: mode 3 asks the new year; both list the units
    // enabled for the year and the operator. False when the access database
    // could not be reached.
    bool iniciar();
    const QList<ItemUnidade>& unidades() const { return unidades_; }

    // "Definir Entidade" with the unit chosen in the list, by its ID
    // (nullopt: nothing chosen). True when the new unit is open (the window
    // closes).
    bool definirEntidade(std::optional<int> id);
    // "Cancelar": the year asked in mode 3 goes back.
    void cancelar();
    // Closing: when no unit was opened, the current one is opened again.
    // False when that fails (the program must end; the message was shown).
    bool fechar();

    bool entidadeTrocada() const { return trocada_; }
    std::function<void(bool)> espera;

private:
    ModuloAcesso& acesso_;
    int modo_;
    bool trocada_ = false;
    QString anoAntes_;
    QString linhaAntes_;
    QList<ItemUnidade> unidades_;
};

// "Definir Competência" with the MM and AAAA typed in the window. True when
// the competência was stored (the window closes).
bool DefinirCompetencia(db::Database& banco, const QString& mm, const QString& aaaa);

// Writes the years and report periods into the fiscal-report parameter row
// (every row of TBINFOR_REORGF, which holds one), inside `t`. Answers the
// rows written: 0 when the table is empty.
int GravarPeriodosFiscais(db::Database& banco, const PeriodosFiscais& p, db::Transaction& t);

} // namespace tavrin
