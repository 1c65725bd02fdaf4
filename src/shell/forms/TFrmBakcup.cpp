/*
 * Runs the backup and restore dialog as a thin layer over processo_, which does the archiving and
 * may refuse an option. The constructor builds the widgets around a two-way radio group.
 * opcaoEscolhida turns each choice into enabled or disabled controls, and the button handlers call
 * processo_ and then reread the list of archives. Progress comes back through a callback that
 * moves gauge_.
 */
#include "shell/forms/TFrmBakcup.h"

#include "core/Contexto.h"
#include "shell/forms/Guardado.h"
#include "kit/forms/GrupoRadio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {
// Takes the address of the member pointer, not of the bar, because processo_ is initialised before
// the QProgressBar exists. The callback follows the pointer at each call and does nothing while it
// is null. It replaces any progresso the caller had put in ambiente.
AmbienteBackup comGauge(AmbienteBackup a, QProgressBar** gauge)
{
    a.progresso = [gauge](int p) {
        if (*gauge) {
            (*gauge)->setValue(p);
            // The work runs inside a click handler, which holds up the event loop; handling
            // pending events here keeps the window redrawn between steps.
            QApplication::processEvents();
        }
    };
    return a;
}
} // namespace

TFrmBakcup::TFrmBakcup(db::Database& banco, QWidget* parent, AmbienteBackup ambiente)
    : JanelaModal(parent), processo_(banco, QDateTime::currentDateTime(), comGauge(std::move(ambiente), &gauge_))
{
    setObjectName(QStringLiteral("TFrmBakcup"));
    setWindowTitle(QStringLiteral("Backup ou Restauração"));
    gauge_ = nullptr;
    opcoes_ = new GrupoRadio(
        QStringLiteral("Selecione a opção desejada "),
        {QStringLiteral("Criar Backup (Cópia de Segurança)"), QStringLiteral("Restaurar Backup (Cópia de Segurança)")},
        this);
    opcoes_->setObjectName(QStringLiteral("rgOpcao"));
    opcoes_->definirIndice(0);
    pasta_ = new QLabel(processo_.pasta(), this);
    pasta_->setObjectName(QStringLiteral("lblPasta"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("lbArquivos"));
    gauge_ = new QProgressBar(this);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    criar_ = new QPushButton(QStringLiteral("Criar Backup"), this);
    criar_->setObjectName(QStringLiteral("btnCriar"));
    restaurar_ = new QPushButton(QStringLiteral("Restaurar Backup"), this);
    restaurar_->setObjectName(QStringLiteral("btnRestaurar"));
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(criar_);
    botoes->addWidget(restaurar_);
    botoes->addStretch();
    botoes->addWidget(fechar_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(opcoes_);
    l->addWidget(pasta_);
    l->addWidget(lista_);
    l->addWidget(gauge_);
    l->addLayout(botoes);

    recarregarLista();
    // The radio index was set before its signal was connected, so the state for option 0 is set by
    // hand.
    criar_->setEnabled(true);
    restaurar_->setEnabled(false);
    lista_->setEnabled(false);

    connect(opcoes_, &GrupoRadio::indiceAlterado, this, &TFrmBakcup::opcaoEscolhida);
    connect(criar_, &QPushButton::clicked, this, guardado([this] {
                processo_.criarBackup();
                recarregarLista();
            }));
    connect(restaurar_, &QPushButton::clicked, this, guardado([this] {
                const QListWidgetItem* item = lista_->currentItem();
                // Clearing the selection leaves the current item in place, so isSelected is tested
                // too; with nothing selected, restaurar receives an empty string.
                processo_.restaurar(item && item->isSelected() ? item->text() : QString());
                recarregarLista();
            }));
    connect(fechar_, &QPushButton::clicked, this, guardado([this] {
                QApplication::beep();
                close();
            }));
    resize(620, 420);
}

void TFrmBakcup::recarregarLista()
{
    lista_->clear();
    lista_->addItems(processo_.arquivos());
}

void TFrmBakcup::opcaoEscolhida(int indice)
{
    lista_->clearSelection();
    // A refused option puts the radio group back to the one processo_ still holds and leaves the
    // buttons as they were.
    if (!processo_.escolherOpcao(indice)) {
        opcoes_->definirIndice(processo_.opcao());
        return;
    }
    criar_->setEnabled(indice == 0);
    restaurar_->setEnabled(processo_.restauracaoDisponivel());
    lista_->setEnabled(indice == 1);
}

void TFrmBakcup::closeEvent(QCloseEvent* e)
{
    lista_->clear();
    gauge_->setValue(0);
    JanelaModal::closeEvent(e);
}

} // namespace tavrin
