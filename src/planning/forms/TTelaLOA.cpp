#include "planning/forms/TTelaLOA.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "planning/TdmCadastroPPA_LOA.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tavrin {

// The PDF folder chosen once is kept for the later runs of the same program run.
static QString caminhoPDFLOA;

TTelaLOA::TTelaLOA(QWidget* parent) : JanelaModal(parent), dm_(TdmCadastroPPA_LOA::criar())
{
    setObjectName(QStringLiteral("TTelaLOA"));
    setWindowTitle(QStringLiteral("Planejamento Orçamentário"));
    auto* raiz = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    raiz->addWidget(abas);
    auto* emissao = new QWidget(abas);
    emissao->setObjectName(QStringLiteral("TabSheetEmissaoLOA"));
    abas->addTab(emissao, QStringLiteral("Emissão da L.O.A."));
    auto* layout = new QVBoxLayout(emissao);

    auto* lista = new QGridLayout;
    for (const RelatorioLOA& r : relatoriosLOA()) {
        auto* numero = new QLabel(QStringLiteral("%1").arg(r.numero, 2, 10, QLatin1Char('0')), emissao);
        numero->setStyleSheet(QStringLiteral("color: blue"));
        auto* caixa = new QCheckBox(QString::fromUtf8(r.legenda), emissao);
        caixa->setObjectName(QString::fromLatin1(r.caixa));
        caixas_[r.numero] = caixa;
        const int coluna = r.numero <= 15 ? 0 : 2;
        const int linha = r.numero <= 15 ? r.numero - 1 : r.numero - 16;
        lista->addWidget(numero, linha, coluna);
        lista->addWidget(caixa, linha, coluna + 1);
    }
    layout->addLayout(lista);

    auto* opcoes = new QGroupBox(QStringLiteral("Opções dos Relatórios"), emissao);
    auto* lo = new QVBoxLayout(opcoes);
    modalidade_ = new QCheckBox(QStringLiteral("Despesa Orçamentária até  \"MODALIDADE DE APLICAÇÃO\""), opcoes);
    modalidade_->setObjectName(QStringLiteral("CheckBox19"));
    dataHora_ = new QCheckBox(QStringLiteral("Imprimir relatórios com data e hora"), opcoes);
    dataHora_->setObjectName(QStringLiteral("CheckBox20"));
    lo->addWidget(modalidade_);
    lo->addWidget(dataHora_);
    layout->addWidget(opcoes);

    auto* escopo = new QGroupBox(QStringLiteral(" Tipo de Impressão "), emissao);
    escopo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* le = new QHBoxLayout(escopo);
    consolidado_ = new QRadioButton(QStringLiteral("Consolidado"), escopo);
    unidade_ = new QRadioButton(QStringLiteral("UG - Selecionada"), escopo);
    consolidado_->setChecked(true);
    le->addWidget(consolidado_);
    le->addWidget(unidade_);
    layout->addWidget(escopo);
    if (EscopoLOA::escopoFixado(ctx().GruposTrabalhoOperador)) {
        unidade_->setChecked(true);
        escopo->setEnabled(false);
    }

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, emissao);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("&Marcar"), "BitBtn12"), &QPushButton::clicked, this, [this] { marcar(true); });
    connect(botao(QStringLiteral("&Desmarcar"), "BitBtn11"), &QPushButton::clicked, this, [this] { marcar(false); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitirPDF(); });
    connect(botao(QStringLiteral("&Sair"), "BitBtn9"), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(botoes);
}

void TTelaLOA::marcar(bool marcado)
{
    for (int n : relatoriosMarcarLOA())
        caixas_[n]->setChecked(marcado);
}

QSet<int> TTelaLOA::marcados() const
{
    QSet<int> s;
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        if (it.value()->isChecked())
            s.insert(it.key());
    return s;
}

void TTelaLOA::emitirPDF()
{
    if (!ctx().CaminhoGeracao.isEmpty())
        caminhoPDFLOA = ctx().CaminhoGeracao;
    while (caminhoPDFLOA.isEmpty()) {
        const QString raiz = ctx().TerminalService ? QStringLiteral("//TSCLIENT/") : QString();
        caminhoPDFLOA = QFileDialog::getExistingDirectory(this, QStringLiteral("Local de geração do arquivo"), raiz);
    }
    PedidoEmissaoLOA pedido;
    pedido.marcados = marcados();
    pedido.escopo = unidade_->isChecked() ? EscopoLOA::daUnidade(ctx().UnidadeGestora) : EscopoLOA::consolidado();
    pedido.anoLOA = ctx().AnoLOA;
    pedido.competencia = ctx().CompetenciaAtual;
    pedido.operador = ctx().CpfOperador;
    pedido.pasta = caminhoPDFLOA;
    pedido.despesaAteModalidade = modalidade_->isChecked();
    ctx().ImprimirDataHora = dataHora_->isChecked();
    try {
        emitirRelatoriosLOAEmPDF(dm_->database(), pedido);
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // The reports sent are unticked; the one that failed and those after it stay ticked.
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        it.value()->setChecked(pedido.marcados.contains(it.key()));
}

} // namespace tavrin
