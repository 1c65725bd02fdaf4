/*
 * Lets the operator pair the previous year's accounts with those of the open year and holds the
 * result until the caller reads it. The constructor loads the open year's accounts and fills both
 * grids, with an automatic suggestion in the third column of the upper one. Enter walks down that
 * column and, on the last row, accepts the form. Accepting and cancelling both end in done(),
 * which reads cancelado_, checks the typed codes, builds pares_ and may keep the window open.
 * fechando_ is raised only when done() lets the form go, and closeEvent() relies on it.
 */
#include "interchange/forms/TFormStringGridRelacionamentoPContas.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditorDigitosVirgula.h"
#include "registries/forms/TFrmPContas.h"

#include <QCloseEvent>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString prefixoGrupo(TipoRelacionamento tipo)
{
    switch (tipo) {
    case TipoRelacionamento::Bancarias:
        return QStringLiteral("Contas Bancárias de ");
    case TipoRelacionamento::Extraorcamentarias:
        return QStringLiteral("Contas Extraorçamentárias de ");
    case TipoRelacionamento::Transferencias:
        break;
    }
    // Transferencias leaves the switch to arrive here, so every path returns a text.
    return QStringLiteral("Contas de Transferências de ");
}

} // namespace

TFormStringGridRelacionamentoPContas::TFormStringGridRelacionamentoPContas(TipoRelacionamento tipo,
                                                                           std::vector<ContaRelacionavel> anteriores,
                                                                           db::Database& atual, QWidget* parent)
    : JanelaModal(parent), tipo_(tipo), anteriores_(std::move(anteriores)), atual_(atual)
{
    setObjectName(QStringLiteral("FormStringGridRelacionamentoPContas"));
    setWindowTitle(QStringLiteral("Relacionamento de Contas"));
    // No system close button: the form is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Must be loaded before preencherGradeRelacionamento() runs at the end of the constructor,
    // which takes both the suggestions and the lower grid from it.
    atuais_ = contasRelacionaveis(atual_, tipo_);

    auto* raiz = new QVBoxLayout(this);
    grupoAnterior_ = new QGroupBox;
    auto* la = new QVBoxLayout(grupoAnterior_);
    StringGrid = new QTableWidget(0, 3);
    StringGrid->setColumnWidth(0, 65);
    StringGrid->setColumnWidth(1, 391);
    StringGrid->setColumnWidth(2, 172);
    StringGrid->verticalHeader()->hide();
    StringGrid->setItemDelegateForColumn(2, new EditorDigitosVirgula(StringGrid));
    // Keys pressed while the grid has the focus go to the grid and not to the form, so Enter has
    // to be caught by eventFilter().
    StringGrid->installEventFilter(this);
    la->addWidget(StringGrid);
    raiz->addWidget(grupoAnterior_);

    grupoAtual_ = new QGroupBox;
    auto* lb = new QVBoxLayout(grupoAtual_);
    DBGrid1 = new QTableWidget(0, 2);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
    QFont negrito = DBGrid1->horizontalHeader()->font();
    negrito.setBold(true);
    DBGrid1->horizontalHeader()->setFont(negrito);
    DBGrid1->setColumnWidth(1, 449);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb->addWidget(DBGrid1);
    BitBtn1 = new QPushButton(QStringLiteral("&Plano de Contas"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormStringGridRelacionamentoPContas::planoContas);
    lb->addWidget(BitBtn1, 0, Qt::AlignLeft);
    raiz->addWidget(grupoAtual_);

    auto* botoes = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Continuar"));
    SpeedButton2 = new QPushButton(QStringLiteral("Cancelar"));
    // Neither button may become the dialog's default one, since Enter is reserved for moving
    // through the grid.
    SpeedButton1->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        // Set before accept(), because accept() calls done() and done() decides by this flag, not
        // by the result code.
        cancelado_ = false;
        accept();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        cancelado_ = true;
        reject();
    });
    botoes->addStretch();
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(SpeedButton2);
    raiz->addLayout(botoes);
    resize(720, 560);
    preencherGradeRelacionamento();
}

