#include "shell/forms/FrmNovaInstalacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeCampos.h"
#include "shell/Estados.h"
#include "shell/Login.h"
#include "shell/forms/TFrmEspera.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

FrmNovaInstalacao::FrmNovaInstalacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNovaInstalacao"));
    setWindowTitle(kCaptionInstalacao);

    nome_ = campoTexto(QStringLiteral("edNome"), kTamanhoNomeOperador);
    cpf_ = new EditMascara(kMascaraCpf, this, u'_');
    cpf_->setObjectName(QStringLiteral("edCpf"));
    senha_ = campoTexto(QStringLiteral("edSenha"), kTamanhoMaximoSenha);
    senha_->setEchoMode(QLineEdit::Password);
    confirmacao_ = campoTexto(QStringLiteral("edConfirmacao"), kTamanhoMaximoSenha);
    confirmacao_->setEchoMode(QLineEdit::Password);
    prefeitura_ = campoTexto(QStringLiteral("edPrefeitura"), kTamanhoPrefeitura);
    prefeitura_->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    municipio_ = campoTexto(QStringLiteral("edMunicipio"), kTamanhoMunicipio);
    estado_ = new QComboBox(this);
    estado_->setObjectName(QStringLiteral("cbEstado"));
    estado_->addItems(EstadosBrasileiros());
    estado_->setCurrentText(QStringLiteral("PARAÍBA"));
    pasta_ = campoTexto(QStringLiteral("edPasta"), 0);
    pasta_->setText(ctx().PastaPrograma + QStringLiteral("Dados"));
    auto* procurar = new QPushButton(QStringLiteral("..."), this);
    procurar->setObjectName(QStringLiteral("btnPasta"));
    procurar->setAutoDefault(false);
    ano_ = new QComboBox(this);
    ano_->setObjectName(QStringLiteral("cbAno"));
    for (int a = kAnoMinimo.toInt(); a <= kAnoMaximoInstalacao.toInt(); ++a)
        ano_->addItem(QString::number(a));
    ano_->setCurrentText(kAnoMaximoInstalacao);

    auto* pastaLinha = new QHBoxLayout;
    pastaLinha->setContentsMargins(0, 0, 0, 0);
    pastaLinha->addWidget(pasta_);
    pastaLinha->addWidget(procurar);
    auto* pastaCampo = new QWidget(this);
    pastaCampo->setLayout(pastaLinha);

    using C = CampoInstalacao;
    const struct {
        C campo;
        const char* rotulo;
        QWidget* controle;
        QWidget* foco;
    } linhas[] = {
        {C::Nome, "Nome do administrador", nome_, nome_},
        {C::Cpf, "CPF do administrador", cpf_, cpf_},
        {C::Senha, "Senha", senha_, senha_},
        {C::Confirmacao, "Confirme a senha", confirmacao_, confirmacao_},
        {C::Prefeitura, "Unidade de trabalho", prefeitura_, prefeitura_},
        {C::Municipio, "Município", municipio_, municipio_},
        {C::Estado, "Estado", estado_, estado_},
        {C::PastaDados, "Pasta de dados da unidade", pastaCampo, pasta_},
        {C::Ano, "Exercício", ano_, ano_},
    };
    auto* grade = new QGridLayout;
    int linha = 0;
    for (const auto& l : linhas) {
        // Every line is needed to create the installation.
        auto* rotulo = new QLabel(rotuloObrigatorio(QString::fromUtf8(l.rotulo)), this);
        rotulo->setBuddy(l.foco);
        l.foco->setProperty(kPropriedadeObrigatorio, true);
        auto* erro = new QLabel(this);
        erro->setStyleSheet(QStringLiteral("color: #B00000;"));
        erro->setVisible(false);
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(l.controle, linha, 1);
        grade->addWidget(erro, linha + 1, 1);
        erros_[l.campo] = erro;
        campos_[l.campo] = l.foco;
        linha += 2;
    }
    grade->setVerticalSpacing(2);

    auto* titulo =
        new QLabel(QStringLiteral("Dados da nova instalação: o administrador, a primeira unidade de trabalho "
                                  "e o exercício."),
                   this);
    titulo->setWordWrap(true);
    criar_ = new QPushButton(QStringLiteral("Criar Instalação"), this);
    criar_->setObjectName(QStringLiteral("btnCriar"));
    criar_->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), this));
    botoes->addStretch();
    botoes->addWidget(criar_);
    botoes->addWidget(cancelar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addSpacing(8);
    l->addLayout(grade);
    l->addSpacing(8);
    l->addLayout(botoes);

    connect(procurar, &QPushButton::clicked, this, &FrmNovaInstalacao::escolherPasta);
    connect(criar_, &QPushButton::clicked, this, &FrmNovaInstalacao::criarInstalacao);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    nome_->setFocus();
}

QLineEdit* FrmNovaInstalacao::campoTexto(const QString& nome, int largura)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    if (largura > 0)
        e->setMaxLength(largura);
    return e;
}

DadosInstalacao FrmNovaInstalacao::dados() const
{
    return {nome_->text(),      cpf_->text(),           senha_->text(), confirmacao_->text(), prefeitura_->text(),
            municipio_->text(), estado_->currentText(), pasta_->text(), ano_->currentText()};
}

QString FrmNovaInstalacao::erroDe(CampoInstalacao campo) const
{
    const QLabel* e = erros_.at(campo);
    return e->isVisibleTo(this) ? e->text() : QString();
}

void FrmNovaInstalacao::escolherPasta()
{
    if (const auto p = ui().chooseFolder(QStringLiteral("Pasta de dados da unidade"), pasta_->text()))
        pasta_->setText(*p);
}

void FrmNovaInstalacao::criarInstalacao()
{
    for (auto& [campo, rotulo] : erros_) {
        rotulo->clear();
        rotulo->setVisible(false);
    }
    const DadosInstalacao d = dados();
    const QList<ErroInstalacao> erros = ConferirInstalacao(d);
    if (!erros.isEmpty()) {
        for (const ErroInstalacao& e : erros) {
            erros_.at(e.campo)->setText(e.mensagem);
            erros_.at(e.campo)->setVisible(true);
        }
        campos_.at(erros.front().campo)->setFocus();
        return;
    }
    // The refusals of the last try go away before the long work starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool criada = InstalarComMensagens(d, [this, espera = CallbackEspera(this)](bool mostrar) {
        // The messages after the work need the normal cursor.
        if (!mostrar)
            QApplication::restoreOverrideCursor();
        espera(mostrar);
    });
    if (criada)
        accept();
}

} // namespace tavrin
