#include "fiscal/parametros/forms/JanelaComplementoReoRgf.h"

#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditDinheiro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

JanelaComplementoReoRgf::JanelaComplementoReoRgf(const QString& classe, const QString& titulo, QString campoUnidade,
                                                 QWidget* parent)
    : JanelaInfoReoRgf(parent), campoUnidade_(std::move(campoUnidade))
{
    setObjectName(classe);
    setWindowTitle(titulo);
}

void JanelaComplementoReoRgf::montar(const QString& aba, const std::vector<LinhaComplemento>& linhas)
{
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(montarUnidade(campoUnidade_));
    auto* corpo = new QWidget(pagina);
    auto* g = new QGridLayout(corpo);
    adicionarLinhas(g, linhas);
    v->addWidget(new CorpoRolavel(corpo, pagina), 1);
    abas->addTab(pagina, aba);

    // Item 30 up to 2020 is the RREO Anexo VIII builders' own figure.
    if (auto* fundeb = findChild<EditDinheiro*>(kCampoFundebCalculado))
        fundeb->setEnabled(false);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(abas);
    raiz->addLayout(barraGravarSair(QStringLiteral("btnAlterar"), QStringLiteral("&Alterar"), [this] { gravar(); }));
    if (auto* codigo = findChild<QLineEdit*>(QStringLiteral("edtUnidade")))
        codigo->setFocus();
}

bool JanelaComplementoReoRgf::gravar()
{
    return gravarComplemento(edicao(), campoUnidade_);
}

} // namespace tavrin
