/*
 * Lists commitments by organ with their annulled, liquidated, paid and reversed amounts. The query
 * function reads the commitments with their annulments in one statement, takes the other sums from
 * the map of somasPorEmpenho and joins both in memory. The report class prints those rows, and its
 * detail callback both fills the cells and feeds the organ and grand totals. The organ totals are
 * cleared by each group heading and shown by its footer, so the rows have to arrive ordered by
 * organ, as the statement leaves them.
 */
#include "accounting/layouts/execucao/TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento.h"

#include "accounting/layouts/execucao/SomasPorEmpenho.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The cut-off on the annulments sits in the join condition, not in the where clause: there it
// would drop the commitments without annulments, whose sum has to come out null. %1 takes an
// optional having clause, which must follow the group by.
const QString kSqlEmpenhosComEstornos = QStringLiteral(R"(
select e.NEMP, e.ORGAO, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.VALOR, sum(es.VALOR) VL_ESTORNADO
  from TBEMPENHO e
  left join TBESTORNOEMP es on e.NEMP = es.EMPENHO and es.MMAA <= :competencia
  join TBORGAO o on e.ORGAO = o.CODIGO
 where e.MMAA <= :competencia
 group by e.NEMP, e.ORGAO, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.VALOR %1
 order by e.ORGAO, e.NEMP)");
// The null test is needed because a null sum compared with VALOR is not true, and commitments
// without annulments would vanish. Of a commitment of 1000,00, annulments of 999,99 keep it and
// 1000,00 remove it.
const QString kSoNaoAnuladas = QStringLiteral(" having (sum(es.VALOR) is null) or (sum(es.VALOR) < e.VALOR)");

// Nothing liquidated or paid leaves the cell empty, not 0,00.
QString valor(Currency v)
{
    // A net of zero is blank as well: 500,00 liquidated and 500,00 reversed prints nothing.
    return v.isZero() ? QString() : v.format(kMascaraMoeda);
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaConferenciaEmpenhos(db::Database& banco, const QString& competencia,
                                                             bool naoAnuladas)
{
    const auto empenhos = queryRows(banco, kSqlEmpenhosComEstornos.arg(naoAnuladas ? kSoNaoAnuladas : QString()),
                                    {{QStringLiteral("competencia"), competencia}});
    // Read up to the same competência as the commitments, so the columns of a line share one
    // cut-off.
    const auto somas = somasPorEmpenho(banco, competencia);
    // The values given to addRow below are matched to these names by position; a column added or
    // moved here has to be added or moved there too.
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{
        "ORGAO", "DESCR", "NEMP", "ACAO", "NDESP", "FONTE", "VALOR", "VL_ESTORNADO", "VL_LIQ", "VL_PAGO", "VL_ESTPAG"});
    for (int i = 0; i < empenhos->rowCount(); ++i) {
        const Row r(empenhos.get(), i);
        const SomasEmpenho s = somas.value(r.integer(QStringLiteral("NEMP")));
        linhas->addRow({r[QStringLiteral("ORGAO")], r[QStringLiteral("DESCR")], r[QStringLiteral("NEMP")],
                        r[QStringLiteral("ACAO")], r[QStringLiteral("NDESP")], r[QStringLiteral("FONTE")],
                        r[QStringLiteral("VALOR")], r[QStringLiteral("VL_ESTORNADO")], s.liquidado, s.pago,
                        s.estornoPago});
    }
    return linhas;
}

TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento::TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento(
    const QString& competencia)
    : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrRelConferenciaEmpenhoEstornoLiquidacaoPagamento");
    // The title is the layout's own, whatever the caller set.
    onStart([this, competencia] {
        // "032021" ends the title as 03/2021.
        frame.titulo->text =
            QStringLiteral("CONFERÊNCIA DESP. EMPNHADA - ANULADA - LIQUIDADA - PAGA - EST.PAG. / Até: ") +
            competencia.left(2) + u'/' + competencia.mid(2, 4);
    });
    const Font f = sans(7, true);
    const Font n = sans(7);
    // Position and width of the columns: 0 the number, 1 the appropriation, 2 to 6 the five
    // amounts. The amounts run from 60 to 190, which is why the heading over them spans five
    // widths.
    struct {
        double x, w;
    } const c[] = {{0, 16}, {16, 44}, {60, 26}, {86, 26}, {112, 26}, {138, 26}, {164, 26}};
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    h.text(c[0].x, 0.5, c[2].x, 4, QStringLiteral("EMPENHO"), f, Qt::AlignHCenter);
    h.text(c[0].x, 5, c[0].w, 4, QStringLiteral("Número"), f);
    h.text(c[1].x, 5, c[1].w, 4, QStringLiteral("Dotação"), f);
    h.text(c[2].x, 0.5, 5 * c[2].w, 4, QStringLiteral("VALORES - R$"), f, Qt::AlignHCenter);
    const char* titulos[] = {"EMPENHADO", "ANULAÇÃO EMPENHO", "LIQUIDAÇÃO", "PAGO", "ESTORNO PGTO"};
    for (int i = 0; i < 5; ++i)
        h.text(c[i + 2].x, 5, c[i + 2].w, 4, QString::fromUtf8(titulos[i]), sans(6, true), Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    // A new group starts when ORGAO changes, so an organ whose rows were scattered would be headed
    // and totalled more than once.
    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    g.header.field(0, 1, 14, 4, QStringLiteral("ORGAO"), {}, f);
    g.header.field(14, 1, 120, 4, QStringLiteral("DESCR"), {}, f);
    // Runs before the organ's first detail line adds to the sums.
    g.header.beforePrint = [this](Band&) { orgao_ = {}; };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(c[0].x, 0, c[0].w, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), n);
    d.expression(
         c[1].x, 0, c[1].w, 4,
         [this] {
             const Row& r = row();
             return r.text(QStringLiteral("ACAO")).trimmed() + u'.' + r.text(QStringLiteral("NDESP")).trimmed() + u'.' +
                    r.text(QStringLiteral("FONTE")).trimmed();
         },
         n)
        .named(QStringLiteral("lbFuncional"));
    d.field(c[2].x, 0, c[2].w, 4, QStringLiteral("VALOR"), kMascaraMoeda, n, Qt::AlignRight);
    d.field(c[3].x, 0, c[3].w, 4, QStringLiteral("VL_ESTORNADO"), kMascaraMoeda, n, Qt::AlignRight);
    // These three cells are plain texts rather than bound fields so that the callback can leave
    // them empty at zero. The array of pointers is copied into the callback, as it outlives the
    // constructor.
    std::array<Element*, 3> el{};
    const char* nomes[] = {"lbVLLiq", "lbVLPago", "lbVLEstPagamento"};
    for (int i = 0; i < 3; ++i)
        el[size_t(i)] = &d.text(c[i + 4].x, 0, c[i + 4].w, 4, {}, n, Qt::AlignRight).named(QLatin1String(nomes[i]));
    // Totals are summed while the lines print. The order of v is that of Valores: committed,
    // annulled, liquidated, paid, reversed; the three plain cells therefore take v[2] to v[4].
    d.beforePrint = [this, el](Band&) {
        const Row& r = row();
        const Currency v[] = {r.currency(QStringLiteral("VALOR")), r.currency(QStringLiteral("VL_ESTORNADO")),
                              r.currency(QStringLiteral("VL_LIQ")), r.currency(QStringLiteral("VL_PAGO")),
                              r.currency(QStringLiteral("VL_ESTPAG"))};
        for (int i = 0; i < 3; ++i)
            el[size_t(i)]->text = valor(v[i + 2]);
        for (int i = 0; i < 5; ++i) {
            orgao_[size_t(i)] += v[i];
            geral_[size_t(i)] += v[i];
        }
    };

    // Shared by the organ footer and the summary. fonte is a reference to a member of the report,
    // so the callback reads the sums as they stand when the band prints, not when it is built.
    auto totais = [&](Band& b, const QString& rotulo, Valores& fonte, bool geral) {
        b.height = 6;
        b.line(c[2].x, 0.5, page.contentWidth(), 0.5);
        b.text(c[0].x, 1, c[2].x - 2, 4, rotulo, f, Qt::AlignRight);
        std::array<Element*, 5> t{};
        for (int i = 0; i < 5; ++i)
            t[size_t(i)] = &b.text(c[i + 2].x, 1, c[i + 2].w, 4, {}, f, Qt::AlignRight);
        b.beforePrint = [this, t, &fonte, geral](Band&) {
            for (int i = 0; i < 5; ++i)
                t[size_t(i)]->text = fonte[size_t(i)].format(kMascaraMoeda);
            // Only the summary keeps a copy. The running sums are cleared at the next start, while
            // totalGeral() goes on answering with the last printed total.
            if (geral)
                impresso_ = fonte;
        };
    };
    g.footer.name = QStringLiteral("QRBand1");
    totais(g.footer, QStringLiteral("Total do Órgão R$"), orgao_, false);
    summary.name = QStringLiteral("SummaryBand1");
    totais(summary, QStringLiteral("Total Geral R$"), geral_, true);
}

} // namespace tavrin
