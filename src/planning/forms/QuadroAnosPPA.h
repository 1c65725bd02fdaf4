#pragma once
// The table "Périodo" / ("Metas Físicas ") / "Indíces (%)" / "Valor - R$" of
// the PPA forms: four rows, one per plan year, whose edits feed EdicaoPPA.
#include "planning/ProjecaoPPA.h"

#include <QWidget>
#include <array>

namespace tavrin {

class EditDinheiro;

class QuadroAnosPPA : public QWidget {
    Q_OBJECT
public:
    QuadroAnosPPA(bool comMetas, QWidget* parent = nullptr);

    void mostrar(const ValoresPPA& v);
    // Indices and values as typed (the base comes from elsewhere).
    void ler(ValoresPPA& v) const;
    std::array<Currency, 4> metas() const;
    void mostrarMetas(const std::array<Currency, 4>& m);

signals:
    void indiceDeixado(int ano); // 1-4

private:
    std::array<EditDinheiro*, 4> indices_{}, valores_{}, metas_{};
};

} // namespace tavrin
