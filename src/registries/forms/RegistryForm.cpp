#include "registries/forms/RegistryForm.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/Vinculador.h"
#include "registries/Registros.h"
#include "registries/forms/JanelasRegistros.h"
#include "registries/forms/TFrmInfomarFonteReceita.h"
#include "registries/forms/TFrmJurosDivida.h"
#include "shell/Faixa.h"
#include "shell/forms/TFrmContabilPCASP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

bool abrirRegistro(const QString& classe, QWidget* dono)
{
    auto def = registroDaClasse(classe);
    if (!def)
        return false;
    RegistryForm janela(std::move(*def), dono);
    janela.exibir();
    return true;
}

std::optional<db::Value> escolherRegistro(const QString& classe, QWidget* dono)
{
    auto def = registroDaClasse(classe);
    if (!def)
        return std::nullopt;
    RegistryForm janela(std::move(*def), dono);
    janela.permitirEscolha();
    janela.exibir();
    return janela.escolhido();
}

RegistryForm::RegistryForm(RegistryDef def, QWidget* parent)
    : JanelaModal(parent), registro_(std::make_unique<Registry>(std::move(def)))
{
    const RegistryDef& d = registro_->def();
    setObjectName(d.classe);
    setWindowTitle(d.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    registro_->abrir();
    aberto_ = true;
    registro_->aoMudar = [this] { sincronizar(); };
    registro_->abrirJanela = [this](const QString& classe) { abrirJanela(classe); };

    auto* layout = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    abas_->addTab(montarLista(), d.abaLista);
    abas_->addTab(montarManutencao(), d.abaManutencao);
    layout->addWidget(abas_);
    ouvinte_ = registro_->dados().subscribe([this](db::Dataset::Event) {
        for (const auto& f : atualizacoes_)
            f();
    });
    sincronizar();
    resize(760, 520);
}

RegistryForm::~RegistryForm()
{
    ouvinte_.reset();
    if (aberto_)
        registro_->fechar();
}

QPushButton* RegistryForm::botao(const QString& nome) const
{
    return findChild<QPushButton*>(nome);
}

QPushButton* RegistryForm::criarBotao(const BotaoRegistro& b, QWidget* dono)
{
    auto* botao = new QPushButton(b.texto, dono);
    botao->setObjectName(b.nome);
    const auto acao = b.acao;
    connect(botao, &QPushButton::clicked, this, [this, acao] {
        acao(*registro_);
        sincronizar();
    });
    return botao;
}

QWidget* RegistryForm::montarLista()
{
    const RegistryDef& d = registro_->def();
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsLista"));
    auto* layout = new QVBoxLayout(aba);
    auto* topo = new QHBoxLayout;
    layout->addLayout(topo);

    auto* operacoes = new QGroupBox(QStringLiteral(" Operações "), aba);
    auto* lo = new QHBoxLayout(operacoes);
    const std::vector<BotaoRegistro> padrao = {
        {QStringLiteral("btnIncluir"), QStringLiteral("&Incluir"), true, [](Registry& r) { r.incluir(); }},
        {QStringLiteral("btnAlterar"), QStringLiteral("&Alterar"), true, [](Registry& r) { r.alterar(); }},
        {QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), true, [](Registry& r) { r.excluir(); }},
    };
    for (const BotaoRegistro& b : padrao) {
        QPushButton* botao = criarBotao(b, operacoes);
        botao->setEnabled(!d.somenteLista);
        lo->addWidget(botao);
    }
    auto* sair = new QPushButton(QStringLiteral("&Sair"), operacoes);
    sair->setObjectName(QStringLiteral("btnSair"));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    lo->addWidget(sair);
    for (const BotaoRegistro& b : d.botoes)
        if (b.naLista)
            lo->addWidget(criarBotao(b, operacoes));
    topo->addWidget(operacoes);

    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), aba);
    auto* lc = new QFormLayout(consulta);
    for (const BuscaRegistro& b : d.buscas) {
        auto* linha = new QHBoxLayout;
        QLineEdit* caixa = b.digitos ? new EditCodigo(b.tamanho, consulta) : new QLineEdit(consulta);
        caixa->setObjectName(b.nome);
        caixa->setMaxLength(b.tamanho);
        caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (b.tamanho + 2) + 12);
        const QString nome = b.nome;
        const bool aoDigitar = b.aoDigitar;
        connect(caixa, &QLineEdit::textChanged, this, [this, nome, aoDigitar](const QString& t) {
            registro_->definirTextoBusca(nome, t);
            if (aoDigitar)
                registro_->buscar(nome);
        });
        connect(caixa, &QLineEdit::returnPressed, this, [this, nome] { registro_->buscar(nome); });
        linha->addWidget(caixa);
        if (!b.aoDigitar) {
            auto* procurar = new QPushButton(b.botao, consulta);
            procurar->setObjectName(b.nome + QStringLiteral("Botao"));
            if (b.botao.isEmpty())
                procurar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            connect(procurar, &QPushButton::clicked, this, [this, nome] { registro_->buscar(nome); });
            linha->addWidget(procurar);
        }
        linha->addStretch();
        lc->addRow(b.rotulo, linha);
    }
    // An empty caption: the registry has no code search.
    if (!d.rotuloBuscaCodigo.isEmpty()) {
        auto* linhaCodigo = new QHBoxLayout;
        const int largura = d.larguraCodigo > 0 ? d.larguraCodigo : 10;
        // A code kept in capitals is looked for as typed in capitals.
        const bool maiuscula = std::any_of(d.campos.begin(), d.campos.end(), [&d](const CampoRegistro& c) {
            return c.nome == d.codigo && c.entrada == Entrada::Maiuscula;
        });
        if (d.codigoDigitos)
            buscaCodigo_ = new EditCodigo(largura, consulta);
        else if (maiuscula)
            buscaCodigo_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
        else
            buscaCodigo_ = new QLineEdit(consulta);
        buscaCodigo_->setObjectName(QStringLiteral("edBuscaCodigo"));
        buscaCodigo_->setMaxLength(largura);
        buscaCodigo_->setFixedWidth(buscaCodigo_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (largura + 2) +
                                    12);
        linhaCodigo->addWidget(buscaCodigo_);
        if (d.sqlBuscaCodigo.isEmpty()) {
            auto* procurar = new QToolButton(consulta);
            procurar->setObjectName(QStringLiteral("btnBuscaCodigo"));
            procurar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            connect(procurar, &QToolButton::clicked, this, [this] { registro_->buscarCodigo(buscaCodigo_->text()); });
            linhaCodigo->addWidget(procurar);
        } else {
            connect(buscaCodigo_, &QLineEdit::textEdited, this,
                    [this](const QString& t) { registro_->buscarCodigo(t); });
        }
        linhaCodigo->addStretch();
        lc->addRow(d.rotuloBuscaCodigo, linhaCodigo);
    }
    if (!d.sqlBusca.isEmpty()) {
        // The expense-service search keeps the case typed.
        buscaDescricao_ = new EditTexto(d.classe == QStringLiteral("TFrmServicoDesp") ? EditTexto::Caixa::Livre
                                                                                      : EditTexto::Caixa::Maiuscula,
                                        consulta);
        buscaDescricao_->setObjectName(QStringLiteral("edBuscaDescricao"));
        buscaDescricao_->setMaxLength(50);
        connect(buscaDescricao_, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (buscaDescricao_->isModified())
                registro_->buscarDescricao(t);
        });
        lc->addRow(QStringLiteral("Por Descrição"), buscaDescricao_);
    }
    topo->addWidget(consulta, 1);

    auto* navegador = new QHBoxLayout;
    const struct {
        const char* nome;
        const char* dica;
        QStyle::StandardPixmap icone;
        void (db::Dataset::*mover)();
    } passos[] = {
        {"btnPrimeiro", "Primeiro", QStyle::SP_MediaSkipBackward, &db::Dataset::first},
        {"btnAnterior", "Anterior", QStyle::SP_MediaSeekBackward, &db::Dataset::prior},
        {"btnProximo", "Proximo", QStyle::SP_MediaSeekForward, &db::Dataset::next},
        {"btnUltimo", "Ultimo", QStyle::SP_MediaSkipForward, &db::Dataset::last},
    };
    for (const auto& p : passos) {
        auto* b = new QToolButton(aba);
        b->setObjectName(QString::fromLatin1(p.nome));
        b->setToolTip(QString::fromLatin1(p.dica));
        b->setIcon(style()->standardIcon(p.icone));
        const auto mover = p.mover;
        connect(b, &QToolButton::clicked, this, [this, mover] {
            if (registro_->dados().active())
                (registro_->dados().*mover)();
        });
        navegador->addWidget(b);
    }
    navegador->addStretch();
    layout->addLayout(navegador);

    grade_ = new GradeDataset(registro_->dados(), aba);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(grade_, 1);
    return aba;
}

