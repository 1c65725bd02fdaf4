#pragma once
// The PPA's revenue and expense forecasts (tables RECEITA and DESPESA): the
// kind-of-entry rule of revenue codes, the saves with their checks, the
// deletes and "Aplicar", the adjustment of every row by the indices typed on
// the list tab. TReceitaNovo and TDespesaNovo bind their fields to the rows
// below and call these functions; messages go through ui().
#include "core/Currency.h"
#include "core/Mensagens.h"
#include "db/Database.h"
#include "planning/ProjecaoPPA.h"

#include <QString>
#include <array>
#include <optional>

namespace tavrin {

inline const QString kMsgTipoLancInvalido =
    QStringLiteral("O Tipo de lançamento desta receita não pode ser \"1 - Lanaçamento de Receita\".");
inline const QString kMsgValorMaiorQueZero =
    QStringLiteral("Informe um valor maior que R$ 0,00 (zero) para continuar!\rPara receitas de DEDUÇÃO selecione o "
                   "\"Tipo de Lançamento\" 3, 4 ou 5.");
inline const QString kMsgInformacoesInvalidasReceita = QStringLiteral("Informações inválidas para gravação!");
inline const QString kMsgReceitaPPAJaCadastrada =
    QStringLiteral("Receita com o tipo de lançamento selecionado já cadastrada no sistema...");
inline const QString kMsgConfirmaExclusaoPlan = QStringLiteral("Confirma a Exclusão ?");
inline const QString kMsgConfirmaDelecaoPlan = QStringLiteral("Confirma a Deleção ?");
inline const QString kMsgConfirmaReajuste = QStringLiteral("Confirma o reajuste?");
inline const QString kMsgConfirmaInicioProcedimento = QStringLiteral("Confirma o início do procedimento ?");
inline const QString kMsgReajustesAplicados = QStringLiteral("Índicies de reajustes aplicados com sucesso.");
inline const QString kMsgFuncionalJaCadastrada = QStringLiteral("Funcional Programática já Cadastrado no Sistema...");
inline const QString kMsgControleJaCadastrado = QStringLiteral("Controle já Cadastrado no Sistema...");

// Kinds of revenue entry (TIPO_LANC).
enum TipoLancamento { kLancReceita = 1, kDeducaoFundeb = 3, kDeducaoRendimentos = 4, kOutrasDeducoes = 5 };

// The kind a code gets when it is chosen: 3 for a deduction code (first
// digit 9), 1 otherwise.
int tipoLancPadrao(const QString& codigo);
// A deduction code may not take kind 1: the error is shown and the kind
// answered is 3; any other pair is answered as given.
int conferirTipoLanc(const QString& codigo, int tipo);
// Leaving the base value of a revenue: false (after the error) when it is
// not above zero.
bool conferirValorInicial(Currency leiAtual);

// One row of RECEITA.
struct ReceitaPPA {
    QString codigo; // ten digits
    int tipoLanc = kLancReceita;
    ValoresPPA valores;
};

// "&Gravar" of the revenue form: the code must be an accepting code of the
// revenue version in use and the base above zero; then the question, the
// duplicate check of an insert (any version), and the save with the
// operator and today's date. True when the row was saved.
bool gravarReceitaPPA(db::Database& banco, const ReceitaPPA& r, bool inclusao, const QString& versaoReceita,
                      const QString& cpfOperador);
// "&Excluir": the question, then the row of that code and kind goes.
bool excluirReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc);

// One row of DESPESA.
struct DespesaPPA {
    QString controle, orgao, funcao, subfuncao, programa, acao;
    ValoresPPA valores;
    std::array<Currency, 4> metas{Currency::fromUnits(1), Currency::fromUnits(1), Currency::fromUnits(1),
                                  Currency::fromUnits(1)};
};

// A typed control number as its integer with six digits; text that is not
// a number, or a number of more digits, is answered as typed.
QString completarControle(const QString& texto);
// The number proposed for a new PPA action: the highest plus one.
QString proximoControleDespesa(db::Database& banco);
// "&Gravar" of the expense form: six-character control number and five
// listed codes; the question; on insert no second row with the five codes
// and no second row with the control number. `controleOriginal` names the
// row being altered. True when saved.
bool gravarDespesaPPA(db::Database& banco, const DespesaPPA& d, bool inclusao, const QString& controleOriginal,
                      const QString& cpfOperador);
bool excluirDespesaPPA(db::Database& banco, const QString& controle);

// "Aplicar": every row of the table takes the indices whose edit holds a
// value other than zero (an empty edit counts as zero and changes nothing)
// and its four years are recomputed from LEIATUAL, all in one transaction.
enum class TabelaPPA { Receita, Despesa };
// The text of an index edit as a number ("1.234,50" and "5" read; empty or
// not a number: nullopt).
std::optional<Currency> lerIndice(const QString& texto);
bool aplicarReajustePPA(db::Database& banco, TabelaPPA tabela, const std::array<QString, 4>& textosIndices);

// A count query (select count(*) ...) that finds at least one row.
bool existeRegistro(db::Database& banco, const QString& sql, const db::Params& p, db::Transaction* t = nullptr);

} // namespace tavrin
