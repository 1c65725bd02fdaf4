#pragma once
// "Importar Incorporações": loads into the executive's year database what
// an incorporated body (a chamber, a fund, the pension institute) exported
// of its year, in that body's blocks of codes. The body is chosen among the
// incorporated organs; its managing-unit code, which follows the entry the
// list shows, names the files.
#include "execution/ContextoRotinas.h"
#include "kit/forms/Janela.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class TFrmImportarExportarIncorporacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmImportarExportarIncorporacao(QWidget* parent = nullptr);
    // The safety backup before the import; empty: the program's own.
    void definirBackup(FazerBackup backup) { backup_ = std::move(backup); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void escolherOrgao();
    void importar();

    QLabel* competencia_;
    QComboBox* orgaos_;
    QLineEdit* unidadeGestora_;
    QLineEdit* pasta_;
    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    FazerBackup backup_;
    bool mostrada_ = false;
};

} // namespace tavrin
