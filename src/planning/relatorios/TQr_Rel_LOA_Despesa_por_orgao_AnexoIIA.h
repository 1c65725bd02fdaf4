#pragma once
// Expense by organ and nature of expense (LOA Anexo II A, annual balance
// Anexo VI): one page per organ, each nature level with its own code,
// indent, column and weight; the category lines make the organ's and the
// grand total. A nature the registry lacks prints a blank line and counts
// nothing.
//
//   TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA r(banco, true);  r.setRows(linhas of REL '401' by REL, TIPO, SIT);
#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

// The level of a ten-digit nature of expense as the form prints it.
struct NivelNaturezaLOA {
    enum Coluna { Elemento, Natureza, Categoria }; // "Modalidade e/ou Elemento", "Natureza", " Categ.  Econ."
    QString codigo;                                // "3", "3.3", "3.3.90", ... "3.3.90.30.01.02"
    int recuo = 0;                                 // blanks before the description
    Coluna coluna = Elemento;
    bool negrito = false;
    bool categoria = false; // the line that counts in the totals
};
NivelNaturezaLOA nivelNaturezaLOA(const QString& ndesp);

class TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA(db::Database& banco, bool assinaturas);

protected:
    void reportStart() override;

private:
    QHash<QString, QString> naturezas_;
    Currency somaOrgao_, somaGeral_;
};

} // namespace tavrin
