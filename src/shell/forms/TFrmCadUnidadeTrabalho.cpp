/*
 * Lists the work units and edits one at a time, with the rules and data held in cadastro_. listar
 * and editar swap two long-lived pages in one tab widget, and iniciar puts up the first. Values
 * travel as DadosUnidade: mostrar writes a record to the widgets and remembers it in atual_, and
 * dados reads the widgets back over that copy. Several handlers use this round trip to let
 * cadastro_ work out fields during an edit.
 */
#include "shell/forms/TFrmCadUnidadeTrabalho.h"

#include "core/Contexto.h"
#include "shell/forms/Guardado.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "shell/Estados.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmCadUnidadeTrabalho::TFrmCadUnidadeTrabalho(db::Database& acesso, QWidget* parent)
    : JanelaModal(parent), cadastro_(acesso)
{
    setObjectName(QStringLiteral("TFrmCadUnidadeTrabalho"));
    setWindowTitle(QStringLiteral("Cadastro de Unidade De Trabalho"));
    paginas_ = new QTabWidget(this);

    lista_ = new QWidget;
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), lista_);
    auto* alterar = new QPushButton(QStringLiteral("&Alterar"), lista_);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), lista_);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), lista_);
    localizar_ = new QLineEdit(lista_);
    localizar_->setMaxLength(2);
    localizar_->setValidator(new QIntValidator(0, 99, localizar_));
    auto* botaoLocalizar = new QPushButton(QStringLiteral("Localizar"), lista_);
    auto* grade = new GradeDataset(cadastro_.unidades(), lista_);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir_, alterar, excluir, sair})
        botoes->addWidget(b);
    botoes->addStretch();
    db::Dataset& ds = cadastro_.unidades();
    // The lambdas refer to the register's dataset through ds, not to a local object, so they
    // remain valid once the constructor has returned.
    for (const auto& [texto, passo] : {std::pair<const char*, std::function<void()>>{"|<", [&ds] { ds.first(); }},
                                       {"<", [&ds] { ds.prior(); }},
                                       {">", [&ds] { ds.next(); }},
                                       {">|", [&ds] { ds.last(); }}}) {
        auto* b = new QPushButton(QString::fromLatin1(texto), lista_);
        connect(b, &QPushButton::clicked, this, passo);
        botoes->addWidget(b);
    }
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Consulta porUsuário"), lista_));
    busca->addWidget(localizar_);
    busca->addWidget(botaoLocalizar);
    busca->addStretch();
    auto* l1 = new QVBoxLayout(lista_);
    l1->addLayout(botoes);
    l1->addLayout(busca);
    l1->addWidget(grade);

    manutencao_ = new QWidget;
    codigo_ = new QLineEdit(manutencao_);
    codigo_->setMaxLength(2);
    prefeitura_ = new EditTexto(EditTexto::Caixa::Maiuscula, manutencao_);
    prefeitura_->setObjectName(QStringLiteral("edPrefeitura"));
    prefeitura_->setMaxLength(60);
    caminho_ = new QLineEdit(manutencao_);
    // The folder is worked out by cadastro_, not typed. dados still reads this widget, so a newly
    // computed folder has to be written back to it.
    caminho_->setEnabled(false);
    municipio_ = new EditTexto(EditTexto::Caixa::Livre, manutencao_);
    municipio_->setObjectName(QStringLiteral("edMunicipio"));
    municipio_->setMaxLength(30);
    ano_ = new QLineEdit(manutencao_);
    ano_->setObjectName(QStringLiteral("edAnoCriacao"));
    ano_->setMaxLength(4);
    estado_ = new QComboBox(manutencao_);
    estado_->setObjectName(QStringLiteral("cbEstado"));
    estado_->addItems(EstadosBrasileiros());
    id_ = new QLineEdit(manutencao_);
    id_->setObjectName(QStringLiteral("edId"));
    // The validator accepts only 1 to 99, and QLineEdit does not emit editingFinished for text it
    // does not accept. An empty ID or 0 therefore starts no recalculation.
    id_->setValidator(new QIntValidator(1, 99, id_));
    cliente_ = new QLineEdit(manutencao_);
    cliente_->setMaxLength(40);
    grava_ = new QPushButton(QStringLiteral("&Grava"), manutencao_);
    grava_->setObjectName(QStringLiteral("btnGrava"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), manutencao_);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código p/Usuário"), codigo_);
    campos->addRow(QStringLiteral("Unidade de Trabalho"), prefeitura_);
    campos->addRow(QStringLiteral("Caminho"), caminho_);
    campos->addRow(QStringLiteral("Município"), municipio_);
    campos->addRow(QStringLiteral("Ano de Criação"), ano_);
    campos->addRow(QStringLiteral("Estado"), estado_);
    campos->addRow(QStringLiteral("ID"), id_);
    campos->addRow(QStringLiteral("Cliente TS"), cliente_);
    auto* fim = new QHBoxLayout;
    fim->addStretch();
    fim->addWidget(grava_);
    fim->addWidget(cancelar);
    auto* l2 = new QVBoxLayout(manutencao_);
    l2->addLayout(campos);
    l2->addLayout(fim);

    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);

    connect(incluir_, &QPushButton::clicked, this, guardado([this] { editar(cadastro_.incluir()); }));
    connect(alterar, &QPushButton::clicked, this, guardado([this] {
                if (!cadastro_.unidades().isEmpty())
                    editar(cadastro_.alterar());
            }));
    connect(excluir, &QPushButton::clicked, this, guardado([this] { cadastro_.excluir(); }));
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    connect(botaoLocalizar, &QPushButton::clicked, this, guardado([this] { cadastro_.localizar(localizar_->text()); }));
    // Leaving the ID, the code or the client recomputes the code and the folder.
    const auto recalcular = [this] {
        // sairId works on d in place, so the widgets are read first and the whole record is
        // written back afterwards.
        DadosUnidade d = dados();
        cadastro_.sairId(d);
        mostrar(d);
    };
    connect(id_, &QLineEdit::editingFinished, this, guardado(recalcular));
    // A typed code changes the folder only while a unit is being added; an existing unit keeps its
    // folder.
    connect(codigo_, &QLineEdit::editingFinished, this, guardado([this] {
                DadosUnidade d = dados();
                if (cadastro_.modo() == CadastroUnidades::Modo::Inclusao)
                    cadastro_.recalcularCaminho(d);
                mostrar(d);
            }));
    // textEdited fires for typing but not for setText, so mostrar cannot set this off. Only the
    // folder is written back, which leaves the cursor alone in the field where the user is typing.
    connect(cliente_, &QLineEdit::textEdited, this, guardado([this] {
                DadosUnidade d = dados();
                if (ctx().TerminalService && cadastro_.modo() == CadastroUnidades::Modo::Inclusao)
                    cadastro_.recalcularCaminho(d);
                caminho_->setText(d.caminho);
            }));
    // When gravar refuses but cadastro_ is back in Lista mode, the edit is over and the grid
    // returns. Any other refusal keeps the page and the typed values.
    connect(grava_, &QPushButton::clicked, this, guardado([this] {
                const bool gravou = cadastro_.gravar(dados());
                if (gravou || cadastro_.modo() == CadastroUnidades::Modo::Lista)
                    listar();
                else
                    prefeitura_->setFocus();
            }));
    connect(cancelar, &QPushButton::clicked, this, guardado([this] {
                cadastro_.cancelar();
                listar();
            }));
    resize(640, 480);
}

