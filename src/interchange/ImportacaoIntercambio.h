#pragma once
// The import of one competência's interchange files: the twelve readers in
// the order the import runs them, and the check of their files that runs
// before anything in the year database is touched.
//
// A file the import would stop on halfway (missing, a line with the wrong
// count of fields, an empty line, a line broken by CR alone, UTF-8 text with
// accents that would be stored garbled) is found here, so that a bad file
// set fails before the competência's rows are deleted.
#include "execution/ContextoRotinas.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::intercambio {

struct LeitorImportacao {
    QString nome;          // the reader's name in the run
    QStringList arquivos;  // the TABLE words of the files it reads, in order
    QString erro;          // the run's error line when the reader fails
    QStringList relatados; // the files its progress lines name, in order
};

// The twelve readers, in the order the import runs them.
const std::vector<LeitorImportacao>& leitoresImportacao();

// DIVIDACONSOLIDADA and GRUPOFOLHA may be absent from a file set: their
// readers log the missing file and the run goes on.
bool arquivoImportacaoOpcional(const QString& tabela);

inline const QString kArquivoImportacaoNaoEncontrado = QStringLiteral("Arquivo de importação não encontrado!");

// The heading over a file the import refuses, by what is wrong with it:
// the file missing (kArquivoImportacaoNaoEncontrado, and only then), a file
// that cannot be read (a folder, a device, past the size limit), a damaged
// line (its count of fields, its bytes), a damaged value (a number, an
// amount, a code) or date, a row the database refused; anything else.
inline const QString kArquivoImportacaoIlegivel = QStringLiteral("Arquivo de importação ilegível!");
inline const QString kLinhaImportacaoDanificada = QStringLiteral("Linha danificada no arquivo de importação!");
inline const QString kValorImportacaoDanificado = QStringLiteral("Valor danificado no arquivo de importação!");
inline const QString kDataImportacaoDanificada = QStringLiteral("Data danificada no arquivo de importação!");
inline const QString kLinhaImportacaoRecusada =
    QStringLiteral("O banco de dados recusou uma linha do arquivo de importação!");
inline const QString kErroLeituraImportacao = QStringLiteral("Erro na leitura do arquivo de importação!");

// The run's error line when a file failed: it names the file, whichever
// reader read it (%1 the file's name). The reader's own line is kept for a
// failure that names no file.
inline const QString kErroArquivoImportacao = QStringLiteral("E R R O - Não foi possível importar o arquivo %1!");

// bytesArquivoImportacao: the file is not there.
struct ArquivoImportacaoAusente : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The line the log shows under a refusal or a fault: the file, the line
// (none for the whole file) and why, the database's own text for a row it
// refused: "Arquivo 201001EMPENHO122021.txt, linha 3: <motivo>".
QString linhaMotivoImportacao(const QString& arquivo, int linha, const QString& motivo);

// The largest interchange file read: a year's cash rows of a large body fit
// in a tenth of it.
inline constexpr qint64 kLimiteArquivoImportacao = 256LL * 1024 * 1024;

// The bytes of one interchange file. Only a regular file (a link to one is
// followed) of at most kLimiteArquivoImportacao bytes is read: a device, a
// FIFO or a folder would never end or never fit. A missing file throws
// ArquivoImportacaoAusente, anything else std::runtime_error with the
// reason, the limit named.
QByteArray bytesArquivoImportacao(const QString& caminho);

struct FalhaArquivoImportacao {
    int leitor = -1; // index in leitoresImportacao()
    QString tabela;  // the TABLE word of the refused file
    int linha = 0;   // 1-based line of the fault; 0 for the whole file
    QString motivo;  // what is wrong, for the log and the tests
    // The file is not what the export wrote (its record says otherwise).
    bool divergente = false;
    QString titulo = {}; // the heading over the refusal
};

// The log line over a file that contradicts the record of its export.
inline const QString kArquivosDivergentes =
    QStringLiteral("Os arquivos da pasta não conferem com o que a exportação gravou!");

// Checks every file the readers will read from the folder. Returns the
// first fault in the readers' order, or nothing when the set can be read.
// When the set carries the record of its export (kArquivoConferencia),
// every file must be there as the export wrote it, the optional ones
// included, before its lines are looked at; a damaged record refuses the set.
// Files named in `naoLidos` are files of the set the readers skip. With
// `soDaCompetencia` (a month's import, whose movements must all be of the
// competência), a file of movements that differs from the record and none
// of whose lines is of the competência is another month's file under this
// one's name, and is said so.
std::optional<FalhaArquivoImportacao> conferirArquivosImportacao(const QString& pasta, const QString& unidadeGestora,
                                                                 const QString& competencia,
                                                                 const QStringList& naoLidos = {},
                                                                 bool soDaCompetencia = false);

