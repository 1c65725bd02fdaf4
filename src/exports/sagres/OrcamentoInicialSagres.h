#pragma once
// The initial-budget capture behind "Orçamento Inicial para o SAGRES": the
// fourteen file boxes and the next year's proposal (five files), in the
// order the run handles them, the names (into a chosen folder or into the
// capture program's IMPORTAR folder of the unit), the boxes a unit other than
// the city's may not send, and the run, which calls one operation per ticked
// box and lists the files that failed.
//
//   PedidoOrcamento p{...};
//   ResultadoOrcamento r = gerarOrcamentoSagres(p, fabrica, {});
//   r.ok() ? ui().warning(r.mensagem()) : ui().error(r.mensagem());
#include "exports/sagres/ISagres.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavrin {

inline const QString kCaptionOrcamentoSagres = QStringLiteral("DAZOREZ UZ AVADARARODIZO DERORAV");
inline const QString kTituloOrcamentoSagres = QStringLiteral("Orçamento Inicial para o SAGRES");
inline const QString kMsgDiarioOrcamento =
    QStringLiteral("Esta opção só deve ser marcada se a geração for para o Sagres diário.");
inline const QString kMsgOrcamentoSoPrefeitura =
    QStringLiteral("O orçamento desta Unidade Gestora só pode ser gerado pela prefeirura.");

// A file the run writes: the text shown while it runs, the file name, the
// failure text, and the call.
struct ArquivoOrcamento {
    QString rotulo;
    QString arquivo;
    QString falha;
    std::function<ResultadoSagres(ISagres&, const QString& local)> chamar;
};

// Where the period part of a name comes from.
enum class PeriodoNome { Competencia, PrimeiroDia, ProximoAno };

// A file box: its caption, its files (five for the proposal), the period
// part of their names, and whether it is one of the budget-structure boxes
// only the city sends.
struct CaixaOrcamento {
    QString caixa;
    QString nomeObjeto;
    std::vector<ArquivoOrcamento> arquivos;
    PeriodoNome periodo = PeriodoNome::Competencia;
    bool estrutura = false;
};

// The 15 boxes in the order of the run (the proposal's second).
const std::vector<CaixaOrcamento>& caixasOrcamento();
int linhaCaixaOrcamento(const QString& nomeObjeto); // -1 when none
// "PLOA " + the next exercise year.
QString legendaPloa(const QString& competencia);

// The boxes of the budget structure are the city's: a unit whose code
// begins above "2", in a database with several managing units, from 2019.
bool orcamentoSoDaPrefeitura(const QString& unidadeGestora, int unidadesNoBanco, const QString& competencia);
// The managing units the year database registers (TBEMPRESA).
int unidadesGestorasNoBanco(db::Database& banco);

// Ticks per box (rows of caixasOrcamento()).
using MarcasOrcamento = std::vector<bool>;
// "Selecionar": every box but the proposal's, less the structure boxes
// when only the city may send them.
MarcasOrcamento selecionarTodasOrcamento(bool soPrefeitura);
// The daily option ticked: the five budget boxes too.
void marcarDiarioOrcamento(MarcasOrcamento& m);

struct PedidoOrcamento {
    // The chosen folder ("Drive :"); empty for "Pasta Importar".
    QString pasta;
    QString pastaCapturaSagres; // the capture program's folder
    QString unidadeGestora;
    QString competencia; // MMAAAA
    bool pastaImportar = false;
    std::vector<int> marcadas; // rows of caixasOrcamento()
};

// The folder the files go into.
QString pastaOrcamento(const PedidoOrcamento& p);
// The full name of a file of a box.
QString nomeArquivoOrcamento(const PedidoOrcamento& p, const CaixaOrcamento& c, const ArquivoOrcamento& a);

struct ResultadoOrcamento {
    QStringList falhas;      // the failure texts, in the order of the run
    QStringList motivos;     // "file: reason", for the log
    QStringList arquivos;    // the files written, full names
    QStringList vazios;      // the names of those written without a record
    QStringList naoEscritos; // the names of those a done operation did not write (nothing to send)
    QString interrompida;    // the folder an earlier run left cut during its renames; empty when none did
    bool ok() const { return falhas.isEmpty(); }
    // No failure, but no file either: the user is told so, not "success".
    bool nadaGerado() const { return falhas.isEmpty() && arquivos.isEmpty(); }
    QString mensagem() const;
};

// Builds the generator of the run; the proposal's revenue forecast of 2021
// goes under edition 3 of the revenue table, so the run asks for one.
using FabricaSagres = std::function<std::unique_ptr<ISagres>(int versaoReceita)>;

struct AcompanhamentoOrcamento {
    std::function<void(const QString& rotulo)> arquivo;
    std::function<void(int linha)> fim;
    // ConjuntoArquivos::aposPasso of the run's files.
    std::function<void(int passo)> aposTroca;
};

// Runs the ticked boxes in the table's order; a failure does not stop the
// run. A file whose folder does not exist fails without being tried; an
// exercise year without a layout fails every file.
ResultadoOrcamento gerarOrcamentoSagres(const PedidoOrcamento& p, int versaoReceita, const FabricaSagres& fabrica,
                                        const AcompanhamentoOrcamento& acompanhamento);

} // namespace tavrin
