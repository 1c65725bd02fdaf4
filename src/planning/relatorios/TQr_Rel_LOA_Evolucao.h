#pragma once
// LOA evolution annexes: per revenue or expense group of the history, the
// amounts of three past years, the law of the current exercise and the LOA
// estimate, with the column totals. The revenue and the expense layouts are
// twins that differ in the first column's title and the margins of the rows.
//
//   TQr_Rel_LOA_Evolucao_receita r;  r.setRows(consultaHistoricoLOA(banco, "01"));
//   r.frame.dados.subtituloRelatorio = "...";   // the title line; tituloRelatorio is the system line
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class TQr_Rel_LOA_Evolucao : public report::FramedReport {
public:
    std::array<report::Element*, 5> anos{}; // year captions: AnoLOA - 4 .. AnoLOA

protected:
    // recuo: blanks before the groups other than the flush-left categories
    TQr_Rel_LOA_Evolucao(const QString& nome, const QString& tituloPrimeiraColuna, QStringList categorias, int recuo);
    void reportStart() override;

private:
    std::array<Currency, 5> total_{};
    QStringList categorias_;
    int recuo_;
};

class TQr_Rel_LOA_Evolucao_receita : public TQr_Rel_LOA_Evolucao {
public:
    TQr_Rel_LOA_Evolucao_receita();
};

class TQr_Rel_LOA_Evolucao_Despesa : public TQr_Rel_LOA_Evolucao {
public:
    TQr_Rel_LOA_Evolucao_Despesa();
};

} // namespace tavrin
