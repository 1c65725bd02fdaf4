#pragma once
// Reallocations of credit (tbRemanejamento): an amount moved from one
// appropriation (line 'A', VL_REMANCRED) to another of the same action
// (line 'S', VL_REMANDEB), both lines under one CODIGO. Within one element
// (TFrmRemanejamentoRecursos, no OFICIO) or between elements under an
// official letter (TFrmRemanejamentoRecursosNDESP, OFICIO of 4 digits).
//
//   Remanejamento r{origem, destino, valor, data};
//   std::optional<int> codigo = gravarRemanejamento(banco, ContextoDecreto::atual(), r);
//
// The save is one transaction: the annulled appropriation is locked and its
// free balance tested again, the target created when absent, the number
// taken, both lines and both credit columns written.
#include "execution/Decreto.h"
#include "execution/FichaDotacao.h"

#include <variant>

namespace tavrin {

inline const QString kMsgValorInsuficienteRemanejamento =
    QStringLiteral("Valor da Dotação Orçamentária insuficiente para a Transferência!");
inline const QString kMsgValorInsuficienteElemento =
    QStringLiteral("Valor da Dotação Orçamentária é insuficiente para Transferência!");
inline const QString kMsgFonteIgualAnulacao = QStringLiteral("Selecione uma FONTE diferente da DOTAÇÃO de ANULAÇÃO!");
inline const QString kMsgDotacaoIgualAnulacao =
    QStringLiteral("Selecione uma dotação diferente da DOTAÇÃO de ANULAÇÃO!");
inline const QString kMsgConfirmarRemanejamento = QStringLiteral("Confirmar a Gravação da Transferência de Recurso?");
inline const QString kMsgConfirmarRemanejamentoElemento =
    QStringLiteral("Confirmar a Gravação da Transferência de Recurso para este Elemento de Despesa?");
inline const QString kMsgDestinoNaoLocalizado = QStringLiteral("Dotaçao para Suplementação não Localizada ... !");
inline const QString kMsgOficioQuatroDigitos = QStringLiteral("O Número do Ofício deve ser preenchido com 4 dígitos.");
inline const QString kMsgConfirmaExclusaoRemanejamento = QStringLiteral(
    "A exclusão dests Transferência provocará mudandaças no Saldo da Ficha.\rConfirma a Deleção deste Remanejamento?");
inline const QString kMsgConfirmaExclusaoElemento = QStringLiteral(
    "A exclusão desta Transferência provocará mudandaças no Saldo da Ficha.\rConfirma a Deleção deste Remanejamento?");
inline const QString kMsgExclusaoSaldoInsuficiente = QStringLiteral(
    "Exclusão não permitida. A Dotação Orçamentária suplementada por esta Transferência ficaria com saldo "
    "insuficiente!");
inline const QString kMsgNaoFoiPossivelExcluirRemanejamento =
    QStringLiteral("Não foi possivel excluir este Remanejamento!");

// The source list of the reallocation windows: the active sources of the
// version in use (:versao). A source typed for a new target is held to the
// rule of the budget law's appropriations (fonteOferecida).
inline const QString kSqlFontesRemanejamento =
    QStringLiteral("select * from TBFONTE where ATIVA = 'S' and VERSAO = :versao order by CODIGO");
// The natures a target added between elements may take: those of the
// annulled one's category, group and modality (:modalidade, its first four
// digits) and of another element (:elemento, its fifth and sixth).
inline const QString kSqlNaturezasRemanejamento =
    QStringLiteral("select * from TBNDESP where substring(CODIGO from 1 for 4) = :modalidade and "
                   "substring(CODIGO from 5 for 2) <> :elemento order by CODIGO");

struct Remanejamento {
    ChaveDotacao origem;  // the annulled appropriation
    ChaveDotacao destino; // the supplemented one
    Currency valor;
    QDate data;
    bool entreElementos = false; // the official-letter form
    QString oficio;              // its letter; none within one element
    bool outraFonte = false;     // a source was chosen for the target (the FONTE test of the element-less form)
    bool adicionar = false;      // between elements: nature and source of the target typed or chosen ("Adicionar")
};

// The checks and the question with their messages; true when it may be written.
bool verificarRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r);
// Writes it in one transaction; the refusal text, or the new CODIGO.
// `antesDeConfirmar` runs inside the transaction after the 'S' line.
std::variant<int, QString>
escreverRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r,
                      const std::function<void(db::Transaction&)>& depoisDaSuplementacao = {});
// verificar + escrever; the CODIGO written or nullopt (after the message).
std::optional<int> gravarRemanejamento(db::Database& banco, const ContextoDecreto& c, const Remanejamento& r);

// "&Excluir": both lines of `codigo`, registered on `dataSessao`, when the
// supplemented side keeps a free balance of at least the amount; the credit
// columns go back. An element reallocation also removes a target with no law
// value that nothing else names any more.
bool excluirRemanejamento(db::Database& banco, const ContextoDecreto& c, int codigo, const QDate& dataSessao);

} // namespace tavrin
