/*
 * Prints the committed expense by nature, one line for each summary row with a non-zero amount,
 * placed in the column of the code's level. imprimirResumoGeralDespesa runs the query first and
 * chooses between this layout and the no-movement page. The constructor builds the bands once, and
 * their callbacks fill them while the report prints. For each row nivelNatureza gives the
 * description and the column, category rows add up in categoria_, and the summary prints that sum
 * and keeps it in impresso_.
 */
#include "accounting/layouts/execucao/TQr_Emi_AnexoII_ResumoGeraldaDespesa.h"

#include "core/Contexto.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The two amounts are tested as a sum, a null counting as zero, so a row with 50.00 in the month
// and -50.00 before it is left out. The left join keeps codes that have no description.
const QString kSqlDespesasPorNatureza = QStringLiteral(R"(
select d.CODIGO, d.VLEMPMES, d.VLEMPATEMES, n.DESCR
  from TBDESPFOR d
  left join TBNDESP n on n.CODIGO = d.CODIGO
 where d.REL = '200' and (coalesce(d.VLEMPMES, 0) + coalesce(d.VLEMPATEMES, 0)) <> 0
 order by d.CODIGO)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaResumoGeralDespesa(db::Database& banco)
{
    return queryRows(banco, kSqlDespesasPorNatureza);
}

// The tests go from the broadest level to the narrowest and the first match wins, so their order
// matters. 3100000000 is a modality, 3190000000 an element with two leading spaces, 3191000000 one
// with three, 3190110000 one with five and 3190110100 one with eight.
NivelNatureza nivelNatureza(const QString& codigo, const std::optional<QString>& descr)
{
    // Ten characters exactly, padded with zeros or cut, keep the at() and mid() calls below in
    // range: 319011 becomes 3190110000. An empty code becomes ten zeros and so counts as a
    // category.
    const QString c = codigo.trimmed().leftJustified(10, u'0', true);
    NivelNatureza n;
    // This heading is used only by the last return. 3100000001 gets there: its final 1 fails the
    // first three tests and the zeros in positions 4 to 8 fail the rest, so it prints DESPESAS
    // CORRENTES without an amount.
    switch (c.at(0).toLatin1()) {
    case '4':
        n.descricao = QStringLiteral("DESPESAS DE CAPITAL");
        break;
    case '7':
        n.descricao = QStringLiteral("RESERVAS ORÇAMENTÁRIAS DO R.P.P.S.");
        break;
    case '9':
        n.descricao = QStringLiteral("DESPESAS DE DEDUÇÃO");
        break;
    default:
        n.descricao = QStringLiteral("DESPESAS CORRENTES");
    }
    const QString d = descr ? *descr : kSemDescricaoNatureza;
    // inicio counts from 1, so zeros(5, 2) looks at the fifth and sixth digits.
    auto zeros = [&](int inicio, int n) { return c.mid(inicio - 1, n) == QString(n, u'0'); };
    if (zeros(2, 9))
        return {d, NivelNatureza::Categoria};
    if (zeros(3, 8) && c.at(1) != u'0')
        return {u' ' + d, NivelNatureza::Modalidade};
    if (zeros(4, 7) && c.at(2) != u'0')
        return {QStringLiteral("  ") + d, NivelNatureza::Elemento};
    if (zeros(5, 2) && c.at(3) != u'0')
        return {QStringLiteral("   ") + d, NivelNatureza::Elemento};
    if (zeros(7, 2) && !zeros(5, 2))
        return {QStringLiteral("     ") + d, NivelNatureza::Elemento};
    if (!zeros(7, 2))
        return {QStringLiteral("        ") + d, NivelNatureza::Elemento};
    return n;
}

