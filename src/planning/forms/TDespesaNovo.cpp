#include "planning/forms/TDespesaNovo.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "planning/ListasPlanejamento.h"
#include "planning/ProjecaoPPA.h"
#include "planning/ReceitasPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/forms/QuadroAnosPPA.h"
#include "registries/TDMCadastro.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TDespesaNovo::TDespesaNovo(QWidget* parent)
    : JanelaPlanejamento(
          QStringLiteral("TDespesaNovo"), QStringLiteral("Cadastro das Despesas para o PPA"),
          [](TdmCadastroPPA_LOA& dm) -> db::Dataset& { return dm.cdsDESPESA; }, parent),
      cadastro_(TDMCadastro::criar())
{
    paginas_->setTabText(0, QStringLiteral("Despesa"));
    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), lista_);
    auto* lc = new QHBoxLayout(consulta);
    porAcao_ = new EditCodigo(4, consulta);
    porAcao_->setObjectName(QStringLiteral("EditPorAcao"));
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    lc->addWidget(new QLabel(QStringLiteral("Por Ação"), consulta));
    lc->addWidget(porAcao_);
    lc->addWidget(buscar);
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
    auto* incluir = botao(botoesLista_, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* alterar = botao(botoesLista_, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* excluir = botao(botoesLista_, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    auto* sair = botao(botoesLista_, QStringLiteral("&Sair"), QStringLiteral("btnSair"));

    auto* form = new QFormLayout;
    controle_ = new EditCodigo(6, manutencao_);
    controle_->setObjectName(QStringLiteral("EditControle"));
    form->addRow(QStringLiteral("Controle*"), controle_);
    // Each code beside the list of its registry, which names it.
    const struct {
        const char* rotulo;
        const char* nome;
        int tamanho;
        const char* lista; // the DMCadastro list naming the code
    } campos[] = {{"Orgão*", "EditOrgao", 5, "cdsTBOrgao"},
                  {"Função*", "EditFuncao", 2, "cdsTBFuncao"},
                  {"Sub Função*", "EditSubFuncao", 3, "cdsTBSubFuncao"},
                  {"Programa*", "EditPrograma", 4, "cdsTBPrograma"},
                  {"Ação*", "EditAcao", 4, "cdsTBAcao"}};
    for (int i = 0; i < 5; ++i) {
        classe_[i] = new EditCodigo(campos[i].tamanho, manutencao_);
        classe_[i]->setObjectName(QString::fromLatin1(campos[i].nome));
        db::Dataset& lista = (*cadastro_)[QString::fromLatin1(campos[i].lista)];
        if (!lista.active()) {
            lista.open();
            abertas_.push_back(&lista);
        }
        nomes_[i] = new ComboLookup(manutencao_);
        nomes_[i]->setObjectName(
            QString::fromLatin1(campos[i].nome).replace(QStringLiteral("Edit"), QStringLiteral("Lookup")));
        nomes_[i]->configurar(lista, QStringLiteral("CODIGO"), QStringLiteral("DESCR"), true);
        auto* linha = new QHBoxLayout;
        linha->addWidget(classe_[i]);
        linha->addWidget(nomes_[i], 1);
        form->addRow(QString::fromUtf8(campos[i].rotulo), linha);
        QLineEdit* codigo = classe_[i];
        ComboLookup* nome = nomes_[i];
        connect(codigo, &QLineEdit::textChanged, nome, [nome](const QString& t) { nome->definirChave(t); });
        connect(nome, &ComboLookup::chaveAlterada, codigo,
                [codigo, nome] { codigo->setText(nome->chave().asString().trimmed()); });
        // Tab goes from code to code: a list reached by Tab takes the next
        // keys as a search and would silently change the code just typed
        // ("04" becoming "01 - Legislativa"). The list is chosen with the mouse.
        nome->setFocusPolicy(Qt::ClickFocus);
        if (i > 0)
            setTabOrder(classe_[i - 1], classe_[i]);
    }
    auto* funcional = new QLabel(QStringLiteral("Funcional  Programática"), manutencao_);
    funcional->setObjectName(QStringLiteral("lbFuncionalProgramatica"));
    form->addRow(funcional);
    leiAtual_ = new EditDinheiro(manutencao_);
    leiAtual_->setObjectName(QStringLiteral("EditLeiAtual"));
    form->addRow(QStringLiteral("Valor Inicial R$"), leiAtual_);
    layoutManutencao_->addLayout(form);
    anos_ = new QuadroAnosPPA(true, manutencao_);
    layoutManutencao_->addWidget(anos_);
    layoutManutencao_->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    layoutManutencao_->addLayout(botoesManutencao_);
    auto* gravar = botao(botoesManutencao_, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    auto* sairManut = botao(botoesManutencao_, QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"));

    db::Dataset& lista = dm_->cdsDESPESA;
    connect(buscar, &QPushButton::clicked, this, [this, &lista] {
        if (porAcao_->text().size() != 4)
            return;
        if (!lista.locate(QStringLiteral("ACAO"), {porAcao_->text()}))
            ui().message(kCaptionSistema, QStringLiteral("Código da Ação não cadastrado no Sistema!"),
                         MsgIcon::Question);
    });
    connect(aplicar, &QPushButton::clicked, this, [this, &lista] {
        aplicarReajustePPA(
            dm_->database(), TabelaPPA::Despesa,
            {reajustes_[0]->text(), reajustes_[1]->text(), reajustes_[2]->text(), reajustes_[3]->text()});
        abrirListaDespesasPPA(lista);
    });
    connect(incluir, &QPushButton::clicked, this, [this] {
        edicao_ = std::make_unique<EdicaoPPA>(EdicaoPPA::Modo::Inclusao, ValoresPPA{});
        controleOriginal_.clear();
        controle_->setText(proximoControleDespesa(dm_->database()));
        for (QLineEdit* e : classe_)
            e->clear();
        anos_->mostrarMetas(
            {Currency::fromUnits(1), Currency::fromUnits(1), Currency::fromUnits(1), Currency::fromUnits(1)});
        mostrarValores();
        mostrarManutencao();
        classe_[0]->setFocus();
    });
    connect(alterar, &QPushButton::clicked, this, [this, &lista] {
        if (lista.isEmpty())
            return;
        const auto d = lerDespesaPPA(dm_->database(), lista.value(QStringLiteral("CONTROLE")).asString());
        if (!d)
            return;
        edicao_ = std::make_unique<EdicaoPPA>(EdicaoPPA::Modo::Alteracao, d->valores);
        controleOriginal_ = d->controle;
        controle_->setText(d->controle.trimmed());
        const QString codigos[] = {d->orgao, d->funcao, d->subfuncao, d->programa, d->acao};
        for (int i = 0; i < 5; ++i)
            classe_[i]->setText(codigos[i]);
        anos_->mostrarMetas(d->metas);
        mostrarValores();
        mostrarManutencao();
    });
    connect(excluir, &QPushButton::clicked, this, [this, &lista] {
        if (lista.isEmpty())
            return;
        excluirDespesaPPA(dm_->database(), lista.value(QStringLiteral("CONTROLE")).asString());
        abrirListaDespesasPPA(lista);
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairManut, [this] {
        edicao_.reset();
        mostrarLista();
    });
    connect(controle_, &QLineEdit::editingFinished, this,
            [this] { controle_->setText(completarControle(controle_->text())); });
    connect(leiAtual_, &QLineEdit::editingFinished, this, [this] {
        if (!edicao_)
            return;
        lerTela();
        edicao_->sairLeiAtual(false);
        mostrarValores();
    });
    connect(anos_, &QuadroAnosPPA::indiceDeixado, this, [this](int n) {
        if (!edicao_)
            return;
        lerTela();
        edicao_->sairIndice(n);
        mostrarValores();
    });
    abrirListaDespesasPPA(lista);
    mostrarLista();
    // The list's fourteen columns side by side.
    resize(1300, 600);
}

TDespesaNovo::~TDespesaNovo()
{
    // The lookups listen to the lists, which may go with the module first.
    for (ComboLookup* c : nomes_)
        delete c;
    for (db::Dataset* l : abertas_)
        l->close();
}

void TDespesaNovo::lerTela()
{
    ValoresPPA& v = edicao_->valores();
    v.leiAtual = leiAtual_->valorOuZero();
    anos_->ler(v);
}

void TDespesaNovo::mostrarValores()
{
    leiAtual_->definirValor(edicao_->valores().leiAtual);
    anos_->mostrar(edicao_->valores());
}

void TDespesaNovo::gravar()
{
    if (!edicao_)
        return;
    conferirDinheiro(manutencao_);
    lerTela();
    DespesaPPA d{controle_->text(),  classe_[0]->text(), classe_[1]->text(), classe_[2]->text(),
                 classe_[3]->text(), classe_[4]->text(), edicao_->valores()};
    d.metas = anos_->metas();
    const bool inclusao = edicao_->modo() == EdicaoPPA::Modo::Inclusao;
    if (!gravarDespesaPPA(dm_->database(), d, inclusao, controleOriginal_, ctx().CpfOperador)) {
        classe_[0]->setFocus();
        return;
    }
    edicao_.reset();
    abrirListaDespesasPPA(dm_->cdsDESPESA);
    dm_->cdsDESPESA.locate(QStringLiteral("CONTROLE"), {d.controle});
    mostrarLista();
}

} // namespace tavrin
