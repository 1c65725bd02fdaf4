/*
 * Shows the fontes of one account in a two-sided list, inactive on the left and active on the
 * right. The constructor reads them, puts them all on the left and then moves the active ones
 * across. Nothing is written until confirmar hands the codes of both sides to
 * gravarAtivacaoFontes.
 */
#include "registries/forms/TFrmAtivarDesativarFonte_Conta.h"

#include "kit/forms/ListaDupla.h"
#include "registries/LigacoesConta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmAtivarDesativarFonte_Conta::TFrmAtivarDesativarFonte_Conta(db::Database& banco, int conta, const QString& descricao,
                                                               QWidget* parent)
    : JanelaModal(parent), banco_(banco), conta_(conta)
{
    setObjectName(QStringLiteral("TFrmAtivarDesativarFonte_Conta"));
    setWindowTitle(QStringLiteral("Ativar ou desativar fote de recurso"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(
        new QLabel(QStringLiteral("Conta: ") + QString::number(conta) + QStringLiteral(" - ") + descricao, this));
    l->addWidget(new QLabel(QStringLiteral("Fontes Inativas / Fontes Ativas"), this));
    fontes_ = new ListaDupla(this);
    fontes_->setObjectName(QStringLiteral("lstFontes"));
    const QList<FonteConta> lista = fontesParaAtivacao(banco, conta);
    QList<ListaDupla::Item> itens;
    for (const FonteConta& f : lista)
        itens.append({f.codigo, f.rotulo});
    fontes_->definirItens(itens);
    // Row i on the left is paired with lista[i] by position, so this must run before anything
    // moves and relies on the list keeping the order of itens. With three fontes of which only the
    // second is active, only row 1 is selected and the click below moves it.
    for (int i = 0; i < fontes_->disponiveis()->count(); ++i)
        fontes_->disponiveis()->item(i)->setSelected(lista.value(i).ativa);
    fontes_->botaoIncluir()->click();
    l->addWidget(fontes_);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(sair);
    l->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &TFrmAtivarDesativarFonte_Conta::confirmar);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmAtivarDesativarFonte_Conta::confirmar()
{
    // The window stays open after writing; "&Sair" closes it with accept whether or not anything
    // was confirmed.
    gravarAtivacaoFontes(banco_, conta_, fontes_->codigosDisponiveis(), fontes_->codigosEscolhidos());
}

} // namespace tavrin
