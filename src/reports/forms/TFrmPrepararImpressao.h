#pragma once
// "Impressão": prints, previews or exports to PDF the document of a record
// just saved or chosen. The caller builds the request (kind of document
// and the keys of its rows); the dialog offers the documents of that kind,
// the copies and the three outputs, and stays open until "&Fechar".
#include "core/ValoresExecucao.h"
#include "kit/forms/Janela.h"
#include "report/Report.h"
#include "reports/documentos/ImpressaoDocumentos.h"

#include <functional>
#include <vector>

class QPushButton;
class QRadioButton;

namespace tavrin {

class EditMascara;

class TFrmPrepararImpressao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmPrepararImpressao(PedidoDocumento pedido, QWidget* parent = nullptr);

    // 0 printer, 1 preview, 2 PDF file.
    void ImprimirDocumento(int destino);
    QRadioButton* documento(DocumentoImpressao d) const { return radios_[size_t(d)]; }

    // The outputs (tests replace them): the printer, `copias` jobs; the preview.
    std::function<bool(const report::Preparer&, int copias)> imprimir;
    std::function<void(const report::Preparer&, const QString& titulo)> visualizar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HabilitarBotoes(bool habilitar);
    void guardarCopias();
    std::optional<DocumentoImpressao> escolhido() const;

    PedidoDocumento pedido_;
    std::vector<DocumentoImpressao> oferecidos_;
    std::vector<QRadioButton*> radios_;
    EditMascara* copias_;
    std::vector<QPushButton*> botoes_;
};

// The folder of the dialog's PDF files, kept while the program runs.
QString& PastaDocumentoPDF();

// Registers the print dialog and the documents printed at once under their
// class names in the execution windows (TFrmPrepararImpressao,
// TQrEmi_Empenho, TQrEmi_Liquidacao) and as the treasury forms' print.
void registrarJanelasDocumentos();

} // namespace tavrin
