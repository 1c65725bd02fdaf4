#include "registries/forms/TfrmTabelas.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "registries/TDMCadastro.h"
#include "registries/TDMExe.h"
#include "registries/TQr_Rel_Tabela.h"
#include "registries/TdmEmpresa.h"
#include "registries/TdmFornec.h"
#include "registries/forms/JanelasRegistros.h"
#include "registries/forms/RegistryForm.h"
#include "report/forms/ReportOutput.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/Faixa.h"
#include "shell/TDM.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

std::vector<std::function<std::shared_ptr<void>()>>& modulosTabelas()
{
    static std::vector<std::function<std::shared_ptr<void>()>> m;
    return m;
}

TfrmTabelas::TfrmTabelas(QWidget* parent) : JanelaModal(parent), opcoes_(opcoesTabelas())
{
    setObjectName(QStringLiteral("frmTabelas"));
    setWindowTitle(QStringLiteral("Tabelas"));
    // Owned by the hub, so every registry opened from it finds them.
    modulos_ = {TDMCadastro::criar(), TdmRelFinanceiro::criar(), TdmEmpresa::criar(), TDMExe::criar(),
                TdmFornec::criar()};
    for (const auto& criar : modulosTabelas())
        modulos_.push_back(criar());

    auto* layout = new QVBoxLayout(this);
    auto* tabelas = new QGroupBox(QStringLiteral("Tabelas do Sistema "), this);
    auto* grade = new QGridLayout(tabelas);
    grupo_ = new QButtonGroup(this);
    int linha = 0;
    for (const OpcaoTabela& o : opcoes_) {
        grade->addWidget(new QLabel(QString::number(o.numero).rightJustified(2, QLatin1Char('0')), tabelas), linha, 0);
        auto* botao = new QRadioButton(o.texto, tabelas);
        botao->setObjectName(QStringLiteral("Opcao%1").arg(o.numero));
        grupo_->addButton(botao, o.numero);
        grade->addWidget(botao, linha++, 1);
    }
    layout->addWidget(tabelas);

    auto* impressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    auto* li = new QHBoxLayout(impressao);
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), impressao);
    imprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* visualizar = new QPushButton(QStringLiteral("&Visualizar"), impressao);
    visualizar->setObjectName(QStringLiteral("btVisualizar"));
    li->addWidget(imprimir);
    li->addWidget(visualizar);
    layout->addWidget(impressao);

    auto* botoes = new QHBoxLayout;
    auto* acessar = new QPushButton(QStringLiteral("&Acessar Tabela"), this);
    acessar->setObjectName(QStringLiteral("btAcessar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("btSair"));
    botoes->addWidget(acessar);
    botoes->addWidget(sair);
    layout->addLayout(botoes);

    connect(imprimir, &QPushButton::clicked, this, [this] { emitirListagem(QStringLiteral("0")); });
    connect(visualizar, &QPushButton::clicked, this, [this] { emitirListagem(QStringLiteral("1")); });
    connect(acessar, &QPushButton::clicked, this, [this] { acessarTabela(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTabelas::~TfrmTabelas() = default;

int TfrmTabelas::opcao() const
{
    return std::max(0, grupo_->checkedId());
}

void TfrmTabelas::escolher(int numero)
{
    if (auto* b = grupo_->button(numero))
        b->setChecked(true);
}

void TfrmTabelas::acessarTabela()
{
    const int n = opcao();
    if (n == 0)
        return;
    // A registry this area does not know (none today) is said, never ignored.
    if (!abrirJanelaRegistro(opcoes_[size_t(n - 1)].registro, this))
        ui().info(kMsgRotinaIndisponivel);
}

bool TfrmTabelas::emitirListagem(const QString& destino, const QString& pdf)
{
    const int n = opcao();
    if (n == 0 || !opcoes_[size_t(n - 1)].listagem)
        return false;
    const ListagemTabela& l = *opcoes_[size_t(n - 1)].listagem;
    TQr_Rel_Tabela listagem(l);
    listagem.setRows(consultaListagem(DM().MDatabasePrincipal, l, ctx().VersaoReceita, ctx().VersaoFonte));
    return report::emitir(listagem, destino, pdf, 1, this);
}

void TfrmTabelas::done(int r)
{
    liberarModulos();
    JanelaModal::done(r);
}

void TfrmTabelas::liberarModulos()
{
    modulos_.clear();
}

} // namespace tavrin
