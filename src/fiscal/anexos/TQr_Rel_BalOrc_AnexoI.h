#pragma once
// The prints of Anexo I, the budget balance: revenue (report 200, A4
// portrait) and expense (report 201, A4 landscape), one pair for every
// edition (the builders write each edition's captions into the rows).
//
//   TQr_Rel_BalOrc_Receita_AnexoI rel(banco);
//   rel.setRows(consultaAnexoIReceita(banco, cpf));
//   report::writePdf(rel.prepare(), arquivo);
//
// Both print in the fiscal frame; their note (AI_REC, AI_DESP) is the one
// written for the month, nothing when there is none. A thin rule separates
// the blocks of the statement (a change of TIPO); the revenue total with
// the déficit (VII) and the expense total with the superávit (XIV) are
// shaded; the expense balances (dotação less committed and less
// liquidated) are computed by the print and left out on the superávit line.
#include "fiscal/anexos/MolduraFiscal.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoIReceita = QStringLiteral("ANEXO I - Balanço Orçamentário - Receitas");
inline const QString kTituloAnexoIDespesa = QStringLiteral("ANEXO I - Balanço Orçamentário - Despesas");
inline const QString kRodapeDeficitAnexoI = QStringLiteral(
    "1 O déficit será apurado pela diferença entre a receita realizada e a despesa liquidada nos cinco primeiros "
    "bimestres e a despesa empenhada no último bimestre.");

// The operator's rows of reports 200 and 201 in the order of the statement.
std::shared_ptr<report::MemoryRowSource> consultaAnexoIReceita(db::Database& banco, const QString& cpf);
std::shared_ptr<report::MemoryRowSource> consultaAnexoIDespesa(db::Database& banco, const QString& cpf);

class TQr_Rel_BalOrc_Receita_AnexoI : public LayoutFiscal {
public:
    explicit TQr_Rel_BalOrc_Receita_AnexoI(db::Database& banco);

private:
    void reportStart() override;
    int tipoAnterior_ = 0; // TIPO of the last line that drew the rule
};

class TQr_Rel_BalOrc_Despesa_AnexoI : public LayoutFiscal {
public:
    explicit TQr_Rel_BalOrc_Despesa_AnexoI(db::Database& banco);

private:
    void reportStart() override;
    int tipoAnterior_ = 1;
};

} // namespace tavrin
