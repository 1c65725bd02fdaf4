#pragma once
// The annulment note "ANULAÇÃO DE EMPENHO": one page per annulment with the
// creditor and the data of the annulled commitment, the organ, the reason
// and the signatures of the clerk and of the authorising officer.
#include "report/PageFrame.h"
#include "report/RowSource.h"
#include "reports/FiltroExecucao.h"

#include <QDate>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The annulment `codigo` with its commitment and creditor.
std::shared_ptr<report::MemoryRowSource> consultaAnulacaoEmpenho(db::Database& banco, int codigo);
// The annulments dated within [inicio, fim] of the commitments in scope, by date and code.
std::shared_ptr<report::MemoryRowSource> consultaAnulacoesPeriodo(db::Database& banco, const QDate& inicio,
                                                                  const QDate& fim, EscopoImpressao escopo,
                                                                  int grupoTrabalho);
// Its select with every value bound (what it runs; a benchmark reads it bare).
ConsultaRelatorio sqlAnulacoesPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo, int grupoTrabalho);

class TQrEmi_AnulacaoEmpenho : public report::FramedReport {
public:
    TQrEmi_AnulacaoEmpenho();
};

// "Estorno_Empenho_" + the annulled commitment's number.
QString nomePdfAnulacaoEmpenho(int nemp);

} // namespace tavrin
