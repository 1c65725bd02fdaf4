/*
 * Reads one operator's prepared rows and prints them in two groups, the year's commitments and the
 * restos a pagar, with a total for each and a grand total. The query's order by TIPO is what keeps
 * each group in one piece. A single test on TIPO chooses the group title, the accumulator and the
 * footer label, so the three agree. The accumulators are cleared when a report starts and fill as
 * detail rows print.
 */
#include "accounting/layouts/execucao/TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// By commitment number (and exercise, for the restos), the order the rows
// were written in: SIT, three digits, runs past 999 back to 000, so it
// orders a run of a thousand rows or more no longer.
const QString kSqlLinhas = QStringLiteral(R"(
select TIPO, SIT, REFERENCIA1, REFERENCIA2, ORGAO, ACAO, NDESP, FONTE, DESC0, DESC1, VALOR01
  from TBREL01 where REL = '267' and OPERADOR = :operador
 order by TIPO, cast(REFERENCIA1 as integer), REFERENCIA2)");

// Any TIPO other than "0002", an empty one included, counts as a commitment of the year. The value
// is trimmed first, so padding from the database does not matter.
bool restos(const Row& r)
{
    return r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("0002");
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaContratosALiquidar(db::Database& banco, const QString& operador)
{
    return queryRows(banco, kSqlLinhas, {{QStringLiteral("operador"), operador}});
}

TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid::
    TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid()
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConferenciaDeContratosDeFornecedoresNacionaisALiquid");
    const Font f = sans(7, true);
    const Font n = sans(7);
    struct {
        double x, w;
    } const c[] = {{0, 24}, {24, 17}, {41, 11}, {52, 9}, {61, 17}, {78, 8}, {86, 79}, {165, 25}};
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    h.text(c[0].x, 0.5, c[6].x, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    const char* titulos[] = {"Ano-Número", "Data", "Órgão", "Ação", "N.Desp", "Fonte", "Favorecido"};
    for (int i = 0; i < 7; ++i)
        h.text(c[i].x, 5, c[i].w, 4, QString::fromUtf8(titulos[i]), f);
    h.text(c[7].x, 5, c[7].w, 4, QStringLiteral("Valor a Liquidar"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    // The group breaks when TIPO changes, so rows that did not come sorted by it would open the
    // same group more than once.
    Group& g = addGroup(QStringLiteral("TIPO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    Element* tipo = &g.header.text(0, 1, 120, 4, {}, f).named(QStringLiteral("LB_TIPO"));
    g.header.beforePrint = [this, tipo](Band&) {
        tipo->text = restos(row()) ? QStringLiteral("RESTOS A PAGAR A LIQUIDAR")
                                   : QStringLiteral("EMPENHOS A LIQUIDAR DO EXERCÍCIO");
    };
    g.footer.name = QStringLiteral("QRBand1");
    g.footer.height = 6;
    g.footer.line(c[7].x, 0.5, page.contentWidth(), 0.5);
    Element* rotulo =
        &g.footer.text(c[0].x, 1, c[7].x - 2, 4, {}, f, Qt::AlignRight).named(QStringLiteral("QRLabel14"));
    Element* grupo = &g.footer.text(c[7].x, 1, c[7].w, 4, {}, f, Qt::AlignRight).named(QStringLiteral("LB_VL_GRUPO"));
    // The footer takes its kind from row(), so it relies on the current row still belonging to the
    // group being closed.
    g.footer.beforePrint = [this, rotulo, grupo](Band&) {
        const bool rp = restos(row());
        rotulo->text = rp ? QStringLiteral("TOTAL DE RESTOS A PAGAR A LIQUIDAR R$")
                          : QStringLiteral("TOTAL DE EMPENHOS A LIQUIDAR DO EXERCÍCIO R$");
        // Each kind has its own accumulator, so nothing has to be reset between one group and the
        // next.
        grupo->text = (rp ? restos_ : exercicio_).format(kMascaraMoeda);
    };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    // The exercise comes first and the number after it, as the heading says: REFERENCIA2 "2020"
    // and REFERENCIA1 "15" print as "2020-15".
    d.expression(
        c[0].x, 0, c[0].w, 4,
        [this] {
            return row().text(QStringLiteral("REFERENCIA2")).trimmed() + u'-' +
                   row().text(QStringLiteral("REFERENCIA1")).trimmed();
        },
        n);
    // These follow the headings from the second one on: DESC1 goes under the date and DESC0 under
    // the creditor. Changing the order here means changing the headings too.
    const char* colunas[] = {"DESC1", "ORGAO", "ACAO", "NDESP", "FONTE", "DESC0"};
    for (int i = 0; i < 6; ++i)
        d.field(c[i + 1].x, 0, c[i + 1].w - 0.5, 4, QLatin1String(colunas[i]), {}, n);
    d.field(c[7].x, 0, c[7].w, 4, QStringLiteral("VALOR01"), kMascaraMoeda, n, Qt::AlignRight);
    d.beforePrint = [this](Band&) {
        (restos(row()) ? restos_ : exercicio_) += row().currency(QStringLiteral("VALOR01"));
    };

    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(c[7].x, 0.5, page.contentWidth(), 0.5);
    s.text(c[0].x, 1.5, c[7].x - 2, 4, QStringLiteral("Total Geral R$"), f, Qt::AlignRight);
    Element* total = &s.text(c[7].x, 1.5, c[7].w, 4, {}, f, Qt::AlignRight).named(QStringLiteral("LB_TOTAL"));
    frame.addSignatureBlock(s, 8);
    // The grand total is worked out from the two accumulators and not from the printed group
    // totals: 1000 of the year and 250 of restos give 1250. It is kept in impresso_ for the
    // caller.
    s.beforePrint = [this, total](Band&) {
        impresso_ = exercicio_ + restos_;
        total->text = impresso_.format(kMascaraMoeda);
    };
}

} // namespace tavrin
