/*
 * Prints decree rows in two nested groups, NUMERO and inside it ORGAO, with one detail line per
 * row and the same five money columns at every total. The constructor lays out all bands once; the
 * lambdas it hangs on them read the current row while the report prints. Amounts move in one
 * direction: the detail line adds to decreto_, the decree footer prints that and then passes it to
 * geral_, and the summary prints geral_. reportStart clears this state before a run.
 */
#include "accounting/layouts/anexos/TQr_Emi_DecretoMensalConferencia.h"

namespace tavrin {

using namespace report;

namespace {
// The index into this list is also the index into decreto_ and geral_ and the column position on
// paper. The first entry stands under "Valor" and the other four under the source captions in the
// order of cima and baixo, so a change of order here must be made there too.
const char* const kValores[5] = {"VALOR", "VALOR_SF", "VALOR_AD", "VALOR_EA", "VALOR_OC"};
}

// Matches one exact upper-case letter. The caller trims the column first, because a padded "S "
// would match nothing and print an empty kind.
QString TQr_Emi_DecretoMensalConferencia::tipoDecreto(const QString& tipo)
{
    if (tipo == QLatin1String("S"))
        return QStringLiteral("Suplementação");
    if (tipo == QLatin1String("A"))
        return QStringLiteral("Anulação");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Especial");
    if (tipo == QLatin1String("X"))
        return QStringLiteral("Extraordinário");
    return {};
}

TQr_Emi_DecretoMensalConferencia::TQr_Emi_DecretoMensalConferencia() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_DecretoMensalConferencia");
    frame.dados.tituloRelatorio = kTituloDecretoMensal;
    const Font fc = sans(6.5, true), f = sans(6.5);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 12;
    columnHeader.frame(0, 0, Col::fim, 12);
    columnHeader.text(Col::funcional + 1, 7, 60, 4, QStringLiteral("Função Progamática"), fc);
    columnHeader.text(Col::data, 7, 17, 4, QStringLiteral("Data"), fc);
    columnHeader.text(Col::tipo, 7, 22, 4, QStringLiteral("Tipo"), fc);
    columnHeader.text(Col::valor, 7, Col::largura, 4, QStringLiteral("Valor"), fc, Qt::AlignRight);
    // The sources begin one column after the decree's value: 102 + 17.5 = 119.5. Their common
    // heading spans the remaining 70.5 up to the right edge, and the four columns below it take 70
    // of that.
    const double origem = Col::valor + Col::largura;
    columnHeader.text(origem, 0.5, Col::fim - origem, 3.5, QStringLiteral("Origem ou Fonte de Recursos Financeiros"),
                      fc, Qt::AlignHCenter);
    // Each caption is split over two lines, with the same index in both arrays. The accents sit in
    // plain char literals, so they need fromUtf8; fromLatin1 would turn each accented letter into
    // two characters.
    const char* cima[4] = {"Superavit", "Anulação", "Excesso de", "Operação"};
    const char* baixo[4] = {"Financeiro", "de Dotação", "Arrecadação", "de Crédito"};
    for (int i = 0; i < 4; ++i) {
        columnHeader.text(origem + i * Col::largura, 4.2, Col::largura, 3.5, QString::fromUtf8(cima[i]), fc,
                          Qt::AlignRight);
        columnHeader.text(origem + i * Col::largura, 7.8, Col::largura, 3.5, QString::fromUtf8(baixo[i]), fc,
                          Qt::AlignRight);
    }

