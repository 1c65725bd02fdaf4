#pragma once
// "RELAÇÃO DOS EMPENHOS": the commitments of a period with their value,
// annulments, net payments and balance to pay, totalled per órgão (and per
// ação when asked) and for the report. Printed by the launcher, and by the
// commitment grid and the monthly balancete with their own selection.
//
//   auto linhas = consultaRelacaoDosEmpenhos(banco, selecao);
//   TQr_Emi_RelacaoDosEmpenhos rel(detalhar, selecao.porAcao);   rel.setRows(linhas);
#include "execution/ExtratoFornecedor.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"
#include "reports/execucao/SomasEmpenho.h"

#include <memory>

namespace tavrin {

// The selection of the commitment list.
struct SelecaoRelacaoEmpenhos {
    QDate inicio, fim;   // commitment dates
    CorteExecucao corte; // of annulments and payments
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    std::optional<FiltroExtrato> campo;  // TFrmSelecaoCampo
    std::optional<QStringList> credores; // CPF/CNPJ; nullopt: every creditor
    enum class Ordem { Numero = 1, Data, Fornecedor, Valor } ordem = Ordem::Numero;
    bool porAcao = false; // rows ordered by ação inside the órgão
    // Conditions already bound (" and ..." over e, f and o), such as the
    // commitment grid's filter.
    ConsultaRelatorio condicoes;
};

// NEMP, ORGAO, DATA, ACAO, NDESP, FONTE, VALOR, NUMEROLICI, TPLICI, HISTORICO,
// COMP_HISTORICO, DESCR (órgão), NOME (creditor), DESCR_ACAO, VL_ANULADO,
// VL_PAGO; ordered by órgão first.
std::shared_ptr<report::MemoryRowSource> consultaRelacaoDosEmpenhos(db::Database& banco,
                                                                    const SelecaoRelacaoEmpenhos& s);
ConsultaRelatorio sqlConsultaRelacaoDosEmpenhos(const SelecaoRelacaoEmpenhos& s);

class TQr_Emi_RelacaoDosEmpenhos : public report::FramedReport {
public:
    // `historico`: the second line "Histórico:"; `porAcao`: the ação group.
    TQr_Emi_RelacaoDosEmpenhos(bool historico, bool porAcao);

    struct Totais {
        Currency empenhado, anulado, pago, aPagar;
        void somar(const Totais& o);
    };
    const Totais& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double numero = 0, data = 17, funcional = 36, favorecido = 76, empenhado = 170, anulado = 197,
                                pago = 224, aPagar = 251, largura = 26;
    };
    void montarCabecalhoColunas();
    void montarGrupos(bool porAcao);
    void montarDetalhe(bool historico);
    void montarResumo();
    void reportStart() override;
    void totaisNaBanda(report::Band& b, double y, std::array<report::Element*, 4>& alvo);
    static void escrever(const std::array<report::Element*, 4>& alvo, const Totais& t);

    Totais linha_, acao_, orgao_, geral_, impresso_;
    std::array<report::Element*, 4> linhaEl_{}, acaoEl_{}, orgaoEl_{}, geralEl_{};
    report::Element *LB_ORGAO = nullptr, *LB_ACAO = nullptr, *LB_ORGAO2 = nullptr, *LB_ACAO2 = nullptr;
};

} // namespace tavrin
