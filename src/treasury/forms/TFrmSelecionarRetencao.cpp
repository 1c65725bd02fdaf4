#include "treasury/forms/TFrmSelecionarRetencao.h"

#include "core/CurrencyFormat.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Bancos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace tavrin {

TFrmSelecionarRetencao::TFrmSelecionarRetencao(SelecaoRetencoes& selecao, const QString& conta,
                                               std::function<std::vector<GuiaRetencao>()> todasFontes, bool estorno,
                                               QWidget* parent)
    : JanelaModal(parent), selecao_(selecao), todasFontes_(std::move(todasFontes)), estorno_(estorno)
{
    setObjectName(QStringLiteral("TFrmSelecionarRetencao"));
    setWindowTitle(QStringLiteral("Seleção das Retenções "));
    auto* v = new QVBoxLayout(this);
    auto* extra = new QLabel(conta, this);
    extra->setObjectName(QStringLiteral("lbExtra"));
    v->addWidget(extra);

    auto* filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    auto* hf = new QHBoxLayout(filtros);
    auto* empenho = new QLineEdit(filtros);
    empenho->setObjectName(QStringLiteral("Edit1"));
    auto* buscaEmpenho = new QPushButton(QStringLiteral("Localizar"), filtros);
    buscaEmpenho->setObjectName(QStringLiteral("BitBtn3"));
    auto* guia = new QLineEdit(filtros);
    guia->setObjectName(QStringLiteral("Edit2"));
    auto* buscaGuia = new QPushButton(QStringLiteral("Localizar"), filtros);
    buscaGuia->setObjectName(QStringLiteral("BitBtn4"));
    competencia_ = new QCheckBox(QStringLiteral("Competência"), filtros);
    competencia_->setObjectName(QStringLiteral("CheckBox1"));
    meses_ = new QComboBox(filtros);
    meses_->setObjectName(QStringLiteral("ComboBox1"));
    const QString comp = ctx().CompetenciaAtual;
    for (int m = 1; m <= comp.left(2).toInt(); ++m)
        meses_->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + comp.mid(2, 4));
    meses_->setCurrentIndex(meses_->count() - 1);
    meses_->setEnabled(false);
    demaisFontes_ = new QPushButton(QStringLiteral("Exibir demais fontes"), filtros);
    demaisFontes_->setObjectName(QStringLiteral("SpeedButton1"));
    demaisFontes_->setEnabled(!estorno_);
    hf->addWidget(new QLabel(QStringLiteral("Empenho"), filtros));
    hf->addWidget(empenho);
    hf->addWidget(buscaEmpenho);
    hf->addWidget(new QLabel(QStringLiteral("Cód. da Guia"), filtros));
    hf->addWidget(guia);
    hf->addWidget(buscaGuia);
    hf->addWidget(competencia_);
    hf->addWidget(meses_);
    hf->addWidget(demaisFontes_);
    v->addWidget(filtros);

    auto* linha = new QHBoxLayout;
    auto* ordem = new QGroupBox(QStringLiteral("Ordenar por... "), this);
    auto* ho = new QHBoxLayout(ordem);
    auto* porEmpenho = new QRadioButton(QStringLiteral("Empenho"), ordem);
    auto* porValor = new QRadioButton(QStringLiteral("Valor"), ordem);
    porEmpenho->setChecked(true);
    ho->addWidget(porEmpenho);
    ho->addWidget(porValor);
    linha->addWidget(ordem);
    auto* grupoTotal = new QGroupBox(QStringLiteral("Valor Total Selecionado R$ "), this);
    auto* ht = new QHBoxLayout(grupoTotal);
    total_ = new QLabel(grupoTotal);
    total_->setObjectName(QStringLiteral("lbValor"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ht->addWidget(total_);
    linha->addWidget(grupoTotal);
    v->addLayout(linha);

    grade_ = new QTableWidget(0, 5, this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Nº do Empenho"), QStringLiteral("Parcela"),
                                       QStringLiteral("Competência"), QStringLiteral("Cód. da Guia"),
                                       QStringLiteral("Valor a Recolher R$")});
    grade_->insertColumn(5);
    grade_->setHorizontalHeaderItem(5, new QTableWidgetItem(QStringLiteral("Selecionado")));
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(grade_, 1);

    auto* botoes = new QHBoxLayout;
    auto* desfazerBt = new QPushButton(QStringLiteral("&Desfazer a Seleção"), this);
    desfazerBt->setObjectName(QStringLiteral("BitBtn2"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    botoes->addWidget(desfazerBt);
    botoes->addStretch();
    botoes->addWidget(ok);
    v->addLayout(botoes);

    connect(grade_, &QTableWidget::cellClicked, this, [this](int r, int) { alternar(r); });
    connect(buscaEmpenho, &QPushButton::clicked, this, [this, empenho] {
        if (!localizarEmpenho(empenho->text()))
            ui().info(QStringLiteral("Número do Empenho não localizado."));
    });
    connect(buscaGuia, &QPushButton::clicked, this, [this, guia] {
        if (!localizarGuia(guia->text().toUpper()))
            ui().info(QStringLiteral("Código da Guia não localizado."));
    });
    connect(competencia_, &QCheckBox::toggled, this,
            [this](bool ligado) { filtrarCompetencia(ligado, meses_->currentText()); });
    connect(meses_, &QComboBox::currentTextChanged, this,
            [this](const QString& m) { filtrarCompetencia(competencia_->isChecked(), m); });
    connect(porValor, &QRadioButton::toggled, this, &TFrmSelecionarRetencao::ordenarPorValor);
    connect(demaisFontes_, &QPushButton::clicked, this, &TFrmSelecionarRetencao::exibirDemaisFontes);
    connect(desfazerBt, &QPushButton::clicked, this, &TFrmSelecionarRetencao::desfazer);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 480);
    preencher();
}

void TFrmSelecionarRetencao::preencher()
{
    const auto& guias = selecao_.guias();
    visiveis_.clear();
    for (int i = 0; i < static_cast<int>(guias.size()); ++i)
        if (filtroMes_.isEmpty() || guias[std::size_t(i)].mmaa == filtroMes_)
            visiveis_.push_back(i);
    std::stable_sort(visiveis_.begin(), visiveis_.end(), [&](int a, int b) {
        const auto &x = guias[std::size_t(a)], &y = guias[std::size_t(b)];
        if (porValor_)
            return std::make_tuple(x.valor(), x.nemp, x.parcela) < std::make_tuple(y.valor(), y.nemp, y.parcela);
        return std::make_tuple(x.nemp, x.parcela, x.valor()) < std::make_tuple(y.nemp, y.parcela, y.valor());
    });
    grade_->setRowCount(static_cast<int>(visiveis_.size()));
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r) {
        const GuiaRetencao& g = guias[std::size_t(visiveis_[std::size_t(r)])];
        const QString textos[] = {formatInteger(g.nemp, u"0000000"), QString::number(g.parcela), g.mmaa, g.doc,
                                  g.valor().format()};
        for (int c = 0; c < 5; ++c)
            grade_->setItem(r, c, new QTableWidgetItem(textos[c]));
        grade_->item(r, 4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled);
        marca->setCheckState(g.selecionado ? Qt::Checked : Qt::Unchecked);
        grade_->setItem(r, 5, marca);
    }
    total_->setText(selecao_.total().format());
}

