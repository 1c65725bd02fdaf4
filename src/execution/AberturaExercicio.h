#pragma once
// The year opening of budget execution (HabilitarExecucaoOrcamentaria):
// checks the budget for classifications no longer accepted (offering to
// replace them), makes a backup, turns the proposed budget into the law
// budget, numbers the appropriations, clears what execution fills and
// deletes the movements, reports and journal the year database carried
// over from the year it was copied from.
//
//   AberturaExercicio(BancoAno(), ContextoRotinas::atual()).executar();
//
// Every change after the backup runs in one transaction: the opening
// completes or leaves the database as it was.
#include "execution/ContextoRotinas.h"

#include <QString>
#include <functional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

inline const QString kMsgElemento09 =
    QStringLiteral("Existe dotação orçamentária com o Elemento de Despesa 09 - Salário Família, o mesmo deve ser "
                   "substituido pelo 05 - Outros Benefícios Previdenciários");
inline const QString kPerguntaElemento09 =
    QStringLiteral("Deseja que o Sistema faça a substituição do Elemento de Despesa \"09 - Salário Família\" pelo "
                   "\"05 - Outros Benefícios Previdenciários\"? ");
inline const QString kMsgSubfuncoes =
    QStringLiteral("Existe dotação orçamentária com Subfunção igual a: 601, 602, 603 ou 604. Estas devem ser "
                   "alteradas pelas Subfunções 608 ou 609.");
inline const QString kPerguntaSubfuncoes = QStringLiteral("Deseja que o Sistema faça as substituições? ");
inline const QString kMsgReceitaSemFonte =
    QStringLiteral("Existe receita orçamentária sem a fonte de recurso. Estas devem relacionada com a fonte desejada.");
inline const QString kMsgFacaAlteracoes =
    QStringLiteral("Faça as devidas alterações na previsão orçamentária para que o Sistema possa realizar a "
                   "Abertura do Exercício.");
inline const QString kPerguntaProsseguir = QStringLiteral("Tem certeza que deseja prosseguir ?");
inline const QString kPerguntaLancamentosAbertura =
    QStringLiteral("Deletar lançamentos de Abertura de Balanço?\r\rS - Sim    N - Não");
inline const QString kMsgAberturaRealizada = QStringLiteral("Abertura do Exercício realizada com sucesso.");
inline const QString kMsgErroAbertura =
    QStringLiteral("Erro na Abertura do Exercício. Nenhuma alteração foi gravada.\r");
inline const QString kCaptionMelok = QStringLiteral("MELOK");

class AberturaExercicio {
public:
    AberturaExercicio(db::Database& banco, ContextoRotinas c);

    // The backup (empty: the program's own).
    FazerBackup backup;
    // Called after each step of the opening (7 to 18) inside its
    // transaction; a test throws here to see nothing kept.
    std::function<void(int passo)> depoisDoPasso;

    // The whole routine with its questions and messages. True when the
    // opening was done.
    bool executar();

    // The checks 1 to 4 (and the replacements the operator accepts). True
    // when the opening may go on.
    bool conferirOrcamento();
    // Steps 7 to 18 in one transaction; `apagarAbertura` deletes the
    // opening entries too. Throws when a step fails (nothing kept).
    void abrir(bool apagarAbertura);

private:
    bool existe(const QString& sql);
    void passo(int n, const std::function<void()>& bloco);

    db::Database& banco_;
    ContextoRotinas c_;
    db::Transaction* t_ = nullptr;
};

} // namespace tavrin
