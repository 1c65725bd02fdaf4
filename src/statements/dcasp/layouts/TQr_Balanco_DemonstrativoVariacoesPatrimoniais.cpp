/*
 * Prints the statement of changes in equity accounts row by row, turning the raw account into a
 * dotted code and an indentation before the band is drawn. The code, situation and description are
 * plain texts rewritten for the row, while the amounts and nature letters are bound to its
 * columns. A group on TIPO supplies the page breaks. Highlighted keys bypass both the code and the
 * indentation.
 */
#include "statements/dcasp/layouts/TQr_Balanco_DemonstrativoVariacoesPatrimoniais.h"

namespace tavrin {

using namespace report;

namespace {

bool chaveDestacadaDvp(const QString& chave)
{
    static const QStringList chaves{QStringLiteral("300000000"), QStringLiteral("400000000"), QStringLiteral("TVPA"),
                                    QStringLiteral("TVPD"), QStringLiteral("RES_PATRIM")};
    return chaves.contains(chave);
}

// Tells whether positions `de` to 8 are all '0'. The string must have at least nine characters,
// which the caller ensures by padding; a padding blank is not a zero.
bool zeros(const QString& s, int de)
{
    for (int i = de; i < 9; ++i)
        if (s[i] != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

CodigoVariacoes codigoVariacoesPatrimoniais(const QString& conta, const QString& sit)
{
    // Pads with blanks or cuts to exactly nine characters, so the indexing below stays in range
    // even for an empty account. A short account such as "31" fails the zero tests on its blanks
    // and ends with the full mask.
    const QString c = conta.leftJustified(9, QLatin1Char(' '), true);
    auto d = [&c](int i) { return QString(c[i]); };
    const QString completo =
        d(0) + u'.' + d(1) + u'.' + d(2) + u'.' + d(3) + u'.' + d(4) + u'.' + c.mid(5, 2) + u'.' + c.mid(7, 2);
    // Must come before the level tests: "311000000" with a situation prints 3.1.1.0.0.00.00 with
    // 14 blanks, while without one it would shrink to 3.1.1 with 4.
    if (!sit.isEmpty() && sit != QLatin1String("00000"))
        return {completo, 14};
    if (zeros(c, 1))
        return {d(0), 0};
    if (zeros(c, 2))
        return {d(0) + u'.' + d(1), 2};
    if (zeros(c, 3))
        return {d(0) + u'.' + d(1) + u'.' + d(2), 4};
    if (zeros(c, 4))
        return {d(0) + u'.' + d(1) + u'.' + d(2) + u'.' + d(3), 6};
    if (zeros(c, 5))
        return {d(0) + u'.' + d(1) + u'.' + d(2) + u'.' + d(3) + u'.' + d(4), 8};
    // Positions 5-6 and 7-8 are two-digit groups, hence the jump from 5 to 7: "311110100" gives
    // 3.1.1.1.1.01 with 10 blanks.
    if (zeros(c, 7))
        return {d(0) + u'.' + d(1) + u'.' + d(2) + u'.' + d(3) + u'.' + d(4) + u'.' + c.mid(5, 2), 10};
    return {completo, 12};
}

TQr_Balanco_DemonstrativoVariacoesPatrimoniais::TQr_Balanco_DemonstrativoVariacoesPatrimoniais()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_DemonstrativoVariacoesPatrimoniais"), PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    const double xValor1 = w - 58, xValor2 = w - 29;
    const Font f = sans(7.5);
    const Font fb = sans(7.5, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(36, 1, xValor1 - 37, 4, QStringLiteral("INGRESSOS"), fb, Qt::AlignHCenter);
    columnHeader.text(xValor1, 1, 24, 4, QStringLiteral("Exercício Atual"), fb, Qt::AlignRight);
    columnHeader.text(xValor2, 1, 24, 4, QStringLiteral("Exercício Anterior"), fb, Qt::AlignRight);

    // Aumentativas and diminutivas each from a page of their own.
    Group& g = addGroup(QStringLiteral("TIPO"));
    g.startNewPage = true;
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 0;
    g.footer.enabled = false;

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    lbCodigo = &detail.text(1, 0.5, 24, 4, {}, f).named(QStringLiteral("lbCodigo"));
    lbSit = &detail.text(26, 0.5, 9, 4, {}, f).named(QStringLiteral("lbSit"));
    lbDescricao = &detail.text(36, 0.5, xValor1 - 37, 4, {}, f).named(QStringLiteral("lbDescricao"));
    Element* v1 = &valor(detail, xValor1, 22, QStringLiteral("VALOR01"), f).named(QStringLiteral("QRDBText2"));
    // Both letter fields read DESC2, so one letter serves the two exercises of the row.
    detail.field(xValor1 + 22.5, 0.5, 4, 4, QStringLiteral("DESC2"), {}, f).named(QStringLiteral("QRDBText4"));
    Element* v2 = &valor(detail, xValor2, 22, QStringLiteral("VALOR02"), f).named(QStringLiteral("QRDBText3"));
    detail.field(xValor2 + 22.5, 0.5, 4, 4, QStringLiteral("DESC2"), {}, f).named(QStringLiteral("QRDBText5"));
    detail.beforePrint = [this, v1, v2](Band& b) {
        const QString conta = row().text(QStringLiteral("REFERENCIA1")).trimmed();
        const QString sit = row().text(QStringLiteral("SIT")).trimmed();
        const QString descricao = row().text(QStringLiteral("DESC1"));
        const bool destaque = chaveDestacadaDvp(conta);
        // Computed for highlighted and blank rows too, but dropped below: "TVPA" would otherwise
        // come out as dotted letters and an empty account as bare dots.
        const CodigoVariacoes c = codigoVariacoesPatrimoniais(conta, sit);
        // An empty account (the blank line) prints no code.
        lbCodigo->text = destaque || conta.isEmpty() ? QString() : c.codigo;
        lbSit->text = sit == QLatin1String("00000") ? QString() : sit;
        lbDescricao->text = destaque ? descricao : QString(c.recuo, QLatin1Char(' ')) + descricao;
        estilo(b, {lbCodigo, lbSit, lbDescricao, v1, v2}, destaque);
    };
}

} // namespace tavrin
