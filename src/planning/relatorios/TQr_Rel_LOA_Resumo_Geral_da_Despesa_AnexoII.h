#pragma once
// Anexo II of the LOA, general summary of expense: every nature of expense
// level of the listing (category, group, modality, element, sub-element and
// detail) with its description indented by level and its amount in the
// column of its level, a total per category and the grand total.
//
//   GerarDemonstrativoDespesaOrgaoNatureza(...);   // or the LOA screen's own rows of code "107"
//   TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII r;  r.setRows(consultaResumoDespesaAnexoII(banco, "107", cpf));
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

// How a nature of expense prints on the summary: the code, the blanks
// before the description, the value column (0 modality and below, 1
// natureza, 2 economic category) and bold.
struct NivelDespesa {
    QString codigo;
    int recuo = 0;
    int coluna = 0;
    bool negrito = false;
    bool categoria() const { return coluna == 2; }
};
NivelDespesa nivelDespesaAnexoII(const QString& ndesp);

class TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII : public report::FramedReport {
public:
    TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII();
    report::Element* grupo = nullptr;

protected:
    void reportStart() override;

private:
    std::array<report::Element*, 3> valores_{};
    Currency totalGrupo_, totalGeral_;
};

} // namespace tavrin
