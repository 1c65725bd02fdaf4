/*
 * Asks for one budget field and a code and turns the pair into a condition for the caller. The
 * answer travels through the working context: the constructor resets it, OK fills it and closing
 * by reject clears the condition. Callers should test SelecaoCampoConfirmada before using
 * FiltroCamposSelecionados.
 */
#include "shell/forms/TFrmSelecaoCampo.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Selecao.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmSelecaoCampo::TFrmSelecaoCampo(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmSelecaoCampo"));
    setWindowTitle(QStringLiteral("Seleção do Campo"));
    // Reset at construction, so an answer left by an earlier use cannot pass for this one.
    ctx().SelecaoCampoConfirmada = false;
    ctx().FiltroCamposSelecionados.clear();

    campos_ = new GrupoRadio(QStringLiteral(" Campos "), kCamposSelecao, this);
    codigo_ = new EditCodigo(10, this);
    codigo_->setObjectName(QStringLiteral("codigo"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campos_);
    layout->addWidget(codigo_);
    layout->addLayout(botoes);

    connect(ok_, &QPushButton::clicked, this, [this] {
        // Without a condition the dialog stays open after the warning and the context is
        // untouched.
        const auto condicao = condicaoCampo(campos_->indice(), codigo_->text());
        if (!condicao) {
            ui().warning(kMsgEscolhaCampo, kCaptionSistema);
            return;
        }
        ctx().SelecaoCampoConfirmada = true;
        ctx().FiltroCamposSelecionados = *condicao;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &TFrmSelecaoCampo::reject);
}

void TFrmSelecaoCampo::reject()
{
    // The flag needs no reset here: it has been false since construction, and OK sets it just
    // before accepting.
    ctx().FiltroCamposSelecionados.clear();
    JanelaModal::reject();
}

} // namespace tavrin
