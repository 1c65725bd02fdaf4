/*
 * Lays out Anexo XX and computes its balances while printing. The constructor fixes the bands once
 * and hangs callbacks on them: for each row the detail callback works out the balance, its side
 * and colour and adds the five amounts to totais_, which the summary reads at the end.
 * setNaturezas has to run before printing, or the accounts print without a nature; reportStart
 * clears the totals for each run.
 */
#include "statements/divida/TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento.h"

#include "accounting/layouts/anexos/TQr_Emi_ResumoRecDespExtra.h"
#include "statements/divida/AnexosDividaFlutuante.h"

namespace tavrin {

using namespace report;

namespace {
// Field name of a zero-based column: 0 gives VALOR01 and 4 gives VALOR05.
QString valor(int i)
{
    return QStringLiteral("VALOR0%1").arg(i + 1);
}
} // namespace

// Signed result: with 100, 30, 50, 20 and 5 in the five columns it is 100 - 30 + 50 - 20 + 5 =
// 105. The summary repeats this formula on the column totals, so both have to change together.
Currency TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento::saldo(const Row& r)
{
    return r.currency(valor(0)) - r.currency(valor(1)) + r.currency(valor(2)) - r.currency(valor(3)) +
           r.currency(valor(4));
}

TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento::
    TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento");
    const Font fc = sans(6.5, true), f = sans(6.5);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 13;
    columnHeader.frame(0, 0, Col::fim, 13);
    columnHeader.text(Col::conta + 1, 3, 30, 4, QStringLiteral("Conta "), fc);
    columnHeader.text(Col::conta + 1, 7, 30, 4, QStringLiteral("Contábil"), fc);
    const char* nat[3] = {"N", "A", "T"};
    for (int i = 0; i < 3; ++i)
        columnHeader.text(Col::codigo - 5, 1 + 3.8 * i, 4, 3.5, QString::fromLatin1(nat[i]), fc, Qt::AlignHCenter);
    columnHeader.text(Col::codigo, 7, 14, 4, QStringLiteral("Cód"), fc);
    columnHeader.text(Col::descricao, 7, 60, 4, QStringLiteral("Descrição"), fc);
    columnHeader.text(Col::valores, 1, 2 * Col::largura, 4, QStringLiteral("ANO ANTERIOR"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::valores + 2 * Col::largura, 1, 2 * Col::largura, 4, QStringLiteral("NO EXERCÍCIO"), fc,
                      Qt::AlignHCenter);
    const char* colunas[5] = {"Débito", "Crédito", "Débito", "Crédito", "Cancelado"};
    for (int i = 0; i < 5; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 7, Col::largura, 4, QString::fromUtf8(colunas[i]), fc,
                          Qt::AlignRight);
    columnHeader.text(Col::saldo, 1, Col::lado - Col::saldo, 4, QStringLiteral("Saldo Atual"), fc, Qt::AlignRight);
    columnHeader.text(Col::saldo - 6, 7, Col::lado - Col::saldo + 6, 4, QStringLiteral("e = (a1+b) - (a2+c)"), fc,
                      Qt::AlignRight);
    columnHeader.text(Col::lado, 7, Col::fim - Col::lado, 4, QStringLiteral("D/C"), fc, Qt::AlignHCenter);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4;
    // The element is kept because its text is rewritten for every row just before the band prints.
    lbPCASP = &detail.text(Col::conta, 0.2, Col::codigo - 6, 3.6, {}, f).named(QStringLiteral("lbPCASP"));
    detail.field(Col::codigo, 0.2, Col::descricao - Col::codigo - 1, 3.6, QStringLiteral("REFERENCIA1"), {}, f);
    detail.field(Col::descricao, 0.2, Col::valores - Col::descricao - 1, 3.6, QStringLiteral("DESC0"), {}, f);
    // Five columns of 24 starting at 128 end at 248, exactly where Col::saldo begins, so a new
    // width has to move the balance column too.
    for (int i = 0; i < 5; ++i)
        detail.field(Col::valores + i * Col::largura, 0.2, Col::largura, 3.6, valor(i), kMascaraMoeda, f,
                     Qt::AlignRight);
    LB_VL_SALDO = &detail.text(Col::saldo - 2, 0.2, Col::lado - Col::saldo + 2, 3.6, {}, f, Qt::AlignRight)
                       .named(QStringLiteral("LB_VL_SALDO"));
    lbDC =
        &detail.text(Col::lado, 0.2, Col::fim - Col::lado, 3.6, {}, f, Qt::AlignHCenter).named(QStringLiteral("lbDC"));
    detail.beforePrint = [this](Band&) {
        const Currency e = saldo(row());
        const QString pcasp = row()[QStringLiteral("REFERENCIA2")].asString();
        QString natureza;
        // An empty account or one starting with a blank prints as dots and leaves natureza empty.
        // The isEmpty test comes first because at(0) needs at least one character.
        if (pcasp.isEmpty() || pcasp.at(0) == QLatin1Char(' ')) {
            lbPCASP->text = QStringLiteral("......");
        } else {
            // At most nine characters are both printed and used as the lookup key, so a longer
            // chart code is never found.
            const QString codigo = pcasp.left(9);
            lbPCASP->text = contaPCASPPontuada(codigo);
            // An account missing from the chart is shown without a nature and sided like a row without account.
            const auto it = naturezas_.constFind(codigo);
            if (it != naturezas_.constEnd()) {
                natureza = *it;
                lbPCASP->text += QStringLiteral("    ") + natureza;
            }
        }
        // The side is chosen from the signed balance; the sign is dropped only for the text, so
        // -80 prints as 80 and lbDC carries the direction.
        const TQr_Emi_ResumoRecDespExtra::Lado l = TQr_Emi_ResumoRecDespExtra::lado(natureza, e);
        const QColor cor = l.contraNatureza ? QColor(Qt::red) : QColor(Qt::black);
        lbDC->text = l.lado;
        // The colour is set on every row, black included, because the same elements serve the next
        // row and would otherwise stay red.
        lbDC->colored(cor);
        LB_VL_SALDO->text = e.abs().format(kMascaraMoeda);
        LB_VL_SALDO->colored(cor);
        for (int i = 0; i < 5; ++i)
            totais_[size_t(i)] += row().currency(valor(i));
    };

    summary.name = QStringLiteral("SummaryBand1");
    const Font fb = sans(6.5, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(Col::descricao, 1.5, Col::valores - Col::descricao - 1, 4, QStringLiteral("Total - R$"), fb);
    const char* nomes[5] = {"LB_TOTAL_VL_AA_D", "LB_TOTAL_VL_AA_C", "LB_TOTAL_VL_RE_A", "LB_TOTAL_VL_DE_A",
                            "LB_TOTAL_VL_DE_C"};
    // The index is captured by value because the expression runs when the summary prints, after
    // this loop has ended.
    for (int i = 0; i < 5; ++i)
        summary
            .expression(
                Col::valores + i * Col::largura, 1.5, Col::largura, 4,
                [this, i] { return totais_[size_t(i)].format(kMascaraMoeda); }, fb, Qt::AlignRight)
            .named(QString::fromLatin1(nomes[i]));
    LB_TOTAL_SALDO = &summary.text(Col::saldo - 2, 1.5, Col::lado - Col::saldo + 2, 4, {}, fb, Qt::AlignRight)
                          .named(QStringLiteral("LB_TOTAL_SALDO"));
    lbDC_T = &summary.text(Col::lado, 1.5, Col::fim - Col::lado, 4, {}, fb, Qt::AlignHCenter)
                  .named(QStringLiteral("lbDC_T"));
    summary.beforePrint = [this](Band&) {
        // Column totals of 300, 500, 100, 50 and 0 give -150, printed as 150 with C; a zero
        // balance gets D.
        const Currency e = totais_[0] - totais_[1] + totais_[2] - totais_[3] + totais_[4];
        LB_TOTAL_SALDO->text = e.abs().format(kMascaraMoeda);
        lbDC_T->text = e.isNegative() ? QStringLiteral("C") : QStringLiteral("D");
    };
    summary.height = 7;
    frame.addSignatureBlock(summary, 9);
}

void TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento::reportStart()
{
    totais_ = {};
}

} // namespace tavrin