// The year is read when the run starts, since frame.dados is filled after construction. mid(2, 4)
// takes 2021 from 032021.
TQr_Emi_AnexoII_ResumoGeraldaDespesa::TQr_Emi_AnexoII_ResumoGeraldaDespesa() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_AnexoII_ResumoGeraldaDespesa");
    // The second line is the exercise, built from the competência of the run.
    onStart(
        [this] { frame.segundaLinha->text = QStringLiteral("EXERCÍCIO: ") + frame.dados.competenciaAtual.mid(2, 4); });
    montarCabecalhoColunas();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_AnexoII_ResumoGeraldaDespesa::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    // Left edges of the value columns: 115, 140 and 165.
    const auto x = [](int i) { return Col::valores + i * Col::largura; };
    h.text(Col::codigo, 5, 22, 4, QStringLiteral("Código"), f);
    h.text(Col::descricao, 5, 80, 4, QStringLiteral("Descrição"), f);
    h.text(x(0), 0.5, 3 * Col::largura, 4, QStringLiteral("V A L O R E S"), f, Qt::AlignHCenter);
    h.text(x(0), 5, Col::largura, 4, QStringLiteral("Elemento"), f, Qt::AlignRight);
    h.text(x(1), 5, Col::largura, 4, QStringLiteral("Modalidade"), f, Qt::AlignRight);
    h.text(x(2), 5, Col::largura, 4, QStringLiteral(" Categ.  Econômica"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_AnexoII_ResumoGeraldaDespesa::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.2;
    const Font f = sans(7);
    d.field(Col::codigo, 0, 22, 4, QStringLiteral("CODIGO"), {}, f);
    Element* descricao = &d.text(Col::descricao, 0, 90, 4, {}, f).named(QStringLiteral("LB_DESCRICAO"));
    std::array<Element*, 3> el{};
    for (int i = 0; i < 3; ++i)
        el[size_t(i)] = &d.text(Col::valores + i * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight);
    d.beforePrint = [this, descricao, el](Band&) {
        const Row& r = row();
        // The same three elements serve every row, so an amount left from the row before would
        // print again.
        for (Element* e : el)
            e->text.clear();
        const std::optional<QString> descr = r.isNull(QStringLiteral("DESCR"))
                                                 ? std::nullopt
                                                 : std::optional<QString>(r.text(QStringLiteral("DESCR")).trimmed());
        const NivelNatureza n = nivelNatureza(r.text(QStringLiteral("CODIGO")), descr);
        descricao->text = n.descricao;
        const Currency a = r.currency(QStringLiteral("VLEMPMES")) + r.currency(QStringLiteral("VLEMPATEMES"));
        // Nenhuma takes the value 0, hence the minus one: Categoria, 3, goes to el[2], the
        // rightmost column.
        if (n.coluna != NivelNatureza::Nenhuma)
            el[size_t(n.coluna) - 1]->text = a.format(kMascaraMoeda);
        // Modality and element rows break down the same expense, so adding them too would count it
        // more than once.
        if (n.coluna == NivelNatureza::Categoria)
            categoria_ += a;
    };
}

void TQr_Emi_AnexoII_ResumoGeraldaDespesa::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 80, 4, QStringLiteral("Total  R$"), b, Qt::AlignRight);
    Element* total = &s.text(Col::valores + 2 * Col::largura, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    // impresso_ takes the total before afterPrint clears categoria_, so totalImpresso() still
    // answers after the run.
    s.beforePrint = [this, total](Band&) {
        total->text = categoria_.format(kMascaraMoeda);
        impresso_ = categoria_;
    };
    s.afterPrint = [this](Band&) { categoria_ = {}; };
}

bool imprimirResumoGeralDespesa(db::Database& banco, const QString& titulo,
                                const std::function<void(report::Report&)>& saida)
{
    auto linhas = consultaResumoGeralDespesa(banco);
    if (linhas->rowCount() == 0) {
        TQr_Emi_SemMovimentacao vazio(titulo);
        saida(vazio);
        return false;
    }
    TQr_Emi_AnexoII_ResumoGeraldaDespesa rel;
    rel.frame.dados.tituloRelatorio = titulo;
    rel.setRows(linhas);
    // The report is a local object passed by reference, so saida must be done with it when it
    // returns.
    saida(rel);
    return true;
}

} // namespace tavrin