// Child widgets left to the QWidget base would be deleted after cadastro_, since members are
// destroyed first. The page that is off the tabs may also have no parent to delete it.
TFrmCadUnidadeTrabalho::~TFrmCadUnidadeTrabalho()
{
    // The pages hold grids over the register's dataset: they go first.
    delete lista_;
    delete manutencao_;
}

bool TFrmCadUnidadeTrabalho::iniciar()
{
    // On false no page is added and the tabs stay empty.
    if (!cadastro_.abrir())
        return false;
    listar();
    return true;
}

void TFrmCadUnidadeTrabalho::listar()
{
    // Clearing removes the edit page without deleting it, so editar can put it back later.
    paginas_->clear();
    paginas_->addTab(lista_, QStringLiteral("Unidade de Trabalho"));
    incluir_->setFocus();
}

void TFrmCadUnidadeTrabalho::editar(const DadosUnidade& d)
{
    paginas_->clear();
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção das Unidades de Trabalho"));
    // incluir or alterar must have run first, because the mode read here decides which fields
    // open. For an existing unit the code, ID, client and year are locked. For a new one the ID
    // and year open, and the code and client open only if TerminalService is set.
    const bool incluindo = cadastro_.modo() == CadastroUnidades::Modo::Inclusao;
    const bool ts = ctx().TerminalService;
    codigo_->setEnabled(incluindo && ts);
    id_->setEnabled(incluindo);
    cliente_->setEnabled(incluindo && ts);
    ano_->setEnabled(incluindo);
    mostrar(d);
    // This field is enabled in both modes, so it can take the focus even when the code and ID are
    // locked.
    prefeitura_->setFocus();
}

void TFrmCadUnidadeTrabalho::mostrar(const DadosUnidade& d)
{
    // dados starts from this copy, so any member it does not overwrite from a widget passes
    // through the edit unchanged.
    atual_ = d;
    id_->setText(d.id);
    codigo_->setText(d.codigo);
    prefeitura_->setText(d.prefeitura);
    caminho_->setText(d.caminho);
    municipio_->setText(d.municipio);
    ano_->setText(d.anoCriacao);
    // A state that is not in the list gives index -1, which leaves the combo with no choice. dados
    // then returns an empty estado, so the unlisted text is not carried back.
    estado_->setCurrentIndex(static_cast<int>(EstadosBrasileiros().indexOf(d.estado)));
    cliente_->setText(d.clienteTS);
}

DadosUnidade TFrmCadUnidadeTrabalho::dados() const
{
    DadosUnidade d = atual_;
    d.id = id_->text();
    d.codigo = codigo_->text();
    d.prefeitura = prefeitura_->text();
    d.caminho = caminho_->text();
    d.municipio = municipio_->text();
    d.anoCriacao = ano_->text();
    d.estado = estado_->currentIndex() >= 0 ? estado_->currentText() : QString();
    d.clienteTS = cliente_->text();
    return d;
}

} // namespace tavrin