// Rebuilds both grids from anteriores_ and atuais_. It runs at construction and again after the
// chart of accounts was opened.
void TFormStringGridRelacionamentoPContas::preencherGradeRelacionamento()
{
    const int ano = ctx().AnoExercicio.toInt();
    // With exercise 2024 open, the upper group is titled 2023 and the lower one 2024.
    grupoAnterior_->setTitle(prefixoGrupo(tipo_) + QString::number(ano - 1));
    grupoAtual_->setTitle(prefixoGrupo(tipo_) + QString::number(ano));
    StringGrid->clearContents();
    StringGrid->setRowCount(int(anteriores_.size()));
    StringGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"),
         QStringLiteral("Código Relacionado (") + QString::number(ano) + QLatin1Char(')')});
    for (int i = 0; i < int(anteriores_.size()); ++i) {
        const ContaRelacionavel& c = anteriores_[std::size_t(i)];
        // Padded to five digits, so 123 shows as "00123". done() copies this text, zeros included,
        // into the pair.
        auto* codigo = new QTableWidgetItem(QString::number(c.codigo).rightJustified(5, QLatin1Char('0')));
        auto* descricao = new QTableWidgetItem(c.descricao);
        codigo->setFlags(codigo->flags() & ~Qt::ItemIsEditable);
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        StringGrid->setItem(i, 0, codigo);
        StringGrid->setItem(i, 1, descricao);
        // This item keeps its default flags, which makes the third column the only editable one in
        // the grid.
        StringGrid->setItem(i, 2, new QTableWidgetItem(codigoRelacionadoAutomatico(c, atuais_)));
    }
    DBGrid1->setRowCount(int(atuais_.size()));
    for (int i = 0; i < int(atuais_.size()); ++i) {
        const ContaRelacionavel& c = atuais_[std::size_t(i)];
        // Even rows get a light blue background and odd rows the palette's own, to tell the lines
        // apart.
        const QColor fundo = i % 2 == 0 ? QColor(230, 242, 255) : palette().color(QPalette::Base);
        auto* codigo = new QTableWidgetItem(QString::number(c.codigo));
        auto* descricao = new QTableWidgetItem(c.descricao);
        codigo->setBackground(fundo);
        descricao->setBackground(fundo);
        DBGrid1->setItem(i, 0, codigo);
        DBGrid1->setItem(i, 1, descricao);
    }
    if (!atuais_.empty())
        DBGrid1->setCurrentCell(0, 0);
}

void TFormStringGridRelacionamentoPContas::planoContas()
{
    {
        // The inner block destroys the chart window before the accounts are read again.
        TFrmPContas plano(atual_, this);
        plano.exibir();
    }
    atuais_ = contasRelacionaveis(atual_, tipo_, true);
    // The automatic match runs again on every row, so accounts just registered can be suggested;
    // the third column is rewritten as a whole.
    preencherGradeRelacionamento();
}

void TFormStringGridRelacionamentoPContas::enter()
{
    const int linha = StringGrid->currentRow();
    // Leaving the cell keeps a code being typed.
    StringGrid->setCurrentCell(std::max(linha, 0), 1);
    // With three rows, Enter on row 2 accepts (2 >= 2), on row 0 goes to row 1, and with no
    // current cell goes to row 0. An empty grid accepts at once, as -1 >= -1.
    if (linha >= StringGrid->rowCount() - 1) {
        cancelado_ = false;
        accept();
    } else {
        StringGrid->setCurrentCell(linha + 1, 2);
    }
}

void TFormStringGridRelacionamentoPContas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        enter();
        return;
    }
    // Escape does not leave the form.
    if (e->key() == Qt::Key_Escape)
        return;
    JanelaModal::keyPressEvent(e);
}

bool TFormStringGridRelacionamentoPContas::eventFilter(QObject* o, QEvent* e)
{
    if (o == StringGrid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            enter();
            // Consumed here, so the same key press cannot also travel up to keyPressEvent() and
            // advance a second row.
            return true;
        }
    }
    return JanelaModal::eventFilter(o, e);
}

// The base handler is not called, because QDialog's would turn the close into a reject().
void TFormStringGridRelacionamentoPContas::closeEvent(QCloseEvent* e)
{
    // Alt+F4 and the window manager's close are swallowed.
    if (!fechando_)
        e->ignore();
}

// The one way out of the form, reached from both buttons and from Enter. Returning without calling
// the base class leaves the window open for correction.
void TFormStringGridRelacionamentoPContas::done(int r)
{
    if (cancelado_) {
        // A cancelled form hands back no pairs and skips all the checks.
        pares_.clear();
        fechando_ = true;
        JanelaModal::done(r);
        return;
    }
    QStringList digitados;
    // One entry per row, in grid order, so digitados[i] belongs to row i below. A row without an
    // item counts as blank.
    for (int i = 0; i < StringGrid->rowCount(); ++i)
        digitados << (StringGrid->item(i, 2) ? StringGrid->item(i, 2)->text().trimmed() : QString());
    const QStringList faltam = codigosNaoEncontrados(digitados, atuais_);
    if (!faltam.isEmpty()) {
        ui().warning(QStringLiteral("As seguinte contas relacionadas não foram encontradas no Plano de Contas de ") +
                         ctx().AnoExercicio + QStringLiteral(":\r") + faltam.join(QLatin1Char('\r')) +
                         QStringLiteral("\rPor favor cadastre as Contas ou refaça o relacionamento."),
                     kCaptionSistema);
        return;
    }
    // An earlier attempt may have filled the list and then been declined at the question below, so
    // it starts empty each time.
    pares_.clear();
    for (int i = 0; i < StringGrid->rowCount(); ++i)
        if (!digitados[i].isEmpty())
            pares_.push_back({StringGrid->item(i, 0)->text(), digitados[i]});
    // With ten rows and seven codes filled in, three accounts are left without a pair and the
    // operator is asked to confirm.
    const int semRelacao = StringGrid->rowCount() - int(pares_.size());
    if (semRelacao > 0 &&
        !ui().questionDefaultNo(kCaptionSistema,
                                QStringLiteral("Existe ") + QString::number(semRelacao) +
                                    QStringLiteral(" Contas sem relacionamento, as quais suas movimentações não "
                                                   "seram importadas.\r\rDeseja continuar?")))
        return;
    // Raised before the base call so that a close event arriving from there is no longer ignored.
    fechando_ = true;
    JanelaModal::done(r);
}

} // namespace tavrin
