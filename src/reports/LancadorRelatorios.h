#pragma once
// The logic of the report launcher "Relatórios" (TFrmRelatorios): the
// catalogue of its five tabs, the competência for printing and the period
// it sets, the check of filter 07, and one run of the chosen report. The
// reports plug in by registering a branch under their radio button's name;
// a branch asks its own questions, queries through its query function and
// sends the layout down the output road (reports/SaidaRelatorio.h).
//
//   registrarRelatoriosExecucao();                     // once, at start
//   LancadorRelatorios lancador;                        // saves the competência
//   lancador.executar("RadioButton32", execucao);       // one run
#include "core/ValoresExecucao.h"
#include "reports/FiltroExecucao.h"
#include "reports/SaidaRelatorio.h"
#include "reports/documentos/EmissaoGuias.h"

#include <QMap>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

enum class AbaRelatorios { Gerencial, ExecucaoOrcamentaria, Receitas, RestosAPagar, EmissaoGuias };

struct ItemRelatorio {
    AbaRelatorios aba;
    int linha;       // the row number shown before it
    QString legenda; // caption of the radio button
    QString dica;    // the filters it reads, shown at the right
    QString botao;   // the radio button's name
};
// The tabs' captions, in order, and every report of them in screen order.
QString legendaAba(AbaRelatorios aba);
const std::vector<ItemRelatorio>& catalogoRelatorios();
const ItemRelatorio* itemRelatorio(const QString& botao);

// The dialogs a branch may open, given by the launcher's window (tests
// answer them in code). nullopt: the user gave up.
struct DialogosRelatorio {
    // TFrmSelecaoCampo: a field and a code.
    std::function<std::optional<FiltroExtrato>()> escolherCampo;
    // TFrmSelecaoGenerica in the creditor mode: the CPF/CNPJ ticked.
    std::function<std::optional<QStringList>()> escolherCredores;
    // TFrmPesquisaGeral over the work group's bank accounts: the codes ticked.
    std::function<std::optional<QList<int>>()> escolherContas;
    // TFrmSelecionarFornec: the CPF/CNPJ of one creditor.
    std::function<std::optional<QString>()> escolherFornecedor;
    // TFrmIntervaloEmpenho: the month or the commitment numbers chosen.
    std::function<std::optional<IntervaloEmpenho>()> escolherIntervaloEmpenho;
    // TFrmPrepararImpressao over the documents asked (copies and output chosen there).
    std::function<void(const PedidoDocumento&)> imprimirDocumento;
    // TFrmSelecaoGenerica in the managing-unit mode: the units ticked.
    std::function<std::optional<QStringList>()> escolherUnidadesGestoras;
};

// What one run hands to the branch of the chosen report.
struct ExecucaoRelatorio {
    db::Database& banco;
    const FiltroExecucao& filtro;
    SaidaRelatorio& saida;
    DialogosRelatorio dialogos;
};

using RamoRelatorio = std::function<void(ExecucaoRelatorio&)>;
// The branches by radio button; a report without one is not built yet.
QMap<QString, RamoRelatorio>& ramosRelatorios();

// The input box of the system that repeats until `valida` accepts the
// answer; nullopt on Cancel, which ends the run without output.
std::optional<QString> perguntarAteValido(const QString& prompt, const QString& inicial,
                                          const std::function<bool(const QString&)>& valida);

class LancadorRelatorios {
public:
    // Keeps the working context's competência to give it back on close.
    LancadorRelatorios();

    // The twelve competências of the exercise (012021 ... 122021) and the
    // index of the current one.
    QStringList competencias() const;
    int indiceCompetenciaAtual() const;
    // "12/2021": the competência the launcher was opened with.
    QString rotuloCompetencia() const;
    // The whole month of a competência (filter 03).
    static std::pair<QDate, QDate> periodoDaCompetencia(const Competencia& c);
    // The competência chosen for printing becomes the working context's.
    void escolherCompetencia(const QString& mmaaaa);
    // On close: the competência of the opening, no date and time on the reports.
    void fechar();

    // An operator limited to a list of work groups prints only the current one.
    static bool escopoFixo();
    // The mode of the account search of filter 01: "1" bank accounts when one
    // of the reports that read a bank account is selected, else "2".
    static QString modoPesquisaConta(const QStringList& botoesMarcados);

    // One run of the report of `botao` with the filters; false when the
    // report is not built yet (after saying kMsgRotinaIndisponivel). Errors of the report go to
    // the caller.
    bool executar(const QString& botao, ExecucaoRelatorio& execucao);

    const QString& competenciaSalva() const { return competenciaSalva_; }

private:
    QString competenciaSalva_;
};

} // namespace tavrin
