/*
 * Builds the main window: an application menu and a ribbon on top, a background with the unit,
 * year and logo, and a status bar. Ribbon buttons carry only an action name; executarAcao() passes
 * it to acoes_, which reaches a window through the callbacks set here and the janelas_ registry.
 * What is displayed comes from the shared work context, so the methods that change unit, year,
 * month or group finish with atualizarTela(), or with encerrar() when the program cannot go on.
 */
#include "shell/forms/TFrmPrincipal.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"
#include "shell/Inicio.h"
#include "shell/Paineis.h"
#include "shell/Sessao.h"
#include "shell/UnidadesAno.h"
#include "shell/forms/TFormMudarEntiOUComp.h"
#include "shell/forms/TFrmCad_AutorEmpenho.h"
#include "shell/forms/TFrmCad_Empresa.h"
#include "shell/forms/TFrmAuditoria.h"
#include "shell/forms/TFrmBakcup.h"
#include "shell/forms/TFrmContabilPCASP.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace tavrin {

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent), acoes_(BancoAno())
{
    setObjectName(QStringLiteral("TFrmPrincipal"));
    setWindowTitle(kCaptionPrincipal);
    // The group read again after the year's first organ shows at once.
    AoMudarGrupoTrabalho() = [janela = QPointer<TFrmPrincipal>(this)] {
        // The callback is stored outside the window and may outlive it; the QPointer turns null on
        // destruction and the call then does nothing.
        if (janela)
            janela->atualizarTela();
    };
    resize(1024, 700);

    // Top of the window: the application menu and the bar's caption, then the ribbon.
    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("topo"));
    auto* topoLayout = new QVBoxLayout(topo);
    topoLayout->setContentsMargins(2, 2, 2, 0);
    topoLayout->setSpacing(2);
    auto* barra = new QHBoxLayout;
    topoLayout->addLayout(barra);
    menu_ = new QMenu(this);
    // The entries are taken by position, so the order of kMenuAplicacao must match these actions;
    // the connections at the end of the constructor give each its effect.
    mudarCompetencia_ = menu_->addAction(kMenuAplicacao[0]);
    mudarEntidade_ = menu_->addAction(kMenuAplicacao[1]);
    mudarGrupo_ = menu_->addAction(kMenuAplicacao[2]);
    mudarExercicio_ = menu_->addAction(kMenuAplicacao[3]);
    menu_->addSeparator();
    sair_ = menu_->addAction(kMenuAplicacao[4]);
    auto* botaoMenu = new QToolButton(topo);
    botaoMenu->setObjectName(QStringLiteral("botaoAplicacao"));
    botaoMenu->setText(QStringLiteral("Arquivo"));
    botaoMenu->setMenu(menu_);
    botaoMenu->setPopupMode(QToolButton::InstantPopup);
    // The application menu's key tip is F.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, botaoMenu,
            &QToolButton::showMenu);
    barra->addWidget(botaoMenu);
    caption_ = new QLabel(CaptionBarraPrincipal(), topo);
    caption_->setObjectName(QStringLiteral("captionBarra"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(caption_);
    faixa_ = new QTabWidget(topo);
    faixa_->setObjectName(QStringLiteral("faixa"));
    // Room for eight text lines plus 30 pixels, following the font: a height of 16 gives 158.
    faixa_->setFixedHeight(faixa_->fontMetrics().height() * 8 + 30);
    topoLayout->addWidget(faixa_);
    // Takes the place of the menu bar, which keeps the ribbon above the central area at full
    // width.
    setMenuWidget(topo);
    // The ribbon can be built before the windows are registered, because a button looks up its
    // action only when clicked.
    montarFaixa();

    acoes_.abrir = [this](const ComandoFaixa& comando, const QString& janela) {
        // value() returns an empty function for an unregistered class, hence the test before the
        // call.
        const auto abrir = janelas_.value(janela);
        if (abrir)
            abrir(this, comando);
    };
    // A later window plugs in by registering itself: until then its command says it is not available.
    acoes_.janelaDisponivel = [this](const QString& janela) { return janelaRegistrada(janela); };
    acoes_.minimizar = [this] { showMinimized(); };
    // Each registered callback builds its window as a local object, so every opening starts afresh
    // and the window is destroyed once exibir() returns.
    registrarJanela(QStringLiteral("TFrmCad_Empresa"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmCad_Empresa janela(BancoAno(), dono);
        janela.exibir();
    });
    registrarJanela(QStringLiteral("TFrmCad_AutorEmpenho"), [](QWidget* dono, const ComandoFaixa&) {
        // The year is taken from the four characters after the first two of the current month:
        // "032024" gives 2024.
        TFrmCad_AutorEmpenho janela(BancoAno(), ctx().UnidadeGestora, ctx().CompetenciaAtual.mid(2, 4).toInt(), dono);
        janela.exibir();
    });
    registrarJanela(QStringLiteral("TFrmContabilPCASP"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmContabilPCASP janela(BancoAno(), dono);
        janela.exibir();
    });
    registrarJanela(QStringLiteral("TFrmBakcup"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmBakcup janela(BancoAno(), dono);
        janela.exibir();
    });
    registrarJanela(QStringLiteral("TFrmAuditoria"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmAuditoria janela(BancoAno(), dono);
        janela.exibir();
    });

    fundo_ = new QWidget(this);
    fundo_->setObjectName(QStringLiteral("fundo"));
    fundo_->setAutoFillBackground(true);
    QPalette p = fundo_->palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    fundo_->setPalette(p);
    setCentralWidget(fundo_);
    // The labels on the background are placed by hand and not by a layout, so its resize events
    // are watched to place them again.
    fundo_->installEventFilter(this);

    unidade_ = new QLabel(fundo_);
    unidade_->setObjectName(QStringLiteral("Label1"));
    QFont fu = unidade_->font();
    fu.setBold(true);
    fu.setPointSize(fu.pointSize() + 8);
    unidade_->setFont(fu);
    unidade_->setStyleSheet(QStringLiteral("color: #800000;"));
    // Shown until the first atualizarTela() puts in the year of the context.
    exercicio_ = new QLabel(QStringLiteral("Exercício - 0000"), fundo_);
    exercicio_->setObjectName(QStringLiteral("lbExercicio"));
    QFont fe = exercicio_->font();
    fe.setBold(true);
    fe.setPointSize(fe.pointSize() + 20);
    exercicio_->setFont(fe);
    exercicio_->setStyleSheet(QStringLiteral("color: #000080;"));
    logo_ = new QLabel(fundo_);
    logo_->setObjectName(QStringLiteral("Image3"));
    logo_->setScaledContents(true);

    for (int i = 0; i < 6; ++i) {
        auto* painel = new QLabel(statusBar());
        painel->setObjectName(QStringLiteral("painel%1").arg(i));
        painel->setFrameShape(QFrame::StyledPanel);
        // The first four panels keep the width of their text, and the last two share the space
        // left over.
        statusBar()->addWidget(painel, i >= 4 ? 1 : 0);
        paineis_ << painel;
    }

    // The number is the kind of change: 1 for the unit and 3 for the year share one method, while
    // 2, the month, has its own because it does not reload the context.
    connect(mudarEntidade_, &QAction::triggered, this, [this] { mudarEntidade(1); });
    connect(mudarExercicio_, &QAction::triggered, this, [this] { mudarEntidade(3); });
    connect(mudarCompetencia_, &QAction::triggered, this, &TFrmPrincipal::mudarCompetencia);
    connect(mudarGrupo_, &QAction::triggered, this, &TFrmPrincipal::mudarGrupo);
    connect(sair_, &QAction::triggered, this, &QWidget::close);
}

TFrmPrincipal::~TFrmPrincipal() = default;

namespace {

// Ribbon commands of a group (its drop-down items aside).
int tamanhoGrupo(const ComandoFaixa& c)
{
    return int(std::count_if(comandosFaixa().begin(), comandosFaixa().end(), [&c](const ComandoFaixa& s) {
        return s.aba == c.aba && s.grupo == c.grupo && s.lista.isEmpty();
    }));
}

} // namespace

// Goes through the command table once, creating each tab and group the first time a command names
// it. The three maps find them again for later commands. Order in the table matters: it sets the
// order on screen, and a command that opens a drop-down must come before the items of that
// drop-down.
void TFrmPrincipal::montarFaixa()
{
    QMap<QString, QHBoxLayout*> linhas; // per tab
    QMap<QString, QGridLayout*> grupos; // per tab and group
    QMap<QString, QMenu*> listas;       // per tab, group and drop-down
    auto botao = [this](QWidget* dono, const ComandoFaixa& c) {
        auto* b = new QToolButton(dono);
        b->setObjectName(c.acao);
        b->setText(c.legenda);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setMinimumWidth(b->sizeHint().width());
        // The action name is copied into the lambda, which is used long after this call has
        // returned.
        connect(b, &QToolButton::clicked, this, [this, acao = c.acao] { executarAcao(acao); });
        return b;
    };
    for (const ComandoFaixa& c : comandosFaixa()) {
        if (!linhas.contains(c.aba)) {
            // A tab wider than the window scrolls sideways instead of squeezing its captions.
            auto* rolagem = new QScrollArea(faixa_);
            rolagem->setFrameShape(QFrame::NoFrame);
            rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            rolagem->setWidgetResizable(true);
            auto* pagina = new QWidget;
            auto* linha = new QHBoxLayout(pagina);
            linha->setContentsMargins(4, 4, 4, 4);
            // This stretch stays last in the row and pushes the groups to the left.
            linha->addStretch();
            rolagem->setWidget(pagina);
            linhas[c.aba] = linha;
            faixa_->addTab(rolagem, c.aba);
        }
        QHBoxLayout* linha = linhas[c.aba];
        QWidget* pagina = linha->parentWidget();
        if (c.grupo.isEmpty()) {
            // Inserting at count() - 1 lands just before the final stretch: with only the stretch
            // in the row that is position 0, then 1, and so on.
            linha->insertWidget(linha->count() - 1, botao(pagina, c));
            continue;
        }
        // The tab is part of the key, so groups with the same name on two tabs stay separate.
        const QString chaveGrupo = c.aba + u'|' + c.grupo;
        if (!grupos.contains(chaveGrupo)) {
            auto* caixa = new QGroupBox(c.grupo, pagina);
            caixa->setAlignment(Qt::AlignHCenter);
            auto* l = new QGridLayout(caixa);
            l->setContentsMargins(2, 2, 2, 2);
            l->setVerticalSpacing(0);
            grupos[chaveGrupo] = l;
            linha->insertWidget(linha->count() - 1, caixa);
        }
        QGridLayout* grupo = grupos[chaveGrupo];
        if (!c.lista.isEmpty()) {
            // An item whose drop-down has not been created yet is skipped without a button, so its
            // opener has to precede it and have a caption equal to the item's `lista`.
            if (QMenu* menu = listas.value(chaveGrupo + u'|' + c.lista)) {
                QAction* a = menu->addAction(c.legenda);
                a->setObjectName(c.acao);
                connect(a, &QAction::triggered, this, [this, acao = c.acao] { executarAcao(acao); });
            }
            continue;
        }
        QToolButton* b = botao(grupo->parentWidget(), c);
        // A group of more than two commands stacks them three to a column,
        // the way a ribbon does: side by side, the long captions of a tab
        // ("Tabelas") would not fit a 1366-pixel screen.
        const int n = grupo->count();
        const int linhasGrupo = tamanhoGrupo(c) > 2 ? 3 : 1;
        // Fills column by column. In a group with three rows the fifth command has n = 4 and goes
        // to row 1, column 1; in a group of one row, n is simply the column.
        grupo->addWidget(b, n % linhasGrupo, n / linhasGrupo);
        // A command whose caption names a drop-down: the lines that follow fill it.
        if (abreLista(c)) {
            auto* menu = new QMenu(b);
            b->setMenu(menu);
            // A press opens the menu at once, so this button serves to reach the items and not to
            // run an action of its own.
            b->setPopupMode(QToolButton::InstantPopup);
            listas[chaveGrupo + u'|' + c.legenda] = menu;
        }
    }
    // The index comes from abasFaixa() while the tabs were created in the order of the commands,
    // so both must list the tabs in the same order.
    faixa_->setCurrentIndex(int(abasFaixa().indexOf(kAbaInicial)));
}

// Registering a class again replaces its earlier callback.
void TFrmPrincipal::registrarJanela(const QString& classe, AbrirJanela abrir)
{
    janelas_[classe] = std::move(abrir);
}

bool TFrmPrincipal::janelaRegistrada(const QString& classe) const
{
    return janelas_.contains(classe);
}

void TFrmPrincipal::executarAcao(const QString& acao)
{
    // Leaving is handled here and not by acoes_, so that it goes through closeEvent() and its
    // question like the other ways of closing.
    if (acao == QStringLiteral("Sair")) {
        close();
        return;
    }
    // A window or data module that cannot open its data ends here with its message.
    try {
        acoes_.executar(acao);
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
}

// Copies the current context to the caption, labels, panels and logo. It does not change or reload
// the context, so whoever changes it must do so first and then call this.
void TFrmPrincipal::atualizarTela()
{
    const ContextoTrabalho& c = ctx();
    caption_->setText(CaptionBarraPrincipal());
    unidade_->setText(TextoUnidadeGrupo(c));
    exercicio_->setText(TextoExercicio(c));
    const QStringList textos = PaineisStatus(c);
    for (int i = 0; i < paineis_.size(); ++i) {
        // value() gives an empty string when there are fewer texts than panels, so a surplus panel
        // is blanked instead of reading past the list.
        paineis_[i]->setText(textos.value(i));
        paineis_[i]->setMinimumWidth(paineis_[i]->fontMetrics().horizontalAdvance(textos.value(i)) + 16);
    }
    const QPixmap logo(ArquivoLogoPrincipal());
    if (logo.isNull())
        logo_->clear();
    else
        logo_->setPixmap(logo);
    // The label is in no layout and needs its size set by hand. A logo that could not be loaded
    // shrinks it to zero, so nothing of the previous one remains.
    logo_->resize(logo.isNull() ? QSize(0, 0) : logo.size());
    mudarCompetencia_->setEnabled(PodeMudarCompetencia(c.NivelAcesso));
    // Comes last, because the positions depend on the new text widths and on the size of the logo.
    dispor();
}

QStringList TFrmPrincipal::textosPaineis() const
{
    QStringList t;
    for (const QLabel* p : paineis_)
        t << p->text();
    return t;
}

QString TFrmPrincipal::textoUnidade() const
{
    return unidade_->text();
}
QString TFrmPrincipal::textoExercicio() const
{
    return exercicio_->text();
}

// Centres the two labels across the background, one under the other, and keeps the logo near the
// bottom left. With a width of 1024 a label of 400 starts at 312; with a height of 600 a logo of
// 100 sits at 465.
void TFrmPrincipal::dispor()
{
    unidade_->adjustSize();
    exercicio_->adjustSize();
    const int w = fundo_->width();
    const int h = fundo_->height();
    unidade_->move((w - unidade_->width()) / 2, 30);
    exercicio_->move((w - exercicio_->width()) / 2, 30 + unidade_->height() + 20);
    logo_->move(10, h - logo_->height() - 35);
}

bool TFrmPrincipal::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == fundo_ && evento->type() == QEvent::Resize)
        dispor();
    // The event is only observed and goes on to its normal handling.
    return QMainWindow::eventFilter(alvo, evento);
}

