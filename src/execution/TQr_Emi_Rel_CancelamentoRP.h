#pragma once
// The list of the year's cancellations of restos a pagar, grouped by year of
// origin and órgão, each with the creditor of its commitment, with the
// órgão, year and grand totals and the signature block.
//
//   TQr_Emi_Rel_CancelamentoRP rel(exercicio);
//   rel.setRows(consultaCancelamentosRP(banco));  report::writePdf(rel.prepare(), pdf);
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// Every cancellation ordered by ANO, ORGAO, NEMP, NUMERO_EST, with the
// órgão's DESCR_ORGAO and the creditor's NOME and CPFCNPJ.
std::shared_ptr<report::RowSource> consultaCancelamentosRP(db::Database& banco);

class TQr_Emi_Rel_CancelamentoRP : public report::FramedReport {
public:
    explicit TQr_Emi_Rel_CancelamentoRP(int exercicio);
    report::Element* totalOrgao = nullptr;
    report::Element* totalAno = nullptr;
    report::Element* totalGeral = nullptr;

protected:
    void reportStart() override;

private:
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe();
    void montarResumo();
    Currency somaOrgao_, somaAno_, somaGeral_;
};

} // namespace tavrin
