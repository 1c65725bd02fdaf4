/*
 * Lists extra-budget retentions made on commitments, grouped by account, with what is still to be
 * paid of each and totals per account and overall. The select works out VALOR as receipts less
 * their reversals, minus payments less theirs: 100.00, 10.00, 60.00 and 5.00 give 90 - 55 = 35.00.
 * The constructor builds the bands, and their callbacks add VALOR to grupo_ and total_ as the
 * detail prints. The rows must arrive sorted by CHAVE, as the query delivers them, for each
 * account to form a single group.
 */
#include "reports/execucao/TQr_Emi_Rel_DE_APagarDoExercicio.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// One grouped pass over the extra-budget movements of the commitments gives
// the four sums of every retention (no date bound: later payments count).
const QString kSqlDEAPagar = QStringLiteral(R"(
select c.NEMP, c.PARCELA, c.CHAVE, c.MMAA, c.DOC, s.VLREC, s.VLESTREC, s.VLDESP, s.VLESTDESP,
       (s.VLREC - s.VLESTREC) - (s.VLDESP - s.VLESTDESP) as VALOR, p.DESCRICAO as DESCRICAO_CONTA
  from TBCAIXA c
  join (select CHAVE, PARCELA, NEMP,
               sum(case when RD = 1 and TPLANCAMENTO = 1 then VALOR else 0 end) as VLREC,
               sum(case when RD = 1 and TPLANCAMENTO = 2 then VALOR else 0 end) as VLESTREC,
               sum(case when RD = 2 and TPLANCAMENTO = 1 then VALOR else 0 end) as VLDESP,
               sum(case when RD = 2 and TPLANCAMENTO = 2 then VALOR else 0 end) as VLESTDESP
          from TBCAIXA
         where OE = 2 and RD in (1, 2) and NEMP is not null
         group by CHAVE, PARCELA, NEMP) s
    on s.CHAVE = c.CHAVE and s.PARCELA is not distinct from c.PARCELA and s.NEMP = c.NEMP
  left join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.DATAMOV between :inicio and :fim
   and c.NEMP is not null and c.MMAA <= :competencia %1
 order by c.CHAVE, c.MMAA, c.NEMP, c.PARCELA)");

} // namespace

