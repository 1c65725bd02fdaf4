#pragma once
// The check that every revenue code of the year's budget has its STN code
// and every chart account, public work and asset its PCASP account, run
// before the update run and the SAGRES capture.
#include <QString>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgReceitaSemSTN =
    QStringLiteral("- Existe CÓDIGO DE RECEITA sem o relacionamento com o código padrão do STN;");
inline const QString kMsgContasSemPCASP =
    QStringLiteral("- Exite contas do PLANO DE CONTAS sem o relacionamento com o código padrão do PCASP;");
inline const QString kMsgObrasSemPCASP =
    QStringLiteral("- Exite OBRAS sem o relacionamento com o código padrão do PCASP;");
inline const QString kMsgBensSemPCASP =
    QStringLiteral("- Exite BENS sem o relacionamento com o código padrão do PCASP.");
inline const QString kMsgFacaRelacionamentos = QStringLiteral(
    "Por favor, acesse o cadastro correspondente ao erro mencionado acima e faça os devidos relacionamentos para "
    "prosseguir!");

// The line under kMsgReceitaSemSTN naming one untied code and where to tie it.
QString linhaReceitaSemSTN(const QString& codigo, const QString& descricao, const QString& versaoReceita);

// Empty when every link is in place; otherwise one line per missing kind of
// link, each followed by a carriage return, then the closing request. Only
// revenue codes of `versaoReceita` used by the LOA forecasts of `ano` count;
// each of them gets a line of its own under the revenue line, so the user
// knows which codes to tie.
// Database errors reach the caller.
QString VerificarRelacionamentosPCASP(db::Database& banco, int ano, const QString& versaoReceita);
// The same for the working context's competência year and revenue version.
QString VerificarRelacionamentosPCASP(db::Database& banco);

} // namespace tavrin
