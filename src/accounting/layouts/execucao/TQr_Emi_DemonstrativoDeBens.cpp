/*
 * Lists the commitments flagged as assets, grouped by asset, with a total for each asset and a
 * general one. consultaDemonstrativoDeBens reads the commitments, then joins in memory the sums of
 * their movements, and returns the rows the layout prints. Amounts climb through three arrays with
 * the same four positions: the group header and the detail lines fill bem_, the group footer adds
 * it to geral_, and the summary copies geral_ to impresso_. The rows have to arrive ordered by
 * asset, or one asset would be split into several groups.
 */
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeBens.h"

#include "accounting/layouts/execucao/SomasPorEmpenho.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// Both TBEMPENHO and TBBENS have a VALOR, so the asset's is renamed VALOR_BEM. The left joins keep
// a commitment whose asset or supplier is not registered. %1 takes the scope condition, which must
// bring its own "and" because it directly follows the competência test.
const QString kSqlBens = QStringLiteral(R"(
select e.NUMEROBENS, e.NEMP, e.DATA, e.NDESP, e.VALOR, e.FORNECEDOR, f.NOME, b.DESCRICAO, b.DTAQUISICAO, b.TIPO,
       b.VALOR VALOR_BEM
  from TBEMPENHO e
  left join TBBENS b on b.CODIGO = e.NUMEROBENS
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.BENS = 'S' and e.MMAA <= :competencia %1
 order by e.NUMEROBENS, e.NEMP)");

} // namespace

// Spaces around the code are ignored, so "1 " still gives "Aquisição".
QString tipoBem(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("1"))
        return QStringLiteral("Aquisição");
    if (t == QLatin1String("2"))
        return QStringLiteral("Baixa - Alienação");
    if (t == QLatin1String("3"))
        return QStringLiteral("Baixa - Inservíveis");
    return {};
}

std::shared_ptr<MemoryRowSource> consultaDemonstrativoDeBens(db::Database& banco, const QString& competencia,
                                                             const EscopoPacote& escopo)
{
    db::Params p{{QStringLiteral("competencia"), competencia}};
    // The condition is built before the query runs, with the same p, so that a parameter it needs
    // can be bound along with the competência.
    const QString cond = escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), p);
    const auto empenhos = queryRows(banco, kSqlBens.arg(cond), p);
    const auto somas = somasPorEmpenho(banco, competencia);
    // The names here and the values given to addRow below pair up by position, thirteen of each; a
    // column added to one has to be added at the same place in the other.
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{"NUMEROBENS", "NEMP", "DATA", "NDESP", "FORNECEDOR",
                                                                "NOME", "DESCRICAO", "DTAQUISICAO", "TIPO", "VALOR_BEM",
                                                                "VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO"});
    for (int i = 0; i < empenhos->rowCount(); ++i) {
        const Row r(empenhos.get(), i);
        // value() gives a default SomasEmpenho when the commitment has no entry, so the row is
        // still listed.
        const SomasEmpenho s = somas.value(r.integer(QStringLiteral("NEMP")));
        // The committed amount is net: 1,000.00 with 200.00 annulled is stored as 800.00. The raw
        // VALOR of the commitment is not passed on.
        linhas->addRow({r[QStringLiteral("NUMEROBENS")], r[QStringLiteral("NEMP")], r[QStringLiteral("DATA")],
                        r[QStringLiteral("NDESP")], r[QStringLiteral("FORNECEDOR")], r[QStringLiteral("NOME")],
                        r[QStringLiteral("DESCRICAO")], r[QStringLiteral("DTAQUISICAO")], r[QStringLiteral("TIPO")],
                        r[QStringLiteral("VALOR_BEM")], r.currency(QStringLiteral("VALOR")) - s.anulado, s.liquidado,
                        s.pagoLiquido()});
    }
    return linhas;
}

TQr_Emi_DemonstrativoDeBens::TQr_Emi_DemonstrativoDeBens()
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_DemonstrativoDeBens");
    montarCabecalhoColunas();
    montarGrupoBem();
    montarDetalhe();
    montarResumo();
}

// Clears what an interrupted run may have left. impresso_ stays as it was until the next summary
// prints.
void TQr_Emi_DemonstrativoDeBens::reportStart()
{
    bem_ = geral_ = {};
}

