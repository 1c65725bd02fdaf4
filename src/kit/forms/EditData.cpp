#include "kit/forms/EditData.h"

#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "core/Currency.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/SaidaCampo.h"

#include <QPalette>

namespace tavrin {

EditData::EditData(QWidget* parent) : EditMascara(kMascaraData, parent)
{
    aoSairDoCampo(this, [this] { conferirAoSair(); });
    // The mark goes as soon as the text is a date again.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (marcado_ && legivel())
            marcar();
    });
}

void EditData::marcar()
{
    const bool errada = !legivel();
    if (errada == marcado_)
        return;
    marcado_ = errada;
    QPalette p = palette();
    if (errada)
        corDoTexto_ = p.color(QPalette::Text);
    p.setColor(QPalette::Text, errada ? QColor(Qt::red) : corDoTexto_);
    setPalette(p);
}

QDate EditData::data() const
{
    return QDate::fromString(valor(), QStringLiteral("ddMMyyyy"));
}

bool EditData::legivel() const
{
    return vazio() || data().isValid();
}

QDate EditData::dataConferida() const
{
    if (legivel())
        return data();
    auto* campo = const_cast<EditData*>(this);
    throw RecusaDeCampo(campo, msgCampoRecusado(legendaDoCampo(campo), kMsgDataDigitadaInvalida.arg(text())));
}

void EditData::definirData(const QDate& d)
{
    definirValor(d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString());
}

void EditData::conferirAoSair()
{
    marcar();
    if (legivel() || isReadOnly() || !isEnabled() || indoParaBotao())
        return;
    ui().warning(msgCampoRecusado(legendaDoCampo(this), kMsgDataDigitadaInvalida.arg(text())), kCaptionSistema);
    focarCampoRecusado(this);
}

void conferirCampos(const QWidget* pagina)
{
    if (!pagina)
        return;
    for (const QWidget* w : pagina->findChildren<QWidget*>()) {
        if (!w->isEnabled())
            continue; // nothing the operator can mend there
        if (const auto* d = qobject_cast<const EditData*>(w))
            d->dataConferida();
        else if (const auto* m = qobject_cast<const EditDinheiro*>(w))
            m->valorConferido();
        else if (const auto* t = qobject_cast<const EditTexto*>(w))
            t->textoConferido();
    }
}

} // namespace tavrin
