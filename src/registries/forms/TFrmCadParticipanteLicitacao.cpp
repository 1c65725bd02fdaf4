/*
 * Two windows over one selected procurement: its participants' contracts, and the amendments of
 * one participant. Each holds a read-only dataset that feeds its grid; changes go through the
 * registry functions, and the dataset is then read again and relabelled. The first window gathers
 * its input in separate dialogs, while the second edits in a panel of its own, switching between a
 * list state and an edit state. The procurement's number, type and managing unit key both queries.
 */
#include "registries/forms/TFrmCadParticipanteLicitacao.h"

#include "core/Contexto.h"
#include "kit/forms/EditDinheiro.h"
#include "registries/CadastroFornecedor.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "registries/forms/TFrmInfomarValor.h"
#include "shell/forms/TFrmSelecionarFornec.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPushButton* botaoParticipante(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// Both queries take these same three parameters, so they are bound in one place. Call it before
// the dataset is first opened or refreshed.
void parametros(db::Dataset& ds, const LicitacaoSelecionada& lic)
{
    ds.setParam(QStringLiteral("numero"), lic.numero);
    ds.setParam(QStringLiteral("tipo"), lic.tipoLici);
    ds.setParam(QStringLiteral("ug"), lic.undGestora);
}

// The layout comes back without an owner: the caller adds its own last row and then hands it to
// the window's layout, which takes it over.
QFormLayout* cabecalho(const LicitacaoSelecionada& lic, QWidget* pai)
{
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Número"), new QLabel(lic.numero, pai));
    f->addRow(QStringLiteral("Modalidade"), new QLabel(lic.tipoLici, pai));
    f->addRow(QStringLiteral("Unid. Gestora"), new QLabel(lic.undGestora, pai));
    return f;
}

} // namespace

