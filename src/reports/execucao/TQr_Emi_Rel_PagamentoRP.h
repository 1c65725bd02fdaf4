#pragma once
// "PAGAMENTO DE RESTOS A PAGAR ...": the payments of carried-over
// commitments of a period, one line per payment or reversal, in órgão order
// with a running total by source of payment (the órgão bands stay off: the
// launcher groups these payments by source only). A reversal prints "S"
// under ESTOR and lowers the totals by its gross amount.
#include "execution/ExtratoFornecedor.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

struct SelecaoPagamentoRP {
    QDate inicio, fim;                  // payment dates
    QString conta;                      // filter 01: the bank account (digits), empty for all
    std::optional<QString> ano;         // year of inscription (filter 07)
    std::optional<FiltroExtrato> campo; // TFrmSelecaoCampo, on the carried-over commitment
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    QString versaoFonte; // of the source descriptions
};

// CODIGO, CODCONTA, TPPAGO, VL_EMP, NEMP_RP, ANO_RP, PARCELA, CHEQUE, DOC_DEBAUT,
// DATAMOV, TPLANCAMENTO, NOME, DTEMP, ORGAO, DESCORGAO, ACAO, NDESP, FONTE,
// HISTORICO, VALOR_RP, DESCR_FONTE, CONTA. A source or bank account missing
// from its table prints blank (never the data of an earlier line).
std::shared_ptr<report::MemoryRowSource> consultaPagamentoRP(db::Database& banco, const SelecaoPagamentoRP& s);
ConsultaRelatorio sqlConsultaPagamentoRP(const SelecaoPagamentoRP& s);

class TQr_Emi_Rel_PagamentoRP : public report::FramedReport {
public:
    // `historico`: the commitment's history under each line (filter 02).
    explicit TQr_Emi_Rel_PagamentoRP(bool historico);
    const Currency& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double numero = 0, data = 20, edu = 36, sau = 40, funcional = 45, favorecido = 82,
                                pagamento = 147, empenhado = 165, pago = 188, parcela = 211, estorno = 218, conta = 225,
                                controle = 262;
    };
    void montarCabecalhoColunas();
    void montarGrupoFonte();
    void montarDetalhe(bool historico);
    void montarResumo();
    void reportStart() override;

    Currency fonte_, geral_, impresso_;
};

} // namespace tavrin
