#pragma once
// Quadro de Detalhamento da Despesa: the appropriations of the budget year
// per organ (a page each) and action, each with its nature, description,
// source and proposal, the total of each action and of each organ. Down to
// the modality, the lines come collapsed per modality (ConsultasEmissaoLOA)
// and the sequence and source columns stay empty.
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Rel_LOA_QDD : public report::FramedReport {
public:
    explicit TQr_Rel_LOA_QDD(bool despesaAteModalidade);

protected:
    void reportStart() override;

private:
    Currency ficha_, orgao_;
};

// The macro-objectives of the plan with the programmes of the budget: one
// line per macro-objective with its sum, or, with programas, the programmes
// listed under each without amounts.
class TQr_Rel_LOA_Demonstrativo_MacroObjetivo : public report::FramedReport {
public:
    explicit TQr_Rel_LOA_Demonstrativo_MacroObjetivo(bool MacroObjetivoComProgramas);

protected:
    void reportStart() override;

private:
    Currency macro_, total_;
};

} // namespace tavrin
