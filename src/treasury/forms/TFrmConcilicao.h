#pragma once
// "Cadastro de Conciliações": the reconciliation items of the work group's
// bank accounts for the active competência, their maintenance tab, and the
// launcher of the reconciliation options (marker items, carry-over,
// statement import, statement check and the prints). The rules are those of
// treasury/conciliacao.
#include "kit/forms/Janela.h"
#include "report/Report.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;
class TDMExe;

class TFrmConcilicao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmConcilicao(QWidget* parent = nullptr);
    ~TFrmConcilicao() override;

    // Where the prints go; the preview by default (tests write a PDF).
    std::function<void(const report::Preparer&)> emitir;
    // The carry-over and import windows; the real ones by default.
    std::function<void()> abrirTransporte, abrirImportacao;

    void done(int r) override;

    // The options of " Selecionar Opção ", in their order.
    enum Opcao {
        IncluirMarcadores,
        ExcluirMarcadores,
        TransportarMesAnterior,
        ImportarExtrato,
        Conferencia,
        AnexoXV,
        ExtratoConciliacao,
        ConciliacaoDiaria
    };
    void executarOpcao(Opcao opcao);

private:
    ContextoConciliacao contexto() const;
    // The items of the competência, of the session's work group (or of
    // every group: `todosGrupos`).
    void carregarLista(bool todosGrupos = false);
    void carregarContas(bool soAtivas);
    void carregarItensConta();
    void incluir();
    void alterar();
    void excluir();
    void gravar();
    void sairManutencao();
    void mostrarLista();
    ItemConciliacao itemDigitado() const;

    std::shared_ptr<TDMExe> dm_;
    QTabWidget* paginas_;
    QWidget *lista_, *manutencao_;
    GradeDataset *grade_, *gradeConta_;
    QLineEdit* busca_;
    QButtonGroup *ordem_, *opcoes_, *tipo_;
    QComboBox* conta_;
    QLineEdit *cheque_, *documento_;
    EditMascara *dataConciliacao_, *dataDocumento_;
    EditDinheiro* valor_;
    QPlainTextEdit* descricao_;
    int alterando_ = 0; // CODIGO of the item in alteration; 0 inserting
    OriginalConciliacao original_;
    OrdemConciliacao ordemAtual_ = OrdemConciliacao::ContaCheque;
};

} // namespace tavrin
