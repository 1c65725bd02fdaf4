#include "accounting/msc/LayoutDelimitado.h"

namespace tavrin {

QString formatarCampo(const QString& layout, const QString& campo, TipoCampo tipo, const ValorCampo& valor,
                      const QString& formato)
{
    const auto falha = [&](const QString& motivo) {
        return FalhaArquivo(QStringLiteral("Arquivo %1, campo %2: %3").arg(layout, campo, motivo));
    };
    switch (tipo) {
    case TipoCampo::Valor:
        if (const auto* v = std::get_if<Currency>(&valor))
            return v->toPlainString(2);
        throw falha(QStringLiteral("valor esperado."));
    case TipoCampo::Data:
        if (const auto* d = std::get_if<QDate>(&valor)) {
            if (!d->isValid())
                throw falha(QStringLiteral("data inválida."));
            return d->toString(formato);
        }
        throw falha(QStringLiteral("data esperada."));
    case TipoCampo::Texto:
        break;
    }
    const auto* t = std::get_if<QString>(&valor);
    if (!t)
        throw falha(QStringLiteral("texto esperado."));
    if (t->contains(kSeparadorCampos) || t->contains(u'\r') || t->contains(u'\n'))
        throw falha(QStringLiteral("o texto \"%1\" contém o separador ';' ou uma quebra de linha.").arg(*t));
    return *t;
}

} // namespace tavrin
