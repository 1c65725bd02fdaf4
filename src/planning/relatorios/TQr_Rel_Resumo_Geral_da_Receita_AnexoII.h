#pragma once
// Anexo II of the LOA, general summary of revenue: every revenue code level
// with its source and description, the revenue and deduction of the level in
// the pair of its level (category, origin, species and detail), and the
// total of each economic category and of the law (revenue less deductions).
//
//   TQr_Rel_Resumo_Geral_da_Receita_AnexoII r;  r.setRows(consultaResumoReceitaAnexoII(banco, ctx().VersaoReceita));
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

// How a revenue code prints on the summary: the code, the value pair
// (0 species and detail, 1 origin, 2 economic category) and bold.
struct NivelReceita {
    QString codigo;
    int par = 0;
    bool negrito = false;
    bool categoria() const { return par == 2; }
};
NivelReceita nivelReceitaAnexoII(const QString& codigo);

class TQr_Rel_Resumo_Geral_da_Receita_AnexoII : public report::FramedReport {
public:
    TQr_Rel_Resumo_Geral_da_Receita_AnexoII();
    report::Element* grupo = nullptr;

protected:
    void reportStart() override;

private:
    void DestacarLinha(bool negrito);
    std::array<report::Element*, 6> valores_{};
    std::vector<report::Element*> destacados_;
    Currency totalGrupo_, totalGeral_;
    QString legendaGrupo_;
};

} // namespace tavrin