// The fault of one file's bytes against its table, or an empty text: a
// line without the record's count of fields, empty or broken by CR alone, a
// line that repeats an earlier one,
// a control character (a NUL would be stored inside a history), a byte
// Windows-1252 has no character for, or UTF-8 text (its accents would be
// stored as two wrong characters each).
QString conferirConteudoImportacao(const QString& tabela, const QByteArray& bytes, int* linhaFalha = nullptr);

// Removes from the year database the rows of the competência ("MMAAAA")
// that the import brings back, in the transaction given: the suppliers of
// the competência and later are moved to January of its year first, the
// receipts go whole (their file carries the whole table; the amendments',
// the works' and the accounts' readers replace theirs in place, keeping the
// contract, the PCASP account and the year the files lack), the
// procurements' contracts and participants before the procurements, the
// accounts' links before the accounts, and the appropriations of the
// competência's "E" and "X" decrees after the decrees are read. Every value
// is bound. A database error throws db::DbError; the caller's transaction
// then takes all of it back.
void excluirDadosCompetencia(db::Database& banco, db::Transaction& transacao, const QString& competencia);

// One reader of the run: stores its files in the run's transaction and
// answers false when it fails. Where a run keeps what its readers stored up
// to a reader answering false (the keyed-in incorporations), a reader that
// must take the whole run back throws LeitorDesfeito.
using LeitorArquivos = std::function<bool(db::Transaction&)>;

struct LeitorDesfeito {};

// The rows the readers left out by their files' rules (refused and not
// stored, for a reason other than being already registered), per file in
// the order met.
struct LinhasDeFora {
    std::vector<std::pair<QString, int>> porArquivo; // TABLE word, rows
    void somar(const QString& arquivo, int n);
    int total() const;
    void limpar() { porArquivo.clear(); }
};

struct OpcoesImportacao {
    QString pasta;          // the interchange folder, as the window shows it
    QString competencia;    // "MMAAAA", the active competência
    QString unidadeGestora; // the first part of every file name
    // Where the readers made from these options count the rows they leave
    // out, for the run to report at its end.
    std::shared_ptr<LinhasDeFora> deFora = std::make_shared<LinhasDeFora>();
    // The file a reader made of these options failed on ("" when none did),
    // for the run's error line.
    std::shared_ptr<QString> arquivoRecusado = std::make_shared<QString>();
};

struct SaidaImportacao {
    std::function<void()> limpar;              // clears the status memo
    std::function<void(const QString&)> linha; // one line of the status memo
};

enum class ResultadoImportacao {
    Cancelada,
    SemBackup,
    ArquivosRecusados,
    CompetenciaReferenciada, // later months' rows name rows the deletion would take
    ErroExclusao,
    LeitorFalhou,
    Concluida,
    ConcluidaComLinhasDeFora, // stored, but rows of the files were left out
    // The month's rows, stored, break a commitment's or a restos a pagar's
    // balance: nothing stays.
    SaldosRecusados,
    // Stored from a set without the record of its export: the run ends with
    // what the deletion took and what was read, per file, to be checked.
    ConcluidaSemConferencia,
};

inline const QString kImportacaoConcluida = QStringLiteral("Importação concluída!");

// The run's last line when rows were left out: %1 their count, %2 the files
// and rows ("201001OBRAS122021.txt: 1").
inline const QString kImportacaoConcluidaComLinhasDeFora =
    QStringLiteral("Importação concluída, mas %1 linha(s) dos arquivos ficaram de fora (%2). Veja acima o motivo de "
                   "cada uma.");

// A row of another month that names a row the competência's deletion would
// take: that month ("MMAAAA") and what the row is ("anulação de empenho").
struct ReferenciaOutroMes {
    QString competencia;
    QString tipo;
};

// The latest such row, when there is one: a month imported again must not
// leave a later month's annulment, liquidation, reversal, payment or restos
// a pagar movement without the row it names.
std::optional<ReferenciaOutroMes> referenciaOutroMes(db::Database& banco, db::Transaction& transacao,
                                                     const QString& competencia);

// The refusal of a competência that other months' rows name, before
// anything is deleted, saying what to do.
QString mensagemCompetenciaReferenciada(const QString& competencia, const ReferenciaOutroMes& r);

