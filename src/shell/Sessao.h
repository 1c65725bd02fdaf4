#pragma once
// Opening a work unit's year database and loading the working context from
// it: the unit's names and folders, the control row (competência, daily date
// stamp, schema version) and the work group with its managing unit.
#include "shell/Acesso.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace tavrin {

namespace db { class Database; }

inline const QString kMsgBancoNaoLocalizado = QStringLiteral("Banco de dados não localizado!");
inline const QString kCaptionAcessoSistema = QStringLiteral("Acesso ao Sistema");
inline const QString kCaptionAviso = QStringLiteral("Aviso");

// Sets the unit's names and opens its year database for `ano` on
// ServidorBanco, then on the server of Config\ipServidor_Secundario.ini when
// `comSecundario`. Sets the connection, folder and unit values of the
// working context. Throws on failure (the year database stays closed).
void AbrirBancoUnidade(const UnidadeTrabalho& u, const QString& ano, bool comSecundario);

// The first start of a day stamps TBNOTAS.DATACAD with `hoje` and every
// managing unit's DATA_PROCESSAMENTO with the day before; later starts of the
// same day change nothing. Answers whether it stamped.
bool CarimbarDataDoDia(db::Database& banco, const QDate& hoje);

// Reads the control row into the working context: CompetenciaAtual,
// PastaCapturaSagres, UltimaAtualizacao and DataSessao.
void LerControleAno(db::Database& banco);

// The steps of the schema-version chain, by the version they write. A
// version without a step cannot be reached by this build.
using PassoVersao = std::function<bool(db::Database&)>;
std::map<int, PassoVersao>& PassosVersao();

// Runs the schema-version chain on the open year database. `espera` shows
// or hides the wait form. False: the program must end.
bool AtualizarVersaoBanco(db::Database& banco, const std::function<void(bool)>& espera = {});

// The start of work on an opened year database (after the login or the
// change of entity): date stamp, control row, schema chain. False: the
// program must end.
bool PrepararBancoAno(db::Database& banco, const QDate& hoje, const std::function<void(bool)>& espera = {});

// Chooses the work group (asking when there is a choice) and loads the
// managing unit's values into the working context. False when the
// operator's group list is malformed (the message has been shown).
bool CarregarGrupoTrabalho(db::Database& banco);

inline const QString kCaptionSelecaoGrupo = QStringLiteral("Seleção do Grupo de Trabalho");

// Main-window logo of the unit: Config\logo<ID>.png.
QString ArquivoLogoPrincipal();

} // namespace tavrin
