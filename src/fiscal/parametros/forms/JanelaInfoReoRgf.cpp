#include "fiscal/parametros/forms/JanelaInfoReoRgf.h"

#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/Vinculador.h"
#include "registries/TDMCadastro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavrin {

namespace {

const QString kSqlUnidades = QStringLiteral("select * from TBORGAO order by DESCR");

} // namespace

JanelaInfoReoRgf::JanelaInfoReoRgf(QWidget* parent) : JanelaModal(parent)
{
    edicao_.abrir();
    vinculo_ = new Vinculador(edicao_.dados(), this);
}

JanelaInfoReoRgf::~JanelaInfoReoRgf()
{
    if (cadastro_)
        cadastro_->cdsTBOrgao.restoreDefaultCommandText();
}

void JanelaInfoReoRgf::done(int r)
{
    // What was typed since the last save is lost.
    edicao_.descartar();
    JanelaModal::done(r);
}

EditDinheiro* JanelaInfoReoRgf::caixaValor(const QString& campo, QWidget* dono)
{
    auto* e = new EditDinheiro(dono);
    e->setObjectName(campo);
    vinculo_->ligar(e, campo);
    return e;
}

void JanelaInfoReoRgf::adicionarLinhas(QGridLayout* grade, const std::vector<LinhaComplemento>& linhas)
{
    QWidget* dono = grade->parentWidget();
    for (const LinhaComplemento& l : linhas) {
        const int linha = grade->rowCount();
        auto* rotulo = new QLabel(l.rotulo, dono);
        rotulo->setWordWrap(true);
        grade->addWidget(rotulo, linha, 0);
        int coluna = 1;
        for (const QString& c : l.campos)
            grade->addWidget(caixaValor(c, dono), linha, coluna++);
    }
}

QWidget* JanelaInfoReoRgf::montarUnidade(const QString& campo)
{
    cadastro_ = TDMCadastro::criar();
    cadastro_->cdsTBOrgao.reopen(kSqlUnidades);
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->addWidget(new QLabel(QStringLiteral("Unidade Orçamentária"), w));
    auto* codigo = new EditCodigo(5, w);
    codigo->setObjectName(QStringLiteral("edtUnidade"));
    codigo->setMaximumWidth(70);
    h->addWidget(codigo);
    auto* lista = new ComboLookup(w);
    lista->setObjectName(QStringLiteral("cbUnidade"));
    lista->configurar(cadastro_->cdsTBOrgao, QStringLiteral("CODIGO"), QStringLiteral("DESCR"));
    h->addWidget(lista, 1);
    vinculo_->ligar(codigo, campo);
    vinculo_->ligar(lista, campo);
    return w;
}

QPushButton* JanelaInfoReoRgf::botao(const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* JanelaInfoReoRgf::barraGravarSair(const QString& nome, const QString& texto,
                                               const std::function<void()>& gravar)
{
    auto* gravarBotao = botao(nome, texto);
    auto* sair = botao(QStringLiteral("btnSair"), QStringLiteral("&Sair"));
    connect(gravarBotao, &QPushButton::clicked, this, gravar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(gravarBotao);
    barra->addWidget(sair);
    return barra;
}

} // namespace tavrin
