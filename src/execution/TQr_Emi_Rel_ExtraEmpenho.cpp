/*
 * Fetches the cash entries of one commitment and lays them out as a statement with a financial
 * summary. The query is copied into a memory row source, so the report prints without the
 * database. Detail rows are split into payments and reversals, summed separately; the summary
 * combines these sums with the commitment's figures handed to the constructor in detalhe.
 * reportStart must clear the two sums before the rows are printed, and the summary expressions
 * read them afterwards.
 */
#include "execution/TQr_Emi_Rel_ExtraEmpenho.h"

#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

// The joins are inner, so an entry whose supplier, commitment or órgão has no match is left out.
// The managing unit is tested through the commitment's órgão, so a commitment under another unit
// yields no rows. The commitment's date is renamed DTEMP to stand apart from DATAMOV, the entry's
// own date. CODIGO settles the order of entries with the same DATAMOV.
const QString kSqlExtrato = QStringLiteral(R"(
select c.*, f.NOME, e.DATA DTEMP, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, o.DESCR DESCORGAO
  from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR join TBEMPENHO e on e.NEMP = c.NEMP
  join TBORGAO o on o.CODIGO = e.ORGAO
 where c.RD = 2 and c.OE = 1 and c.NEMP = :nemp and o.UND_GESTORA = :unidade
 order by c.DATAMOV, c.CODIGO)");

} // namespace

// Only builds the text; the number is not padded, so commitment 42 appears as 42.
QString msgEmpenhoSemMovimentacao(int nemp)
{
    return QStringLiteral("Empenho : ") + QString::number(nemp) + QStringLiteral(" - sem movimentação no financeiro!");
}

// Returns a row source that is never null: with no matching entries it has the column names and no
// rows, and the caller can tell by its being empty.
std::shared_ptr<MemoryRowSource> consultaExtratoEmpenho(db::Database& banco, int nemp, const QString& unidade)
{
    db::Query q(banco);
    q.setSql(kSqlExtrato);
    q.bind({{QStringLiteral("nemp"), nemp}, {QStringLiteral("unidade"), unidade}});
    q.open();
    QStringList colunas;
    // Column names are taken from the opened query, in its order, because addRow receives the
    // values by position and the select uses c.*.
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    for (const auto& r : q.rows())
        linhas->addRow(r);
    return linhas;
}

TQr_Emi_Rel_ExtraEmpenho::TQr_Emi_Rel_ExtraEmpenho(int nemp, const DetalheEmpenho& detalhe, const QString& favorecido)
    : FramedReport(HeaderVariant::Subtitle), detalhe_(detalhe)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ExtraEmpenho");
    frame.dados.tituloRelatorio = QStringLiteral("Extrato do Empenho: ") + QString::number(nemp);
    // The report uses the header variant with a subtitle but has none to show, as the number is
    // already in the title.
    frame.dados.subtituloRelatorio.clear();
    montarCabecalhoColunas(favorecido);
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_Rel_ExtraEmpenho::montarCabecalhoColunas(const QString& favorecido)
{
    const double w = page.contentWidth();
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 13;
    columnHeader.text(0, 1, 22, 5, QStringLiteral("Favorecido:"), sans(8, true));
    columnHeader.text(23, 1, w - 23, 5, favorecido.trimmed(), sans(8));
    const struct {
        const char* titulo;
        double x;
    } titulos[] = {{"Empenho", Col::empenho}, {"Órgão", Col::orgao},       {"Nat. Despesa", Col::ndesp},
                   {"Ação", Col::acao},       {"Data Emp.", Col::dataEmp}, {"Data PG", Col::dataPg},
                   {"Conta", Col::conta},     {"Ft. PG", Col::fonte},      {"Parcela", Col::parcela},
                   {"Estorno", Col::estorno}};
    for (const auto& t : titulos)
        columnHeader.text(t.x, 7, 20, 5, QString::fromUtf8(t.titulo), sans(7, true));
    // The value column takes all the width from its edge to the right margin, here and in the
    // detail, so header and figures end at the same point.
    columnHeader.text(Col::valor, 7, w - Col::valor, 5, QStringLiteral("Valor Pago R$"), sans(7, true), Qt::AlignRight);
    columnHeader.line(0, 12.5, w, 12.5);
}

