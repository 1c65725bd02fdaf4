#include "execution/forms/TTelaExecucao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/TdmConsultas.h"
#include "execution/TdmFinanceiro.h"
#include "execution/TdmGrupos.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/ListaLegendas.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "registries/TDMCadastro.h"
#include "registries/TDMExe.h"
#include "registries/TdmEmpresa.h"
#include "registries/TdmFornec.h"
#include "report/PageFrame.h"
#include "report/forms/ReportOutput.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/Faixa.h"
#include "shell/TDMTBNotas.h"
#include "treasury/TdmFinanceiroAux.h"
#include "treasury/TdmRestoAPagar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

QMap<QString, AbrirJanelaExecucao>& janelasExecucao()
{
    static QMap<QString, AbrirJanelaExecucao> j;
    return j;
}

bool abrirJanelaExecucao(const QString& nome, QWidget* dono)
{
    const auto abrir = janelasExecucao().value(nome);
    if (!abrir) {
        ui().info(kMsgRotinaIndisponivel);
        return false;
    }
    abrir(dono);
    return true;
}

AtualizarTotais& atualizacaoTotais()
{
    static AtualizarTotais a;
    return a;
}

DemonstrativoFinanceiroSagres& demonstrativoFinanceiroSagres()
{
    static DemonstrativoFinanceiroSagres d;
    return d;
}

ImpressaoSagres& impressaoConferenciaCvdSagres()
{
    static ImpressaoSagres i;
    return i;
}

ImpressaoSagres& impressaoCheckListContasSagres()
{
    static ImpressaoSagres i;
    return i;
}

FinanceiroPatrimonial& financeiroPatrimonial()
{
    static FinanceiroPatrimonial f;
    return f;
}

bool abrirDocumentoExecucao(const QString& nome, const PedidoDocumento& pedido, QWidget* dono)
{
    valoresExecucao().DocumentoImpressao = pedido;
    return abrirJanelaExecucao(nome, dono);
}

std::vector<std::function<std::shared_ptr<void>()>>& modulosExecucao()
{
    static std::vector<std::function<std::shared_ptr<void>()>> m;
    return m;
}

TTelaExecucao::TTelaExecucao(QWidget* parent)
    : JanelaModal(parent), tela_(ctx().ModoTelaExecucao, ctx().NivelAcesso, ctx().CompetenciaAtual)
{
    setObjectName(QStringLiteral("TTelaExecucao"));
    setWindowTitle(kCaptionTelaExecucao);
    // The modules the execution forms work on, alive while the screen is.
    modulos_ = {TdmCadastroPPA_LOA::criar(), TDMCadastro::criar(),      TDMTBNotas::criar(),       TDMExe::criar(),
                TdmFinanceiro::criar(),      TdmFinanceiroAux::criar(), TdmRelFinanceiro::criar(), TdmFornec::criar(),
                TdmConsultas::criar(),       TdmGrupos::criar(),        TdmRestoAPagar::criar(),   TdmEmpresa::criar()};
    for (const auto& criar : modulosExecucao())
        modulos_.push_back(criar());

    tela_.abrir = [this](const QString& janela) {
        abertas_ << janela;
        const auto abrir = janelasExecucao().value(janela);
        if (abrir)
            abrir(this);
    };
    tela_.janelaDisponivel = [](const QString& janela) { return janelasExecucao().contains(janela); };
    tela_.rotinaDisponivel = &TTelaExecucao::temRotina;
    ligarRotinas();
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    for (AbaExecucao aba : abasExecucao())
        paginas_->addTab(montarAba(aba), legendaAba(aba));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    resize(760, 620);
    aplicarModo();
    tela_.aoAbrir();
}

TTelaExecucao::~TTelaExecucao() = default;

QWidget* TTelaExecucao::pagina(AbaExecucao aba) const
{
    return abas_.value(int(aba));
}
QRadioButton* TTelaExecucao::item(AbaExecucao aba, const QString& legenda) const
{
    return itens_.value(int(aba)).value(legenda);
}
QPushButton* TTelaExecucao::botaoOk(AbaExecucao aba) const
{
    return oks_.value(int(aba));
}

