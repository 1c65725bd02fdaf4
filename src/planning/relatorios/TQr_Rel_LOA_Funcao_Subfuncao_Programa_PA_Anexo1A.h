#pragma once
// Expense by function, subfunction and programme (LOA Anexo I A, annual
// balance Anexos VII and VIII): the function and subfunction totals in bold
// over the programme lines, in three columns and their total; the function
// totals make the grand total. The PA form splits the amounts into
// projects, activities and special operations, the VS form into ordinary,
// bound and special. A code the registry lacks keeps its code and amounts
// under a blank description; function "66" prints blank and counts nothing.
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include <array>

namespace tavrin {

class TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A : public AnexoOrcamentoLOA {
protected:
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A(db::Database& banco, const QString& nome, bool assinaturas,
                                                  const std::array<const char*, 3>& colunas);
    void reportStart() override;

private:
    QHash<QString, QString> funcoes_, subfuncoes_, programas_;
    std::array<Currency, 4> total_{};
};

class TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A : public TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A {
public:
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A(db::Database& banco, bool assinaturas);
};

} // namespace tavrin
