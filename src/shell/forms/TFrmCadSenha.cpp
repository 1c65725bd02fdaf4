/*
 * Lets the user browse, search and edit operators, with the rules and data held in cadastro_. One
 * tab widget shows one of two pages at a time: listar puts up the grid, and editar puts up the
 * form filled from a DadosOperador. A button calls cadastro_, and the answer decides which page
 * follows. iniciar must run after construction, since the constructor adds no page. When
 * somenteCpf is true, the dialog opens on the form and closes after saving or cancelling.
 */
#include "shell/forms/TFrmCadSenha.h"

#include "core/Contexto.h"
#include "shell/forms/Guardado.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "shell/forms/ListaUnidades.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmCadSenha::TFrmCadSenha(db::Database& acesso, QWidget* parent) : JanelaModal(parent), cadastro_(acesso)
{
    setObjectName(QStringLiteral("TFrmCadSenha"));
    setWindowTitle(QStringLiteral("Cadastro de Senha"));
    paginas_ = new QTabWidget(this);

    // "Senhas"
    lista_ = new QWidget;
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), lista_);
    alterar_ = new QPushButton(QStringLiteral("&Alterar"), lista_);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), lista_);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), lista_);
    pesquisaCpf_ = new EditMascara(kMascaraCpf, lista_);
    pesquisaCpf_->setObjectName(QStringLiteral("edPesquisaCpf"));
    pesquisaNome_ = new EditTexto(EditTexto::Caixa::Maiuscula, lista_);
    pesquisaNome_->setObjectName(QStringLiteral("edPesquisaNome"));
    pesquisaNome_->setMaxLength(50);
    auto* grade = new GradeDataset(cadastro_.operadores(), lista_);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir_, alterar_, excluir, sair})
        botoes->addWidget(b);
    botoes->addStretch();
    db::Dataset& ds = cadastro_.operadores();
    // ds refers to the register's own dataset, so the captured references stay valid after the
    // constructor returns. connect copies each passo, so the temporary list can go away when the
    // loop ends.
    for (const auto& [texto, passo] : {std::pair<const char*, std::function<void()>>{"|<", [&ds] { ds.first(); }},
                                       {"<", [&ds] { ds.prior(); }},
                                       {">", [&ds] { ds.next(); }},
                                       {">|", [&ds] { ds.last(); }}}) {
        auto* b = new QPushButton(QString::fromLatin1(texto), lista_);
        connect(b, &QPushButton::clicked, this, passo);
        botoes->addWidget(b);
    }
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Consulta por Usuário   Por CPF"), lista_));
    pesquisa->addWidget(pesquisaCpf_);
    pesquisa->addWidget(new QLabel(QStringLiteral("Por Nome"), lista_));
    pesquisa->addWidget(pesquisaNome_);
    auto* l1 = new QVBoxLayout(lista_);
    l1->addLayout(botoes);
    l1->addLayout(pesquisa);
    l1->addWidget(grade);

    // "Manutenção das Senhas"
    manutencao_ = new QWidget;
    usuario_ = new QLineEdit(manutencao_);
    usuario_->setObjectName(QStringLiteral("edUsuario"));
    usuario_->setMaxLength(4);
    senha_ = new QLineEdit(manutencao_);
    senha_->setObjectName(QStringLiteral("edSenha"));
    senha_->setMaxLength(11);
    senha_->setEchoMode(QLineEdit::Password);
    nome_ = new QLineEdit(manutencao_);
    nome_->setObjectName(QStringLiteral("edNome"));
    nome_->setMaxLength(15);
    cpf_ = new EditMascara(kMascaraCpf, manutencao_);
    cpf_->setObjectName(QStringLiteral("edCpf"));
    // The CPF is checked when focus leaves it, which eventFilter can see only once this filter is
    // installed.
    cpf_->installEventFilter(this);
    email_ = new QLineEdit(manutencao_);
    email_->setMaxLength(150);
    nivel_ = new GrupoRadio(QStringLiteral("Nível de Usuário"), NiveisOperador(), manutencao_);
    nivel_->setObjectName(QStringLiteral("rgNivel"));
    permissao_ = new GrupoRadio(QStringLiteral("Permissões Agregadas"), PermissoesOperador(), manutencao_);
    entes_ = new ListaDupla(manutencao_);
    entes_->setObjectName(QStringLiteral("listaEntes"));
    prepararListaUnidades(entes_);
    grupos_ = new QLineEdit(manutencao_);
    grupos_->setMaxLength(20);
    grupos_->setToolTip(QStringLiteral("Informe o código do grupo de trabalho separado por virgula "));
    gravar_ = new QPushButton(QStringLiteral("&Gravar"), manutencao_);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), manutencao_);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuário"), usuario_);
    campos->addRow(QStringLiteral("Senha"), senha_);
    campos->addRow(QStringLiteral("Nome"), nome_);
    campos->addRow(QStringLiteral("CPF"), cpf_);
    campos->addRow(QStringLiteral("E-mail"), email_);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(nivel_);
    opcoes->addWidget(permissao_);
    auto* titulos = new QHBoxLayout;
    titulos->addWidget(new QLabel(QStringLiteral("Entes Diponíveis"), manutencao_));
    titulos->addStretch();
    titulos->addWidget(new QLabel(QStringLiteral("Entes que o operador tem acesso "), manutencao_));
    auto* fim = new QHBoxLayout;
    fim->addWidget(new QLabel(QStringLiteral("Acessar Grupos de Trabalho ESPECÍFICO"), manutencao_));
    fim->addWidget(grupos_);
    fim->addStretch();
    fim->addWidget(gravar_);
    fim->addWidget(cancelar);
    auto* l2 = new QVBoxLayout(manutencao_);
    l2->addLayout(campos);
    l2->addLayout(opcoes);
    l2->addLayout(titulos);
    l2->addWidget(entes_);
    l2->addLayout(fim);

    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);

    connect(incluir_, &QPushButton::clicked, this, guardado([this] { editar(cadastro_.incluir()); }));
    connect(alterar_, &QPushButton::clicked, this, guardado([this] {
                // An empty grid has no operator to load, so the button then does nothing.
                if (!cadastro_.operadores().isEmpty())
                    editar(cadastro_.alterar());
            }));
    connect(excluir, &QPushButton::clicked, this, guardado([this] { cadastro_.excluir(); }));
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    connect(pesquisaCpf_, &QLineEdit::textChanged, this,
            guardado([this] { cadastro_.pesquisarCpf(pesquisaCpf_->valor()); }));
    connect(pesquisaNome_, &QLineEdit::textChanged, this,
            guardado([this] { cadastro_.pesquisarNome(pesquisaNome_->text()); }));
    // The radio index counts from 0 and the level from 1, so the first choice reaches
    // nivelEscolhido as 1.
    connect(nivel_, &GrupoRadio::indiceAlterado, this, guardado([this](int i) { cadastro_.nivelEscolhido(i + 1); }));
    connect(gravar_, &QPushButton::clicked, this, guardado([this] { gravar(); }));
    // With somenteCpf there is no list to go back to, so cancelling ends the dialog.
    connect(cancelar, &QPushButton::clicked, this, guardado([this] {
                cadastro_.cancelar();
                if (cadastro_.somenteCpf())
                    close();
                else
                    listar();
            }));
    resize(760, 620);
}

