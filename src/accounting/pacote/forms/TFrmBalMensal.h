#pragma once
// "Emissão do Balancete Mensal": the entity, the print scope, the
// competência to print and the report boxes of the monthly package, and the
// buttons that print, preview or save them as PDF files through the print
// run (accounting/pacote/PacoteMensal.h). While it is open the working
// competência follows the combo; closing puts the opening one back.
#include "accounting/pacote/PacoteMensal.h"
#include "kit/forms/Janela.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tavrin {

class GrupoRadio;

class TFrmBalMensal : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmBalMensal(QWidget* parent = nullptr);
    ~TFrmBalMensal() override;

    QCheckBox* caixa(const QString& nome) const { return caixas_.value(nome); }
    // The last run's answer (tests read it).
    const ResultadoPacote& ultimoResultado() const { return resultado_; }

    void done(int r) override;

private:
    void RadioGroup1Click();
    void ComboBox1Change();
    void marcarTodos(bool marcar);
    void HabilitarControles(bool habilitar);
    void ImprimirAnexos(const QString& destino, const QString& pasta = {});
    void BitBtn1Click();
    void BitBtn7Click();
    // The rules that depend on the entity and on the operator's groups.
    void aplicarRegras();

    GrupoRadio* entidade_;
    GrupoRadio* escopo_;
    QTabWidget* paginas_;
    QLabel* competencia_;
    QComboBox* combo_;
    QCheckBox* dataHora_;
    QMap<QString, QCheckBox*> caixas_;
    QString abertura_;
    ResultadoPacote resultado_;
    bool restaurado_ = false;
};

} // namespace tavrin
