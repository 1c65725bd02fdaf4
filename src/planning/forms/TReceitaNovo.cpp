#include "planning/forms/TReceitaNovo.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GrupoRadio.h"
#include "planning/ListasPlanejamento.h"
#include "planning/ProjecaoPPA.h"
#include "planning/ReceitasPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/forms/CodigoReceita.h"
#include "planning/forms/QuadroAnosPPA.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A ten-digit code edit wide enough to show every digit.
void mostrarDezDigitos(QLineEdit* e)
{
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (10 + 2) + 12);
}

} // namespace

TReceitaNovo::TReceitaNovo(QWidget* parent)
    : JanelaPlanejamento(
          QStringLiteral("TReceitaNovo"), QStringLiteral("Cadastro das Receitas para o PPA"),
          [](TdmCadastroPPA_LOA& dm) -> db::Dataset& { return dm.cdsConsultaReceita; }, parent),
      versoes_(std::make_unique<VersoesPlanejamento>(ctx().AnoPPA1, true, true))
{
    paginas_->setTabText(0, QStringLiteral("Receitas"));
    auto* consulta = new QGroupBox(QStringLiteral("Consultar"), lista_);
    auto* lc = new QHBoxLayout(consulta);
    porCodigo_ = new EditCodigo(10, consulta);
    porCodigo_->setObjectName(QStringLiteral("EditPorCodigo"));
    mostrarDezDigitos(porCodigo_);
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    buscar->setObjectName(QStringLiteral("btnBuscarCodigo"));
    lc->addWidget(new QLabel(QStringLiteral("Código"), consulta));
    lc->addWidget(porCodigo_);
    lc->addWidget(buscar);
    descricao_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
    descricao_->setMaxLength(50);
    descricao_->setObjectName(QStringLiteral("EditDescricao"));
    lc->addWidget(new QLabel(QStringLiteral("Descrição"), consulta));
    lc->addWidget(descricao_);
    lc->addWidget(new QLabel(QStringLiteral("Índice para Reajuste"), consulta));
    for (int i = 0; i < 4; ++i) {
        reajustes_[i] = new QLineEdit(QStringLiteral("0,00"), consulta);
        reajustes_[i]->setObjectName(QStringLiteral("EditReajuste%1").arg(i + 1));
        lc->addWidget(reajustes_[i]);
        lc->addWidget(new QLabel(QStringLiteral("%"), consulta));
    }
    auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), consulta);
    aplicar->setObjectName(QStringLiteral("btnAplicar"));
    lc->addWidget(aplicar);
    layoutLista_->insertWidget(0, consulta);
    adicionarNavegador(1);
    auto* incluir = botao(botoesLista_, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* alterar = botao(botoesLista_, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* excluir = botao(botoesLista_, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    auto* sair = botao(botoesLista_, QStringLiteral("&Sair"), QStringLiteral("btnSair"));

    auto* form = new QFormLayout;
    codigo_ = new EditCodigo(10, manutencao_);
    codigo_->setObjectName(QStringLiteral("EditCodigo"));
    mostrarDezDigitos(codigo_);
    codigoReceita_ = new CodigoReceita(codigo_, dm_->database(), ctx().VersaoReceita, false, manutencao_);
    form->addRow(QStringLiteral("Código*"), codigoReceita_->linha());
    leiAtual_ = new EditDinheiro(manutencao_);
    leiAtual_->setObjectName(QStringLiteral("EditLeiAtual"));
    form->addRow(QStringLiteral("Valor Inicial R$"), leiAtual_);
    layoutManutencao_->addLayout(form);
    tipo_ = new GrupoRadio(QStringLiteral("Tipo de Lançamento da Receita"), rotulosTiposLancamento(), manutencao_);
    tipo_->setObjectName(QStringLiteral("RadioTipoLanc"));
    layoutManutencao_->addWidget(tipo_);
    anos_ = new QuadroAnosPPA(false, manutencao_);
    layoutManutencao_->addWidget(anos_);
    layoutManutencao_->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    layoutManutencao_->addLayout(botoesManutencao_);
    auto* gravar = botao(botoesManutencao_, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    auto* sairManut = botao(botoesManutencao_, QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"));

    connect(buscar, &QPushButton::clicked, this, [this] { localizarCodigo(*listaDados_, porCodigo_->text()); });
    connect(descricao_, &QLineEdit::textChanged, this, [this] { recarregar(); });
    connect(aplicar, &QPushButton::clicked, this, [this] {
        aplicarReajustePPA(
            dm_->database(), TabelaPPA::Receita,
            {reajustes_[0]->text(), reajustes_[1]->text(), reajustes_[2]->text(), reajustes_[3]->text()});
        recarregar();
    });
    connect(incluir, &QPushButton::clicked, this, [this] { this->incluir(); });
    connect(alterar, &QPushButton::clicked, this, [this] { this->alterar(); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        const db::Dataset& l = dm_->cdsConsultaReceita;
        if (l.isEmpty())
            return;
        excluirReceitaPPA(dm_->database(), l.value(QStringLiteral("CODIGO")).asString(),
                          l.value(QStringLiteral("TIPO_LANC")).asInt());
        recarregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairManut, [this] {
        // The list comes back on the row that was being edited.
        const QString codigo = codigo_->text().trimmed();
        const int tipo = tipoLancamentoDaOpcao(tipo_->indice());
        edicao_.reset();
        mostrarLista();
        recarregar();
        dm_->cdsConsultaReceita.locate(QStringLiteral("CODIGO;TIPO_LANC"), {codigo, tipo});
    });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (edicao_ && edicao_->modo() == EdicaoPPA::Modo::Inclusao)
            tipo_->definirIndice(opcaoDoTipoLancamento(tipoLancPadrao(codigo_->text())));
    });
    connect(tipo_, &GrupoRadio::indiceAlterado, this, [this](int opcao) {
        const int t = conferirTipoLanc(codigo_->text(), tipoLancamentoDaOpcao(opcao));
        if (opcaoDoTipoLancamento(t) != opcao) {
            tipo_->definirIndice(opcaoDoTipoLancamento(t));
            tipo_->botao(opcaoDoTipoLancamento(t))->setFocus();
        }
    });
    connect(leiAtual_, &QLineEdit::editingFinished, this, [this] {
        if (!edicao_)
            return;
        lerTela();
        if (!conferirValorInicial(edicao_->valores().leiAtual)) {
            leiAtual_->setFocus();
            return;
        }
        edicao_->sairLeiAtual();
        mostrarValores();
    });
    connect(anos_, &QuadroAnosPPA::indiceDeixado, this, [this](int n) {
        if (!edicao_)
            return;
        lerTela();
        edicao_->sairIndice(n);
        mostrarValores();
    });
    recarregar();
    mostrarLista();
}

TReceitaNovo::~TReceitaNovo() = default;

void TReceitaNovo::recarregar()
{
    abrirListaReceitasPPA(dm_->cdsConsultaReceita, ctx().VersaoReceita, descricao_->text());
}

void TReceitaNovo::lerTela()
{
    ValoresPPA& v = edicao_->valores();
    v.leiAtual = leiAtual_->valorOuZero();
    anos_->ler(v);
}

void TReceitaNovo::mostrarValores()
{
    leiAtual_->definirValor(edicao_->valores().leiAtual);
    anos_->mostrar(edicao_->valores());
}

void TReceitaNovo::incluir()
{
    edicao_ = std::make_unique<EdicaoPPA>(EdicaoPPA::Modo::Inclusao, ValoresPPA{});
    codigo_->clear();
    codigo_->setEnabled(true);
    codigoReceita_->setEnabled(true);
    tipo_->setEnabled(true);
    tipo_->definirIndice(0);
    mostrarValores();
    mostrarManutencao();
    codigo_->setFocus();
}

void TReceitaNovo::alterar()
{
    const db::Dataset& l = dm_->cdsConsultaReceita;
    if (l.isEmpty())
        return;
    const auto r = lerReceitaPPA(dm_->database(), l.value(QStringLiteral("CODIGO")).asString(),
                                 l.value(QStringLiteral("TIPO_LANC")).asInt());
    if (!r)
        return;
    edicao_ = std::make_unique<EdicaoPPA>(EdicaoPPA::Modo::Alteracao, r->valores);
    codigo_->setText(r->codigo.trimmed());
    tipo_->definirIndice(opcaoDoTipoLancamento(r->tipoLanc));
    codigo_->setEnabled(false);
    codigoReceita_->setEnabled(false);
    tipo_->setEnabled(false);
    mostrarValores();
    mostrarManutencao();
    leiAtual_->setFocus();
}

void TReceitaNovo::gravar()
{
    if (!edicao_)
        return;
    conferirDinheiro(manutencao_);
    lerTela();
    const ReceitaPPA r{codigo_->text().trimmed(), tipoLancamentoDaOpcao(tipo_->indice()), edicao_->valores()};
    if (!gravarReceitaPPA(dm_->database(), r, edicao_->modo() == EdicaoPPA::Modo::Inclusao, ctx().VersaoReceita,
                          ctx().CpfOperador))
        return;
    edicao_.reset();
    mostrarLista();
    recarregar();
    dm_->cdsConsultaReceita.locate(QStringLiteral("CODIGO;TIPO_LANC"), {r.codigo, r.tipoLanc});
}

} // namespace tavrin
