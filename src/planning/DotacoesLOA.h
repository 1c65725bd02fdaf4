#pragma once
// The LOA's appropriations (TBLOADESPESAS): one amount per organ, function,
// subfunction, programme, action, nature of expense and source of the LOA
// year, attached to a PPA action by its control number. Here are the rules
// of TLOADespesaNovo: the codes the lookups offer (element 09, subfunctions
// 601-604 and inactive sources are not offered), the completion of typed
// codes, the PPA action with its value, LOA total and balance, the
// comparison of an altered row with its action, the current-exercise
// figures, the locks, the save and the delete, and "Ajustar Despesa".
#include "core/Currency.h"
#include "db/Database.h"
#include "planning/ReceitasLOA.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kMsgAlteracaoDotacaoRecusada =
    QStringLiteral("Alteração não permitida. Já existe funcional programática com está classificação no Sistema...");
inline const QString kMsgDotacaoComReferencia =
    QStringLiteral("Não foi possível deletar este cadastro, pois existe referência para este registro no sistema!");

// One appropriation row (the columns this form writes).
struct DotacaoLOA {
    QString controle, orgao, funcao, subfuncao, programa, acao, ndesp, fonte;
    Currency vlProposta;
    bool valorInformado = true; // the value edit holds an amount
    QString fs = QStringLiteral("F");
    QString ov = QStringLiteral("O");
    int especialidade = 0;
};

// A 6- to 9-digit nature completed with zeros on the right to ten digits;
// any other text answered as typed.
QString completarNatureza(const QString& ndesp);

// Whether each lookup lists the typed code: what the save requires.
bool naturezaOferecida(db::Database& banco, const QString& ndesp);
bool subfuncaoOferecida(db::Database& banco, const QString& codigo);
bool fonteOferecida(db::Database& banco, const QString& fonte, const QString& versaoFonte);
bool dotacaoCompleta(db::Database& banco, const DotacaoLOA& d, const QString& versaoFonte);

// The fields of the maintenance tab, in screen order.
enum class CampoDotacao { Controle, Orgao, Funcao, SubFuncao, Programa, Acao, NDesp, Fonte, Valor };
// The first field that keeps the save from going on (an empty control
// number or value, a code its lookup does not list); nullopt when none.
std::optional<CampoDotacao> campoInvalidoDotacao(db::Database& banco, const DotacaoLOA& d, const QString& versaoFonte);

// A line of a code's lookup: the code and what is shown beside it.
struct OpcaoLookup {
    QString codigo, descricao;
};
// What the lookup of a code field lists (Controle: the PPA actions with
// their classification; the others: the table's codes and descriptions,
// without element 09, subfunctions 601-604 and inactive sources).
std::vector<OpcaoLookup> opcoesLookupDotacao(db::Database& banco, CampoDotacao campo, const QString& versaoFonte);
// The text the lookup shows beside a typed code; empty when it does not list it.
QString descricaoLookupDotacao(db::Database& banco, CampoDotacao campo, const QString& codigo,
                               const QString& versaoFonte);

// The budget specialty is chosen only for the education, health and FUNDEB
// sources.
bool especialidadeEditavel(const QString& fonte);

// Once any appropriation of the LOA year has a law value, values and
// sources are locked.
bool valoresBloqueados(db::Database& banco, const QString& anoLoa);
bool dotacaoCongelada(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d);

// The PPA action of a control number with its value in the LOA year.
struct AcaoPPA {
    QString controle, orgao, funcao, subfuncao, programa, acao;
    Currency valor;
};
std::optional<AcaoPPA> acaoPPA(db::Database& banco, const QString& controle, int periodo);
// The amount already appropriated to the action in the LOA year.
Currency totalAcaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d);
// The lines of the warning for an altered row whose classification differs
// from its action (empty when none differs).
QString diferencasComPPA(const DotacaoLOA& d, const AcaoPPA& a);

// "Informações Orçamentárias do exercício corrente".
struct InformacoesOrcamentarias {
    Currency previsao, dotacaoAtualizada, percentualSuplementado;
};
InformacoesOrcamentarias informacoesOrcamentarias(db::Database& banco, const DotacaoLOA& d,
                                                  const QString& anoExercicio);

// The caption of a field in the window ("Ação*"), as the refusal names it.
QString rotuloCampoDotacao(CampoDotacao campo);
// Said under the refusal of the control number while the PPA has no
// action: the control number is the action's.
inline const QString kMsgDotacaoSemAcaoPPA =
    QStringLiteral("O PPA ainda não tem ações: cadastre a ação em Planejamento → PPA → \"Despesas Previstas\" e "
                   "digite aqui o seu Controle.");

// "&Gravar": required lookups and fields, the question, the duplicate check
// of an insert; an alteration changes the row named by `original`. True
// when saved. On "Informações Inválidas para Gravação!" `campoFalho` (when
// given) receives the first field at fault.
bool gravarDotacaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d, bool inclusao,
                      const std::optional<DotacaoLOA>& original, const QString& versaoFonte, const QString& cpfOperador,
                      std::optional<CampoDotacao>* campoFalho = nullptr);
// "&Excluir": the question; a row with a law value stays without a word. A
// row without one that a commitment, decree, reallocation or reservation of
// its year still names stays too, and the refusal names what names it.
bool excluirDotacaoLOA(db::Database& banco, const QString& anoLoa, const DotacaoLOA& d);

// "Ajustar Despesa": by the typed percentage, or by the PPA index of each
// row's action for the LOA year; in one transaction.
enum class AjusteDespesa { PorIndice, PeloPPA };
bool ajustarDespesa(db::Database& banco, const PlanoLOA& plano, AjusteDespesa modo, const QString& textoPercentual);

} // namespace tavrin
