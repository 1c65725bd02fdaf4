#pragma once
// The save rules of the expense's documents: who a payroll commitment is owed
// to, the national sub-element and the appropriation's balance a commitment
// (and a resto) carries, the payroll group, document type and invoice a
// liquidation names. They are rows of their tables' rules (regrasDoEmpenho,
// regrasLiquidacao, regrasRestos).
#include "registries/RegrasGravacao.h"
#include "treasury/RegrasNotaFiscal.h"

namespace tavrin::regras {

// A national sub-element refused for the nature (6 digits): not two digits,
// or not one the nature offers when the year lists any for it. The
// commitment's save asks the same.
bool subelementoStnRecusado(db::Database& banco, const QString& natureza, const QString& stn,
                            db::Transaction* t = nullptr);

// A payroll nature's commitment is owed to the entity itself, type 3.
std::optional<FalhaRegra> folhaDaEntidade(const ContextoRegra& c, const LinhaRegra& l);
// The national sub-element of a commitment, one of its nature's.
std::optional<FalhaRegra> subelementoStnEmpenho(const ContextoRegra& c, const LinhaRegra& l);
// The commitment's value within the appropriation's balance it stored.
std::optional<FalhaRegra> saldoDaFicha(const ContextoRegra& c, const LinhaRegra& l);
// A resto's national sub-element: two digits.
std::optional<FalhaRegra> subelementoStnResto(const ContextoRegra& c, const LinhaRegra& l);

// What a liquidation's rules read of the commitment it liquidates
// (EMPENHO), as the road has it: the set's row before the stored one.
struct EmpenhoLiquidado {
    QString ndesp, subelemento, tpMeta, tpEmpenho, orgao, fornecedor;
    QDate data;
    QString unidade; // the managing unit of its organ
    DespesaLiquidada despesa() const { return {ndesp, subelemento, tpMeta, fornecedor}; }
};
std::optional<EmpenhoLiquidado> empenhoDaLiquidacao(const ContextoRegra& c, const LinhaRegra& l);

// A payroll commitment's liquidation names one of its unit's payroll groups.
std::optional<FalhaRegra> grupoFolhaLiquidacao(const ContextoRegra& c, const LinhaRegra& l);
// A liquidation names its fiscal document's type (a payroll commitment's own, written by its save, excepted).
std::optional<FalhaRegra> documentoLiquidacao(const ContextoRegra& c, const LinhaRegra& l);
// The invoice an element and sub-element require.
std::optional<FalhaRegra> notaFiscalLiquidacao(const ContextoRegra& c, const LinhaRegra& l);

// A commitment's payment (TBCAIXA, RD 2, OE 1) carries the invoice its
// commitment's element and sub-element require.
std::optional<FalhaRegra> notaFiscalPagamento(const ContextoRegra& c, const LinhaRegra& l);

} // namespace tavrin::regras
