#pragma once
// The data of the monthly package's Anexo I and II pages, the revenue
// forecast against collection and the treasury statements: one function
// per layout, each reading the treasury and budget tables with grouped
// queries (the print scope bound as values) and handing the layout rows or
// a record it prints without running SQL. Level sums are added in memory
// from the same rows the detail lines print, so a heading always equals
// the lines under it.
//
//   auto ro = consultaAnexoI_RO(banco, competencia, escopo, ctx().VersaoReceita);
//   TQrRel_AnexoI_RO layout(totais);  layout.setDados(ro);
//
// The balance functions of the shell (CalcularSaldoContaBancaria,
// CalcularSaldoBancos) work through dmRelFinanceiro: the functions here
// take the one that exists or make one on `banco` for their call. Every
// database error reaches the caller; no amount is printed as 0,00 for a
// query that failed.
#include "core/Competencia.h"
#include "core/Currency.h"
#include "report/RowSource.h"
#include "shell/EscopoImpressao.h"

#include <map>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// The four collected amounts of a revenue code or level: revenue proper and
// deductions, of the month and up to the month, entries positive and
// reversals negative; deductions as the sums of their rows (positive), the
// layouts print them with the opposite sign.
struct ValoresArrecadacao {
    Currency mes, deducaoMes, ateMes, deducaoAteMes;
    ValoresArrecadacao& operator+=(const ValoresArrecadacao& o);
};

// The heading levels of a ten-digit revenue code: prefixes of 1, 2, 3, 4, 6
// and 8 digits.
inline constexpr std::array<int, 6> kNiveisReceita{1, 2, 3, 4, 6, 8};
// The level code: the prefix of that length followed by zeros up to ten.
QString codigoNivelReceita(const QString& codigo, int tamanho);

// TQrRel_AnexoI_RO: one row per revenue code with budget revenue (RD 1,
// OE 1) up to the competência: CODRECEITA, VL_MES, VL_DEDUCAO_MES,
// VL_ATEMES, VL_DEDUCAO_ATEMES; the sums of every level prefix; the
// descriptions of the revenue table's version.
struct ArrecadacaoAnexoI {
    std::shared_ptr<report::MemoryRowSource> linhas;
    std::map<QString, ValoresArrecadacao> niveis; // by prefix ("1", "11", "111", ...)
    std::map<QString, QString> descricoes;        // tbReceita CODIGO -> DESCR
};
ArrecadacaoAnexoI consultaAnexoI_RO(db::Database& banco, const Competencia& c, const EscopoPacote& escopo,
                                    const QString& versaoReceita);

// The account family of Anexos I and II.
enum class MembroContasAnexo { RE, DE, RT, DT };
// One row per account the member lists: CODIGO, CONTABIL_PCASP, GRUPOPCASP,
// DESCRICAO, VL_MES, VL_ATEMES (entries), VL_ESTORNO_MES, VL_ESTORNO_ATEMES
// (reversals), each a sum of its own rows.
std::shared_ptr<report::MemoryRowSource> consultaContasAnexo(db::Database& banco, MembroContasAnexo membro,
                                                             const Competencia& c, const EscopoPacote& escopo);

// TQrRel_AnexoII_DO: one row per organ and expense nature with commitments
// up to the competência: ORGAO, NDESP, DESCR (organ), DESCR_1 (nature),
// VL_MES, VL_ATEMES (gross budget payments, reversals negative).
std::shared_ptr<report::MemoryRowSource> consultaAnexoII_DO(db::Database& banco, const Competencia& c,
                                                            const EscopoPacote& escopo);

// TQrRel_AnexoI_II_SaldoContas: the bank accounts registered up to the
// competência that are flagged CA '1' or moved up to it: CODIGO,
// CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, SALDO_ANTERIOR (before the first
// day of the month), SALDO_ATUAL (before the first day of the next month),
// SALDO_ABERTURA (the year's opening balance).
std::shared_ptr<report::MemoryRowSource> consultaSaldoContasAnexo(db::Database& banco, const Competencia& c,
                                                                  const EscopoPacote& escopo);

// TQrRel_ReceitaPrevistaArrecadada: the forecast of the budget law and the
// collection up to the competência, by revenue code and fonte.
struct PrevistaArrecadada {
    Currency previstaReceita, previstaDeducao, arrecadadaReceita, arrecadadaDeducao;
    PrevistaArrecadada& operator+=(const PrevistaArrecadada& o);
};
struct ReceitaPrevistaArrecadada {
    // CODIGO, FONTE: every pair with a forecast line of the year or collection
    // up to the competência, by code then fonte.
    std::shared_ptr<report::MemoryRowSource> linhas;
    std::map<QString, PrevistaArrecadada> niveis;                      // by prefix; the whole code: every fonte of it
    std::map<std::pair<QString, QString>, PrevistaArrecadada> detalhe; // by (code, fonte)
    std::map<QString, QString> descricoes;
};
ReceitaPrevistaArrecadada consultaReceitaPrevistaArrecadada(db::Database& banco, const Competencia& c,
                                                            const EscopoPacote& escopo, const QString& versaoReceita);

// The first day after the competência, as the balance functions take it
// ("MM/01/AAAA", "01/01/AAAA+1" after December).
QString dataSeguinteCompetencia(const Competencia& c);
// The first day of the competência ("MM/01/AAAA").
QString dataInicioCompetencia(const Competencia& c);

} // namespace tavrin