void TFrmSelecionarRetencao::alternar(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(visiveis_.size()))
        return;
    selecao_.alternar(visiveis_[std::size_t(linha)]);
    const bool marcada = selecao_.guias()[std::size_t(visiveis_[std::size_t(linha)])].selecionado;
    grade_->item(linha, 5)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    total_->setText(selecao_.total().format());
}

void TFrmSelecionarRetencao::desfazer()
{
    selecao_.limpar();
    preencher();
    grade_->setCurrentCell(0, 0);
}

void TFrmSelecionarRetencao::filtrarCompetencia(bool ligado, const QString& mmaa)
{
    meses_->setEnabled(ligado);
    filtroMes_ = ligado ? mmaa : QString();
    desfazer();
}

void TFrmSelecionarRetencao::ordenarPorValor(bool porValor)
{
    porValor_ = porValor;
    preencher();
}

bool TFrmSelecionarRetencao::localizarEmpenho(const QString& numero)
{
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r)
        if (selecao_.guias()[std::size_t(visiveis_[std::size_t(r)])].nemp == numero.trimmed().toInt() &&
            !numero.trimmed().isEmpty()) {
            grade_->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

bool TFrmSelecionarRetencao::localizarGuia(const QString& doc)
{
    for (int r = 0; r < static_cast<int>(visiveis_.size()); ++r)
        if (selecao_.guias()[std::size_t(visiveis_[std::size_t(r)])].doc.trimmed() == doc.trimmed() &&
            !doc.trimmed().isEmpty()) {
            grade_->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

void TFrmSelecionarRetencao::exibirDemaisFontes()
{
    const QString caption = QStringLiteral("Autorização do Contador");
    const auto usuario = ui().input(caption, QStringLiteral("Usuário do contador: "), QString());
    if (!usuario)
        return;
    const auto senha = ui().password(
        caption, QStringLiteral("Informe a senha para exibição das receitas retidas nas demais fontes: "));
    if (!senha || !autorizaDemaisFontes(BancoAcesso(), *usuario, *senha)) {
        ui().warning(kMsgSemAcessoDemaisFontes, kCaptionSistema);
        return;
    }
    if (estorno_) {
        ui().warning(QStringLiteral("Esta operação não pode ser aplicada a estorno."), kCaptionSistema);
        return;
    }
    selecao_.substituir(todasFontes_());
    preencher();
    grade_->setCurrentCell(0, 0);
}

} // namespace tavrin
