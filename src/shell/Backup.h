#pragma once
// Backup and restore of a work unit's year database (DBKVEL.FDB) in zip
// archives: the functions the destructive batch operations call before they
// change data (CompactarArquivo, DescompactarArquivo, RealizarBackup), and
// the logic of the backup window TFrmBakcup (archive name and folder, the
// archive list, "Criar Backup" and "Restaurar Backup").
//
// Locally the program makes a consistent copy of the live database through
// the engine's own backup and restore, and zips that copy. In
// terminal-service mode a script on the server does the work and answers
// through TBNOTAS.SITUACAO_BK (0 idle, 2 failed, 3 done).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgOutroBackup =
    QStringLiteral("Outro Backup está em Andamento, tente novamente em alguns segundos!");
inline const QString kMsgErroBackup = QStringLiteral("Ocorreu um erro na Operação de Backup, tente novamente. ");
inline const QString kMsgBackupRealizado = QStringLiteral("Backup realizado com sucesso!");
inline const QString kMsgTempoBackup =
    QStringLiteral("Tempo Máximo para Operação de Backup Atingido, Entre em Contato com a Quintaleva.");
inline const QString kMsgSemPermissao = QStringLiteral("Você não tem permissão para acessar esta funcionalidade!");
inline const QString kMsgAvisoRestauracao = QStringLiteral(
    "Ao realizar a Restauração do Backup será substituido todos os dados existentes no Banco de Dados atual.");
inline const QString kCaptionAvisoRestauracao = QStringLiteral("A T E N Ç Ã O ! ! !");
inline const QString kMsgConfirmaRestauracao = QStringLiteral("Deseja realizar a Restauração do Backup?");
inline const QString kCaptionConfirmaRestauracao = QStringLiteral("A T E N Ç Ã O ");
inline const QString kMsgEscolhaArquivo = QStringLiteral("Escolha um arquivo para Restauração do Backup!");
inline const QString kMsgFalhaBackupAutomatico = QStringLiteral(
    "Falha no procedimento de BACKUP automático! Se continuar não será possivel recuperar os dados caso necessário!");
inline const QString kMsgFalhaBackup = QStringLiteral(
    "Falha no procedimento de BACKUP! Se continuar não será possivel recuperar os dados caso necessário!");
inline const QString kMsgIniciarProcedimento = QStringLiteral("Deseja iniciar o procedimento?");
inline const QString kMsgRestauracaoRealizada = QStringLiteral("Restauração realizada com sucesso!");
inline const QString kMsgErroRestauracao = QStringLiteral("Ocorreu um erro na restauração do Backup.");
// A restore refused because the archive's database failed its check (%1: the
// archive's name).
inline const QString kMsgBackupDanificado =
    QStringLiteral("O arquivo de backup %1 está danificado e não foi restaurado. O banco de dados atual foi mantido.");
// A restore whose check could not run to its end (%1: the archive's name,
// %2: why).
inline const QString kMsgBackupNaoConferido = QStringLiteral(
    "O arquivo de backup %1 não pôde ser conferido e não foi restaurado (%2). O banco de dados atual foi mantido.");
// A restore refused before it began for want of disk space (%1: the space
// needed in MB, %2: the folder, %3: the space it has in MB).
inline const QString kMsgEspacoRestauracao =
    QStringLiteral("Espaço em disco insuficiente para restaurar o backup: são necessários %1 MB livres em %2 "
                   "(há %3 MB). Nada foi alterado.");
// At the opening of a unit whose restore was cut short (%1: the database file).
inline const QString kMsgBancoRecolocado =
    QStringLiteral("A restauração de um backup foi interrompida antes do fim. O banco de dados anterior desta "
                   "unidade foi recolocado em uso: %1");
