#pragma once
// "RELAÇÃO DAS RECEITAS DO EXERCÍCIO": every revenue movement of the period
// (budget, extra-budget or both), bank account by bank account, each on a
// page of its own headed by the account, with the account's total: entries
// add, reversals subtract, a budget deduction subtracts and its reversal
// adds, as the money enters the bank.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloReceitasExercicio = QStringLiteral("RELAÇÃO DAS RECEITAS DO EXERCÍCIO");
inline const QString kTituloReceitasExercicioConta = QStringLiteral("RELAÇÃO DAS RECEITAS DO EXERCÍCIO POR CONTA - ");
inline const QString kPromptTipoReceitaExercicio =
    QStringLiteral("1 - Rec. Orçamentária e Extra\r2 - Rec. Orçamentária\r3 - Rec. Extra");
inline const QString kPromptRetencaoExercicio = QStringLiteral("1 - Todas\r2 - Retenção = S\r3 - Retenção = N");

struct SelecaoReceitaExercicio {
    FiltroExecucao filtro; // period, scope, filter 01 (bank account) and 04
    int origem = 1;        // 1 both, 2 budget (OE 1), 3 extra-budget (OE 2)
    int retencao = 1;      // 1 all, 2 'S', 3 'N'
};

// CODIGO, CODCONTA, DATAMOV, CHEQUE, DOC_DEBAUT, TPLANCAMENTO, TIPO_LAN_REC,
// OE, CODRECEITA, CHAVE, VALOR, HISTORICO, NOME (creditor), CONTA_DESCRICAO
// and CONTA_CONTA (the bank account); by account, date and control number.
ConsultaRelatorio sqlConsultaReceitaExercicio(const SelecaoReceitaExercicio& s);
std::shared_ptr<report::MemoryRowSource> consultaReceitaExercicio(db::Database& banco,
                                                                  const SelecaoReceitaExercicio& s);

class TQrEmi_RelacaoReceitaExercicio : public report::FramedReport {
public:
    explicit TQrEmi_RelacaoReceitaExercicio(bool historico);

private:
    void reportStart() override;
    Currency conta_;
};

} // namespace tavrin