QWidget* TTelaExecucao::montarAba(AbaExecucao aba)
{
    auto* pag = new QWidget;
    pag->setObjectName(QStringLiteral("Tab%1").arg(int(aba)));
    abas_[int(aba)] = pag;
    auto* layout = new QVBoxLayout(pag);
    if (aba != AbaExecucao::IndicesLegais) {
        auto* comp = new QGroupBox(QStringLiteral(" Competência Ativa "), pag);
        auto* lc = new QHBoxLayout(comp);
        auto* mesano = new QLabel(tela_.competenciaMesAno(), comp);
        mesano->setObjectName(QStringLiteral("mesano"));
        QFont f = mesano->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 4);
        mesano->setFont(f);
        mesano->setStyleSheet(QStringLiteral("color: #000080;"));
        lc->addWidget(mesano);
        lc->addStretch();
        layout->addWidget(comp);
    }
    auto* grupo = new QGroupBox(legendaGrupoAba(aba), pag);
    auto* lg = new QVBoxLayout(grupo);
    // The radio items: the number on the button, the caption in a column of
    // its own (its click chooses the item), so every caption starts at one x.
    auto* lista = new QGridLayout;
    lista->setColumnStretch(1, 1);
    int n = 0;
    for (const ItemTela& i : itensAba(aba)) {
        QAbstractButton* b = nullptr;
        if (aba == AbaExecucao::IndicesLegais) {
            auto* c = new QCheckBox(i.legenda, grupo); // the indices are ticked, several at once
            indices_[i.legenda] = c;
            b = c;
            lista->addWidget(c, n, 0, 1, 2);
        } else {
            auto* r = new QRadioButton(grupo);
            itens_[int(aba)][i.legenda] = r;
            b = r;
            adicionarCodigoLegenda(lista, n, 0, r, QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')),
                                   tela_.legenda(aba, i.legenda));
        }
        b->setEnabled(tela_.habilitado(aba, i.legenda));
        b->setToolTip(i.dica);
        ++n;
    }
    lg->addLayout(lista);
    if (aba == AbaExecucao::Atualizacao) {
        escopo_ = new QComboBox(grupo);
        escopo_->setObjectName(QStringLiteral("ComboBox2"));
        escopo_->addItems(kEscopoAtualizacao);
        lg->addWidget(escopo_);
        auto* botoes = new QHBoxLayout;
        // The update and the patrimonial balance belong to the monthly aggregation.
        atualizar_ = new QPushButton(QStringLiteral("Atualizar"), grupo);
        atualizar_->setObjectName(QStringLiteral("SpeedButton3"));
        connect(atualizar_, &QPushButton::clicked, this, &TTelaExecucao::SpeedButton3Click);
        botoes->addWidget(atualizar_);
        auto* patrimonial = new QPushButton(QStringLiteral("Financeiro Patrimonial"), grupo);
        patrimonial->setEnabled(false);
        patrimonial->setObjectName(QStringLiteral("SpeedButton4"));
        patrimonial->setEnabled(bool(financeiroPatrimonial()));
        connect(patrimonial, &QPushButton::clicked, this, [this] { financeiroPatrimonial()(this); });
        botoes->addWidget(patrimonial);
        lg->addLayout(botoes);
        auto* situacao = new QGroupBox(QStringLiteral("Situação da Atualização"), grupo);
        auto* ls = new QVBoxLayout(situacao);
        memoAtualizacao_ = new QPlainTextEdit(situacao);
        memoAtualizacao_->setObjectName(QStringLiteral("Memo1"));
        memoAtualizacao_->setReadOnly(true);
        ls->addWidget(memoAtualizacao_);
        gauge_ = new QProgressBar(situacao);
        gauge_->setObjectName(QStringLiteral("Gauge1"));
        ls->addWidget(gauge_);
        lg->addWidget(situacao);
    }
    if (aba == AbaExecucao::Sagres) {
        auto* pasta =
            new QLineEdit(ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\C") : ctx().PastaExtratos, grupo);
        pasta->setObjectName(QStringLiteral("Edit1"));
        pastaExtratos_ = pasta;
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(QStringLiteral("Diretório dos Extratos :"), grupo));
        linha->addWidget(pasta, 1);
        auto* escolher = new QPushButton(QStringLiteral("..."), grupo);
        escolher->setObjectName(QStringLiteral("btnPastaExtratos"));
        connect(escolher, &QPushButton::clicked, this, &TTelaExecucao::escolherPastaExtratos);
        linha->addWidget(escolher);
        lg->addLayout(linha);
    }
    if (aba == AbaExecucao::Rotinas)
        montarRotinas(grupo, lg);
    lg->addStretch();
    // A long list of options scrolls; "OK" and "Sair" stay in view.
    layout->addWidget(new CorpoRolavel(grupo, pag), 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    if (aba != AbaExecucao::Atualizacao) {
        auto* ok =
            new QPushButton(aba == AbaExecucao::IndicesLegais ? QStringLiteral("Imprimir") : QStringLiteral("OK"), pag);
        ok->setObjectName(QStringLiteral("btnOk"));
        oks_[int(aba)] = ok;
        connect(ok, &QPushButton::clicked, this, [this, aba] {
            destinoImpressao_ = QStringLiteral("0");
            confirmar(aba);
        });
        botoes->addWidget(ok);
    }
    if (aba == AbaExecucao::IndicesLegais) {
        auto* ver = new QPushButton(QStringLiteral("Visualizar"), pag);
        ver->setObjectName(QStringLiteral("btnVisualizar"));
        connect(ver, &QPushButton::clicked, this, [this] {
            HabilitarControles(false);
            destinoImpressao_ = QStringLiteral("1");
            confirmar(AbaExecucao::IndicesLegais);
            HabilitarControles(true);
        });
        botoes->addWidget(ver);
    }
    auto* sair = new QPushButton(QStringLiteral("Sair"), pag);
    sair->setObjectName(QStringLiteral("btnSair"));
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    return pag;
}

