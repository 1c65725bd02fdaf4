#pragma once
// The revenue branches of the launcher (tab "RECEITAS" and the extra-budget
// rows of "GERENCIAL"): the revenue and extra-budget movement lists, the
// conferences, the taxes withheld from creditors, the extra-budget
// conference, the extra-budget money by fonte and the INSS retentions with
// their workbook. Registered in the launcher's table by radio button.
#include "reports/LancadorRelatorios.h"

namespace tavrin {

inline const QString kMsgEspecificarFonteRecurso = QStringLiteral("Deseja especificar uma fonte de recurso?");
inline const QString kTituloImpostosRecolhidos = QStringLiteral("IMPOSTOS RECOLHIDOS - PERÍODO: ");
inline const QString kTituloReceitasRetencao = QStringLiteral("RECEITAS DE RETENÇÃO - PERÍODO: ");

// The withheld taxes of the launcher: "Impostos Recolhidos" (every revenue
// row tied to a creditor) or, with `retencao`, the withheld revenue of the
// withholding account of filter 01 (compared as a number) or, without
// filter 01, of the revenue code of filter 04.
struct SelecaoImpostos {
    FiltroExecucao filtro;
    bool retencao = false;
};
ConsultaRelatorio sqlConsultaImpostos(const SelecaoImpostos& s);
std::shared_ptr<report::MemoryRowSource> consultaImpostos(db::Database& banco, const SelecaoImpostos& s);
// The same rows read through a cursor as the layout walks them.
std::shared_ptr<const report::RowSource> cursorImpostos(db::Database& banco, const SelecaoImpostos& s);

// Registers these branches in ramosRelatorios().
void registrarRelatoriosReceita();

} // namespace tavrin
