#pragma once
// What the RREO annex layouts of the budget statements (Anexos I, II and
// III) share of the fiscal frame: their fixed lines in lower case ("Relatório
// resumido da execução orçamentária" or the title-case form of Anexo II,
// "Orçamentos Fiscal e da Seguridade Social") and the shade of their total
// lines. Internal to the annex layouts.
#include "fiscal/anexos/MolduraFiscal.h"

#include <QColor>

namespace tavrin {

inline const QString kLinhaRREOMinuscula = QStringLiteral("Relatório resumido da execução orçamentária");
inline const QString kLinhaRREOTitulo = QStringLiteral("Relatório Resumido da Execução Orçamentária");

// The frame of one of these annexes: its report line, the budget line in
// lower case, the legal reference and the note.
inline DescricaoMoldura molduraAnexoOrcamentario(const QString& linhaRelatorio, const QString& referenciaLegal,
                                                 const QString& referenciaNota, const QString& inicio,
                                                 NotaEncontrada modo)
{
    DescricaoMoldura d = molduraRREO(referenciaLegal, referenciaNota, inicio, modo);
    d.linhaRelatorio = linhaRelatorio;
    d.linhaOrcamento = kOrcamentosFiscalMinuscula;
    return d;
}

// The system's 3-D light colour, the shade of the total lines.
inline QColor corDestaqueRREO()
{
    return QColor(0xE3, 0xE3, 0xE3);
}

} // namespace tavrin
