/*
 * Each textChanged signal goes to limpar, which rewrites the text when it needs cleaning and then
 * has marcar compare it with the limit. The limit never shortens the text. It colours it, makes
 * conferirAoSair warn when the focus leaves, and makes textoConferido throw instead of returning
 * it.
 */
#include "kit/forms/EditTexto.h"

#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/SaidaCampo.h"

#include <QPalette>

namespace tavrin {

int caracteresDoTexto(const QString& texto)
{
    return int(texto.toUcs4().size());
}

EditTexto::EditTexto(Caixa caixa, QWidget* parent) : QLineEdit(parent), caixa_(caixa)
{
    connect(this, &QLineEdit::textChanged, this, &EditTexto::limpar);
    aoSairDoCampo(this, [this] { conferirAoSair(); });
}

void EditTexto::limpar(const QString&)
{
    const QString texto = text();
    QString limpo = texto;
    limpo.remove(u'\n');
    limpo.remove(u'\r');
    if (!manterBarra_)
        limpo = semQuebraNemBarra(limpo);
    if (caixa_ == Caixa::Maiuscula)
        limpo = limpo.toUpper();
    if (limpo != texto) {
        // Keeps the cursor beside the same character: at 3 in a text cut from 3 to 2 it goes to 2.
        // Upper case can lengthen instead: "ß" becomes "SS" and 1 goes to 2.
        const int pos = cursorPosition() - int(texto.size() - limpo.size());
        const bool digitado = isModified();
        // setText emits textChanged again, but that inner call finds nothing to clean. It also
        // clears the modified flag, hence the copy.
        setText(limpo);
        setModified(digitado);
        setCursorPosition(qBound(0, pos, int(limpo.size())));
    }
    marcar();
}

void EditTexto::definirLimite(int caracteres)
{
    semCorte_ = true;
    limite_ = caracteres > 0 && caracteres < 32767 ? caracteres : 0;
    marcar();
}

bool EditTexto::cabe() const
{
    return limite_ <= 0 || caracteresDoTexto(text()) <= limite_;
}

QString EditTexto::textoConferido() const
{
    if (cabe())
        return text();
    auto* campo = const_cast<EditTexto*>(this);
    throw RecusaDeCampo(campo, msgCampoRecusado(legendaDoCampo(campo),
                                                kMsgTextoAlemDoCampo.arg(caracteresDoTexto(text())).arg(limite_)));
}

void EditTexto::marcar()
{
    const bool longo = !cabe();
    // Without this return, a second pass over a long text would save red as the normal colour.
    if (longo == marcado_)
        return;
    marcado_ = longo;
    QPalette p = palette();
    if (longo)
        corDoTexto_ = p.color(QPalette::Text);
    p.setColor(QPalette::Text, longo ? QColor(Qt::red) : corDoTexto_);
    setPalette(p);
}

void EditTexto::conferirAoSair()
{
    if (cabe() || soMarcar_ || isReadOnly() || !isEnabled() || indoParaBotao())
        return;
    ui().warning(
        msgCampoRecusado(legendaDoCampo(this), kMsgTextoAlemDoCampo.arg(caracteresDoTexto(text())).arg(limite_)),
        kCaptionSistema);
    focarCampoRecusado(this);
}

} // namespace tavrin
