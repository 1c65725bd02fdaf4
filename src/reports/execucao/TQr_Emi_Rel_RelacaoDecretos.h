#pragma once
// "RELAÇÃO DOS DECRETOS": the lines of the credit decrees of a period, one
// group per decree number, with the kind of each line, its classification,
// its value and the sources that cover it; per decree and for the period
// the totals by kind and by source. The decree's total is supplementary +
// special + extraordinary (annulments apart), and an annulment line's
// VALOR_AD covers nothing.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

struct SelecaoDecretos {
    QDate inicio, fim;
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// The columns of TBDECRETO, by NUMERO, DATA, TIPO and classification.
std::shared_ptr<report::MemoryRowSource> consultaDecretos(db::Database& banco, const SelecaoDecretos& s);
ConsultaRelatorio sqlConsultaDecretos(const SelecaoDecretos& s);

// "Suplementação", "Especial", "Extraordinario", "Anulação" for S, E, X, A; blank otherwise.
QString tipoDecretoTexto(const QString& tipo);

class TQr_Emi_Rel_RelacaoDecretos : public report::FramedReport {
public:
    TQr_Emi_Rel_RelacaoDecretos();

    // By kind S, E, X, A, then by source SF, EA, AD, OC.
    using Totais = std::array<Currency, 8>;
    const Totais& totalGeral() const { return geral_; }

private:
    struct Col {
        static constexpr double funcional = 0, tipo = 58, valor = 80, fontes = 106, largura = 21;
    };
    void montarCabecalhoColunas();
    void montarGrupo();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;
    // The decree (or report) total and its four sources on one line, the
    // four kinds on the next.
    void totaisNaBanda(report::Band& b, double y, const QString& rotuloTotal, report::Element*& rotulo,
                       std::array<report::Element*, 9>& alvo);
    static void escrever(const std::array<report::Element*, 9>& alvo, const Totais& t);

    Totais decreto_{}, geral_{};
    std::array<report::Element*, 9> decretoEl_{}, geralEl_{};
};

} // namespace tavrin
