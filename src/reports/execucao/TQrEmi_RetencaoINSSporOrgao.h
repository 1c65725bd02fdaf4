#pragma once
// "RETENÇÃO DE INSS DOS PRESTADORES DE SERVIÇO - POR ÓRGÃO": the INSS
// retentions of one retention account by budget órgão, with the creditor's
// CPF or CNPJ, the bank account of the payment, the commitment's value, the
// gross amount paid and the amount withheld (both with the row's sign), and
// the same rows as a workbook opened in the desktop's spreadsheet program.
#include "report/PageFrame.h"
#include "reports/execucao/TQrEmi_RetencaoINSSporPrestador.h"

#include <functional>
#include <memory>

namespace tavrin {

inline const QString kTituloRetencaoINSSOrgao =
    QStringLiteral("RETENÇÃO DE INSS DOS PRESTADORES DE SERVIÇO - POR ÓRGÃO - Período: ");
inline const QString kMsgGerarExcel = QStringLiteral("Deseja gerar em excel?");
inline const QString kMsgArquivoSeraAberto =
    QStringLiteral("O arquivo será aberto ao final da criação. \r\rPor favor, aguarde...");
inline const QString kMsgErroGerarArquivo = QStringLiteral("Ocorreu um erro ao gerar o arquivo!");

// ORGAO, DESCR, CODIGO, NOME, NDESP, HISTORICO, VALOR, DATAMOV, DOC_DEBAUT,
// DOC, TPLANCAMENTO, NEMP, CHEQUE, VALOREMP1, VALOREMP2, ANOEMP, CPFCNPJ,
// TIPOCREDOR, VL_EMP, CODCONTA, BANCO, AGENCIA, CONTA (the paying account;
// null when it is not in the chart): the retentions (RD 1) of the account
// for the year's and the carried-over commitments; by órgão and date.
ConsultaRelatorio sqlConsultaRetencaoINSSOrgao(const SelecaoRetencaoINSS& s);
std::shared_ptr<report::MemoryRowSource> consultaRetencaoINSSOrgao(db::Database& banco, const SelecaoRetencaoINSS& s);

// "CPF: 123.456.789-09" for TIPOCREDOR "1", else "CNPJ: 11.222.333/0001-81".
QString documentoRetencaoINSS(const QString& cpfcnpj, const QString& tipoCredor);
// A row's amounts as printed: withheld and paid carry the sign of the row
// (a reversal negative), the commitment's value does not.
struct ValoresRetencaoINSS {
    Currency empenho, pago, retido;
};
ValoresRetencaoINSS valoresRetencaoINSS(const report::Row& r);

class TQrEmi_RetencaoINSSporOrgao : public report::FramedReport {
public:
    TQrEmi_RetencaoINSSporOrgao(const QString& linhaConta, const QString& natureza, bool historico);
    Currency retido() const { return retidoTotal_; }
    Currency pago() const { return pagoTotal_; }

private:
    void reportStart() override;
    Currency retidoOrgao_, pagoOrgao_, retidoTotal_, pagoTotal_;
};

// The heading rows of the workbook (rows 1 to 5 of its first sheet).
struct CabecalhoPlanilhaINSS {
    QString tituloEstado, nomeEntidade, tituloRelatorio, linhaConta, natureza;
};
// Writes the workbook of the rows to `arquivo` (through a temporary file
// renamed at the end); throws std::runtime_error on failure.
void gravarPlanilhaRetencaoINSS(const QString& arquivo, const CabecalhoPlanilhaINSS& cabecalho,
                                const report::RowSource& linhas);

// Opens a file in the desktop's default program; false when it could not.
// Tests replace it, so nothing is launched.
std::function<bool(const QString&)>& abrirArquivoNoAplicativo();

} // namespace tavrin