// A restore of an archive whose name gives another work unit or exercise
// than the session's (%1: the archive's name, %2 and %3: its unit and year,
// %4 and %5: the session's).
inline const QString kMsgBackupOutroExercicio =
    QStringLiteral("O arquivo %1 é um backup da unidade %2, exercício %3, e a sessão está na unidade %4, exercício "
                   "%5. Restaurá-lo substituirá os dados do exercício %5 pelos do exercício %3.\r\rDeseja restaurar "
                   "este arquivo mesmo assim?");
inline const QString kSufixoBackupRestauracao = QStringLiteral("-REST_BKP_GeradoPeloSistema.zip");
inline const QString kArquivoBancoAno = QStringLiteral("DBKVEL.FDB");

// The archive of the automatic backup taken before a routine rewrites the
// year or the plan: "VUSK" + unit + "-" + year + "-" + marca +
// "_Gerado_no_Dia_dd.MM.yyyy_as_hh.mm.ss-GeradoPeloSistema.zip".
QString nomeBackupAutomatico(const QString& idUnidade, const QString& ano, const QString& marca,
                             const QDateTime& momento);

// A zip archive that cannot be read or written, or that holds an entry that
// would land outside the target folder.
class ErroArquivoZip : public std::runtime_error {
public:
    explicit ErroArquivoZip(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

// Creates `arquivoZip` anew holding `arquivo` (deflate, named after the
// file) when that file exists. False when the archive could not be written.
bool CompactarArquivo(const QString& arquivo, const QString& arquivoZip);
// Extracts every entry into `pasta`, replacing files of the same name.
// Refuses the whole archive (nothing extracted) when any entry has an
// absolute path or a ".." part. Throws ErroArquivoZip.
bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta);
// The entry names of an archive. Throws ErroArquivoZip.
QStringList EntradasZip(const QString& arquivoZip);
// Why an entry name may not be extracted; empty when it may.
QString EntradaInsegura(const QString& nome);

// The steps of a restore, in order (see ProcessoBackup::restaurar).
enum class PassoRestauracao { Extraido, Conferido, Desconectado, AnteriorGuardado, Trocado, Reconectado, Concluida };

// How the backup reaches the outside world; tests replace the script start
// and the one-second wait.
struct AmbienteBackup {
    // Starts the server script with an argument vector (never a shell).
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciarScript;
    // Waits between two reads of SITUACAO_BK.
    std::function<void(int milissegundos)> esperar;
    // The gauge, 0 to 100.
    std::function<void(int)> progresso;
    // Told each step of a restore as it ends (tests stop the restore there,
    // as a kill would: an exception thrown here is not cleaned up after).
    std::function<void(PassoRestauracao)> aposPasso;
    // The bytes free on the disk of a folder (tests give a figure of their own).
    std::function<qint64(const QString& pasta)> espacoLivre;
    // How long the check of a restored database may run, in milliseconds,
    // and the program that checks it (tavrin-conferir-banco).
    int tempoConferencia;
    QString programaConferencia;
    AmbienteBackup();
};

// The server script: setting "Backup/Script" beside the program
// ("ExecutarBackup.sh" by default).
QString ScriptBackupServidor();
// Reads of SITUACAO_BK while waiting for the server script.
inline constexpr int kLeiturasBackupServidor = 21;

enum class ResultadoBackup : unsigned char { OutroEmAndamento = 1, Falha = 2, Realizado = 3 };

// The backup of `arquivoBanco` (PastaExercicio + "DBKVEL.FDB") into
// `arquivoZip`, for the batch operations. `banco` is the open year database
// (its SITUACAO_BK in terminal-service mode).
ResultadoBackup RealizarBackup(db::Database& banco, const QString& arquivoZip, const QString& arquivoBanco,
                               const AmbienteBackup& ambiente = {});

// A unit's year folder where a restore was cut short between taking the
// current database away and putting the archive's in its place (only the
// earlier, two-rename restore could leave this): with no DBKVEL.FDB beside a
// DBKVEL.FDB.anterior, the latter is put back. True when it was; the caller
// tells the operator (kMsgBancoRecolocado).
bool RecolocarBancoInterrompido(const QString& pastaExercicio);

// The name a year's database is built under in its folder by the opening of
// the exercise, before it takes the place of DBKVEL.FDB.
inline const QString kArquivoNovoExercicio = QStringLiteral("DBKVEL-NOVO_ANO.FDB");

// Removes what an earlier restore or opening of the exercise left beside a
// unit's database (DBKVEL.FDB.anterior, DBKVEL.FDB.restaurando,
// DBKVEL-NOVO_ANO.FDB), once that database has opened: the work that left
// them is over, whichever way it ended.
void RemoverSobrasRestauracao(const QString& pastaExercicio);

// The reaction every caller of RealizarBackup shares: true when the
// operation may go on (done, or failed and the operator insists).
bool ConfirmarBackupOperacao(ResultadoBackup resultado);

// The logic of the backup window.
class ProcessoBackup {
public:
    // `banco` is the open year database (DM.MDatabasePrincipal); `agora` the
    // moment the window opened (names the archive).
    ProcessoBackup(db::Database& banco, const QDateTime& agora, AmbienteBackup ambiente = {});

