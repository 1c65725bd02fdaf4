#pragma once
// The work-group choice: the pick-only list "Grupos de Trabalho " and the
// button "Selecionar". However the window is closed (the button, Escape,
// the window button), the line shown in the list is the one applied.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace tavrin {

class TFrmSelecaoGrupoTrabalho : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelecaoGrupoTrabalho(const QStringList& linhas, QWidget* parent = nullptr);

    // The line shown now (the first one until another is picked).
    int linhaMostrada() const;

    QComboBox* listaGrupos() const { return grupos_; }
    QPushButton* botaoSelecionar() const { return selecionar_; }

    // Shows the form modally; the index of the line shown when it closed.
    static int escolher(const QStringList& linhas, QWidget* parent = nullptr);

private:
    QComboBox* grupos_;
    QPushButton* selecionar_;
};

} // namespace tavrin
