#pragma once
// The taxes withheld from creditors: creditor by creditor and, within each,
// withholding account by withholding account, every revenue row with its
// commitment, document, tax base and amount collected (a reversal negated),
// with the total of each tax. One creditor per page with its "Total
// Recolhido" and a signature line (the supplier statement and "Impostos
// Recolhidos"), or the creditors in a row closed by one "Total Retido".
//
//   TQr_Emi_Rel_ImpostosRecolhidos rel(true);
//   rel.frame.dados.tituloRelatorio = QStringLiteral("IMPOSTOS RECOLHIDOS");
//   rel.setRows(consultaImpostosRecolhidos(banco, doc, todosGrupos, grupo));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

// The select of the rows the layout reads, with `condicoes` (" and ...", on
// the alias c of TBCAIXA) after the creditor join: CODIGO, DATAMOV, CHAVE,
// CHEQUE, DOC_DEBAUT, NEMP, NEMP_RP, ANO_RP, VL_EMP, VALOR, TPLANCAMENTO,
// FORNECEDOR, NOME, CHAVE_DESCRICAO and CHAVE_NREC (the withholding account);
// by creditor, account and date.
QString sqlImpostosRecolhidos(const QString& condicoes);

// Every revenue row of one creditor, without date limit (all work groups,
// or only those on the group's bank accounts).
std::shared_ptr<report::RowSource> consultaImpostosRecolhidos(db::Database& banco, const QString& fornecedor,
                                                              bool todosGrupos, int grupoTrabalho);

class TQr_Emi_Rel_ImpostosRecolhidos : public report::FramedReport {
public:
    // umPorPagina: OpcaoImpressao1.
    explicit TQr_Emi_Rel_ImpostosRecolhidos(bool umPorPagina);
    Currency totalGeral() const { return geral_; }

protected:
    void reportStart() override;

private:
    Currency imposto_, credor_, geral_;
};

} // namespace tavrin
