/*
 * Tells the main window and the execution screen how to open the interchange windows. What is
 * registered is a function, so no window is built until an entry is run.
 * registrarJanelasIntercambio() hands one entry to the main window and then calls the other two
 * functions, which add theirs to the list behind janelasExecucao() and need no main window.
 */
#include "interchange/forms/RegistroJanelasIntercambio.h"

#include "execution/forms/TTelaExecucao.h"
#include "interchange/forms/TFrmImportarExportar.h"
#include "interchange/forms/TFrmImportarExportarIncorporacao.h"
#include "interchange/forms/TFrmOperacoesIntercambio.h"
#include "interchange/forms/TFrmOutrosExercicios.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasIntercambio(TFrmPrincipal& principal)
{
    // The three year-exchange actions share the window; it reads their mode.
    principal.registrarJanela(QStringLiteral("TFrmOutrosExercicios"), [](QWidget* dono, const ComandoFaixa&) {
        // The window is local to the call: a new one is built at each opening and destroyed once
        // exibir() returns.
        TFrmOutrosExercicios janela(dono);
        janela.exibir();
    });
    registrarJanelaImportarExportar();
    registrarJanelasIncorporacao();
}

void registrarJanelaImportarExportar()
{
    // The text key is written by hand and must match what the list is searched with.
    janelasExecucao().insert(QStringLiteral("TFrmImportarExportar"), [](QWidget* dono) {
        TFrmImportarExportar janela(dono);
        janela.exibir();
    });
}

void registrarJanelasIncorporacao()
{
    janelasExecucao().insert(QStringLiteral("TFrmImportarExportarIncorporacao"), [](QWidget* dono) {
        TFrmImportarExportarIncorporacao janela(dono);
        janela.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmImportarExportarIncorporacoesDigitadas"), [](QWidget* dono) {
        TFrmImportarExportarIncorporacoesDigitadas janela(dono);
        janela.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmImportarExportarAberturaBalanco"), [](QWidget* dono) {
        TFrmImportarExportarAberturaBalanco janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
