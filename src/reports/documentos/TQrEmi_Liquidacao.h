#pragma once
// The liquidation document "LIQUIDAÇÃO DE EMPENHO": one page per
// liquidation with its commitment, creditor, invoice data, the commitment's
// history, the attestation and the two signature lines.
#include "core/Mensagens.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"
#include "reports/FiltroExecucao.h"

#include <QDate>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The liquidation `codigo` with its commitment, creditor and invoice type
// (the invoice types of `uf`, "PB" or "RN").
std::shared_ptr<report::MemoryRowSource> consultaLiquidacao(db::Database& banco, int codigo, const QString& uf);
// The liquidations dated within [inicio, fim] of the commitments in scope, by date and commitment.
std::shared_ptr<report::MemoryRowSource> consultaLiquidacoesPeriodo(db::Database& banco, const QDate& inicio,
                                                                    const QDate& fim, EscopoImpressao escopo,
                                                                    int grupoTrabalho, const QString& uf);
// Its select with every value bound (what it runs; a benchmark reads it bare).
ConsultaRelatorio sqlLiquidacoesPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo,
                                        int grupoTrabalho, const QString& uf);

class TQrEmi_Liquidacao : public report::FramedReport {
public:
    TQrEmi_Liquidacao();
};

} // namespace tavrin