void TQr_Emi_DemonstrativoDeBens::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 14;
    const Font f = sans(7, true);
    // Left edge of amount column i, 19.6 apart from 218; the detail, footer and summary repeat the
    // same sum, so the columns line up only while all of them agree.
    const auto v = [](int i) { return Col::valores + i * Col::largura; };
    h.text(Col::numero, 5, 14, 4, QStringLiteral("Número"), f);
    h.text(Col::numero, 9, 14, 4, QStringLiteral("do Bem"), f);
    h.text(Col::descricao, 5, 88, 4, QStringLiteral("Descrição"), f);
    h.text(Col::descricao, 9, 88, 4, QStringLiteral("Fornecedor"), f);
    h.text(Col::aquisicao, 5, 17, 4, QStringLiteral("Data de"), f);
    h.text(Col::aquisicao, 9, 17, 4, QStringLiteral("Aquisição"), f);
    h.text(Col::tipo, 5, 25, 4, QStringLiteral("Tipo"), f);
    h.text(Col::valorBem, 5, Col::larguraBem, 4, QStringLiteral("Valor"), f, Qt::AlignRight);
    h.text(Col::valorBem, 9, Col::larguraBem, 4, QStringLiteral("do Bem"), f, Qt::AlignRight);
    // Centred over the number, date and nature columns, from 168 up to the first amount at 218.
    h.text(Col::empenho, 1, Col::valores - Col::empenho, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(Col::empenho, 9, 15, 4, QStringLiteral("Número"), f);
    h.text(Col::data, 9, 16, 4, QStringLiteral("Data"), f);
    h.text(Col::ndesp, 5, 19, 4, QStringLiteral("Natureza da"), f);
    h.text(Col::ndesp, 9, 19, 4, QStringLiteral("Despesa"), f);
    h.text(v(0), 5, 3 * Col::largura, 4, QStringLiteral("Valor"), f, Qt::AlignHCenter);
    h.text(v(0), 9, Col::largura, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(v(1), 9, Col::largura, 4, QStringLiteral("Liquidado"), f, Qt::AlignRight);
    h.text(v(2), 9, Col::largura, 4, QStringLiteral("Pago"), f, Qt::AlignRight);
    h.line(0, 13.5, page.contentWidth(), 13.5);
}

void TQr_Emi_DemonstrativoDeBens::montarGrupoBem()
{
    const Font b = sans(7, true);
    const Font f = sans(7);
    // A new group starts when NUMEROBENS changes from one row to the next, which is why the query
    // sorts by it first.
    Group& g = addGroup(QStringLiteral("NUMEROBENS"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 5;
    h.field(Col::numero, 1, 14, 4, QStringLiteral("NUMEROBENS"), {}, b);
    h.field(Col::descricao, 1, Col::aquisicao - Col::descricao - 2, 4, QStringLiteral("DESCRICAO"), {}, f).wrapped();
    h.field(Col::aquisicao, 1, 17, 4, QStringLiteral("DTAQUISICAO"), {}, f);
    Element* tipo = &h.text(Col::tipo, 1, 25, 4, {}, f).named(QStringLiteral("LB_TIPO"));
    h.field(Col::valorBem, 1, Col::larguraBem, 4, QStringLiteral("VALOR_BEM"), kMascaraMoeda, f, Qt::AlignRight);
    // Runs before the asset's detail lines, so bem_ is empty when they start adding to it.
    h.beforePrint = [this, tipo](Band&) {
        bem_ = {};
        // An asset missing from the registry, or of another type, prints an empty type.
        tipo->text = tipoBem(row().text(QStringLiteral("TIPO")));
        // Each row of the asset repeats VALOR_BEM, so it is taken once here instead of in the
        // detail. An asset of 5,000.00 with commitments of 3,000.00 and 1,500.00 totals 5,000.00
        // and 4,500.00.
        bem_[0] = row().currency(QStringLiteral("VALOR_BEM"));
    };

    Band& ft = g.footer;
    ft.name = QStringLiteral("QRBand2");
    ft.height = 7;
    ft.line(Col::valorBem, 0.5, page.contentWidth(), 0.5);
    ft.text(Col::descricao, 1, Col::valorBem - Col::descricao - 2, 4, QStringLiteral("Total do Bem R$"), b,
            Qt::AlignRight);
    std::array<Element*, 4> el{};
    el[0] = &ft.text(Col::valorBem, 1, Col::larguraBem, 4, {}, b, Qt::AlignRight).named(QStringLiteral("LB_TB_VL_BEM"));
    // Position 0 is the asset's value, which has its own column and width, so amounts 1 to 3 go to
    // columns 0 to 2.
    for (int i = 1; i < 4; ++i)
        el[size_t(i)] = &ft.text(Col::valores + (i - 1) * Col::largura, 1, Col::largura, 4, {}, b, Qt::AlignRight);
    // The asset enters geral_ here, when its four amounts are complete. The footer has to come
    // before afterPrint clears bem_.
    ft.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i) {
            el[size_t(i)]->text = bem_[size_t(i)].format(kMascaraMoeda);
            geral_[size_t(i)] += bem_[size_t(i)];
        }
    };
    ft.afterPrint = [this](Band&) { bem_ = {}; };
}

void TQr_Emi_DemonstrativoDeBens::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    // The supplier sits under the asset's description, and since the detail leaves the columns
    // between them empty, the name may run on to 2 short of the commitment number.
    d.field(Col::descricao, 0, Col::empenho - Col::descricao - 2, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::empenho, 0, 15, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 16, 4, QStringLiteral("DATA"), {}, f);
    d.field(Col::ndesp, 0, 19, 4, QStringLiteral("NDESP"), {}, f);
    const char* colunas[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO"};
    for (int i = 0; i < 3; ++i)
        d.field(Col::valores + i * Col::largura, 0, Col::largura, 4, QLatin1String(colunas[i]), kMascaraMoeda, f,
                Qt::AlignRight);
    // The names follow the order of the printed columns. They fill positions 1 to 3 of bem_,
    // because position 0 already holds the asset's value.
    d.beforePrint = [this](Band&) {
        const char* c[] = {"VL_EMPENHADO", "VL_LIQUIDADO", "VL_PAGO"};
        for (int i = 0; i < 3; ++i)
            bem_[size_t(i) + 1] += row().currency(QLatin1String(c[i]));
    };
}

void TQr_Emi_DemonstrativoDeBens::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(Col::valorBem, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, Col::valorBem - Col::descricao - 2, 4, QStringLiteral("Total Geral R$"), b,
           Qt::AlignRight);
    std::array<Element*, 4> el{};
    el[0] = &s.text(Col::valorBem, 1.5, Col::larguraBem, 4, {}, b, Qt::AlignRight)
                 .named(QStringLiteral("LB_TOTAL_VL_BENS"));
    for (int i = 1; i < 4; ++i)
        el[size_t(i)] = &s.text(Col::valores + (i - 1) * Col::largura, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    // The copy to impresso_ comes before afterPrint clears geral_, so totalGeral() can be read
    // once the report is done.
    s.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i)
            el[size_t(i)]->text = geral_[size_t(i)].format(kMascaraMoeda);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
