#pragma once
// "RELAÇÃO DOS RESTOS A PAGAR ...": every carried-over commitment with what
// was inscribed (processed, non-processed), cancelled, liquidated in the
// exercise and paid up to a competência, and the balance still to pay,
// by órgão or, in the alphabetical list, by creditor without órgão bands.
// The ten amounts of each commitment come from one query: its cancellations,
// liquidations and payments net of their reversals are summed in a grouped
// sub-select by (ANO, NEMP).
//
//   auto linhas = consultaRelacaoRestosAPagar(banco, selecao);
//   TQr_Emi_Rel_RelacaoRestosAPagar rel(false, historico);  rel.setRows(linhas);
#include "execution/ExtratoFornecedor.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

struct SelecaoRestosAPagar {
    QString competencia;                // MMAAAA: the movements up to it
    std::optional<QString> ano;         // year of inscription; nullopt: every year
    bool alfabetica = false;            // by creditor name, no órgão bands
    std::optional<FiltroExtrato> campo; // TFrmSelecaoCampo, on the carried-over commitment
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// ANO, NEMP, ORGAO, DESCR_ORGAO, FONTE, DATA, NDESP, HISTORICO, NOME, and the
// amounts VL_A (processed), VL_B (non-processed), VL_C (inscribed), VL_D and
// VL_E (cancelled processed / non-processed), VL_F (liquidated), VL_G and
// VL_H (paid of the processed / non-processed part, net of reversals).
std::shared_ptr<report::MemoryRowSource> consultaRelacaoRestosAPagar(db::Database& banco, const SelecaoRestosAPagar& s);
ConsultaRelatorio sqlConsultaRelacaoRestosAPagar(const SelecaoRestosAPagar& s);

class TQr_Emi_Rel_RelacaoRestosAPagar : public report::FramedReport {
public:
    // (a) to (h), then (i), (j) and (l).
    using Valores = std::array<Currency, 11>;
    static Valores valoresDaLinha(const report::Row& r);

    TQr_Emi_Rel_RelacaoRestosAPagar(bool alfabetica, bool historico);
    const Valores& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double anoNemp = 0, fonte = 20, data = 28, favorecido = 44, valores = 86, largura = 17.3;
    };
    void montarCabecalhoColunas();
    void montarGrupoOrgao();
    void montarDetalhe(bool historico);
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 11> valoresNaBanda(report::Band& b, double y, const report::Font& f);
    static void escrever(const std::array<report::Element*, 11>& alvo, const Valores& v);

    bool alfabetica_;
    Valores orgao_{}, geral_{}, impresso_{};
};

} // namespace tavrin
