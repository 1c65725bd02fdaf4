#pragma once
// The print of Anexo III ("Demonstrativo da Receita Corrente Líquida"), A4
// landscape: the caption, the twelve months of the window headed MM/AAAA,
// the twelve-month total and the year's updated forecast.
//
// Up to the 2019 edition the rows end at the deductions and a closing line
// sums lines I and II (the deductions are negative) under the edition's
// caption of the net revenue; from 2020 the builder writes lines III to VII
// itself and the layout prints III, V and VII bold on silver.
//
//   TQr_Rel_Rec_Corrente_Liquida_AnexoIII rel(EdicaoRREO::E2021, valores.MesesJanelaRCL, "2021");
//   rel.setRows(consultaAnexoIII(banco, cpf));
#include "fiscal/anexos/EdicoesRREO.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <array>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoIII = QStringLiteral("Demonstrativo da Receita Corrente Líquida");

// The operator's rows of report 203 in SEQUENCIA order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoIII(db::Database& banco, const QString& cpf);

class TQr_Rel_Rec_Corrente_Liquida_AnexoIII : public report::FramedReport {
public:
    TQr_Rel_Rec_Corrente_Liquida_AnexoIII(EdicaoRREO edicao, const std::array<QString, 12>& meses,
                                          const QString& exercicio);

    bool layoutAntigo() const { return antigo_; }

private:
    void reportStart() override;

    bool antigo_;
    // VALOR01..VALOR12, TOTAL01 and TOTAL02 of lines I and II (old layout).
    std::array<Currency, 14> somas_{};
};

} // namespace tavrin
