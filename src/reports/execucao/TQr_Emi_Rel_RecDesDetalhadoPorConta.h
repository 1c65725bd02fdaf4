#pragma once
// The movement lists of one kind, bank account by bank account: the budget
// revenue by revenue code, or the extra-budget revenue or expense of one
// extra-budget account. Each line prints its amount as stored; the code,
// account and grand totals carry its sign (a deduction lowers them, the
// reversal of a deduction gives the revenue back).
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>
#include <optional>

namespace tavrin {

inline const QString kTituloReceitasOrcamentarias = QStringLiteral("RELAÇÃO DE RECEITAS ORÇAMENTÁRIAS");
inline const QString kTituloReceitasOrcamentariasConta =
    QStringLiteral("RELAÇÃO DE RECEITAS ORÇAMENTÁRIAS POR CONTA - ");
inline const QString kTituloReceitasExtraConta = QStringLiteral("RELAÇÃO DE RECEITAS EXTRAORÇAMENTÁRIAS POR CONTA");
inline const QString kTituloDespesasExtraConta = QStringLiteral("RELAÇÃO DE DESPESAS EXTRAORÇAMENTÁRIAS POR CONTA");

// The kind of list (TipoRelacaoConta).
enum class TipoRelacaoConta { ReceitaOrcamentaria = 11, ReceitaExtra = 12, DespesaExtra = 22 };

struct SelecaoRelacaoConta {
    TipoRelacaoConta tipo = TipoRelacaoConta::ReceitaOrcamentaria;
    // Period, print scope, filter 01 (the bank account of the budget revenue
    // list, the extra-budget account of the other two), 04 and 09.
    FiltroExecucao filtro;
    std::optional<QString> fonte; // the fonte asked for, when one was
};

// CODIGO, CODCONTA, CHAVE, CODRECEITA, TPPAGO, TPLANCAMENTO, TIPO_LAN_REC,
// RETENCAO, VALOR, HISTORICO, DATAMOV, CONTA_CODCONTA and CONTA_DESCRICAO
// (the bank account), CHAVE_DESCRICAO (the counterpart account); by bank
// account, code and date.
ConsultaRelatorio sqlConsultaRelacaoConta(const SelecaoRelacaoConta& s);
std::shared_ptr<report::MemoryRowSource> consultaRelacaoConta(db::Database& banco, const SelecaoRelacaoConta& s);

// How a row counts in the totals (+1, -1, or 0 for a budget entry of no
// known kind) and the type printed for it.
struct SinalRelacao {
    int sinal = 0;
    QString tipo;
};
SinalRelacao sinalRelacaoConta(TipoRelacaoConta tipo, int tpLancamento, int tipoLanRec);

class TQr_Emi_Rel_RecDesDetalhadoPorConta : public report::FramedReport {
public:
    TQr_Emi_Rel_RecDesDetalhadoPorConta(TipoRelacaoConta tipo, bool historico);
    Currency totalGeral() const { return geral_; }

private:
    void reportStart() override;
    Currency codigo_, conta_, geral_;
};

} // namespace tavrin