// Members are destroyed before the QWidget base deletes its children, so a grid left to the base
// would outlive cadastro_. Deleting by hand also covers a page that was never put on the tabs and
// so has no parent.
TFrmCadSenha::~TFrmCadSenha()
{
    // The pages hold grids over the register's dataset: they go first.
    delete lista_;
    delete manutencao_;
}

bool TFrmCadSenha::iniciar()
{
    if (!cadastro_.abrir())
        return false;
    // Here the user goes straight to the form, where password, name, CPF and e-mail stay open and
    // the widgets below are locked. editar fills those widgets but does not touch their enabled
    // state.
    if (cadastro_.somenteCpf()) {
        editar(cadastro_.alterar());
        for (QWidget* w : std::initializer_list<QWidget*>{nivel_, permissao_, usuario_, entes_, grupos_})
            w->setEnabled(false);
    } else {
        listar();
    }
    return true;
}

void TFrmCadSenha::listar()
{
    // QTabWidget::clear takes pages off without deleting them, so the same two widgets are swapped
    // in and out for the life of the dialog.
    paginas_->clear();
    paginas_->addTab(lista_, QStringLiteral("Senhas"));
    incluir_->setFocus();
}

void TFrmCadSenha::editar(const DadosOperador& d)
{
    paginas_->clear();
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção das Senhas"));
    usuario_->setText(d.usuario);
    // d.senha is not copied to the screen. If nothing is typed, dados hands gravar an empty senha.
    senha_->clear();
    nome_->setText(d.nome);
    cpf_->definirValor(d.cpf);
    email_->setText(d.email);
    // acesso counts from 1, so 2 selects index 1; dados adds the 1 back when it reads the group.
    nivel_->definirIndice(d.acesso - 1);
    permissao_->definirIndice(d.permissao);
    grupos_->setText(d.gruposTrabalho);
    // The unit lists come from cadastro_, not from d, so incluir or alterar must have run just
    // before.
    preencherListaUnidades(entes_, cadastro_.entesDisponiveis(), cadastro_.entesDoOperador());
    usuario_->setFocus();
}

DadosOperador TFrmCadSenha::dados() const
{
    DadosOperador d;
    d.usuario = usuario_->text();
    d.senha = senha_->text();
    d.nome = nome_->text();
    d.cpf = cpf_->valor();
    d.email = email_->text();
    d.acesso = nivel_->indice() + 1;
    // An index of -1 is raised to 0, so permissao is never negative.
    d.permissao = std::max(0, permissao_->indice());
    d.gruposTrabalho = grupos_->text();
    return d;
}

void TFrmCadSenha::gravar()
{
    // A false result has two outcomes. If cadastro_ has gone back to Lista mode, the edit is over
    // and the grid returns; otherwise the page stays as typed so the user can go on.
    if (!cadastro_.gravar(dados(), unidadesEscolhidas(entes_))) {
        if (cadastro_.modo() == CadastroOperadores::Modo::Lista)
            listar();
        return;
    }
    if (cadastro_.somenteCpf())
        close();
    else
        listar();
}

// The check applies only while manutencao_ is on the tabs. Every path still passes the event to
// the base class.
bool TFrmCadSenha::eventFilter(QObject* alvo, QEvent* evento)
{
    // Leaving the CPF validates it; an invalid one takes the focus back.
    if (alvo == cpf_ && evento->type() == QEvent::FocusOut && paginas_->indexOf(manutencao_) >= 0) {
        // The cast is valid because the type was just tested as FocusOut. Switching windows or
        // opening a popup, such as a context menu, also takes the focus, but it is not the user
        // moving on to another field, so the CPF is not checked then.
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            return JanelaModal::eventFilter(alvo, evento);
        if (!cadastro_.sairCpf(cpf_->valor()))
            cpf_->setFocus();
    }
    return JanelaModal::eventFilter(alvo, evento);
}

} // namespace tavrin
