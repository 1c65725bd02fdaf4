#pragma once
// "Importar e Exportar": carries the active competência's data to another
// installation through the interchange files. Export writes the eleven
// groups of files into the folder chosen; import takes a safety backup,
// then replaces the competência's rows by those of the folder's files in one
// transaction. From exercise 2019 on the window only exports, always with
// the incorporation option.
#include "execution/ContextoRotinas.h"
#include "kit/forms/Janela.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class GrupoRadio;

class TFrmImportarExportar : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmImportarExportar(QWidget* parent = nullptr);
    // The safety backup before an import; empty: the program's own.
    void definirBackup(FazerBackup backup) { backup_ = std::move(backup); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void opcaoIncorporacao(bool marcada);
    void escolherPasta();
    void executar();
    void exportar();
    void importar();

    QLabel* competencia_;
    GrupoRadio* operacao_;
    QLineEdit* edit1_;
    QPushButton* excluir_;
    QLineEdit* pasta_;
    QCheckBox* incorporacao_;
    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    QPushButton* executar_;
    bool mostrada_ = false;
    FazerBackup backup_;
};

} // namespace tavrin
