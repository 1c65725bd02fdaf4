#pragma once
// "Gerar Informações para a SEFIP": the month, the folder, the recolhimento
// code and indicators of the SEFIP.RE file of the working unit, its check
// print after a generation and the check print of every provider, with or
// without PIS/PASEP. The month chosen is passed to the writer; the working
// context's competência is left as it is.
#include "kit/forms/Janela.h"
#include "report/Report.h"

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavrin {

class EditMascara;
class GrupoRadio;
class TdmEmpresa;
struct OpcoesSefip;

class TFrmGerarSEFIP : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmGerarSEFIP(QWidget* parent = nullptr);
    ~TFrmGerarSEFIP() override;

    // Where the check print goes (a modal preview; tests write a PDF).
    std::function<void(report::Report&)> visualizar;

    OpcoesSefip opcoes() const;

private:
    void escolherPasta();
    void gerar();
    void conferirTodos();

    std::shared_ptr<TdmEmpresa> dm_;
    QComboBox* competencia_;
    QLineEdit* pasta_;
    QListWidget* codigos_;
    GrupoRadio* fgts_;
    GrupoRadio* inss_;
    EditMascara* dataFgts_;
    EditMascara* dataInss_;
    QLineEdit* gps_;
    QProgressBar* progresso_;
};

} // namespace tavrin
