#pragma once
// The print of RGF Anexo I, "DEMONSTRATIVO DA DESPESA COM PESSOAL", A4
// landscape in the RGF frame: the lines of the edition over the twelve
// months of the current net revenue window (MM/AAAA captions), the total
// (a) and the restos a pagar column (b) (no amount: 0,00), the RCL lines and
// the limits against the DTP, the return-to-limit trajectory table, the
// system line, the note ("RGF", "AI") after its fixed footnote, and the
// signatures.
//
//   TQr_Rel_DespesaComPessoal_11ED rel(banco);               // from 2021; TQr_Rel_DespesaComPessoal before
//   rel.frame.dados.subtituloRelatorio = kSubtituloDozeMeses; // adds the previous-year registry
//   report::emitir(rel, "2", arquivo);
//
// The statement has no work rows: every preparation computes its figures
// again from the year database (the window variant of the monthly routine)
// with the window and RCL values the Anexo III builder left in the session,
// LIMITE_PESSOAL_MAX of the parameters and the trajectory values, and
// leaves the DTP in valoresRGF().DespesaTotalPessoalRGF.
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"

#include <functional>

namespace tavrin {

class LayoutDespesaPessoal : public LayoutFiscal {
public:
    LayoutDespesaPessoal(db::Database& banco, const EdicaoDespesaPessoal& edicao);

    // How the months are read (the benchmark compares both).
    CalculoDespesaPessoal calculo = CalculoDespesaPessoal::Janela;
    // The figures of the last preparation.
    const DemonstrativoDespesaPessoal& demonstrativo() const { return demonstrativo_; }
    const LimitesDespesaPessoal& limites() const { return limites_; }

protected:
    void reportStart() override;

private:
    void montarCabecalhoColunas();
    double montarDespesas(double y);
    double montarLimites(double y);
    double montarTrajetoria(double y);
    void preencher();

    db::Database& banco_;
    const EdicaoDespesaPessoal& edicao_;
    DemonstrativoDespesaPessoal demonstrativo_;
    LimitesDespesaPessoal limites_;
    std::array<report::Element*, 12> legendasMeses_{};
    // Per line printed: the twelve months, the total (a); lines I, II, III
    // are -1, -2, -3, the others the computation's index.
    struct LinhaImpressa {
        int fonte;
        std::array<report::Element*, 13> valores{};
    };
    std::vector<LinhaImpressa> linhas_;
    // IV, V, VI, VII, VIII, IX, X, XI: value and percentage.
    std::array<report::Element*, 8> valoresLimite_{}, percentuaisLimite_{};
    std::vector<report::Element*> trajetoria_; // everything of the table, blanked together
    std::array<report::Element*, 3> exercicios_{}, quadrimestres_{};
    std::array<report::Element*, 9> celulas_{};
};

// Up to 2020: 13 computations, Benefícios and Outros benefícios sub-lines.
class TQr_Rel_DespesaComPessoal : public LayoutDespesaPessoal {
public:
    explicit TQr_Rel_DespesaComPessoal(db::Database& banco);
};

// From 2021: 12 computations, the line of expense not executed in the budget.
class TQr_Rel_DespesaComPessoal_11ED : public LayoutDespesaPessoal {
public:
    explicit TQr_Rel_DespesaComPessoal_11ED(db::Database& banco);
};

inline const QString kSubtituloNoExercicio = QStringLiteral("(no Exercício)");

// The execution screen's personnel indices: the statement of the
// competência's year ("(no Exercício)": the exercise's books alone; twelve
// months: with the previous-year registry), the pension organ copied from
// the parameters first, handed to `emitir`.
void emitirDespesaPessoalIndices(db::Database& banco, bool dozeMeses,
                                 const std::function<void(report::Report&)>& emitir);

} // namespace tavrin
