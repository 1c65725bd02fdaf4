#pragma once
// The print scope of the reports (" Tipo de Impressão dos Relatórios ") and
// the conditions the monthly package's layouts add to their queries for it.
// Each condition is empty for the whole entity and otherwise begins with
// " and "; its values go into the caller's parameters (names beginning
// "escopo"), never into the SQL text.
//
//   db::Params p{{"mmaa", mmaa}};
//   QString sql = kSqlCaixa + escopo.contas("c.codconta", p);
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tavrin {

// The items of the scope choice, in their order.
enum class EscopoImpressao {
    Incorporacoes = 0, // "Incorporações (Balanço Geral)": every work group and the incorporated bodies
    GrupoTrabalho = 1, // "Grupo de Trabalho (Individual)": the current work group
    UG = 2,            // "UG (Grupos, sem incorporação)": every work group but the incorporated bodies
};
inline const QStringList kItensEscopo = {"Incorporações (Balanço Geral)", "Grupo de Trabalho (Individual)",
                                         "UG (Grupos, sem incorporação)"};

// The package print run's scope: the choice, the operator's work group and
// managing unit. Columns are named by the caller (with their alias).
struct EscopoPacote {
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    QString unidadeGestora;

    // The work group's block of commitment numbers, whatever the scope.
    QString empenhoGrupo(const QString& nemp, db::Params& params) const;
    // Bank and extra-budget accounts: the group's (group scope), those of no
    // incorporated body (UG scope).
    QString contas(const QString& coluna, db::Params& params) const;
    // The same on a movement's counterpart account.
    QString chave(const QString& coluna, db::Params& params) const { return contas(coluna, params); }
    // Opening rows by TPLANCAMENTO, accounts by GRUPO_CONTA: equal to the
    // group, or not an incorporated body's group.
    QString tipoLancamento(const QString& coluna, db::Params& params) const { return grupo(coluna, params); }
    QString grupoConta(const QString& coluna, db::Params& params) const { return grupo(coluna, params); }
    // Commitments: the group's block of numbers (group scope), an órgão that
    // is not incorporated (UG scope).
    QString empenho(const QString& nemp, const QString& orgao, db::Params& params) const;
    // Journal lines and other rows by managing unit.
    QString unidadeGestoraCond(const QString& coluna, db::Params& params) const;

private:
    QString grupo(const QString& coluna, db::Params& params) const;
};

// The scope the last monthly update ran with (TBNOTAS.ULTIMA_ATUALIZACAO): 99
// every body, 98 the managing units without the incorporated bodies, any
// other value the work group.
EscopoPacote escopoUltimaAtualizacao(int ultimaAtualizacao, int grupoTrabalho, const QString& unidadeGestora);

} // namespace tavrin
