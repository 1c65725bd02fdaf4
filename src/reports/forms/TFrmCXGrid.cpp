/*
 * Shows the grid described by a ConsultaGrade in a modal window, from which it can be exported to
 * a file or, for some definitions, printed. The constructor builds the widgets, opens the datasets
 * on a TdmGrupos of its own and then hands them to the grid; the destructor takes this down with
 * the grid first. registrarJanelasGrades links each definition's form name to such a window.
 */
#include "reports/forms/TFrmCXGrid.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Dataset.h"
#include "execution/TdmGrupos.h"
#include "kit/ExportacaoGrade.h"
#include "kit/forms/GradeAgrupada.h"
#include "report/DbRowSources.h"
#include "report/forms/ReportOutput.h"
#include "reports/grades/ImpressaoGradeEmpenhos.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrin {

TFrmCXGrid::TFrmCXGrid(const ConsultaGrade& consulta, QWidget* parent) : JanelaModal(parent), consulta_(consulta)
{
    setObjectName(consulta.formulario);
    setWindowTitle(consulta.legenda);
    resize(1000, 600);
    abrirArquivo = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
    // The destination and text passed in are ignored: this default always shows the preview.
    enviar = [this](report::Report& r, Destino, const QString&) {
        report::emitir(r, codigoDestino(Destino::Previa), {}, 1, this);
    };

    auto* layout = new QVBoxLayout(this);
    auto* caixa = new QGroupBox(consulta.legendaGrupo, this);
    caixa->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(caixa);
    auto* dentro = new QVBoxLayout(caixa);
    grade_ = new GradeAgrupada(consulta.colunas, caixa);
    grade_->setObjectName(QStringLiteral("cxGrid1"));
    dentro->addWidget(grade_);

    auto* botoes = new QHBoxLayout;
    auto* exportar = new QPushButton(QStringLiteral("&Exportar"), caixa);
    exportar->setObjectName(QStringLiteral("BitBtn1"));
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), caixa);
    imprimir_->setObjectName(QStringLiteral("BitBtn2"));
    // Only the commitment grid has a list to print.
    imprimir_->setEnabled(consulta.imprime);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), caixa);
    sair->setObjectName(QStringLiteral("BitBtn3"));
    botoes->addStretch();
    botoes->addWidget(exportar);
    botoes->addWidget(imprimir_);
    botoes->addWidget(sair);
    dentro->addLayout(botoes);
    connect(exportar, &QPushButton::clicked, this, &TFrmCXGrid::exportar);
    connect(imprimir_, &QPushButton::clicked, this, &TFrmCXGrid::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // The form's own dmGrupos, freed with it; the datasets go back to their texts.
    dm_ = TdmGrupos::criar();
    db::Dataset& ds = consulta.dataset(*dm_);
    // Stays empty when the definition asks for no wait notice, hence the test before each call.
    const auto espera = consulta.espera ? CallbackEspera(this) : std::function<void(bool)>();
    if (espera)
        espera(true);
    // The wait notice has to end on failure as well. The exception then leaves the constructor, so
    // the destructor does not run.
    try {
        // Has to come before open(), which runs the query as preparar left it.
        if (consulta.preparar)
            consulta.preparar(ds, ctx().CompetenciaAtual);
        ds.open();
        if (consulta.detalhe)
            consulta.detalhe->dataset(*dm_).open();
    } catch (...) {
        if (espera)
            espera(false);
        throw;
    }
    if (espera)
        espera(false);
    grade_->setRestricao(restricaoGrupos(BancoAno(), consulta.escopo, ctx().GruposTrabalhoOperador));
    grade_->setLinhas(std::make_shared<report::DatasetRowSource>(ds));
    if (consulta.detalhe)
        grade_->setDetalhe(consulta.detalhe->colunas,
                           std::make_shared<report::DatasetRowSource>(consulta.detalhe->dataset(*dm_)),
                           consulta.detalhe->chaveMestre, consulta.detalhe->chaveDetalhe);
}

// Deleting a QObject takes it off its parent's list of children, so GroupBox1 does not delete the
// grid a second time.
TFrmCXGrid::~TFrmCXGrid()
{
    // The grid reads the datasets: it goes before them.
    delete grade_;
    if (!dm_)
        return;
    db::Dataset& ds = consulta_.dataset(*dm_);
    if (consulta_.preparar)
        ds.restoreDefaultCommandText();
    else
        ds.close();
    if (consulta_.detalhe)
        consulta_.detalhe->dataset(*dm_).close();
}

void TFrmCXGrid::exportar()
{
    const auto escolhido =
        ui().chooseSaveFile(kTituloExportarDados, pastaInicialExportacao(ctx().TerminalService), kFiltroExportarDados);
    // Cancelling the dialog or giving an empty name ends the export without a message.
    if (!escolhido || escolhido->isEmpty())
        return;
    // The completed name is used both for writing and for opening, so the file opened is the one
    // written.
    const QString arquivo = comExtensaoPadrao(*escolhido);
    QString erro;
    if (!exportarGrade(grade_->visao(), arquivo, &erro)) {
        ui().error(erro);
        return;
    }
    abrirArquivo(arquivo);
}

void TFrmCXGrid::imprimir()
{
    // Holds even if the slot is reached other than by the button, which is disabled in this case.
    if (!consulta_.imprime)
        return;
    SaidaRelatorio saida(Destino::Previa, {}, ctx().CompetenciaAtual);
    saida.enviar = enviar;
    // The list gets the grid's conditions and the database, not the grid's rows.
    imprimirGradeEmpenhos(BancoAno(), grade_->visao().condicoes(), ctx().CompetenciaAtual, ctx().GruposTrabalhoOperador,
                          saida);
}

void registrarJanelasGrades(TFrmPrincipal& principal)
{
    for (const ConsultaGrade& c : consultasGrade())
        principal.registrarJanela(c.formulario, [&c](QWidget* dono, const ComandoFaixa&) {
            // A new window for each command; its datasets are released when exibir() returns and
            // the window goes out of scope.
            TFrmCXGrid janela(c, dono);
            janela.exibir();
        });
}

} // namespace tavrin
