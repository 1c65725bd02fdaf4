#pragma once
// What the monthly package's FUNDEB, health and education builders need from
// the working context: the competência, the operator whose rows they
// replace, the chart the balance rows name (the PCASP code, or the RPPS code
// after the RPPS statement) and the editions of the revenue and resource
// tables their descriptions come from.
//
//   PedidoDemonstrativo p{*Competencia::deMMAAAA(ctx().CompetenciaAtual), ctx().CpfOperador,
//                         ctx().TipoContasRelatorio, ctx().VersaoReceita, ctx().VersaoFonte};
#include "core/Competencia.h"

#include <QString>

namespace tavrin {

struct PedidoDemonstrativo {
    Competencia competencia;
    QString operador;                                    // CPF: the rows written belong to it
    QString tabelaContabil = QStringLiteral("Contabil"); // "contRPPS": balance rows carry CODCONTARPPS
    QString versaoReceita = QStringLiteral("1");
    QString versaoFonte = QStringLiteral("1");

    bool contasRpps() const { return tabelaContabil != QLatin1String("Contabil"); }
};

// "1112500000" as "1112.50.00.00", the way the statements print a revenue code.
inline QString codigoReceitaFormatado(const QString& codigo)
{
    if (codigo.size() != 10)
        return codigo;
    return codigo.left(4) + u'.' + codigo.mid(4, 2) + u'.' + codigo.mid(6, 2) + u'.' + codigo.mid(8, 2);
}

} // namespace tavrin