void TQr_Emi_Rel_ExtraEmpenho::montarDetalhe()
{
    const double w = page.contentWidth();
    detail.name = QStringLiteral("QRBand1");
    detail.height = 5;
    const struct {
        const char* coluna;
        const char* mascara;
        double x;
    } campos[] = {{"NEMP", "0000000", Col::empenho}, {"ORGAO", "", Col::orgao},   {"NDESP", "", Col::ndesp},
                  {"ACAO", "", Col::acao},           {"DTEMP", "", Col::dataEmp}, {"DATAMOV", "", Col::dataPg},
                  {"CODCONTA", "", Col::conta},      {"TPPAGO", "", Col::fonte},  {"PARCELA", "", Col::parcela}};
    for (const auto& c : campos)
        detail.field(c.x, 0.5, 19, 4, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(7));
    // Type 1 prints N and any other type prints S, matching the split made in beforePrint.
    detail.expression(
        Col::estorno, 0.5, 12, 4,
        [this] {
            return row().integer(QStringLiteral("TPLANCAMENTO")) == 1 ? QStringLiteral("N") : QStringLiteral("S");
        },
        sans(7));
    detail.field(Col::valor, 0.5, w - Col::valor, 4, QStringLiteral("VL_EMP"), QStringLiteral("#,##0.00"), sans(7),
                 Qt::AlignRight);
    // The conditional picks which member receives the value. Amounts are added without a sign in
    // both cases; montarResumo does the subtraction.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VL_EMP"));
        (row().integer(QStringLiteral("TPLANCAMENTO")) == 1 ? pagamentos_ : estornos_) += v;
    };
}

void TQr_Emi_Rel_ExtraEmpenho::montarResumo()
{
    const double w = page.contentWidth();
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 62;
    summary.line(0, 1, w, 1);
    summary.text(0, 3, 80, 5, QStringLiteral("Situação Financeira:"), sans(9, true));
    const struct {
        const char* legenda;
        // Functions instead of values, because this table is built in the constructor, before a
        // single row has been added to pagamentos_ and estornos_.
        std::function<Currency()> valor;
    } linhas[] = {
        {"Valor Empenhado", [this] { return detalhe_.valor; }},
        {"Valor Estornado do Empenho", [this] { return detalhe_.anulado; }},
        {"Valor Liquidado", [this] { return detalhe_.liquidado; }},
        {"Valor do Estorno de Liquidação", [this] { return detalhe_.liquidadoEstornado; }},
        {"Valor do Pagamento", [this] { return pagamentos_; }},
        {"Valor do Estorno de Pagamento", [this] { return estornos_; }},
        {"Total Pago R$", [this] { return pagamentos_ - estornos_; }},
        {"Saldo a Pagar", [this] { return detalhe_.valor - detalhe_.anulado - (pagamentos_ - estornos_); }},
    };
    // Eight lines at steps of 6 run from y = 10 to 52, and the last ends at 57, inside the fixed
    // height of 62. A further line needs a higher band.
    double y = 10;
    for (const auto& l : linhas) {
        summary.text(10, y, 70, 5, QString::fromUtf8(l.legenda), sans(8, true));
        // Each function is copied into its expression, as linhas is gone when the report prints.
        // For the balance, 1000 committed, 100 annulled, 400 paid and 50 reversed give 900 - 350 =
        // 550.
        summary.expression(
            80, y, 40, 5, [f = l.valor] { return f().format(u"#,##0.00"); }, sans(8), Qt::AlignRight);
        y += 6;
    }
}

// Clears only the sums taken from the rows; the figures in detalhe_ are fixed input and stay for a
// repeated run.
void TQr_Emi_Rel_ExtraEmpenho::reportStart()
{
    pagamentos_ = Currency();
    estornos_ = Currency();
}

} // namespace tavrin
