/*
 * Edits a private copy of one procurement contract in a modal form. The constructor fills the
 * boxes from the contract it receives and remembers the value it had on opening. ok() reads the
 * boxes back into the copy and lets confirmarValorContrato accept or refuse it; acceptance closes
 * the window, and the caller then reads the result through contrato(). The database is kept by
 * reference and must outlive the dialog.
 */
#include "registries/forms/TFrmInfomarValor.h"

#include "core/Contexto.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {

// The opening value never goes below zero: a contract of 1500.00 is remembered as 1500.00, one of
// -5.00 as 0. It stays fixed while the dialog is open, so a second try at OK is still compared
// with the stored value and not with the first try.
TFrmInfomarValor::TFrmInfomarValor(db::Database& banco, const LicitacaoSelecionada& lic, const QString& participante,
                                   ModoCadastro modo, const ContratoLicitacao& contrato, QWidget* parent)
    : JanelaModal(parent),
      banco_(banco),
      lic_(lic),
      contrato_(contrato),
      valorAoAbrir_(contrato.VALOR > Currency() ? contrato.VALOR : Currency())
{
    setObjectName(QStringLiteral("TFrmInfomarValor"));
    setWindowTitle(QStringLiteral("Participante e Valor Contratado"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Participante"), new QLabel(participante, this));
    numero_ = new QLineEdit(contrato.NUMERO, this);
    numero_->setObjectName(QStringLiteral("edNumeroContrato"));
    numero_->setMaxLength(12);
    vigencia_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    vigencia_->setObjectName(QStringLiteral("edVigencia"));
    // A contract without a date leaves the masked box unfilled.
    if (contrato.DATA.isValid())
        vigencia_->setText(contrato.DATA.toString(QStringLiteral("dd/MM/yyyy")));
    valor_ = new EditDinheiro(this);
    valor_->setObjectName(QStringLiteral("edValorContratado"));
    valor_->definirValor(contrato.VALOR);
    anterior_ = new EditDinheiro(this);
    anterior_->setObjectName(QStringLiteral("edValorAnosAnteriores"));
    anterior_->definirValor(contrato.VALOR_ANO_ANTERIOR);
    // The value of earlier years opens for typing only when an existing contract is altered by a
    // user of access level 1. Otherwise the box just shows it, and ok() reads the same value back.
    anterior_->setEnabled(modo == ModoCadastro::Alterar && ctx().NivelAcesso == 1);
    form->addRow(QStringLiteral("Número do Contrato"), numero_);
    form->addRow(QStringLiteral("Data da Vigência do Contrato"), vigencia_);
    form->addRow(QStringLiteral("Valor Contratado R$"), valor_);
    form->addRow(QStringLiteral("Valor (anos anteriores) R$"), anterior_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    form->addRow(ok);
    connect(ok, &QPushButton::clicked, this, &TFrmInfomarValor::ok);
    // What is typed here is the contract: Escape or the window's close asks
    // before dropping it.
    paginaDeManutencao(this);
}

// A date that is incomplete or impossible, such as 31/02/2024, becomes an invalid QDate in the
// copy. After a refusal the copy already holds the typed values, while the window stays open for
// another try.
void TFrmInfomarValor::ok()
{
    contrato_.NUMERO = numero_->text();
    contrato_.DATA = QDate::fromString(vigencia_->text(), QStringLiteral("dd/MM/yyyy"));
    contrato_.VALOR = valor_->valorConferido();
    contrato_.VALOR_ANO_ANTERIOR = anterior_->valorConferido();
    const bool confirmado = confirmarValorContrato(banco_, lic_, valorAoAbrir_, contrato_);
    valor_->definirValor(contrato_.VALOR); // a cut value shows before it is confirmed
    if (confirmado)
        accept();
}

} // namespace tavrin
