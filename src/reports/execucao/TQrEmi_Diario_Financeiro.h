#pragma once
// "LIVRO DIÁRIO": every treasury movement of a period, day by day, with its
// amount (commitment payments at their gross amount, every other movement
// at VALOR, reversals added like entries), the account it is posted to and
// the counterpart account; per day its total and the total up to it, and
// the period's total.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloDiario = QStringLiteral("LIVRO DIÁRIO");

struct SelecaoDiario {
    QDate inicio, fim;
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
};

// The movements by DATAMOV, RD, OE with VALOR_DIARIO, NOME_CREDOR,
// CONTA_DEBITO and CONTA_CREDITO, read through a cursor as the pages fill
// (a year holds hundreds of thousands).
std::shared_ptr<const report::RowSource> consultaDiario(db::Database& banco, const SelecaoDiario& s);
ConsultaRelatorio sqlConsultaDiario(const SelecaoDiario& s);
// The period's total as the diary counts it.
Currency totalDiario(db::Database& banco, const SelecaoDiario& s);

class TQrEmi_Diario_Financeiro : public report::FramedReport {
public:
    TQrEmi_Diario_Financeiro();

    Currency totalPeriodo() const { return acumulado_; }

private:
    struct Col {
        static constexpr double controle = 0, descricao = 14, banco = 98, valor = 122, debito = 146, credito = 168,
                                fim = 190;
    };
    void montarCabecalhoColunas();
    void montarDia();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Currency dia_, acumulado_;
};

} // namespace tavrin
