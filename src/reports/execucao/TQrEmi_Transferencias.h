#pragma once
// The transfer reports: "TRANSFERÊNCIA DE VALORES" (each transfer of a
// period as a pair of lines, the receiving account on the debit side and
// the giving account on the credit side) and the comparison of the
// transfers granted and received through a pair of transfer accounts of
// PCASP classes 3 and 4.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kPromptTipoTransferencia =
    QStringLiteral("Informe o Tipo do Relatório: \r\r1 - Transferências Gerais\r2 - Transferências entre contas "
                   "bancárias\r3 - Transferências concedidas/recebidas");
inline const QString kPromptContaConcedida = QStringLiteral("Informe a conta de transferência CONCEDIDA.");
inline const QString kPromptContaRecebida = QStringLiteral("Informe a conta de transferência RECEBIDA.");

struct SelecaoTransferencias {
    QDate inicio, fim;
    enum class Tipo { Gerais = 1, EntreBancos = 2, ConcedidasRecebidas = 3 } tipo = Tipo::Gerais;
    std::optional<int> conta; // filter 01
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};
QString tituloTransferencias(SelecaoTransferencias::Tipo tipo, const FiltroExecucao& f);

// The transfers (RD 3) by DATAMOV, with the receiving account (CHAVE) in
// DESCRICAO_RECEITA / CONTA_RECEITA and the giving one (CODCONTA) in
// DESCRICAO_DESPESA / CONTA_DESPESA.
std::shared_ptr<report::MemoryRowSource> consultaTransferencias(db::Database& banco, const SelecaoTransferencias& s);
ConsultaRelatorio sqlConsultaTransferencias(const SelecaoTransferencias& s);

class TQrEmi_TransferenciaValores : public report::FramedReport {
public:
    explicit TQrEmi_TransferenciaValores(bool historico);

private:
    void reportStart() override;
    Currency debito_, credito_;
};

struct SelecaoComparativo {
    QDate inicio, fim;
    int concedida = 0, recebida = 0;
};
// Each transfer of the period joined to the transfer account of the pair it
// touches (PCASP strictly between 300000000 and 500000000), by date and account.
std::shared_ptr<report::MemoryRowSource> consultaComparativo(db::Database& banco, const SelecaoComparativo& s);
ConsultaRelatorio sqlConsultaComparativo(const SelecaoComparativo& s);

class TQrEmi_TransferenciaConcedidaRecebida : public report::FramedReport {
public:
    explicit TQrEmi_TransferenciaConcedidaRecebida(bool historico);

private:
    void reportStart() override;
    Currency debito_, credito_;
};

} // namespace tavrin
