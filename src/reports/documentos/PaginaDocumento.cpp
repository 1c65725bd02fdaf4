#include "reports/documentos/PaginaDocumento.h"

#include "core/Meses.h"
#include "execution/ExtratoFornecedor.h"

namespace tavrin {

void umRegistroPorPagina(report::Report& r)
{
    report::Group& g = r.addGroup([](const report::Row& row) { return QString::number(row.index()); });
    g.startNewPage = true;
}

DocumentoImpresso documentoImpresso(const QString& cpfcnpj, const QString& tipoCredor)
{
    const bool pessoa = tipoCredor.trimmed() == QLatin1String("1");
    return {pessoa ? QStringLiteral("C.P.F") : QStringLiteral("C.N.P.J"),
            documentoCredor(cpfcnpj.trimmed().rightJustified(14, QLatin1Char('0')), tipoCredor)};
}

QString dataPorExtenso(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QString::number(d.day()) + QStringLiteral(" de ") + nomeDoMes(d.month()) + QStringLiteral(" de ") +
           QString::number(d.year());
}

} // namespace tavrin
