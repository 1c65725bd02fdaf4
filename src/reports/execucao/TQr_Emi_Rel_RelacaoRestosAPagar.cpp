/*
 * Works out, for each carried-over commitment, what was inscribed, cancelled, liquidated and paid
 * up to the chosen competência, and what is left. The query unites the three movement tables with
 * a row of zeros per commitment and sums them by year and number; valoresDaLinha then derives the
 * balances. The detail handler prints the eleven values and adds them to orgao_ and geral_, which
 * the órgão footer and the summary write out. The alphabetical list has no órgão group and leaves
 * orgao_ unused. Query and report must be given the same choice of order, as the grouping relies
 * on rows sorted by órgão.
 */
#include "reports/execucao/TQr_Emi_Rel_RelacaoRestosAPagar.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The seed gives every carried-over commitment its group, so one without
// movements still has its line; payments add and their reversals subtract.
// A creditor missing from its table prints a blank name: the commitment
// still counts.
const QString kSqlRelacaoRestos = QStringLiteral(R"(
select rp.ANO, rp.NEMP, rp.ORGAO, o.DESCR DESCR_ORGAO, rp.FONTE, rp.DATA, rp.NDESP, rp.HISTORICO, f.NOME,
       coalesce(rp.VALOR_RP_P, 0) VL_A, coalesce(rp.VALOR_RP_NP, 0) VL_B,
       coalesce(rp.VALOR_RP_P, 0) + coalesce(rp.VALOR_RP_NP, 0) VL_C,
       s.VL_D, s.VL_E, s.VL_F, s.VL_G, s.VL_H
  from (select ANO, NEMP, sum(D) VL_D, sum(E) VL_E, sum(F) VL_F, sum(G) VL_G, sum(H) VL_H from (
          select ANO, NEMP, cast(0 as numeric(18, 2)) D, cast(0 as numeric(18, 2)) E, cast(0 as numeric(18, 2)) F,
                 cast(0 as numeric(18, 2)) G, cast(0 as numeric(18, 2)) H
            from TBRESTOSAPG
          union all
          select ANO, NEMP, case when LIQUIDADO = 'S' then VALOR else 0 end,
                 case when LIQUIDADO = 'N' then VALOR else 0 end, 0, 0, 0
            from TBCANCEL_RESTOS where MMAA <= :competencia
          union all
          select ANO, EMPENHO, 0, 0, VALOR, 0, 0 from TBLIQUIDACAO_RP where MMAA <= :competencia
          union all
          select ANO_RP, NEMP_RP, 0, 0, 0,
                 case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPP, 0) else -coalesce(VL_PG_RPP, 0) end,
                 case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPNP, 0) else -coalesce(VL_PG_RPNP, 0) end
            from TBCAIXA
           where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP is not null and MMAA <= :competencia)
        group by ANO, NEMP) s
  join TBRESTOSAPG rp on rp.NEMP = s.NEMP and rp.ANO = s.ANO
  left join TBFORNEC f on f.CPFCNPJ = rp.FORNECEDOR
  left join TBORGAO o on o.CODIGO = rp.ORGAO
 where 1 = 1 %1
 order by %2)");

// A to H index the query's columns VL_A to VL_H; I, J and L are the balances computed from them.
// There is no K, as in the letters printed under the headings, so L is 10 and the eleven slots
// have no gap.
enum { A, B, C, D, E, F, G, H, I, J, L };

} // namespace

// The competência, compared inclusively with MMAA, limits cancellations, liquidations and payments
// alike, while the inscribed amounts are taken whole. Each optional condition begins with " and ",
// which the "where 1 = 1" of the statement makes valid even for the first one.
ConsultaRelatorio sqlConsultaRelacaoRestosAPagar(const SelecaoRestosAPagar& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    QString cond;
    if (s.ano) {
        cond += QStringLiteral(" and rp.ANO = :ano");
        p.push_back({QStringLiteral("ano"), *s.ano});
    }
    // rp is the alias of TBRESTOSAPG, so the chosen field is looked up on the commitment itself,
    // not on its movements.
    cond += condicaoCampo(s.campo, QStringLiteral("rp"), p);
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("rp.ORGAO")), p);
    const QString ordem =
        s.alfabetica ? QStringLiteral("f.NOME, rp.ANO, rp.NEMP") : QStringLiteral("rp.ORGAO, rp.ANO, rp.NEMP");
    // Both markers are replaced in one pass, so a percent sequence inside cond is not taken for a
    // marker.
    return {kSqlRelacaoRestos.arg(cond, ordem), p};
}

std::shared_ptr<MemoryRowSource> consultaRelacaoRestosAPagar(db::Database& banco, const SelecaoRestosAPagar& s)
{
    const ConsultaRelatorio c = sqlConsultaRelacaoRestosAPagar(s);
    return queryRows(banco, c.sql, c.params);
}

