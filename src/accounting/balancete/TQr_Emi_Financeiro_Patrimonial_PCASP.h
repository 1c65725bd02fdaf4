#pragma once
// "DEMONSTRATIVO FINANCEIRO PATRIMONIAL": the PCASP trial balance (relatorio
// 899), one line per account with its opening balance, the month's and the
// year's debits and credits and its closing balance, indented by level and
// grouped by class; A4 landscape.
//
//   auto rel = relatorioFinanceiroPatrimonial(banco, tituloFinanceiroPatrimonial(codigos), competencia);
//   report::emitir(*rel, "1");          // the no-movement page when 899 has no rows
#include "core/Competencia.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// "DEMONSTRATIVO FINANCEIRO PATRIMONIAL (UG 201001, 201003)" from the unit dialog's answer.
QString tituloFinanceiroPatrimonial(const QString& codigosSelecionados);
// "REFERÊNCIA: 01/2021 à 03/2021".
QString linhaReferenciaBalancete(const Competencia& competencia);

// The code column and the indented description of a row: detail rows
// (SIT neither empty nor "00000") show the whole code behind 14 blanks;
// the others are cut by the trailing zeros of the code, 2 blanks a level.
struct CodigoDescricaoBalancete {
    QString codigo, descricao;
};
CodigoDescricaoBalancete codigoDescricaoBalancete(const QString& sit, const QString& referencia1, const QString& desc1);

// The rows of a trial balance (899 or 799) in print order.
std::shared_ptr<report::MemoryRowSource> consultaBalancete(db::Database& banco, int relatorio);

class TQr_Emi_Financeiro_Patrimonial_PCASP : public report::FramedReport {
public:
    TQr_Emi_Financeiro_Patrimonial_PCASP(const QString& tituloRelatorio, const Competencia& competencia);

private:
    struct Col {
        static constexpr double conta = 0, codigo = 30, descricao = 42, valores = 139, largura = 23;
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
};

// The layout over the stored 899 rows, or the no-movement page under the
// same title when there are none.
std::unique_ptr<report::Report> relatorioFinanceiroPatrimonial(db::Database& banco, const QString& tituloRelatorio,
                                                               const Competencia& competencia);

} // namespace tavrin
