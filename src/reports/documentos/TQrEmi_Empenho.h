#pragma once
// The commitment note "NOTA DE EMPENHO": one page per commitment with its
// creditor, appropriation, procurement, history and the signature columns
// of issue, liquidation, authorisation and payment.
//
//   auto nota = std::make_unique<TQrEmi_Empenho>();
//   nota->setRows(consultaNotasEmpenho(banco, {1000001}));
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"
#include "report/RowSource.h"

#include <QDate>
#include <QList>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The modality text of the note by TPLICI read as an integer: "09 - Sem
// Licitação" when it is not one, empty above 27.
QString modalidadeNotaEmpenho(const QString& tpLici);
// "1 - Ordinário", "2 - Estimado", "3 - Global"; empty for other values.
QString tipoNotaEmpenho(const QString& tpEmpenho);

// The commitments `nemps` in number order, with the creditor, the names of
// the classification codes and the procurement's receipt.
std::shared_ptr<report::MemoryRowSource> consultaNotasEmpenho(db::Database& banco, const QList<int>& nemps);
// The numbers of the commitments numbered from `inicial` to `final`
// (compared as numbers), or dated within [inicio, fim], inside the print
// scope, in number order.
QList<int> numerosNotasEmpenhoFaixa(db::Database& banco, int inicial, int final, EscopoImpressao escopo,
                                    int grupoTrabalho);
QList<int> numerosNotasEmpenhoPeriodo(db::Database& banco, const QDate& inicio, const QDate& fim,
                                      EscopoImpressao escopo, int grupoTrabalho);
// The notes dated within [inicio, fim] whole: their select with every value
// bound, the context's source edition included (a benchmark reads it bare).
ConsultaRelatorio sqlNotasEmpenhoPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo,
                                         int grupoTrabalho);

class TQrEmi_Empenho : public report::FramedReport {
public:
    TQrEmi_Empenho();

private:
    void montarCabecalho();
    void montarCredor(double& y);
    void montarDotacao(double& y);
    void montarLicitacao(double& y);
    void montarAssinaturas(double y);
};

// "Empenho_" + NEMP.
QString nomePdfNotaEmpenho(int nemp);

} // namespace tavrin
