/*
 * Prints one line per account with six money columns, the balance without sign and a letter for
 * its side, then a line of totals. The constructor builds the bands and keeps pointers to the
 * balance and side elements; before each detail line prints, lado() decides letter and colour for
 * the current row and the six columns are added to totais_. The summary works out its own balance
 * from those sums instead of adding up the balances of the rows.
 */
#include "accounting/layouts/anexos/TQr_Emi_ResumoRecDespExtra.h"

namespace tavrin {

using namespace report;

namespace {
// The positions matter beyond the layout: saldoTotal picks A1, A2, B1 and C1 from totais_ as 0, 1,
// 2 and 4, so reordering this list would change the total balance.
const char* const kColunas[6] = {"A1", "A2", "B1", "B2", "C1", "C2"};
}

// A positive d is a debit balance and a negative one a credit balance. Zero stays on the account's
// own side and is not marked as contrary. With nature "D", -10 gives "C" and true; with nature
// "C", -10 gives "C" and false, and +10 gives "D" and true.
TQr_Emi_ResumoRecDespExtra::Lado TQr_Emi_ResumoRecDespExtra::lado(const QString& natureza, Currency d)
{
    if (natureza == QLatin1String("D"))
        return d.isNegative() ? Lado{QStringLiteral("C"), true} : Lado{QStringLiteral("D"), false};
    return d > Currency() ? Lado{QStringLiteral("D"), true} : Lado{QStringLiteral("C"), false};
}

TQr_Emi_ResumoRecDespExtra::TQr_Emi_ResumoRecDespExtra()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_ResumoRecDespExtra");
    frame.dados.tituloRelatorio = kTituloResumoRecDespExtra;
    const Font fc = sans(6.5, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 12;
    columnHeader.frame(0, 0, Col::fim, 12);
    columnHeader.text(Col::conta + 1, 7, 17, 4, QStringLiteral("Conta Contábil"), fc);
    columnHeader.text(Col::natureza, 0.8, 4, 3.5, QStringLiteral("N"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::natureza, 4.3, 4, 3.5, QStringLiteral("A"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::natureza, 7.8, 4, 3.5, QStringLiteral("T"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::codigo, 7, 12, 4, QStringLiteral("Conv"), fc);
    columnHeader.text(Col::descricao, 7, 60, 4, QStringLiteral("Descrição da Conta"), fc);
    const char* grupos[4] = {"Ano Anterior", "Crédito (Receita Extra)", "Débito (Despesa Extra)", "Saldo Atual"};
    const char* colunas[8] = {"Débito",    "Crédito", "Acumulada",         "No Mês",
                              "Acumulada", "No Mês",  "d=(a1+c1)-(a2+b1)", "D/C"};
    // The first three groups cover two value columns each. The last takes what is left, 277 - 98 -
    // 6 * 22 = 47, which is the balance column (22) plus the side column (25).
    for (int g = 0; g < 4; ++g)
        columnHeader.text(Col::valores + 2 * g * Col::largura, 1,
                          g == 3 ? Col::fim - Col::valores - 6 * Col::largura : 2 * Col::largura, 4,
                          QString::fromUtf8(grupos[g]), fc, Qt::AlignHCenter);
    // Seven equal columns end at 98 + 7 * 22 = 252, which is where Col::lado begins; changing
    // valores or largura means moving lado as well.
    for (int i = 0; i < 7; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 7, Col::largura, 4, QString::fromUtf8(colunas[i]), fc,
                          Qt::AlignRight);
    columnHeader.text(Col::lado, 7, Col::fim - Col::lado, 4, QStringLiteral("D/C"), fc, Qt::AlignHCenter);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4;
    const Font f = sans(6.5);
    detail.field(Col::conta, 0.2, Col::natureza - 1, 3.6, QStringLiteral("CONTABIL_PCASP"), {}, f);
    detail.field(Col::natureza, 0.2, 4, 3.6, QStringLiteral("NATUREZA"), {}, f, Qt::AlignHCenter);
    detail.field(Col::codigo, 0.2, Col::descricao - Col::codigo - 1, 3.6, QStringLiteral("CODIGO"), {}, f);
    detail.field(Col::descricao, 0.2, Col::valores - Col::descricao - 1, 3.6, QStringLiteral("DESCRICAO"), {}, f)
        .wrapped();
    for (int i = 0; i < 6; ++i)
        detail.field(Col::valores + i * Col::largura, 0.2, Col::largura, 3.6, QString::fromLatin1(kColunas[i]),
                     QStringLiteral("#,##0.00"), f, Qt::AlignRight);
    // The minus is dropped because the letter next to the amount tells the side. The element is
    // kept in a member so that its colour can be set for each row.
    saldo_ =
        &detail
             .expression(
                 Col::valores + 6 * Col::largura, 0.2, Col::largura, 3.6,
                 [this] { return row().currency(QStringLiteral("D")).abs().format(u"#,##0.00"); }, f, Qt::AlignRight)
             .named(QStringLiteral("lbSaldo"));
    ladoSaldo_ =
        &detail.text(Col::lado, 0.2, Col::fim - Col::lado, 3.6, {}, f, Qt::AlignHCenter).named(QStringLiteral("lbDC"));
    detail.beforePrint = [this](Band&) {
        const Lado l =
            lado(row()[QStringLiteral("NATUREZA")].asString().trimmed(), row().currency(QStringLiteral("D")));
        ladoSaldo_->text = l.lado;
        // Black is set explicitly: the same two elements serve each row, so a red left from one
        // account would stay on the lines after it.
        const QColor cor = l.contraNatureza ? QColor(Qt::red) : QColor(Qt::black);
        saldo_->colored(cor);
        ladoSaldo_->colored(cor);
        // Column D is left out, as the summary derives the total balance from the other columns.
        for (size_t i = 0; i < 6; ++i)
            totais_[i] += row().currency(QString::fromLatin1(kColunas[i]));
    };

    summary.name = QStringLiteral("SummaryBand1");
    const Font fb = sans(6.5, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::valores - 1, 4, QStringLiteral("Total R$"), fb, Qt::AlignRight);
    for (int i = 0; i < 6; ++i)
        summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4,
            [this, i] { return totais_[size_t(i)].format(u"#,##0.00"); }, fb, Qt::AlignRight);
    // The formula of the column caption, applied to the totals. With A1 100, C1 20, A2 30 and B1
    // 50 it gives 120 - 80 = 40, a debit balance. B2 and C2 stay out because they are the month's
    // columns beside the accumulated B1 and C1.
    const auto saldoTotal = [this] { return (totais_[0] + totais_[4]) - (totais_[1] + totais_[2]); };
    summary.expression(
        Col::valores + 6 * Col::largura, 1.5, Col::largura, 4,
        [saldoTotal] { return saldoTotal().abs().format(u"#,##0.00"); }, fb, Qt::AlignRight);
    // There is no account nature to follow here, so a total of exactly zero prints "D", and only a
    // negative one prints "C".
    summary.expression(
        Col::lado, 1.5, Col::fim - Col::lado, 4,
        [saldoTotal] { return saldoTotal().isNegative() ? QStringLiteral("C") : QStringLiteral("D"); }, fb,
        Qt::AlignHCenter);
    frame.addSignatureBlock(summary, 8);
}

void TQr_Emi_ResumoRecDespExtra::reportStart()
{
    // The detail lines add to these sums, so each run has to start from zero or it would include
    // the previous one.
    totais_ = {};
}

} // namespace tavrin
