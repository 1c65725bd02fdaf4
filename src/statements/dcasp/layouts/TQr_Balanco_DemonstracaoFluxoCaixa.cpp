/*
 * Lays out the cash flow statement by wiring three fields to the row's columns and restyling them
 * for the row about to print. The constructor hands the caption lookup to the shared quadro
 * header, then fixes the detail band. The row's key in REFERENCIA1 decides the style through two
 * key lists, the grey one taking precedence over the plain bold one.
 */
#include "statements/dcasp/layouts/TQr_Balanco_DemonstracaoFluxoCaixa.h"

namespace tavrin {

using namespace report;

namespace {

// Bold on white: the headings of the flows and of the quadros. "QRDO"
// and "TOTAL_RDO" stay although no row of the statement carries them.
bool negrito(const QString& chave)
{
    static const QStringList chaves{QStringLiteral("FCAO"), QStringLiteral("INGRES_AO"), QStringLiteral("DESEMB_AO"),
                                    QStringLiteral("FCAI"), QStringLiteral("INGRES_AI"), QStringLiteral("DESEMB_AI"),
                                    QStringLiteral("FCAF"), QStringLiteral("INGRES_AF"), QStringLiteral("DESEMB_AF"),
                                    QStringLiteral("QRDO"), QStringLiteral("QTR"),       QStringLiteral("QTC")};
    return chaves.contains(chave);
}

// Bold on grey: the net flows, the cash generated and the quadros' totals.
bool destacada(const QString& chave)
{
    static const QStringList chaves{QStringLiteral("FCLAO"),      QStringLiteral("FCLAI"),
                                    QStringLiteral("GLCEC"),      QStringLiteral("TOTAL_RDO"),
                                    QStringLiteral("TOTAL_TR"),   QStringLiteral("TOTAL_TC"),
                                    QStringLiteral("TOTAL_FUNC"), QStringLiteral("TOTAL_DJD")};
    return chaves.contains(chave);
}

// The lookup is by exact text, so "1" does not find "01"; an unlisted TIPO gives an empty string,
// on which the shared header keeps the caption before.
QString legendaQuadroDfc(const QString& tipo)
{
    static const QMap<QString, QString> legendas{
        {QStringLiteral("01"), QStringLiteral("DEMONSTRAÇÃO DOS FLUXOS DE CAIXA")},
        {QStringLiteral("02"), QStringLiteral("QUADRO DE RECEITAS DERIVADAS E ORIGINÁRIAS")},
        {QStringLiteral("03"), QStringLiteral("QUADRO DE TRANSFERÊNCIAS RECEBIDAS E CONCEDIDAS")},
        {QStringLiteral("04"), QStringLiteral("QUADRO DE DESEMBOLSO DE PESSOAL E DEMAIS DESPESAS POR FUNÇÃO")},
        {QStringLiteral("05"), QStringLiteral("QUADRO DE DESEMBOLSO DE JUROS E CORREÇÃO DA DÍVIDA")},
    };
    return legendas.value(tipo);
}

} // namespace

TQr_Balanco_DemonstracaoFluxoCaixa::TQr_Balanco_DemonstracaoFluxoCaixa()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_DemonstracaoFluxoCaixa"), PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    // The second amount must start 31 mm after the first, because quadrosPorTipo puts its heading
    // at xValor1 + 31: w - 62 + 31 = w - 31. The 30 mm fields leave 1 mm between the amounts.
    const double xValor1 = w - 62, xValor2 = w - 31;
    const Font f = sans(7.5);

    lbTitulo = quadrosPorTipo(1, xValor1, legendaQuadroDfc);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    Element* d =
        &detail.field(1, 0.5, xValor1 - 2, 4, QStringLiteral("DESC1"), {}, f).named(QStringLiteral("QRDBText1"));
    Element* v1 = &valor(detail, xValor1, 30, QStringLiteral("VALOR01"), f).named(QStringLiteral("QRDBText2"));
    Element* v2 = &valor(detail, xValor2, 30, QStringLiteral("VALOR02"), f).named(QStringLiteral("QRDBText3"));
    // Runs after the constructor has returned, so the element pointers are captured by value.
    // "FCLAO" prints bold on grey, "FCAO" bold on white, and a key in neither list regular on
    // white.
    detail.beforePrint = [d, v1, v2, this](Band& b) {
        const QString chave = row().text(QStringLiteral("REFERENCIA1")).trimmed();
        const bool cinza = destacada(chave);
        estilo(b, {d, v1, v2}, cinza || negrito(chave), cinza ? kCorDestaqueDCASP : QColor(Qt::white));
    };
}

} // namespace tavrin
