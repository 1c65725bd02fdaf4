/*
 * Dialog that spreads the difference between a payment's gross and net amounts over withholding
 * lines. Row i of the grid is linhas_[i] throughout, and only the amount column can be edited. An
 * edited amount triggers recalcular, which reads the cells into linhas_ and renews the withheld
 * total and the balance. Closing runs through done, which reads the cells once more and then
 * either stores the lines in resultado_ and accepts, or asks whether to leave without them.
 */
#include "treasury/forms/TFormStringGrid.h"

#include "core/Interaction.h"
#include "kit/forms/EditorDigitosVirgula.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/LarguraColunas.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

TFormStringGrid::TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                                 std::vector<LinhaRetencao> linhas, QWidget* parent)
    : JanelaModal(parent), linhas_(std::move(linhas)), bruto_(bruto), liquido_(liquido)
{
    setObjectName(QStringLiteral("TFormStringGrid"));
    setWindowTitle(QStringLiteral("Renções de Pagamento "));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Número do Empenho: ") + nemp + QStringLiteral("    Parcela: ") + parcela));
    // An empty list still gets one blank line, so the grid has a row for the cursor and linhas_
    // keeps the same size as the grid.
    if (linhas_.empty())
        linhas_.push_back({});
    grade_ = new QTableWidget(int(linhas_.size()), 4, this);
    grade_->setObjectName(QStringLiteral("StringGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Tipo Retenção"),
                                       QStringLiteral("Descrição da Retenção"), QStringLiteral("Valor R$")});
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const auto& l = linhas_[size_t(i)];
        const QString textos[] = {l.codigo, l.tipo, l.descricao};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade_->setItem(i, c, item);
        }
        auto* valor = new QTableWidgetItem();
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade_->setItem(i, 3, valor);
    }
    grade_->setItemDelegateForColumn(3, new EditorDigitosVirgula(grade_));
    grade_->horizontalHeader()->setStretchLastSection(true);
    // Every column in sight: the amount is typed in the last one.
    ajustarColunas(grade_);
    grade_->setColumnWidth(3, std::max(grade_->columnWidth(3), 120));
    // The width at which no column needs horizontal scrolling: row header, both frame edges,
    // scroll bar and columns. With 40 for the extras and columns of 80, 100, 300 and 120 that is
    // 640; a sum above 1000 is cut to 1000.
    int largura = grade_->verticalHeader()->sizeHint().width() + 2 * grade_->frameWidth() +
                  grade_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grade_->columnCount(); ++c)
        largura += grade_->columnWidth(c);
    grade_->setMinimumWidth(std::min(largura, 1000));
    v->addWidget(grade_);

    auto* linhaBaixo = new QHBoxLayout;
    auto* caixaPesquisa = new QGroupBox(QStringLiteral("Pesquisar por..."), this);
    auto* hp = new QHBoxLayout(caixaPesquisa);
    porCodigo_ = new QRadioButton(QStringLiteral("Código"), caixaPesquisa);
    porCodigo_->setObjectName(QStringLiteral("rbCodigo"));
    auto* porDescricao = new QRadioButton(QStringLiteral("Descrição"), caixaPesquisa);
    porDescricao->setObjectName(QStringLiteral("rbDescricao"));
    porDescricao->setChecked(true);
    pesquisa_ = new QLineEdit(caixaPesquisa);
    pesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    hp->addWidget(porCodigo_);
    hp->addWidget(porDescricao);
    hp->addWidget(pesquisa_, 1);
    linhaBaixo->addWidget(caixaPesquisa, 1);

    auto* totais = new QFormLayout;
    auto campoTotal = [&](const char* nome, const QString& rotulo, Currency valor) {
        auto* e = new QLineEdit(valor.format(), this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        totais->addRow(rotulo, e);
        return e;
    };
    campoTotal("edtValorEmpenho", QStringLiteral("Valor do Empenho"), bruto);
    campoTotal("edtValorPago", QStringLiteral("Valor Pago"), liquido);
    retido_ = campoTotal("edtValorRetido", QStringLiteral("Valor Retido"), Currency());
    // Nothing is withheld yet, so the balance opens as the whole difference: gross 1.000,00 and
    // net 900,00 leave 100,00.
    saldo_ = campoTotal("edtSaldo", QStringLiteral("Saldo"), bruto - liquido);
    linhaBaixo->addLayout(totais);
    v->addLayout(linhaBaixo);

    connect(pesquisa_, &QLineEdit::textChanged, this, &TFormStringGrid::pesquisar);
    // One connection covers both buttons: they exclude each other, so choosing either one toggles
    // porCodigo_.
    connect(porCodigo_, &QRadioButton::toggled, this, &TFormStringGrid::pesquisar);
    // Connected only after the cells are filled and the total fields exist: setItem would already
    // set recalcular off, and it writes to retido_ and saldo_.
    connect(grade_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 3)
            recalcular();
    });
    // Enter belongs to the grid (next line, or the close on the last one),
    // never to "Sair" as the dialog's default button.
    auto* sair = BotaoSemPadrao(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    grade_->installEventFilter(this);
    // accept() calls the virtual done, so the button goes through its checks.
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(sair);
    v->addWidget(new QLabel(QStringLiteral("Tecle <ESC> -  Sair")));
}

