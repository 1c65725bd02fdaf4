#pragma once
// Anexo I of the RREO, "Balanço Orçamentário", in two reports: the revenue
// (200) and the expense (201), the expense run right after the revenue of
// the same operator because it closes the balance on both.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   GerarAnexoIReceita(banco, c, EdicaoRREO::E2021);
//   ResultadoAnexoIDespesa d = GerarAnexoIDespesa(banco, c, EdicaoRREO::E2021);
//
// Revenue, rows ordered by SIT: line I (current and capital revenue), one
// line per national code of the first three levels (tbReceita_STNTCE, the
// category, origin and species codes below 70000000 but 29200000), line II
// (intra-budget), III, the seven zero lines of credit operations (IV), V,
// VI (the déficit), VII (V + VI) and the surplus of earlier exercises used
// for additional credits. VALOR01 forecast, VALOR02 the same, VALOR03 and
// VALOR05 realised in and up to the bimester, net of deductions, VALOR04
// and VALOR06 their shares of VALOR02 (empty without a forecast), VALOR07
// the balance still to realise.
//
// Expense, rows ordered by SIT: line VIII (outside the intra-budget
// modality 91) with a line per category and group of the nature registry
// (tbndesp rows 3, 4 and 9 and their groups, up to category 9), IX
// (modality 91), X, the seven zero amortization lines (XI), XII, XIII (the
// superávit), XIV and the pension fund's reserve (category 9 of the órgãos
// of the pension fund's managing unit), with the eight columns of
// DespesaRREO.h. The balance step then compares the revenue realised (line
// V of report 200) with the expense liquidated (committed in the last
// bimester): a déficit goes into lines VI and VII of report 200, a
// superávit into lines XIII and XIV, in the same transaction as the rows.
//
// What changes from one edition to another is data (edicaoAnexoIReceita,
// edicaoAnexoIDespesa): captions of lines V, VII, XII and XIV, the 2018
// extra line "Reabertura de Créditos Adicionais" and whether the 2018
// superávit is written even after a déficit.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"

#include <optional>

namespace tavrin {

struct EdicaoAnexoIReceita {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    QString legendaV, legendaVII;
    // The closing line "   Reabertura de Créditos Adicionais" (2018).
    bool reaberturaCreditos = false;
};

struct EdicaoAnexoIDespesa {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    QString legendaXII, legendaXIV;
    // The superávit is written even when a déficit was (2018); later
    // editions write one or the other.
    bool superavitAposDeficit = false;
};

const EdicaoAnexoIReceita& edicaoAnexoIReceita(EdicaoRREO e);
const EdicaoAnexoIDespesa& edicaoAnexoIDespesa(EdicaoRREO e);

struct ResultadoAnexoIReceita {
    LinhasAnexo linhas;
    int consultas = 0; // statements run on the year database
};

// What the balance step found and wrote.
struct BalancoAnexoI {
    Currency receita;                    // R: VALOR05 of line V of report 200 (0 without it)
    Currency empenhado, liquidado, pago; // E, L, G: line XII
    Currency deficit;                    // D, 0 without a déficit
    bool deficitGravado = false;         // line VI of report 200 was found and written
    std::array<Currency, 3> superavit{}; // added to VALOR04, VALOR06 and VALOR07 of XIII and XIV
};

struct ResultadoAnexoIDespesa {
    LinhasAnexo linhas; // as written, the balance step included
    BalancoAnexoI balanco;
    int consultas = 0;
};

ResultadoAnexoIReceita montarAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
ResultadoAnexoIReceita GerarAnexoIReceita(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

// The rows before the balance step, computed and not written.
ResultadoAnexoIDespesa montarAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
// Replaces the operator's rows of report 201 and closes the balance with
// the operator's rows of report 200, in one transaction.
ResultadoAnexoIDespesa GerarAnexoIDespesa(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

} // namespace tavrin