// %1: the folder. An export cut during the renames of its files left the
// folder mixing two exports (the set's mark is still there).
inline const QString kMsgPastaIntercambioInterrompida = QStringLiteral(
    "A última exportação de arquivos para %1 foi interrompida antes do fim: a pasta mistura arquivos de duas "
    "exportações, e nada foi importado nem excluído. Exporte os arquivos da competência novamente para esta pasta e "
    "então importe.");

// The import run: a folder whose last export was cut during its renames is
// refused first (kMsgPastaIntercambioInterrompida); then the warning and the
// question, the safety backup ("IMPORT"), the check of the files (against
// the record of their export, when the set carries one), then, inside one
// transaction that commits only when the last reader succeeds: the refusal
// of a competência other months' rows name (mensagemCompetenciaReferenciada),
// the deletion of the competência and the readers (one per entry of
// leitoresImportacao(), in that order), then the month's balances
// (saldoForaDoEmpenho). Anything that stops the run after the backup leaves
// the year database as it was. Rows the readers left out end the run with
// kImportacaoConcluidaComLinhasDeFora instead of its plain line. A set
// without the record of its export is imported only after a second question
// (kPerguntaSemConferencia), and its run ends with the rows the deletion took
// and the rows read, per file, and kImportacaoConcluidaSemConferencia.
ResultadoImportacao importarCompetencia(db::Database& banco, const ContextoRotinas& contexto,
                                        const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                        const std::vector<LeitorArquivos>& leitores, const FazerBackup& backup = {});

// Takes, in the run's transaction, the lock every cash writer takes before
// it numbers a row: from then on a workstation saving a cash row waits for
// the import to end, and the import never meets half of a save (the daily
// balances a cash row moves included). A save that held the lock when it
// was asked for and committed meanwhile is waited for and the lock asked
// again.
void travarNumeracaoCaixaImportacao(db::Database& banco, db::Transaction& transacao);

// The consolidation of one incorporated body (work group `grupo`, managing
// unit opcoes.unidadeGestora, `orgao` the entry the question names): the
// run of importarCompetencia with the body's whole year deleted
// (excluirDadosIncorporacao) before the readers of the Consolidacao mode;
// the contracts of the participants the deletion took are stored again for
// those the files brought back. The receipts and the expense service types are not among its files.
ResultadoImportacao importarIncorporacao(db::Database& banco, const ContextoRotinas& contexto,
                                         const OpcoesImportacao& opcoes, int grupo, const QString& orgao,
                                         const SaidaImportacao& saida, const std::vector<LeitorArquivos>& leitores,
                                         const FazerBackup& backup = {});

inline const QString kErroCaixaDigitadas =
    QStringLiteral("E R R O - Não foi possível importar todas as informações do Caixa/Financeiro!");

// The keyed-in incorporations: the run of importarCompetencia with every
// incorporated row up to the competência deleted (excluirIncorporacoesDigitadas)
// before the readers of the Digitadas mode, refused before the deletion
// (CompetenciaReferenciada, mensagemIncorporacoesReferenciadas) when rows it
// would leave, a later month's payment say, name rows it would take; the contracts of the participants
// the deletion took are stored again for those the files brought back, also
// when a later reader stops the run. A reader answering false stops
// the run and keeps what the readers stored up to it; a reader throwing
// LeitorDesfeito, a deletion error or any other error takes everything back.
ResultadoImportacao importarIncorporacoesDigitadas(db::Database& banco, const ContextoRotinas& contexto,
                                                   const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                                   const std::vector<LeitorArquivos>& leitores,
                                                   const FazerBackup& backup = {});

inline const QString kEmpenhosComMesmaNumeracao = QStringLiteral(
    "Não será possível realizar a importação, pois existe EMPENHO(S) com a mesma numeração na Base de Dados!");

// The first step of the budget reader: every commitment number of the
// EMPENHO file must be new to the year database (the competência's own were
// deleted just before, in the same transaction). On a number already there
// it shows the refusal, kEmpenhosComMesmaNumeracao followed by the line of
// the log that names the first such number, its file and its line (given in
// `onde` too), and answers false.
bool conferirNumeracaoEmpenhos(db::Database& banco, db::Transaction& transacao, const OpcoesImportacao& opcoes,
                               QString* onde = nullptr);

// The cash codes the CAIXA file's rows receive, in the file's order: the
// first takes the larger of the table's highest code plus 1 and the file's
// first code, and each change of the file's code moves on by 1, so rows that
// shared a code in the sending database (one entry and its retentions) still
// share one here. A file code's text is compared as it stands.
std::vector<qint64> codigosCaixaImportados(qint64 maiorCodigo, const QStringList& codigosArquivo);

} // namespace tavrin::intercambio
