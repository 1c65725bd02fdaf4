/*
 * Builds a small modal dialog over a Registry owned by the caller and adds one source with its
 * percentage to it. The constructor opens the source list, lays out the inputs and shows the share
 * already committed. gravar() then passes the chosen key and the amount to incluirFonteReceita,
 * whose answer decides whether the dialog closes. The registry is held by reference, so it must
 * outlive the window.
 */
#include "registries/forms/TFrmInfomarFonteReceita.h"

#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "registries/CadastroReceita.h"
#include "registries/Registry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmInfomarFonteReceita::TFrmInfomarFonteReceita(Registry& receita, QWidget* parent)
    : JanelaModal(parent), receita_(receita)
{
    setObjectName(QStringLiteral("TFrmInfomarFonteReceita"));
    setWindowTitle(QStringLiteral("Fontes para Receita"));
    // CustomizeWindowHint with only the title hint asks for a title bar without a close button,
    // which leaves Gravar and Cancelar as the visible ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* grupoReceita = new QGroupBox(QStringLiteral("Receita"), this);
    auto* lr = new QVBoxLayout(grupoReceita);
    lr->addWidget(
        new QLabel(receita.texto(QStringLiteral("CODIGO")) + QLatin1Char(' ') + receita.texto(QStringLiteral("DESCR")),
                   grupoReceita));
    layout->addWidget(grupoReceita);

    auto* grupo = new QGroupBox(QStringLiteral("Fonte/Percentual"), this);
    auto* form = new QFormLayout(grupo);
    // Keep this ahead of configurar(), which takes the cdsTBFonte list from the same registry.
    abrirFontesAtivas(receita);
    fonte_ = new ComboLookup(grupo);
    fonte_->setObjectName(QStringLiteral("cbFonte"));
    fonte_->configurar(receita.lista(QStringLiteral("cdsTBFonte")), QStringLiteral("CODIGO"), QStringLiteral("DESCR"));
    form->addRow(QStringLiteral("Fonte"), fonte_);
    percentual_ = new EditDinheiro(grupo);
    percentual_->setObjectName(QStringLiteral("edPercentual"));
    form->addRow(QStringLiteral("Percentual (%)"), percentual_);
    // The committed percentage is worked out once, here; the label does not follow what is typed
    // in the box above.
    form->addRow(new QLabel(QStringLiteral("Percentual Comprometido: ") + percentualComprometido(receita).format() +
                                QStringLiteral("%"),
                            grupo));
    layout->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), this);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(gravar, &QPushButton::clicked, this, &TFrmInfomarFonteReceita::gravar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// A false answer keeps the dialog open with both inputs as typed and the cursor on the percentage,
// so the user can correct and try again.
void TFrmInfomarFonteReceita::gravar()
{
    if (incluirFonteReceita(receita_, fonte_->chave().asString(), percentual_->valorConferido()))
        accept();
    else
        percentual_->setFocus();
}

} // namespace tavrin
