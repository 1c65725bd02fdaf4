#pragma once
// Anexo XII of the RREO, "Demonstrativo das Receitas e Despesas com Ações e
// Serviços Públicos de Saúde" (report 208): the tax and transfer revenue
// base, the health expense from own resources (função 10, fonte 211) by
// subfunção, the amount applied against the minimum of 15 % (LC 141/2012
// art. 7) or the higher percentage of the organic law, the control of the
// minimum not met, the execution and cancellation of restos a pagar, the
// additional health revenue and the expense not counted in the minimum.
//
//   const ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoXII r = GerarAnexoXII(banco, c, EdicaoRREO::E2021);
//   sessaoRREO().valores().anexoXII = r.valores;
//
// The 2018 and 2019 editions (the manual's earlier layout, 80 and 79 rows)
// run on the same builder with their own tables and the earlier columns:
// revenue VALOR01 = VALOR02 forecast, VALOR03 realised, VALOR04 %, VALOR05
// and VALOR06 copies; expense VALOR01 initial, VALOR02 updated, VALOR03
// committed, VALOR04 %, VALOR05 liquidated, VALOR06 %, VALOR07 restos a
// pagar não processados, VALOR10 paid on the marked lines only and left
// empty when 0; VALOR08 and VALOR09 stay empty.
//
// One builder reads the lines of the edition from a table (edicaoAnexoXII):
// groups (TIPO "0001"...) of lines, each line a formula over revenue terms,
// an expense filter or earlier lines; four groups whose lines depend on one
// another (the minimum, the limit not met, the restos a pagar and their
// compensation) are blocks computed in code. Rows are numbered by their
// place: SEQUENCIA 1, 2, ... and SIT the same number as text. Later lines
// read the amounts earlier lines stored, rounded to the cent as stored.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <vector>

namespace tavrin {

// One revenue term: the codes of the year's chart whose STN code begins
// with `prefixo`, and, when `fontes` is not empty, only these resources
// (fonte of the forecast, TPPAGO of the receipt).
struct TermoReceitaXII {
    QString prefixo;
    QStringList fontes;
};

// The dotations an expense line sums.
enum class RecursoXII {
    Proprios,      // função 10 paid from fonte 211
    NaoComputados, // função 10 from another fonte, or another função from fonte 211
    Saude,         // função 10 from any fonte, every goal type (the earlier editions)
};

enum class FormulaXII {
    Receita,     // forecast and realised revenue of its terms
    SomaReceita, // the revenue lines of `parcelas` added up
    Despesa,     // the expense of its filter (commitments of goal type above '1')
    SomaDespesa, // the expense lines of `parcelas` added up
    Diferenca,   // the first expense line of `parcelas` less the second (earlier editions)
    Zero,        // every amount 0
};

struct LinhaEdicaoXII {
    QString referencia1, desc1;
    FormulaXII formula = FormulaXII::Zero;
    std::vector<TermoReceitaXII> previsao, realizada; // Receita
    RecursoXII recurso = RecursoXII::Proprios;        // Despesa
    QString subfuncao;                                // Despesa: one subfunção; empty: all but 301 to 306
    QString categoria;                                // Despesa: first digit of the nature; empty: any
    QStringList parcelas;                             // SomaReceita, SomaDespesa: line codes, or "#n", the
                                                      // section's n-th line
    // Earlier editions only.
    QString sit;                  // empty: the row number
    bool todasSubfuncoes = false; // Despesa: every subfunção
    QStringList naturezas;        // Despesa: ndesp begins with one of these (empty: any)
    QStringList naturezasFora;    // Despesa: ndesp begins with none of these
    QStringList fontes;           // Despesa: one of these resources (empty: any)
    bool pagoEmValor10 = false;   // Despesa, SomaDespesa: the paid amount shows in VALOR10
    QString base;                 // empty: percentages over the line's own VALOR02; else over the line's
                                  // committed and liquidated amounts
};

enum class BlocoXII {
    Linhas,            // the lines of the table
    Apuracao,          // XII to XIX and PERCENT: the amount applied and the minimum
    LimiteNaoCumprido, // the year's unmet limit and XX
    RestosPagar,       // restos a pagar by exercise and XXI to XXIII
    Compensacao,       // XXIV to XXVII
    // Earlier editions.
    PercentualAplicado, // VII
    DiferencaMinimo,    // VIII
    ControleRestos,     // restos a pagar of ASPS by year of inscription
    RestosCancelados,   // restos cancelled or prescribed, all 0
    LimiteAnterior,     // limit not met in earlier years, all 0
    Subfuncoes,         // função 10 by subfunção and its total
};

struct SecaoEdicaoXII {
    QString tipo;
    BlocoXII bloco = BlocoXII::Linhas;
    std::vector<LinhaEdicaoXII> linhas;
};

struct EdicaoAnexoXII {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    bool colunasAnteriores = false;      // the 2018 and 2019 columns
    bool diferencaPorPercentual = false; // VIII from VII: III x round4((VII - 15) / 100) (2018)
    std::vector<SecaoEdicaoXII> secoes;
};

// "214:1321011" is the prefix 1321011 of resource 214; "171803" any resource.
std::vector<TermoReceitaXII> termosReceitaXII(std::initializer_list<const char*> textos);
// The tables of the 2018 and 2019 editions.
EdicaoAnexoXII edicaoAnteriorAnexoXII(EdicaoRREO e);

// The table of the edition, or nullptr for an edition without one.
const EdicaoAnexoXII* edicaoAnexoXII(EdicaoRREO e);

struct ResultadoAnexoXII {
    LinhasAnexo linhas;
    ValoresAnexoXII valores;
    int consultas = 0; // statements run on the year database
};

// The rows and values, computed and not written. ErroAnexo for an edition
// without a table.
ResultadoAnexoXII montarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
// Computes and replaces the operator's rows of report 208.
ResultadoAnexoXII GerarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

inline const QString kMsgSemEdicaoAnexoXII =
    QStringLiteral("O Anexo XII ainda não é calculado para o exercício desta competência.");

} // namespace tavrin
