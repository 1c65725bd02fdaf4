#pragma once
// "Emissão do Balanço Anual": the report boxes of the three tabs, the
// date-and-time option and the output buttons. The catalogue and the run
// are BalancoAnual's; the window holds the choices, the output folder and
// the annual-accounts file button, and keeps the previous year's and the
// annual-accounts data modules while it is open.
#include "kit/forms/Janela.h"
#include "statements/balanco/BalancoAnual.h"

#include <QMap>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace tavrin {

class TdmAnoAnterior;
class TdmSiai;

class TFrmBalancoAnual : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmBalancoAnual(QWidget* parent = nullptr);
    ~TFrmBalancoAnual() override;

    // "&Marcar Todos" / "&Desmarcar Todos": on "Balanço Geral" only.
    void marcarTodos();
    void desmarcarTodos();
    QSet<QString> marcados() const;
    // "&Imprimir" ("0"), "&Visualizar" ("1") and "&PDF" ("2", after the folder).
    void emitir(const QString& destino);
    void emitirPDF();
    // "&XML (TCE-RN)".
    void gerarXML();

    // Sends one report to its destination ("0" printer, "1" preview, "2" the PDF file); throws on failure.
    std::function<void(report::Report&, const QString& destino, const QString& arquivo)> saida;
    // The layouts of the run (tests put their own).
    FabricaLayoutBalanco fabrica = layoutPadraoBalanco;
    // The managing-unit dialog; the floating-debt register before Anexo 17.
    std::function<std::optional<QString>()> escolherUnidades;
    std::function<void()> registroDividaRP;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void habilitarControles(bool habilitar);
    QString pastaSaida();

    QTabWidget* abas_ = nullptr;
    QMap<QString, QCheckBox*> caixas_;
    QCheckBox* dataHora_ = nullptr;
    QLabel* competencia_ = nullptr;
    std::shared_ptr<TdmAnoAnterior> dmAnoAnterior_;
    std::shared_ptr<TdmSiai> dmSiai_;
};

// The output folder of the package's PDF files and of the XML file, kept
// for the whole program run.
QString& PastaSaidaBalanco();

} // namespace tavrin
