#pragma once
// "RECEITAS EXTRAORÇAMENTÁRIA POR CONTA BANCÁRIA E FONTE": the extra-budget
// receipts of the period by bank account, extra-budget account and fonte,
// with the totals of each fonte and of each extra-budget account.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloReceitaExtraContaFonte =
    QStringLiteral("RECEITAS EXTRAORÇAMENTÁRIA POR CONTA BANCÁRIA E FONTE");

struct SelecaoReceitaExtraContaFonte {
    FiltroExecucao filtro; // period, print scope and filter 01 (the bank account)
    QString versaoFonte;
};

// BANCO_DESCRICAO, CONTA (the bank account), EXTRA_DESCRICAO, FONTE_DESCR,
// NOME (creditor) and CODIGO, CHAVE, CODCONTA, OE, DATAMOV, VALOR, RETENCAO,
// TPPAGO, TPLANCAMENTO, FORNECEDOR, DC, NEMP, NEMP_RP, ANO_RP of the
// receipts (RD 1, OE 2); by bank account, extra-budget account, fonte, date.
ConsultaRelatorio sqlConsultaReceitaExtraContaFonte(const SelecaoReceitaExtraContaFonte& s);
std::shared_ptr<report::MemoryRowSource> consultaReceitaExtraContaFonte(db::Database& banco,
                                                                        const SelecaoReceitaExtraContaFonte& s);

class TQrEmi_Receita_Extra_Conta_Fonte : public report::FramedReport {
public:
    TQrEmi_Receita_Extra_Conta_Fonte();

private:
    void reportStart() override;
    Currency fonteDebito_, fonteCredito_, extraDebito_, extraCredito_;
};

} // namespace tavrin
