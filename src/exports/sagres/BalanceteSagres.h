#pragma once
// The monthly and daily SAGRES capture of one managing unit, behind the
// window "Geração Balancete Mensal Para o SAGRES ": the file boxes in the
// order the run handles them, the presets that tick them (daily capture on
// and off, "Arquivos Mensais", the boxes a January of 2018 disables), the
// file names, and the run, which calls one operation per ticked box (per
// day in the daily capture) and, when every daily file was written, moves
// the unit's send date forward (the entry forms then refuse changes to the
// movements up to it).
//
//   PedidoBalancete p{pasta, "201001", "032021", inicio, fim, true, ...};
//   if (auto erro = conferirPeriodo(p)) { ui().warning(*erro); return; }
//   ResultadoBalancete r = gerarBalanceteSagres(banco, *gerador, p, {});
#include "exports/sagres/ISagres.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kCaptionBalanceteSagres = QStringLiteral("Geração Balancete Mensal Para o SAGRES ");
inline const QString kMsgDataForaCompetenciaSagres =
    QStringLiteral("A data escolhida deverá estar dentro da competência ativada!");
inline const QString kMsgIntervaloDiario =
    QStringLiteral("Não esqueça de selecionar um intervalo de data para geração dos arquivos!");
inline const QString kMsgFolhaTerceiros =
    QStringLiteral("Selecione esta opção apenas quando a Folha de Pagamento não a pertencer Quintaleva!");
inline const QString kMsgLocalValidoSagres = QStringLiteral("Informe um local válido");
inline const QString kMsgArquivosGerados = QStringLiteral("Arquivo(s) gerado(s) com sucesso!");
inline const QString kMsgErroGeracaoArquivos =
    QStringLiteral("Ocorreu um erro na geração do(s) seguinte(s) arquivo(s): ");
inline const QString kMsgOrganizandoArquivos = QStringLiteral("Organizando os arquivos utilizados.");
inline const QString kMsgNenhumArquivoMarcado =
    QStringLiteral("Nenhum arquivo foi marcado: marque os arquivos a gerar e clique em \"Gerar\".");
// %1: the exercise year of the competência.
inline const QString kMsgExercicioSemSagres = QStringLiteral(
    "O SAGRES é gerado para os exercícios de 2018 a 2021; a competência é do exercício %1: nenhum arquivo foi "
    "gerado.");
inline const QString kMsgNenhumArquivoGerado = QStringLiteral("Nenhum arquivo foi gerado.");
// %1: the folder.
inline const QString kMsgPastaInexistenteSagres =
    QStringLiteral("A pasta \"%1\" não existe: informe um local válido. Nenhum arquivo foi gerado.");
// %1: the names of the files.
inline const QString kMsgArquivosVaziosSagres = QStringLiteral("Sem registros na competência (arquivo vazio): %1");
inline const QString kMsgArquivosNaoEscritosSagres =
    QStringLiteral("Sem registros na competência (arquivo não gerado): %1");
inline const QString kMsgDecretosSoNoDiario =
    QStringLiteral("Atualização Orçamentária e Decretos e Ofícios desta unidade vão apenas com o SAGRES Diário.");

// What one call of an operation is given.
struct ChamadaSagres {
    QString local;
    Dia dia;
    ArquivosAdicionaisSagres caminhoArqAdicionais;
    bool folhaTerceiros = false;
};

// A file box: its caption, the text shown while it runs, the operation
// (also the box's object name), the file name and, for the kinds that run
// per day in the daily capture, the date column of the day.
struct CaixaBalancete {
    QString caixa;
    QString rotulo;
    QString operacao;
    QString arquivo;
    std::optional<ColunaDia> diaria;
    bool desabilitada = false; // the user cannot tick it; the presets do
    std::function<ResultadoSagres(ISagres&, const ChamadaSagres&)> chamar;
};

// The 38 boxes in the order of the run.
const std::vector<CaixaBalancete>& caixasBalancete();
// The row of a box by its operation (-1 when none).
int linhaCaixa(const QString& operacao);

struct EstadoCaixa {
    bool marcada = false;
    bool habilitada = true;
};
using EstadoCaixas = std::vector<EstadoCaixa>; // by row of caixasBalancete()

