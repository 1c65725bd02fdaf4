#include "kit/forms/EditMascara.h"

#include "kit/Mascaras.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tavrin {

EditMascara::EditMascara(const QString& mascara, QWidget* parent, QChar branco)
    : QLineEdit(parent), mascara_(mascara), branco_(branco)
{
    // The blank of a typed position is a space by default, so an empty date reads "  /  /    ".
    setInputMask(mascara + u';' + branco);
}

QSize EditMascara::minimumSizeHint() const
{
    const QSize base = QLineEdit::minimumSizeHint();
    // The mask with each typed position as a wide digit or letter.
    QString cheio;
    bool escapado = false;
    for (QChar c : mascara_) {
        if (escapado) {
            cheio += c;
            escapado = false;
        } else if (c == u'\\') {
            escapado = true;
        } else if (QStringLiteral("9#0Dd").contains(c)) {
            cheio += u'0';
        } else if (QStringLiteral("AaNnXxHhBb").contains(c)) {
            cheio += u'W';
        } else if (!QStringLiteral("<>!").contains(c)) {
            cheio += c;
        }
    }
    const QMargins texto = textMargins();
    const QMargins conteudo = contentsMargins();
    // Two pixels of the line edit's own margin on each side and the cursor.
    const int largura = fontMetrics().horizontalAdvance(cheio) + 2 * 2 + 2 + texto.left() + texto.right() +
                        conteudo.left() + conteudo.right();
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QSize tamanho = style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(largura, base.height()), this);
    return {std::max(base.width(), tamanho.width()), base.height()};
}

void EditMascara::trocarMascara(const QString& mascara)
{
    if (mascara == mascara_)
        return;
    const QString antes = valor();
    mascara_ = mascara;
    setInputMask(mascara + u';' + branco_);
    definirValor(antes);
}

QString EditMascara::valor() const
{
    QString texto = displayText();
    if (branco_ != u' ')
        texto.replace(branco_, u' ');
    return textoSemLiterais(mascara_, texto);
}

void EditMascara::definirValor(const QString& valor)
{
    setText(aplicarMascara(mascara_, valor));
}

int EditMascara::inicioDoVazio() const
{
    const QString texto = displayText();
    int ultimo = -1;
    for (int i = 0; i < int(texto.size()) && i < int(mascara_.size()); ++i)
        if (posicaoDigitavel(mascara_[i]) && texto[i] != branco_)
            ultimo = i;
    for (int i = ultimo + 1; i < int(mascara_.size()); ++i)
        if (posicaoDigitavel(mascara_[i]))
            return i;
    return int(texto.size());
}

void EditMascara::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && !hasSelectedText() && cursorPosition() > inicioDoVazio())
        setCursorPosition(inicioDoVazio());
}

void EditMascara::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Tab and shortcuts place the cursor themselves and a click is placed on
    // the press; focus given by the program would leave it where the last
    // setText put it, at the end of the mask, where nothing can be typed.
    if (e->reason() == Qt::OtherFocusReason && !hasSelectedText() && cursorPosition() > inicioDoVazio())
        setCursorPosition(inicioDoVazio());
}

} // namespace tavrin