QWidget* RegistryForm::criarEntrada(const CampoRegistro& c)
{
    QWidget* w = nullptr;
    switch (c.entrada) {
    case Entrada::Texto:
    case Entrada::Maiuscula: {
        // What is typed past the field's length stays, and is named (EditTexto).
        auto* e =
            new EditTexto(c.entrada == Entrada::Maiuscula ? EditTexto::Caixa::Maiuscula : EditTexto::Caixa::Livre);
        if (!(c.semQuebra || c.entrada == Entrada::Maiuscula || registro_->def().semQuebra))
            e->manterBarra();
        e->definirLimite(c.tamanho); // 0: the column's, which the binder gives
        // The code's length, short or long, is named by the save, with what it takes.
        if (c.nome == registro_->def().codigo && registro_->def().larguraCodigo > 0)
            e->soMarcarAoSair();
        // A short code (a law's "nnnnAAAA") shows every character it takes.
        if (c.tamanho > 0 && c.tamanho <= 20)
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (c.tamanho + 2) + 12);
        vinculo_->ligar(e, c.nome);
        w = e;
        break;
    }
    case Entrada::Digitos: {
        auto* e = new EditCodigo(c.tamanho > 0 ? c.tamanho : 32767);
        vinculo_->ligar(e, c.nome, c.zeros);
        w = e;
        break;
    }
    case Entrada::Mascara: {
        auto* e = new EditMascara(c.mascara);
        vinculo_->ligar(e, c.nome);
        w = e;
        break;
    }
    case Entrada::Dinheiro: {
        auto* e = new EditDinheiro;
        vinculo_->ligar(e, c.nome);
        w = e;
        break;
    }
    case Entrada::Memo: {
        auto* e = new QPlainTextEdit;
        e->setTabChangesFocus(true);
        e->installEventFilter(this);
        e->setFixedHeight(e->fontMetrics().height() * 4);
        vinculo_->ligar(e, c.nome);
        w = e;
        break;
    }
    case Entrada::Data: {
        // Typed as dd/MM/yyyy; the column takes the date once it is whole. A
        // text that is no date holds none, and stays for the operator to
        // mend while the record is edited (EditData names it).
        auto* e = new EditData;
        const QString nome = c.nome;
        connect(e, &QLineEdit::textEdited, this, [this, e, nome] {
            const QDate data = e->data();
            registro_->definir(nome, data.isValid() ? db::Value(data) : db::Value());
        });
        atualizacoes_ << [this, e, nome] {
            const db::Value v = registro_->valor(nome);
            const bool editando = registro_->modo() != Registry::Modo::Lista;
            if (e->hasFocus() || (editando && !e->legivel() && v.isNull()))
                return;
            e->definirData(v.asDate());
        };
        w = e;
        break;
    }
    case Entrada::Radio: {
        auto* g = new GrupoRadio(QString(), c.textos);
        vinculo_->ligar(g, c.nome, c.valores);
        if (registro_->def().aoSair.count(c.nome))
            connect(g, &GrupoRadio::indiceAlterado, this, [this, nome = c.nome] { registro_->sairCampo(nome); });
        w = g;
        break;
    }
    case Entrada::Lista: {
        auto* combo = new QComboBox;
        combo->addItems(c.textos);
        const QString nome = c.nome;
        const QStringList valores = c.valores;
        connect(combo, &QComboBox::activated, this,
                [this, nome, valores](int i) { registro_->definir(nome, valores.value(i)); });
        atualizacoes_ << [this, combo, nome, valores] {
            QSignalBlocker b(combo);
            combo->setCurrentIndex(int(valores.indexOf(registro_->texto(nome))));
        };
        w = combo;
        break;
    }
    case Entrada::Lookup: {
        auto* combo = new ComboLookup;
        db::Dataset& lista = registro_->lista(c.lookupDataset);
        if (!lista.active())
            lista.open();
        combo->configurar(lista, c.lookupChave, c.lookupTexto, c.lookupComCodigo);
        vinculo_->ligar(combo, c.nome);
        if (!c.janelaF1.isEmpty()) {
            combo->installEventFilter(this);
            janelasF1_[combo] = {c.nome, c.janelaF1};
        }
        w = combo;
        break;
    }
    case Entrada::Marca: {
        auto* caixa = new QCheckBox(c.rotulo);
        vinculo_->ligar(caixa, c.nome, c.valores.value(0), c.valores.value(1));
        w = caixa;
        break;
    }
    case Entrada::Opcao: {
        auto* caixa = new QCheckBox(c.rotulo);
        connect(caixa, &QCheckBox::toggled, this, [this, nome = c.nome](bool on) { registro_->marcar(nome, on); });
        atualizacoes_ << [this, caixa, nome = c.nome] {
            QSignalBlocker b(caixa);
            caixa->setChecked(registro_->marcado(nome));
        };
        w = caixa;
        break;
    }
    case Entrada::Leitura: {
        auto* l = new QLabel;
        leituras_[c.nome] = l;
        w = l;
        break;
    }
    }
    w->setObjectName(QStringLiteral("ed") + c.nome);
    if (c.obrigatorio)
        w->setProperty(kPropriedadeObrigatorio, true);
    if (registro_->def().aoSair.count(c.nome) && c.entrada != Entrada::Radio && c.entrada != Entrada::Opcao)
        w->installEventFilter(this);
    entradas_[c.nome] = w;
    todasEntradas_.append({c.nome, w});
    return w;
}

