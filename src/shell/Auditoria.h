#pragma once
// The audit view (TFrmAuditoria): who registered which execution and
// treasury rows in a period. Each movement row carries the operator's CPF in
// OPERADOR and its registration date in DATACAD; DMAuditoria lists them in
// nine datasets, filtered by a CPF prefix, a commitment number and a date
// range (the document date for commitments, annulments and liquidations, the
// registration date for treasury rows).
//
//   TDMAuditoria dm(BancoAno());
//   FiltroAuditoria f = FiltroAuditoria::daCompetencia(ctx().CompetenciaAtual);
//   dm.AtualizaGrid(f);
#include "db/DataModule.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tavrin {

struct FiltroAuditoria {
    QString cpf;    // digits typed; a prefix of OPERADOR
    QString numero; // commitment number typed; exact
    QDate inicio, fim;
    // The whole month of a competência "MMAAAA", every operator and number.
    static FiltroAuditoria daCompetencia(const QString& competencia);
};

// Day number of the last day of the competência's month.
int UltimoDia(const QString& competencia);

class TDMAuditoria : public db::DataModule {
public:
    explicit TDMAuditoria(db::Database& banco);

    // The nine datasets in tab order, and their tab captions.
    const std::vector<db::Dataset*>& tabelas() const { return tabelas_; }
    static const QStringList& abas();

    db::Dataset& cdsTBEmpenho;
    db::Dataset& cdsTBEstornoEmp;
    db::Dataset& cdsTBLiquidacao;
    db::Dataset& cdsTBEstornoLiq;
    db::Dataset& cdsTBPagamentoEmpenho;
    db::Dataset& cdsTBDespesaExtra;
    db::Dataset& cdsTBPagamentoRP;
    db::Dataset& cdsTBReceitaExtra;
    db::Dataset& cdsTBReceitaOrc;

    // Reloads all nine datasets with the filter. A database error leaves
    // the datasets that were not reloaded yet as they were.
    void AtualizaGrid(const FiltroAuditoria& filtro);

private:
    std::vector<db::Dataset*> tabelas_;
};

} // namespace tavrin
