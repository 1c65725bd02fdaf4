#include "accounting/layouts/anexos/ColunasAnexo.h"

#include "core/Currency.h"

namespace tavrin {

using namespace report;

Element& ColunasAnexo::cabecalho(Band& b, const QString& titulo)
{
    const Font f = sans(7, true);
    b.name = QStringLiteral("ColumnHeaderBand1");
    b.height = 10;
    b.frame(0, 0, fim, 10);
    Element& t = b.text(1, 0.5, mes - 2, 4, titulo, f).named(QStringLiteral("QRLabel1"));
    b.text(codigo + 1, 5.5, 40, 4, QStringLiteral("Código"), f);
    b.text(descricao, 5.5, 80, 4, QStringLiteral("Descrição"), f);
    b.text(mes, 0.5, fim - mes, 4, QStringLiteral("Valor R$"), f, Qt::AlignHCenter);
    b.text(mes, 5.5, ateMes - mes, 4, QStringLiteral("no mês"), f, Qt::AlignRight);
    b.text(ateMes, 5.5, fim - ateMes, 4, QStringLiteral("até o mês"), f, Qt::AlignRight);
    return t;
}

void ColunasAnexo::conta(Band& b, double y)
{
    const Font f = sans(7);
    b.field(codigo, y, pcasp - 1, 3.8, QStringLiteral("CODIGO"), {}, f);
    b.field(pcasp, y, grupo - pcasp - 1, 3.8, QStringLiteral("CONTABIL_PCASP"), {}, f);
    b.field(grupo, y, descricao - grupo - 1, 3.8, QStringLiteral("GRUPOPCASP"), {}, f);
}

void ColunasAnexo::valores(Band& b, double y, std::function<Currency()> m, std::function<Currency()> a, bool negrito)
{
    const Font f = sans(7, negrito);
    b.expression(
        mes, y, ateMes - mes, 3.8, [m] { return m().format(u"#,##0.00"); }, f, Qt::AlignRight);
    b.expression(
        ateMes, y, fim - ateMes, 3.8, [a] { return a().format(u"#,##0.00"); }, f, Qt::AlignRight);
}

} // namespace tavrin
