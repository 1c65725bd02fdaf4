#pragma once
// "Cancelamento de Restos a Pagar": the list of cancellations with its
// searches and prints, and the maintenance tab where a commitment carried
// over is chosen and part of it cancelled. The rules are RestosAPagar's.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditCodigo;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class GrupoRadio;
// RestosAPagar.h stays out of the window headers: its messages share names
// with other execution headers that the moc unit includes together.
struct InfoCancelamentoRP;
namespace report {
class Report;
}

class TfrmCanRestosAPg : public JanelaModal {
    Q_OBJECT
public:
    explicit TfrmCanRestosAPg(QWidget* parent = nullptr);
    ~TfrmCanRestosAPg() override;

    db::Dataset& lista() { return lista_; }
    // Where the prints go; the preview by default (tests write a PDF).
    std::function<void(report::Report&)> emitir;

    void incluir();
    void escolherEmpenho();
    bool gravar();
    void excluir();
    void imprimirRelatorio();
    void imprimirGuia();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void mostrarLista();
    void limparInformacoes();

    db::Dataset lista_;
    std::unique_ptr<InfoCancelamentoRP> info_;
    QTabWidget* paginas_;
    QWidget *listaPagina_, *manutencao_;
    GradeDataset* grade_;
    EditCodigo *buscaEstorno_, *buscaEmpenho_;
    QLineEdit* numero_;
    EditCodigo *empenho_, *ano_;
    QLineEdit *programa_, *fonte_, *orgao_, *favorecido_, *documento_, *valorP_, *valorNP_;
    QLabel* rotuloDocumento_;
    GrupoRadio *liquidado_, *exercicio_;
    EditDinheiro* valor_;
    EditMascara* data_;
    QPlainTextEdit* historico_;
};

} // namespace tavrin
