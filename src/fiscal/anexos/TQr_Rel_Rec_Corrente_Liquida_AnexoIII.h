#pragma once
// The print of Anexo III ("Demonstrativo da Receita Corrente Líquida"), A4
// landscape, in the fiscal frame: the caption, the twelve months of the
// window headed MM/AAAA, the twelve-month total and the year's updated
// forecast headed by the exercise year, which also prints at the top right
// of the page header. The note (AIII) is the one written for the month.
//
// Two designs, told apart by a table: up to the 2019 edition the rows end
// at the deductions and a closing line sums lines I and II (the deductions
// are negative) under "RECEITA CORRENTE LÍQUIDA (III) = (I-II)"; from 2020
// (TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed) the builder writes lines
// III to VII itself and the print shows III, V and VII bold on silver.
//
//   TQr_Rel_Rec_Corrente_Liquida_AnexoIII rel(banco, EdicaoRREO::E2019, valores.MesesJanelaRCL);
//   rel.setRows(consultaAnexoIII(banco, cpf));
#include "core/Currency.h"
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraFiscal.h"
#include "report/RowSource.h"

#include <array>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloRclAnexoIII = QStringLiteral("Demonstrativo da Receita Corrente Líquida");
inline const QString kLegendaFechamentoAnexoIII = QStringLiteral("RECEITA CORRENTE LÍQUIDA (III) = (I-II)");

// The operator's rows of report 203 in SEQUENCIA order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoIII(db::Database& banco, const QString& cpf);

// What sets the two designs apart.
struct FormaAnexoIII {
    const char* classe;
    bool linhaFechamento;   // the closing line of lines "1" and "II"
    QStringList destacadas; // REFERENCIA1 of the lines bold on silver
};
// The design of an edition: up to 2019 the first, from 2020 the second.
const FormaAnexoIII& formaAnexoIII(EdicaoRREO edicao);

class TQr_Rel_Rec_Corrente_Liquida_AnexoIII : public LayoutFiscal {
public:
    // The month captions come from the window's twelve MMAAAA keys.
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII(db::Database& banco, EdicaoRREO edicao, const std::array<QString, 12>& meses);

    bool layoutAntigo() const { return forma_.linhaFechamento; }

private:
    void reportStart() override;

    const FormaAnexoIII& forma_;
    // VALOR01..VALOR12, TOTAL01 and TOTAL02 of lines I and II (closing line).
    std::array<Currency, 14> somas_{};
};

// The design of the editions from 2020.
class TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed : public TQr_Rel_Rec_Corrente_Liquida_AnexoIII {
public:
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed(db::Database& banco, const std::array<QString, 12>& meses)
        : TQr_Rel_Rec_Corrente_Liquida_AnexoIII(banco, EdicaoRREO::E2020, meses)
    {}
};

} // namespace tavrin
