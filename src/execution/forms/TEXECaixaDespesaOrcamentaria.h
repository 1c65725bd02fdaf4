#pragma once
// The budget payment window: the entry of a payment (or, with
// TipoLancamentoExecucao "2", of a reversal) and the retention grid. Every
// rule and every row written is GravacaoPagamento's.
#include "execution/PagamentoEmpenho.h"
#include "kit/forms/Janela.h"

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QLabel;

namespace tavrin {

class EditDinheiro;

// "Renções de Pagamento ": one line per withholding account; closes only
// when net + withheld = gross.
class TFormStringGrid : public JanelaModal {
    Q_OBJECT
public:
    TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                    std::vector<LinhaRetencao> linhas, QWidget* parent = nullptr);
    const std::vector<LinhaRetencao>& resultado() const { return resultado_; }
    void done(int r) override;

private:
    std::vector<LinhaRetencao> linhas_, resultado_;
    Currency bruto_, liquido_;
    QTableWidget* grade_;
};

class TEXECaixaDespesaOrcamentaria : public JanelaModal {
    Q_OBJECT
public:
    explicit TEXECaixaDespesaOrcamentaria(QWidget* parent = nullptr);

private:
    void aoSairDoNumero();
    void gravar();

    db::Database& banco_;
    GravacaoPagamento gravacao_;
    bool estorno_;
    QLineEdit *numero_, *parcela_, *conta_, *fonte_, *detalhe_, *data_, *cheque_, *debito_;
    EditDinheiro *bruto_, *liquido_;
    QPlainTextEdit* historico_;
    QLabel* saldo_;
};

} // namespace tavrin
