#pragma once
// "RELAÇÃO DE DESPESAS ORÇAMENTÁRIAS POR CONTA": the budget payments of one
// bank account in a period, grouped by expense code, each line with its
// gross amount (VL_EMP) and its net amount (VALOR, after retentions), and
// both totalled per expense code and per account.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloDespOrcPorConta = QStringLiteral("RELAÇÃO DE DESPESAS ORÇAMENTÁRIAS POR CONTA");
inline const QString kMsgInformeConta = QStringLiteral("Informe o Nº da Conta!");

struct SelecaoDespOrcPorConta {
    QDate inicio, fim;
    int conta = 0; // filter 01
    bool soEstorno = false;
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// CODCONTA, CHAVE, NEMP, PARCELA, FORNECEDOR, TPPAGO, TPLANCAMENTO,
// TIPO_LAN_REC, RETENCAO, VL_EMP, VALOR, HISTORICO, DATAMOV, NOME (creditor),
// CONTA_CODCONTA and CONTA_DESCRICAO (the account); by account, expense code
// and date.
std::shared_ptr<report::MemoryRowSource> consultaDespOrcPorConta(db::Database& banco, const SelecaoDespOrcPorConta& s);
ConsultaRelatorio sqlConsultaDespOrcPorConta(const SelecaoDespOrcPorConta& s);

// "Ordinária", "Estorno", "Dedução", or blank for a kind none of them names.
QString tipoDespesaConta(int tpLancamento, int tipoLanRec);

class TQr_Emi_Rel_DespOrcPorConta : public report::FramedReport {
public:
    // Gross and net.
    using Dois = std::array<Currency, 2>;
    explicit TQr_Emi_Rel_DespOrcPorConta(bool historico);
    const Dois& totalUltimaConta() const { return impressoConta_; }

private:
    struct Col {
        static constexpr double chave = 0, empenho = 14, favorecido = 36, fonte = 96, tipo = 106, retencao = 123,
                                bruto = 138, liquido = 164, largura = 26;
    };
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe(bool historico);
    void reportStart() override;

    Dois despesa_{}, conta_{}, impressoConta_{};
};

} // namespace tavrin
