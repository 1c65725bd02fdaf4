#pragma once
// The data of the package's treasury statements: the SAGRES financial
// statement of chosen managing units, the extra-budget summary, the
// treasury verification term and the monthly decree check. Like the Anexo
// queries (ConsultasAnexos.h): grouped sums, the scope bound as values,
// every database error to the caller.
#include "accounting/layouts/anexos/ConsultasAnexos.h"

#include <array>

namespace tavrin {

// TQrRelFinanceiro: the treasury statement of the managing units `ugs`
// (their codes), lines I to XVI in the month and up to it.
struct DemonstrativoFinanceiro {
    enum Linha {
        ReceitaOrcamentaria,
        EstornoReceitaOrcamentaria,
        ReceitaOrcamentariaLiquida,
        ReceitaExtra,
        EstornoReceitaExtra,
        ReceitaExtraLiquida,
        TransferenciaRecebida,
        SaldoAnterior,
        DespesaOrcamentaria,
        EstornoDespesaOrcamentaria,
        DespesaOrcamentariaLiquida,
        DespesaExtra,
        EstornoDespesaExtra,
        DespesaExtraLiquida,
        TransferenciaLiberada,
        SaldoSeguinte,
        NumLinhas
    };
    // As printed: reversal lines with the opposite sign of their sums.
    std::array<std::array<Currency, 2>, NumLinhas> valores{}; // [line][0 month, 1 up to the month]
    std::array<Currency, 2> totalReceitas{}, totalDespesas{};
};
DemonstrativoFinanceiro consultaDemonstrativoFinanceiro(db::Database& banco, const Competencia& c,
                                                        const QStringList& ugs);

// TQr_Emi_ResumoRecDespExtra: the extra-budget accounts (EXTRAORC 1) by
// PCASP account and code: CODIGO, CONTABIL_PCASP, DESCRICAO, NATUREZA
// (empty when the PCASP account is missing), A1, A2 (opening debit and
// credit), B1, B2 (receipts up to the month and of the month), C1, C2
// (payments), D = (A1 + C1) - (A2 + B1).
std::shared_ptr<report::MemoryRowSource> consultaResumoRecDespExtra(db::Database& banco, const Competencia& c,
                                                                    const EscopoPacote& escopo);

// TQr_Emi_TermoDeConferenciaBancaria: the treasury accounts' balances
// before the first day after the competência.
struct TermoConferencia {
    int contas = 0; // accounts listed (none: the no-movement page)
    QString mes;    // "Dezembro de 2021"
    Currency caixa, bancos;
    Currency total() const { return caixa + bancos; }
};
TermoConferencia consultaTermoConferencia(db::Database& banco, const Competencia& c, const EscopoPacote& escopo);
// "(" + the total in words + ")", or the warning of a negative total.
QString extensoTermo(Currency total);
inline const QString kMsgConfiraSaldo = QStringLiteral("(Confira o SALDO, pois o mesmo encontra-se negativo...)");

// TQr_Emi_DecretoMensalConferencia: the decrees of the competência with the
// organ's description: NUMERO, ANO, ORGAO, DESCR, FUNCAO, SUBFUNCAO,
// PROGRAMA, ACAO, NDESP, FONTE, DATA, TIPO, VALOR, VALOR_SF, VALOR_AD,
// VALOR_EA, VALOR_OC.
std::shared_ptr<report::MemoryRowSource> consultaDecretoMensal(db::Database& banco, const Competencia& c);

} // namespace tavrin
