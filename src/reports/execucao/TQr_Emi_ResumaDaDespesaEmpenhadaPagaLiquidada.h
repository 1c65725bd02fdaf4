#pragma once
// "RESUMO GERAL DA DESPESA EMPENHADA - LIQUIDADA - PAGA": per natureza de
// despesa, and per category, group and element above it, the committed,
// liquidated and paid expense (each net of its reversals) of the month, up
// to the month and of the two-month window ending with it.
//
// The amounts come from one grouped query by nature over the movement rows;
// the prefixes' amounts are added up from it, which gives what a sum query
// per prefix gives, since every commitment carries one nature.
//
//   auto linhas = consultaResumoDespesa(banco, {"122021", escopo, grupo});
//   TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada rel;  rel.setRows(linhas);
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloResumoDespesa = QStringLiteral("RESUMO GERAL DA DESPESA EMPENHADA - LIQUIDADA - PAGA");
inline const QString kMsgCadastreElemento = QStringLiteral("Cadastre este Elemento de Despesa na tabela");

struct SelecaoResumoDespesa {
    QString competencia; // MMAAAA
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// The nine amounts of a line: committed, liquidated and paid, each of the
// month, up to the month and of the two-month window.
using NoveValores = std::array<Currency, 9>;

// The first month of the two-month window: the month before the
// competência's, "00" for January (the opening month).
QString inicioBimestre(const QString& competencia);

// One row per nature of TBNDESP committed up to the competência (in any
// scope), by code: CODIGO, DESCR and V0..V8; for the prefixes of 1, 2 and 4
// characters (levels G1, G2, G3) CODIGO_Gn (the prefix and zeros), DESCR_Gn
// (null when the code is not registered) and V0_Gn..V8_Gn.
std::shared_ptr<report::MemoryRowSource> consultaResumoDespesa(db::Database& banco, const SelecaoResumoDespesa& s);
// The grouped sums by nature: NDESP and V0..V8.
ConsultaRelatorio sqlConsultaResumoDespesa(const SelecaoResumoDespesa& s);

class TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada : public report::FramedReport {
public:
    TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada();
    const NoveValores& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 19, valores = 93, largura = 20.4;
    };
    void montarCabecalhoColunas();
    void montarNivel(int nivel, int tamanho, const QString& nome);
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 9> valoresNaBanda(report::Band& b, double y, const report::Font& f);

    NoveValores geral_{}, impresso_{};
};

} // namespace tavrin
