/*
 * Lists the commitments flagged as works, grouped by work, with what was committed and paid in
 * earlier years beside the amounts of the current one. consultaDemonstrativoDeObras gets
 * everything in one statement, and the layout prints those rows as they come, ordered by work. Two
 * sets of totals run side by side. Commitment amounts go from the detail into obra_, then at the
 * group footer into geral_; earlier-year amounts belong to the work and enter anterioresObra_ and
 * anteriores_ at the group header. The summary keeps both results in impresso_ and
 * anterioresImpresso_.
 */
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"

#include "accounting/layouts/execucao/SomasPorEmpenho.h"
#include "report/DbRowSources.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

// The works commitments with their sums, read in one statement: the sums
// are grouped for these commitments alone, joined to each one. %1 the
// condition on e, %2 the grouped movements.
const QString kSqlObras = QStringLiteral(R"(
select e.NUMEROOBRA, e.NEMP, e.DATA, e.FORNECEDOR, f.NOME, o.DESCRICAO, o.LOCALIZACAO, o.DTINICIO,
       o.VLEMPANT, o.VLPAGANT, e.VALOR - coalesce(s.ANULADO, 0) VL_EMPENHADO, coalesce(s.LIQUIDADO, 0) VL_LIQUIDADO,
       coalesce(s.PAGO_MES, 0) - coalesce(s.ESTORNADO_MES, 0) VL_PAGO_MES,
       coalesce(s.PAGO, 0) - coalesce(s.ESTORNADO, 0) VL_PAGO
  from TBEMPENHO e
  left join TBOBRA o on o.NUMERO = e.NUMEROOBRA
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join (%2) s on s.NEMP = e.NEMP
 where %1
 order by e.NUMEROOBRA, e.NEMP)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaDemonstrativoDeObras(db::Database& banco, const QString& competencia,
                                                              const std::optional<QString>& obra,
                                                              EscopoImpressao escopo, int grupoTrabalho)
{
    db::Params p{{QStringLiteral("competencia"), competencia}};
    QString cond = QStringLiteral("e.OBRA = 'S' and e.MMAA <= :competencia");
    // Without a value all works are listed. An optional that holds an empty text still filters, so
    // a caller wanting all works must pass nullopt.
    if (obra) {
        cond += QStringLiteral(" and e.NUMEROOBRA = %1").arg(TextoLivre(QStringLiteral("obra")));
        // The work number travels as a bound parameter; the name has to match the one given to
        // TextoLivre above.
        p.push_back({QStringLiteral("obra"), *obra});
    }
    // The scope text is appended as it comes, so it must be empty or start with its own "and".
    cond += EscopoPacote{escopo, grupoTrabalho, {}}.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p);
    // Both markers are replaced in a single arg() call: a percent sign inside the condition is not
    // taken for a marker, as it could be with two chained calls. The condition is %1 even though
    // %2 comes first in the statement.
    return queryRows(banco, kSqlObras.arg(cond, sqlSomasPorEmpenhoJuntaveis()), p);
}

// The bands are built once, here; later runs of the same object only repeat the callbacks.
TQr_Emi_DemonstrativoDeObras::TQr_Emi_DemonstrativoDeObras()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_DemonstrativoDeObras");
    montarCabecalhoColunas();
    montarGrupoObra();
    montarDetalhe();
    montarResumo();
}

// All running totals start from zero, the two earlier-year pairs included. The printed copies are
// left alone, so they hold the last finished run until the next summary.
void TQr_Emi_DemonstrativoDeObras::reportStart()
{
    obra_ = geral_ = {};
    anterioresObra_ = anteriores_ = {};
}

