#include "accounting/pacote/forms/TFrmBalMensal.h"

#include "accounting/pacote/FormularioPacote.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "kit/forms/Botao.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmSelecaoCampo.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "kit/forms/EditCodigo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmBalMensal::TFrmBalMensal(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmBalMensal"));
    setWindowTitle(kCaptionBalMensal);
    auto* layout = new QVBoxLayout(this);

    entidade_ = new GrupoRadio(QStringLiteral(" Entidade "), kItensEntidadePacote, this);
    entidade_->setObjectName(QStringLiteral("RadioGroup1"));
    layout->addWidget(entidade_);
    escopo_ = new GrupoRadio(QStringLiteral("Tipo de Impressão dos Relatórios"), kItensEscopo, this);
    escopo_->setObjectName(QStringLiteral("RadioGroup2"));
    escopo_->definirIndice(int(EscopoImpressao::GrupoTrabalho));
    layout->addWidget(escopo_);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    QGridLayout* grades[2];
    // The lists of reports scroll; the printing row stays in view.
    for (int i = 0; i < 2; ++i) {
        auto* aba = new QWidget;
        aba->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        grades[i] = new QGridLayout(aba);
        paginas_->addTab(new CorpoRolavel(aba, paginas_), kAbasPacote[i]);
    }
    for (const CaixaPacote& c : caixasPacote()) {
        QGridLayout* g = grades[c.aba];
        auto* caixa = new QCheckBox(c.legenda, g->parentWidget());
        caixa->setObjectName(c.nome);
        const int linha = g->rowCount();
        if (!c.numero.isEmpty())
            g->addWidget(new QLabel(c.numero, g->parentWidget()), linha, 0);
        g->addWidget(caixa, linha, 1);
        caixas_.insert(c.nome, caixa);
    }
    layout->addWidget(paginas_, 1);

    auto* impressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    impressao->setObjectName(QStringLiteral("GroupBox3"));
    auto* li = new QHBoxLayout(impressao);
    auto* grupoComp = new QGroupBox(QStringLiteral(" Competência "), impressao);
    grupoComp->setObjectName(QStringLiteral("GroupBox2"));
    auto* lc = new QVBoxLayout(grupoComp);
    competencia_ = new QLabel(grupoComp);
    competencia_->setObjectName(QStringLiteral("Label1"));
    competencia_->setStyleSheet(QStringLiteral("color: red; font-size: 16pt; font-weight: bold;"));
    lc->addWidget(competencia_);
    li->addWidget(grupoComp);
    auto* grupoCombo = new QGroupBox(QStringLiteral("Competência para Impressão"), impressao);
    grupoCombo->setObjectName(QStringLiteral("GroupBox5"));
    auto* lcb = new QVBoxLayout(grupoCombo);
    combo_ = new QComboBox(grupoCombo);
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    lcb->addWidget(combo_);
    li->addWidget(grupoCombo);
    dataHora_ = new QCheckBox(QStringLiteral("Imprimir relatórios com data e hora"), impressao);
    dataHora_->setObjectName(QStringLiteral("CheckBox36"));
    li->addWidget(dataHora_);
    auto* marcar = botaoNomeado(QStringLiteral("&Marcar Todos"), QStringLiteral("BitBtn6"), impressao);
    auto* desmarcar = botaoNomeado(QStringLiteral("&Desmarcar Todos"), QStringLiteral("BitBtn3"), impressao);
    auto* visualizar = botaoNomeado(QStringLiteral("&Visualizar"), QStringLiteral("BitBtn7"), impressao);
    auto* imprimir = botaoNomeado(QStringLiteral("&Imprimir"), QStringLiteral("BitBtn5"), impressao);
    auto* pdf = botaoNomeado(QStringLiteral("&PDF"), QStringLiteral("BitBtn1"), impressao);
    auto* fechar = botaoNomeado(QStringLiteral("&Fechar"), QStringLiteral("BitBtn4"), impressao);
    for (QPushButton* b : {marcar, desmarcar, visualizar, imprimir, pdf, fechar})
        li->addWidget(b);
    layout->addWidget(impressao);

    // FormCreate
    entidade_->definirIndice(int(EntidadePacote::Prefeitura));
    aplicarRegras();
    paginas_->setCurrentIndex(0);
    abertura_ = ctx().CompetenciaAtual;
    competencia_->setText(abertura_.left(2) + u'/' + abertura_.mid(2, 4));
    if (const auto c = Competencia::deMMAAAA(abertura_)) {
        combo_->addItems(competenciasDoExercicio(*c));
        combo_->setCurrentIndex(c->mes() - 1);
    }

    connect(entidade_, &GrupoRadio::indiceAlterado, this, [this] { RadioGroup1Click(); });
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(marcar, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(visualizar, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirAnexos(QStringLiteral("0")); });
    connect(pdf, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmBalMensal::~TFrmBalMensal()
{
    if (!restaurado_) {
        ctx().CompetenciaAtual = abertura_;
        ctx().ImprimirDataHora = false;
        ctx().TipoContasRelatorio = QStringLiteral("Contabil");
    }
}

void TFrmBalMensal::done(int r)
{
    // FormClose: the rest of the system never sees the print competência.
    ctx().CompetenciaAtual = abertura_;
    ctx().ImprimirDataHora = false;
    ctx().TipoContasRelatorio = QStringLiteral("Contabil");
    restaurado_ = true;
    JanelaModal::done(r);
}

void TFrmBalMensal::aplicarRegras()
{
    const auto e = EntidadePacote(entidade_->indice());
    for (const QString& nome : kCaixasSoPrefeitura) {
        QCheckBox* c = caixas_.value(nome);
        if (e != EntidadePacote::Prefeitura)
            c->setChecked(false);
        c->setEnabled(e == EntidadePacote::Prefeitura);
    }
    QCheckBox* anexoIA = caixas_.value(kCaixaSoCamara);
    if (e != EntidadePacote::Camara)
        anexoIA->setChecked(false);
    anexoIA->setEnabled(e == EntidadePacote::Camara);
    // An operator limited to named work groups prints his group only.
    if (!ctx().GruposTrabalhoOperador.isEmpty()) {
        escopo_->definirIndice(int(EscopoImpressao::GrupoTrabalho));
        escopo_->setEnabled(false);
    }
}

void TFrmBalMensal::RadioGroup1Click()
{
    aplicarRegras();
}

void TFrmBalMensal::ComboBox1Change()
{
    ctx().CompetenciaAtual = combo_->currentText();
}

void TFrmBalMensal::marcarTodos(bool marcar)
{
    const int aba = paginas_->currentIndex();
    for (const QString& nome : marcar ? caixasMarcarTodos(aba) : caixasDesmarcarTodos(aba))
        caixas_.value(nome)->setChecked(marcar);
    aplicarRegras();
}

void TFrmBalMensal::HabilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w))
            w->setEnabled(habilitar);
}

