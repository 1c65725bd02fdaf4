#include "shell/forms/FrmPrincipal.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Inicio.h"
#include "shell/Paineis.h"
#include "shell/Sessao.h"
#include "shell/forms/TFormMudarEntiOUComp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace tavrin {

FrmPrincipal::FrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(kCaptionPrincipal);
    resize(1024, 700);

    // Command bar: the application menu and the bar's caption.
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraPrincipal"));
    barra->setMovable(false);
    barra->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, barra);
    menu_ = new QMenu(this);
    mudarCompetencia_ = menu_->addAction(QStringLiteral("Mudar Competência"));
    mudarEntidade_ = menu_->addAction(QStringLiteral("Mudar Entidade"));
    mudarGrupo_ = menu_->addAction(QStringLiteral("Mudar Grupo de Trabalho"));
    mudarExercicio_ = menu_->addAction(QStringLiteral("Mudar Exercício"));
    menu_->addSeparator();
    sair_ = menu_->addAction(QStringLiteral("Sair"));
    auto* botaoMenu = new QToolButton(barra);
    botaoMenu->setText(QStringLiteral("Arquivo"));
    botaoMenu->setMenu(menu_);
    botaoMenu->setPopupMode(QToolButton::InstantPopup);
    // The application menu's key tip is F.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this), &QShortcut::activated, botaoMenu, &QToolButton::showMenu);
    barra->addWidget(botaoMenu);
    auto* caption = new QLabel(CaptionBarraPrincipal(), barra);
    caption->setObjectName(QStringLiteral("captionBarra"));
    caption->setAlignment(Qt::AlignCenter);
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(caption);

    fundo_ = new QWidget(this);
    fundo_->setObjectName(QStringLiteral("fundo"));
    fundo_->setAutoFillBackground(true);
    QPalette p = fundo_->palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));  // sky blue
    fundo_->setPalette(p);
    setCentralWidget(fundo_);
    fundo_->installEventFilter(this);

    unidade_ = new QLabel(fundo_);
    unidade_->setObjectName(QStringLiteral("Label1"));
    QFont fu = unidade_->font();
    fu.setBold(true);
    fu.setPointSize(fu.pointSize() + 8);
    unidade_->setFont(fu);
    unidade_->setStyleSheet(QStringLiteral("color: #800000;"));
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
        statusBar()->addWidget(painel, i >= 4 ? 1 : 0);
        paineis_ << painel;
    }

    connect(mudarEntidade_, &QAction::triggered, this, [this] { mudarEntidade(1); });
    connect(mudarExercicio_, &QAction::triggered, this, [this] { mudarEntidade(3); });
    connect(mudarCompetencia_, &QAction::triggered, this, &FrmPrincipal::mudarCompetencia);
    connect(mudarGrupo_, &QAction::triggered, this, &FrmPrincipal::mudarGrupo);
    connect(sair_, &QAction::triggered, this, &QWidget::close);
}

void FrmPrincipal::atualizarTela()
{
    const ContextoTrabalho& c = ctx();
    unidade_->setText(TextoUnidadeGrupo(c));
    exercicio_->setText(TextoExercicio(c));
    const QStringList textos = PaineisStatus(c);
    for (int i = 0; i < paineis_.size(); ++i) {
        paineis_[i]->setText(textos.value(i));
        paineis_[i]->setMinimumWidth(paineis_[i]->fontMetrics().horizontalAdvance(textos.value(i)) + 16);
    }
    const QPixmap logo(ArquivoLogoPrincipal());
    if (logo.isNull())
        logo_->clear();
    else
        logo_->setPixmap(logo);
    logo_->resize(logo.isNull() ? QSize(0, 0) : logo.size());
    mudarCompetencia_->setEnabled(PodeMudarCompetencia(c.NivelAcesso));
    dispor();
}

QStringList FrmPrincipal::textosPaineis() const
{
    QStringList t;
    for (const QLabel* p : paineis_)
        t << p->text();
    return t;
}

QString FrmPrincipal::textoUnidade() const { return unidade_->text(); }
QString FrmPrincipal::textoExercicio() const { return exercicio_->text(); }

void FrmPrincipal::dispor()
{
    unidade_->adjustSize();
    exercicio_->adjustSize();
    const int w = fundo_->width();
    const int h = fundo_->height();
    unidade_->move((w - unidade_->width()) / 2, 30);
    exercicio_->move((w - exercicio_->width()) / 2, 30 + unidade_->height() + 20);
    logo_->move(10, h - logo_->height() - 35);
}

bool FrmPrincipal::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == fundo_ && evento->type() == QEvent::Resize)
        dispor();
    return QMainWindow::eventFilter(alvo, evento);
}

void FrmPrincipal::closeEvent(QCloseEvent* e)
{
    if (!encerrando_ && !ui().question(kCaptionSistema, kMsgSairSistema)) {
        e->ignore();
        return;
    }
    e->accept();
}

void FrmPrincipal::encerrar()
{
    encerrando_ = true;
    close();
    QApplication::exit(1);
}

void FrmPrincipal::mudarEntidade(int modo)
{
    ctx().ModoMudanca = modo;
    bool encerrarPrograma = false;
    {
        ModuloAcesso acesso(BancoAcesso());
        TFormMudarEntiOUComp janela(acesso, modo, this);
        janela.executar();
        encerrarPrograma = janela.encerrar();
    }
    if (encerrarPrograma || !RecarregarContexto(BancoAno())) {
        encerrar();
        return;
    }
    atualizarTela();
}

void FrmPrincipal::mudarCompetencia()
{
    if (!PodeMudarCompetencia(ctx().NivelAcesso))
        return;
    ctx().ModoMudanca = 2;
    {
        ModuloAcesso acesso(BancoAcesso());
        TFormMudarEntiOUComp janela(acesso, 2, this);
        janela.executar();
    }
    atualizarTela();
}

void FrmPrincipal::mudarGrupo()
{
    if (!RecarregarContexto(BancoAno())) {
        encerrar();
        return;
    }
    atualizarTela();
}

} // namespace tavrin
