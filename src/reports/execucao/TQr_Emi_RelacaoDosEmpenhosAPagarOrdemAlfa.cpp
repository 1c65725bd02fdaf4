/*
 * Prints a landscape list of the commitments that still have something to pay and adds up its
 * grand totals as the rows go by. The constructor builds the column header, the detail and the
 * summary once; their beforePrint handlers fill in the values later. Each row that prints adds to
 * geral_, which the summary writes out and copies to impresso_ for totalGeral(). Nothing here
 * sorts the rows, so they must arrive in the order wanted.
 */
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa.h"

#include "report/Report.h"
#include "reports/execucao/SomasEmpenho.h"

namespace tavrin {

using namespace report;

TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa::TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa");
    montarCabecalhoColunas();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa::reportStart()
{
    // A run that ended before its summary would otherwise leave its sums to the next one.
    geral_ = {};
}

void TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 11;
    const Font f = sans(7, true);
    h.text(Col::numero, 0.5, 35, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(Col::numero, 5, 16, 4, QStringLiteral("Número"), f);
    h.text(Col::data, 5, 18, 4, QStringLiteral("Data"), f);
    h.text(Col::funcional, 5, 40, 4, QStringLiteral("Projeto.N Desp.Fonte"), f);
    h.text(Col::favorecido, 5, 90, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::valores, 0.5, w - Col::valores, 4, QStringLiteral("Valores"), f, Qt::AlignHCenter);
    const char* titulos[] = {"Empenhado", "Estorno de Empenho", "Pago", "A Pagar"};
    // With valores 173 and largura 26 the titles start at 173, 199, 225 and 251. The detail and
    // the summary use the same formula, which keeps the figures under their titles.
    for (int i = 0; i < 4; ++i)
        h.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    h.line(0, 10.5, w, 10.5);
}

void TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    d.field(Col::numero, 0, 16, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 18, 4, QStringLiteral("DATA"), {}, f);
    Element* funcional = &d.text(Col::funcional, 0, 40, 4, {}, f).named(QStringLiteral("LB_FUNCIONAL"));
    d.field(Col::favorecido, 0, 96, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::valores, 0, Col::largura, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
    const char* nomes[] = {"LB_VL_ESTEMP", "LB_VL_PAGO", "LB_VL_APAGAR"};
    // The first value column is bound to VALOR above, so linhaEl_[i] stands in column i + 1.
    for (int i = 0; i < 3; ++i)
        linhaEl_[i] = &d.text(Col::valores + (i + 1) * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight)
                           .named(QString::fromLatin1(nomes[i]));
    d.beforePrint = [this, funcional](Band& b) {
        const Row& r = row();
        const Currency valor = r.currency(QStringLiteral("VALOR"));
        const Currency anulado = r.currency(QStringLiteral("VL_ANULADO"));
        const Currency pago = r.currency(QStringLiteral("VL_PAGO"));
        // A fully paid commitment takes no room and adds to no total.
        if (pago >= valor - anulado) {
            // With VALOR 1000, 200 annulled and 800 paid, the test is 800 >= 800 and the row is
            // dropped. A commitment annulled in full goes too, as 0 >= 0.
            b.height = 0;
            return;
        }
        // The same band serves every row, so its height must be set back after a row that made it
        // 0.
        b.height = 4.5;
        // Above zero here, since the test has turned away the rest: 1000 - 200 - 500 leaves 300.
        const Currency aPagar = valor - anulado - pago;
        funcional->text = funcionalEmpenho(r);
        linhaEl_[0]->text = anulado.format(report::kMascaraMoeda);
        linhaEl_[1]->text = pago.format(report::kMascaraMoeda);
        linhaEl_[2]->text = aPagar.format(report::kMascaraMoeda);
        geral_[0] += valor;
        geral_[1] += anulado;
        geral_[2] += pago;
        geral_[3] += aPagar;
    };
}

void TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::favorecido, 1.5, Col::valores - Col::favorecido - 2, 4, QStringLiteral("Total Geral R$"), sans(7, true),
           Qt::AlignRight);
    const char* nomes[] = {"LB_TOTAL_VL_EMP", "LB_TOTAL_VL_ESTEMP", "LB_TOTAL_VL_PAGO", "LB_TOTAL_VL_APAGAR"};
    for (int i = 0; i < 4; ++i)
        geralEl_[i] = &s.text(Col::valores + i * Col::largura, 1.5, Col::largura, 4, {}, sans(7, true), Qt::AlignRight)
                           .named(QString::fromLatin1(nomes[i]));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this](Band&) {
        for (int i = 0; i < 4; ++i)
            geralEl_[i]->text = geral_[i].format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
    // totalGeral() still answers after this, because beforePrint has already copied the sums to
    // impresso_.
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
