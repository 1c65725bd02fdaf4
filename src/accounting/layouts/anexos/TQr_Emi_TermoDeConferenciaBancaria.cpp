/*
 * Lays out a signed statement rather than a list: the column header band carries the whole text
 * and the summary the two signature places, and no detail band is set up. The constructor creates
 * the labels empty. setDados only stores the figures, which are copied into the labels just before
 * the header prints, while the signature image and the names are fetched when the report starts.
 */
#include "accounting/layouts/anexos/TQr_Emi_TermoDeConferenciaBancaria.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Emi_TermoDeConferenciaBancaria::TQr_Emi_TermoDeConferenciaBancaria() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_TermoDeConferenciaBancaria");
    const double w = page.contentWidth();
    Font f = sans(12);
    f.italic = true;
    Font fb = f;
    fb.bold = true;
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 120;
    const QString inicio = QStringLiteral("Ao último dia do mês de ");
    columnHeader.text(15, 20, textWidth(inicio, f) + 1, 6, inicio, f);
    // Placed by measuring the opening words in the font they are drawn with, plus a gap of 1.
    // Changing either the phrase or its font moves the month along with it.
    LB_MES = &columnHeader.text(15 + textWidth(inicio, f) + 1, 20, 60, 6, {}, fb).named(QStringLiteral("LB_MES"));
    // The words after the month start just where the month ends.
    Element* resto = &columnHeader.text(0, 20, 100, 6, QStringLiteral("foi realizada uma conferência de"), f);
    columnHeader.text(15, 28, w - 30, 6,
                      QStringLiteral("tesouraria ficando constatada a existência de numerários da ordem de:"), f);
    const char* rotulos[3] = {"EM CAIXA", "EM BANCOS", "TOTAL"};
    // Pointers to the members, so that the loop can set them while it creates the labels. The
    // three arrays must keep the same order; the lines fall at 42, 51 and 60.
    Element** valores[3] = {&LB_CAIXA, &LB_BANCO, &LB_TOTAL};
    const char* nomes[3] = {"LB_CAIXA", "LB_BANCO", "LB_TOTAL"};
    for (int i = 0; i < 3; ++i) {
        const double y = 42 + 9 * i;
        columnHeader.text(30, y, 50, 6, QString::fromLatin1(rotulos[i]), fb);
        columnHeader.text(90, y, 10, 6, QStringLiteral("R$"), fb);
        *valores[i] = &columnHeader.text(100, y, 60, 6, {}, fb, Qt::AlignRight).named(QString::fromLatin1(nomes[i]));
    }
    columnHeader.text(15, 75, 80, 6, QStringLiteral("VALOR POR EXTENSO:"), fb);
    LB_EXTENSO = &columnHeader.text(15, 82, w - 30, 6, {}, f).wrapped().named(QStringLiteral("LB_EXTENSO"));
    columnHeader.text(0, 105, w, 6, QStringLiteral("Pelo qual dou plena e geral confirmação."), f, Qt::AlignHCenter);
    // The figures are not known while the constructor runs, so the texts are filled here, at print
    // time.
    columnHeader.beforePrint = [this, resto](Band&) {
        LB_MES->text = dados_.mes;
        // Needs the month's text set first, since its width is measured in the bold font of
        // LB_MES. A month starting at 70 and measuring 20 puts the following words at 91.5.
        resto->rect.moveLeft(LB_MES->rect.left() + textWidth(LB_MES->text, LB_MES->font) + 1.5);
        LB_CAIXA->text = dados_.caixa.format(u"#,##0.00");
        LB_BANCO->text = dados_.bancos.format(u"#,##0.00");
        LB_TOTAL->text = dados_.total().format(u"#,##0.00");
        // Figures and words both come from total(), so they state the same amount.
        LB_EXTENSO->text = extensoTermo(dados_.total());
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 40;
    const double meio = w / 2;
    const QString linha(35, QChar('_'));
    // Centred in the left half, and 5 + 12 = 17 makes it end exactly on the signature rule.
    Element* img = &summary.image(meio / 2 - 30, 5, 60, 12).named(QStringLiteral("QRImage2"));
    summary.text(0, 17, meio, 4, linha, sans(8), Qt::AlignHCenter);
    Element* gestor = &summary.text(0, 21.5, meio, 4, {}, sans(8), Qt::AlignHCenter).named(QStringLiteral("lbGestor"));
    summary.text(0, 25.5, meio, 4, QStringLiteral("GESTOR"), sans(8, true), Qt::AlignHCenter);
    summary.text(meio, 17, meio, 4, linha, sans(8), Qt::AlignHCenter);
    tesoureiro =
        &summary.text(meio, 21.5, meio, 4, {}, sans(8), Qt::AlignHCenter).named(QStringLiteral("lbTesoureiro"));
    summary.text(meio, 25.5, meio, 4, QStringLiteral("TESOUREIRO"), sans(8, true), Qt::AlignHCenter);
    // Read at the start of the run, so names and image set after construction still count. The
    // treasurer gets a name only, without an image.
    onStart([this, img, gestor] {
        img->loadImage(frame.dados.arquivoAssinaturaGestor);
        gestor->text = frame.dados.nomeGestor;
        tesoureiro->text = ctx().NomeTesoureiro;
    });
}

} // namespace tavrin
