#pragma once
// The parts every interchange window is made of, named as the windows'
// layouts name them: the active competência ("GroupBox27", "Label131"), the
// folder line ("BitBtn2", "Edit2"), the status log and gauge ("Memo1",
// "Gauge1") and the run and close buttons ("BitBtn3", "BitBtn12").
#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tavrin {

// The run button's refusal when no folder or no operation is chosen.
inline const QString kMsgOperacaoIntercambioInvalida =
    QStringLiteral("Driver para gravação do Arquivo Inválido, ou opção de OPERAÇÂO não selecionada!");

// The group with the competência in large red letters.
QLabel* competenciaJanelaIntercambio(QWidget* dono, QBoxLayout* layout);
// The folder button and the read-only folder it fills (the generation
// folder dialog, asked again until an existing folder or a cancel).
QLineEdit* pastaJanelaIntercambio(QWidget* dono, QBoxLayout* layout);
// The status group with its fixed-pitch log, and the gauge below it.
QPlainTextEdit* statusJanelaIntercambio(QWidget* dono, QBoxLayout* layout, const QString& titulo, QProgressBar** gauge);
// The run button (returned) and "&Fechar", which closes the window.
QPushButton* botoesJanelaIntercambio(QDialog* dono, QBoxLayout* layout, const QString& executar);
// The folder the windows start in, and their folder dialog with it: the
// installation's generation folder, else the operator's own (home) folder
// (there is no terminal-service client drive here).
QString pastaInicialIntercambio();
// On first show: the competência as MM/AAAA and the starting folder.
void mostrarJanelaIntercambio(QLabel* competencia, QLineEdit* pasta);

} // namespace tavrin
