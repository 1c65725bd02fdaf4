#include "shell/forms/TFormMudarEntiOUComp.h"

#include "core/Interaction.h"
#include "shell/Bancos.h"
#include "shell/RegrasCompetencia.h"
#include "shell/Inicio.h"
#include "shell/forms/EnterAvanca.h"
#include "shell/forms/TFrmEspera.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace tavrin {

TFormMudarEntiOUComp::TFormMudarEntiOUComp(ModuloAcesso& acesso, int modo, QWidget* parent)
    : QDialog(parent), modo_(modo)
{
    setObjectName(QStringLiteral("TFormMudarEntiOUComp"));
    setWindowTitle(QStringLiteral("KVEL - Sistema de Contabilidade "));
    if (modo_ != 2) {
        mudanca_ = std::make_unique<MudancaEntidade>(acesso, modo_);
        mudanca_->espera = CallbackEspera(this);
    }

    paginas_ = new QStackedWidget(this);

    auto* entidade = new QWidget(paginas_);
    auto* titEntidade = new QLabel(QStringLiteral("Mudança da Entidade"), entidade);
    QFont f = titEntidade->font();
    f.setBold(true);
    titEntidade->setFont(f);
    unidades_ = new QComboBox(entidade);
    unidades_->setObjectName(QStringLiteral("cbAlias"));
    unidades_->setEditable(false);
    // The whole line is shown (ID, code and up to 60 characters of name):
    // the list grows with its longest line.
    unidades_->setMinimumWidth(320);
    unidades_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    definirEntidade_ = BotaoSemPadrao(QStringLiteral("Definir Entidade"), entidade);
    auto* cancelarEntidade = BotaoSemPadrao(QStringLiteral("Cancelar"), entidade);
    auto* le = new QVBoxLayout(entidade);
    le->addWidget(titEntidade);
    le->addWidget(unidades_);
    auto* be = new QHBoxLayout;
    be->addStretch();
    be->addWidget(definirEntidade_);
    be->addWidget(cancelarEntidade);
    le->addLayout(be);

    auto* competencia = new QWidget(paginas_);
    auto* titCompetencia = new QLabel(QStringLiteral("Mudança na Competência"), competencia);
    titCompetencia->setFont(f);
    mes_ = new QLineEdit(competencia);
    mes_->setObjectName(QStringLiteral("edMM"));
    mes_->setMaxLength(2);
    mes_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), mes_));
    ano_ = new QLineEdit(competencia);
    ano_->setObjectName(QStringLiteral("edAA"));
    ano_->setMaxLength(4);
    ano_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ano_));
    definirCompetencia_ = BotaoSemPadrao(QStringLiteral("Definir Competência"), competencia);
    auto* cancelarCompetencia = BotaoSemPadrao(QStringLiteral("Cancelar"), competencia);
    auto* lc = new QVBoxLayout(competencia);
    lc->addWidget(titCompetencia);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("MM"), mes_);
    campos->addRow(QStringLiteral("AA"), ano_);
    lc->addLayout(campos);
    auto* bc = new QHBoxLayout;
    bc->addStretch();
    bc->addWidget(cancelarCompetencia);
    bc->addWidget(definirCompetencia_);
    lc->addLayout(bc);

    paginas_->addWidget(entidade);
    paginas_->addWidget(competencia);
    paginas_->setCurrentIndex(modo_ == 2 ? 1 : 0);
    // Only the page of the mode is shown.
    (modo_ == 2 ? entidade : competencia)->setEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);
    EnterAvanca::aplicar(this);

    connect(definirEntidade_, &QPushButton::clicked, this, &TFormMudarEntiOUComp::definirEntidade);
    connect(cancelarEntidade, &QPushButton::clicked, this, &TFormMudarEntiOUComp::cancelar);
    connect(definirCompetencia_, &QPushButton::clicked, this, &TFormMudarEntiOUComp::definirCompetencia);
    connect(cancelarCompetencia, &QPushButton::clicked, this, &TFormMudarEntiOUComp::cancelar);
    // Leaving MM pads a one-digit month.
    connect(mes_, &QLineEdit::editingFinished, this, [this] { mes_->setText(CompletarMes(mes_->text())); });
}

TFormMudarEntiOUComp::~TFormMudarEntiOUComp() = default;

bool TFormMudarEntiOUComp::preparar()
{
    if (modo_ == 2) {
        try {
            const auto [mm, aa] = CompetenciaArmazenada(BancoAno());
            mes_->setText(mm);
            ano_->setText(aa);
        } catch (const std::exception& e) {
            ui().error(QString::fromUtf8(e.what()));
            return false;
        }
        mes_->setFocus();
        mes_->selectAll();
        return true;
    }
    if (!mudanca_->iniciar()) {
        done(Rejected);
        return false;
    }
    for (const ItemUnidade& item : mudanca_->unidades())
        unidades_->addItem(item.linha, item.id);
    // The window widens to the longest line once the list has taken it in.
    QTimer::singleShot(0, this, [this] { adjustSize(); });
    unidades_->setCurrentIndex(-1);
    unidades_->setFocus();
    return true;
}

int TFormMudarEntiOUComp::executar()
{
    if (!preparar())
        return Rejected;
    return exec();
}

void TFormMudarEntiOUComp::definirEntidade()
{
    try {
        const int i = unidades_->currentIndex();
        if (mudanca_->definirEntidade(i < 0 ? std::nullopt : std::optional<int>(unidades_->itemData(i).toInt())))
            accept();
        else
            unidades_->setFocus();
    } catch (const std::exception&) {
        // The new unit opened but could not be brought up to date.
        encerrar_ = true;
        done(Rejected);
    }
}

void TFormMudarEntiOUComp::definirCompetencia()
{
    mes_->setText(CompletarMes(mes_->text()));
    try {
        if (DefinirCompetencia(BancoAno(), mes_->text(), ano_->text()))
            accept();
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
}

void TFormMudarEntiOUComp::cancelar()
{
    if (mudanca_)
        mudanca_->cancelar();
    reject();
}

void TFormMudarEntiOUComp::done(int r)
{
    // Every way of closing (buttons, window button, Escape) ends here once:
    // without a new unit the one that was open is opened again.
    if (mudanca_ && !fechado_) {
        fechado_ = true;
        if (!encerrar_ && !mudanca_->fechar())
            encerrar_ = true;
    }
    QDialog::done(r);
}

} // namespace tavrin
