#pragma once
// A text edit of the registries: drops line feeds and '|' as they are typed
// or pasted (unless told to keep '|'), and optionally turns everything to
// upper case.
//
// A limit given by definirLimite (the characters its column holds, counted
// as the database counts them: an emoji is one) never cuts what is typed or
// pasted: a longer text stays whole, in red, and leaving the edit for
// another field warns naming the field, how long the text is and what the
// field holds, and puts the cursor back; a save asking for the text
// (textoConferido, or the binder's conferir) is refused naming the field. A
// limit given the Qt way (QLineEdit::setMaxLength) cuts as a line edit does.
//
//   EditTexto nome(EditTexto::Caixa::Maiuscula);  nome.definirLimite(80);
//   d.NOME = nome.textoConferido();   // 95 characters stop the save there
#include <QColor>
#include <QLineEdit>

namespace tavrin {

// Characters of a text as a column counts them (a pair of UTF-16 units
// making one character, an emoji, counts once).
int caracteresDoTexto(const QString& texto);

class EditTexto : public QLineEdit {
    Q_OBJECT
public:
    enum class Caixa { Livre, Maiuscula };
    explicit EditTexto(Caixa caixa = Caixa::Livre, QWidget* parent = nullptr);

    // '|' stays as typed (line feeds are still dropped: a line edit has none).
    void manterBarra() { manterBarra_ = true; }
    // Leaving the edit with a text past the limit marks it and lets the
    // cursor go on: for a code of a fixed width, whose wrong length the save
    // names, so what is typed for the next fields never lands in it.
    void soMarcarAoSair() { soMarcar_ = true; }

    // Characters the field holds (0: none yet; a binder gives the column's).
    // The edit's own maxLength stays unlimited: nothing typed is cut.
    void definirLimite(int caracteres);
    int limite() const { return limite_; }
    // The limit is the edit's own (definirLimite), never Qt's cut.
    bool semCorte() const { return semCorte_; }
    // Within the limit (or none).
    bool cabe() const;
    // The text for a save: throws RecusaDeCampo (kit/forms/CampoRecusado.h)
    // naming the field when it is longer than the limit.
    QString textoConferido() const;

private:
    void limpar(const QString& texto);
    void marcar();
    void conferirAoSair();
    Caixa caixa_;
    bool manterBarra_ = false;
    bool soMarcar_ = false;
    int limite_ = 0;
    bool semCorte_ = false;
    bool marcado_ = false;
    QColor corDoTexto_;
};

} // namespace tavrin
