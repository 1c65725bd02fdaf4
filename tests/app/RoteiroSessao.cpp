// Loaded into the program itself (LD_PRELOAD) by the signal tests, it does
// what an operator does at the windows the program shows, through their
// visible, enabled controls: at the login, the password of
// TAVRIN_ROTEIRO_SENHA and OK (the CPF comes on the command line), the year of
// TAVRIN_ROTEIRO_ANO, the first unit and "Abrir", the work group the list
// shows first and "Selecionar"; any other message is
// answered by its default button and written on standard error. Once the main
// window shows with nothing in front of it, it writes "SESSAO ABERTA" on
// standard error, once.
//
// With TAVRIN_ROTEIRO_SINAL set, it goes on as the operator who rebuilds the
// journal: the ribbon tab "Execução Orçamentária", "Atualização", "Financeiro
// Patrimonial", and "S" to the question whether to rebuild the journal. Once
// the answered question has gone it sends that signal to the program and
// writes "SINAL NA RECONSTRUCAO": the rebuild is what runs next, and it reads
// no events until it returns, so the signal meets it as one sent at any
// moment of it would.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>

namespace {

qint64 proximoPasso = 0;

void feito()
{
    // The control's answer (a dialog opening, a loop starting) comes first.
    proximoPasso = QDateTime::currentMSecsSinceEpoch() + 400;
}

QPushButton* botao(QWidget* janela, const QString& texto)
{
    for (QPushButton* b : janela->findChildren<QPushButton*>())
        if (b->text() == texto && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

void clicar(QAbstractButton* b)
{
    QTimer::singleShot(0, b, &QAbstractButton::click);
    feito();
}

void login(QWidget* janela)
{
    auto* senha = janela->findChild<QLineEdit*>(QStringLiteral("edSenha"));
    auto* unidades = janela->findChild<QComboBox*>(QStringLiteral("cbAlias"));
    auto* abrir = janela->findChild<QPushButton*>(QStringLiteral("btnAlias"));
    if (unidades && abrir && unidades->isEnabled() && unidades->count() > 0) {
        if (!abrir->isEnabled()) {
            unidades->setCurrentIndex(0);
            QMetaObject::invokeMethod(unidades, "activated", Q_ARG(int, 0));
            feito();
        } else {
            clicar(abrir);
        }
        return;
    }
    if (senha && senha->isEnabled() && senha->text().isEmpty()) {
        senha->setText(qEnvironmentVariable("TAVRIN_ROTEIRO_SENHA"));
        if (QPushButton* ok = botao(janela, QStringLiteral("OK")))
            clicar(ok);
    }
}

void responderReconstrucao(QInputDialog* entrada)
{
    const int sinal = qEnvironmentVariableIntValue("TAVRIN_ROTEIRO_SINAL");
    entrada->setTextValue(sinal ? QStringLiteral("S") : QStringLiteral("N"));
    // Sent once the question has gone, answered, so that the rebuild is what
    // runs when it arrives.
    if (sinal)
        QObject::connect(entrada, &QObject::destroyed, [sinal] {
            std::fprintf(stderr, "SINAL NA RECONSTRUCAO\n");
            std::fflush(stderr);
            std::raise(sinal);
        });
    QTimer::singleShot(0, entrada, &QDialog::accept);
    feito();
}

// The road from the main window to the journal rebuild, one control a step.
void irReconstrucao(QWidget* frente)
{
    static bool pedido = false;
    if (pedido)
        return;
    QWidget* tela = frente && frente->objectName() == QLatin1String("TTelaExecucao") ? frente : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!frente && w->objectName() == QLatin1String("TTelaExecucao") && w->isVisible())
            tela = w;
    if (tela) {
        if (QPushButton* b = botao(tela, QStringLiteral("Financeiro Patrimonial"))) {
            pedido = true;
            clicar(b);
        }
        return;
    }
    if (frente)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("TFrmPrincipal") || !w->isVisible())
            continue;
        auto* faixa = w->findChild<QTabWidget*>(QStringLiteral("faixa"));
        if (!faixa)
            return;
        for (int i = 0; i < faixa->count(); ++i)
            if (faixa->tabText(i) == QStringLiteral("Execução Orçamentária") && faixa->currentIndex() != i &&
                faixa->isTabEnabled(i) && faixa->isTabVisible(i)) {
                faixa->tabBar()->setCurrentIndex(i);
                feito();
                return;
            }
        auto* atualizacao = faixa->currentWidget()->findChild<QToolButton*>(QStringLiteral("ActionAtualizacao"));
        if (atualizacao && atualizacao->isVisible() && atualizacao->isEnabled())
            clicar(atualizacao);
        return;
    }
}

void passo()
{
    if (QDateTime::currentMSecsSinceEpoch() < proximoPasso)
        return;
    QWidget* frente = QApplication::activeModalWidget();
    if (auto* caixa = qobject_cast<QMessageBox*>(frente)) {
        std::fprintf(stderr, "MENSAGEM %s\n", qPrintable(caixa->text()));
        QAbstractButton* b = caixa->defaultButton();
        if (!b && !caixa->buttons().isEmpty())
            b = caixa->buttons().first();
        if (b)
            clicar(b);
        return;
    }
    if (auto* entrada = qobject_cast<QInputDialog*>(frente)) {
        if (entrada->labelText().contains(QStringLiteral("Lançamento Contábeis"))) {
            responderReconstrucao(entrada);
            return;
        }
        entrada->setTextValue(qEnvironmentVariable("TAVRIN_ROTEIRO_ANO"));
        QTimer::singleShot(0, entrada, &QDialog::accept);
        feito();
        return;
    }
    if (frente && frente->objectName() == QLatin1String("TFrmSenha")) {
        login(frente);
        return;
    }
    if (frente && frente->objectName() == QLatin1String("FrmSelecaoGrupoTrabalho")) {
        if (QPushButton* selecionar = botao(frente, QStringLiteral("Selecionar")))
            clicar(selecionar);
        return;
    }
    static bool avisado = false;
    if (avisado && !qEnvironmentVariableIsEmpty("TAVRIN_ROTEIRO_SINAL")) {
        irReconstrucao(frente);
        return;
    }
    if (frente || avisado)
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TFrmPrincipal") && w->isVisible()) {
            avisado = true;
            std::fprintf(stderr, "SESSAO ABERTA\n");
            std::fflush(stderr);
        }
}

void iniciar()
{
    auto* relogio = new QTimer(QCoreApplication::instance());
    QObject::connect(relogio, &QTimer::timeout, passo);
    relogio->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(iniciar)
