/*
 * Keeps six yearly amounts per revenue or expense code, one kind for each opening of the window,
 * chosen from the context. The constructor has the rows prepared and then opens the list; editar
 * moves the current row, or zeros, into the six edits, and gravar collects them into a
 * LinhaHistorico and returns to the list on the saved code. kColunas, valores_ and the column
 * array in gravar are matched by position alone, so their order has to stay the same. tipo_
 * decides which of the two code fields is in use.
 */
#include "planning/forms/TReceitaANTLOANovo.h"

#include "core/Contexto.h"
#include "db/Dataset.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditTexto.h"
#include "planning/HistoricoLOA.h"
#include "planning/ListasPlanejamento.h"
#include "planning/ReceitasLOA.h"
#include "planning/TdmCadastroPPA_LOA.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The maintenance lines in screen order and the columns they edit.
const char* const kColunas[] = {"VL_ANO04", "VL_ANO03", "VL_ANO02", "VL_ANO01", "VL_LEI", "VL_PROPOSTA"};

} // namespace

// Only "2" opens the expenses; any other value, a blank one included, opens the revenues. The base
// class is built before these members, so dm_ is ready when the LOA year is read through it. The
// revenue version found in the context is kept for the destructor to put back.
TReceitaANTLOANovo::TReceitaANTLOANovo(QWidget* parent)
    : JanelaPlanejamento(
          QStringLiteral("TReceitaANTLOANovo"), QStringLiteral("Cadastro das Despesas Por Ação Para o PPA"),
          [](TdmCadastroPPA_LOA& dm) -> db::Dataset& { return dm.cdstbReceitaDespesaAnt; }, parent),
      tipo_(ctx().TipoHistoricoLOA == QStringLiteral("2") ? kHistoricoDespesa : kHistoricoReceita),
      anoLoa_(lerPlanoLOA(dm_->database()).anoLoa.toInt()),
      exercicio_(ctx().CompetenciaAtual.mid(2, 4).toInt()),
      versaoReceitaAnterior_(ctx().VersaoReceita)
{
    paginas_->setTabText(0, QStringLiteral("Receitas/Despesas"));

    adicionarNavegador(1);

    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), lista_);
    auto* lc = new QHBoxLayout(consulta);
    porCodigo_ = new EditCodigo(10, consulta);
    porCodigo_->setObjectName(QStringLiteral("EditPorCodigo"));
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    buscar->setObjectName(QStringLiteral("btnBuscarCodigo"));
    porDescricao_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
    porDescricao_->setMaxLength(50);
    porDescricao_->setObjectName(QStringLiteral("EditPorDescricao"));
    lc->addWidget(new QLabel(QStringLiteral("Por Código"), consulta));
    lc->addWidget(porCodigo_);
    lc->addWidget(buscar);
    lc->addWidget(new QLabel(QStringLiteral("Por Descrição"), consulta));
    lc->addWidget(porDescricao_, 1);
    layoutLista_->insertWidget(0, consulta);

    auto* incluir = botao(botoesLista_, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* alterar = botao(botoesLista_, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* excluir = botao(botoesLista_, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    auto* atualizar = botao(botoesLista_, QStringLiteral("Atualizar valores"), QStringLiteral("btnAtualizarValores"));
    auto* sair = botao(botoesLista_, QStringLiteral("&Sair"), QStringLiteral("btnSair"));

    // Maintenance: the code of each kind with its description, then the six years.
    auto* codigos = new QGridLayout;
    codigoReceita_ = new EditCodigo(10, manutencao_);
    codigoReceita_->setObjectName(QStringLiteral("EditCodigoReceita"));
    descricaoReceita_ = new QLabel(manutencao_);
    descricaoReceita_->setObjectName(QStringLiteral("lbDescricaoReceita"));
    codigoDespesa_ = new EditCodigo(10, manutencao_);
    codigoDespesa_->setObjectName(QStringLiteral("EditCodigoDespesa"));
    descricaoDespesa_ = new QLabel(manutencao_);
    descricaoDespesa_->setObjectName(QStringLiteral("lbDescricaoDespesa"));
    codigos->addWidget(new QLabel(QStringLiteral("Código Receita*"), manutencao_), 0, 0);
    codigos->addWidget(codigoReceita_, 0, 1);
    codigos->addWidget(descricaoReceita_, 0, 2);
    codigos->addWidget(new QLabel(QStringLiteral("Código Despesa*"), manutencao_), 1, 0);
    codigos->addWidget(codigoDespesa_, 1, 1);
    codigos->addWidget(descricaoDespesa_, 1, 2);
    codigos->setColumnStretch(2, 1);
    layoutManutencao_->addLayout(codigos);
    auto* periodo = new QGroupBox(QStringLiteral("Périodo"), manutencao_);
    auto* lp = new QGridLayout(periodo);
    lp->addWidget(new QLabel(QStringLiteral("Valores Em R$"), periodo), 0, 2);
    const QStringList anos = legendasAnosHistorico(anoLoa_);
    // Position i ties together a caption, an edit and a column: i = 0 gives the line "01-", the
    // label lbAno1 and the edit EditVL_ANO04. The grid row is i + 1 because row 0 holds the
    // heading.
    for (int i = 0; i < 6; ++i) {
        auto* ano = new QLabel(anos[i], periodo);
        ano->setObjectName(QStringLiteral("lbAno%1").arg(i + 1));
        valores_[i] = new EditDinheiro(periodo);
        valores_[i]->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(kColunas[i]));
        lp->addWidget(new QLabel(QStringLiteral("0%1-").arg(i + 1), periodo), i + 1, 0);
        lp->addWidget(ano, i + 1, 1);
        lp->addWidget(valores_[i], i + 1, 2);
    }
    layoutManutencao_->addWidget(periodo);
    layoutManutencao_->addStretch();
    layoutManutencao_->addLayout(botoesManutencao_);
    auto* gravar = botao(botoesManutencao_, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    auto* sairManut = botao(botoesManutencao_, QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"));

    // The code search is handed the list as it is open, with no reload from here, while each
    // change in the description reopens the list through recarregar.
    connect(buscar, &QPushButton::clicked, this, [this] { localizarCodigo(*listaDados_, porCodigo_->text()); });
    connect(porDescricao_, &QLineEdit::textChanged, this, [this] { recarregar(); });
    // The list is reopened only when the update reports true; otherwise the rows and the current
    // position are left alone.
    connect(atualizar, &QPushButton::clicked, this, [this] {
        if (atualizarValoresHistorico(dm_->database(), tipo_, anoLoa_, exercicio_, ctx().CpfOperador,
                                      QDate::currentDate()))
            recarregar();
    });
    connect(incluir, &QPushButton::clicked, this, [this] { editar(true); });
    connect(alterar, &QPushButton::clicked, this, [this] { editar(false); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        if (listaDados_->isEmpty())
            return;
        // A description search lists both kinds: the row's own kind is deleted.
        if (excluirHistorico(dm_->database(), listaDados_->value(QStringLiteral("TIPO")).asString().toInt(),
                             listaDados_->value(QStringLiteral("CODIGO")).asString()))
            recarregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairManut, [this] { mostrarLista(); });
    // Either code changing refreshes both descriptions. setText and clear count as changes too, so
    // editar needs no call of its own to update the labels.
    for (QLineEdit* e : {codigoReceita_, codigoDespesa_})
        connect(e, &QLineEdit::textChanged, this, [this] { mostrarDescricoes(); });
    // Leaving the proposal moves on to the buttons.
    connect(valores_[5], &QLineEdit::editingFinished, this, [gravar] { gravar->setFocus(); });

    // The first opening of a kind without rows builds them.
    prepararHistorico(dm_->database(), tipo_, anoLoa_, exercicio_, ctx().CpfOperador, QDate::currentDate());
    // Has to follow the preparation above, or rows built on a first opening would not be in the
    // list.
    recarregar();
    mostrarLista();
}

// The revenue version belongs to the shared context, so the value found on opening is restored
// however the window is closed.
TReceitaANTLOANovo::~TReceitaANTLOANovo()
{
    ctx().VersaoReceita = versaoReceitaAnterior_;
}

void TReceitaANTLOANovo::recarregar()
{
    abrirListaHistorico(*listaDados_, tipo_, anoLoa_, porDescricao_->text());
}

// The one place that turns the kind into its code field; editar and gravar both go through it, so
// the other field is never the one read or saved.
QLineEdit* TReceitaANTLOANovo::codigoDoTipo() const
{
    return tipo_ == kHistoricoReceita ? codigoReceita_ : codigoDespesa_;
}

// Each label is looked up under its own kind, whatever tipo_ is. editar clears both codes first,
// so the kind not in use is looked up with a blank code.
void TReceitaANTLOANovo::mostrarDescricoes()
{
    descricaoReceita_->setText(
        descricaoCodigoHistorico(dm_->database(), kHistoricoReceita, codigoReceita_->text(), ctx().VersaoReceita));
    descricaoDespesa_->setText(
        descricaoCodigoHistorico(dm_->database(), kHistoricoDespesa, codigoDespesa_->text(), ctx().VersaoReceita));
}

void TReceitaANTLOANovo::editar(bool inclusao)
{
    const db::Dataset& l = *listaDados_;
    if (!inclusao && l.isEmpty())
        return;
    inclusao_ = inclusao;
    porCodigo_->clear();
    if (inclusao) {
        // Without the blocker, clearing the description would fire textChanged and reopen the list
        // at once. An alteration keeps the description, and with it the dataset on the row whose
        // values are read below.
        QSignalBlocker b(porDescricao_);
        porDescricao_->clear();
    }
    codigoReceita_->clear();
    codigoDespesa_->clear();
    // In an alteration the amounts come from the dataset's current row, so nothing before this
    // point may reload or move it.
    for (int i = 0; i < 6; ++i)
        valores_[i]->definirValor(inclusao ? Currency() : l.value(QString::fromLatin1(kColunas[i])).asCurrency());
    QLineEdit* codigo = codigoDoTipo();
    if (!inclusao)
        codigo->setText(l.value(QStringLiteral("CODIGO")).asString().trimmed());
    // Both codes are locked first, then the one of the current kind is opened if this is an
    // inclusion, so the other kind's code can never be typed.
    codigoReceita_->setEnabled(false);
    codigoDespesa_->setEnabled(false);
    // The key is not changed by an alteration.
    codigo->setEnabled(inclusao);
    mostrarManutencao();
    if (inclusao)
        codigo->setFocus();
    else
        valores_[0]->setFocus();
}

void TReceitaANTLOANovo::gravar()
{
    LinhaHistorico l;
    l.CODIGO = codigoDoTipo()->text();
    // Pointers to the members in the order of kColunas, so that valores_[0] goes to VL_ANO04 and
    // valores_[5] to VL_PROPOSTA. A swap here would save amounts under the wrong year with nothing
    // to signal it.
    Currency* colunas[] = {&l.VL_ANO04, &l.VL_ANO03, &l.VL_ANO02, &l.VL_ANO01, &l.VL_LEI, &l.VL_PROPOSTA};
    for (int i = 0; i < 6; ++i)
        *colunas[i] = valores_[i]->valorConferido();
    // A refused save leaves the maintenance page open with the amounts as typed.
    if (!gravarHistorico(dm_->database(), tipo_, inclusao_, l, ctx().VersaoReceita, ctx().CpfOperador,
                         QDate::currentDate())) {
        codigoDoTipo()->setFocus();
        return;
    }
    mostrarLista();
    recarregar();
    // Reopening the list loses the current row, so the search comes after it. The code is trimmed,
    // as editar does when it shows one. An inclusion has already cleared the description, so an
    // old search does not hide the new row.
    listaDados_->locate(QStringLiteral("CODIGO"), {db::Value(l.CODIGO.trimmed())});
}

} // namespace tavrin
