#include "shell/forms/TFrmSenha.h"

#include "core/Contexto.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "shell/Bancos.h"
#include "shell/forms/EnterAvanca.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>
#include <QApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace tavrin {

namespace {

// Passwords echo as '*'.
class EstiloSenha : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, retorno);
    }
};

// Return or Enter in the watched edit runs `acao` instead of moving on.
class ReturnNaSenha : public QObject {
public:
    ReturnNaSenha(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                acao_();
                return true;
            }
        }
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> acao_;
};

} // namespace

TFrmSenha::TFrmSenha(ModuloAcesso& acesso, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), processo_(acesso)
{
    setObjectName(QStringLiteral("TFrmSenha"));
    setWindowTitle(kCaptionLogin);
    ctx().UsuarioSemCpf.clear();

    auto* moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("moldura"));
    moldura->setStyleSheet(
        QStringLiteral("#moldura { background: #E8EEF6; border: 2px solid #3A5F8F; border-radius: 10px; }"));
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(moldura);

    auto* cabecalho = new QLabel(processo_.cabecalho(), moldura);
    QFont fc = cabecalho->font();
    fc.setBold(true);
    fc.setPointSize(fc.pointSize() + 4);
    cabecalho->setFont(fc);
    cabecalho->setAlignment(Qt::AlignCenter);
    auto* titulo = new QLabel(kCaptionLogin, moldura);
    titulo->setAlignment(Qt::AlignCenter);

    cpf_ = new EditMascara(kMascaraCpf, moldura, u'_');
    cpf_->setObjectName(QStringLiteral("edCpf"));
    senha_ = new QLineEdit(moldura);
    senha_->setObjectName(QStringLiteral("edSenha"));
    senha_->setMaxLength(kTamanhoMaximoSenha);
    // The echo character is taken from the style when the echo mode is set.
    auto* estilo = new EstiloSenha;
    estilo->setParent(senha_);
    senha_->setStyle(estilo);
    senha_->setEchoMode(QLineEdit::Password);
    ok_ = BotaoSemPadrao(QStringLiteral("OK"), moldura);

    unidades_ = new QComboBox(moldura);
    unidades_->setObjectName(QStringLiteral("cbAlias"));
    unidades_->setEditable(false);
    // The whole line is shown (ID, code and up to 60 characters of name):
    // the list grows with its longest line.
    unidades_->setMinimumWidth(320);
    unidades_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    abrir_ = BotaoSemPadrao(QStringLiteral("Abrir"), moldura);
    abrir_->setObjectName(QStringLiteral("btnAlias"));
    caminho_ = new QLabel(processo_.rotuloCaminho(), moldura);
    caminho_->setObjectName(QStringLiteral("lblCaminho"));

    cadSenhas_ = BotaoSemPadrao(QStringLiteral("Cadastro de Senhas"), moldura);
    cadUnidade_ = BotaoSemPadrao(QStringLiteral("Cadastro de Unidade"), moldura);
    entidades_ = BotaoSemPadrao(QStringLiteral("Entidades/Exercício"), moldura);
    fechar_ = BotaoSemPadrao(QStringLiteral("Fechar"), moldura);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("CPF"), moldura), 0, 0);
    grade->addWidget(cpf_, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), moldura), 1, 0);
    grade->addWidget(senha_, 1, 1);
    grade->addWidget(ok_, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Unidade de Trabalho"), moldura), 2, 0);
    grade->addWidget(unidades_, 2, 1);
    grade->addWidget(abrir_, 2, 2);
    grade->addWidget(new QLabel(QStringLiteral("Servidor"), moldura), 3, 0);
    grade->addWidget(caminho_, 3, 1, 1, 2);

    auto* adm = new QHBoxLayout;
    adm->addWidget(cadSenhas_);
    adm->addWidget(cadUnidade_);
    adm->addWidget(entidades_);
    adm->addStretch();
    adm->addWidget(fechar_);

    auto* l = new QVBoxLayout(moldura);
    l->setContentsMargins(24, 18, 24, 18);
    l->addWidget(cabecalho);
    l->addWidget(titulo);
    l->addSpacing(10);
    l->addLayout(grade);
    l->addSpacing(10);
    l->addLayout(adm);

    // Enter goes from field to field; out of the password it reaches "OK".
    setTabOrder(cpf_, senha_);
    setTabOrder(senha_, ok_);
    setTabOrder(ok_, unidades_);
    setTabOrder(unidades_, abrir_);
    EnterAvanca::aplicar(this);
    // Return in the password does what a hurried operator means: "OK", and
    // with a single unit offered (it comes chosen) "Abrir" as well.
    // Installed after EnterAvanca, so this filter sees the key first.
    senha_->installEventFilter(new ReturnNaSenha(this, [this] {
        ok_->click();
        if (abrir_->isEnabled() && processo_.unidadeEscolhida())
            abrir_->click();
    }));

    // Any failure the login does not handle itself ends the program.
    const auto guardado = [this](void (TFrmSenha::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (const std::exception&) {
                reject();
            }
        };
    };
    connect(ok_, &QPushButton::clicked, this, guardado(&TFrmSenha::confirmar));
    connect(unidades_, &QComboBox::activated, this, &TFrmSenha::unidadeEscolhida);
    connect(abrir_, &QPushButton::clicked, this, guardado(&TFrmSenha::abrirUnidade));
    connect(fechar_, &QPushButton::clicked, this, &TFrmSenha::fecharJanela);
    connect(cadSenhas_, &QPushButton::clicked, this, [this] { administrar(abrirCadastroSenhas, false); });
    connect(cadUnidade_, &QPushButton::clicked, this, [this] { administrar(abrirCadastroUnidade, false); });
    connect(entidades_, &QPushButton::clicked, this, [this] { administrar(abrirEntidadesExercicio, true); });
    // A slow or silent server: the wait cursor while the connections try.
    processo_.ocupado = [](bool ocupado) {
        if (ocupado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // An operator without a CPF registers it and then enters again by CPF.
    processo_.abrirCadastroSenhas = [this] {
        limparCampos_ = true;
        if (abrirCadastroSenhas)
            abrirCadastroSenhas();
    };

    ajustarAdministrador(false);
    unidades_->setEnabled(false);
    abrir_->setEnabled(false);
    cpf_->setFocus();
    adjustSize();
    arredondar();
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFrmSenha::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    arredondar();
}

void TFrmSenha::arredondar()
{
    // Corners rounded by an ellipse 20 pixels wide and high.
    QPainterPath contorno;
    contorno.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(contorno.toFillPolygon().toPolygon()));
}

void TFrmSenha::definirCpf(const QString& cpf)
{
    if (!cpf.isEmpty())
        cpf_->setText(cpf);
}

QString TFrmSenha::cpf() const
{
    QString digitos;
    for (const QChar ch : cpf_->text())
        if (ch.isDigit())
            digitos += ch;
    return digitos;
}

void TFrmSenha::ajustarAdministrador(bool administrador)
{
    cadSenhas_->setEnabled(administrador && bool(abrirCadastroSenhas));
    cadUnidade_->setEnabled(administrador && bool(abrirCadastroUnidade));
    entidades_->setEnabled(administrador && bool(abrirEntidadesExercicio));
}

void TFrmSenha::confirmar()
{
    limparCampos_ = false;
    const bool aceito = processo_.confirmar(cpf(), senha_->text());
    if (processo_.encerrar()) {
        reject();
        return;
    }
    unidades_->clear();
    caminho_->setText(processo_.rotuloCaminho());
    if (!aceito) {
        ajustarAdministrador(false);
        unidades_->setEnabled(false);
        abrir_->setEnabled(false);
        if (limparCampos_) {
            cpf_->clear();
            senha_->clear();
        }
        cpf_->setFocus();
        return;
    }
    ajustarAdministrador(processo_.administrador());
    for (const ItemUnidade& item : processo_.unidades())
        unidades_->addItem(item.linha, item.id);
    // The window widens to the longest line once the list has taken it in.
    QTimer::singleShot(0, this, [this] { adjustSize(); });
    unidades_->setEnabled(true);
    abrir_->setEnabled(true);
    if (processo_.unidadeEscolhida()) {
        unidades_->setCurrentIndex(0);
        caminho_->setText(processo_.rotuloCaminho());
        abrir_->setFocus();
        return;
    }
    unidades_->setCurrentIndex(-1);
    unidades_->setFocus();
}

void TFrmSenha::unidadeEscolhida(int indice)
{
    processo_.escolherUnidade(indice < 0 ? std::nullopt : std::optional<int>(unidades_->itemData(indice).toInt()));
    caminho_->setText(processo_.rotuloCaminho());
    if (!processo_.unidadeEscolhida())
        unidades_->setFocus();
}

void TFrmSenha::abrirUnidade()
{
    if (processo_.abrirUnidade()) {
        caminho_->setText(processo_.rotuloCaminho());
        accept();
        return;
    }
    // The choice is undone; the list stays as it was built.
    unidades_->setCurrentIndex(-1);
    caminho_->setText(processo_.rotuloCaminho());
    unidades_->setFocus();
}

void TFrmSenha::fecharJanela()
{
    BancoAno().disconnect();
    reject();
}

void TFrmSenha::administrar(const std::function<void()>& janela, bool repetirOk)
{
    if (!janela)
        return;
    janela();
    if (repetirOk) {
        confirmar();
        return;
    }
    reiniciar();
}

void TFrmSenha::reiniciar()
{
    ajustarAdministrador(false);
    unidades_->clear();
    unidades_->setEnabled(false);
    caminho_->setText(QStringLiteral("..."));
    abrir_->setEnabled(false);
    cpf_->clear();
    senha_->clear();
    cpf_->setFocus();
}

} // namespace tavrin
