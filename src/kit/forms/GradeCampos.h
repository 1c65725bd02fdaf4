#pragma once
// The layout of every data-entry section: one grid per section (a group box,
// a tab page), captions right-aligned in one column, so every caption of a
// column starts at the same x; each field as wide as what it holds (an edit
// by the characters its column takes, a masked edit by its mask, money at one
// fixed width, a date as a date, a list by its longest item), never wider
// than the window lets it be. A caption ending in "*" marks a required field,
// written the same way everywhere ("Nome*").
//
//   GradeCampos g(grupoEndereco, 2);          // two caption/field pairs a row
//   g.adicionar("Rua", editRua);  g.adicionar("Número", editNumero);
//   g.adicionar("Nome*", editNome, 2);        // spans both pairs
//   g.adicionarLinha(caixaMarcar);            // a whole row, no caption
#include <QObject>
#include <QString>

class QGridLayout;
class QLabel;
class QLayout;
class QWidget;

namespace tavrin {

// The widest a field grows by its contents (the window may still narrow it).
inline constexpr int kLarguraMaximaCampo = 460;
// The narrowest a wide field shrinks to when the window is narrow.
inline constexpr int kLarguraMinimaCampo = 80;
// Characters of a money edit ("999.999.999,99" and its sign).
inline constexpr int kCaracteresDinheiro = 15;
// Property of a field a form declares required (its caption then ends in "*").
inline constexpr char kPropriedadeObrigatorio[] = "tavrinObrigatorio";

// The caption of a required field: the text without its trailing blanks and
// stars, then "*" ("Tipo do Credor * " -> "Tipo do Credor*").
QString rotuloObrigatorio(const QString& rotulo);
// A caption marks a required field (ends in "*", blanks aside).
bool rotuloMarcaObrigatorio(const QString& rotulo);
// The width a field's contents ask for, in pixels (by its kind, see above);
// 0 for a widget whose width is its own (check boxes, radio groups, grids).
int larguraDoConteudo(const QWidget* campo);
// Applies the content width to a field: a short field keeps exactly that
// width, a long one may shrink to kLarguraMinimaCampo when the window is narrow.
void ajustarLargura(QWidget* campo);

class GradeCampos : public QObject {
    Q_OBJECT
public:
    // Lays out inside `secao` (which must have no layout yet); `pares` caption
    // and field pairs side by side on a row.
    explicit GradeCampos(QWidget* secao, int pares = 1);
    // The same inside a layout of the caller (nested in a bigger one).
    GradeCampos(QGridLayout* grade, QWidget* secao, int pares = 1);

    // A caption and its field in the next free pair of the row; `ocupa` pairs
    // wide. A caption ending in "*" marks the field required.
    QLabel* adicionar(const QString& rotulo, QWidget* campo, int ocupa = 1);
    // The same for a field declared required: its caption gets the "*".
    QLabel* adicionarObrigatorio(const QString& rotulo, QWidget* campo, int ocupa = 1);
    // A caption beside several widgets laid out in a row (a code and its description).
    QLabel* adicionar(const QString& rotulo, QLayout* campos, int ocupa = 1);
    // A widget or layout across the whole row, without caption.
    void adicionarLinha(QWidget* w);
    void adicionarLinha(QLayout* l);
    // The next caption starts a new row.
    void quebrarLinha();

    QGridLayout* layout() const { return grade_; }
    QWidget* secao() const { return secao_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QLabel* rotulo(const QString& texto);
    void posicionar(QLabel* rotulo, int ocupa);
    void ajustarTudo();
    void moverFolga();

    QGridLayout* grade_;
    QWidget* secao_;
    int pares_;
    int linha_ = 0;
    int par_ = 0;
    int linhaFolga_ = -1; // the row that takes the spare height; -1: the caller's layout decides
    QList<QWidget*> campos_;
};

} // namespace tavrin
