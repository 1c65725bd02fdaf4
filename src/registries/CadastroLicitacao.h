#pragma once
// Procurements (TBLicitacao): the modality and object lists, the checks and
// the save of the procurement registry TFrmLicitacao, and the selected
// procurement that the participant forms work on.
//
//   DadosLicitacao d{...};
//   if (gravarLicitacao(banco, d, ModoCadastro::Incluir)) abrirParticipantes(licitacaoSelecionada());
#include "core/Mensagens.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "registries/RegistryDef.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tavrin {

enum class ModoCadastro { Incluir = 1, Alterar = 2 };

inline const QString kMsgDispensaPorValorPB =
    QStringLiteral("O tipo \"006 - Dispensa Por Valor\" não está sendo utilizado pelo TCE-PB.");
inline const QString kMsgLicitacaoJaCadastrada = QStringLiteral("Licitação já Cadastrada no Sistema...");
inline const QString kMsgNumeroLicitacaoNoveDigitos = QStringLiteral("Digite nove Digitos para o número da licitação!");
inline const QString kMsgConfirmaDelecaoLicitacao = QStringLiteral("Confirma Deleção ?");
inline const QString kMsgLicitacaoReferenciada =
    QStringLiteral("Não foi possível excluir esta licitação, pois existe referência para este registro no sistema!");

// The 28 modality texts; the position is the code and the code is the
// first two characters.
const QStringList& modalidadesLicitacao();
// Object types 1, 2 and 3, in this order.
const QStringList& objetosLicitacao();
// The audit court's services are offered only to entities of Paraíba.
bool importacaoTCEDisponivel();

// One procurement as the maintenance tab holds it. Empty optionals are
// empty inputs.
struct DadosLicitacao {
    QString NUMERO;   // the columns' spelling
    QString TIPOLICI; // "00".."27"; empty: none chosen
    QString UND_GESTORA;
    QString DESCRICAO;
    QDate DTHOMOLOG; // invalid: the empty mask
    std::optional<int> QTPROPOSTAS;
    int OBJETOLICI = 1;
    std::optional<Currency> VALOR;
    QString RECIBO_TCE;
};

// The procurement the participant, contract and amendment forms work on;
// set by "&Participantes" and by every successful save.
struct LicitacaoSelecionada {
    QString numero, tipoLici, undGestora;
    int qtPropostas = 0;
    Currency valorLicitado;
};
LicitacaoSelecionada& licitacaoSelecionada();

// Reads one procurement; nullopt when it is not registered.
std::optional<DadosLicitacao> lerLicitacao(db::Database& banco, const QString& numero, const QString& tipoLici,
                                           const QString& undGestora);

// The captions of the maintenance tab, in the window's order ('*': the
// field the save requires).
inline const QStringList kRotulosLicitacao{
    QStringLiteral("Número*"),
    QStringLiteral("Modalidade*"),
    QStringLiteral("Unidade Gestora*"),
    QStringLiteral("Descrição do Objeto Licitado*"),
    QStringLiteral("Data de Homologação*"),
    QStringLiteral("Quantidade de Propostas*"),
    QStringLiteral("Objeto"),
    QStringLiteral("Valor Licitado*"),
    QStringLiteral("Nº Recibo TCE-RN"),
};

// Characters of TBLicitacao.DESCRICAO ("Descrição do Objeto Licitado").
inline constexpr int kCaracteresObjetoLicitado = 120;

// The row of TBLicitacao as the maintenance tab holds it (the columns'
// names): what the table's save rules judge.
db::Params linhaLicitacao(const DadosLicitacao& d);
// The checks of "&Gravar" (the table's save rules), with their messages;
// true when the row may be saved. The refusal names the first field at fault
// (its caption of kRotulosLicitacao, also given in `campoRecusado`).
bool licitacaoValida(db::Database& banco, const DadosLicitacao& d, QString* campoRecusado = nullptr);

// "&Gravar": checks, asks for confirmation and saves (include stamps MMAA
// with the active competência; alter keeps it). True when saved; the saved
// row becomes the selected procurement. Refused for a field: its caption in
// `campoRecusado`.
bool gravarLicitacao(db::Database& banco, const DadosLicitacao& d, ModoCadastro modo, QString* campoRecusado = nullptr);

// "&Excluir": asks, deletes; a referenced row is refused with its message.
bool excluirLicitacao(db::Database& banco, const QString& numero, const QString& tipoLici, const QString& undGestora);

// One item of a pick list: the code kept and the text shown.
struct OpcaoLista {
    QString codigo, rotulo;
};
// The managing units with a code, as "UND_GESTORA - RAZSOC", by code.
std::vector<OpcaoLista> unidadesGestorasComCodigo(db::Database& banco);

// The list's filter: each typed text (bound) narrows by "contains"; with a
// `soDaUnidade`, only the procurements of `unidade`.
struct FiltroLicitacoes {
    QString numero, descricao, competencia;
    bool soDaUnidade = false;
    QString unidade;
};
struct ConsultaLicitacoes {
    QString sql;
    db::Params params;
};
ConsultaLicitacoes consultaLicitacoes(const FiltroLicitacoes& f);

} // namespace tavrin
