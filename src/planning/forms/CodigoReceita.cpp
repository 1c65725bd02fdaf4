#include "planning/forms/CodigoReceita.h"

#include "db/Dataset.h"
#include "kit/forms/ComboLookup.h"
#include "planning/ReceitasLOA.h"
#include "registries/forms/JanelasRegistros.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavrin {

CodigoReceita::CodigoReceita(QLineEdit* codigo, db::Database& banco, const QString& versaoReceita, bool loa,
                             QWidget* pai)
    : QObject(pai),
      codigo_(codigo),
      codigos_(std::make_unique<db::Dataset>(QStringLiteral("cdsTBReceita"), &banco)),
      versao_(versaoReceita),
      loa_(loa)
{
    abrirCodigosReceita(*codigos_, versao_, loa_);
    lista_ = new ComboLookup(pai);
    lista_->setObjectName(QStringLiteral("LookupCodigo"));
    lista_->configurar(*codigos_, QStringLiteral("CODIGO"), QStringLiteral("DESCR"), true);
    // Reached by Tab the list would take the next keys as a search and
    // change the code just typed; it is chosen with the mouse.
    lista_->setFocusPolicy(Qt::ClickFocus);
    cadastro_ = new QPushButton(QStringLiteral("..."), pai);
    cadastro_->setObjectName(QStringLiteral("btnCadastroReceita"));
    cadastro_->setToolTip(QStringLiteral("Cadastro de Receitas Orçamentárias"));
    cadastro_->setFocusPolicy(Qt::ClickFocus);
    linha_ = new QHBoxLayout;
    linha_->addWidget(codigo_);
    linha_->addWidget(lista_, 1);
    linha_->addWidget(cadastro_);

    connect(codigo_, &QLineEdit::textChanged, lista_, [this](const QString& t) { lista_->definirChave(t); });
    // A code picked from the list is as if typed: the edit's own follow-ups
    // (the kind of entry, the PPA's value) run on it.
    connect(lista_, &ComboLookup::chaveAlterada, codigo_, [this] {
        const QString escolhido = lista_->chave().asString().trimmed();
        if (escolhido.isEmpty() || escolhido == codigo_->text())
            return;
        codigo_->setText(escolhido);
        emit codigo_->editingFinished();
    });
    connect(cadastro_, &QPushButton::clicked, this, [this, pai] {
        abrirJanelaRegistro(QStringLiteral("TTBReceitaNovo"), pai);
        recarregar();
    });
}

CodigoReceita::~CodigoReceita() = default;

void CodigoReceita::setEnabled(bool habilitado)
{
    for (QWidget* w : {static_cast<QWidget*>(lista_), static_cast<QWidget*>(cadastro_)})
        w->setEnabled(habilitado);
}

void CodigoReceita::recarregar()
{
    // Back on the code the edit shows, which the reload would otherwise drop.
    abrirCodigosReceita(*codigos_, versao_, loa_);
    lista_->recarregar();
    lista_->definirChave(codigo_->text());
}

} // namespace tavrin
