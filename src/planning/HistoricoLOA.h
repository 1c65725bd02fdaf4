#pragma once
// The revenue and expense history printed by the LOA evolution annexes
// (table TBRECEITAANTLOA): the rebuild of the law value of the current
// exercise, the amount realised in the exercise before it and the LOA
// proposal, per two-digit revenue or expense group.
//
//   if (ui().question(perguntaAtualizarHistorico(anoLoa)) == Answer::Yes) {
//       AtualizarHistorico(banco, kHistoricoReceita, anoLoa, exercicio, ctx().CpfOperador, QDate::currentDate());
//       ui().information(kMsgHistoricoAtualizado);
//   }
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

inline constexpr int kHistoricoReceita = 1; // TIPO "01"
inline constexpr int kHistoricoDespesa = 2; // TIPO "02"

// Revenue descriptions of the rebuild are read from this version of tbReceita.
inline const QString kVersaoReceitaHistorico = QStringLiteral("2");

inline const QString kMsgHistoricoAtualizado = QStringLiteral("Atualização concluída. Confira os valores.");
inline const QString kMsgReceitaNaoLocalizada = QStringLiteral("Receita não Localizada no Sistema");

// "Os exercícios de "2019" e "2018" não serão atualizados." and the
// question on a new line, for the LOA year 2022.
QString perguntaAtualizarHistorico(int anoLoa);

// Rebuilds the groups of one kind in one transaction: VL_LEI from the law
// values of the exercise year, VL_ANO01 from what was realised in the year
// before it, VL_PROPOSTA from the LOA proposal of anoLoa; deductions count
// negative. For revenue the three columns of every row of the kind are
// first set to zero; expense rows of groups that no longer occur keep theirs.
void AtualizarHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                        const QDate& hoje);

// ---- the history form's own rules (TReceitaANTLOANovo) ----

// The six year captions of the maintenance lines "01-" to "06-": ANOLOA - 5 .. ANOLOA.
QStringList legendasAnosHistorico(int anoLoa);

// A revenue rebuild of the two below reads the descriptions of version
// kVersaoReceitaHistorico and leaves VersaoReceita set to it; the window
// puts the previous version back when it closes.
// On show: a kind without rows is rebuilt at once. True when it rebuilt.
bool prepararHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                       const QDate& hoje);

// "Atualizar valores": the warning question, the rebuild and "Atualização concluída. Confira os valores.".
bool atualizarValoresHistorico(db::Database& banco, int tipo, int anoLoa, int exercicio, const QString& operador,
                               const QDate& hoje);

// A row of the history as the maintenance tab edits it (columns of TBRECEITAANTLOA).
struct LinhaHistorico {
    QString CODIGO;
    Currency VL_ANO04, VL_ANO03, VL_ANO02, VL_ANO01, VL_LEI, VL_PROPOSTA;
};

// "&Gravar": the code must have 10 characters, the question is asked, an
// insert refuses a code the kind already has; the description comes from the
// revenue (version in use) or nature list. True when saved.
bool gravarHistorico(db::Database& banco, int tipo, bool inserir, const LinhaHistorico& linha,
                     const QString& versaoReceita, const QString& operador, const QDate& hoje);

// "&Excluir": "Confirma a Deleção ?" and the delete. True when deleted.
bool excluirHistorico(db::Database& banco, int tipo, const QString& codigo);

// The description the code's lookup shows beside it (the revenue of the
// version in use, or the nature); empty when the list lacks the code.
QString descricaoCodigoHistorico(db::Database& banco, int tipo, const QString& codigo, const QString& versaoReceita);

} // namespace tavrin
