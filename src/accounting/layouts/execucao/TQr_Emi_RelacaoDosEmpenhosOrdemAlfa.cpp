/*
 * Lists the commitments of one competência by creditor name, with what was annulled, paid and left
 * to pay. The query reads the commitments within the scope, then joins them in memory to sums
 * computed per commitment number. The report prints the rows as they come and does no sorting, so
 * the alphabetical order rests on the SQL. Three totals build up while the detail prints, and the
 * summary derives the fourth from them.
 */
#include "accounting/layouts/execucao/TQr_Emi_RelacaoDosEmpenhosOrdemAlfa.h"

#include "accounting/layouts/execucao/SomasPorEmpenho.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// A commitment whose creditor is not registered is listed all the same, with an empty name.
const QString kSqlEmpenhosComFornecedor = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ACAO, e.NDESP, e.FONTE, coalesce(f.NOME, '') NOME, e.VALOR
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.MMAA = :competencia %1
 order by 6, e.NEMP)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaEmpenhosOrdemAlfa(db::Database& banco, const QString& competencia,
                                                           const EscopoPacote& escopo)
{
    db::Params p{{QStringLiteral("competencia"), competencia}};
    const QString cond = escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p);
    // The SQL sorts by position: column 6 is the creditor name, so a column added ahead of it
    // would silently change the order of the list. The commitment number settles the order among
    // equal names.
    const auto empenhos = queryRows(banco, kSqlEmpenhosComFornecedor.arg(cond), p);
    const auto somas = somasPorEmpenho(banco, competencia);
    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{"NEMP", "DATA", "ACAO", "NDESP", "FONTE", "NOME", "VALOR", "VL_ESTEMP", "VL_PAGO", "VL_APAGAR"});
    for (int i = 0; i < empenhos->rowCount(); ++i) {
        const Row r(empenhos.get(), i);
        // A commitment with no entry in the sums gets a default SomasEmpenho instead of being
        // dropped from the list.
        const SomasEmpenho s = somas.value(r.integer(QStringLiteral("NEMP")));
        const Currency valor = r.currency(QStringLiteral("VALOR"));
        // What is left to pay is the amount less annulments and net payments: 1000 - 200 - 300
        // gives 500. The values must stay in the order of the column names above.
        linhas->addRow({r[QStringLiteral("NEMP")], r[QStringLiteral("DATA")], r[QStringLiteral("ACAO")],
                        r[QStringLiteral("NDESP")], r[QStringLiteral("FONTE")], r[QStringLiteral("NOME")], valor,
                        s.anulado, s.pagoLiquido(), valor - s.anulado - s.pagoLiquido()});
    }
    return linhas;
}

TQr_Emi_RelacaoDosEmpenhosOrdemAlfa::TQr_Emi_RelacaoDosEmpenhosOrdemAlfa()
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhosOrdemAlfa");
    const Font f = sans(7, true);
    const Font n = sans(7);
    struct {
        double x, w;
    } const c[] = {{0, 16}, {16, 18}, {34, 40}, {74, 93}, {167, 27}, {194, 29}, {223, 27}, {250, 27}};
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    h.text(c[0].x, 0.5, c[3].x - c[0].x, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(c[0].x, 5, c[0].w, 4, QStringLiteral("Número"), f);
    h.text(c[1].x, 5, c[1].w, 4, QStringLiteral("Data"), f);
    h.text(c[2].x, 5, c[2].w, 4, QStringLiteral("Projeto.N Desp.Fonte"), f);
    h.text(c[3].x, 5, c[3].w, 4, QStringLiteral("Favorecido"), f);
    h.text(c[4].x, 0.5, c[7].x + c[7].w - c[4].x, 4, QStringLiteral("Valores"), f, Qt::AlignHCenter);
    const char* titulos[] = {"Empenhado", "Estorno de Empenho", "Pago", "A Pagar"};
    for (int i = 0; i < 4; ++i)
        h.text(c[i + 4].x, 5, c[i + 4].w, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(c[0].x, 0, c[0].w, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), n);
    d.field(c[1].x, 0, c[1].w, 4, QStringLiteral("DATA"), {}, n);
    // Action, expense nature and source share one column, each trimmed before joining so that
    // padding does not open gaps: "2010", "339030" and "100" print as "2010.339030.100".
    d.expression(
         c[2].x, 0, c[2].w, 4,
         [this] {
             const Row& r = row();
             return r.text(QStringLiteral("ACAO")).trimmed() + u'.' + r.text(QStringLiteral("NDESP")).trimmed() + u'.' +
                    r.text(QStringLiteral("FONTE")).trimmed();
         },
         n)
        .named(QStringLiteral("LB_FUNCIONAL"));
    d.field(c[3].x, 0, c[3].w - 1, 4, QStringLiteral("NOME"), {}, n);
    const char* colunas[] = {"VALOR", "VL_ESTEMP", "VL_PAGO", "VL_APAGAR"};
    for (int i = 0; i < 4; ++i)
        d.field(c[i + 4].x, 0, c[i + 4].w, 4, QLatin1String(colunas[i]), kMascaraMoeda, n, Qt::AlignRight);
    // The amount to pay is not summed here, because the summary works it out from these three.
    d.beforePrint = [this](Band&) {
        total_[0] += row().currency(QStringLiteral("VALOR"));
        total_[1] += row().currency(QStringLiteral("VL_ESTEMP"));
        total_[2] += row().currency(QStringLiteral("VL_PAGO"));
    };

    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(c[4].x, 0.5, page.contentWidth(), 0.5);
    s.text(c[3].x, 1.5, c[3].w, 4, QStringLiteral("Total Geral R$"), f, Qt::AlignRight);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &s.text(c[i + 4].x, 1.5, c[i + 4].w, 4, {}, f, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, el](Band&) {
        // Each row uses the same formula, so this equals the sum of the VL_APAGAR column. It is
        // assigned, not added, and has to be set before the loop below formats the four totals.
        total_[3] = total_[0] - total_[1] - total_[2];
        for (int i = 0; i < 4; ++i)
            el[size_t(i)]->text = total_[size_t(i)].format(kMascaraMoeda);
        // Kept apart from total_, which the next reportStart clears, so the caller can read the
        // figures after printing.
        impresso_ = total_;
    };
}

} // namespace tavrin
