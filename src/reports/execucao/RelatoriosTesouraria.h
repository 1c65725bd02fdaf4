#pragma once
// The treasury branches of the launcher's tab "GERENCIAL": the account
// ledgers, the financial diary, the transfer reports, the bank balance
// summary, the account summary and the extra-budget retentions to pay;
// and the statement the treasury forms print from "Extrato Bancário".
#include "reports/LancadorRelatorios.h"
#include "treasury/FormularioCaixa.h"

namespace tavrin {

inline const QString kTituloRazao = QStringLiteral("RAZÃO MENSAL - Período :");
inline const QString kTituloRazaoOrcamentario = QStringLiteral("RAZÃO MENSAL ORÇAMENTÁRIO - Período :");
inline const QString kTituloExtratoExtra = QStringLiteral("EXTRATO EXTRAORÇAMENTÁRIO - Período :");

// The chart row of an account: "Código: ... - Desc.: ... C/C: ..." parts.
struct ContaPlanoTesouraria {
    int codigo = 0;
    QString descricao, conta;
};
std::optional<ContaPlanoTesouraria> contaDoPlano(db::Database& banco, int codigo);

// The net ledger of a treasury form's "Extrato Bancário" for the month of
// the request, or the account no-movement page, down the output road.
void emitirExtratoCaixa(db::Database& banco, const PedidoExtrato& pedido, SaidaRelatorio& saida);

// Registers the branches in ramosRelatorios().
void registrarRelatoriosTesouraria();

} // namespace tavrin
