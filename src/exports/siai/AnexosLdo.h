#pragma once
// SIAI annexes 29 to 37: the fiscal goals and risks of the LDO, kept by the
// LDO forms in tbLDO (one set of rows per report code), copied into the
// court's text files. Each generator reads its report's rows in one query;
// the writers alone take the rows, so a test or a benchmark gives them rows
// of its own.
//
// Annexes 29 to 32 and 35 to 37 write one record per row in the order of
// (GRUPO, SEQUENCIA), numbering lines as they go and adding their computed
// lines after the rows that carry them. Annexes 33 and 34 have fixed lines:
// each one takes the rows of its sequence numbers (or their sum) through a
// table, so a missing row gives zeros and an added row shifts nothing. The
// 2018 annex 33 takes its rows by position instead; a missing one gives
// zeros there too.
//
// Amounts, shares and variations are Currency, rounded once to cents half
// away from zero; a zero base gives a zero share.
//
//   GerarSIAI_Anexo34_SituacaoRPPS_2019(banco, valores, arquivoAnexoSiai(pasta, "A34_", valores.periodo()));
#include "core/Currency.h"
#include "core/RecordLayout.h"
#include "exports/siai/ValoresSiai.h"

#include <array>
#include <vector>

namespace tavrin {

// The report codes of tbLDO.
enum RelatorioLdo : int {
    kLdoRiscosFiscais = 1,
    kLdoMetasAnuais = 2,
    kLdoAvaliacaoMetas = 3,
    kLdoMetasComparadas = 4,
    kLdoEvolucaoPatrimonio = 5,
    kLdoAlienacaoAtivos = 6,
    kLdoRegimePrevidencia = 7,
    kLdoRenunciaReceita = 8,
    kLdoMargemExpansao = 9,
    kLdoRppsFinanceiro = 77,
    kLdoIndices = 99,
};

// One tbLDO row as the annexes read it.
struct LinhaLdo {
    int grupo = 0, sequencia = 0;
    std::array<Currency, 6> valor{}; // VALOR01 to VALOR06
    QString spb, tributo, modalidade, descricao;
    QString compensacao;
    std::array<Currency, 2> percentual{}; // PERCENTUAL01, PERCENTUAL02
    bool valor01Nulo = false;             // VALOR01 never entered
};

// The rows of a report code in (GRUPO, SEQUENCIA) order.
std::vector<LinhaLdo> lerLinhasLdo(db::Database& banco, int relatorio);
// The PIB: VALOR01 of the first row of the indices (report 99); zero without one.
Currency pibLdo(db::Database& banco);

// part × 100 / base, rounded once to cents half away from zero; a zero base gives 0.
Currency percentualLdo(Currency parte, Currency base);
// The variation of x on the value p of the year before, x / p × 100 − 100,
// with its sign inverted when both are negative and x is below p (the
// amount grew more negative); p = 0 gives 0.
Currency variacaoLdo(Currency x, Currency p);

// The detail records, as the court's tables give them.
RecordLayout layoutRegistroA29();
RecordLayout layoutRegistroA30();
RecordLayout layoutRegistroA31();
RecordLayout layoutRegistroA32();
RecordLayout layoutRegistroA33e34(); // A33_ and A34_: one table
RecordLayout layoutRegistroA35();
RecordLayout layoutRegistroA36();
RecordLayout layoutRegistroA37();

// The frame of the LDO annexes: header with 10 blanks, trailer "9" and 149.
MolduraAnexoSiai molduraLdo(const QString& codigo);

// One fixed line of annexes 33 and 34: the terms added (or subtracted)
// column by column, each the rows of one grupo with sequence numbers from
// `de` to `ate`; grupo kPorPosicao takes instead the rows at positions `de`
// to `ate` (from 1) of all the rows in their order.
inline constexpr int kPorPosicao = 0;
struct TermoLdo {
    int sinal; // +1 or -1
    int grupo, de, ate;
};
struct LinhaFixaLdo {
    int linha; // the line number of the code "1 nn"
    std::vector<TermoLdo> termos;
};
// The lines of each edition: 2018 writes annex 33 from seven rows by their
// position (lines 1 to 11 and 13) and annex 34 with a line 20; 2019 and
// later from nine rows by their sequence numbers, and without line 20.
const std::vector<LinhaFixaLdo>& linhasA33(int edicao = 2019);
const std::vector<LinhaFixaLdo>& linhasA34(int edicao = 2019);
// The three amounts of a fixed line over the rows.
std::array<Currency, 3> valoresLinhaFixa(const LinhaFixaLdo& linha, const std::vector<LinhaLdo>& linhas);

// The files from rows already read; `pib` of annexes 29 and 30 from report 99.
void escreverAnexo29(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas, Currency pib);
void escreverAnexo30(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas, Currency pib);
// Report 4's rows, grupo 1 (current values) before grupo 2 (constant).
void escreverAnexo31(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo32(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo33(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo34(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo33_2018(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo34_2018(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo35(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo36(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);
void escreverAnexo37(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaLdo>& linhas);

// Rows and file. The 2020 edition writes A31_ with the 2019 generator.
void GerarSIAI_Anexo29_MetasAnuais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo30_AvaliacaoMetasAnterior_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo31_MetasFiscais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo32_EvolucaoPatrimonio_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo33_AlienacaoAtivos_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo34_SituacaoRPPS_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo35_RenunciaReceita_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo36_MargemExpansao_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo37_RiscosFiscais_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

// The 2018 edition: annexes 29 to 32 and 35 to 37 are the 2019 generators;
// 33 and 34 have lines of their own.
inline constexpr auto& GerarSIAI_Anexo29_MetasAnuais_2018 = GerarSIAI_Anexo29_MetasAnuais_2019;
inline constexpr auto& GerarSIAI_Anexo30_AvaliacaoMetasAnteriores_2018 = GerarSIAI_Anexo30_AvaliacaoMetasAnterior_2019;
inline constexpr auto& GerarSIAI_Anexo31_MetasFiscais_2018 = GerarSIAI_Anexo31_MetasFiscais_2019;
inline constexpr auto& GerarSIAI_Anexo32_EvolucaoPatrimonioLiquido_2018 = GerarSIAI_Anexo32_EvolucaoPatrimonio_2019;
void GerarSIAI_Anexo33_AlienacaoAtivos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo34_SituacaoAtuarialRPPS_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
inline constexpr auto& GerarSIAI_Anexo35_RenunciaReceita_2018 = GerarSIAI_Anexo35_RenunciaReceita_2019;
inline constexpr auto& GerarSIAI_Anexo36_MargemExpansaoDOCC_2018 = GerarSIAI_Anexo36_MargemExpansao_2019;
inline constexpr auto& GerarSIAI_Anexo37_RiscosFiscais_2018 = GerarSIAI_Anexo37_RiscosFiscais_2019;

} // namespace tavrin
