// Loaded into the program itself (LD_PRELOAD) by the signal tests, it does
// what an operator does at the windows the program shows, through their
// visible, enabled controls: at the login, the password of
// TAVRIN_ROTEIRO_SENHA and OK (the CPF comes on the command line), the year of
// TAVRIN_ROTEIRO_ANO, the first unit and "Abrir"; any other message is
// answered by its default button and written on standard error. Once the main
// window shows with nothing in front of it, it writes "SESSAO ABERTA" on
// standard error, once.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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
        entrada->setTextValue(qEnvironmentVariable("TAVRIN_ROTEIRO_ANO"));
        QTimer::singleShot(0, entrada, &QDialog::accept);
        feito();
        return;
    }
    if (frente && frente->objectName() == QLatin1String("TFrmSenha")) {
        login(frente);
        return;
    }
    static bool avisado = false;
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
