#pragma once
// "PAGAMENTO DE EMPENHOS ...": the budget payments of commitments of a
// period, one line per payment or payment reversal, with running totals by
// source of payment (TPPAGO, the fonte the SAGRES files report) and, unless
// grouped by source only, by órgão and ação. A reversal prints its amount
// as stored and lowers every total by it.
#include "execution/ExtratoFornecedor.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloPagamentoFonte = QStringLiteral("PAGAMENTO DE EMPENHOS - FONTE SAGRES");
inline const QString kTituloEstornoPagamentoFonte = QStringLiteral("ESTORNO DE PAGAMENTO DE EMPENHOS - FONTE SAGRES");
inline const QString kTituloPagamentoOrgao = QStringLiteral("PAGAMENTO DE EMPENHOS - POR ÓRGÃO");
inline const QString kTituloPagamentoTipoCredor = QStringLiteral("PAGAMENTO DE EMPENHOS - POR ÓRGÃO E TIPO CREDOR");

struct SelecaoPagamentoEmpenhos {
    QDate inicio, fim; // payment dates
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    QString versaoFonte;                // of the source descriptions
    bool soFonte = false;               // grouped by source of payment only, in its order
    bool soEstorno = false;             // reversals only
    std::optional<QString> fonte;       // one source of payment
    std::optional<int> tipoCredor;      // the commitment's TPCREDOR
    std::optional<FiltroExtrato> campo; // TFrmSelecaoCampo, on the commitment
    std::optional<int> conta;           // filter 01: the bank account
};

// CODIGO, CODCONTA, TPPAGO, VL_EMP, NEMP, PARCELA, CHEQUE, DOC_DEBAUT, DATAMOV,
// TPLANCAMENTO, NOME, DTEMP, ORGAO, ACAO, NDESP, FONTE, DESCORGAO, VL_EMPENHO,
// HISTORICO, DESCR_FONTE, DESCR_ACAO, CONTA (bank account number).
std::shared_ptr<report::MemoryRowSource> consultaPagamentoEmpenhos(db::Database& banco,
                                                                   const SelecaoPagamentoEmpenhos& s);
ConsultaRelatorio sqlConsultaPagamentoEmpenhos(const SelecaoPagamentoEmpenhos& s);

// CONTA + " - " + CHEQUE, or + " - " + DOC_DEBAUT without a cheque.
QString contaDocumento(const QString& conta, const QString& cheque, const QString& docDebAut);

class TQr_Emi_Rel_PagamentoEmpenhosNoMes : public report::FramedReport {
public:
    // `soFonte`: only the source-of-payment group (AgruparSoPorFonte);
    // `historico`: the commitment's history under each line (filter 02).
    TQr_Emi_Rel_PagamentoEmpenhosNoMes(bool soFonte, bool historico);
    const Currency& totalGeral() const { return impresso_; }

private:
    struct Col {
        static constexpr double numero = 0, data = 14, edu = 31, sau = 35, funcional = 40, favorecido = 82,
                                pagamento = 150, empenhado = 167, pago = 190, parcela = 213, estorno = 220, conta = 227,
                                controle = 262;
    };
    void montarCabecalhoColunas();
    void montarGrupos(bool soFonte);
    void montarDetalhe(bool historico);
    void montarResumo();
    void reportStart() override;

    Currency acao_, fonte_, orgao_, geral_, impresso_;
    bool soFonte_;
};

} // namespace tavrin
