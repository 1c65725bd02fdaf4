#pragma once
// "Relatórios": the report launcher. Five tabs of reports, the nine filters,
// the competência for printing, the print scope and the outputs (preview,
// printer, PDF, Excel, RTF). It gathers a FiltroExecucao and hands the run
// to LancadorRelatorios (reports/LancadorRelatorios.h).
#include "kit/forms/Janela.h"
#include "reports/LancadorRelatorios.h"

#include <QMap>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditCodigo;
class EditMascara;
class GrupoRadio;

class TFrmRelatorios : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmRelatorios(QWidget* parent = nullptr);
    ~TFrmRelatorios() override;

    // The dialogs of the branches and the printer/preview output; tests
    // replace them.
    DialogosRelatorio dialogos;
    std::function<void(report::Report& r, Destino d, const QString& arquivo)> enviar;

    // The filters and options as the controls hold them.
    FiltroExecucao filtro() const;
    // The radio button selected on the active tab; empty when none.
    QString relatorioMarcado() const;
    // One run to the destination (the output buttons).
    void emitir(Destino destino);
    // Check of filter 07 (on leaving it).
    void verificarAno();
    // Enables or disables the launcher's controls (around the preview).
    void HabilitarControles(bool habilitar);

    QTabWidget* paginas() const { return paginas_; }
    const QStringList& arquivosGerados() const { return arquivos_; }

public slots:
    void done(int r) override;

private:
    QWidget* montarAba(AbaRelatorios aba);
    QWidget* montarImpressao();
    QWidget* montarFiltros();
    void competenciaEscolhida(const QString& mmaaaa);
    void pesquisarConta();
    std::optional<QString> pastaArquivos();

    LancadorRelatorios lancador_;
    std::shared_ptr<void> modulos_;
    QTabWidget* paginas_;
    QMap<AbaRelatorios, QButtonGroup*> grupos_;
    QLabel* competencia_;
    GrupoRadio* escopo_;
    QComboBox* competencias_;
    QCheckBox* dataHora_;
    EditCodigo* conta_;
    QCheckBox* detalhar_;
    QDateEdit* inicio_;
    QDateEdit* fim_;
    EditMascara* receita_;
    EditCodigo* licitacao_;
    QComboBox* modalidade_;
    EditCodigo* ano_;
    EditCodigo* obra_;
    QCheckBox* soEstorno_;
    QStringList arquivos_;
    bool fechado_ = false;
};

// Registers the launcher with the main window's ribbon and the execution
// screen, and the reports built so far in its table.
class TFrmPrincipal;
void registrarJanelasRelatorios(TFrmPrincipal& principal);

} // namespace tavrin