QWidget* RegistryForm::montarManutencao()
{
    const RegistryDef& d = registro_->def();
    auto* aba = new QWidget;
    aba->setObjectName(QStringLiteral("tsManutencao"));
    auto* layout = new QVBoxLayout(aba);
    vinculo_ = new Vinculador(registro_->dados(), this);
    // The fields (and the child grids) scroll; "&Gravar" and "&Sair" stay in view.
    auto* corpo = new QWidget;
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* campos = new QWidget(corpo);
    campos->setObjectName(QStringLiteral("pnCampos"));
    auto* form = new GradeCampos(campos);
    // Neighbouring fields of one box share it, under its title.
    QGroupBox* caixa = nullptr;
    GradeCampos* naCaixa = nullptr;
    for (const CampoRegistro& c : d.campos) {
        if (c.grupo.isEmpty()) {
            caixa = nullptr;
        } else if (!caixa || caixa->title() != c.grupo) {
            caixa = new QGroupBox(c.grupo, campos);
            naCaixa = new GradeCampos(caixa);
            form->adicionarLinha(caixa);
        }
        GradeCampos* alvo = caixa ? naCaixa : form;
        // A second input of the same column (an edit beside its drop-down)
        // binds alone, under the first; a check box carries its own caption.
        const bool semRotulo = entradas_.contains(c.nome) || c.entrada == Entrada::Marca || c.entrada == Entrada::Opcao;
        QWidget* w = criarEntrada(c);
        if (!c.nota.isEmpty()) {
            // The note beside its input, on the same row.
            auto* linha = new QHBoxLayout;
            linha->addWidget(w);
            auto* nota = new QLabel(c.nota, campos);
            nota->setObjectName(QStringLiteral("lblNota") + c.nome);
            linha->addWidget(nota);
            if (QLabel* r = alvo->adicionar(semRotulo ? QString() : c.rotulo, linha); r && !semRotulo)
                legendas_[c.nome] = r;
            continue;
        }
        if (QLabel* r = alvo->adicionar(semRotulo ? QString() : c.rotulo, w); r && !semRotulo)
            legendas_[c.nome] = r;
    }
    for (const BotaoRegistro& b : d.botoes)
        if (!b.naLista)
            form->adicionar(QString(), criarBotao(b, corpo));
    lc->addWidget(campos);
    for (const GradeFilha& f : d.filhas) {
        auto* grupo = new QGroupBox(rotuloMarcaObrigatorio(f.titulo) ? rotuloObrigatorio(f.titulo) : f.titulo, corpo);
        auto* lg = new QHBoxLayout(grupo);
        auto* grade = new GradeDataset(registro_->lista(f.dataset), grupo);
        grade->setObjectName(QStringLiteral("grd") + f.dataset);
        grade->setMaximumHeight(110);
        lg->addWidget(grade, 1);
        auto* lb = new QVBoxLayout;
        for (const BotaoRegistro& b : f.botoes)
            lb->addWidget(criarBotao(b, grupo));
        lb->addStretch();
        lg->addLayout(lb);
        lc->addWidget(grupo);
    }
    auto* nota = new QLabel(d.notaObrigatoria, corpo);
    nota->setObjectName(QStringLiteral("lblObrigatorio"));
    lc->addWidget(nota);
    lc->addStretch();
    layout->addWidget(new CorpoRolavel(corpo, aba), 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), aba);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    connect(gravar, &QPushButton::clicked, this, [this, aba] {
        vinculo_->conferir();
        conferirCampos(aba);
        if (registro_->gravar())
            alteracoesGravadas();
        sincronizar();
    });
    auto* sair =
        new QPushButton(d.classe == QStringLiteral("TTBReceitaNovo") || d.cancelar ? QStringLiteral("&Cancelar")
                                                                                   : QStringLiteral("&Sair"),
                        aba);
    sair->setObjectName(QStringLiteral("btnSairManutencao"));
    paginaDeManutencao(aba, sair, [this] {
        registro_->sair();
        sincronizar();
    });
    botoes->addWidget(gravar);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    return aba;
}

