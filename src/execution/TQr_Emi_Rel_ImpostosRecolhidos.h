#pragma once
// The taxes withheld from one creditor: every revenue row of the creditor in
// the cash book (all work groups, or only the group's bank accounts), with
// its date, control key, revenue code, commitment and value, and the total.
//
//   TQr_Emi_Rel_ImpostosRecolhidos rel(linhaFavorecido(nome, doc));
//   rel.setRows(consultaImpostosRecolhidos(banco, doc, todosGrupos, grupo));
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

std::shared_ptr<report::RowSource> consultaImpostosRecolhidos(db::Database& banco, const QString& fornecedor,
                                                              bool todosGrupos, int grupoTrabalho);

class TQr_Emi_Rel_ImpostosRecolhidos : public report::FramedReport {
public:
    explicit TQr_Emi_Rel_ImpostosRecolhidos(const QString& favorecido);
    report::Element* total = nullptr;

protected:
    void reportStart() override;

private:
    Currency soma_;
};

} // namespace tavrin
