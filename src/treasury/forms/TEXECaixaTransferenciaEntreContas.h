#pragma once
// "Transferência": transfers between bank accounts of the work group (kind
// 2) or granted/received through transfer accounts (kind 1), and the
// reversal of a kind-1 transfer ("Estornar Transf."). Rules and rows:
// treasury/Transferencia.
#include "treasury/Transferencia.h"
#include "treasury/forms/JanelaCaixa.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class EditCodigo;
class GrupoRadio;

class TEXECaixaTransferenciaEntreContas : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixaTransferenciaEntreContas(QWidget* parent = nullptr);
    int tipo() const { return tipo_; }
    Transferencia entrada() const;
    // "Estornar Transf." on the listed row.
    void estornar();

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;
    ConsultaCaixa consultaLista(const FiltroListaCaixa& f) const override;
    QString excluirLinha(int codigo, int chave) override;

private:
    OperadorCaixa operador() const;
    void conferirSaldo();

    int tipo_;
    EditCodigo *conta_, *chave_, *fonte_, *fornecedor_;
    GrupoRadio* exercicio_;
    QComboBox* detalhe_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QLineEdit *cheque_, *docDebAut_, *complemento_, *doc_;
    QPlainTextEdit* historico_;
    QPushButton* estornar_;
    QCheckBox* todas_ = nullptr; // "Todas Competências" (kind 1)
};

} // namespace tavrin
