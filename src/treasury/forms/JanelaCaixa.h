#pragma once
// The window every cash-entry form of the treasury stands on: a list tab
// (the month's rows of the form's kind and mode, filtered by typed values
// bound to the query, ordered, printed, the bank statement of an account)
// and an entry tab that the form fills with its own fields. Only one tab is
// usable at a time. The rules and the rows written live in src/treasury;
// a form here only gathers fields and calls them.
//
//   class TEXECaixaX : public JanelaCaixa {
//       TEXECaixaX(QWidget* p) : JanelaCaixa(configuracao(), p) { ...fields into formulario()...; listar(); }
//       void novaEntrada() override; bool carregarEntrada(const db::Dataset&) override;
//       std::vector<int> gravarEntrada() override;
//   };
#include "db/Dataset.h"
#include "core/Currency.h"
#include "core/Contexto.h"
#include "kit/forms/Janela.h"
#include "treasury/FormularioCaixa.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QFormLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

class GradeCampos;

class EditCodigo;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class GrupoRadio;

// The entry fields the revenue and extra-budget forms share. Each form
// builds them (through JanelaCaixa's field builders) in its own order and
// with its own captions, then clears, loads and reads them here.
struct CamposCaixa {
    EditCodigo *conta = nullptr, *fonte = nullptr, *fornecedor = nullptr;
    GrupoRadio* exercicio = nullptr;
    QComboBox* detalhe = nullptr;
    EditMascara* data = nullptr;
    EditDinheiro* valor = nullptr;
    QLineEdit *docDebAut = nullptr, *complemento = nullptr;
    QPlainTextEdit* historico = nullptr;

    // Empty texts, zero value, the year's own resources, the first detail.
    void limpar();
    // From a listed TBCAIXA row.
    void carregar(const db::Dataset& linha);
    // The account, fonte, creditor, value and resource year are typed only
    // when including: altering keeps them.
    void habilitarChaves(bool incluindo);

    struct Valores {
        int conta = 0, ftExercicio = 0;
        QString fonte, detalheFt, fornecedor, docDebAut, complemento, historico;
        QDate data;
        Currency valor;
    };
    Valores valores() const;
    // Copies what is typed into an entry of the treasury rules.
    template <class Entrada>
    void ler(Entrada& e) const
    {
        Valores v = valores();
        e.conta = v.conta;
        e.fonte = std::move(v.fonte);
        e.ftExercicio = v.ftExercicio;
        e.detalheFt = std::move(v.detalheFt);
        e.data = v.data;
        e.valor = v.valor;
        e.fornecedor = std::move(v.fornecedor);
        e.docDebAut = std::move(v.docDebAut);
        e.complemento = std::move(v.complemento);
        e.historico = std::move(v.historico);
    }
};

// A column of a form's own list: its field, caption and format (no caption:
// read, not shown); a calculated one is filled by the configuration's
// `calcular`.
struct ColunaListaCaixa {
    QString campo;
    db::FieldType tipo = db::FieldType::String;
    QString legenda;
    QString formato;
    bool calculada = false;
};

struct ConfiguracaoJanelaCaixa {
    QString titulo;                       // window caption
    QString legendaLista, legendaEntrada; // the two tabs
    TipoListaCaixa tipo = TipoListaCaixa::ReceitaOrcamentaria;
    QString rotuloCodigo;                          // "Código da Receita" / "Código Extra"
    QString rotuloConta = QStringLiteral("Conta"); // the account filter
    QString ordemCodigo;                           // " order by c.codreceita, c.datamov"
    QString rotuloOrdemCodigo;                     // "Cód. Receita" / "Cód. Extra"
    QStringList filtrosTipo;                       // items of the kind filter after "Todos os Lançamentos"
    QStringList condicoesTipo;                     // their fixed conditions, in the same order
    QString rotuloEstorno;                         // red label of reversal mode ("" none)
    int tipoDocumento = 0;                         // print launcher kind (0: no "Imprimir")
    bool extratoBancario = true;
    bool filtroTipoAtivo = true; // the kind filter usable in entry mode
    bool recusaRetencao = false; // revenue forms: retention rows are the payment's
    QString msgRetencaoAlterar = kMsgRetencaoAlterar;
    bool regraDataExclusao = true;
    // The search by the code edit (the credit account) replaces the one by
    // the account edit, which the search clears.
    bool codigoSubstituiConta = false;
    // The restos payments: the code edit is the commitment's number, found
    // with its "Ano"; "Cheque" and "Deb. Aut." take the place of "Conta".
    bool buscaPagamentoRP = false;
    // The list's shown columns in order (empty: the cash forms' usual ones);
    // the columns the frame reads stay behind, hidden.
    std::vector<ColunaListaCaixa> colunas;
    std::function<void(db::Dataset&)> calcular;
};