// With a = 100, b = 50, d = 10, e = 5, f = 30, g = 60 and h = 20, an amount of 10 was liquidated
// and not paid: i = 100 - 10 - 60 + 10 = 40, j = 50 - 5 - 20 - 10 = 15 and l = 55.
TQr_Emi_Rel_RelacaoRestosAPagar::Valores TQr_Emi_Rel_RelacaoRestosAPagar::valoresDaLinha(const Row& r)
{
    Valores v{};
    const char* colunas[] = {"VL_A", "VL_B", "VL_C", "VL_D", "VL_E", "VL_F", "VL_G", "VL_H"};
    for (int k = 0; k < 8; ++k)
        v[k] = r.currency(QLatin1String(colunas[k]));
    // A non-processed amount liquidated and not paid moves to the processed balance.
    v[I] = v[A] - v[D] - v[G] + (v[F] - v[H]);
    // The same f - h that was added above is taken off here, so it cancels out in the total: l is
    // c less d, e, g and h, whatever was liquidated.
    v[J] = v[B] - v[E] - v[H] - (v[F] - v[H]);
    v[L] = v[I] + v[J];
    return v;
}

TQr_Emi_Rel_RelacaoRestosAPagar::TQr_Emi_Rel_RelacaoRestosAPagar(bool alfabetica, bool historico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape()), alfabetica_(alfabetica)
{
    documentName = QStringLiteral("TQr_Emi_Rel_RelacaoRestosAPagar");
    pageHeader.text(page.contentWidth() - 30, frame.segundaLinha ? frame.segundaLinha->rect.top() : 0, 30, 4,
                    QStringLiteral("R$ 1,00"), sans(8), Qt::AlignRight);
    montarCabecalhoColunas();
    if (!alfabetica)
        montarGrupoOrgao();
    montarDetalhe(historico);
    montarResumo();
}

void TQr_Emi_Rel_RelacaoRestosAPagar::reportStart()
{
    orgao_ = geral_ = {};
}

// Lays eleven equal cells from Col::valores on. Header, detail, footer and summary use the same
// formula for x, which keeps the columns aligned, and the returned pointers keep the index order
// that escrever expects.
std::array<Element*, 11> TQr_Emi_Rel_RelacaoRestosAPagar::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 11> e{};
    for (int i = 0; i < 11; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_Rel_RelacaoRestosAPagar::escrever(const std::array<Element*, 11>& alvo, const Valores& v)
{
    for (int i = 0; i < 11; ++i)
        alvo[i]->text = v[i].format(report::kMascaraMoeda);
}

void TQr_Emi_Rel_RelacaoRestosAPagar::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 17;
    const Font f = sans(5.5, true);
    const double w = Col::largura;
    const auto x = [](int i) { return Col::valores + i * Col::largura; };
    h.text(Col::anoNemp, 0.5, 44, 4, QStringLiteral("Empenho (RP)"), f, Qt::AlignHCenter);
    h.text(Col::anoNemp, 8, 20, 4, QStringLiteral("Ano-Número"), f);
    h.text(Col::fonte, 8, 8, 4, QStringLiteral("Fonte"), f);
    h.text(Col::data, 8, 16, 4, QStringLiteral("Data"), f);
    h.text(Col::favorecido, 8, 40, 4, QStringLiteral("Favorecido"), f);
    h.text(x(A), 0.5, 3 * w, 4, QStringLiteral("Inscrito em R.P."), f, Qt::AlignHCenter);
    h.text(x(D), 0.5, 2 * w, 4, QStringLiteral("Cancelado"), f, Qt::AlignHCenter);
    h.text(x(F), 0.5, w, 4, QStringLiteral("Liquidado "), f, Qt::AlignHCenter);
    h.text(x(G), 0.5, 2 * w, 4, QStringLiteral("Pago  "), f, Qt::AlignHCenter);
    h.text(x(I), 0.5, 3 * w, 4, QStringLiteral(" Saldo dos Restos a Pagar*"), f, Qt::AlignHCenter);
    // The letters printed here state the formulas of valoresDaLinha and must change with them.
    // linha2 is tested by its first character, so an entry without a second line needs an empty
    // string, never a null pointer.
    const struct {
        int coluna;
        const char* linha1;
        const char* linha2;
        const char* letra;
    } colunas[] = {
        {A, "Processado", "", "(a)"},
        {B, "Não Processado", "", "(b)"},
        {C, "Total", "", "(c) = (a+b)"},
        {D, "Processado", "", "(d)"},
        {E, "Não Processado", "", "(e)"},
        {F, "No Exercício", "", "(f)"},
        {G, "Inscritos c/", "Processado", "(g)"},
        {H, "Insc. c/ Não", "Processado", "(h)"},
        {I, "Processado", "(i) = ", "(a-d-g)+(f-h)"},
        {J, "Não Processado", "", "(j)=(b-e-h)-(f-h)"},
        {L, "Total", "", "(l) = (i+j)"},
    };
    for (const auto& c : colunas) {
        h.text(x(c.coluna), 4.5, w, 4, QString::fromUtf8(c.linha1), f, Qt::AlignHCenter);
        if (*c.linha2)
            h.text(x(c.coluna), 8, w, 4, QString::fromUtf8(c.linha2), f, Qt::AlignHCenter);
        h.text(x(c.coluna), 11.5, w, 4, QString::fromUtf8(c.letra), sans(5, true), Qt::AlignHCenter);
    }
    h.line(0, 16.5, page.contentWidth(), 16.5);
}