void TFrmBalMensal::BitBtn7Click()
{
    HabilitarControles(false);
    ImprimirAnexos(QStringLiteral("1"));
    HabilitarControles(true);
    // The boxes the entity does not allow stay disabled.
    aplicarRegras();
    activateWindow();
}

void TFrmBalMensal::BitBtn1Click()
{
    QString pasta = ctx().CaminhoGeracao;
    // Asked until a folder is chosen.
    while (pasta.trimmed().isEmpty()) {
        const auto escolhida = ui().chooseFolder(kTituloPastaGeracao,
                                                 ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\") : QString());
        if (escolhida)
            pasta = *escolhida;
    }
    ImprimirAnexos(QStringLiteral("2"), pasta);
}

void TFrmBalMensal::ImprimirAnexos(const QString& destino, const QString& pasta)
{
    const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    const auto abertura = Competencia::deMMAAAA(abertura_);
    if (!competencia || !abertura) {
        ui().error(QStringLiteral("Competência inválida: ") + ctx().CompetenciaAtual);
        return;
    }
    EscolhaPacote e;
    e.entidade = EntidadePacote(entidade_->indice());
    e.escopo = {EscopoImpressao(escopo_->indice()), ctx().GrupoTrabalho, ctx().UnidadeGestora};
    e.competencia = *competencia;
    e.abertura = *abertura;
    for (auto it = caixas_.cbegin(); it != caixas_.cend(); ++it)
        if (it.value()->isChecked())
            e.caixas.insert(it.key());
    e.destino = destino;
    e.pasta = pasta;
    e.imprimirDataHora = dataHora_->isChecked();
    e.operador = ctx().CpfOperador;

    ServicosPacote s;
    s.imprimir = [this, destino](const report::Preparer& documento, const QString&) {
        report::emitir(documento, destino, {}, 1, this);
    };
    s.espera = CallbackEspera(this);
    s.escolherUnidades = [this]() -> std::optional<QString> {
        ctx().CodigosSelecionados = QStringLiteral("1");
        {
            TFrmSelecaoGenerica janela(BancoAno(), this);
            janela.exibir();
        }
        const QString resposta = ctx().CodigosSelecionados.trimmed();
        if (resposta.isEmpty() || resposta == QLatin1String("1"))
            return std::nullopt;
        return ctx().CodigosSelecionados;
    };
    s.escolherCampo = [this]() -> std::optional<FiltroExtrato> {
        TFrmSelecaoCampo janela(this);
        if (janela.exibir() != QDialog::Accepted)
            return std::nullopt;
        return filtroDaSelecao(janela.campos()->indice(), janela.codigo()->text());
    };
    s.concluida = [this](const QString& nome) {
        if (QCheckBox* c = caixas_.value(nome))
            c->setChecked(false);
    };
    resultado_ = tavrin::ImprimirAnexos(BancoAno(), e, s);
    if (resultado_.erro)
        ui().error(*resultado_.erro);
}

} // namespace tavrin
