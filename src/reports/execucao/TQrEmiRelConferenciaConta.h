#pragma once
// The conferences of treasury movements, day by day: each movement in the
// Débito (money entering the bank) or Crédito column, a transfer in both, the
// day's and the report's totals, and the withholdings split by their kind
// (ISS, IRRF, INSS, own pension scheme, others).
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloConferenciaRetencao =
    QStringLiteral("CONFERÊNIA DE LANÇAMENTO DE RETENÇÃO ORÇAMENTÁRIA - Período :");
inline const QString kTituloConferenciaReceita =
    QStringLiteral("CONFERÊNIA DE LANÇAMENTO DE RECEITA ORÇAMENTÁRIA/EXTRA - Período :");
inline const QString kTituloConferenciaLancamentos = QStringLiteral("CONFERÊNIA DE LANÇAMENTO - Período :");

struct SelecaoConferencia {
    enum class Tipo {
        Retencao,    // budget revenue withheld, and reversals tied to a commitment
        Receita,     // extra-budget revenue
        Lancamentos, // every movement of one account but opening and manual entries
    };
    Tipo tipo = Tipo::Retencao;
    FiltroExecucao filtro; // period, scope and filter 01 (bank or counterpart account)
};

// CODIGO, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO, CODCONTA,
// CHAVE, NEMP, NEMP_RP, CHEQUE, DOC_DEBAUT, VALOR, NOME (creditor) and
// CHAVE_RETENCAO (the counterpart's kind of withholding); by day.
ConsultaRelatorio sqlConsultaConferencia(const SelecaoConferencia& s);
std::shared_ptr<report::MemoryRowSource> consultaConferencia(db::Database& banco, const SelecaoConferencia& s);
// The same rows read through a cursor as the layout walks them (a year's
// movements are never held whole).
std::shared_ptr<const report::RowSource> cursorConferencia(db::Database& banco, const SelecaoConferencia& s);

// The kind of withholding of an account (its RETENCAO): 1 ISS to 5 others;
// 0 for none (empty, "0", "N" or a counterpart that is no withholding account).
int tipoRetencaoConta(const QString& retencao);

class TQrEmiRelConferenciaConta : public report::FramedReport {
public:
    TQrEmiRelConferenciaConta();
    using Tipos = std::array<Currency, 5>; // ISS, IRRF, INSS, Prev.Própria, OUTRAS
    const Tipos& retencoes() const { return geralTipo_; }
    Currency debito() const { return geralDebito_; }
    Currency credito() const { return geralCredito_; }

private:
    void reportStart() override;
    Currency diaDebito_, diaCredito_, geralDebito_, geralCredito_;
    Tipos diaTipo_{}, geralTipo_{};
};

} // namespace tavrin