void TTelaExecucao::aplicarModo()
{
    const auto visivel = tela_.abaVisivel();
    for (AbaExecucao aba : abasExecucao()) {
        const int i = paginas_->indexOf(abas_.value(int(aba)));
        paginas_->setTabVisible(i, tela_.abaMostrada(aba));
    }
    if (visivel)
        paginas_->setCurrentWidget(abas_.value(int(*visivel)));
    if (visivel == AbaExecucao::Atualizacao && escopo_)
        escopo_->setCurrentIndex(1);
}

std::optional<AbaExecucao> TTelaExecucao::abaAtual() const
{
    for (AbaExecucao aba : abasExecucao())
        if (paginas_->currentWidget() == abas_.value(int(aba)))
            return aba;
    return std::nullopt;
}

void TTelaExecucao::confirmar(AbaExecucao aba)
{
    QStringList marcados;
    const auto itens = itens_.value(int(aba));
    for (auto it = itens.cbegin(); it != itens.cend(); ++it)
        if (it.value()->isChecked())
            marcados << it.key();
    if (aba == AbaExecucao::IndicesLegais)
        for (auto it = indices_.cbegin(); it != indices_.cend(); ++it)
            if (it.value()->isChecked())
                marcados << it.key();
    tela_.ok(aba, marcados);
    if (aba == AbaExecucao::Execucao)
        aplicarModo();
}

void TTelaExecucao::keyPressEvent(QKeyEvent* e)
{
    const auto aba = abaAtual();
    if (aba && e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F8) {
        const QString item = tela_.tecla(e->key(), *aba);
        if (!item.isEmpty())
            if (QRadioButton* r = this->item(AbaExecucao::MovimentoMensal, item))
                r->setChecked(true);
        e->accept();
        return;
    }
    JanelaModal::keyPressEvent(e);
}

void TTelaExecucao::HabilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QGroupBox*>(w))
            w->setEnabled(habilitar);
    // Enabling again keeps what the level and the year disable.
    if (habilitar)
        for (auto a = itens_.cbegin(); a != itens_.cend(); ++a)
            for (auto i = a.value().cbegin(); i != a.value().cend(); ++i)
                i.value()->setEnabled(tela_.habilitado(AbaExecucao(a.key()), i.key()));
    if (habilitar)
        for (auto i = indices_.cbegin(); i != indices_.cend(); ++i)
            i.value()->setEnabled(tela_.habilitado(AbaExecucao::IndicesLegais, i.key()));
}

void TTelaExecucao::SpeedButton3Click()
{
    const AtualizarTotais& atualizar = atualizacaoTotais();
    if (!atualizar) {
        ui().info(kMsgRotinaIndisponivel);
        return;
    }
    memoAtualizacao_->clear();
    gauge_->setValue(0);
    atualizar_->setEnabled(false);
    escopo_->setEnabled(false);
    // The window repaints between lines, and every few rows of a long step.
    atualizar(
        escopo_->currentIndex(),
        [this](const QString& linha) {
            memoAtualizacao_->appendPlainText(linha);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](int posicao, int maximo) {
            gauge_->setMaximum(qMax(maximo, 1));
            gauge_->setValue(posicao);
            if (posicao % 50 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    atualizar_->setEnabled(true);
    escopo_->setEnabled(true);
}

} // namespace tavrin

namespace tavrin {

void TTelaExecucao::ImprimirSemMovimentacao(const QString& tituloRelatorio, const QString& destinoImpressao)
{
    report::TQr_Emi_SemMovimentacao aviso(tituloRelatorio, QString());
    report::emitir(aviso, destinoImpressao == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0"), {}, 1,
                   this);
}

} // namespace tavrin
