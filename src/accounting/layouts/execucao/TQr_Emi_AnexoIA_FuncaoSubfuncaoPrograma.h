#pragma once
// Expense by function, subfunction and programme in three value columns and
// a total, from the operator's TBREL01 rows of code "132", "133" or "134"
// (GerarFuncaoSubfuncaoPrograma); the code names the first two columns.
// A4 portrait.
//
//   GerarFuncaoSubfuncaoPrograma(banco, 1, "132", 1, competencia, cpf);
//   TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma rel;
//   rel.setRows(consultaFuncaoSubfuncaoPrograma(banco, "132", cpf));
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloFuncaoSubfuncaoProgramaPA =
    QStringLiteral("DEMONSTRATIVO POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (P,A)");
inline const QString kTituloFuncaoSubfuncaoProgramaOV =
    QStringLiteral("DEMONSTRATIVO POR FUNÇÃO, SUBFUNÇÃO, PROGRAMA (O,V)");

// REL, SIT, FUNCAO, SUBFUNCAO, PROGRAMA, VALOR01-03 and the descriptions
// DESCR_FUNCAO, DESCR_SUBFUNCAO, DESCR_PROGRAMA (null when the registry has
// no such code), by funcao, subfuncao desc, programa desc.
std::shared_ptr<report::MemoryRowSource> consultaFuncaoSubfuncaoPrograma(db::Database& banco, const QString& rel,
                                                                         const QString& operador);

class TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma : public report::FramedReport {
public:
    TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma();

    // The last "Total  R$" printed: the three columns and their sum.
    using Valores = std::array<Currency, 4>;
    const Valores& total() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 24, valores = 98, largura = 23;
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    report::Element* titulo1_ = nullptr;
    report::Element* titulo2_ = nullptr;
    Valores total_{}, impresso_{};
};

} // namespace tavrin