TFrmCadParticipanteLicitacao::TFrmCadParticipanteLicitacao(db::Database& banco, const LicitacaoSelecionada& lic,
                                                           QWidget* parent)
    : JanelaModal(parent),
      banco_(banco),
      lic_(lic),
      lista_(QStringLiteral("sqlParticipantes"), &banco, kSqlParticipantesLicitacao)
{
    setObjectName(QStringLiteral("TFrmCadParticipanteLicitacao"));
    setWindowTitle(QStringLiteral("Participantes da Licitação"));
    lista_.setReadOnly(true);
    // The parameters come first because open runs the query with them. The titles follow the open,
    // the same order listar keeps after each refresh.
    parametros(lista_, lic_);
    lista_.open();
    rotularParticipantes(lista_);
    auto* layout = new QVBoxLayout(this);
    auto* cab = cabecalho(lic_, this);
    cab->addRow(QStringLiteral("Valor Licitado R$"), new QLabel(lic_.valorLicitado.format(u"#,##0.00"), this));
    layout->addLayout(cab);
    auto* grupo = new QGroupBox(QStringLiteral("Participante(s) Vencedore(s)"), this);
    auto* vg = new QVBoxLayout(grupo);
    grade_ = new GradeDataset(lista_, grupo);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    vg->addWidget(grade_);
    layout->addWidget(grupo);
    auto* bl = new QHBoxLayout;
    auto* incluir = botaoParticipante(QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"), this);
    auto* alterar = botaoParticipante(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"), this);
    auto* excluir = botaoParticipante(QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), this);
    auto* aditivos = botaoParticipante(QStringLiteral("A&ditivos"), QStringLiteral("btnAditivos"), this);
    auto* sair = botaoParticipante(QStringLiteral("&Sair"), QStringLiteral("btnSair"), this);
    for (QPushButton* b : {incluir, alterar, excluir, aditivos, sair})
        bl->addWidget(b);
    layout->addLayout(bl);
    connect(incluir, &QPushButton::clicked, this, &TFrmCadParticipanteLicitacao::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmCadParticipanteLicitacao::alterar);
    connect(excluir, &QPushButton::clicked, this, &TFrmCadParticipanteLicitacao::excluir);
    connect(aditivos, &QPushButton::clicked, this, &TFrmCadParticipanteLicitacao::aditivos);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    // Wide enough for the name and the contract's number and value.
    resize(700, 420);
}

// Every change to the contracts ends here. Reading and labelling stay together so that the grid
// keeps its titles after a refresh.
void TFrmCadParticipanteLicitacao::listar()
{
    lista_.refresh();
    rotularParticipantes(lista_);
}

// Runs in two steps: pick a creditor, then fill in the contract. Leaving the first step without a
// creditor ends the whole operation; leaving the second without "OK" writes nothing but still
// reads the list again.
void TFrmCadParticipanteLicitacao::incluir()
{
    // The picker answers through this shared context field, not through a return value. Without
    // clearing it, closing the picker with no choice would reuse the creditor left by an earlier
    // one.
    ctx().FornecedorSelecionado.clear();
    {
        // Only the creditors registered up to the active competência.
        TFrmSelecionarFornec pick(banco_, this, ctx().CompetenciaAtual);
        pick.exibir();
    }
    const QString fornecedor = ctx().FornecedorSelecionado;
    if (fornecedor.isEmpty())
        return;
    const QString nome = nomeDoFornecedor(banco_, fornecedor);
    TFrmInfomarValor valor(banco_, lic_, nome, ModoCadastro::Incluir, {}, this);
    // A dialog left without "OK" saves nothing.
    if (valor.exibir() == QDialog::Accepted)
        incluirParticipante(banco_, lic_, fornecedor, valor.contrato());
    listar();
}

// The supplier code and contract number of the current row are taken before the dialog opens and
// identify the contract to change. The number is passed apart from the edited contract, so the row
// to update is still known when the dialog returns a different number.
void TFrmCadParticipanteLicitacao::alterar()
{
    if (lista_.isEmpty())
        return;
    const QString fornecedor = lista_.value(QStringLiteral("CPFCNPJ")).asString();
    const QString numero = lista_.value(QStringLiteral("NUMERO")).asString();
    // The dialog starts from the contract as the database holds it now, not from the grid's
    // columns. When it can't be read, nothing opens.
    const auto contrato = lerContrato(banco_, lic_, fornecedor, numero);
    if (!contrato)
        return;
    TFrmInfomarValor valor(banco_, lic_, lista_.value(QStringLiteral("NOME")).asString(), ModoCadastro::Alterar,
                           *contrato, this);
    if (valor.exibir() == QDialog::Accepted)
        alterarParticipante(banco_, lic_, fornecedor, numero, valor.contrato());
    listar();
}

void TFrmCadParticipanteLicitacao::excluir()
{
    if (lista_.isEmpty())
        return;
    // A participant may have several contracts, one row each, so the supplier code alone would not
    // tell which one to delete; the contract number completes the key.
    excluirParticipante(banco_, lic_, lista_.value(QStringLiteral("CPFCNPJ")).asString(),
                        lista_.value(QStringLiteral("NUMERO")).asString());
    listar();
}

void TFrmCadParticipanteLicitacao::aditivos()
{
    // The empty test comes first so that no code is read from a list without rows. Permission and
    // the window both go by supplier, not by contract number, so two rows of the same participant
    // open the same amendments.
    if (lista_.isEmpty() || !aditivosPermitidos(banco_, lic_, lista_.value(QStringLiteral("CPFCNPJ")).asString()))
        return;
    TFrmCadAditivoLicitacao f(banco_, lic_, lista_.value(QStringLiteral("CPFCNPJ")).asString(),
                              lista_.value(QStringLiteral("NOME")).asString(), this);
    f.exibir();
}

TFrmCadAditivoLicitacao::TFrmCadAditivoLicitacao(db::Database& banco, const LicitacaoSelecionada& lic,
                                                 const QString& fornecedor, const QString& nome, QWidget* parent)
    : JanelaModal(parent),
      banco_(banco),
      lic_(lic),
      fornecedor_(fornecedor),
      lista_(QStringLiteral("cdsAditivos"), &banco, kSqlAditivosParticipante)
{
    setObjectName(QStringLiteral("TFrmCadAditivoLicitacao"));
    setWindowTitle(QStringLiteral("Aditivos da Licitação"));
    lista_.setReadOnly(true);
    parametros(lista_, lic_);
    lista_.setParam(QStringLiteral("fornecedor"), fornecedor_);
    // Also performs the first open, so it has to follow the binding of all four parameters.
    recarregar();
    auto* layout = new QVBoxLayout(this);
    auto* cab = cabecalho(lic_, this);
    cab->addRow(QStringLiteral("Participante"), new QLabel(nome, this));
    layout->addLayout(cab);
    auto* grupo = new QGroupBox(QStringLiteral("Aditivos Cadastrados"), this);
    auto* vg = new QVBoxLayout(grupo);
    grade_ = new GradeDataset(lista_, grupo);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    vg->addWidget(grade_);
    layout->addWidget(grupo);
    auto* bl = new QHBoxLayout;
    auto* incluir = botaoParticipante(QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"), this);
    auto* alterar = botaoParticipante(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"), this);
    auto* excluir = botaoParticipante(QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), this);
    auto* sair = botaoParticipante(QStringLiteral("&Sair"), QStringLiteral("btnSair"), this);
    // The order matters: encerrarEdicao picks the button to focus by position, 0 for "&Incluir"
    // and 1 for "&Alterar".
    botoesLista_ = {incluir, alterar, excluir, sair};
    for (QPushButton* b : botoesLista_)
        bl->addWidget(b);
    layout->addLayout(bl);
    dados_ = new QGroupBox(QStringLiteral("Dados"), this);
    auto* form = new QFormLayout(dados_);
    numero_ = new QLineEdit(dados_);
    numero_->setObjectName(QStringLiteral("edNumeroAditivo"));
    numero_->setMaxLength(8);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), dados_);
    data_->setObjectName(QStringLiteral("edDataAditivo"));
    valor_ = new EditDinheiro(dados_);
    valor_->setObjectName(QStringLiteral("edValorAditivo"));
    form->addRow(QStringLiteral("Número do Aditivo"), numero_);
    form->addRow(QStringLiteral("Data Vigência Aditivo"), data_);
    form->addRow(QStringLiteral("Valor do Aditivo"), valor_);
    auto* gravar = botaoParticipante(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"), dados_);
    auto* cancelar = botaoParticipante(QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"), dados_);
    auto* bd = new QHBoxLayout;
    bd->addWidget(gravar);
    bd->addWidget(cancelar);
    form->addRow(bd);
    layout->addWidget(dados_);
    // The window starts in the list state; only editar enables this panel.
    dados_->setEnabled(false);
    connect(incluir, &QPushButton::clicked, this, [this] { editar(ModoCadastro::Incluir); });
    connect(alterar, &QPushButton::clicked, this, [this] { editar(ModoCadastro::Alterar); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        if (lista_.isEmpty())
            return;
        excluirAditivo(banco_, lic_, fornecedor_, lista_.value(QStringLiteral("NUMERO")).asString());
        recarregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(gravar, &QPushButton::clicked, this, &TFrmCadAditivoLicitacao::gravar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmCadAditivoLicitacao::encerrarEdicao);
}

// Enters the edit state. Alterar needs a current row and fills the inputs from it; Incluir works
// on an empty list too and starts with blank inputs and a zero value.
void TFrmCadAditivoLicitacao::editar(ModoCadastro modo)
{
    if (modo == ModoCadastro::Alterar && lista_.isEmpty())
        return;
    modo_ = modo;
    // Keeps the number under which the amendment is stored, since the user may type another one
    // over it. It stays empty for a new amendment.
    numeroAnterior_ = modo == ModoCadastro::Alterar ? lista_.value(QStringLiteral("NUMERO")).asString() : QString();
    numero_->setText(numeroAnterior_);
    const QDate data = modo == ModoCadastro::Alterar ? lista_.value(QStringLiteral("DATA")).asDate() : QDate();
    data_->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    valor_->definirValor(modo == ModoCadastro::Alterar ? lista_.value(QStringLiteral("VALOR")).asCurrency()
                                                       : Currency());
    // With the grid locked, the current row can't change under the edit. The list buttons, "&Sair"
    // among them, stay off until encerrarEdicao turns them on again.
    grade_->setEnabled(false);
    for (QPushButton* b : botoesLista_)
        b->setEnabled(false);
    dados_->setEnabled(true);
    // Has to follow the enabling of the panel, because Qt gives no focus to a disabled widget.
    numero_->setFocus();
}

void TFrmCadAditivoLicitacao::gravar()
{
    // Text that is no complete, real date becomes an invalid QDate and is passed on as such:
    // "05/03/2024" gives 5 March 2024, while "31/02/2024" gives an invalid date.
    const AditivoLicitacao a{numero_->text(), QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy")),
                             valor_->valorConferido()};
    // On a refusal the edit state stays, with the typed values still in the inputs, so the user
    // can correct them or cancel.
    if (!gravarAditivo(banco_, lic_, fornecedor_, a, modo_, numeroAnterior_))
        return;
    recarregar();
    encerrarEdicao();
}

void TFrmCadAditivoLicitacao::recarregar()
{
    lista_.refresh();
    rotularAditivos(lista_);
}

// Shared ending of a successful "&Gravar" and of "&Cancelar". The inputs keep their old text,
// which is harmless because editar overwrites all three before enabling them again.
void TFrmCadAditivoLicitacao::encerrarEdicao()
{
    dados_->setEnabled(false);
    grade_->setEnabled(true);
    for (QPushButton* b : botoesLista_)
        b->setEnabled(true);
    // Focus returns to the button that began the edit, which works only once the loop above has
    // enabled it. After an Alterar, modo_ selects index 1.
    botoesLista_[modo_ == ModoCadastro::Incluir ? 0 : 1]->setFocus();
}

} // namespace tavrin
