#pragma once
// The commitment note "NOTA DE EMPENHO": one page per commitment with its
// creditor, appropriation, procurement, history and the signature columns
// of issue, liquidation, authorisation and payment.
//
//   auto nota = std::make_unique<TQrEmi_Empenho>();
//   nota->setRows(consultaNotasEmpenho(banco, {1000001}));
#include "core/ValoresExecucao.h"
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
// The numbers of the commitments of `s` (numbered from `inicial` to `final`,
// compared as numbers, or dated within [inicio, fim]) inside its print
// scope, in number order.
QList<int> numerosNotasEmpenho(db::Database& banco, const SelecaoNotasEmpenho& s);
// The select of those numbers with its values (a benchmark reads it bare).
ConsultaRelatorio sqlNumerosNotasEmpenho(const SelecaoNotasEmpenho& s);
// The notes of `s` in number order, read with its own condition: the same
// rows `consultaNotasEmpenho` gives for its numbers. A month reprinted is
// thousands of notes: they are fetched as the pages are laid out, not held.
std::shared_ptr<report::RowSource> cursorNotasEmpenho(db::Database& banco, const SelecaoNotasEmpenho& s);
// Their select with every value bound, the context's source edition
// included (a benchmark reads it bare).
ConsultaRelatorio sqlNotasEmpenho(const SelecaoNotasEmpenho& s);
// The notes of a request: by the choice they came from when it has one,
// otherwise by its numbers.
std::shared_ptr<report::RowSource> consultaNotasEmpenho(db::Database& banco, const PedidoDocumento& p);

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
