#pragma once
// A chart of accounts (PCASP or the pension-fund chart) with the entity's
// accounts hung under each chart account: one group line per chart
// account, one line per linked account with its type, transfer kind and
// speciality.
//
//   TQrRelPlanoDeContas rel("PLANO DE CONTAS", "PADRÃO - PCASP");
//   rel.setRows(consultaPlanoPCASP(banco));  writePdf(rel.prepare(), pdf);
#include "report/PageFrame.h"

namespace tavrin {

// Texts printed for the codes of an account (empty for codes without one).
QString textoTipoConta(const QString& tipo);
QString textoTransferencia(int transferencia);
QString textoEspecialidade(int especialidade);

class TQrRelPlanoDeContas : public report::FramedReport {
public:
    TQrRelPlanoDeContas(const QString& titulo, const QString& subtitulo);
};

} // namespace tavrin
