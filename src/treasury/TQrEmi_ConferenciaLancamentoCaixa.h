#pragma once
// The check list of double entries kept in tbCaixa (manual entries, opening
// entries): each row's debit side on one line and its credit side on the
// next, by work group, with group and grand totals.
//
// Rows: consultaConferenciaLancamentos (ordered by TPLANCAMENTO first).
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The manual entries (RD 4) or the opening entries (RD 0, OE 0) ordered by
// TPLANCAMENTO, DATAMOV, CODIGO, with each side's PCASP code and
// description and the work group's description (DESCR_GRUPO).
std::shared_ptr<report::MemoryRowSource> consultaConferenciaLancamentos(db::Database& banco, bool abertura = false);

class TQrEmi_ConferenciaLancamentoCaixa : public report::FramedReport {
public:
    explicit TQrEmi_ConferenciaLancamentoCaixa(const QString& subtitulo);

protected:
    void reportStart() override;

private:
    Currency grupoDebito_, grupoCredito_, totalDebito_, totalCredito_;
};

} // namespace tavrin
