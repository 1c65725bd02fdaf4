#pragma once
// PPA Annex I: every revenue code level of the plan with its forecast and
// deductions for each of the four years, a subtotal per economic category
// and the gross and net totals of the plan (A4 landscape).
//
//   TQr_Rel_Receita_AnexoI anexo;  anexo.setRows(PrepararRelatorioPPA(banco, ctx().VersaoReceita));
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

inline const QString kDescCodigoNaoCadastrado = QStringLiteral("Código não cadastrado no Sistema");

class TQr_Rel_Receita_AnexoI : public report::FramedReport {
public:
    TQr_Rel_Receita_AnexoI();
    report::Element* grupo = nullptr;       // caption of the economic category
    std::array<report::Element*, 4> anos{}; // year headings

protected:
    void reportStart() override;

private:
    void montarCabecalhoColunas();
    void montarDetalhe();
    void montarTotais();
    // Eight amounts (forecast and deduction of each year) and their sum, from x.
    void colunasValores(report::Band& b, double y, const std::function<Currency(int)>& valor, bool negrito);

    std::array<Currency, 8> subtotal_{}, total_{};
    QString legendaGrupo_;
};

} // namespace tavrin
