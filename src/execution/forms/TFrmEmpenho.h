#pragma once
// "Cadastro de Empenhos": the list of the work group's commitments of the
// active competência, and the two tabs where a commitment is typed (the
// appropriation by reduced code, the creditor, the procurement, the value;
// then the history and the kinds). The rules, the save and the numbering
// are the logic's (execution/Empenho.h, DotacaoEmpenho.h, LicitacaoEmpenho.h).
// Forms of later work (liquidation, print choice, payment, decree) open
// through janelasExecucao() when they are registered.
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/ListasEmpenho.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmFinanceiro;
class TdmFornec;

class TFrmEmpenho : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmEmpenho(QWidget* parent = nullptr);
    ~TFrmEmpenho() override;

    // The reduced-code pick; the dialog by default.
    std::function<QString()> selecionarCodigo;
    // The creditors of a multiple commitment (TFrmSelecaoGenerica in mode
    // "4"): its answer, the CPFCNPJ values quoted and comma-separated.
    std::function<QString()> selecionarCredores;
    // EmpenhosGerados of the last multiple commitment.
    const QList<int>& empenhosGerados() const { return empenhosGerados_; }

    void incluir();
    bool alterar();
    // "&Excluir" on the list row; the list then stands on the next row.
    bool excluir();
    void cancelar();
    std::optional<int> gravar();
    void localizarCodigo();
    // Leaving the source (edit or list): the appropriation of the action,
    // nature and source typed.
    void localizarClassificacao();
    // "Selecionar &Fornecedor": the highlighted creditor (with none, the
    // row the list stands on, highlighted now), then the date.
    void selecionarFornecedor();
    void sairValor();
    // The commitment just saved or shown (read by the payroll liquidation).
    const Empenho& empenhoAtual() const { return empenho_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The appropriation pick: its code into "Cód. Reduzido " and looked up.
    // A pick that answers nothing leaves the field and the row as they were
    // (false).
    bool escolherCodigo();
    // The appropriation just looked up shown, the focus on the next field.
    void mostrarDotacaoLocalizada();
    // Action, nature and source are typed while a new commitment has no
    // appropriation yet.
    bool classificacaoEditavel() const;
    void montarLista(QWidget* pagina);
    void escolherCredoresMultiplos();
    void montarDotacaoFornecedor(QWidget* pagina);
    void montarInformacoes(QWidget* pagina);
    void mostrarLista();
    void mostrarEdicao();
    void mostrarLinha();
    void lerCampos();
    // The creditor of the list's row `linha` becomes the row's: a row the
    // operator highlights is the chosen creditor.
    void escolherFornecedor(int linha);
    void abrirJanela(const QString& nome);
    // Refills the lookup lists of the row: works, assets, agreements, debts,
    // participatory budget, and the element's and nature's sub-elements.
    void recarregarListas();
    // A registry opened by its "..." button; its list read again after.
    void abrirRegistroLista(const QString& classe);
    // The procurement box: the modality chosen, then its managing unit
    // (which fills the number list), then the number checked on leaving it.
    void sairModalidade();
    void sairUnidadeLicitacao();
    void sairNumeroLicitacao();
    // The number list of the row's modality and unit, its number chosen.
    void preencherLicitacoes();
    // "Cadastrar Licitação (F3)" and "Cadastrar Fornecedor".
    void cadastrarLicitacao();
    void cadastrarFornecedor();
    // The print dialog with the notes of these commitments.
    void imprimirNotas(const QList<int>& nemps);
    // The competência's list; the run filter is taken off.
    void reabrirLista();
    // Marked: only the commitments of the selected row's multiple-commitment
    // run (found again after a run stopped half-way).
    void filtrarLoteMultiplo(bool marcado);

    ContextoEmpenho ctx_;
    std::shared_ptr<TdmFinanceiro> financeiro_;
    std::shared_ptr<TdmFornec> fornec_;
    Empenho empenho_;
    EstadoEmpenho estado_;
    HistoricoProposto historicoProposto_; // the last creditor's proposal, still replaceable
    bool escolhendoFornecedor_ = false;
    bool fornecedorEscolhido_ = false; // FornecedorEscolhido
    bool valorDigitado_ = false;       // the value typed since it was last left
    std::vector<LicitacaoDoEmpenho> licitacoes_;
    DotacaoEscolhida dotacao_;
    QStringList credoresMultiplos_;
    QList<int> empenhosGerados_;

    QTabWidget* paginas_;
    QWidget *lista_, *dotacaoFornecedor_, *informacoes_, *emBranco_, *caixaFornecedor_;
    QPlainTextEdit* numerosLivres_;
    GradeDataset *grade_, *gradeFornecedores_;
    QPushButton *incluir_, *alterar_, *f5_;
    QCheckBox *pagar_, *multiplos_, *numeroPeloUsuario_;
    QCheckBox* loteMultiplo_ = nullptr;
    QLineEdit *codigo_, *buscaNome_, *subelemento_, *seStn_, *mmaaFolha_, *numeroLici_, *processo_, *numeroEmpenho_,
        *tipoServico_;
    QLineEdit *acao_, *fonte_;
    EditMascara* ndesp_;
    QComboBox *acoes_, *naturezas_, *fontes_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QLabel *orgao_, *dotacaoTexto_, *saldo_, *nomeFornecedor_, *documento_;
    QComboBox *tipoCredor_, *detalheFonte_, *modalidade_, *tipoEmpenho_, *tipoMeta_, *tipoHistorico_;
    QPlainTextEdit *historico_, *complemento_;
    QCheckBox *obra_, *bens_, *convenio_, *ordenarNumero_, *selecionarTodos_;
    QLineEdit *consultaNumero_, *consultaNome_, *consultaDocumento_, *fornecedorCnpj_, *fornecedorCpf_;
    QRadioButton* consultaCpf_;
    QLabel* saldoLicitacao_;
    QComboBox *unidadeLici_, *listaLicitacoes_;
    QLineEdit* descricaoLici_;
    QComboBox *obras_, *listaBens_, *convenios_, *dividas_, *orcDemocs_, *subelementos_, *subelementosStn_;
    QPushButton *registroObras_, *registroBens_, *registroConvenio_, *registroOrcDemoc_;
    QLineEdit* orcDemoc_;
};

} // namespace tavrin