    Group& decreto = addGroup(QStringLiteral("NUMERO"));
    decreto.header.name = QStringLiteral("QRGroup1");
    decreto.header.height = 5;
    decreto.header.text(0, 0.5, 30, 4, QStringLiteral("Número do Decreto:"), fc);
    Element* numero = &decreto.header.text(30, 0.5, 40, 4, {}, fc).named(QStringLiteral("LB_NDECRETOANO"));
    // Number and year are joined once per decree, for example "12" and "2021" into "12/2021", and
    // kept in numeroAno_ because the decree footer prints the same text without reading the row
    // again.
    decreto.header.beforePrint = [this, numero](Band&) {
        numeroAno_ = row()[QStringLiteral("NUMERO")].asString().trimmed() + QLatin1Char('/') +
                     row()[QStringLiteral("ANO")].asString().trimmed();
        numero->text = numeroAno_;
    };

    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup2");
    orgao.header.height = 4.5;
    orgao.header.field(3, 0.3, 12, 4, QStringLiteral("ORGAO"), {}, fc);
    orgao.header.expression(
        16, 0.3, 120, 4, [this] { return row()[QStringLiteral("DESCR")].asString().trimmed(); }, fc);
    orgao.footer.height = 1.5;

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4;
    detail
        .expression(
            Col::funcional, 0.2, Col::data - 1, 3.6,
            [this] {
                // Seven trimmed codes joined by six dots. An empty code still leaves its place
                // between the dots, so the position of the others does not shift.
                QStringList partes;
                for (const char* c : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
                    partes << row()[QString::fromLatin1(c)].asString().trimmed();
                return partes.join(QLatin1Char('.'));
            },
            f)
        .named(QStringLiteral("LB_FUNCAOPROGAMATICA"));
    detail.field(Col::data, 0.2, 17, 3.6, QStringLiteral("DATA"), {}, f);
    detail
        .expression(
            Col::tipo, 0.2, 22, 3.6, [this] { return tipoDecreto(row()[QStringLiteral("TIPO")].asString().trimmed()); },
            f)
        .named(QStringLiteral("LB_TIPO"));
    for (int i = 0; i < 5; ++i)
        detail.field(Col::valor + i * Col::largura, 0.2, Col::largura, 3.6, QString::fromLatin1(kValores[i]),
                     QStringLiteral("#,##0.00"), f, Qt::AlignRight);
    // The sum is taken as the line prints, from the same columns the line shows, so decreto_ holds
    // the lines printed since the last decree footer.
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 5; ++i)
            decreto_[i] += row().currency(QString::fromLatin1(kValores[i]));
    };

    decreto.footer.name = QStringLiteral("QRBand3");
    decreto.footer.height = 6;
    decreto.footer.line(0, 0.3, Col::fim, 0.3);
    decreto.footer
        .expression(
            0, 1, Col::valor - 1, 4,
            [this] { return QStringLiteral("Decreto/Ofício") + numeroAno_ + QStringLiteral(" - Total  R$"); }, fc,
            Qt::AlignRight)
        .named(QStringLiteral("LB_DECRETO"));
    // i is captured by value, because the expression runs at print time, long after the loop
    // variable is gone.
    for (int i = 0; i < 5; ++i)
        decreto.footer.expression(
            Col::valor + i * Col::largura, 1, Col::largura, 4,
            [this, i] { return decreto_[size_t(i)].format(u"#,##0.00"); }, fc, Qt::AlignRight);
    // Must run after the footer has printed: clearing decreto_ earlier would print zeros, and not
    // clearing it would carry this decree into the next. With decrees of 100.00 and 50.00, geral_
    // goes to 100.00 and then to 150.00.
    decreto.footer.afterPrint = [this](Band&) {
        for (size_t i = 0; i < 5; ++i)
            geral_[i] += decreto_[i];
        decreto_ = {};
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::valor - 1, 4, QStringLiteral("Total Geral R$"), fc, Qt::AlignRight);
    // Reads geral_ only, which lacks a decree until that decree's footer has printed.
    for (int i = 0; i < 5; ++i)
        summary.expression(
            Col::valor + i * Col::largura, 1.5, Col::largura, 4,
            [this, i] { return geral_[size_t(i)].format(u"#,##0.00"); }, fc, Qt::AlignRight);
    frame.addSignatureBlock(summary, 10);
}

void TQr_Emi_DecretoMensalConferencia::reportStart()
{
    // The constructor runs once per object, but the sums grow with each printing; without this a
    // second run would start from the totals of the first.
    decreto_ = {};
    geral_ = {};
    numeroAno_.clear();
}

} // namespace tavrin