void TQr_Emi_DemonstrativoDeObras::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 14;
    const Font f = sans(7, true);
    // Left edge of amount column i: 0 committed, 1 liquidated, 2 paid in the month, 3 paid up to
    // the month. This is also the order of obra_ and geral_.
    const auto v = [](int i) { return Col::valores + i * Col::larguraValor; };
    h.text(Col::numero, 5, 16, 4, QStringLiteral("Número"), f);
    h.text(Col::numero, 9, 16, 4, QStringLiteral("da Obra"), f);
    h.text(Col::descricao, 5, 80, 4, QStringLiteral("Descrição"), f);
    h.text(Col::descricao, 9, 40, 4, QStringLiteral("Localização"), f);
    // The offset of 42 is repeated in the detail, where the supplier's name prints; change both
    // together to keep it under its heading.
    h.text(Col::descricao + 42, 9, 40, 4, QStringLiteral("Fornecedor"), f);
    h.text(Col::inicio, 5, 17, 4, QStringLiteral("Data"), f);
    h.text(Col::inicio, 9, 17, 4, QStringLiteral("de Início"), f);
    h.text(Col::anteriores, 0.5, 2 * Col::largura, 4, QStringLiteral("Exercício  Anteriores"), f, Qt::AlignHCenter);
    h.text(Col::anteriores, 5, Col::largura, 4, QStringLiteral("Valor"), f, Qt::AlignRight);
    h.text(Col::anteriores, 9, Col::largura, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(Col::anteriores + Col::largura, 5, Col::largura, 4, QStringLiteral("Valor"), f, Qt::AlignRight);
    h.text(Col::anteriores + Col::largura, 9, Col::largura, 4, QStringLiteral("Pago"), f, Qt::AlignRight);
    // Spans from the commitment number to the end of the liquidated column, since v(2) is where
    // the paid columns begin.
    h.text(Col::empenho, 0.5, v(2) - Col::empenho, 4, QStringLiteral("Despesa  Empenhada no Exercício"), f,
           Qt::AlignHCenter);
    h.text(Col::empenho, 5, 15, 4, QStringLiteral("Número"), f);
    h.text(Col::empenho, 9, 15, 4, QStringLiteral("Empenho"), f);
    h.text(Col::data, 5, 17, 4, QStringLiteral("Data"), f);
    h.text(Col::data, 9, 17, 4, QStringLiteral("Empenho"), f);
    h.text(v(0), 5, 2 * Col::larguraValor, 4, QStringLiteral("Valor"), f, Qt::AlignHCenter);
    h.text(v(0), 9, Col::larguraValor, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(v(1), 9, Col::larguraValor, 4, QStringLiteral("Liquidado"), f, Qt::AlignRight);
    h.text(v(2), 0.5, 2 * Col::larguraValor, 4, QStringLiteral("Despesa  Paga no Exercício"), f, Qt::AlignHCenter);
    h.text(v(2), 9, Col::larguraValor, 4, QStringLiteral("Neste Mês"), f, Qt::AlignRight);
    h.text(v(3), 9, Col::larguraValor, 4, QStringLiteral("Até o Mês"), f, Qt::AlignRight);
    h.line(0, 13.5, page.contentWidth(), 13.5);
}

void TQr_Emi_DemonstrativoDeObras::montarGrupoObra()
{
    const Font b = sans(7, true);
    const Font f = sans(7);
    // A change of NUMEROOBRA between rows closes one group and opens the next, so rows of one work
    // have to be adjacent.
    Group& g = addGroup(QStringLiteral("NUMEROOBRA"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 9;
    h.field(Col::numero, 1, 16, 4, QStringLiteral("NUMEROOBRA"), {}, b);
    h.field(Col::descricao, 1, Col::inicio - Col::descricao - 2, 4, QStringLiteral("DESCRICAO"), {}, f).wrapped();
    h.field(Col::inicio, 1, 17, 4, QStringLiteral("DTINICIO"), {}, f);
    h.field(Col::anteriores, 1, Col::largura, 4, QStringLiteral("VLEMPANT"), kMascaraMoeda, f, Qt::AlignRight);
    h.field(Col::anteriores + Col::largura, 1, Col::largura, 4, QStringLiteral("VLPAGANT"), kMascaraMoeda, f,
            Qt::AlignRight);
    // Second line of the header, under the description, which explains the height of 9.
    h.field(Col::descricao, 5, 140, 4, QStringLiteral("LOCALIZACAO"), {}, f);
    // Runs before the detail lines of the work and reads the group's first row, which is enough
    // for the fields of the work because each of its rows repeats them.
    h.beforePrint = [this](Band&) {
        obra_ = {};
        // The work's earlier-year amounts count once, whatever its commitments.
        anterioresObra_ = {row().currency(QStringLiteral("VLEMPANT")), row().currency(QStringLiteral("VLPAGANT"))};
        // Added in the header, not per line: a work with 10,000.00 committed in earlier years and
        // three commitments adds 10,000.00 to the general total, not 30,000.00.
        anteriores_[0] += anterioresObra_[0];
        anteriores_[1] += anterioresObra_[1];
    };

    Band& ft = g.footer;
    ft.name = QStringLiteral("QRBand2");
    ft.height = 7;
    ft.line(Col::anteriores, 0.5, page.contentWidth(), 0.5);
    ft.text(Col::descricao, 1, 95, 4, QStringLiteral("Total da Obra R$"), b, Qt::AlignRight);
    Element* empAnt = &ft.text(Col::anteriores, 1, Col::largura, 4, {}, b, Qt::AlignRight).named("LB_TO_VL_EMPANT");
    Element* pagAnt =
        &ft.text(Col::anteriores + Col::largura, 1, Col::largura, 4, {}, b, Qt::AlignRight).named("LB_TO_VL_PAGANT");
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &ft.text(Col::valores + i * Col::larguraValor, 1, Col::larguraValor, 4, {}, b, Qt::AlignRight);
    // The earlier-year amounts are only printed here, as the header has already added them to
    // anteriores_; adding them again would double them. The four commitment totals do pass to
    // geral_ at this point.
    ft.beforePrint = [this, el, empAnt, pagAnt](Band&) {
        empAnt->text = anterioresObra_[0].format(kMascaraMoeda);
        pagAnt->text = anterioresObra_[1].format(kMascaraMoeda);
        for (int i = 0; i < 4; ++i) {
            el[size_t(i)]->text = obra_[size_t(i)].format(kMascaraMoeda);
            geral_[size_t(i)] += obra_[size_t(i)];
        }
    };
    // anterioresObra_ needs no clearing, because the next group header overwrites both of its
    // amounts.
    ft.afterPrint = [this](Band&) { obra_ = {}; };
}

void TQr_Emi_DemonstrativoDeObras::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    // 44 is the offset of 42 plus a gap of 2 before the commitment number.
    d.field(Col::descricao + 42, 0, Col::empenho - Col::descricao - 44, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::empenho, 0, 15, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 17, 4, QStringLiteral("DATA"), {}, f);
    const char* colunas[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO_MES", "VL_PAGO"};
    for (int i = 0; i < 4; ++i)
        d.field(Col::valores + i * Col::larguraValor, 0, Col::larguraValor, 4, QLatin1String(colunas[i]), kMascaraMoeda,
                f, Qt::AlignRight);
    // Column i goes straight to obra_[i]. The names must keep the order of the list above, or a
    // total would print under another column's heading.
    d.beforePrint = [this](Band&) {
        const char* c[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO_MES", "VL_PAGO"};
        for (int i = 0; i < 4; ++i)
            obra_[size_t(i)] += row().currency(QLatin1String(c[i]));
    };
}

void TQr_Emi_DemonstrativoDeObras::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    // The rule starts at the earlier-year columns, so it covers every column that has a total.
    s.line(Col::anteriores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 95, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    Element* empAnt = &s.text(Col::anteriores, 1.5, Col::largura, 4, {}, b, Qt::AlignRight).named("LB_TOTAL_VL_EMPANT");
    Element* pagAnt = &s.text(Col::anteriores + Col::largura, 1.5, Col::largura, 4, {}, b, Qt::AlignRight)
                           .named("LB_TOTAL_VL_PAGANT");
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &s.text(Col::valores + i * Col::larguraValor, 1.5, Col::larguraValor, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    // Both sets are copied before afterPrint clears them, so the printed totals outlast the run.
    s.beforePrint = [this, el, empAnt, pagAnt](Band&) {
        empAnt->text = anteriores_[0].format(kMascaraMoeda);
        pagAnt->text = anteriores_[1].format(kMascaraMoeda);
        for (int i = 0; i < 4; ++i)
            el[size_t(i)]->text = geral_[size_t(i)].format(kMascaraMoeda);
        impresso_ = geral_;
        anterioresImpresso_ = anteriores_;
    };
    // Leaves the accumulators empty for another run, as reportStart does at its beginning.
    s.afterPrint = [this](Band&) {
        geral_ = {};
        anteriores_ = {};
    };
}

} // namespace tavrin
