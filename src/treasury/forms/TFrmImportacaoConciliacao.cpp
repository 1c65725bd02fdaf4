#include "treasury/forms/TFrmImportacaoConciliacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Bancos.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmImportacaoConciliacao::TFrmImportacaoConciliacao(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmImportacaoConciliacao"));
    setWindowTitle(QStringLiteral("Importarção do Movimento de Conciliação Bancária"));
    const QString competencia = ctx().CompetenciaAtual;
    const QString anterior = competenciaAnterior(competencia);
    auto* raiz = new QVBoxLayout(this);
    auto* listas = new QHBoxLayout;
    auto lista = [&](const QString& titulo, const char* nome) {
        auto* caixa = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(caixa);
        l->addWidget(new QLabel(QStringLiteral("Código    Conta   Cheque         Valor R$"), caixa));
        auto* w = new QListWidget(caixa);
        w->setObjectName(QString::fromLatin1(nome));
        w->setSelectionMode(QAbstractItemView::ExtendedSelection);
        w->setSortingEnabled(true);
        w->setFont(QFont(QStringLiteral("Monospace")));
        l->addWidget(w);
        listas->addWidget(caixa);
        return w;
    };
    esquerda_ =
        lista(QStringLiteral(" Conciliação da Competência: ") + anterior.left(2) + u'/' + anterior.mid(2), "LbxOrigem");
    auto* setas = new QVBoxLayout;
    const struct {
        const char *texto, *nome;
    } botoes[] = {{">", "BtnUm"}, {">>", "BtnTodos"}, {"<<", "BtnVoltarTodos"}, {"<", "BtnVoltarUm"}};
    QPushButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = new QPushButton(QString::fromLatin1(botoes[i].texto), this);
        b[i]->setObjectName(QString::fromLatin1(botoes[i].nome));
        setas->addWidget(b[i]);
    }
    listas->addLayout(setas);
    direita_ = lista(QStringLiteral(" Lançamento para Competência: ") + competencia.left(2) + u'/' + competencia.mid(2),
                     "LbxDestino");
    raiz->addLayout(listas);
    raiz->addWidget(
        new QLabel(QStringLiteral("Competência Atual: ") + competencia.left(2) + u'/' + competencia.mid(2), this));
    auto* rodape = new QHBoxLayout;
    auto* importar = new QPushButton(QStringLiteral("&Importar"), this);
    importar->setObjectName(QStringLiteral("BtnImportar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    rodape->addWidget(importar);
    rodape->addWidget(sair);
    raiz->addLayout(rodape);

    connect(b[0], &QPushButton::clicked, this, [this] { mover(esquerda_, direita_, false); });
    connect(b[1], &QPushButton::clicked, this, [this] { mover(esquerda_, direita_, true); });
    connect(b[2], &QPushButton::clicked, this, [this] { mover(direita_, esquerda_, true); });
    connect(b[3], &QPushButton::clicked, this, [this] { mover(direita_, esquerda_, false); });
    connect(esquerda_, &QListWidget::itemDoubleClicked, this, [this] { mover(esquerda_, direita_, false); });
    connect(direita_, &QListWidget::itemDoubleClicked, this, [this] { mover(direita_, esquerda_, false); });
    connect(importar, &QPushButton::clicked, this, [this] { this->importar(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    carregar();
}

void TFrmImportacaoConciliacao::carregar()
{
    esquerda_->clear();
    direita_->clear();
    const ContextoConciliacao c{ctx().CompetenciaAtual, ctx().GrupoTrabalho, ctx().CpfOperador, QDate::currentDate()};
    for (const ItemConciliacao& i : itensParaTransportar(BancoAno(), c))
        esquerda_->addItem(linhaTransporte(i));
}

void TFrmImportacaoConciliacao::mover(QListWidget* de, QListWidget* para, bool todas)
{
    for (int i = de->count() - 1; i >= 0; --i)
        if (todas || de->item(i)->isSelected())
            para->addItem(de->takeItem(i));
}

void TFrmImportacaoConciliacao::importar()
{
    if (direita_->count() == 0) {
        ui().warning(kMsgSelecioneTransporte, kCaptionSistema);
        return;
    }
    if (!ui().question(kCaptionSistema, kMsgIniciarTransporte))
        return;
    std::vector<int> codigos;
    for (int i = direita_->count() - 1; i >= 0; --i)
        codigos.push_back(codigoDaLinhaTransporte(direita_->item(i)->text()));
    const ContextoConciliacao c{ctx().CompetenciaAtual, ctx().GrupoTrabalho, ctx().CpfOperador, QDate::currentDate()};
    int copiados = 0;
    try {
        copiados = transportarItensConciliacao(BancoAno(), codigos, c);
    } catch (const std::exception&) {
        ui().error(kMsgErroTransporte);
        reject();
        return;
    }
    if (copiados > 0)
        ui().info(msgTransporteConcluido(copiados, c.competencia));
    else
        ui().warning(msgTransporteConcluido(copiados, c.competencia), kCaptionSistema);
    carregar();
}

} // namespace tavrin
