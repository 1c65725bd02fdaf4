#pragma once
// The statement check of one bank account: the opening balance, the
// movements found on the statement, those missing from it, the statement
// lines missing from the books and the closing balance, each with the
// ledger amount beside the statement amount.
//
// Rows: the tbRel_Contabil rows of the check ordered by SIT, SEQUENCIA.
#include "report/PageFrame.h"

namespace tavrin {

class TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario : public report::FramedReport {
public:
    TQrEmi_Rel_Conferencia_razao_com_Extrato_Bancario(const QString& titulo, const QString& linhaConta);
};

// The heading of a SIT group ("Saldo Inicial" for "00" ...).
QString tituloSituacaoConferencia(const QString& sit);

} // namespace tavrin