class JanelaCaixa : public JanelaModal {
    Q_OBJECT
public:
    JanelaCaixa(ConfiguracaoJanelaCaixa cfg, QWidget* parent = nullptr);
    ~JanelaCaixa() override;

    enum class Estado { Lista, Inclusao, Alteracao };
    Estado estado() const { return estado_; }
    bool estorno() const { return modo_ == 2; }
    int modo() const { return modo_; }

    // Refreshes the list with the filters as typed (a code that is not
    // digits shows the message and lists nothing new).
    void listar();
    // Positions the list on a row; false when it is not listed.
    bool posicionar(int codigo, int chave);
    db::Dataset& lista() { return lista_; }
    // The year of the competência being worked.
    static int exercicioCompetencia();

    // The buttons, as the user presses them.
    void incluir();
    void alterar();
    virtual void excluir();
    void gravar();
    void cancelar();
    void imprimir();
    void extratoBancario();

protected:
    // Clears the entry fields and sets the form's defaults.
    virtual void novaEntrada() = 0;
    // Fills the entry fields from the list row; false: refused (message shown).
    virtual bool carregarEntrada(const db::Dataset& linha) = 0;
    // Saves what is typed; answers the codes written (empty: nothing saved,
    // the entry tab stays).
    virtual std::vector<int> gravarEntrada() = 0;
    // Between the two tabs: the form enables or disables its key fields.
    virtual void aoMostrarEntrada() {}
    // "&Incluir" in reversal mode: the extra-budget forms open their bulk
    // reversal instead and answer true.
    virtual bool incluirEstorno() { return false; }
    // The list query of the filters as typed; the transfer, manual-entry and
    // opening forms, which list their rows their own way, replace it.
    virtual ConsultaCaixa consultaLista(const FiltroListaCaixa& f) const { return consultaListaCaixa(f); }
    // Deletes a listed row after the confirmation; answers the refusal.
    virtual QString excluirLinha(int codigo, int chave)
    {
        return excluirLancamentoCaixa(banco_, codigo, chave, ctx().DataSessao, cfg_.regraDataExclusao);
    }

    db::Database& banco() const { return banco_; }
    GradeCampos* formulario() const { return formulario_; }
    QLabel* rotuloTipo() const { return lbTpLancamento_; }
    // The "Controle*" box: CODIGO and CHAVE of the row being edited.
    void mostrarControle(int codigo, int chave);
    int codigoAtual() const { return codigoAtual_; }
    int chaveAtual() const { return chaveAtual_; }
    // The date check on leaving the field: competência (error) and not
    // after today (warning); the focus goes back to the field.
    void ligarData(EditMascara* data);
    // The value check on leaving the field; `depois` runs when it passes.
    // A save reached with the cursor still in the value (its shortcut, or
    // its button pressed with the mouse straight from the value) runs the
    // check first: a value not above zero is named there, not left to the
    // save's generic refusal.
    void ligarValor(EditDinheiro* valor, std::function<void()> depois = {});
    // `conferir` runs every time the operator leaves `campo` on the entry
    // tab, typed or not (kit/forms/SaidaCampo.h), but not on the way to
    // "&Cancelar".
    void ligarSaida(QLineEdit* campo, std::function<void()> conferir);
    // The focus is going to "&Cancelar" (or the entry tab is closed): a
    // field left now is not checked, the entry is being dropped.
    bool indoParaCancelar() const;
    void mostrarLista();
    void mostrarEntrada();
    // F1 on `edit` opens the account search (modo "1" bank accounts of the
    // work group, "2" extra-budget accounts; with `anoRP` answering a year,
    // only the restos a pagar accounts of that year) and puts the first code
    // chosen into it.
    void ligarPesquisa(QLineEdit* edit, const QString& modo, std::function<QString()> anoRP = {});
    // F2 anywhere in the form starts the desktop's calculator
    // (kit/Calculadora.h), in place of the F1 account search.
    void ligarCalculadora();
    // The creditor edit with its "..." button, which opens the creditor
    // registry and puts the creditor just saved into the edit.
    QWidget* comCadastroFornecedor(QLineEdit* fornecedor);

