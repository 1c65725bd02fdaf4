/*
 * Pairs one retention account with the managing units it serves, using the two lists of a
 * ListaDupla. The constructor offers the units found in the database and, for an existing account,
 * moves those already related to the chosen side; done() then stores the codes on that side.
 */
#include "registries/forms/TFrmCad_Retencao_UG.h"

#include "kit/forms/ListaDupla.h"
#include "registries/LigacoesConta.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmCad_Retencao_UG::TFrmCad_Retencao_UG(db::Database& banco, int conta, const QString& descricao, bool alteracao,
                                         QWidget* parent)
    : JanelaModal(parent), banco_(banco), conta_(conta)
{
    setObjectName(QStringLiteral("TFrmCad_Retencao_UG"));
    setWindowTitle(QStringLiteral("Relacionamento da Retenção com as Unidades Gestoras"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(
        new QLabel(QStringLiteral("Retenção: ") + QString::number(conta) + QStringLiteral(" - ") + descricao, this));
    l->addWidget(new QLabel(QStringLiteral("UG Disponíveis / UG Relacionadas com a Retenção"), this));
    unidades_ = new ListaDupla(this);
    unidades_->setObjectName(QStringLiteral("lstUG"));
    QList<ListaDupla::Item> itens;
    for (const QString& u : unidadesGestoras(banco))
        itens.append({u, u});
    unidades_->definirItens(itens);
    if (alteracao) {
        // Selects the related units on the left, then clicks the include button to move them as a
        // user would. The match takes the text before the first space, so an item shown as "03
        // Saúde" compares as "03".
        const QStringList relacionadas = unidadesDaRetencao(banco, conta);
        for (int i = 0; i < unidades_->disponiveis()->count(); ++i)
            unidades_->disponiveis()->item(i)->setSelected(
                relacionadas.contains(unidades_->disponiveis()->item(i)->text().section(QLatin1Char(' '), 0, 0)));
        unidades_->botaoIncluir()->click();
    }
    l->addWidget(unidades_);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    l->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmCad_Retencao_UG::done(int r)
{
    // accept() and reject() both end in done(), so the choice is stored whatever r holds.
    gravarRetencaoUG(banco_, conta_, unidades_->codigosEscolhidos());
    JanelaModal::done(r);
}

} // namespace tavrin
