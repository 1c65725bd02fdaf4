#pragma once
// SIAI 2020 annexes 08 (credit operations against capital expense, the
// golden rule) and 10 (asset sales and the application of their revenue):
// fixed lines computed from sums over the whole year database up to the end
// month F of the fiscal window (AN_FIM), whatever the run's scope. The sums
// are read once into a struct; the writers take the struct, so a test
// gives sums of its own.
//
//   GerarSIAI_Anexo08_OperacoesCredito_2020(banco, valores, arquivoAnexoSiai(pasta, "A08_", valores.periodo()));
#include "core/RecordLayout.h"
#include "exports/siai/ValoresSiai.h"

#include <array>

namespace tavrin {

// The capital expense of one element group ("4", "44", "45", "46").
struct DespesaCapitalSiai {
    Currency lei;                                 // law appropriation
    Currency creditos, anulacoes;                 // decrees up to F: every kind but annulment, and annulments
    Currency remanejadoDebito, remanejadoCredito; // reallocations up to the competência, 'S' and 'A'
    Currency empenhado;                           // commitments up to F less their annulments up to F
    Currency liquidado;                           // liquidations up to F less their reversals, of commitments up to F
};

// The revenue of one prefix of the revenue code.
struct ReceitaCapitalSiai {
    Currency previsao;  // law forecast of the year
    Currency realizado; // receipts up to F less reversals
};

inline constexpr std::array<const char*, 4> kGruposCapitalSiai{"4", "44", "45", "46"};

struct SomasAnexo08 {
    ReceitaCapitalSiai operacoesCredito;      // revenue codes 21...
    std::array<DespesaCapitalSiai, 4> grupos; // kGruposCapitalSiai
    bool dezembro = false;                    // F is December: the unprocessed column (2018) is filled
};

struct SomasAnexo10 {
    std::array<ReceitaCapitalSiai, 4> alienacoes; // revenue codes 22, 221, 222, 223
    std::array<DespesaCapitalSiai, 4> grupos;     // kGruposCapitalSiai
    bool dezembro = false;                        // F is December: the unprocessed column is filled
    Currency receitaAnterior, despesaAnterior;    // previous years' asset-sale revenue and its expense
};

// The amounts as the records carry them: nine lines of three, fourteen of four.
using LinhasAnexo08 = std::array<std::array<Currency, 3>, 9>;
using LinhasAnexo10 = std::array<std::array<Currency, 4>, 14>;
LinhasAnexo08 linhasAnexo08(const SomasAnexo08& s);
// 2019: the same lines but the result (line 9): realised less committed,
// and the forecast's balance less the appropriation's.
LinhasAnexo08 linhasAnexo08_2019(const SomasAnexo08& s);
LinhasAnexo10 linhasAnexo10(const SomasAnexo10& s);
// 2018: six lines of five (forecast or appropriation without reallocations,
// committed, liquidated or realised, unprocessed, balance), and annex 10's
// lines without code 223 and the zero line after the revenue.
using LinhasAnexo08_2018 = std::array<std::array<Currency, 5>, 6>;
using LinhasAnexo10_2018 = std::array<std::array<Currency, 4>, 12>;
LinhasAnexo08_2018 linhasAnexo08_2018(const SomasAnexo08& s);
LinhasAnexo10_2018 linhasAnexo10_2018(const SomasAnexo10& s);

extern const RecordLayout kRegistroA08_2020;
extern const RecordLayout kRegistroA10_2020;
extern const RecordLayout kRegistroA08_2018;

inline const QString kMsgAnFimSiai =
    QStringLiteral("O mês final do exercício (AN_FIM) não está informado nos parâmetros do RREO/RGF (TBINFOR_REORGF).");

// F is the AN_FIM of the competência's fiscal-report parameters;
// FalhaArquivo when it is empty (every sum would be zero).
SomasAnexo08 lerSomasAnexo08(db::Database& banco, const ValoresSiai& v);
SomasAnexo10 lerSomasAnexo10(db::Database& banco, const ValoresSiai& v);

void escreverAnexo08_2020(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s);
void escreverAnexo10_2020(const QString& arquivo, const ValoresSiai& v, const SomasAnexo10& s);

void escreverAnexo08_2019(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s);
void escreverAnexo08_2018(const QString& arquivo, const ValoresSiai& v, const SomasAnexo08& s);
void escreverAnexo10_2018(const QString& arquivo, const ValoresSiai& v, const SomasAnexo10& s);

void GerarSIAI_Anexo08_OperacoesCredito_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo10_AlienacaoAtivos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo08_OperacoesCredito_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo08_OperacoesCredito_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo10_AlienacaoAtivos_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

} // namespace tavrin
