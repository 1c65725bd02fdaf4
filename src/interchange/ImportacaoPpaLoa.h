#pragma once
// The PPA and the LOA of the open year replaced by those of another work
// unit's database of the same exercise (normally the city hall's): the
// classification rows its LOA uses brought up to date, the PPA revenue
// whole, the LOA revenue of the open unit's managing unit (law values
// 0,00) and the PPA and LOA expense of the órgãos known here. One
// transaction on the open year after its backup ("IMPORT_ORC"): the
// deletions and the copies commit together or not at all.
//
//   ParametrosPpaLoa p{...};
//   const ResultadoPpaLoa r = importarPpaLoaComMensagens(BancoAno(), acesso, escolhida, p);
//   if (r.fecharJanela) close();
#include "execution/ContextoRotinas.h"
#include "shell/Acesso.h"

#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

struct ParametrosPpaLoa {
    ContextoRotinas contexto; // year, managing unit, backup names
    QString servidor;         // ServidorBanco
    int idUnidadeAberta = 0;  // IdUnidadeTrabalho
    FazerBackup backup;       // empty: RealizarBackup
    // Runs after each routine's work inside the transaction (tests inject a
    // failure here): 1 deletion, 2 classification tables, 3 PPA, 4 LOA.
    std::function<void(int rotina)> aposRotina;
    // The gauges of the copies, per row read: 1 the revenue (PPA, then LOA),
    // 2 the expense (PPA, then LOA counted on from the PPA's rows).
    std::function<void(int gauge, int feitas, int total)> progresso;
};

struct ResultadoPpaLoa {
    bool importado = false;
    bool fecharJanela = false; // the source database did not open
    QString caminho;           // the source database tried (lbCaminho)
};

// The unit list of the exercise for the operator ("Importa da Prefeitura:").
QList<ItemUnidade> unidadesPpaLoa(ModuloAcesso& acesso, const ContextoRotinas& c, const QString& cpfOperador);

// "&Importar" with its messages; `escolhida` is the chosen list item.
ResultadoPpaLoa importarPpaLoaComMensagens(db::Database& atual, ModuloAcesso& acesso,
                                           const std::optional<ItemUnidade>& escolhida, const ParametrosPpaLoa& p);

// The copies themselves from `origem` into `atual`, in `t`; the text of
// the routine's error message when one fails.
void importarPpaLoa(db::Database& origem, db::Database& atual, db::Transaction& t, const QString& ano,
                    const QString& unidadeGestora, const std::function<void(int)>& aposRotina = {},
                    const std::function<void(int gauge, int feitas, int total)>& progresso = {});

} // namespace tavrin
