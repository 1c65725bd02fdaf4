#include "fiscal/parametros/forms/JanelaInfoReoRgf.h"

#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/Vinculador.h"
#include "registries/TDMCadastro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    // What was typed since the last save is lost. The boxes empty as the
    // row goes, and the one the cursor leaves as the window hides is no
    // exit the operator made: its check stays quiet (fechando).
    fechando_ = true;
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
    QGroupBox* area = nullptr;
    QGroupBox* grupo = nullptr;
    QGridLayout* alvo = grade; // where the next line goes
    for (const LinhaComplemento& l : linhas) {
        if (l.area.isEmpty() && l.grupo.isEmpty()) {
            area = grupo = nullptr;
            alvo = grade;
        } else {
            if (!l.area.isEmpty() && (!area || area->title() != l.area)) {
                area = new QGroupBox(l.area, dono);
                new QVBoxLayout(area);
                grade->addWidget(area, grade->rowCount(), 0, 1, -1);
                grupo = nullptr;
            }
            if (!grupo || grupo->title() != l.grupo) {
                grupo = new QGroupBox(l.grupo, area ? static_cast<QWidget*>(area) : dono);
                alvo = new QGridLayout(grupo);
                if (area)
                    area->layout()->addWidget(grupo);
                else
                    grade->addWidget(grupo, grade->rowCount(), 0, 1, -1);
            }
        }
        QWidget* pai = alvo->parentWidget();
        const int linha = alvo->rowCount();
        if (!l.rotulo.isEmpty()) {
            auto* rotulo = new QLabel(l.rotulo, pai);
            rotulo->setWordWrap(true);
            alvo->addWidget(rotulo, linha, 0);
        }
        int coluna = 1;
        // A heading over the boxes below: each title centred over its box.
        for (const QString& t : l.titulos) {
            auto* titulo = new QLabel(t, pai);
            titulo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            alvo->addWidget(titulo, linha, coluna++);
        }
        for (const QString& c : l.campos)
            alvo->addWidget(caixaValor(c, pai), linha, coluna++);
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
    connect(gravarBotao, &QPushButton::clicked, this, [this, gravar] {
        conferirDinheiro(this);
        gravar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(gravarBotao);
    barra->addWidget(sair);
    return barra;
}

} // namespace tavrin
