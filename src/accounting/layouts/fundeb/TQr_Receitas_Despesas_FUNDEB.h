#pragma once
// "RECEITAS E DESPESAS COM O FUNDEB": the FUNDEB statement of
// ReceitasDespesasFUNDEB.h section by section: balances (one amount),
// receipts and extra-budget expenses (the two months and up to the month),
// commitments (committed, liquidated, paid, with their expense nature,
// resource, date and history), each section closed by its totals.
//
//   TQr_Receitas_Despesas_FUNDEB rel;
//   rel.frame.dados.subtituloRelatorio = subtituloReceitasDespesasFUNDEB(competencia);
//   rel.setRows(consultaReceitasDespesasFUNDEB(banco, cpf));
#include "core/Currency.h"
#include "core/Competencia.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

inline const QString kTituloReceitasDespesasFundeb = QStringLiteral("RECEITAS E DESPESAS COM O FUNDEB");
inline QString subtituloReceitasDespesasFUNDEB(const Competencia& c)
{
    return QStringLiteral("ATÉ O MÊS: ") + c.mmaaaa();
}

class TQr_Receitas_Despesas_FUNDEB : public report::FramedReport {
public:
    TQr_Receitas_Despesas_FUNDEB();

private:
    // The three kinds of section: balances, receipts and extra-budget
    // expenses, budget expense.
    enum Tipo { Saldo, Receita, Despesa };
    static Tipo tipoDaSecao(const QString& tipo);
    struct Col {
        static constexpr double codigo = 0, descricao = 22, valores = 115, largura = 25;
    };
    void montarCabecalho();
    void montarDetalhe();
    void montarRodape();
    void montarResumo();
    void reportStart() override;

    // VALOR01 to VALOR03 of the section under way.
    std::array<Currency, 3> somas_{};
    int ultimoTipo_ = -1;
};

} // namespace tavrin
