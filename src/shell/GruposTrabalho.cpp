/*
 * Parses the operator's list of permitted groups and turns organ rows into the lines of the choice
 * form.
 */
#include "shell/GruposTrabalho.h"

namespace tavrin {

std::optional<QList<int>> LerGruposTrabalho(const QString& lista)
{
    QList<int> grupos;
    const QString t = lista.trimmed();
    if (t.isEmpty())
        return grupos;
    // Empty parts are kept by split, so "2,,3" or a trailing comma makes the whole list invalid.
    for (const QString& parte : t.split(u',')) {
        bool ok = false;
        const QString p = parte.trimmed();
        const int g = p.toInt(&ok);
        // toInt accepts a leading plus sign, hence the separate test.
        if (!ok || g < 0 || p.startsWith(u'+'))
            return std::nullopt;
        grupos << g;
    }
    return grupos;
}

QList<LinhaGrupo> LinhasGruposTrabalho(const QList<OrgaoGrupo>& orgaos, const QString& nomeMunicipio)
{
    QList<LinhaGrupo> linhas;
    bool primeiro = true, zeroListado = false;
    int anterior = 0;
    for (const OrgaoGrupo& o : orgaos) {
        // Only neighbouring rows are compared: groups 2, 2, 3, 2 give three lines, with 2 listed
        // twice.
        if (!primeiro && o.grupoCont == anterior)
            continue;
        primeiro = false;
        anterior = o.grupoCont;
        if (o.grupoCont == 0) {
            if (!zeroListado)
                linhas << LinhaGrupo{QStringLiteral("0 - ") + nomeMunicipio, 0};
            zeroListado = true;
        } else {
            linhas << LinhaGrupo{QString::number(o.grupoCont) + QStringLiteral(" - ") + o.descr, o.grupoCont};
        }
    }
    return linhas;
}

} // namespace tavrin
