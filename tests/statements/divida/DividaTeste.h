#pragma once
// The 2021 year fixture with the rows the debt statements read: three
// managing units, restos a pagar with their payments and cancellations,
// the register's rows, consolidated debts, and the helpers that add them.
#include "BancoTeste.h"
#include "core/Currency.h"

#include <QStringList>

namespace tavrin::test {

class DividaTeste : public BancoAnoTeste {
protected:
    void SetUp() override;

    static void restos(int nemp, const QString& ano, const QString& orgao, const QString& p, const QString& np,
                       int divida = 0);
    // A treasury row with the restos-a-pagar columns set.
    static void pagamentoRestos(int codigo, int tpLancamento, int nemp, const QString& ano, const QString& p,
                                const QString& np);
    static void cancelamentoRestos(int numero, int nemp, const QString& ano, const QString& liquidado,
                                   const QString& valor);
    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa);
    static void estornoLiquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa);
    static void registro(const QString& ug, const QString& ano, const QString& processado, const QString& abertura,
                         const QString& inscricao = QStringLiteral("0"), const QString& pagamento = QStringLiteral("0"),
                         const QString& cancelamento = QStringLiteral("0"));
    static void contaPCASP(const QString& codigo, const QString& descricao, const QString& natureza);
    static int contar(const QString& sql, const db::Params& p = {});
    static Currency somar(const QString& sql, const db::Params& p = {});
    // "ANO|PROCESSADO|UG|ABERTURA|INSCRICAO|PAGAMENTO|CANCELAMENTO" of every register row.
    static QStringList linhasRegistro();
};

} // namespace tavrin::test
