/*
 * Builds a result grid with its titles set and no rows yet, for the caller to fill. The reading
 * rules live in the delegate and are applied each time a cell is drawn, so the items keep the text
 * they were given and code reading them back gets it unmasked.
 */
#include "kit/forms/TabelaConsulta.h"

#include "kit/Mascaras.h"
#include "kit/RotulosColunas.h"
#include "kit/forms/LarguraColunas.h"

#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace tavrin {

namespace {

// The cells as the forms wrote them, with two rules of reading: amounts
// ("1.234,56") to the right, CPF/CNPJ columns (by their title) masked.
class DelegadoConsulta : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // "-1.234,56" and "0,50" match; "1234,56" does not, as thousands need their dots, nor does
        // "1,5", with one decimal.
        static const QRegularExpression dinheiro(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*,\d{2}$)"));
        const QString titulo = indice.model()->headerData(indice.column(), Qt::Horizontal).toString();
        // The title is asked first, so a cell of a document column is never tried as an amount.
        if (colunaDeDocumento(titulo))
            opcao->text = formatarDocumento(opcao->text);
        else if (dinheiro.match(opcao->text.trimmed()).hasMatch())
            opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

QTableWidget* tabelaConsulta(const QStringList& colunas, const char* nome, QWidget* pai)
{
    auto* t = new QTableWidget(0, int(colunas.size()), pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(colunas);
    t->setItemDelegate(new DelegadoConsulta(t));
    t->setAlternatingRowColors(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    ajustarColunasAoConteudo(t);
    return t;
}

} // namespace tavrin
