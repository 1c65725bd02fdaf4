/*
 * Edits the monthly RGPS contributions in two grids backed by the two datasets of a TdmSiai. The
 * constructor loads the datasets and copies them to the cells; from then on a cell edit goes
 * through digitado into the dataset row of the same position, and gravar hands the datasets over
 * for saving. Grid line and dataset record are tied by position alone, so neither may be sorted or
 * filtered apart from the other. preenchendo_ marks changes the code itself makes to cells, which
 * must not be taken for typing.
 */
#include "statements/balanco/forms/TFrmSIAI_RGPS.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "kit/forms/EditMascara.h"
#include "shell/Bancos.h"
#include "statements/balanco/TdmSiai.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The columns of the grids, in their order.
const char* const kColunas[] = {"VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05", "REFERENCIA1", "REFERENCIA2"};
const char* const kTitulos[] = {
    "Valor\nBase de Cálculo", "Retida",          "Contabilizada", "Benefícios Pagos\nDiretamente", "Recolhida",
    "Data do\nVencimento",    "Data do\nRepasse"};
// Columns 0 to 4 hold amounts, 5 and 6 hold dates; the code picks format, editor and check by
// comparing with this number, so a new amount column must go before REFERENCIA1.
constexpr int kColunasValor = 5;

// The two date columns are typed through the mask: digits only, the
// slashes in place.
class EditorDataRGPS : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new EditMascara(kMascaraDataRGPS, pai, u'_');
    }
};

} // namespace

TFrmSIAI_RGPS::TFrmSIAI_RGPS(QWidget* parent) : JanelaModal(parent), dm_(TdmSiai::criar(BancoAno()))
{
    setObjectName(QStringLiteral("TFrmSIAI_RGPS"));
    setWindowTitle(QStringLiteral("SIAI - Demonstrativo de Recolhimento das Contribuições previdenciárias RGPS"));
    carregarContribuicoesRGPS(*dm_);

    auto* raiz = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(abas_);
    const char* const nomesAbas[] = {"Contrib. Segurados", "Contrib. Patronal"};
    const char* const grupos[] = {"Contribuições dos Segurados", "Contribuições do Município"};
    for (int b = 0; b < 2; ++b) {
        auto* pagina = new QWidget(abas_);
        auto* l = new QVBoxLayout(pagina);
        l->addWidget(new QLabel(QString::fromUtf8(grupos[b]), pagina));
        auto* grade = new QTableWidget(13, 7, pagina);
        grade->setObjectName(QStringLiteral("DBGrid%1").arg(b + 1));
        QStringList titulos;
        for (const char* t : kTitulos)
            titulos << QString::fromUtf8(t);
        grade->setHorizontalHeaderLabels(titulos);
        // The month names stand beside the lines, which are in month order.
        grade->setVerticalHeaderLabels(mesesRGPS());
        for (int c = kColunasValor; c < 7; ++c)
            grade->setItemDelegateForColumn(c, new EditorDataRGPS(grade));
        grades_[b] = grade;
        l->addWidget(grade);
        l->addWidget(
            new QLabel(QStringLiteral("Caso não possua informação da Data, manter no padrão (01/01/1900)."), pagina));
        abas_->addTab(pagina, QString::fromUtf8(nomesAbas[b]));
        preencher(b);
        // Connected after the first fill; b is captured by value because each grid must report its
        // own block.
        connect(grade, &QTableWidget::cellChanged, this,
                [this, b](int linha, int coluna) { digitado(b, linha, coluna); });
    }
    // Connected once both tabs exist: QTabWidget already emits currentChanged when its first tab
    // is added, which would save while the window is still being built.
    connect(abas_, &QTabWidget::currentChanged, this, [this] { gravar(); });

    auto* botoes = new QHBoxLayout;
    auto* gravarBotao = new QPushButton(QStringLiteral("&Gravar"), this);
    gravarBotao->setObjectName(QStringLiteral("BitBtn1"));
    // Without this, Enter in the dialog could press the button, since push buttons in a QDialog
    // are auto-default.
    gravarBotao->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    cancelar->setAutoDefault(false);
    botoes->addWidget(gravarBotao);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(gravarBotao, &QPushButton::clicked, this, [this] {
        gravar();
        ui().info(QStringLiteral("Cadastro Realizado."));
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmSIAI_RGPS::~TFrmSIAI_RGPS() = default;

void TFrmSIAI_RGPS::done(int resultado)
{
    // Closing saves what was typed, whichever way the window goes.
    try {
        // An error is shown but does not keep the window open; the datasets are closed only after
        // this call, which works on them.
        gravar();
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    dm_->cdsBlocoA.close();
    dm_->cdsBlocoB.close();
    JanelaModal::done(resultado);
}

void TFrmSIAI_RGPS::preencher(int bloco)
{
    db::Dataset& ds = bloco == 0 ? dm_->cdsBlocoA : dm_->cdsBlocoB;
    QTableWidget* g = grades_[bloco];
    // setItem makes the table emit cellChanged, so without the flag a fill would write the cells
    // straight back to the dataset once the signal is connected.
    preenchendo_ = true;
    ds.first();
    for (int linha = 0; linha < 13 && !ds.eof(); ++linha, ds.next())
        for (int c = 0; c < 7; ++c) {
            const QString campo = QString::fromLatin1(kColunas[c]);
            const db::Value v = ds.value(campo);
            const QString t = c < kColunasValor ? v.asCurrency().format(u"#,##0.00") : v.asString();
            auto* item = new QTableWidgetItem(t);
            if (c < kColunasValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(linha, c, item);
        }
    ds.first();
    preenchendo_ = false;
}

void TFrmSIAI_RGPS::digitado(int bloco, int linha, int coluna)
{
    if (preenchendo_)
        return;
    db::Dataset& ds = bloco == 0 ? dm_->cdsBlocoA : dm_->cdsBlocoB;
    QTableWidgetItem* item = grades_[bloco]->item(linha, coluna);
    if (!item)
        return;
    const QString texto = item->text().trimmed();
    ds.setRecNo(linha + 1);
    // A date is kept as typed once it is a real one; otherwise the line keeps
    // what it held and the user is told which date of which month.
    if (coluna >= kColunasValor) {
        // The month number is the line plus one, 13 for the 13th salary; the last argument is
        // false for column 5, the due date, and true for column 6, the transfer date.
        if (const auto recusa = recusaDataRGPS(texto, linha + 1, coluna == kColunasValor + 1)) {
            preenchendo_ = true;
            item->setText(ds.value(QString::fromLatin1(kColunas[coluna])).asString());
            preenchendo_ = false;
            ui().warning(*recusa);
            return;
        }
    }
    ds.edit();
    if (coluna < kColunasValor) {
        // A value that is not an amount goes back to what the row holds.
        const std::optional<Currency> v = texto.isEmpty() ? Currency() : Currency::parse(texto);
        // Empty text counts as zero, while text that does not parse leaves the field alone; the
        // post below ends the edit either way.
        if (v)
            ds.setValue(QString::fromLatin1(kColunas[coluna]), *v);
        ds.post();
        preenchendo_ = true;
        // Reads the amount back from the dataset, so a row holding 150 shows 150 again after
        // "abc", and a valid entry gets the grid's format.
        item->setText(ds.value(QString::fromLatin1(kColunas[coluna])).asCurrency().format(u"#,##0.00"));
        preenchendo_ = false;
        return;
    }
    ds.setValue(QString::fromLatin1(kColunas[coluna]), texto);
    ds.post();
}

void TFrmSIAI_RGPS::gravar()
{
    gravarContribuicoesRGPS(*dm_);
}

} // namespace tavrin
