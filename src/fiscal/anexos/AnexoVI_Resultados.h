#pragma once
// Anexo VI of the RREO, "Demonstrativo dos Resultados Primário e Nominal"
// (report 205): the primary revenue (lines I to XII, VALOR01 updated
// forecast, VALOR07 realised) and expense (XIII to XXIII, seven columns
// from the appropriation to the restos a pagar paid), the primary result
// XXIV and its target, the interest XXV and XXVI, the nominal result XXVII
// and its target, the consolidated debt and its deductions at 31 December
// of the previous year (VALOR04) and at the end of the bimester (VALOR07),
// the nominal result below the line, the methodological adjustments and
// the additional information.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoVI r = GerarAnexoVI(banco, c, EdicaoRREO::E2021);
//   sessaoRREO().valores().anexoVI = r.valores;
//
// One builder serves every edition; what an edition changes is data
// (edicaoAnexoVI): its revenue prefixes, whether every restos a pagar sum
// is bounded by the restos row's own MMAA, whether the interest lines are
// computed, where the consolidated debt comes from, the PODER filter of the
// cash and processed restos lines (2018) and the rows after the adjustment
// row IX with their formulas. Rows are numbered by SEQUENCIA from 0 and
// found by REFERENCIA1, the first row of a key winning (two rows carry
// "IX": revenue line IX and the adjustment row, which shows the same
// amount so that its group adds up to the adjusted result).
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

// A derived amount: the rows of the references, each added (+1) or
// subtracted (-1), column by column.
using TermosAnexoVI = std::vector<std::pair<int, QString>>;
TermosAnexoVI termosAnexoVI(std::initializer_list<std::pair<int, const char*>> termos);

struct LinhaReceitaAnexoVI {
    QString referencia1, desc1, sit;
    QStringList prefixos; // STN prefixes summed; empty with no termos: a zero line
    TermosAnexoVI termos; // a remainder or total line
};

// The nature-code filter of an expense line (NDESP, digits).
using FiltroNaturezaAnexoVI = std::function<bool(const QString& ndesp)>;

struct LinhaDespesaAnexoVI {
    QString referencia1, desc1, sit;
    FiltroNaturezaAnexoVI filtro; // a queried line
    TermosAnexoVI termos;         // a derived line
    // The unprocessed restos a pagar liquidated count only restos rows of
    // MMAA up to the competência (line XVI in every edition).
    bool liquidacaoRestosAteCompetencia = false;
};

// What a row after the adjustment row XXXIII holds in VALOR07.
enum class ValorFinalAnexoVI {
    Zero,
    ReceitaIX,            // the realised revenue of line IX
    Precatorios,          // PagamentosDividaConsolidada
    Formula,              // the terms
    SomaDasDuasSeguintes, // the two rows written after it
    SuperavitDecretos,    // financial surplus of the decrees up to BM_FIM
    ReservaRPPS,          // contingency reserve of the pension fund's órgão
};

struct LinhaFinalAnexoVI {
    QString tipo, referencia1, sit, desc1;
    ValorFinalAnexoVI valor = ValorFinalAnexoVI::Zero;
    TermosAnexoVI termos;
};

// Where line XXVIII takes the consolidated debt at the end of the bimester.
enum class DividaAnexoVI {
    RegistroAteFimBimestre, // the register up to the bimester's last day, and the movements
    RegistroTodo,           // the whole register, and the movements
    Digitada,               // VL_DIVIDA_CONSOL_ANT and VL_DIVIDA_CONSOL_BIM of the parameters
};

struct EdicaoAnexoVI {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    std::vector<LinhaReceitaAnexoVI> receitas;
    std::vector<LinhaDespesaAnexoVI> despesas;
    std::vector<LinhaFinalAnexoVI> finais; // from the adjustment row IX on
    QString legendaXXV, legendaXXVI;
    // Every restos a pagar sum of the expense lines counts restos rows of
    // MMAA up to the competência only (2018, 2019).
    bool restosAteCompetencia = false;
    // Interest lines XXV and XXVI computed (otherwise 0).
    bool juros = true;
    DividaAnexoVI divida = DividaAnexoVI::RegistroAteFimBimestre;
    // The last day of the bimester is the period's end date (2020, 2021).
    bool fimDoPeriodo = true;
    // Cash and processed restos a pagar of bodies outside PODER '1', '8'
    // and '9' only, with no cancelled liquidated restos (2018).
    bool semPoderesPrevidencia = false;
};

// The lines and rules of an edition (AnexoVI_Edicoes.cpp).
const EdicaoAnexoVI& edicaoAnexoVI(EdicaoRREO e);

inline const QString kMsgFimBimestreInvalido =
    QStringLiteral("Informe o fim do bimestre (BM_FIM) como MMAAAA nos parâmetros do RREO/RGF.");

struct ResultadoAnexoVI {
    LinhasAnexo linhas;
    ValoresAnexoVI valores;
    // "dd/mm/aaaa", the last day of the bimester, in the editions that set it.
    std::optional<QString> dataFinalPeriodo;
    int consultas = 0; // statements run on the year database
};

// What was paid, net of reversals, up to the competência on commitments and
// restos a pagar tied to court-ordered debts (kinds 7 and 8) of the
// consolidated-debt register; a restos payment is matched on the pair of
// its commitment number and year.
Currency PagamentosDividaConsolidada(db::Database& banco, const QString& competencia, db::Transaction* t = nullptr);

// The rows and values, computed and not written. ErroAnexo when the
// edition needs the bimester's last day and BM_FIM is no competência.
ResultadoAnexoVI montarAnexoVI(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
// Computes and replaces the operator's rows of the report code.
ResultadoAnexoVI GerarAnexoVI(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e,
                              int relatorio = kRelatorioAnexoVI);

} // namespace tavrin
