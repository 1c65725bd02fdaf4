#pragma once
// "DESPESA MENSAL POR FORNECEDOR (MÉDIA) - COM DESPESAS PAGAS ACIMA DE R$...":
// for every supplier whose net payments of the year exceed an amount, its
// committed, liquidated and paid expense month by month from January to the
// competência, the total and the monthly average (the total divided by the
// months elapsed, not by twelve), and the totals of all suppliers.
//
// One query lists the suppliers with their net payments; one grouped query
// by supplier and month gives every month cell.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kPromptOrdemFornecedorMedia = QStringLiteral("Ordenar por: \r1 - Valor\r2 - Fornecedor");
inline const QString kPromptDespesaPagaAcima = QStringLiteral("Informe a despesa paga acima de:");

struct SelecaoDespesaMensalFornecedor {
    QString competencia;  // MMAAAA: months 01 to its month
    Currency limite;      // net payments strictly above it
    bool porValor = true; // largest net payments first, else by name
    // An operator limited to work groups: the current group's commitment
    // block and bank accounts only.
    std::optional<int> grupoRestrito;
};

// "DESPESA MENSAL POR FORNECEDOR (MÉDIA) - COM DESPESAS PAGAS ACIMA DE R$10.000,00"
QString tituloDespesaMensalFornecedor(const Currency& limite);

// One row per supplier: FORNECEDOR, NOME, TIPOCREDOR, PAGO_ANO (net, the
// threshold's base), E01..E12, L01..L12, P01..P12 (zero after the
// competência), TE, TL, TP (totals) and ME, ML, MP (averages).
std::shared_ptr<report::MemoryRowSource> consultaDespesaMensalFornecedor(db::Database& banco,
                                                                         const SelecaoDespesaMensalFornecedor& s);
// The suppliers with their net payments (the main query).
ConsultaRelatorio sqlConsultaDespesaMensalFornecedor(const SelecaoDespesaMensalFornecedor& s);
// Every month cell of every supplier, grouped by supplier and month.
ConsultaRelatorio sqlMesesDespesaMensalFornecedor(const SelecaoDespesaMensalFornecedor& s);

class TQr_Emi_DespesaMensalFornecedorMedia : public report::FramedReport {
public:
    // `competencia` (MMAAAA): the months the average divides by.
    explicit TQr_Emi_DespesaMensalFornecedorMedia(const QString& competencia);
    // Committed, liquidated, paid of all suppliers.
    const std::array<Currency, 3>& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double rotulo = 0, meses = 17, largura = 17.6, total = 228.2, media = 252;
    };
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    std::array<Currency, 3> geral_{}, impresso_{};
    report::Element* media_ = nullptr;
};

} // namespace tavrin
