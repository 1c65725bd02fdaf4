#pragma once
// "DESPESAS EXTRAORÇAMENTÁRIAS A PAGAR DO EXECÍCIO": the retentions withheld
// from commitment payments in a period that are still to be paid over, per
// extra-budget account: withheld − reversed − (paid − payment reversed),
// the payments counted whenever they happened.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

// The title keeps the system's own spelling.
inline const QString kTituloDEAPagar = QStringLiteral("DESPESAS EXTRAORÇAMENTÁRIAS A PAGAR DO EXECÍCIO");

struct SelecaoDEAPagar {
    QDate inicio, fim;
    QString competencia; // MMAAAA: retentions up to it
    std::optional<int> conta;
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// NEMP, PARCELA, CHAVE, MMAA, DOC, VLREC, VLESTREC, VLDESP, VLESTDESP, VALOR
// and DESCRICAO_CONTA, by CHAVE, MMAA, NEMP, PARCELA.
std::shared_ptr<report::MemoryRowSource> consultaDEAPagar(db::Database& banco, const SelecaoDEAPagar& s);
ConsultaRelatorio sqlConsultaDEAPagar(const SelecaoDEAPagar& s);

class TQr_Emi_Rel_DE_APagarDoExercicio : public report::FramedReport {
public:
    TQr_Emi_Rel_DE_APagarDoExercicio();

private:
    struct Col {
        static constexpr double nemp = 0, doc = 30, parcela = 90, mmaa = 120, valor = 155, fim = 190;
    };
    void reportStart() override;
    Currency grupo_, total_;
};

} // namespace tavrin
