#pragma once
// Anexo III of the RREO, "Demonstrativo da Receita Corrente Líquida": the
// current revenue of twelve consecutive months line by line, the deductions
// that make it the current net revenue (RCL), the twelve-month totals and
// the year's updated forecast; from the 2020 edition on also the RCL
// adjusted for the debt and for the personnel limits, less the transfers of
// individual ('3110') and bench ('3120') parliamentary amendments.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoIII r = GerarAnexoIII(banco, c, EdicaoRREO::E2021, c.parametros.texto("AN_INICIO"));
//   sessaoRREO().valores().anexoIII = r.valores;
//
// Rows of report 203, ordered by SEQUENCIA: VALOR01..VALOR12 the months of
// the window (the oldest first), TOTAL01 their sum, TOTAL02 the forecast.
// The deductions are negative, so line III is line I plus line II. Months
// of the exercise are read from tbCaixa, the others from tbReceitaExercAnt.
//
// The lines of each edition are data (edicaoAnexoIII): the 2021 table, the
// same in 2020, and the 2019 and 2018 tables made from it by their
// differences; the 2018 edition reads the months of 2017 under the codes of
// the chart before 2018 (tbReceita VERSAO 1).
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <vector>

namespace tavrin {

// How a line gets its amounts.
enum class FormulaAnexoIII {
    Receita,       // revenue of its code list, net of reversals and of deductions above kind 3
    Deducao,       // the same with the opposite sign (lines 26 and 27)
    DeducaoFundeb, // FUNDEB deductions (kind 3) of every code, negative (line 28)
    Resto,         // parent line less its sibling lines
    Deducoes,      // line II: the sum of the deduction lines
    Soma,          // the sum of two lines (line III = I + II)
    Diferenca,     // one line less another (V = III - IV, VII = V - VI)
    Emenda,        // transfers of STN codes 171 with a source detail (IV, VI)
};

struct LinhaEdicaoAnexoIII {
    int sequencia = 0;
    QString referencia1, tipo, desc1;
    FormulaAnexoIII formula = FormulaAnexoIII::Receita;
    // STN prefixes of the monthly code list; empty: REFERENCIA1 itself.
    QStringList mensal;
    // STN prefixes of the forecast list; empty: the monthly list.
    QStringList previsao;
    // Resto: the parent and the prefix of the siblings taken from it;
    // Soma and Diferenca: the two lines; Emenda: the source detail in `a`.
    QString a, b;
    // The code of the line in the chart before 2018 (2018 edition).
    QString codigoAntigo;
};

struct EdicaoAnexoIII {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    std::vector<LinhaEdicaoAnexoIII> linhas;
    // Caption of the net revenue line, printed by the layouts.
    QString legendaRCL;
    // Lines III to VII written as rows (2020 on); before that the RCL is
    // line I plus line II and no adjusted lines exist.
    bool linhasIIIaVII = true;
    // Line 28 in months of tbReceitaExercAnt sums only its own code list (2018).
    bool deducaoFundebAnteriorNaLista = false;
    // Months of 2017 are read under the codes of the chart before 2018 (2018).
    bool mesesDe2017ComCodigosAntigos = false;
};

const EdicaoAnexoIII& edicaoAnexoIII(EdicaoRREO e);

// The twelve MMAAAA keys from `inicio`; ErroAnexo when it is no competência.
std::array<QString, 12> mesesJanelaRCL(const QString& inicio);

inline const QString kMsgInicioJanelaInvalido =
    QStringLiteral("Informe o início dos últimos doze meses (AN_INICIO) como MMAAAA nos parâmetros do RREO/RGF.");

struct ResultadoAnexoIII {
    LinhasAnexo linhas;
    ValoresAnexoIII valores;
    int consultas = 0; // statements run on the year database
};

// The rows and values, computed and not written.
ResultadoAnexoIII montarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const QString& inicio);
// Computes and replaces the operator's rows of the report code.
ResultadoAnexoIII GerarAnexoIII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const QString& inicio,
                                int relatorio = kRelatorioAnexoIII);

} // namespace tavrin
