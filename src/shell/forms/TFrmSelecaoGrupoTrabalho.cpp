/*
 * Lets the user pick one line from a list given by the caller and returns its index. The static
 * escolher builds the window, runs it and reads the combo box afterwards, so the dialog result
 * plays no part.
 */
#include "shell/forms/TFrmSelecaoGrupoTrabalho.h"

#include "shell/Sessao.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmSelecaoGrupoTrabalho::TFrmSelecaoGrupoTrabalho(const QStringList& linhas, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelecaoGrupoTrabalho"));
    setWindowTitle(kCaptionSelecaoGrupo);
    auto* rotulo = new QLabel(kRotuloGruposTrabalho, this);
    grupos_ = new QComboBox(this);
    grupos_->setObjectName(QStringLiteral("cbGrupos"));
    grupos_->setEditable(false);
    grupos_->addItems(linhas);
    // An empty list has no line to show, hence index -1.
    grupos_->setCurrentIndex(linhas.isEmpty() ? -1 : 0);
    grupos_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    rotulo->setBuddy(grupos_);
    selecionar_ = new QPushButton(QStringLiteral("Selecionar"), this);
    selecionar_->setObjectName(QStringLiteral("btnSelecionar"));
    selecionar_->setDefault(true);

    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo);
    l->addWidget(grupos_);
    l->addWidget(selecionar_, 0, Qt::AlignRight);
    connect(selecionar_, &QPushButton::clicked, this, &QDialog::accept);
    grupos_->setFocus();
}

int TFrmSelecaoGrupoTrabalho::linhaMostrada() const
{
    // Turns the -1 of an empty list into 0, so a result of 0 does not prove that a line exists;
    // callers must check their own list before indexing with it.
    return std::max(0, grupos_->currentIndex());
}

int TFrmSelecaoGrupoTrabalho::escolher(const QStringList& linhas, QWidget* parent)
{
    TFrmSelecaoGrupoTrabalho janela(linhas, parent);
    janela.exec();
    // Accepted or not: the choice is the line shown.
    return janela.linhaMostrada();
}

} // namespace tavrin
