#pragma once
// "ANEXO XIII - RELAÇÃO DOS EMPENHOS A PAGAR" as the monthly package prints
// it until the execution reports have their own list: the commitments
// registered up to the competência in the print scope that still have
// something to pay, with their value, annulments, net payments and the
// balance to pay, and the totals. A4 portrait.
//
//   TQr_Emi_RelacaoEmpenhosAPagarPacote rel(titulo, subtitulo);
//   rel.setRows(consultaEmpenhosAPagar(banco, competencia, escopo));
#include "core/Currency.h"
#include "core/Competencia.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "shell/EscopoImpressao.h"

#include <array>
#include <memory>

namespace tavrin {

// NEMP, DATA, ORGAO, NOME, VALOR, VL_ANULADO, VL_PAGO, VL_APAGAR: the
// commitments up to the competência with a balance to pay, by órgão, date
// and number.
std::shared_ptr<report::MemoryRowSource> consultaEmpenhosAPagar(db::Database& banco, const Competencia& competencia,
                                                                const EscopoPacote& escopo);

class TQr_Emi_RelacaoEmpenhosAPagarPacote : public report::FramedReport {
public:
    TQr_Emi_RelacaoEmpenhosAPagarPacote(const QString& titulo, const QString& subtitulo);
    // Committed, annulled, paid, to pay of the last summary.
    using Valores = std::array<Currency, 4>;
    const Valores& total() const { return impresso_; }

private:
    void reportStart() override { total_ = {}; }
    Valores total_{}, impresso_{};
};

} // namespace tavrin
