#include "shell/ListaCodigos.h"

#include <QRegularExpression>

namespace tavrin {

QStringList CodigosDaLista(const QString& lista, int largura)
{
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    QStringList codigos;
    for (QString item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\''))) {
            codigos << item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            continue;
        }
        if (largura > 0 && numero.match(item).hasMatch() && item.size() < largura)
            item = item.rightJustified(largura, QLatin1Char('0'));
        codigos << item;
    }
    return codigos;
}

QString RotuloUnidades(const QString& lista)
{
    return RotuloUnidades(CodigosDaLista(lista));
}

QString RotuloUnidades(const QStringList& codigos)
{
    return QStringLiteral("UG ") + codigos.join(QStringLiteral(", "));
}

QString TextoLivre(const QString& nome)
{
    return QStringLiteral("cast(:%1 as varchar(%2))").arg(nome).arg(kLarguraMaxima);
}

QString MarcadoresDaLista(const QString& prefixo, const QStringList& codigos, db::Params& params)
{
    if (codigos.isEmpty())
        return QStringLiteral("null");
    QStringList marcadores;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        // Typed as a long text: a code longer than the column matches
        // nothing instead of failing.
        marcadores << QStringLiteral("cast(:%1 as varchar(%2))").arg(nome).arg(kLarguraMaxima);
        params.emplace_back(nome, codigos[i]);
    }
    return marcadores.join(QStringLiteral(", "));
}

} // namespace tavrin