    // Field builders: each makes the widget with its object name and adds it
    // as a row of the entry form.
    EditCodigo* campoCodigo(const QString& rotulo, const char* nome, int tamanho);
    QLineEdit* campoTexto(const QString& rotulo, const char* nome, int tamanho);
    // "DBEdit10", with the creditor registry button.
    EditCodigo* campoFornecedor(const QString& rotulo);
    // "Tipo da Fonte de Recursos*": the year's own or the previous year's.
    GrupoRadio* campoExercicio();
    // "Detalhe Fonte*", refilled as `fonte` changes.
    QComboBox* campoDetalhe(QLineEdit* fonte);
    // "DBEdit8", dd/mm/yyyy.
    EditMascara* campoData(const QString& rotulo);
    // "Valor*" ("DBEdit9"); `aoLado` (a button) shares its row when given.
    EditDinheiro* campoValor(QWidget* aoLado = nullptr);
    // "Histórico*" ("DBMemo1").
    QPlainTextEdit* campoHistorico();
    // The caption of the entry tab's kind label: red for reversals (or when
    // `vermelho`), navy otherwise.
    void mostrarTipo(const QString& texto, bool vermelho);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void montarLista();
    void montarEntrada();
    // "&Incluir" and "&Alterar" start with the search edits empty.
    void limparBusca();
    void declararColunas();

    ConfiguracaoJanelaCaixa cfg_;
    db::Database& banco_;
    int modo_;
    Estado estado_ = Estado::Lista;
    int codigoAtual_ = 0, chaveAtual_ = 0;
    db::Dataset lista_;
    QTabWidget* paginas_;
    QWidget *abaLista_, *abaEntrada_;
    GradeDataset* grade_ = nullptr;
    QLineEdit *controle_, *codigoFiltro_, *contaFiltro_, *nome_;
    QLineEdit *anoFiltro_ = nullptr, *chequeFiltro_ = nullptr, *debAutFiltro_ = nullptr;
    EditMascara* documento_;
    QRadioButton *cpf_, *cnpj_;
    QComboBox *tipoFiltro_, *ordem_;
    GradeCampos* formulario_;
    QLabel *lbTpLancamento_, *lbControle_, *lbTeclas_;
    QPushButton *btIncluir_, *btCancelar_ = nullptr;
    struct Pesquisa {
        QString modo;
        std::function<QString()> anoRP;
    };
    QMap<QLineEdit*, Pesquisa> pesquisas_;
    bool calculadora_ = false;
    // The value checks of ligarValor, and the value left by the mouse for
    // a button without its check (the button's work runs it).
    bool conferirValor(EditDinheiro* valor, const std::function<void()>& depois);
    std::vector<std::pair<EditDinheiro*, std::function<void()>>> valores_;
    EditDinheiro* valorPendente_ = nullptr;
};

// Opens a cash-entry form: the working level 3 may only look and is refused.
template <class T>
void abrirJanelaCaixa(QWidget* dono);
void recusarNivelCaixa();
bool nivelCaixaPermitido();

template <class T>
void abrirJanelaCaixa(QWidget* dono)
{
    if (!nivelCaixaPermitido()) {
        recusarNivelCaixa();
        return;
    }
    T janela(dono);
    janela.exibir();
}

} // namespace tavrin
