#include "treasury/forms/TFormStringGrid.h"

#include "core/Interaction.h"
#include "kit/forms/EditorDigitosVirgula.h"
#include "kit/forms/LarguraColunas.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

TFormStringGrid::TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                                 std::vector<LinhaRetencao> linhas, QWidget* parent)
    : JanelaModal(parent), linhas_(std::move(linhas)), bruto_(bruto), liquido_(liquido)
{
    setWindowTitle(QStringLiteral("Renções de Pagamento "));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Número do Empenho: ") + nemp + QStringLiteral("    Parcela: ") + parcela));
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
        grade_->setItem(i, 3, new QTableWidgetItem());
    }
    grade_->setItemDelegateForColumn(3, new EditorDigitosVirgula(grade_));
    grade_->horizontalHeader()->setStretchLastSection(true);
    // Every column in sight: the amount is typed in the last one.
    ajustarColunas(grade_);
    grade_->setColumnWidth(3, std::max(grade_->columnWidth(3), 120));
    int largura = grade_->verticalHeader()->sizeHint().width() + 2 * grade_->frameWidth() +
                  grade_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grade_->columnCount(); ++c)
        largura += grade_->columnWidth(c);
    grade_->setMinimumWidth(std::min(largura, 1000));
    v->addWidget(grade_);
    v->addWidget(
        new QLabel(QStringLiteral("Valor do Empenho: %1   Valor Pago: %2").arg(bruto.format(), liquido.format())));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(sair);
    v->addWidget(new QLabel(QStringLiteral("Tecle <ESC> -  Sair")));
}

void TFormStringGrid::done(int r)
{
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
        linhas_[size_t(i)].valor = valor->rounded(2);
        grade_->item(i, 3)->setText(linhas_[size_t(i)].valor.format());
    }
    auto fechadas = fecharRetencoes(bruto_, liquido_, linhas_);
    if (!fechadas)
        return;
    resultado_ = *fechadas;
    JanelaModal::done(r);
}

} // namespace tavrin
