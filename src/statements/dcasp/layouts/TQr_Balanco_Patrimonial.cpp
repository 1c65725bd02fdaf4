/*
 * Prints the balance sheet, deriving the account code from the row's key while the description and
 * amounts come straight from its columns. The shared quadro header takes its caption from the
 * lookup here and its columns from the same positions as the detail band. Before a row prints, its
 * key decides the highlight, and the key and TIPO together decide whether a code is shown.
 */
#include "statements/dcasp/layouts/TQr_Balanco_Patrimonial.h"

namespace tavrin {

using namespace report;

namespace {

bool total(const QString& chave)
{
    static const QStringList chaves{
        QStringLiteral("TOTAL_ATC"), QStringLiteral("TOTAL_ATNC"), QStringLiteral("TOTAL_AT"),
        QStringLiteral("TOTAL_PAC"), QStringLiteral("TOTAL_PANC"), QStringLiteral("TOTAL_PAPL"),
        QStringLiteral("TOTAL_PA"),  QStringLiteral("TOTAL_AFP"),  QStringLiteral("TOTAL_PFP"),
        QStringLiteral("SD_PATRIM"), QStringLiteral("TOTAL_APA"),  QStringLiteral("TOTAL_APP"),
        QStringLiteral("TOTAL_SDF")};
    return chaves.contains(chave);
}

// An unlisted TIPO yields an empty string, and the shared header then keeps the previous caption.
QString legendaQuadroBp(const QString& tipo)
{
    static const QMap<QString, QString> legendas{
        {QStringLiteral("01"), QStringLiteral("ATIVO")},
        {QStringLiteral("02"), QStringLiteral("PASSIVO E PATRIMÔNIO LÍQUIDO")},
        {QStringLiteral("03"), QStringLiteral("QUADRO DOS ATIVOS E PASSIVOS FINANCEIROS E PERMANENTES")},
        {QStringLiteral("04"), QStringLiteral("QUADRO DAS CONTAS DE COMPENSAÇÃO")},
        {QStringLiteral("05"), QStringLiteral("QUADRO DO SUPERÁVIT/DÉFICIT FINANCEIRO")},
    };
    return legendas.value(tipo);
}

} // namespace

QString codigoBalancoPatrimonial(const QString& codigo)
{
    const int n = int(codigo.size());
    if (n == 0)
        return {};
    // Splits character by character: "1234" gives 1.2.3.4.
    if (n >= 2 && n <= 4) {
        QStringList partes;
        for (const QChar c : codigo)
            partes << QString(c);
        return partes.join(QLatin1Char('.'));
    }
    // d.d.d.d.d.dd.dd: positions beyond the code stay empty, dots included.
    static const int grupos[] = {1, 1, 1, 1, 1, 2, 2};
    QString r;
    int i = 0;
    for (int g : grupos) {
        // Stops before a dot is added, so a short code has no trailing one.
        if (i >= n)
            break;
        if (!r.isEmpty())
            r += QLatin1Char('.');
        // mid() gives what is left when the group is wider: "123456" becomes 1.2.3.4.5.6 and
        // "1234567" becomes 1.2.3.4.5.67.
        r += codigo.mid(i, g);
        i += g;
    }
    return r;
}

TQr_Balanco_Patrimonial::TQr_Balanco_Patrimonial()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_Patrimonial"), PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    const double xValor1 = w - 62, xValor2 = w - 31;
    const Font f = sans(7.5);

    // The 25 mm given for the description heading matches the x of the DESC1 field below, leaving
    // the space to its left for the code; move them together.
    lbTitulo = quadrosPorTipo(25, xValor1, legendaQuadroBp);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    lbCodigo = &detail.text(1, 0.5, 23, 4, {}, f).named(QStringLiteral("lbCodigo"));
    Element* d =
        &detail.field(25, 0.5, xValor1 - 26, 4, QStringLiteral("DESC1"), {}, f).named(QStringLiteral("QRDBText1"));
    Element* v1 = &valor(detail, xValor1, 30, QStringLiteral("VALOR01"), f).named(QStringLiteral("QRDBText2"));
    Element* v2 = &valor(detail, xValor2, 30, QStringLiteral("VALOR02"), f).named(QStringLiteral("QRDBText3"));
    detail.beforePrint = [this, d, v1, v2](Band& b) {
        const QString chave = row().text(QStringLiteral("REFERENCIA1")).trimmed();
        const QString tipo = row().text(QStringLiteral("TIPO")).trimmed();
        const bool destaque = total(chave);
        // Totals and the rows of quadros 03 and 05 print no code. The formatter does not check for
        // digits: "TOTAL_AT" would come out as T.O.T.A.L._A.T.
        lbCodigo->text = destaque || tipo == QLatin1String("03") || tipo == QLatin1String("05")
                             ? QString()
                             : codigoBalancoPatrimonial(chave);
        // The code element is styled along with the others, so the highlight also covers its place
        // when it is blank.
        estilo(b, {lbCodigo, d, v1, v2}, destaque);
    };
}

} // namespace tavrin
