#pragma once
// A radio group: a titled box of exclusive options, read and set by index
// (-1: none chosen). A title ending in "*" (a required choice) is written
// the one way every required caption is ("Tipo*").
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tavrin {

class GrupoRadio : public QGroupBox {
    Q_OBJECT
public:
    explicit GrupoRadio(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);

    int indice() const;
    void definirIndice(int i);
    QRadioButton* botao(int i) const;
    int quantidade() const;

signals:
    // The operator chose another option.
    void indiceAlterado(int indice);

private:
    QButtonGroup* grupo_;
};

} // namespace tavrin
