#pragma once
// Anexo XXI of the annual accounts, "DEMONSTRATIVO DOS BENS MÓVEIS, IMÓVEIS
// INCORP. E MOD. OU BAIXADOS": per group of fixed assets (movable 1231,
// immovable 1232, intangible 124) and per PCASP account, what the year
// incorporated (the net liquidated amount of each commitment that bought an
// incorporated asset or work, the restos a pagar of capital elements
// liquidated in the year), the accounts that only carry an opening balance,
// and the write-offs by sale from the journal.
//
// The builder writes the operator's TBREL01 rows of its code in one
// transaction; the print adds the opening balances and the write-offs by
// manual entry per account and group, from sums read once.
//
//   const EscopoPacote e = escopoUltimaAtualizacao(ultimaAtualizacao, grupo, ug);
//   GerarAnexoXXI_BensIncorporadosBaixados(banco, "420", "122021", cpf, e);
#include "core/Currency.h"
#include "db/Database.h"
#include "shell/EscopoImpressao.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace tavrin {

inline const QString kRelAnexoXXI = QStringLiteral("420");
inline const QString kTituloAnexoXXI =
    QStringLiteral("ANEXO XXI  - DEMONSTRATIVO DOS BENS MÓVEIS, IMÓVEIS INCORP. E MOD. OU BAIXADOS");
inline const QString kRPLiquidadosAnexoXXI = QStringLiteral("R.P. Não Processados Liquidados no Exercício");
inline const QString kBaixaAlienacaoAnexoXXI = QStringLiteral("Receita de Alienação de Bens (BAIXA)");

// TIPO of the rows of a PCASP account: "0001" movable (1231...), "0002"
// immovable (1232...), "0003" any other.
QString tipoContaAnexoXXI(const QString& conta);

// Replaces the operator's rows of `rel`: commitments up to `competencia`
// (MMAAAA) in the scope, their liquidations net of reversals, the restos a
// pagar liquidations of the capital elements, the opening-balance and
// write-off rows of the fixed-asset accounts. Zero amounts are stored null.
void GerarAnexoXXI_BensIncorporadosBaixados(db::Database& banco, const QString& rel, const QString& competencia,
                                            const QString& operador, const EscopoPacote& escopo);

// Per PCASP account (CONTABIL_PCASP of the entity's accounts), in the scope:
// the opening balances (tbCaixa RD 0 on CODCONTA) and the manual entries
// that take assets out (RD 4 on CHAVE).
struct SaldosContasAnexoXXI {
    std::map<QString, Currency> abertura;
    std::map<QString, Currency> desincorporacao;

    // The opening balance of every account whose code begins with `prefixo`.
    Currency aberturaDoPrefixo(const QString& prefixo) const;
};
SaldosContasAnexoXXI saldosContasAnexoXXI(db::Database& banco, const EscopoPacote& escopo);

// Every reading the builder and the print make, each once, with its
// parameters: what the statement cannot do without.
std::vector<std::pair<QString, db::Params>> leiturasAnexoXXI(const QString& competencia, const EscopoPacote& escopo);

} // namespace tavrin
