#pragma once
// The bank accounts that take postings, each with the revenues it collects
// and, under them, the fontes it moves. Rows: CODIGO, DESCRICAO and LINHA
// (one "Receita: ..." or "Fonte: ..." line; empty for an account with
// neither), as consultaContasBancarias builds them.
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Rel_Conta : public report::FramedReport {
public:
    TQr_Rel_Conta();
};

} // namespace tavrin
