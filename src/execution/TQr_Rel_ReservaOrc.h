#pragma once
// The reservation voucher: one A4 page stating the amount reserved (in
// figures and in words), the appropriation with the description of each
// part and its reduced code, the process, the justification, the
// reservation's identifier and the place and date, over a signature line.
//
//   auto linhas = consultaReservaOrc(banco, codigo, ano, unidade);
//   TQr_Rel_ReservaOrc voucher;  voucher.setRows(linhas);  report::emitir(voucher, "2", pdf);
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The reservation `codigo` with DESCR_ORGAO .. DESCR_FONTE and the
// SEQUENCIA of its appropriation in the year and unit (no row when there is
// no such reservation).
std::shared_ptr<report::MemoryRowSource> consultaReservaOrc(db::Database& banco, int codigo, const QString& ano,
                                                            const QString& unidade);

// "João Pessoa, 5 de março de 2021"
QString linhaLocalData(const QString& municipio, const QDate& data);

class TQr_Rel_ReservaOrc : public report::FramedReport {
public:
    TQr_Rel_ReservaOrc();
    report::Element* valor = nullptr; // "Fica reservado o valor orçamentário de ..."
    report::Element* localData = nullptr;

private:
    void montarCorpo();
};

} // namespace tavrin
