/*
 * Lays out the LOA index statements, the MDE statement and the revenue and expense by source, each
 * built in its constructor as bands whose lambdas run at print time. As rows print, the detail's
 * beforePrint adds their amounts to member sums, which the footers and the summary then read.
 * Revenue rows must therefore come before expense rows, because the percentages per source divide
 * by the revenue gathered so far. reportStart clears the sums, so that a second run of the same
 * object starts from zero. The helpers for codes, percentages and captioned lines are shared
 * between the statements.
 */
#include "planning/relatorios/TQr_Rel_LOA_Indice.h"
#include <span>

namespace tavrin {

using namespace report;

namespace {

// Positions shared by the heading, the detail lines and the captioned totals; the amount column
// starts at 150, and captions end just before it.
struct ColIndice {
    static constexpr double codigo = 0, descricao = 30, valor = 150, largura = 40;
};

// Pads the code with zeros, or cuts it, to exactly 10 characters and slices it by the given sizes,
// so that a short code still fills its groups. With sizes 1, 1, 1, 1, 2, 2, 2 the code "11125001"
// becomes "1112500100" and gives 1.1.1.2.50.01.00; an empty code gives zeros. Sizes that add up to
// less than 10 drop the tail.
QString partes(const QString& codigo, std::initializer_list<int> tamanhos)
{
    const QString c = codigo.trimmed().leftJustified(10, QLatin1Char('0'), true);
    QStringList p;
    int i = 0;
    for (int t : tamanhos) {
        p << c.mid(i, t);
        i += t;
    }
    return p.join(QLatin1Char('.'));
}

// The callers treat whatever is not "0001" as expense, a blank TIPO included, so a row of a third
// kind would enter the expense sums.
bool receita(const Row& r)
{
    return r[QStringLiteral("TIPO")].asString().trimmed() == QLatin1String("0001");
}

// Takes its positions from ColIndice, as the detail lines do, so that a column moved there moves
// in the heading and in the lines together.
void cabecalhoColunas(Report& r, const QString& codigo, const QString& descricao, const QString& valor)
{
    const Font cab = sans(7, true);
    r.columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    r.columnHeader.height = 6;
    r.columnHeader.frame(0, 0, r.page.contentWidth(), 6);
    r.columnHeader.text(ColIndice::codigo + 1, 1, ColIndice::descricao - 2, 4, codigo, cab);
    r.columnHeader.text(ColIndice::descricao, 1, ColIndice::valor - ColIndice::descricao, 4, descricao, cab);
    r.columnHeader.text(ColIndice::valor, 1, ColIndice::largura, 4, valor, cab, Qt::AlignRight);
}

// A captioned amount on its own line of a band.
void linhaValor(Band& b, double y, const QString& legenda, std::function<QString()> valor)
{
    b.text(0, y, ColIndice::valor - 1, 4, legenda, sans(7, true), Qt::AlignRight);
    b.expression(ColIndice::valor, y, ColIndice::largura, 4, std::move(valor), sans(7, true), Qt::AlignRight);
}
// This form works out the caption at print time, for captions that depend on the current row; when
// both functions return an empty string the line stays blank but keeps its place in the band.
void linhaValor(Band& b, double y, std::function<QString()> legenda, std::function<QString()> valor)
{
    b.expression(0, y, ColIndice::valor - 1, 4, std::move(legenda), sans(7, true), Qt::AlignRight);
    b.expression(ColIndice::valor, y, ColIndice::largura, 4, std::move(valor), sans(7, true), Qt::AlignRight);
}

} // namespace

// Group keys and source comparisons go through this trimming, so that a padded value and a bare
// one count as the same.
QString textoLinhaLOA(const Row& r, const char* coluna)
{
    return r[QString::fromLatin1(coluna)].asString().trimmed();
}

QString receitaIndice(const QString& codigo)
{
    return partes(codigo, {1, 1, 1, 1, 2, 2, 2});
}

// Splits the seventh and eighth digits that receitaIndice keeps together: "17580111" gives
// 1.7.5.8.01.1.1.00 here and 1.7.5.8.01.11.00 there.
QString receitaMDE(const QString& codigo)
{
    return partes(codigo, {1, 1, 1, 1, 2, 1, 1, 2});
}

QString naturezaIndice(const QString& ndesp)
{
    return partes(ndesp, {1, 1, 2, 2, 2, 2});
}

QString naturezaIndiceModalidade(const QString& ndesp)
{
    // Padding comes before the test, so "3190" and "3190000000" both give 3.1.90, while "339030"
    // has a tail that is not all zeros and gives 3.3.90.30.00.00.
    const QString c = ndesp.trimmed().leftJustified(10, QLatin1Char('0'), true);
    return c.mid(4) == QLatin1String("000000") ? partes(c, {1, 1, 2}) : naturezaIndice(c);
}

// The zero test comes first so that a statement without revenue never divides by zero; 250.00 of
// 1,000.00 is 25 percent.
QString indicePercentual(Currency parte, Currency todo)
{
    return todo.isZero() ? QStringLiteral("0,00") : parte.percentOf(todo).format();
}

TQr_Rel_LOA_Indice::TQr_Rel_LOA_Indice(const QString& nome, Variante variante)
    : FramedReport(HeaderVariant::Subtitle), variante_(variante)
{
    documentName = nome;
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const bool porFonte = variante == Variante::Educacao || variante == Variante::Fundeb;
    cabecalhoColunas(*this, QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor R$"));

    // The group key is TIPO alone, TIPO and FONTE for Educacao, or TIPO, FONTE and DESC3 for
    // Fundeb. Rows with the same key must arrive together, or one source would be split over
    // several headers and totals.
    Group& g = addGroup([variante](const Row& r) {
        QString k = textoLinhaLOA(r, "TIPO");
        if (variante == Variante::Educacao || variante == Variante::Fundeb)
            k += u'|' + textoLinhaLOA(r, "FONTE");
        if (variante == Variante::Fundeb)
            k += u'|' + textoLinhaLOA(r, "DESC3");
        return k;
    });
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = 6;
    g.header.expression(
        0, 1, w, 4.5,
        [this, variante] {
            if (receita(row()))
                return variante == Variante::PoderExecutivo ? QStringLiteral("RECEITAS LEGAIS")
                                                            : QStringLiteral("RECEITAS CORRENTES");
            switch (variante) {
            case Variante::Pessoal:
            case Variante::PoderExecutivo:
                return QStringLiteral("DESPESAS DE PESSOAL");
            case Variante::Saude:
                return QStringLiteral("DESPESAS PARA FINS DE CÁLCULO POR FONTE");
            case Variante::Educacao:
            case Variante::Fundeb:
                break;
            }
            // Reached by Educacao and Fundeb alone, since the other variants return inside the
            // switch. Fundeb adds DESC3 because its groups also break on that column, and two
            // groups of one source would otherwise carry the same title.
            QString t = QStringLiteral("DESPESAS NA FONTE: ") + textoLinhaLOA(row(), "FONTE") + QStringLiteral(" - ") +
                        textoLinhaLOA(row(), "DESC1");
            if (variante == Variante::Fundeb)
                t += QStringLiteral(" (") + textoLinhaLOA(row(), "DESC3") + u')';
            return t;
        },
        sans(8, true));

    g.footer.name = QStringLiteral("GroupFooterBand1");
    // The taller footer makes room for a second line at 5.5, which holds the percentage per source
    // or the 7 percent of the revenue; Pessoal and Saude have no such line.
    g.footer.height = variante == Variante::Pessoal || variante == Variante::Saude ? 6 : 10.5;
    // With grouping by source the revenue itself may break into several groups, so its total (a)
    // prints the running receita_ and not the sum of one group. Expense groups, and the variants
    // without sources, print grupo_.
    linhaValor(
        g.footer, 1,
        [this, variante, porFonte] {
            const bool r = receita(row());
            if (porFonte)
                return r ? QStringLiteral("Total(a)  R$")
                         : QStringLiteral("Total (FT") + textoLinhaLOA(row(), "FONTE") + QStringLiteral(")  R$");
            if (variante == Variante::Saude)
                return r ? QStringLiteral("TOTAL DA RECEITA R$") : QStringLiteral("TOTAL DA DESPESA R$");
            return QStringLiteral("Total  R$");
        },
        [this, porFonte] { return (porFonte && receita(row()) ? receita_ : grupo_).format(); });
    // Share of this source in the revenue: with receita_ at 1,000.00 and a source group of 250.00
    // the line shows 25 percent. A source printed before the revenue rows would find receita_
    // still zero and show "0,00". Under a revenue group the line is left blank.
    if (porFonte)
        linhaValor(
            g.footer, 5.5,
            [this] {
                return receita(row()) ? QString()
                                      : QStringLiteral("Índice  %      ((FT") + textoLinhaLOA(row(), "FONTE") +
                                            QStringLiteral(") / a)*100");
            },
            [this] { return receita(row()) ? QString() : indicePercentual(grupo_, receita_); });
    if (variante == Variante::PoderExecutivo)
        linhaValor(
            g.footer, 5.5, [this] { return receita(row()) ? QStringLiteral("7% do Total da Receita  R$") : QString(); },
            [this] { return receita(row()) ? base().format() : QString(); });
    // Cleared after printing because the footer's own expressions still read it; receita_ and
    // despesa_ run on, as the summary needs them whole.
    g.footer.afterPrint = [this](Band&) { grupo_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.expression(
        ColIndice::codigo, 0.3, ColIndice::descricao - 1, 4,
        [this, variante, porFonte] {
            const QString ref = textoLinhaLOA(row(), "REFERENCIA1");
            if (receita(row()))
                return receitaIndice(ref);
            if (variante == Variante::Saude)
                return textoLinhaLOA(row(), "FONTE");
            // Statements by source shorten an expense code that stops at its fourth digit; the
            // others print the full code. Saude shows the source instead, as its expense lines are
            // headed "por fonte".
            return porFonte ? naturezaIndiceModalidade(ref) : naturezaIndice(ref);
        },
        sans(7));
    detail.field(ColIndice::descricao, 0.3, ColIndice::valor - ColIndice::descricao - 1, 4, QStringLiteral("DESC0"), {},
                 sans(7));
    detail.field(ColIndice::valor, 0.3, ColIndice::largura, 4, QStringLiteral("VALOR01"), QStringLiteral("#,##0.00"),
                 sans(7), Qt::AlignRight);
    // Each row counts twice, once in the revenue or expense sum of the whole report and once in
    // the sum of its group, which is why only grupo_ is cleared between groups.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        (receita(row()) ? receita_ : despesa_) += v;
        grupo_ += v;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 15;
    summary.line(0, 0.5, w, 0.5);
    const bool executivo = variante == Variante::PoderExecutivo;
    // The caption (a) changes with the variant, and base() changes the amount in step, so the
    // index below is measured on the figure printed here.
    linhaValor(summary, 1.5,
               executivo ? QStringLiteral("(a) 7% do Total da Receita  R$")
                         : QStringLiteral("Total da Receita (a)  R$"),
               [this] { return base().format(); });
    linhaValor(summary, 6, QStringLiteral("Total da Despesa (b)  R$"), [this] { return despesa_.format(); });
    linhaValor(summary, 10.5,
               variante == Variante::Saude ? QStringLiteral("Índice (c) = (b) / (a) * 100  %")
                                           : QStringLiteral("Índice  %      ((b) / (a))*100"),
               [this] { return indicePercentual(despesa_, base()); });
}

// Used for both the printed (a) and the divisor of the final index. For the executive power a
// revenue of 1,000,000.00 gives a base of 70,000.00, and an expense of 49,000.00 then makes an
// index of 70 percent, not 4.9.
Currency TQr_Rel_LOA_Indice::base() const
{
    return variante_ == Variante::PoderExecutivo ? (receita_ * 7 / 100) : receita_;
}

void TQr_Rel_LOA_Indice::reportStart()
{
    receita_ = {};
    despesa_ = {};
    grupo_ = {};
}

// ---- MDE ----

TQr_Rel_LOA_Educacao_MDE::TQr_Rel_LOA_Educacao_MDE(const QString& anoLOA)
    : FramedReport(HeaderVariant::Subtitle), de2022_(anoLOA > QLatin1String("2021"))
{
    documentName = QStringLiteral("TQr_Rel_LOA_Educacao_MDE");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    // The deductions take 110 to 150, between the description and the amounts, so descriptions
    // here are cut to a narrower column than in the other index statements.
    constexpr double deducoes = 110;
    cabecalhoColunas(*this, QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor R$"));
    columnHeader.text(deducoes, 1, ColIndice::largura, 4, QStringLiteral("Deduções R$"), sans(7, true), Qt::AlignRight);

    // Grouping by TIPO alone gives one revenue and one expense block when the rows come in that
    // order, so the footers can print the report sums from s_ and no group sum has to be kept or
    // cleared.
    Group& g = addGroup(QStringLiteral("TIPO"));
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = 6;
    g.header.expression(
        0, 1, w, 4.5,
        [this] {
            return receita(row()) ? QStringLiteral("RECEITAS CORRENTES")
                                  : QStringLiteral("DESPESAS POR FONTE (Função 12 e Subfunção 361, 365, 366 e 367)");
        },
        sans(8, true));
    g.footer.name = QStringLiteral("GroupFooterBand1");
    g.footer.height = 6;
    g.footer.expression(
        0, 1, deducoes - 1, 4,
        [this] {
            return receita(row()) ? QStringLiteral("TOTAL BRUTO DA RECEITA R$")
                                  : QStringLiteral("TOTAL DA DESPESA (a) R$");
        },
        sans(7, true), Qt::AlignRight);
    g.footer.expression(
        deducoes, 1, ColIndice::largura, 4, [this] { return receita(row()) ? s_.deducoes.format() : QString(); },
        sans(7, true), Qt::AlignRight);
    g.footer.expression(
        ColIndice::valor, 1, ColIndice::largura, 4,
        [this] { return (receita(row()) ? s_.bruta : s_.despesa).format(); }, sans(7, true), Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.expression(
        ColIndice::codigo, 0.3, ColIndice::descricao - 1, 4,
        [this] {
            return receita(row()) ? receitaMDE(textoLinhaLOA(row(), "REFERENCIA1")) : textoLinhaLOA(row(), "FONTE");
        },
        sans(7));
    detail.field(ColIndice::descricao, 0.3, deducoes - ColIndice::descricao - 1, 4, QStringLiteral("DESC0"), {},
                 sans(7));
    detail.expression(
        deducoes, 0.3, ColIndice::largura, 4,
        [this] { return receita(row()) ? row().currency(QStringLiteral("VALOR02")).format() : QString(); }, sans(7),
        Qt::AlignRight);
    detail.field(ColIndice::valor, 0.3, ColIndice::largura, 4, QStringLiteral("VALOR01"), QStringLiteral("#,##0.00"),
                 sans(7), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v1 = row().currency(QStringLiteral("VALOR01"));
        const QString ref = textoLinhaLOA(row(), "REFERENCIA1");
        if (receita(row())) {
            s_.bruta += v1;
            s_.deducoes += row().currency(QStringLiteral("VALOR02"));
            // The FUNDEB receipt proper: 1.7.5.8.01.1.1 to 2021, 1.7.5.1.50 (Transferências do FUNDEB) from 2022.
            if (ref.startsWith(de2022_ ? QLatin1String("17515") : QLatin1String("17580111")))
                s_.fundeb += v1;
            // Revenue that stays out of the base (b), matched by prefix, so that "1321" covers all
            // codes beginning with it. de2022_ picks the list; it comes from comparing the year as
            // text with "2021", which orders four-digit years correctly.
            static const char* const kForaBase2021[] = {"1758", "1321", "1718091"};
            static const char* const kForaBase2022[] = {"17515", "17155", "192251", "1321"};
            bool foraDaBase = false;
            // The two lists differ in length, so both are wrapped in a span to give the
            // conditional one common type.
            for (const char* p :
                 de2022_ ? std::span<const char* const>(kForaBase2022) : std::span<const char* const>(kForaBase2021))
                foraDaBase = foraDaBase || ref.startsWith(QLatin1String(p));
            // The prefixes counted as FUNDEB above are covered by the list of the same period
            // ("17580111" by "1758", "17515" by itself), so no FUNDEB receipt enters both (b) and
            // (c).
            if (!foraDaBase)
                s_.base += v1;
        } else {
            s_.despesa += v1;
            const QString f = textoLinhaLOA(row(), "FONTE");
            // The sources are compared whole and are all different, so a row is added to (d) at
            // most once; it remains in the total expense (a) as well, and e() takes it out again.
            for (const char* c : {"114", "115", "541", "542", "543"})
                if (f == QLatin1String(c))
                    s_.complemento += v1;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 29;
    summary.line(0, 0.5, w, 0.5);
    linhaValor(summary, 1.5, QStringLiteral("Receita Resultantes de Impostos para fins de cálculo (b) R$"),
               [this] { return s_.base.format(); });
    // Suppose a base (b) of 1,000.00, FUNDEB receipts of 300.00 and deductions of 100.00: (c) is
    // 200.00. With expenses (a) of 500.00 and (d) of 50.00, (e) is 250.00 and the index 25
    // percent. When the deductions exceed the receipts (c) is negative, and subtracting it raises
    // (e).
    linhaValor(summary, 6, QStringLiteral("Resultado Líquido das Transf. do FUNDEB (c) R$ "),
               [this] { return s_.c().format(); });
    linhaValor(summary, 10.5, QStringLiteral("Despesas Custeadas com a Complementação do FUNDEB (d) R$"),
               [this] { return s_.complemento.format(); });
    linhaValor(summary, 15, QStringLiteral("Total das Despesas para fins de limite (e = a - c - d) R$"),
               [this] { return s_.e().format(); });
    linhaValor(summary, 19.5, QStringLiteral("Índice (f) = (e) / (b) * 100  %"),
               [this] { return indicePercentual(s_.e(), s_.base); });
    summary.text(0, 24.5, w, 4,
                 QStringLiteral("Obs.: O valor de (b) corresponde ao TOTAL BRUTO DAS RECEITAS subtraido as receitas: "
                                "1.3.2.1., 1. 7.5.8. e 1.7.1.8.09.1.0"),
                 sans(6.5));
}

void TQr_Rel_LOA_Educacao_MDE::reportStart()
{
    s_ = {};
}

// ---- revenue and expense by source ----

TQr_Rel_LOA_Receita_Despesa_Fonte::TQr_Rel_LOA_Receita_Despesa_Fonte() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_Receita_Despesa_Fonte");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    // Each amount column is 30 wide and starts where the one before it ends, so a change to one
    // start must be carried to the next.
    constexpr double fonte = 0, desc = 12, rec = 100, desp = 130, saldo = 160, larg = 30;
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(fonte + 1, 1, desc - 2, 4, QStringLiteral("Fonte"), cab);
    columnHeader.text(desc, 1, rec - desc, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(rec, 1, larg, 4, QStringLiteral("Receitas R$"), cab, Qt::AlignRight);
    columnHeader.text(desp, 1, larg, 4, QStringLiteral("Despesas R$"), cab, Qt::AlignRight);
    columnHeader.text(saldo, 1, larg, 4, QStringLiteral("Saldo R$"), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.field(fonte, 0.3, desc - 1, 4, QStringLiteral("FONTE"), {}, sans(7));
    detail.field(desc, 0.3, rec - desc - 1, 4, QStringLiteral("DESC0"), {}, sans(7));
    detail.field(rec, 0.3, larg, 4, QStringLiteral("VALOR01"), QStringLiteral("#,##0.00"), sans(7), Qt::AlignRight);
    detail.field(desp, 0.3, larg, 4, QStringLiteral("VALOR02"), QStringLiteral("#,##0.00"), sans(7), Qt::AlignRight);
    // The balance is worked out from the row and not read from a column; receipts of 100.00
    // against expenses of 130.00 print as a negative 30.00.
    detail.expression(
        saldo, 0.3, larg, 4,
        [this] {
            return (row().currency(QStringLiteral("VALOR01")) - row().currency(QStringLiteral("VALOR02"))).format();
        },
        sans(7), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        receita_ += row().currency(QStringLiteral("VALOR01"));
        despesa_ += row().currency(QStringLiteral("VALOR02"));
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(desc, 1.5, rec - desc - 1, 4, QStringLiteral("Total  R$"), sans(7, true), Qt::AlignRight);
    summary.expression(
        rec, 1.5, larg, 4, [this] { return receita_.format(); }, sans(7, true), Qt::AlignRight);
    summary.expression(
        desp, 1.5, larg, 4, [this] { return despesa_.format(); }, sans(7, true), Qt::AlignRight);
    // The difference of the two sums equals the sum of the balances on the lines, so no third
    // total is kept.
    summary.expression(
        saldo, 1.5, larg, 4, [this] { return (receita_ - despesa_).format(); }, sans(7, true), Qt::AlignRight);
}

void TQr_Rel_LOA_Receita_Despesa_Fonte::reportStart()
{
    // No footer clears these sums, so without this a second run would add to the totals of the
    // first.
    receita_ = {};
    despesa_ = {};
}

} // namespace tavrin
