#pragma once
// "ZELP - Exportar / Importar": the first load of the municipality's ZELP
// planning database (exports/zelp/ExportacaoZelp.h) after a connection
// test; the log and the two gauges follow the run.
//
//   TFrmZELP f(this); f.exibir();   // the ribbon's "Exportar ZELP"
#include "exports/zelp/ExportacaoZelp.h"
#include "kit/forms/Janela.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class TFrmPrincipal;

class TFrmZELP : public JanelaModal {
    Q_OBJECT
public:
    // `fabrica` opens the ZELP connection (SQL Server by default).
    explicit TFrmZELP(QWidget* parent = nullptr, ExportacaoZelp::Fabrica fabrica = ExportacaoZelp::fabricaSqlServer());
    ~TFrmZELP() override;

    void testarConexao(); // "Testar Conexão"
    void executar();      // "&Exportar" / "Importar"

private:
    // The connection and versions bands.
    void montarConexao(QVBoxLayout* raiz);
    // The export with its log and gauges on this window.
    void iniciarExportacao(ExportacaoZelp::Fabrica fabrica);

    std::unique_ptr<ExportacaoZelp> exportacao_;
    QLineEdit* ibge_ = nullptr;
    QComboBox* acao_ = nullptr;
    QComboBox* carga_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QProgressBar* atual_ = nullptr;
    QProgressBar* total_ = nullptr;
    QPushButton* testar_ = nullptr;
    QPushButton* exportar_ = nullptr;
};

void registrarJanelaZelp(TFrmPrincipal& principal);

} // namespace tavrin