// Enter in the grid, over a line or in the amount being typed (which
// passes it on): the amount is taken at once, then the cursor goes to the
// next line's amount, or, on the last line, the grid closes as "Sair" does
// (when the amounts make up the difference).
bool TFormStringGrid::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == grade_ && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (auto* editor = QApplication::focusWidget(); editor && grade_->isAncestorOf(editor)) {
                QAbstractItemDelegate* d = grade_->itemDelegateForIndex(grade_->currentIndex());
                // The commit must come before the cursor moves or the window closes: it writes the
                // typed text to the cell, and done reads only cells.
                emit d->commitData(editor);
                emit d->closeEditor(editor);
            }
            const int linha = grade_->currentRow();
            if (linha + 1 < grade_->rowCount())
                grade_->setCurrentCell(linha + 1, 3);
            else
                done(QDialog::Accepted);
            return true;
        }
    }
    return JanelaModal::eventFilter(alvo, e);
}

void TFormStringGrid::pesquisar()
{
    // Without a match the cursor stays where it was; with one it lands in the column searched, 0
    // for the code and 2 for the description.
    const auto linha = linhaPesquisada(linhas_, porCodigo_->isChecked(), pesquisa_->text());
    if (linha)
        grade_->setCurrentCell(*linha, porCodigo_->isChecked() ? 0 : 2);
}

void TFormStringGrid::recalcular()
{
    // The setText on a cell below fires itemChanged, which calls this method again; the flag makes
    // that inner call return at once.
    if (recalculando_)
        return;
    recalculando_ = true;
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const QString texto = grade_->item(i, 3) ? grade_->item(i, 3)->text().trimmed() : QString();
        if (texto.isEmpty()) {
            linhas_[size_t(i)].valor = Currency();
            continue;
        }
        auto valor = Currency::parse(texto);
        if (!valor) {
            ui().error(QStringLiteral("Número ") + texto +
                       QStringLiteral(" tem mais de uma virgula, será trocado por: 0,00"));
            valor = Currency();
        }
        // Rounded before it is stored and shown, so the sum agrees with the cells: 12,341 counts
        // as 12,34.
        linhas_[size_t(i)].valor = valor->rounded(2);
        grade_->item(i, 3)->setText(linhas_[size_t(i)].valor.format());
    }
    const Currency retido = somaRetida(linhas_);
    retido_->setText(retido.format());
    // Gross 1.000,00, net 900,00 and 60,00 withheld leave 40,00; withholding 120,00 gives -20,00.
    saldo_->setText((bruto_ - (liquido_ + retido)).format());
    recalculando_ = false;
}

// The result code passed in is ignored because the amounts decide: Esc on lines that make up the
// difference closes as accepted.
void TFormStringGrid::done(int)
{
    recalcular();
    // "Sair", Esc, Enter on the last line and the window's close all end
    // here. A sum the user cannot reach (no line fits the amount) must not
    // hold the window: leaving drops the withholding, and the payment goes
    // back to its window unsaved.
    if (const QString recusa = recusaRetencoes(bruto_, liquido_, linhas_); !recusa.isEmpty()) {
        if (ui().questionDefaultNo(kCaptionSistema, kPerguntaAbandonarRetencoes.arg(recusa)))
            JanelaModal::done(QDialog::Rejected);
        // Answering no ends here without the base done, so the window stays open with the amounts
        // typed.
        return;
    }
    // An empty result also keeps the window open. resultado_ is written just before the
    // acceptance, so leaving without the lines does not touch it.
    auto fechadas = fecharRetencoes(bruto_, liquido_, linhas_);
    if (!fechadas)
        return;
    resultado_ = *fechadas;
    JanelaModal::done(QDialog::Accepted);
}

} // namespace tavrin
