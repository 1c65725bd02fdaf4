#pragma once
// What TFrmDecreto shows besides the line save: the decree list of the
// competência, the label of the previous month's last decree, the totals
// panels, the budget-law panel, the decree balance window of the daily
// mode, the date rules of the "Data" field and the appropriation lookup by
// reduced code (element 09 left out).
#include "core/Currency.h"
#include "execution/Decreto.h"
#include "execution/DotacoesUnidade.h"

#include <optional>

namespace tavrin {

namespace db {
class Dataset;
}

inline const QString kMsgDecretoNaoCadastrado = QStringLiteral("Decreto não cadastrado no Sistema!");
inline const QString kMsgDataDecretoInvalida = QStringLiteral("Informe uma data válida para o Decreto.");
inline const QString kMsgDataDecretoCompetencia = QStringLiteral("A data informada deve estar na competência ativa.");
inline const QString kMsgDataDecretoTCE =
    QStringLiteral("Não é possível fazer um Decreto nesta data, pois as informações já foram geradas para o TCE.");
inline const QString kMsgSequenciaNaoCadastrada = QStringLiteral("Sequência da Despesa não cadastrada no Sistema!");
inline const QString kMsgFichaDecretoNaoCadastrada = QStringLiteral(
    "Ficha financeira não cadastrado no Sistema ou Unidade Gestora diferente do grupo de trabalho selecionado!");
inline const QString kMsgDecretoEquilibrado =
    QStringLiteral("Os valores dos créditos adicionais são iguais\raos valores de origem de recurso.");
inline const QString kMsgDecretoDesequilibrado =
    QStringLiteral("Os valores dos créditos adicionais NÃO correspondente\raos valores de origem de recurso.\rPor "
                   "favor, informe as anulações!");

// tbEmpresa.DECRETO_DIARIO = 'S' of the managing unit.
bool decretoDiario(db::Database& banco, const QString& unidade);

// Reopens `lista` (cdsExibirDecreto) on the decrees of the competência:
// NUMERO, ANO, DATA, VALOR (the sum of the non-annulment lines), LEI.
void listarDecretos(db::Dataset& lista, const QString& competencia);
// Reopens `linhas` (cdsTBDecretoAux) on the lines of decree `numero`, in
// one of the five orders of " Ordenar por... " (0 número .. 4 valor).
void listarLinhasDecreto(db::Dataset& linhas, const QString& numero, int ordem = 0);

// "Último Decreto do mês Anterior: " N/AAAA; empty in January.
QString rotuloUltimoDecreto(db::Database& banco, const QString& competencia);

// The totals panels: credits by type and the cover, up to and in the competência.
struct TotaisDecretos {
    Currency suplementacao, especial, extraordinario, anulacao, superavit, excesso, operacaoCredito;
};
struct PaineisDecretos {
    TotaisDecretos ateCompetencia, naCompetencia;
};
PaineisDecretos totaisDecretos(db::Database& banco, const QString& competencia);

// The decree balance window: credits S + E + X against the annulments.
struct SaldoDecreto {
    TotaisDecretos totais;
    bool equilibrado = false;
    QString mensagem() const { return equilibrado ? kMsgDecretoEquilibrado : kMsgDecretoDesequilibrado; }
};
SaldoDecreto saldoDecreto(db::Database& banco, const QString& numero);

// The first tab's totals: the credits and their cover up to the competência,
// then the competência's credits and, apart, its origin of resources
// (annulments, surplus, excess, credit operations), each under its caption.
QString textoPaineisDecretos(const PaineisDecretos& p, const QString& competencia);
// The decree balance window's text: the decree's credits, its origin of
// resources, each under its caption, and the balance message.
QString textoSaldoDecreto(const SaldoDecreto& s, const QString& numero, const QString& ano);

// Leaving "Data": each rule that fails shows its message; false when the
// focus must go back.
bool verificarDataDecreto(const ContextoDecreto& c, const QDate& data, bool diario);

// The appropriation of a reduced code for a decree line; element 09 and
// other units are not found (the message is shown).
std::optional<Dotacao> dotacaoDoDecreto(db::Database& banco, const ContextoDecreto& c, const QString& codigoReduzido);

// The seven appropriation fields of a decree line, in key order: caption,
// object-name stem, width and the lookup list naming its codes (subfunções
// 601-604, natures of element 09 and inactive or other-version fontes are
// not offered).
struct CampoChaveDecreto {
    QString rotulo, nome;
    int tamanho = 0;
    QString sqlLista; // CODIGO and DESCR
};
QList<CampoChaveDecreto> camposChaveDecreto(const QString& versaoFonte);

// Leaving the fonte code with órgão, função, subfunção or programa not
// typed: the first appropriation of the unit (element 09 left out) with
// this ação, natureza and fonte, in key order; without one the message.
std::optional<Dotacao> dotacaoDoDecretoPorAcao(db::Database& banco, const ContextoDecreto& c, const QString& acao,
                                               const QString& ndesp, const QString& fonte);

} // namespace tavrin
