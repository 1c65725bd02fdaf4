/*
 * Lists the managing units in a grid and edits one of them on a second tab, the two tabs taking
 * turns at being visible. The entry fields are built from a static table of pages and columns and
 * linked by column name to the same dataset the grid shows, so both tabs act on its current row.
 * editar() first puts the cadastro in insert or edit mode, then loads what the linker does not
 * carry: the check boxes and the power combo. Saving or closing the data tab leads back through
 * voltarLista(), and destroying the window cancels whatever is still pending.
 */
#include "shell/forms/TFrmCad_Empresa.h"

#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Vinculador.h"
#include "shell/Estados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Chooses the widget montarDados() creates for a column: a combo of states for Uf, a masked edit
// with a document check on leaving for Cnpj and Cpf, a code edit for Codigo, free text otherwise.
enum class Tipo { Texto, Cnpj, Cpf, Codigo, Uf };
// The column name also serves as the widget's object name and as its key in edits_, so it must not
// repeat on another page. Captions are read as UTF-8 and may hold accents; column names are read
// as Latin-1.
struct Campo {
    const char* legenda;
    const char* coluna;
    Tipo tipo;
    int ocupa = 1; // caption and field pairs it spans
};
// The order of the pages is the order of the inner tabs, and the last page has an extra role:
// montarDados() adds the power combo to it.
struct Pagina {
    const char* titulo;
    std::vector<Campo> campos;
};

// The data tab, one page per subject (the entity's and the responsible's
// address keep their captions, each on its own page), two pairs a row.
const std::vector<Pagina>& paginas()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new page placed after "Gestão" would take the power combo away from it.
    static const std::vector<Pagina> p = {
        {"Entidade",
         {{"C.N.P.J.*", "CNPJ", Tipo::Cnpj},
          {"Código Município (IBGE)", "CODMUNICIPIO", Tipo::Codigo},
          {"Razão Social*", "RAZSOC", Tipo::Texto, 2},
          {"Razão Social Rezumido", "NOMERESUMIDO", Tipo::Texto, 2},
          {"Rua/AV", "RUA", Tipo::Texto},
          {"Número", "NUMERO", Tipo::Texto},
          {"Bairro", "BAIRRO", Tipo::Texto},
          {"Cidade", "CIDADE", Tipo::Texto},
          {"UF", "UF", Tipo::Uf},
          {"C.E.P.", "CEP", Tipo::Codigo},
          {"E-mail", "EMAIL", Tipo::Texto, 2},
          {"DDD", "DDD", Tipo::Codigo},
          {"Telefone", "TELCONTATO", Tipo::Texto},
          {"Celular", "CELULAR", Tipo::Texto}}},
        {"Responsável",
         {{"C.P.F  -  Resp.", "CPFRESP", Tipo::Cpf},
          {"C.N.P.J - Resp.", "CNPJRESP", Tipo::Cnpj},
          {"Nome do Responsável", "NOMERESP", Tipo::Texto, 2},
          {"Razão Soc. Responsável", "RAZSOCIALRESP", Tipo::Texto, 2},
          {"Rua/Av", "RUARESP", Tipo::Texto},
          {"Número", "NUMERORESP", Tipo::Texto},
          {"Bairro", "BAIRRORESP", Tipo::Texto},
          {"Cidade", "CIDADERESP", Tipo::Texto},
          {"UF", "UFRESP", Tipo::Uf},
          {"C.E.P.", "CEPRESP", Tipo::Codigo}}},
        {"Folha de Pagamento",
         {{"Atividade Ecônomica", "CODATIVIDADE", Tipo::Texto},
          {"Cód. FPAS", "FPAS", Tipo::Texto},
          {"Alícota SAT/RAT", "ALICSAT", Tipo::Texto},
          {"Natureza Jurídica", "NATJURIDICA", Tipo::Texto},
          {"Nº Diretores", "NDIRETORES", Tipo::Codigo},
          {"Mês da Data Base", "MM_DATABASE", Tipo::Codigo},
          {"% GRPS Empresa", "PERC_FGTS", Tipo::Texto},
          {"Código da Empresa CEF", "CODCEF", Tipo::Texto},
          {"C.R.E.A.", "CREA", Tipo::Texto},
          {"C.E.I.", "CEI", Tipo::Texto}}},
        {"Gestão",
         {{"Código Unid. Gestora*", "UND_GESTORA", Tipo::Texto},
          {"Nome do Gestor*", "GESTOR", Tipo::Texto},
          {"C.P.F *", "CPF_GESTOR", Tipo::Cpf},
          {"Nome do Vice Gestor", "VICE_GESTOR", Tipo::Texto},
          {"Nome do Tesoureiro", "TESOUREIRO", Tipo::Texto},
          {"Nome do Contador", "CONTADOR", Tipo::Texto},
          {"CRC", "CRC", Tipo::Texto},
          {"Nome do Prefeito Municipal*", "PREFEITO", Tipo::Texto},
          {"Img Assin. Gestor*", "IMG_GESTOR", Tipo::Texto},
          {"Img Assin. Contador*", "IMG_CONTADOR", Tipo::Texto},
          {"Salvar arquivos em:", "CAMINHO_GERACAO", Tipo::Texto, 2}}},
    };
    return p;
}

} // namespace

