#include "kit/forms/EditDinheiro.h"

#include "core/CamposGravacao.h"
#include "core/Currency.h"
#include "kit/Mascaras.h"
#include "kit/forms/CampoRecusado.h"

#include <QPalette>

namespace tavrin {

EditDinheiro::EditDinheiro(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &EditDinheiro::formatar);
    // The mark goes as soon as the text can be read again.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (marcado_ && legivel())
            marcarIlegivel(false);
    });
}

std::optional<Currency> EditDinheiro::valor() const
{
    return Currency::parse(text());
}

Currency EditDinheiro::valorOuZero() const
{
    return valor().value_or(Currency());
}

bool EditDinheiro::legivel() const
{
    return text().trimmed().isEmpty() || valor().has_value();
}

Currency EditDinheiro::valorConferido() const
{
    if (text().trimmed().isEmpty())
        return Currency();
    if (const auto v = valor())
        return *v;
    auto* campo = const_cast<EditDinheiro*>(this);
    throw RecusaDeCampo(campo, msgCampoRecusado(legendaDoCampo(campo), kMsgValorIlegivel.arg(text().trimmed())));
}

void EditDinheiro::definirValor(Currency v)
{
    setText(v.format(kFormatoDinheiro));
}

void EditDinheiro::formatar()
{
    // A value with more than two decimals stays as typed: the save refuses it rather than round it.
    if (const auto v = valor(); v && valorEmCentavos(*v))
        setText(v->format(kFormatoDinheiro));
    marcarIlegivel(!legivel());
}

void EditDinheiro::marcarIlegivel(bool ilegivel)
{
    if (ilegivel == marcado_)
        return;
    marcado_ = ilegivel;
    QPalette p = palette();
    if (ilegivel)
        corDoTexto_ = p.color(QPalette::Text);
    p.setColor(QPalette::Text, ilegivel ? QColor(Qt::red) : corDoTexto_);
    setPalette(p);
}

void conferirDinheiro(const QWidget* pagina)
{
    if (!pagina)
        return;
    for (const EditDinheiro* e : pagina->findChildren<EditDinheiro*>())
        e->valorConferido();
}

} // namespace tavrin