// The period, the competência, the account and the scope all restrict the retention rows (alias c)
// and not the grouped sums joined to them. A payment made after the period, or through an account
// outside the scope, therefore still lowers VALOR.
ConsultaRelatorio sqlConsultaDEAPagar(const SelecaoDEAPagar& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio},
                 {QStringLiteral("fim"), s.fim},
                 {QStringLiteral("competencia"), s.competencia}};
    QString cond;
    // Without an account the condition and its parameter are both left out, and every account is
    // listed.
    if (s.conta) {
        cond += QStringLiteral(" and c.CHAVE = :conta");
        p.emplace_back(QStringLiteral("conta"), *s.conta);
    }
    // The scope goes by CODCONTA, whereas the account filter above goes by CHAVE.
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    return {kSqlDEAPagar.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaDEAPagar(db::Database& banco, const SelecaoDEAPagar& s)
{
    const ConsultaRelatorio c = sqlConsultaDEAPagar(s);
    return queryRows(banco, c.sql, c.params);
}

// Builds the whole layout once; amounts not yet known are left as empty elements or as an
// expression, to be filled in while printing. The element pointers captured below must stay valid
// until then.
TQr_Emi_Rel_DE_APagarDoExercicio::TQr_Emi_Rel_DE_APagarDoExercicio() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_DE_APagarDoExercicio");
    const Font n = sans(7.5, true);
    const Font f = sans(7);
    Group& g = addGroup(QStringLiteral("CHAVE"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 15;
    Element* conta = &g.header.text(0, 1, Col::fim, 4, {}, sans(8, true));
    // Headings and left edges are parallel lists, matched by index in the loop below; a new column
    // needs an entry in both and a higher loop bound. The headings hold accented letters, so the
    // literals must be UTF-8 for fromUtf8 to read them.
    const char* titulos[] = {"Número do Empenho", "Código da Guia de Retenção", "Nº da Parcela (retenção)",
                             "Competência (em que foi retido)", "Valor a Pagar R$"};
    const double xs[] = {Col::nemp, Col::doc, Col::parcela, Col::mmaa, Col::valor};
    g.header.line(0, 6.5, Col::fim, 6.5);
    // Each heading runs to one unit before the next column; the last has no next column and ends
    // one unit before Col::fim, aligned right like its amounts.
    for (int i = 0; i < 5; ++i)
        g.header
            .text(xs[i], 7.5, (i < 4 ? xs[i + 1] : Col::fim) - xs[i] - 1, 6, QString::fromUtf8(titulos[i]),
                  sans(6.5, true), i == 4 ? Qt::AlignRight : Qt::AlignLeft)
            .wrapped();
    g.header.line(0, 14.5, Col::fim, 14.5);
    // The account's sum restarts here, so this header must run once per account: running it again
    // halfway through would lose what had been added.
    g.header.beforePrint = [this, conta](Band&) {
        grupo_ = {};
        conta->text = QStringLiteral("DESPESA EXTRA: ") + row().text(QStringLiteral("CHAVE")) + QStringLiteral(" - ") +
                      row().text(QStringLiteral("DESCRICAO_CONTA")).trimmed();
    };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.field(Col::nemp, 0, 28, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    detail.field(Col::doc, 0, 58, 4, QStringLiteral("DOC"), {}, f);
    detail.field(Col::parcela, 0, 28, 4, QStringLiteral("PARCELA"), {}, f);
    detail.field(Col::mmaa, 0, 30, 4, QStringLiteral("MMAA"), {}, f);
    detail
        .field(Col::valor, 0, Col::fim - Col::valor, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f,
               Qt::AlignRight)
        .named(QStringLiteral("lbValor"));
    // Both sums grow as the detail prints, so each row must pass here exactly once.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        grupo_ += v;
        total_ += v;
    };

    g.footer.name = QStringLiteral("QRBand2");
    g.footer.height = 6;
    g.footer.line(0, 0.3, Col::fim, 0.3);
    Element* rodape = &g.footer.text(0, 1, 120, 4, {}, n);
    g.footer.text(Col::mmaa, 1, 30, 4, QStringLiteral("Total R$"), n, Qt::AlignRight);
    Element* valorGrupo = &g.footer.text(Col::valor, 1, Col::fim - Col::valor, 4, {}, n, Qt::AlignRight)
                               .named(QStringLiteral("lbVLGrupo"));
    // Code and description come from the current row, which must still belong to the account being
    // closed.
    g.footer.beforePrint = [this, rodape, valorGrupo](Band&) {
        rodape->text = row().text(QStringLiteral("CHAVE")) + QStringLiteral(" - ") +
                       row().text(QStringLiteral("DESCRICAO_CONTA")).trimmed();
        valorGrupo->text = grupo_.format(report::kMascaraMoeda);
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.3, Col::fim, 0.3);
    summary.text(Col::mmaa, 1.5, 30, 4, QStringLiteral("Total Geral R$"), n, Qt::AlignRight);
    // An expression rather than a fixed text, since total_ is still empty when the constructor
    // runs and is complete only after the last detail row.
    summary
        .expression(
            Col::valor, 1.5, Col::fim - Col::valor, 4, [this] { return total_.format(report::kMascaraMoeda); }, n,
            Qt::AlignRight)
        .named(QStringLiteral("lbVlTotal"));
    frame.addSignatureBlock(summary, 9);
}

// total_ is reset nowhere else, so without this a second run would start from the first run's
// total.
void TQr_Emi_Rel_DE_APagarDoExercicio::reportStart()
{
    grupo_ = total_ = {};
}

} // namespace tavrin
