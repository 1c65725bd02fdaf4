/*
 * Prints revenue codes as an indented outline, each amount in the column of its level.
 * nivelEspecificacaoReceita derives level and indent from the zeros in the code; the detail hook
 * uses them to place description and amount, and adds up category lines only. reportStart clears
 * that total and loads the descriptions for the chosen registry version, so it must run before the
 * rows print.
 */
#include "statements/orcamento/TQr_Emi_EspecificacaoDaReceita.h"

#include "db/Database.h"
#include "db/Query.h"
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include <array>

namespace tavrin {

using namespace report;

namespace {

struct ColEspecificacao {
    static constexpr double codigo = 0, descricao = 22, valores = 127, largura = 21;
};

// True for an empty string as well. A blank is not a zero.
bool zeros(const QString& s)
{
    for (QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

} // namespace

// Cuts or pads the code to ten characters so that each position tested exists; padding blanks do
// not count as zeros. The order of the tests matters, as the last match wins. "1000000000" is a
// category, "1100000000" a sub-category with indent 1, "1112000000" a source with indent 3,
// "1112040000" one with indent 5 and "1112043100" one with indent 8. "1000000001" meets no test
// and keeps the default n.
NivelEspecificacaoReceita nivelEspecificacaoReceita(const QString& codigo)
{
    const QString c = codigo.trimmed().leftJustified(10, u' ', true);
    using N = NivelEspecificacaoReceita;
    N n;
    // Each rule that holds replaces the earlier one.
    if (zeros(c.mid(1)))
        n = {N::Categoria, 0};
    if (zeros(c.mid(2)) && c.mid(1, 1) != QLatin1String("0"))
        n = {N::SubCategoria, 1};
    if (zeros(c.mid(3)) && c.mid(2, 1) != QLatin1String("0"))
        n = {N::Fonte, 2};
    // Looks at positions 3 to 5 only, so a later test can still replace it: "1112003100" passes
    // here with indent 3 and ends with 8.
    if (c.mid(4, 2) == QLatin1String("00") && c.mid(3, 1) != QLatin1String("0"))
        n = {N::Fonte, 3};
    if (c.mid(6, 2) == QLatin1String("00") && c.mid(4, 2) != QLatin1String("00"))
        n = {N::Fonte, 5};
    if (c.mid(6, 2) != QLatin1String("00"))
        n = {N::Fonte, 8};
    return n;
}

TQr_Emi_EspecificacaoDaReceita::TQr_Emi_EspecificacaoDaReceita(db::Database& banco, const QString& versaoReceita,
                                                               const QString& competencia)
    : FramedReport(HeaderVariant::Subtitle), banco_(banco), versaoReceita_(versaoReceita)
{
    documentName = QStringLiteral("TQr_Emi_EspecificacaoDaReceita");
    frame.dados.tituloRelatorio = kTituloEspecificacaoReceita;
    // Takes the year from the last four digits: "122021" gives "2021".
    const QString periodo = QStringLiteral("EXERCÍCIO: ") + competencia.mid(2, 4);
    // The layout writes its own period line where the frame puts the subtitle.
    onStart([this, periodo] {
        // periodo is captured by value because the constructor's local is gone when the report
        // starts.
        frame.dados.subtituloRelatorio = periodo;
        if (frame.segundaLinha)
            frame.segundaLinha->text = periodo;
    });

    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(ColEspecificacao::codigo + 1, 5, ColEspecificacao::descricao - 2, 4, QStringLiteral("Código"),
                      cab);
    columnHeader.text(ColEspecificacao::descricao, 5, ColEspecificacao::valores - ColEspecificacao::descricao, 4,
                      QStringLiteral("Descrição"), cab);
    columnHeader.text(ColEspecificacao::valores, 1, 3 * ColEspecificacao::largura, 4, QStringLiteral("V A L O R E S"),
                      cab, Qt::AlignHCenter);
    // The hook places an amount at n.coluna - 1, so the order of these captions and the values of
    // the level enumeration must stay in step.
    const char* const colunas[] = {"Fonte", "Sub-Categoria", " Categ.  Econômica"};
    for (int i = 0; i < 3; ++i)
        columnHeader.text(ColEspecificacao::valores + i * ColEspecificacao::largura, 5, ColEspecificacao::largura, 4,
                          QString::fromUtf8(colunas[i]), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    detail.field(ColEspecificacao::codigo, 0.2, ColEspecificacao::descricao - 1, 4, QStringLiteral("CODIGO"), {},
                 sans(7));
    Element* descricao = &detail.text(ColEspecificacao::descricao, 0.2,
                                      ColEspecificacao::valores - ColEspecificacao::descricao - 1, 4, {}, sans(7));
    std::array<Element*, 3> valores{};
    for (size_t i = 0; i < 3; ++i)
        valores[i] = &detail.text(ColEspecificacao::valores + double(i) * ColEspecificacao::largura, 0.2,
                                  ColEspecificacao::largura, 4, {}, sans(7), Qt::AlignRight);
    // The elements are reused for every row, so they are emptied first. Otherwise an amount from
    // the row before would stay in its column, or a row that returns early would show another
    // row's text.
    detail.beforePrint = [this, descricao, valores](Band&) {
        descricao->text.clear();
        for (Element* e : valores)
            e->text.clear();
        const QString codigo = row().text(QStringLiteral("CODIGO")).trimmed();
        const NivelEspecificacaoReceita n = nivelEspecificacaoReceita(codigo);
        // A code that fits no level prints its code alone.
        if (n.coluna == NivelEspecificacaoReceita::Nenhuma)
            return;
        const Currency v = row().currency(QStringLiteral("VALORATMES"));
        // Indents with n.recuo blanks. The lookup uses the trimmed code, and a code not found
        // prints kReceitaNaoCadastrada.
        descricao->text = QString(n.recuo, u' ') + receitas_.value(codigo, kReceitaNaoCadastrada);
        valores[size_t(n.coluna) - 1]->text = v.format(kMoedaAnexoLOA);
        // Lower levels break down the amount of their category and would be counted twice. For
        // "1000000000" with 500 and "1100000000" with 300, the total is 500.
        if (n.coluna == NivelEspecificacaoReceita::Categoria)
            totalCategorias_ += v;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColEspecificacao::descricao, 1.5, ColEspecificacao::valores - ColEspecificacao::descricao - 1, 4,
                 QStringLiteral("Total R$"), cab, Qt::AlignRight);
    // Stands in the third value column, under the category amounts it adds up.
    summary.expression(
        ColEspecificacao::valores + 2 * ColEspecificacao::largura, 1.5, ColEspecificacao::largura, 4,
        [this] { return totalCategorias_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    frame.addSignatureBlock(summary, 10);
}

void TQr_Emi_EspecificacaoDaReceita::reportStart()
{
    // Zeroed at every start, so preparing before printing never doubles the total.
    totalCategorias_ = {};
    db::Query q(banco_);
    q.setSql(QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :versao"));
    // A version that is blank or not a number converts to 0, and the query then looks for version
    // 0.
    q.bind(QStringLiteral("versao"), versaoReceita_.trimmed().toInt());
    q.open();
    // Emptied before loading, so descriptions from an earlier start do not linger.
    receitas_.clear();
    // Fields are read by position, so the select must keep CODIGO before DESCR. Keys are trimmed
    // like the row codes they are matched with.
    for (; !q.eof(); q.next())
        receitas_.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
}

} // namespace tavrin
