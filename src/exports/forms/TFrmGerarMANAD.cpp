#include "exports/forms/TFrmGerarMANAD.h"

#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "exports/governo/GeradorManad.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Letters typed in upper (or lower) case whatever the keyboard.
void caixa(QLineEdit* e, bool alta)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e, alta](const QString& t) {
        const int cursor = e->cursorPosition();
        e->setText(alta ? t.toUpper() : t.toLower());
        e->setCursorPosition(cursor);
    });
}

} // namespace

TFrmGerarMANAD::TFrmGerarMANAD(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmGerarMANAD"));
    setWindowTitle(QStringLiteral("Gerar Informações para o MANAD"));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Competência:"), nomeado(new QLabel(ctx().CompetenciaAtual, this), "LB_COMPETENCIA"));
    pasta_ = linhaPastaGeracao(this, form, QStringLiteral("Local de geração do arquivo"));
    nome_ = nomeado(new QLineEdit(this), "Edit3");
    caixa(nome_, true);
    form->addRow(QStringLiteral("Nome:*"), nome_);
    cpf_ = nomeado(new EditMascara(kMascaraCpf, this), "MaskEdit1");
    cpf_->installEventFilter(this);
    form->addRow(QStringLiteral("C.P.F:*"), cpf_);
    cargo_ = nomeado(new QLineEdit(this), "Edit4");
    caixa(cargo_, true);
    form->addRow(QStringLiteral("Cargo:*"), cargo_);
    telefone_ = nomeado(new QLineEdit(this), "Edit6");
    telefone_->setMaxLength(20);
    caixa(telefone_, true);
    form->addRow(QStringLiteral("Telefone:*"), telefone_);
    email_ = nomeado(new QLineEdit(this), "Edit7");
    caixa(email_, false);
    form->addRow(QStringLiteral("E-Mail:"), email_);
    codigo_ = nomeado(new QLineEdit(this), "Edit2");
    codigo_->setMaxLength(5);
    codigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    form->addRow(QStringLiteral("Código da Secretaria de Finanças*"), codigo_);
    raiz->addLayout(form);
    finalidade_ =
        nomeado(new GrupoRadio(QStringLiteral("Finalidade do Arquivo"), kFinalidadesManad, this), "RadioGroup1");
    finalidade_->definirIndice(0);
    raiz->addWidget(finalidade_);
    for (const char* t : {"* Informações Obrigatorias", "* A geração do MANAD pode demorar alguns minutos.",
                          "* Não utilize  o computador durante a geração do arquivo."})
        raiz->addWidget(new QLabel(QString::fromUtf8(t), this));
    log_ = nomeado(new QPlainTextEdit(this), "Memo1");
    log_->setReadOnly(true);
    log_->setMaximumHeight(90);
    raiz->addWidget(log_);
    total_ = barraProgresso(this, raiz, QStringLiteral("  Progresso Total "), "Gauge1");
    atual_ = barraProgresso(this, raiz, QStringLiteral("  Progresso Atual "), "Gauge2");
    auto* botoes = new QHBoxLayout;
    auto* gerar = nomeado(new QPushButton(QStringLiteral("&Gerar MANAD"), this), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(QStringLiteral("&Fechar"), this), "BitBtn12");
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    connect(gerar, &QPushButton::clicked, this, &TFrmGerarMANAD::gerar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmGerarMANAD::eventFilter(QObject* o, QEvent* e)
{
    if (o == cpf_ && e->type() == QEvent::FocusOut)
        conferirCpf();
    return JanelaModal::eventFilter(o, e);
}

void TFrmGerarMANAD::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on as Tab does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    JanelaModal::keyPressEvent(e);
}

void TFrmGerarMANAD::conferirCpf()
{
    // Nothing typed is left for the generation to refuse.
    if (cpf_->vazio() || ValidarCPF(cpf_->valor()))
        return;
    ui().error(kMsgManadCpfInvalido);
    cpf_->definirValor({});
    cpf_->setFocus();
}

OpcoesManad TFrmGerarMANAD::opcoes() const
{
    OpcoesManad o;
    o.anoExercicio = ctx().AnoExercicio.isEmpty() ? ctx().CompetenciaAtual.mid(2, 4) : ctx().AnoExercicio;
    o.undGestora = ctx().UnidadeGestora;
    o.unidade = ctx().NomeEntidade;
    o.cnpjEntidade = ctx().CnpjEntidade;
    if (!ctx().VersaoReceita.isEmpty())
        o.versaoReceita = ctx().VersaoReceita;
    o.pasta = pasta_->text();
    o.nome = nome_->text();
    o.cargo = cargo_->text();
    o.cpf = cpf_->valor();
    o.telefone = telefone_->text();
    o.email = email_->text();
    o.codigoSecretaria = codigo_->text();
    o.finalidade = finalidade_->indice();
    return o;
}

void TFrmGerarMANAD::gerar()
{
    const OpcoesManad o = opcoes();
    if (!camposManadPreenchidos(o)) {
        ui().warning(kMsgManadInvalidas, kCaptionSistema);
        return;
    }
    total_->setValue(0);
    atual_->setValue(0);
    ResultadoManad r;
    try {
        r = GeradorManad(BancoAno()).gerar(o, [this](int passo, int total) {
            total_->setRange(0, total);
            total_->setValue(passo);
        });
    } catch (const std::exception& e) {
        total_->setValue(0);
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    if (!r.gerado()) {
        total_->setValue(0);
        ui().error(r.mensagem());
        return;
    }
    for (const char* l : {"", "**************************", "Arquivo gerado com Sucesso", "**************************"})
        log_->appendPlainText(QString::fromLatin1(l));
    QApplication::beep();
    ui().info(kMsgManadGerado);
    total_->setValue(0);
    atual_->setValue(0);
}

} // namespace tavrin
