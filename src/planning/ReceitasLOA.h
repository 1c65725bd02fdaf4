#pragma once
// The LOA's revenue forecasts (TBLOARECEITA): one row per revenue code,
// fonte, managing unit and kind of the LOA year. Here are the rules of
// TReceitaLOANovo: the PPA value a forecast is checked against, the save
// with its split over the fontes registered for the code (TBRECEITAFONTE),
// the redistribution of a revenue's total, the delete of a forecast that is
// not frozen, the raise of every forecast and the warning about forecasts
// without fonte.
//
//   PlanoLOA plano = lerPlanoLOA(banco);            // ANOLOA and PERIODOLOA
//   PrevisaoLOA p{...};  gravarPrevisaoLOA(banco, plano, p, ModoPrevisao::Inclusao, ctxLoa);
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kMsgPeriodoLOAInvalido = QStringLiteral(
    "O período da LOA no PPA (PERIODOLOA) deve ser 1, 2, 3 ou 4. Corrija os dados do exercício para continuar.");
inline const QString kMsgReceitaJaPrevista =
    QStringLiteral("Receita já prevista nesta fonte e tipo de lançamento, para esta Unidade Gestora.");
inline const QString kMsgPerguntaDistribuicao = QStringLiteral(
    "Foram encontradas FONTE(S) relacionada(s) a esta receita.\rDeseja fazer a distribuição da Receita na(s) fonte(s) "
    "encontrada(s)?");
inline const QString kMsgAlteracaoReceitaLOA =
    QStringLiteral("Código da Receita nesta fonte e com este tipo de lançamento para esta Unidade Gestora, já "
                   "Cadastrado no Sistema...");
inline const QString kMsgSemFonteRedistribuir =
    QStringLiteral("Não existe fonte para redistribuição nesta receita. Caso deseje alterar o valor proposto, acesse a "
                   "opção ALTERAR.");
inline const QString kMsgReceitaLOASemFonte = QStringLiteral(
    "Existe Receita Orçamentária SEM FONTE. Corrija este problema para poder emitir os Anexos do Orçamento.");
inline const QString kMsgErroAumento =
    QStringLiteral("Ocorreu um erro ao aplicar o percentual de aumento nas receitas!");
inline const QString kRotuloValorPPA = QStringLiteral("Valor da Receita no PPA - R$ ");
inline const QString kRotuloTotalRedistribuir =
    QStringLiteral("Valor total da receita já prevista para esta Unid. Gestora - R$ ");

// ANOLOA and PERIODOLOA of TBNOTAS.
struct PlanoLOA {
    QString anoLoa;
    int periodo = 0; // 1-4 when valid
    bool periodoValido() const { return periodo >= 1 && periodo <= 4; }
};
PlanoLOA lerPlanoLOA(db::Database& banco);
// The period, or nullopt after the error message when it is not 1 to 4.
std::optional<int> exigirPeriodoLOA(const PlanoLOA& plano);
// The column of the PPA year the LOA year is ("VL_ANO_02" for 2).
QString colunaAnoPPA(int periodo);

// While a planning form for 2022 is open the code lists of that year's
// edition ("3") are in use; the editions in use before come back when this
// goes. `fonte`/`receita` say which of the two the form switches.
class VersoesPlanejamento {
public:
    VersoesPlanejamento(const QString& ano, bool receita, bool fonte);
    ~VersoesPlanejamento();
    VersoesPlanejamento(const VersoesPlanejamento&) = delete;
    VersoesPlanejamento& operator=(const VersoesPlanejamento&) = delete;

private:
    QString receita_, fonte_;
};

// The codes "Código*" offers beside its edit, for "code - description":
// the revenue natures of the edition that accept entries, by code; the LOA's
// also leave out those whose eighth digit is 0, which its save refuses.
void abrirCodigosReceita(db::Dataset& lista, const QString& versaoReceita, bool loa);

// The PPA value of a revenue for the LOA year (0 when the PPA lacks it).
Currency valorReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc, int periodo);

// The split of `total` by percentages: every share but the last is rounded
// to the cent; the last takes what is left, so the shares add up to total.
std::vector<Currency> distribuirPorFontes(Currency total, const std::vector<Currency>& percentuais);

// The key and value of one forecast.
struct PrevisaoLOA {
    QString codigo, fonte, undGestora;
    int tipoLanc = 1;
    Currency vlProposta;
};

enum class ModoPrevisao { Inclusao, Alteracao, Redistribuicao };

struct ContextoLOA {
    QString anoExercicio; // characters 3-6 of CompetenciaAtual
    QString versaoReceita, versaoFonte;
    QString cpfOperador;
};

// "&Gravar": required lookups (accepting code of the version with an
// eighth digit other than 0, fonte of the version, managing unit), the
// question, then by mode: insert (duplicate check; split over the fontes of
// the code when the operator wants it), alteration of `original`, or
// redistribution (the unit's rows of the code and kind are replaced by the
// split). Every change runs in one transaction. True when something was
// saved.
bool gravarPrevisaoLOA(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p, ModoPrevisao modo,
                       const ContextoLOA& c, const std::optional<PrevisaoLOA>& original = std::nullopt);

// "Alterar - Resdistribuindo Valores": the total to spread again (the sum of
// the unit's forecasts of the code and kind), or nullopt after the warning
// when the code has no registered fontes.
std::optional<Currency> totalParaRedistribuir(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& atual,
                                              const ContextoLOA& c);

// A forecast whose law value is set is frozen: no delete, no edit.
bool previsaoCongelada(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p);
// "&Excluir": the question, then (unless frozen) the row goes; in the
// exercise year itself the code's bank-account links of the unit go with
// it when the code has no budget receipt in the year.
bool excluirPrevisaoLOA(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p, const ContextoLOA& c);

// "Conceder Aumento": every forecast of the LOA year whose code is in the
// revenue version in use grows by the typed percentage, in one
// transaction. Nothing happens for a percentage of 0 or less.
bool concederAumento(db::Database& banco, const PlanoLOA& plano, const QString& textoPercentual,
                     const QString& versaoReceita);

// Leaving the form: the error when a forecast of the LOA year has fonte
// "--". True when the warning was shown.
bool avisarReceitaSemFonte(db::Database& banco, const QString& anoLoa);

} // namespace tavrin
