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
};

enum class FormulaXII {
    Receita,     // forecast and realised revenue of its terms
    SomaReceita, // the revenue lines of `parcelas` added up
    Despesa,     // the expense of its filter (commitments of goal type above '1')
    SomaDespesa, // the expense lines of `parcelas` added up
    Zero,        // every amount 0
};

struct LinhaEdicaoXII {
    QString referencia1, desc1;
    FormulaXII formula = FormulaXII::Zero;
    std::vector<TermoReceitaXII> previsao, realizada; // Receita
    RecursoXII recurso = RecursoXII::Proprios;        // Despesa
    QString subfuncao;                                // Despesa: one subfunção; empty: all but 301 to 306
    QString categoria;                                // Despesa: first digit of the nature; empty: any
    QStringList parcelas;                             // SomaReceita, SomaDespesa
};

enum class BlocoXII {
    Linhas,            // the lines of the table
    Apuracao,          // XII to XIX and PERCENT: the amount applied and the minimum
    LimiteNaoCumprido, // the year's unmet limit and XX
    RestosPagar,       // restos a pagar by exercise and XXI to XXIII
    Compensacao,       // XXIV to XXVII
};

struct SecaoEdicaoXII {
    QString tipo;
    BlocoXII bloco = BlocoXII::Linhas;
    std::vector<LinhaEdicaoXII> linhas;
};

struct EdicaoAnexoXII {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    std::vector<SecaoEdicaoXII> secoes;
};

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