void RegistryForm::sincronizar()
{
    if (!abas_)
        return;
    const bool lista = registro_->modo() == Registry::Modo::Lista;
    abas_->setTabVisible(0, lista);
    abas_->setTabEnabled(0, lista);
    abas_->setTabVisible(1, !lista);
    abas_->setTabEnabled(1, !lista);
    abas_->setCurrentIndex(lista ? 0 : 1);
    const QString codigo = registro_->def().codigo;
    // Every input of a column, the edit beside its drop-down too.
    for (const auto& [nome, w] : todasEntradas_) {
        bool habilitado = registro_->habilitado(nome);
        if (nome == codigo)
            habilitado = registro_->modo() == Registry::Modo::Inclusao;
        w->setEnabled(habilitado);
    }
    // Only what the registry hid is shown again: other inputs keep what
    // their hooks made of them.
    for (const auto& [nome, w] : todasEntradas_) {
        const bool visivel = registro_->visivel(nome);
        if (visivel && !ocultas_.contains(nome))
            continue;
        w->setVisible(visivel);
        if (QLabel* legenda = legendas_.value(nome))
            legenda->setVisible(visivel);
    }
    ocultas_.clear();
    for (const auto& [nome, w] : todasEntradas_)
        if (!registro_->visivel(nome))
            ocultas_.insert(nome);
    for (const QString& nome : {QStringLiteral("btnIncluirFonte"), QStringLiteral("btnExcluirFonte")})
        if (QPushButton* b = botao(nome))
            b->setEnabled(registro_->habilitado(nome));
    // The registry's own list buttons: shown or hidden, and their caption
    // when the registry gives one.
    for (const BotaoRegistro& b : registro_->def().botoes)
        if (QPushButton* w = b.naLista ? botao(b.nome) : nullptr) {
            w->setVisible(registro_->visivel(b.nome));
            if (const QString texto = registro_->rotulo(b.nome); !texto.isEmpty())
                w->setText(texto);
        }
    for (auto it = leituras_.cbegin(); it != leituras_.cend(); ++it)
        it.value()->setText(registro_->rotulo(it.key()));
    for (const auto& f : atualizacoes_)
        f();
    if (!lista && buscaCodigo_) {
        buscaCodigo_->clear();
        if (buscaDescricao_)
            buscaDescricao_->clear();
    }
    // Taken once: a later refresh (a child grid's button, a check box) leaves
    // the cursor where the operator put it.
    const QString foco = registro_->foco();
    registro_->focar(QString());
    if (QWidget* w = entradas_.value(foco))
        w->setFocus();
    else if (QPushButton* b = botao(foco))
        b->setFocus();
}

