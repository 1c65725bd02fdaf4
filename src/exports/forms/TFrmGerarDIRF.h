#pragma once
// "Gerar Informações para a DIRF": the folder, the keys of the IRRF and INSS
// withholding accounts, the kind of declaration and who is declared, for the
// calendar year of the working competência; the check print after a
// generation.
#include "kit/forms/Janela.h"
#include "report/Report.h"

#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;

namespace tavrin {

class GrupoRadio;
class TdmEmpresa;
struct OpcoesDirf;

inline const QString kItemTodosFornecedoresDirf = QStringLiteral("Todos os Fornecedores");

class TFrmGerarDIRF : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmGerarDIRF(QWidget* parent = nullptr);
    ~TFrmGerarDIRF() override;

    // Where the check print goes (a modal preview; tests write a PDF).
    std::function<void(report::Report&)> visualizar;

    OpcoesDirf opcoes() const;

private:
    void gerar();

    // The execution screen's module: shared, never freed under the screen.
    std::shared_ptr<TdmEmpresa> dm_;
    QLineEdit* pasta_;
    QLineEdit* conversorIrrf_;
    QLineEdit* conversorInss_;
    GrupoRadio* tipo_;
    QLineEdit* recibo_;
    GrupoRadio* quem_;
    QProgressBar* progresso_;
};

} // namespace tavrin
