#pragma once
// SIAI annexes 15 (personnel expense of the last twelve months, the
// fiscal-responsibility limit's lines) and 19 (cash availability by group
// of fontes, RGF report 802). Each edition is a row of a table: the 2019
// annex 15 is the 2020 one without the records of type 2, the 2018 one also
// without the extra conditions of its selections; the 2019 annex 19 is the
// 2020 one, the 2018 one another builder, column order and totals. Nothing is kept between runs: every sum lives in the
// run that makes it, so two editions in one program run never mix.
//
//   const auto meses = mesesJanelaRCL(parametros.texto("AN_INICIO"));
//   LinhasPessoalSiai l = montarLinhasPessoalSiai(banco, {unidade, inicio}, meses);
//   escreverAnexo15(arquivo, valores, edicaoAnexo15Siai(2020), l, &rcl, limite);
#include "core/RecordLayout.h"
#include "exports/siai/ValoresSiai.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/DespesaPessoal.h"

#include <array>
#include <map>
#include <vector>

namespace tavrin {

// ---------------------------------------------------------------- annex 15

// Twelve months of the window, their total and a fourteenth column, zero.
using ValoresLinhaPessoalSiai = std::array<Currency, 14>;

// What a computed line (codes 2 to 10 and 12 to 15) selects: the element
// codes (each bound by the routine), the routine's fixed conditions of the
// commitment and of the earlier-year registry (nullptr: none) and whether
// only fontes 410 and 420 count.
struct SelecaoLinhaPessoalSiai {
    int codigo;
    QString elementos;
    const QString* condicaoEmpenho;
    const QString* condicaoExercicioAnterior;
    bool fontesVinculadas;
};
// The selections of 2019 and 2020; 2018 takes the same element lists
// without the extra conditions (its lines 13 and 14 have no payroll bound).
const std::vector<SelecaoLinhaPessoalSiai>& selecoesLinhasPessoalSiai(int ano);

// Every line of the annex for the window: codes 2 to 10 and 12 to 15
// computed, 1 = 2 + 6 + 10 (gross), 11 = 12 to 15 (not counted), 17 = 1 - 11
// (net); 16 is never computed.
struct LinhasPessoalSiai {
    std::map<int, ValoresLinhaPessoalSiai> linhas;
    // The net expense of the twelve months (line 17's total and fourteenth column).
    Currency despesaTotal;
};

// What differs between the editions of annex 15.
struct EdicaoAnexo15Siai {
    int ano;
    const std::vector<SelecaoLinhaPessoalSiai>* selecoes;
    bool registrosLimites; // type 2: the current net revenue and the limits (lines 18 to 25)
};
const EdicaoAnexo15Siai& edicaoAnexo15Siai(int ano);

// One computed line of the edition; std::invalid_argument for a code its table lacks.
ValoresLinhaPessoalSiai GerarSIAI_Anexo15_LinhaPessoal(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                       int codigo, const std::array<QString, 12>& meses,
                                                       const EdicaoAnexo15Siai& edicao = edicaoAnexo15Siai(2020));
// Every line, the computed ones in one pass over each table.
LinhasPessoalSiai montarLinhasPessoalSiai(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                          const std::array<QString, 12>& meses,
                                          const EdicaoAnexo15Siai& edicao = edicaoAnexo15Siai(2020));

// %1 the value of RCLAjustadaPessoal.
inline const QString kMsgRclPessoalZero =
    QStringLiteral("A RCL ajustada para cálculo dos limites da despesa com pessoal (RCLAjustadaPessoal) é %1: "
                   "o anexo 15 não pode calcular os percentuais da despesa e dos limites. "
                   "Gere o anexo depois de contabilizada a receita corrente.");

// The court's records of lines: "1 " or "2 ", the line (two characters,
// left), seven blanks, amounts of fourteen characters (signed) from the
// named columns, blanks, the ten-digit sequence. Type 1: fourteen amounts
// (VALOR01 to VALOR14); type 2: an amount and a percentage.
RecordLayout registroLinhaSiai(const QString& nome, const QString& tipo, const QStringList& valores, int brancos);
const RecordLayout& registroA15Tipo1();
const RecordLayout& registroA15Tipo2();

// The file from lines already computed. `rcl` and `limiteMaximo` (percent)
// feed the records of type 2 (editions without them take nullptr); a zero
// RCLAjustadaPessoal there throws ErroAnexo (kMsgRclPessoalZero) before
// the file is created.
void escreverAnexo15(const QString& arquivo, const ValoresSiai& v, const EdicaoAnexo15Siai& edicao,
                     const LinhasPessoalSiai& linhas, const ValoresAnexoIII* rcl, Currency limiteMaximo);

// Window, lines, (2020) the current net revenue builder of report 203, file.
void GerarSIAI_Anexo15_DespesaPessoal_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo15_DespesaPessoal_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo15_DespesaPessoal_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

// ---------------------------------------------------------------- annex 19

// One row of report 802 as the annex reads it.
struct LinhaCaixaSiai {
    QString tipo, sit;
    std::array<Currency, 10> valor{}; // VALOR01 to VALOR10
};

// A totals record: its line and the TIPO of the rows it sums.
struct TotalAnexo19Siai {
    QString linha;
    QStringList tipos;
};

// One side of an edition of annex 19: the builder of report 802 (which
// reads the pension organ it leaves out from the parameter row on every
// run), the record (its amount columns, in the edition's order), the
// totals after the rows and the frame.
struct EdicaoAnexo19Siai {
    bool (*construtor)(db::Database&, const ContextoAnexo&);
    const RecordLayout* registro;
    std::vector<TotalAnexo19Siai> totais;
    MolduraAnexoSiai moldura;
};
// The edition of the year for the managing unit: the legislative side for a
// code beginning with "C", the executive for any other.
const EdicaoAnexo19Siai& edicaoAnexo19Siai(int ano, const QString& unidadeGestora);

// Detail and totals records: the executive side's ten amounts (404
// characters), the legislative side's nine, without VALOR06 (390); the
// line is the row's SIT.
const RecordLayout& registroA19Executivo();
const RecordLayout& registroA19Legislativo();
// 2018: nine amounts in the statement's order (VALOR06, 03, 02, 04, 07, 09,
// 01, 05, 08), 390 characters.
const RecordLayout& registroA19_2018();

// The operator's rows of report 802 in SEQUENCIA order.
std::vector<LinhaCaixaSiai> lerLinhasCaixaSiai(db::Database& banco, const QString& cpf);
// The file from rows already built: a record per row, then the totals.
void escreverAnexo19(const QString& arquivo, const ValoresSiai& v, const EdicaoAnexo19Siai& edicao,
                     const std::vector<LinhaCaixaSiai>& linhas);

// The side's builder (its 802 rows replaced in one transaction), rows, file.
void GerarSIAI_Anexo19_DisponibilidadeCaixa_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo19_DisponibilidadeCaixa_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo19_DisponibilidadeCaixa_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

} // namespace tavrin
