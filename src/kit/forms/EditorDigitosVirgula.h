#pragma once
// A grid column whose editor takes digits and the comma only (amounts typed
// the Brazilian way, account codes).
//
//   grade->setItemDelegateForColumn(3, new EditorDigitosVirgula(grade));
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace tavrin {

class EditorDigitosVirgula : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            linha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), linha));
        return editor;
    }
};

} // namespace tavrin
