#pragma once
// The interchange windows with the two operations "Importar" and
// "Exportar" over one folder: the keyed-in incorporations of the
// incorporated organs ("Importar e Exportar Incorporações Digitadas") and
// the opening-balance file ("Importar e Exportar Abertura de Balanço").
// They share the frame (competência, operation, folder, log, gauge, run and
// close) and differ in what each operation runs.
#include "execution/ContextoRotinas.h"
#include "kit/forms/Janela.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class GrupoRadio;

class TFrmOperacoesIntercambio : public JanelaModal {
    Q_OBJECT
public:
    // The safety backup before an import; empty: the program's own.
    void definirBackup(FazerBackup backup) { backup_ = std::move(backup); }

protected:
    TFrmOperacoesIntercambio(const QString& classe, const QString& titulo, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    virtual void exportar() = 0;
    virtual void importar() = 0;

    void linha(const QString& l);
    void progresso(int posicao, int maximo);
    QString pasta() const;

    QPlainTextEdit* memo_;
    QProgressBar* gauge_;
    FazerBackup backup_;

private:
    void executar();

    QLabel* competencia_;
    GrupoRadio* operacao_;
    QLineEdit* pasta_;
    QPushButton* executar_;
    bool mostrada_ = false;
};

// The rows of every incorporated organ up to the competência, to another
// installation of the same unit.
class TFrmImportarExportarIncorporacoesDigitadas : public TFrmOperacoesIntercambio {
    Q_OBJECT
public:
    explicit TFrmImportarExportarIncorporacoesDigitadas(QWidget* parent = nullptr);

protected:
    void exportar() override;
    void importar() override;
};

// The opening treasury rows of the year in one file.
class TFrmImportarExportarAberturaBalanco : public TFrmOperacoesIntercambio {
    Q_OBJECT
public:
    explicit TFrmImportarExportarAberturaBalanco(QWidget* parent = nullptr);

protected:
    void exportar() override;
    void importar() override;
};

} // namespace tavrin
