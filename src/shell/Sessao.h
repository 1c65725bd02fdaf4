#pragma once
// Opening a work unit's year database and loading the working context from
// it: the unit's names and folders, the control row (competência, daily date
// stamp, schema version) and the work group with its managing unit.
#include "shell/Acesso.h"
#include "shell/ConferenciaBanco.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgBancoNaoLocalizado = QStringLiteral("Banco de dados não localizado!");
inline const QString kCaptionAcessoSistema = QStringLiteral("Acesso ao Sistema");
inline const QString kCaptionAviso = QStringLiteral("Aviso");

// The year database file of a unit: its folder + year + "/DBKVEL.FDB".
QString ArquivoBancoUnidade(const UnidadeTrabalho& u, const QString& ano);

// Sets the unit's names and opens its year database for `ano` on
// ServidorBanco, then on the server of Config/ipServidor_Secundario.ini when
// `comSecundario`. Sets the connection, folder and unit values of the
// working context. Throws on failure (the year database stays closed). A
// local unit left without its database by a stopped restore gets it back
// first (the operator is told); a local file shorter than the pages it
// counts is refused before the engine opens it (db/TamanhoBanco.h).
void AbrirBancoUnidade(const UnidadeTrabalho& u, const QString& ano, bool comSecundario);
// Closes the year database and clears its in-use mark: its next opening
// knows it was closed cleanly.
void FecharBancoUnidade();
// The end of the program, whatever ended it (its main window closed, a
// signal, a dialog cancelled after the year opened): the year database
// closes, its in-use mark going, and the access database closes.
void EncerrarSessao();
// Ends the session when it goes out of scope, whichever way main() leaves.
class FimDeSessao {
public:
    FimDeSessao() = default;
    ~FimDeSessao();
    FimDeSessao(const FimDeSessao&) = delete;
    FimDeSessao& operator=(const FimDeSessao&) = delete;
};
// The in-use mark beside a local year database: present from its opening to
// its clean closing, so a mark found at opening means the last use ended
// abruptly and the file is checked before it opens.
QString MarcaBancoEmUso(const QString& arquivo);

// How long the check of a year found marked may hold the login: a sound
// year of the large preset is checked in seconds, and a damaged file can
// keep the engine's validation going for far longer.
inline constexpr int kTempoConferenciaAbertura = 10 * 60 * 1000;
// The check the opening runs on a year found marked: the checking program
// (empty: ProgramaConferencia()) and how long it may run.
struct ConferenciaAbertura {
    QString programa;
    int tempoMs = kTempoConferenciaAbertura;
};
ConferenciaAbertura& ConferenciaAoAbrir();

// The year found marked passed its check with the validation's warnings
// (%1: the year, %2: the file, %3: the warnings counted): it opens, and the
// operator learns what the stop may have undone and how the warnings go.
inline const QString kMsgBancoAbertoComAvisos = QStringLiteral(
    "O exercício de %1 não foi fechado corretamente da última vez: o programa ou o computador parou com ele aberto.\r"
    "A conferência do banco de dados\r%2\rencontrou só o que uma gravação interrompida deixa e não impede o uso: %3. "
    "O exercício foi aberto.\r\rConfira o último trabalho feito antes da parada: uma gravação que não terminou foi "
    "desfeita por inteiro. Para eliminar os avisos, faça um backup e restaure-o em Manutenção → \"Backup\".");
// The reason a year found marked does not open when its check did not run
// to its end (%1: why, as the check says it).
inline const QString kMsgConferenciaNaoConcluida = QStringLiteral(
    "o exercício não foi fechado corretamente da última vez e só é aberto depois de conferido, mas %1. Tente abrir "
    "de novo com o computador livre de outros trabalhos; se a conferência outra vez não terminar, o arquivo pode "
    "estar danificado: procure o suporte técnico.");

// The first start of a day stamps TBNOTAS.DATACAD with `hoje` and every
// managing unit's DATA_PROCESSAMENTO with the day before; later starts of the
// same day change nothing. Answers whether it stamped.
bool CarimbarDataDoDia(db::Database& banco, const QDate& hoje);

// Reads the control row's competência into the working context:
// CompetenciaAtual and PastaCapturaSagres (start-up and every change).
void LerControleAno(db::Database& banco);
// The values set once per run, at start-up after the date stamp:
// UltimaAtualizacao and DataSessao.
void LerControleInicio(db::Database& banco);

// The steps of the schema-version chain, by the version they write. A
// version without a step cannot be reached by this build.
using PassoVersao = std::function<bool(db::Database&)>;
std::map<int, PassoVersao>& PassosVersao();

inline const QString kMsgVersaoSemPasso =
    QStringLiteral("O banco de dados do exercício está na versão %1 e esta versão do sistema requer a versão %2.\r"
                   "A atualização deste banco de dados ainda não está disponível. O Sistema será encerrado.");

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

// Reads the managing unit's values (officials, CNPJ, dates, folders) into
// the working context again, for the work group already chosen: after the
// unit's row was saved, the reports of the same session sign with its new
// names.
void RecarregarUnidadeGestora(db::Database& banco);

inline const QString kCaptionSelecaoGrupo = QStringLiteral("Seleção do Grupo de Trabalho");

// Whether CarregarGrupoTrabalho has a choice to offer: two or more organs
// with "Grupo Distinto = Sim" among the operator's groups.
bool HaGrupoParaEscolher(db::Database& banco);
// Why there is none, and what to set for one.
QString MsgSemGrupoParaEscolher();
// The session holds no organ's work group (the year, or the operator's
// groups, have no organ yet), and what to do about it.
bool SessaoSemGrupoTrabalho();
QString MsgSessaoSemGrupoTrabalho();
inline const QString kRotuloGruposTrabalho = QStringLiteral("Grupos de Trabalho ");

// Shows the work-group lines (the first one selected) and answers the index
// of the line shown when the choice closed, however it was closed. The
// program installs its form; the default asks through ui().pick.
using EscolhaGrupoTrabalho = std::function<int(const QStringList& linhas)>;
void DefinirEscolhaGrupoTrabalho(EscolhaGrupoTrabalho escolha);

// Main-window logo of the unit: Config/logo<ID>.png.
QString ArquivoLogoPrincipal();

} // namespace tavrin