    // "VUSK" + ID + "-" + year + "-Gerado_no_Dia_dd.MM.yyyy_as_hh.mm.ss.zip".
    static QString nomeArquivo(const QString& idUnidade, const QString& competencia, const QDateTime& momento);
    // The unit's backup folder (see the window's folder label).
    static QString pastaBackup(const QString& programa, const QString& servidor, const QString& idUnidade);

    const QString& pasta() const { return pasta_; }
    // The archive name of the window (the moment it opened); a run whose
    // name is taken writes under the same name with "_2", "_3"... before
    // ".zip" (see nomeLivre), so no archive is ever written over.
    const QString& arquivoBackup() const { return arquivo_; }
    // The archive the last "Criar Backup" wrote, and the safety archive of
    // the last restore (empty before one).
    const QString& ultimoBackup() const { return ultimo_backup_; }
    const QString& ultimaSeguranca() const { return ultima_seguranca_; }
    // `base` (an archive name ending in ".zip") + `sufixo` when no such file
    // exists; otherwise the first of base with "_2", "_3"... inserted before
    // its ".zip" that does not.
    static QString nomeLivre(const QString& base, const QString& sufixo = {});
    // The unit and the exercise an archive's name gives ("VUSK" + unit +
    // "-" + year + "-..."); false for a name of another form.
    static bool origemArquivo(const QString& nome, QString* unidade, QString* ano);
    const QString& arquivoBanco() const { return banco_arquivo_; }
    // The complete archives of the folder (*.zip), by name; a temporary file
    // of an archive being written (or left by a stopped backup) is not one.
    QStringList arquivos() const;

    // The option chosen in the radio group (0 create, 1 restore). False
    // when refused (the permission message was shown).
    bool escolherOpcao(int opcao);
    int opcao() const { return opcao_; }
    bool restauracaoDisponivel() const;

    // "Criar Backup". True when an archive was made.
    bool criarBackup();
    // "Restaurar Backup" with the archive chosen in the list (a name in the
    // folder; empty: none). True when restored. The archive's database is
    // extracted beside the current one and checked in a process of its own
    // before the current one is touched; the swap is one rename, so a stop
    // at any moment leaves the unit with the old database or the new one.
    // Before anything is made, the disks must have room for the safety
    // archive and the extracted database (kMsgEspacoRestauracao).
    bool restaurar(const QString& escolhido);

private:
    bool criarLocal();
    bool criarServidor();
    bool backupDeSeguranca();
    QString exercicioNoLugar() const;
    bool confirmarOrigem(const QString& escolhido);
    bool haEspacoParaRestaurar(const QString& arquivoZip);
    void restaurarArquivo(const QString& arquivoZip);

    db::Database& banco_;
    AmbienteBackup amb_;
    QString pasta_;
    QDateTime momento_;
    QString arquivo_;
    QString banco_arquivo_;
    QString ultimo_backup_;
    QString ultima_seguranca_;
    int opcao_ = 0;
};

} // namespace tavrin