TFrmCad_Empresa::TFrmCad_Empresa(db::Database& banco, QWidget* parent) : JanelaModal(parent), cadastro_(banco)
{
    setObjectName(QStringLiteral("TFrmCad_Empresa"));
    setWindowTitle(QStringLiteral("Informações da Unidade Gestora"));
    cadastro_.abrir();

    abas_ = new QTabWidget(this);
    auto* lista = new QWidget;
    auto* grade = new GradeDataset(cadastro_.empresas(), lista);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    auto* navegacao = new QHBoxLayout;
    db::Dataset& ds = cadastro_.empresas();
    // The lambdas outlive this constructor, but ds is itself a reference, so what they hold is the
    // dataset inside the cadastro and not a local object. They stay valid as long as cadastro_
    // does.
    const QList<QPair<QString, std::function<void()>>> passos = {{QStringLiteral("|<"), [&ds] { ds.first(); }},
                                                                 {QStringLiteral("<"), [&ds] { ds.prior(); }},
                                                                 {QStringLiteral(">"), [&ds] { ds.next(); }},
                                                                 {QStringLiteral(">|"), [&ds] { ds.last(); }}};
    for (const auto& p : passos) {
        auto* b = new QPushButton(p.first, lista);
        connect(b, &QPushButton::clicked, this, p.second);
        navegacao->addWidget(b);
    }
    navegacao->addStretch();
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), lista);
    alterar_ = new QPushButton(QStringLiteral("&Alterar"), lista);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), lista);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), lista);
    auto* dataProc = new QPushButton(QStringLiteral("Aterar Data de Processamento"), lista);
    auto* dataTce = new QPushButton(QStringLiteral("Aterar Data de Envio p/ TCE"), lista);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir_, alterar_, excluir, sair})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(dataProc);
    botoes->addWidget(dataTce);
    auto* layoutLista = new QVBoxLayout(lista);
    layoutLista->addWidget(grade);
    layoutLista->addLayout(navegacao);
    layoutLista->addLayout(botoes);
    // The positions are fixed: editar() and voltarLista() address the list as tab 0 and the data
    // as tab 1, so the order of these two calls matters.
    abas_->addTab(lista, QStringLiteral("Unidades Gestoras"));
    abas_->addTab(montarDados(), QStringLiteral("Informações da Entidade"));
    // The data tab appears only through editar(), once the cadastro has really entered insert or
    // edit mode.
    abas_->setTabVisible(1, false);
    (new QVBoxLayout(this))->addWidget(abas_);
    resize(900, 620);

    connect(incluir_, &QPushButton::clicked, this, [this] { editar(CadastroEmpresa::Modo::Inclusao); });
    connect(alterar_, &QPushButton::clicked, this, [this] { editar(CadastroEmpresa::Modo::Alteracao); });
    connect(excluir, &QPushButton::clicked, this, [this] { cadastro_.excluir(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(dataProc, &QPushButton::clicked, this,
            [this] { cadastro_.alterarData(CadastroEmpresa::Data::Processamento); });
    connect(dataTce, &QPushButton::clicked, this, [this] { cadastro_.alterarData(CadastroEmpresa::Data::EnvioTCE); });
}

// Cancels an insert or edit still open, however the window goes away. The body runs before the
// members and child widgets are destroyed, so the dataset and the fields linked to it still exist
// here.
TFrmCad_Empresa::~TFrmCad_Empresa()
{
    cadastro_.cancelar();
}

// Walks the page table once, creating, placing and linking a widget for each column, then adds by
// hand what the table does not describe: the power combo, the four check boxes and the buttons.
// The page is returned without a parent; the addTab() call in the constructor gives it one.
QWidget* TFrmCad_Empresa::montarDados()
{
    auto* dados = new QWidget;
    auto* folhas = new QTabWidget(dados);
    folhas->setObjectName(QStringLiteral("tabDados"));
    vinculo_ = new Vinculador(cadastro_.empresas(), this);
    // Overwritten on each turn of the loop, so after it this points to the grid of the last page,
    // where the power combo is placed.
    GradeCampos* gestao = nullptr;
    for (const Pagina& pagina : paginas()) {
        auto* folha = new QWidget;
        auto* grade = new GradeCampos(folha, 2);
        gestao = grade;
        folhas->addTab(folha, QString::fromUtf8(pagina.titulo));
        for (const Campo& c : pagina.campos) {
            const QString coluna = QString::fromLatin1(c.coluna);
            if (c.tipo == Tipo::Uf) {
                auto* uf = new QComboBox(folha);
                uf->setObjectName(coluna);
                // An empty first entry lets the state be left blank.
                uf->addItem(QString());
                uf->addItems(SiglasEstados());
                grade->adicionar(QString::fromUtf8(c.legenda), uf, c.ocupa);
                vinculo_->ligar(uf, coluna);
                // State combos are not line edits and stay out of edits_, so edit("UF") returns
                // null.
                continue;
            }
            QLineEdit* e = nullptr;
            switch (c.tipo) {
            case Tipo::Texto:
            // Uf does not get this far, since the branch above has already moved on to the next
            // column; the label only keeps the switch complete.
            case Tipo::Uf:
                e = new EditTexto(EditTexto::Caixa::Livre, folha);
                break;
            case Tipo::Cnpj:
                e = new EditMascara(kMascaraCnpj, folha);
                break;
            case Tipo::Cpf:
                e = new EditMascara(kMascaraCpf, folha);
                break;
            case Tipo::Codigo:
                e = new EditCodigo(32767, folha);
                break;
            }
            e->setObjectName(coluna);
            // edit() and the signature-image connections below look the fields up here.
            // IMG_GESTOR, IMG_CONTADOR and CPF_GESTOR must remain line edits in the table, because
            // operator[] would answer a missing name with a null pointer.
            edits_[coluna] = e;
            grade->adicionar(QString::fromUtf8(c.legenda), e, c.ocupa);
            vinculo_->ligar(e, coluna);
            if (c.tipo == Tipo::Cnpj || c.tipo == Tipo::Cpf) {
                // The cast holds because the switch above created an EditMascara for exactly these
                // two types.
                auto* m = static_cast<EditMascara*>(e);
                connect(m, &QLineEdit::editingFinished, this, [this, m, coluna] {
                    // problemaDocumento() yields a message only when the document is refused. The
                    // user is then warned, the field and its column are emptied, and the focus
                    // returns to the field to try again.
                    if (const auto problema = problemaDocumento(coluna, m->valor())) {
                        ui().warning(*problema);
                        m->clear();
                        // Leaving a field can also happen while no edit is open; the column is
                        // written only when the dataset is out of Browse.
                        if (cadastro_.empresas().state() != db::Dataset::State::Browse)
                            cadastro_.empresas().setValue(coluna, QString());
                        m->setFocus();
                    }
                });
            }
        }
    }
    // Leaving a signature-image field checks the manager's CPF again.
    for (const char* img : {"IMG_GESTOR", "IMG_CONTADOR"})
        connect(edits_[QString::fromLatin1(img)], &QLineEdit::editingFinished, edits_["CPF_GESTOR"],
                &QLineEdit::editingFinished);

    poder_ = new QComboBox(gestao->secao());
    poder_->setObjectName(QStringLiteral("MSC_PO"));
    poder_->addItems(kPoderesOrgao);
    // The signal activated comes only from a choice by the user, so the setCurrentIndex() in
    // editar() does not write back to the row. Only the first five characters of the entry are
    // stored, and editar() compares by the same five.
    connect(poder_, &QComboBox::activated, this, [this](int i) {
        if (cadastro_.empresas().state() != db::Dataset::State::Browse)
            cadastro_.empresas().setValue(QStringLiteral("MSC_PO"), kPoderesOrgao.value(i).left(5));
    });
    // Required at save like the other starred fields.
    gestao->adicionar(QStringLiteral("Poder/Orgão*"), poder_, 2);
    // The four check boxes are not linked to columns: editar() loads them from an OpcoesEmpresa,
    // and the save button hands them to gravar() in another one.
    controlar_ = new QCheckBox(QStringLiteral("Controlar Valor do Empenho"), dados);
    simples_ = new QCheckBox(QStringLiteral("Optante pelo Simples"), dados);
    bloquear_ = new QCheckBox(QStringLiteral("Bloquear Saldos de Contas"), dados);
    decreto_ = new QCheckBox(QStringLiteral("Enviar Decreto Diário"), dados);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* c : {controlar_, simples_, bloquear_, decreto_})
        checks->addWidget(c);
    checks->addStretch();
    gravar_ = new QPushButton(QStringLiteral("&Gravar"), dados);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), dados);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(gravar_);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(dados);
    layout->addWidget(folhas);
    layout->addLayout(checks);
    layout->addLayout(botoes);

    connect(gravar_, &QPushButton::clicked, this, [this] {
        // Read before gravar(), so that the choice of the button to focus afterwards does not
        // depend on the mode the save leaves behind.
        const CadastroEmpresa::Modo modo = cadastro_.modo();
        OpcoesEmpresa o;
        o.controlarEmpenho = controlar_->isChecked();
        o.optanteSimples = simples_->isChecked();
        o.bloquearSaldo = bloquear_->isChecked();
        o.decretoDiario = decreto_->isChecked();
        // A refused save ends here, leaving the data tab open with its contents for the user to
        // correct.
        if (!cadastro_.gravar(o))
            return;
        // The list must be visible again before the focus is set, since a button on a hidden tab
        // cannot take it. Focus goes to the button that started the operation.
        voltarLista();
        (modo == CadastroEmpresa::Modo::Inclusao ? incluir_ : alterar_)->setFocus();
    });
    // Closing the data tab discards the pending row first and only then shows the list.
    paginaDeManutencao(dados, fechar, [this] {
        cadastro_.cancelar();
        voltarLista();
    });
    return dados;
}