void RegistryForm::permitirEscolha()
{
    if (escolha_)
        return;
    escolha_ = true;
    grade_->installEventFilter(this);
    connect(grade_, &QAbstractItemView::doubleClicked, this, &RegistryForm::escolher);
}

void RegistryForm::escolher()
{
    const db::Dataset& lista = registro_->dados();
    if (registro_->modo() != Registry::Modo::Lista || !lista.active() || lista.isEmpty())
        return;
    escolhido_ = registro_->valor(registro_->def().codigo);
    accept();
}

void RegistryForm::abrirJanela(const QString& classe)
{
    if (classe == QStringLiteral("TFrmContabilPCASP")) {
        TFrmContabilPCASP janela(registro_->banco(), this);
        janela.exibir();
    } else if (classe == QStringLiteral("TFrmInfomarFonteReceita")) {
        TFrmInfomarFonteReceita janela(*registro_, this);
        janela.exibir();
    } else if (classe == QStringLiteral("TFrmJurosDivida")) {
        TFrmJurosDivida janela(this);
        janela.exibir();
    } else if (!abrirJanelaRegistro(classe, this)) {
        ui().info(kMsgRotinaIndisponivel);
    }
    sincronizar();
}

bool RegistryForm::eventFilter(QObject* alvo, QEvent* evento)
{
    // F1 in an input with a pick window: the window, then the code it answered.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 &&
        janelasF1_.contains(alvo) && registro_->modo() != Registry::Modo::Lista) {
        const auto [campo, classe] = janelasF1_.value(alvo);
        abrirJanela(classe);
        registro_->escolherNaLista(campo, ctx().CodigosSelecionados);
        sincronizar();
        static_cast<QWidget*>(alvo)->setFocus();
        return true;
    }
    // A pick takes the row on Enter; the key goes no further (the dialog
    // would click its default button, "&Incluir").
    if (escolha_ && alvo == grade_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolher();
            return true;
        }
    }
    // Multi-line texts take no line breaks (nor '|'): Enter moves on, as everywhere in the window.
    if (evento->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(alvo)) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->text() == QStringLiteral("|"))
            return true;
    }
    if (evento->type() == QEvent::FocusOut)
        for (auto it = entradas_.cbegin(); it != entradas_.cend(); ++it)
            if (it.value() == alvo) {
                registro_->sairCampo(it.key());
                break;
            }
    return JanelaModal::eventFilter(alvo, evento);
}

void RegistryForm::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    sincronizar();
}

void RegistryForm::done(int r)
{
    if (aberto_) {
        registro_->fechar();
        aberto_ = false;
    }
    JanelaModal::done(r);
}

} // namespace tavrin
