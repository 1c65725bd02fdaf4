#pragma once
// The launchers of the monthly package's Anexo I and II composites, the
// revenue forecast against collection, the extra-budget summary, the
// treasury term and the decree check: each one queries, hands the rows to
// its layout and sends the document to the caller's output; where its
// launcher tests for rows, none prints the no-movement page under the
// report's title instead. The annual run calls the forecast and the term
// with its own title, subtitle and scope.
//
//   PedidoAnexo p{competencia, escopo, titulo, subtitulo, ctx().VersaoReceita};
//   emitirAnexos(banco, ComposicaoAnexos::AnexoI, p, [&](const report::Preparer& doc, const QString& titulo) {
//       report::emitir(doc, destino, pdfDoPacote(pasta, titulo, competencia));
//   });
#include "accounting/layouts/anexos/ConsultasTesouraria.h"
#include "accounting/layouts/anexos/TotaisAnexosBalancete.h"
#include "report/CompositeReport.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class ContasAnexoCaixa;
class TQrRel_AnexoI_RO;
class TQrRel_AnexoII_DO;
class TQrRel_AnexoI_II_SaldoContas;

// Where a laid-out report goes (the printer, the preview or a PDF file
// named after `tituloRelatorio`): the caller's choice.
using SaidaAnexo = std::function<void(const report::Preparer& documento, const QString& tituloRelatorio)>;

struct PedidoAnexo {
    Competencia competencia{1, 2021};
    EscopoPacote escopo;
    QString tituloRelatorio, subtituloRelatorio;
    QString versaoReceita; // of the revenue descriptions
};

// The package's subtitle: "COMPETÊNCIA: MM/AAAA".
QString subtituloCompetencia(const Competencia& c);

enum class ComposicaoAnexos {
    AnexoI,  // RO, RT, RE, bank balances before the month with the revenue total
    AnexoII, // DO, DT, DE, bank balances after the month with the expense total
    AnexoIA, // both, the one bank-balance page set twice: first without signatures
};

// The pages of one output of a composite: its layouts over their rows and
// the package totals they share. Pages are numbered across the parts.
class PacoteAnexos {
public:
    PacoteAnexos(db::Database& banco, ComposicaoAnexos composicao, const PedidoAnexo& pedido);
    ~PacoteAnexos();
    PacoteAnexos(const PacoteAnexos&) = delete;
    PacoteAnexos& operator=(const PacoteAnexos&) = delete;

    report::Preparer preparer() const { return composto_.preparer(); }
    report::Document prepare() const { return composto_.prepare(); }
    const TotaisAnexosBalancete& totais() const { return *totais_; }

private:
    std::unique_ptr<TotaisAnexosBalancete> totais_;
    std::unique_ptr<TQrRel_AnexoI_RO> ro_;
    std::unique_ptr<ContasAnexoCaixa> rt_, re_, dt_, de_;
    std::unique_ptr<TQrRel_AnexoII_DO> do_;
    std::unique_ptr<TQrRel_AnexoI_II_SaldoContas> saldos_;
    report::CompositeReport composto_;
};

void emitirAnexos(db::Database& banco, ComposicaoAnexos composicao, const PedidoAnexo& pedido, const SaidaAnexo& saida);
// Prints even without rows.
void emitirReceitaPrevistaArrecadada(db::Database& banco, const PedidoAnexo& pedido, const SaidaAnexo& saida);
// Without extra-budget accounts: the no-movement page.
void emitirResumoRecDespExtra(db::Database& banco, const PedidoAnexo& pedido, const SaidaAnexo& saida);
// Without treasury accounts: the no-movement page.
void emitirTermoConferenciaBancaria(db::Database& banco, const PedidoAnexo& pedido, const SaidaAnexo& saida);
// Without decrees in the competência: the no-movement page.
void emitirDecretoMensalConferencia(db::Database& banco, const PedidoAnexo& pedido, const SaidaAnexo& saida);
// The SAGRES conference statement of the managing units `ugs`.
void emitirDemonstrativoFinanceiro(db::Database& banco, const Competencia& c, const QStringList& ugs,
                                   const QString& tituloRelatorio, const QString& subtituloRelatorio,
                                   const SaidaAnexo& saida);

// The SAGRES tab's choice of managing units, as the pick dialog answers it
// (quoted codes separated by commas): nullopt when it is empty or "1" (no
// choice); else the title, the subtitle and the codes.
struct PedidoDemonstrativoSagres {
    QString tituloRelatorio, subtituloRelatorio;
    QStringList unidades;
};
std::optional<PedidoDemonstrativoSagres> pedidoDemonstrativoSagres(const QString& resposta, const Competencia& c);

} // namespace tavrin