// Starts an insert or an edit and opens the data tab on it. The cadastro has to change mode first,
// because the options, the enabled checks and the linked fields are all read from the row it has
// prepared.
void TFrmCad_Empresa::editar(CadastroEmpresa::Modo modo)
{
    if (modo == CadastroEmpresa::Modo::Inclusao)
        cadastro_.incluir();
    else
        cadastro_.alterar();
    // Still in list mode means the insert or edit did not start, so the list simply stays on
    // screen.
    if (cadastro_.modo() == CadastroEmpresa::Modo::Lista)
        return;
    // An insert starts from the defaults of OpcoesEmpresa, while an edit takes the options of the
    // current row.
    const OpcoesEmpresa o = modo == CadastroEmpresa::Modo::Alteracao ? cadastro_.opcoesDaLinha() : OpcoesEmpresa{};
    controlar_->setChecked(o.controlarEmpenho);
    simples_->setChecked(o.optanteSimples);
    bloquear_->setChecked(o.bloquearSaldo);
    decreto_->setChecked(o.decretoDiario);
    const ChecksHabilitados h = cadastro_.checksHabilitados();
    controlar_->setEnabled(h.controlar);
    simples_->setEnabled(h.simples);
    bloquear_->setEnabled(h.bloquear);
    decreto_->setEnabled(h.decreto);
    const QString po = cadastro_.empresas().value(QStringLiteral("MSC_PO")).asString().trimmed();
    int escolhido = -1;
    // An empty column skips the loop and leaves -1, which shows the combo with no choice. If two
    // entries began with the same five characters, the later one would be picked.
    for (int i = 0; i < kPoderesOrgao.size() && !po.isEmpty(); ++i)
        if (kPoderesOrgao[i].left(5) == po)
            escolhido = i;
    poder_->setCurrentIndex(escolhido);
    vinculo_->atualizar();
    // The tab to be opened is shown before the other is hidden, so the tab widget is never left
    // without a visible page.
    abas_->setTabVisible(1, true);
    abas_->setTabVisible(0, false);
    abas_->setCurrentIndex(1);
    // The inner tabs are found by object name, as montarDados() keeps no pointer to them; each
    // edit starts on the first page whatever page was last used.
    if (auto* folhas = findChild<QTabWidget*>(QStringLiteral("tabDados")))
        folhas->setCurrentIndex(0);
}

// Reverse of the tab change in editar(). It only switches the view, so the caller must already
// have saved or cancelled the row.
void TFrmCad_Empresa::voltarLista()
{
    abas_->setTabVisible(0, true);
    abas_->setCurrentIndex(0);
    abas_->setTabVisible(1, false);
}

} // namespace tavrin
