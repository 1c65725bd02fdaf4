#pragma once
// The multi-select list pair: the available items on the left, the chosen
// ones on the right, moved by ">" (the selected), ">>" (all), "<" and "<<".
// Each item carries its code beside its text.
#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace tavrin {

class ListaDupla : public QWidget {
    Q_OBJECT
public:
    using Item = QPair<QString, QString>; // code, text
    explicit ListaDupla(QWidget* parent = nullptr);

    // Every item available, none chosen.
    void definirItens(const QList<Item>& itens);
    QStringList codigosEscolhidos() const;
    QStringList codigosDisponiveis() const;
    QListWidget* disponiveis() const { return disponiveis_; }
    QListWidget* escolhidos() const { return escolhidos_; }
    QPushButton* botaoIncluir() const { return incluir_; }
    QPushButton* botaoIncluirTodos() const { return incluirTodos_; }
    QPushButton* botaoRetirar() const { return retirar_; }
    QPushButton* botaoRetirarTodos() const { return retirarTodos_; }

signals:
    void escolhaAlterada();

private:
    void mover(QListWidget* de, QListWidget* para, bool todos);
    QListWidget* disponiveis_;
    QListWidget* escolhidos_;
    QPushButton *incluir_, *incluirTodos_, *retirar_, *retirarTodos_;
};

} // namespace tavrin
