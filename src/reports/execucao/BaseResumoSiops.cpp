/*
 * Builds the bands of a summary form and carries amounts from the rows to the totals. For each row
 * the detail handler computes eight figures, then either prints them or only takes the first into
 * the totals. The órgão footer and the summary print their accumulators and then zero them, so a
 * total holds just the rows since its last printing. Inner total lines work alike on an array
 * their caller owns.
 */
#include "reports/execucao/BaseResumoSiops.h"

#include "report/Report.h"
#include "reports/execucao/LinhasEmMemoria.h"

namespace tavrin {

using namespace report;

BaseResumoSiops::BaseResumoSiops() : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(6.5, true);
    h.text(Col::codigo, 1, 20, 4, QStringLiteral("Natureza da"), f);
    h.text(Col::codigo, 5, 20, 4, QStringLiteral("Despesa"), f);
    h.text(Col::descricao + 4, 5, 40, 4, QStringLiteral("Descriminação"), f);
    // Entry k of both arrays heads column k, so their order must follow the indices filled by
    // figuras(): "(a)" is index 1, "(b)" is index 5 and the last column is their difference.
    const char* cima[] = {"Dotação",      "Despesa Emp.", "Despesa Emp.", "Despesa Líq.",
                          "Despesa Líq.", "Despesa Pg.",  "Despesa Pg.",  "Saldo a"};
    const char* baixo[] = {"Autorizada", "Até Mês (a)",   "No Mês", "Até o Mês",
                           "No Mês",     "Até o Mês (b)", "No Mês", "Pagar (a - b)"};
    for (int k = 0; k < 8; ++k) {
        h.text(Col::valores + k * Col::largura, 1, Col::largura, 4, QString::fromUtf8(cima[k]), f, Qt::AlignRight);
        h.text(Col::valores + k * Col::largura, 5, Col::largura, 4, QString::fromUtf8(baixo[k]), f, Qt::AlignRight);
    }
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

// Leaves impresso_ alone, so totalGeral() still answers with the previous print until the summary
// prints again.
void BaseResumoSiops::reportStart()
{
    orgao_ = geral_ = {};
    descricaoOrgao_.clear();
}

// The columns run from 95 to 95 + 8 × 22.75 = 277. Band handlers keep the returned pointers and
// fill the texts at print time.
std::array<Element*, 8> BaseResumoSiops::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 8> e{};
    for (int k = 0; k < 8; ++k)
        e[size_t(k)] = &b.text(Col::valores + k * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

BaseResumoSiops::Oito BaseResumoSiops::figuras() const
{
    Oito v{};
    for (int k = 0; k < 7; ++k)
        v[size_t(k)] = row().currency(colunaValor(k));
    v[7] = v[1] - v[5];
    return v;
}

void BaseResumoSiops::escrever(const std::array<Element*, 8>& e, const Oito& v) const
{
    for (int k = 0; k < 8; ++k)
        e[size_t(k)]->text = v[size_t(k)].format(report::kMascaraMoeda);
    // The figures no longer tell null from zero, so the row is asked again; call this while the
    // row that gave `v` is still current.
    if (row().isNull(colunaValor(0)))
        e[0]->text.clear();
}

void BaseResumoSiops::escreverTotais(const std::array<Element*, 8>& e, const Oito& v)
{
    for (int k = 0; k < 8; ++k)
        e[size_t(k)]->text = v[size_t(k)].format(report::kMascaraMoeda);
}

void BaseResumoSiops::somar(Oito& a, const Oito& b, int desde)
{
    for (int k = desde; k < 8; ++k)
        a[size_t(k)] += b[size_t(k)];
}

void BaseResumoSiops::montarOrgao()
{
    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.startNewPage = true;
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 6;
    Element* titulo = &g.header.text(Col::codigo, 1, 200, 4, {}, sans(7.5, true));
    // Keeps the description for the footer, which prints it from the member and not from the row
    // current at that time.
    g.header.beforePrint = [this, titulo](Band&) {
        descricaoOrgao_ = row().text(QStringLiteral("D_ORGAO"));
        titulo->text = row().text(QStringLiteral("ORGAO")) + QStringLiteral(" - ") + descricaoOrgao_;
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand3");
    f.height = 6;
    const Font b = sans(6.5, true);
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    f.text(Col::codigo, 1.5, 12, 4, QStringLiteral("Órgão:"), b);
    Element* desc = &f.text(Col::codigo + 12, 1.5, Col::valores - 30, 4, {}, b);
    f.text(Col::valores - 18, 1.5, 17, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    const auto totais = valoresNaBanda(f, 1.5, b);
    f.beforePrint = [this, desc, totais](Band&) {
        desc->text = descricaoOrgao_;
        escreverTotais(totais, orgao_);
    };
    // Without this reset the next órgão would start with this one's amounts; geral_ is kept
    // separately and goes on growing.
    f.afterPrint = [this](Band&) {
        descricaoOrgao_.clear();
        orgao_ = {};
    };
}

// The handlers hold `totais` by reference, so it must outlive the band. They print and zero it but
// never add to it: the caller has to accumulate the rows, since the shared detail handler feeds
// just the órgão and grand totals.
void BaseResumoSiops::linhaTotal(Band& b, const QString& rotulo, const QString& coluna, Oito& totais)
{
    b.height = 5;
    const Font f = sans(6.5, true);
    b.text(Col::descricao, 0.5, 30, 4, rotulo, f);
    Element* codigo = &b.text(Col::descricao + 30, 0.5, 30, 4, {}, f);
    const auto e = valoresNaBanda(b, 0.5, f);
    b.beforePrint = [this, codigo, coluna, e, &totais](Band&) {
        codigo->text = row().text(coluna);
        escreverTotais(e, totais);
    };
    b.afterPrint = [&totais](Band&) { totais = {}; };
}

void BaseResumoSiops::montarDetalheEResumo()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const Font f = sans(6.5);
    Element* tipo = &d.text(Col::descricao + 4, 0, Col::valores - Col::descricao - 4, 4, {}, f);
    const auto valores = valoresNaBanda(d, 0, f);
    d.beforePrint = [this, tipo, valores](Band& b) {
        const Oito v = figuras();
        // Appropriation comes from these rows alone and execution from the others, so neither
        // counts twice. With a "000" row of 10.000 and two type rows committing 1.000 and 2.000,
        // the totals show 10.000 appropriated and 3.000 committed.
        if (row().text(QStringLiteral("SIT")) == QLatin1String("000")) {
            b.height = 0;
            orgao_[0] += v[0];
            geral_[0] += v[0];
            return;
        }
        // Restores the height that an earlier "000" row may have left at 0.
        b.height = 4.5;
        tipo->text = row().text(QStringLiteral("TIPO")) + QStringLiteral(" - ") + row().text(QStringLiteral("D_TIPO"));
        escrever(valores, v);
        somar(orgao_, v, 1);
        somar(geral_, v, 1);
    };

    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::valores - 40, 1.5, 39, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    const auto totais = valoresNaBanda(s, 1.5, b);
    frame.addSignatureBlock(s, 8);
    // The copy has to be taken here, because geral_ is zeroed once the band has printed.
    s.beforePrint = [this, totais](Band&) {
        escreverTotais(totais, geral_);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
