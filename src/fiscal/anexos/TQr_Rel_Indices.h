#pragma once
// The two check statements of the emission that show how much of the
// constitutional minimum in education (MDE, 25 % of the tax revenue) and in
// health (ASPS) the body reaches with the expense taken as committed, as
// liquidated and as paid. Both print in the fiscal frame without the report
// and budget lines, and close with the system line only (no note, no
// signatures).
//
//   TQr_Rel_Indices_MDE mde(banco, linhas207);    // TIPO 0001, 0008, 0009 in TIPO, SEQUENCIA order
//   TQr_Rel_Indices_Saude saude(banco, linhas208); // TIPO 0001, 0003, 0004, 0005
//
// Each group (TIPO) heads its columns from a table; the layouts compute
// nothing, they pick the rows and fields to print.
//
// MDE: every row of the three groups prints; the summary reads the total
// for the limit and the percentage rows of the rows' own numbering (2018:
// "37" and "38"; from 2019: "36" and "37", the 2019 builder serving 2021).
//
// Health: in group "0003" the three breakdowns after each of the two
// category lines are left out (the group prints the two categories and line
// IV); in group "0004" the twelfth line (VI) is the last printed and the
// row after it (VII, the percentage) feeds the summary with line VI.
#include "core/Currency.h"
#include "fiscal/anexos/MolduraFiscal.h"
#include "report/RowSource.h"

#include <array>
#include <memory>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloIndicesMDE = QStringLiteral("ÍNDICES DO MDE SOBRE AS DESPESAS (EMPENHA, LIQUIDADA E PAGA)");
inline const QString kTituloIndicesSaude =
    QStringLiteral("ÍNDICES DA SAÚDE SOBRE AS DESPESAS (EMPENHA, LIQUIDADA E PAGA)");

// What the summary of an index shows: the expense committed, liquidated and
// paid in reais, and the three percentages.
struct ResumoIndice {
    std::array<Currency, 3> valores{};
    std::array<Currency, 3> percentuais{};
};

// The rows of the MDE summary in one numbering of report 207: the total for
// the limit and the percentage, with the fields holding committed,
// liquidated and paid on each.
struct NumeracaoIndiceMDE {
    const char* total;
    std::array<const char*, 3> camposTotal;
    const char* percentual;
    std::array<const char*, 3> camposPercentual;
};
// 2018 numbering when group "0009" reaches row "38"; the 2019 numbering otherwise.
const NumeracaoIndiceMDE& numeracaoIndiceMDE(const report::RowSource& linhas);
ResumoIndice resumoIndiceMDE(const report::RowSource& linhas);

// The rows of report 208 the health index prints (indexes into `linhas`) and its summary.
struct SelecaoIndiceSaude {
    std::vector<int> impressas;
    ResumoIndice resumo;
};
SelecaoIndiceSaude selecaoIndiceSaude(const report::RowSource& linhas);

class TQr_Rel_Indices_MDE : public LayoutFiscal {
public:
    TQr_Rel_Indices_MDE(db::Database& banco, std::shared_ptr<const report::RowSource> linhas);
    const ResumoIndice& resumo() const { return resumo_; }

private:
    void reportStart() override;
    ResumoIndice resumo_;
};

class TQr_Rel_Indices_Saude : public LayoutFiscal {
public:
    // Prints the rows the selection keeps, in their order.
    TQr_Rel_Indices_Saude(db::Database& banco, std::shared_ptr<const report::RowSource> linhas);
    const ResumoIndice& resumo() const { return selecao_.resumo; }

private:
    SelecaoIndiceSaude selecao_;
};

} // namespace tavrin