// As the window opens for the competência (MMAAAA): nothing ticked, the
// boxes the user cannot tick disabled, and in 2018 the five registry and
// relationship boxes disabled in January only.
EstadoCaixas estadoInicialCaixas(const QString& competencia);
// 'SAGRES "Diário"' ticked or unticked.
void aplicarDiario(EstadoCaixas& e, bool ligado, const QString& competencia);
// "Arquivos Mensais" (the daily capture already switched off).
void aplicarArquivosMensais(EstadoCaixas& e, const QString& competencia);

struct PedidoBalancete {
    QString pasta; // where the files go (the staging folder in terminal-service mode)
    QString unidadeGestora;
    QString competencia; // MMAAAA
    QDate inicio, fim;
    bool diario = false;
    bool folhaTerceiros = false;
    // The unit sends its budget updates and decrees with the daily capture
    // only (DECRETO_DIARIO "S"): the monthly capture skips the two.
    bool decretoDiario = false;
    std::vector<int> marcadas; // rows of caixasBalancete()
    QString operador;          // CPF: the daily check totals are the operator's
};

// The day lies in the competência (MMAAAA): its month of its year.
bool diaNaCompetencia(const QDate& dia, const QString& competencia);
// The refusal of a start or end date outside the competência (another
// month, or the same month of another year: its files would carry that
// year and the daily capture would move the send date past movements it
// never sent); nothing when sound.
std::optional<QString> conferirPeriodo(const PedidoBalancete& p);
// What stops a SAGRES run before any file (both capture windows): an
// exercise year without a layout, a folder that is not there, no box
// ticked; nothing when the run may go.
std::optional<QString> conferirGeracaoSagres(const QString& competencia, const QString& pasta, bool algumaMarcada);

// The full name of a file of the run: the monthly one, or that of day `dia`.
QString nomeArquivoBalancete(const PedidoBalancete& p, const CaixaBalancete& c, std::optional<int> dia);

struct ResultadoBalancete {
    QStringList falhas;              // "file: reason", in the order of the run
    QStringList arquivos;            // the files written, full names
    QStringList vazios;              // the names of those written without a record
    QStringList naoEscritos;         // the names of those a done operation did not write (nothing to send)
    QStringList avisos;              // what the operations said of the files they wrote
    bool decretosSoNoDiario = false; // ticked budget-update and decree boxes the monthly capture skipped
    // The send date after the run, when the daily capture moved it.
    std::optional<QDate> dataEnvio;
    // The daily check totals (report 599) computed after the daily capture.
    std::optional<ResultadoSagres> conferenciaDiaria;
    bool ok() const { return falhas.isEmpty(); }
    // No failure, but no file either: the user is told so, not "success".
    bool nadaGerado() const { return falhas.isEmpty() && arquivos.isEmpty(); }
    // The message the user is shown at the end.
    QString mensagem() const;
};

// The closing lines both SAGRES runs share: the failures or the success (or
// that nothing was written), then the files written empty and those a done
// operation did not write, named.
QStringList linhasFimGeracaoSagres(const QStringList& falhas, const QStringList& arquivos, const QStringList& vazios,
                                   const QStringList& naoEscritos);

// Called before a box runs and after it ran (the window unticks it then).
struct AcompanhamentoBalancete {
    std::function<void(int linha)> inicio;
    std::function<void(int linha)> fim;
    // ConjuntoArquivos::aposPasso of the run's files.
    std::function<void(int passo)> aposTroca;
};

// Runs the ticked boxes in the table's order; a failure does not stop the
// run. In the daily capture, when every daily file was written, the unit's
// DATA_ENVIO_TCE becomes the end date unless it already is that or later;
// then the daily check totals of the interval are stored.
ResultadoBalancete gerarBalanceteSagres(db::Database& banco, ISagres& gerador, const PedidoBalancete& p,
                                        const AcompanhamentoBalancete& acompanhamento);

// The managing unit sends its budget updates and decrees only with the
// daily capture: set from its DECRETO_DIARIO each time the window opens;
// the budget-update writer of 2020 reads it too.
bool& decretoDiarioSagres();
// The unit's DECRETO_DIARIO is "S".
bool lerDecretoDiario(db::Database& banco, const QString& unidade);
// Moves the unit's DATA_ENVIO_TCE to `data` unless it is that or later, in
// one transaction that reads the row again; answers the date it holds after.
QDate avancarDataEnvioTCE(db::Database& banco, const QString& unidade, const QDate& data);

} // namespace tavrin