void TQr_Emi_Rel_RelacaoRestosAPagar::montarGrupoOrgao()
{
    Group& g = addGroup(QStringLiteral("ORGAO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    Element* orgao = &g.header.text(0, 0.5, 200, 4, {}, sans(7, true)).named(QStringLiteral("LB_ORGAO"));
    g.header.beforePrint = [this, orgao](Band&) {
        // The subtotal is cleared here, before the first line of the órgão is added, and not in
        // the footer, which only reads it.
        orgao_ = {};
        orgao->text = row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                      row().text(QStringLiteral("DESCR_ORGAO")).trimmed();
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand2");
    f.height = 6;
    const Font b = sans(5.5, true);
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    Element* rotulo = &f.text(Col::favorecido, 1, 25, 4, {}, b);
    f.text(Col::favorecido + 25, 1, 15, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    const auto valores = valoresNaBanda(f, 1, b);
    f.beforePrint = [this, rotulo, valores](Band&) {
        rotulo->text = QStringLiteral("Orgão ") + row().text(QStringLiteral("ORGAO")).trimmed();
        escrever(valores, orgao_);
    };
}

void TQr_Emi_Rel_RelacaoRestosAPagar::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    const Font f = sans(5.5);
    Element* anoNemp = &d.text(Col::anoNemp, 0, 20, 4, {}, f).named(QStringLiteral("LB_ANONEMP"));
    d.field(Col::fonte, 0, 8, 4, QStringLiteral("FONTE"), {}, f);
    d.field(Col::data, 0, 16, 4, QStringLiteral("DATA"), {}, f);
    d.field(Col::favorecido, 0, 42, 4, QStringLiteral("NOME"), {}, f);
    const auto valores = valoresNaBanda(d, 0, f);
    if (historico) {
        d.text(Col::fonte, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(5.5, true));
        d.field(Col::fonte + 15, 4.5, page.contentWidth() - Col::fonte - 15, 4, QStringLiteral("HISTORICO"), {}, f);
    }
    // The balances are summed like the other columns. As they come from additions and subtractions
    // only, the sum of l equals l worked out from the summed columns.
    d.beforePrint = [this, anoNemp, valores](Band&) {
        anoNemp->text = row().text(QStringLiteral("ANO")).trimmed() + QLatin1Char('-') +
                        QString::number(row().integer(QStringLiteral("NEMP")));
        const Valores v = valoresDaLinha(row());
        escrever(valores, v);
        for (int i = 0; i < 11; ++i) {
            // Without the órgão group nothing would clear or print this subtotal.
            if (!alfabetica_)
                orgao_[i] += v[i];
            geral_[i] += v[i];
        }
    };
}

void TQr_Emi_Rel_RelacaoRestosAPagar::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 14;
    const Font b = sans(5.5, true);
    // The alphabetical list has no órgão footer above its summary: a line of its own.
    if (alfabetica_)
        s.line(0, 0.3, page.contentWidth(), 0.3);
    s.line(Col::valores, 0.8, page.contentWidth(), 0.8);
    s.text(Col::favorecido, 1.5, 40, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    const auto valores = valoresNaBanda(s, 1.5, b);
    // The note explains the f - h that valoresDaLinha carries from the non-processed to the
    // processed balance.
    s.text(0, 8, page.contentWidth(), 4,
           QStringLiteral("* Obs.: Os Restos a Pagar não processados liquidados e não pagos serão inscritos no "
                          "exercício seguinte como Restos a Pagar Processados"),
           sans(6));
    frame.addSignatureBlock(s, 14);
    // impresso_ takes the total only when the summary prints; reportStart does not clear it, so
    // until then it keeps its earlier value.
    s.beforePrint = [this, valores](Band&) {
        escrever(valores, geral_);
        impresso_ = geral_;
    };
}

} // namespace tavrin