void TFrmPrincipal::closeEvent(QCloseEvent* e)
{
    // The question is skipped when encerrar() has set the flag, since a forced end must not be
    // refused by the user.
    if (!encerrando_ && !ui().question(kCaptionSistema, kMsgSairSistema)) {
        e->ignore();
        return;
    }
    e->accept();
}

// Ends the program without asking. The flag has to be set before close(), which runs closeEvent()
// at once; the exit code 1 tells this end from a normal one.
void TFrmPrincipal::encerrar()
{
    encerrando_ = true;
    close();
    QApplication::exit(1);
}

// Lets the user pick another unit (1) or year (3) and then reloads the context from the year's
// database.
void TFrmPrincipal::mudarEntidade(int modo)
{
    ctx().ModoMudanca = modo;
    bool encerrarPrograma = false;
    {
        // The inner block destroys the dialog and its access module before the context is
        // reloaded; only the wish to end the program is carried out of it.
        ModuloAcesso acesso(BancoAcesso());
        TFormMudarEntiOUComp janela(acesso, modo, this);
        janela.executar();
        encerrarPrograma = janela.encerrar();
    }
    // If the dialog asked to end, the reload is not even tried; a reload that fails also ends the
    // program, so the window does not go on with a context only partly renewed.
    if (encerrarPrograma || !RecarregarContexto(BancoAno())) {
        encerrar();
        return;
    }
    atualizarTela();
}

void TFrmPrincipal::mudarCompetencia()
{
    // Checked here as well as in the menu, whose action is enabled only when atualizarTela() last
    // ran.
    if (!PodeMudarCompetencia(ctx().NivelAcesso))
        return;
    ctx().ModoMudanca = 2;
    {
        ModuloAcesso acesso(BancoAcesso());
        TFormMudarEntiOUComp janela(acesso, 2, this);
        janela.executar();
    }
    // The month needs no reload of the context or check for ending; what the dialog left in it is
    // just shown.
    atualizarTela();
}

void TFrmPrincipal::mudarGrupo()
{
    // A false result ends the program without the closing question; otherwise the screen is
    // redrawn with the new group.
    if (!MudarGrupoTrabalho(BancoAno())) {
        encerrar();
        return;
    }
    atualizarTela();
}

} // namespace tavrin
