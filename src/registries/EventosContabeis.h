#pragma once
// The accounting-event register: the rules (TBEVENTO_CONTABIL) that tell the
// journal engine which PCASP account each event debits and credits. The
// window only consults them ("&Incluir" and "&Excluir" stay disabled); the
// save and delete below are what those buttons do.
#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Mensagens.h"

#include <QString>
#include <optional>

namespace tavrin {

inline const QString kCaptionEventosContabeis = QStringLiteral("Cadastro dos Eventos Contábeis");
inline const QString kMsgEventoNaoLocalizado = QStringLiteral("Evento Contábil não localizado!");
inline const QString kMsgConfirmarGravacaoEvento = QStringLiteral("Confirmar a Gravação deste Evento Contábil?");
inline const QString kMsgEventoJaCadastrado = QStringLiteral("Evento Contábil já Cadastrado no Sistema...");
inline const QString kMsgEventoPadrao = QStringLiteral("Não é possivel excluir um EVENTO PADRÃO do Sistema!");
inline const QString kMsgConfirmaDelecaoEvento = QStringLiteral("Confirma a Deleção deste Evento Contábil ?");
inline const QString kMsgEventoComReferencia =
    QStringLiteral("Não foi possível excluir este Evento Contábil, porque existe referência para ela no sistema!");

// The two maintenance buttons of the list are off in this register: the
// register is consulted only, and the maintenance tab they would open is not
// built (nothing is connected to them; the save and delete below are what
// they would run). Not a switch to turn on.
inline constexpr bool kIncluirExcluirEventosHabilitados = false;

extern const QString kSqlEventos;            // events by code
extern const QString kSqlRegrasEventos;      // rules by event, debit, credit
extern const QString kSqlContasEscrituradas; // PCASP accounts that take postings

// One rule as entered (fields spelt as the columns).
struct EventoContabil {
    int CODIGO = 0;
    std::optional<int> EVENTO;
    QString CONTA_DEB, CONTA_CRED, REFERENCIA;
};

// The rule list as the register's grid shows it: "Código" (000000),
// "Evento" (00), "Conta de Débito" and "Conta Crédito" in the PCASP mask,
// "Referência", "Evento Padrão"; the registration stamps hidden.
void rotularRegrasEventos(db::Dataset& regras);

// The code of the first rule (in the list's order) of the typed event
// number; a text that is not a number says so; an event without rules
// answers nullopt silently.
std::optional<int> localizarEvento(db::Database& banco, const QString& texto);

// Checks, asks and writes a user rule (PADRAO 'N', the next code). True
// when written; CODIGO set then.
bool gravarEventoContabil(db::Database& banco, EventoContabil& regra);

// Refuses standard rules; asks and deletes the others.
bool excluirEventoContabil(db::Database& banco, int codigo);

} // namespace tavrin
