/*
 * Prints revenue and expense side by side, one row feeding both halves of a line. While the detail
 * lines print, their amounts are collected twice: per TIPO for the closing lines of the current
 * and capital groups, and per category for the summary. The footer and summary therefore depend on
 * the detail callback having run for the rows before them, and reportStart clears both sets first.
 */
#include "planning/relatorios/TQr_Rel_LOA_AnexoI.h"

namespace tavrin {

using namespace report;

namespace {

// Left edges and widths of the columns, shared by the header, detail, footer and summary so that
// amounts line up. The second revenue column ends at 138, just before the dividing line at 140,
// and the last expense column ends at 277.
struct ColAnexoI {
    static constexpr double receita = 0, receita1 = 88, receita2 = 113, despesa = 141, despesa1 = 224, despesa2 = 250,
                            largura = 25, largura2 = 27;
};

// Tests the second character of the key: "11" is an origin and its caption is indented, "10" is a
// category and is not.
bool origem(const QString& codigo)
{
    // An empty key counts as an origin line (the captions of a line without expense get no indent either way).
    return codigo.mid(1, 1) != QLatin1String("0");
}

} // namespace

// Closes one half so that both totals come out equal to the larger side. With revenue 100 and
// expense 120 the deficit is 20 and both totals are 120; with 120 and 100 the surplus is 20 and
// both are again 120. When the sides are equal, the captions stay empty and the optional amounts
// stay unset.
FechamentoCategoriaLOA fechamentoCategoriaLOA(bool corrente, Currency receita, Currency despesa)
{
    FechamentoCategoriaLOA f;
    f.totalReceita = receita;
    f.totalDespesa = despesa;
    if (despesa > receita) {
        f.deficit = corrente ? QStringLiteral("DÉFICIT DO ORÇAMENTO CORRENTE")
                             : QStringLiteral("DÉFICIT DO ORÇAMENTO DE CAPITAL");
        f.valorDeficit = despesa - receita;
        // The revenue total becomes the expense, which is the revenue plus the deficit.
        f.totalReceita = despesa;
    } else if (receita > despesa) {
        f.superavit = corrente ? QStringLiteral("SUPERÁVIT DO ORÇAMENTO CORRENTE")
                               : QStringLiteral("SUPERÁVIT DO ORÇAMENTO DE CAPITAL");
        f.valorSuperavit = receita - despesa;
        f.totalDespesa = receita;
    }
    return f;
}

TQr_Rel_LOA_AnexoI::TQr_Rel_LOA_AnexoI(db::Database& banco, bool assinaturas)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_AnexoI"), assinaturas, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    const Font cab = sans(8, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 11;
    columnHeader.frame(0, 0, w, 11);
    columnHeader.text(ColAnexoI::receita, 1, ColAnexoI::despesa, 4, QStringLiteral("R   E   C   E    I   T   A  "), cab,
                      Qt::AlignHCenter);
    columnHeader.text(ColAnexoI::despesa, 1, w - ColAnexoI::despesa, 4, QStringLiteral("D   E   S   P   E   S   A"),
                      cab, Qt::AlignHCenter);
    columnHeader.text(ColAnexoI::receita + 1, 6, 60, 4, QStringLiteral("Titulos"), cab);
    columnHeader.text(ColAnexoI::receita1, 6, ColAnexoI::largura, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
    columnHeader.text(ColAnexoI::receita2, 6, ColAnexoI::largura, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
    columnHeader.text(ColAnexoI::despesa + 1, 6, 60, 4, QStringLiteral("Titulos"), cab);
    columnHeader.text(ColAnexoI::despesa1, 6, ColAnexoI::largura, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
    columnHeader.text(ColAnexoI::despesa2, 6, ColAnexoI::largura2, 4, QStringLiteral("R$"), cab, Qt::AlignRight);
    columnHeader.line(ColAnexoI::despesa - 1, 5, ColAnexoI::despesa - 1, 11);

    // These calls only build the bands; the amounts are worked out in callbacks while printing.
    montarDetalhe();
    montarRodapeGrupo();
    montarResumo();
}

void TQr_Rel_LOA_AnexoI::montarDetalhe()
{
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    const Font f = sans(7);
    // The callback below keeps these pointers and rewrites the same six elements for every row, so
    // it relies on the band keeping its elements at fixed addresses.
    Element* receita = &detail.text(ColAnexoI::receita, 0.2, ColAnexoI::receita1 - 1, 4, {}, f);
    Element* rec1 = &detail.text(ColAnexoI::receita1, 0.2, ColAnexoI::largura, 4, {}, f, Qt::AlignRight);
    Element* rec2 = &detail.text(ColAnexoI::receita2, 0.2, ColAnexoI::largura, 4, {}, f, Qt::AlignRight);
    Element* despesa = &detail.text(ColAnexoI::despesa, 0.2, ColAnexoI::despesa1 - ColAnexoI::despesa - 1, 4, {}, f);
    Element* des1 = &detail.text(ColAnexoI::despesa1, 0.2, ColAnexoI::largura, 4, {}, f, Qt::AlignRight);
    Element* des2 = &detail.text(ColAnexoI::despesa2, 0.2, ColAnexoI::largura2, 4, {}, f, Qt::AlignRight);
    const std::array<Element*, 6> todos{receita, rec1, rec2, despesa, des1, des2};
    detail.beforePrint = [this, todos, receita, rec1, rec2, despesa, des1, des2](Band&) {
        const Row& r = row();
        // The elements still hold the previous row's content, and zero amounts are not written
        // below, so without this reset old figures and bold type would carry over.
        for (Element* e : {rec1, rec2, des1, des2})
            e->text.clear();
        for (Element* e : todos)
            e->font.bold = false;
        const QString ref1 = r.text(QStringLiteral("REFERENCIA1")).trimmed();
        const QString ref2 = r.text(QStringLiteral("REFERENCIA2")).trimmed();
        receita->text = (origem(ref1) ? QStringLiteral("    ") : QString()) + r.text(QStringLiteral("DESC0")).trimmed();
        despesa->text = (origem(ref2) ? QStringLiteral("    ") : QString()) + r.text(QStringLiteral("DESC1")).trimmed();
        const Currency v1 = r.currency(QStringLiteral("VALOR01")), v2 = r.currency(QStringLiteral("VALOR02")),
                       v3 = r.currency(QStringLiteral("VALOR03")), v4 = r.currency(QStringLiteral("VALOR04")),
                       v5 = r.currency(QStringLiteral("VALOR05"));
        const auto mostrar = [](Element* e, Currency v) {
            if (!v.isZero())
                e->text = v.format(kMoedaTotalLOA);
        };
        mostrar(rec1, v1);
        mostrar(rec2, v2);
        mostrar(des1, v3);
        mostrar(des2, v4);
        // An amount in either category column makes the whole line bold, including the other
        // side's caption and figures.
        if (!v2.isZero() || !v4.isZero())
            for (Element* e : todos)
                e->font.bold = true;
        // Only the category columns VALOR02 and VALOR04 are accumulated; VALOR01 and VALOR03 are
        // printed but not added. Any TIPO other than "0001" counts as capital.
        if (r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("0001")) {
            receitaCorrente_ += v2;
            despesaCorrente_ += v4;
        } else {
            receitaCapital_ += v2;
            despesaCapital_ += v4;
        }
        // Picks the summary slot from the first two characters of each key. These are assignments,
        // not sums: if two rows share a prefix, the later one replaces the earlier. A key such as
        // "11" matches nothing and leaves the slots alone.
        const QString c1 = ref1.left(2), c2 = ref2.left(2);
        if (c1 == QLatin1String("10"))
            receitas_[0] = v2;
        else if (c1 == QLatin1String("70"))
            receitas_[1] = v2;
        else if (c1 == QLatin1String("90")) {
            receitas_[2] = v2;
            // The deduction line shows its amount once, in the category column.
            rec1->text.clear();
        } else if (c1 == QLatin1String("20"))
            receitas_[3] = v2;
        if (c2 == QLatin1String("30"))
            despesas_[0] = v4;
        else if (c2 == QLatin1String("40"))
            despesas_[1] = v4;
        // The reserves are chosen by SIT, independently of the keys above. Their VALOR05 is not
        // printed on the line and is not added to the halves; it appears only in the summary.
        const QString sit = r.text(QStringLiteral("SIT")).trimmed();
        if (sit == QLatin1String("001"))
            despesas_[2] = v5;
        else if (sit == QLatin1String("002"))
            despesas_[3] = v5;
    };
}

void TQr_Rel_LOA_AnexoI::montarRodapeGrupo()
{
    Group& g = addGroup(QStringLiteral("TIPO"));
    g.header.name = QStringLiteral("QRGroup1");
    Band& b = g.footer;
    b.name = QStringLiteral("QRBand2");
    b.height = 15;
    const Font f = sans(7, true);
    const double w = page.contentWidth();
    b.line(0, 0.5, w, 0.5);
    // Three lines of four elements, indexed line * 4 + column, where the columns are revenue
    // caption, revenue amount, expense caption and expense amount. The surplus, on the second line
    // at the right, is thus e[6] and e[7].
    std::array<Element*, 12> e{};
    for (int linha = 0; linha < 3; ++linha) {
        const double y = 1 + linha * 4.5;
        e[size_t(linha * 4)] = &b.text(ColAnexoI::receita, y, ColAnexoI::receita2 - 1, 4, {}, f);
        e[size_t(linha * 4 + 1)] = &b.text(ColAnexoI::receita2, y, ColAnexoI::largura, 4, {}, f, Qt::AlignRight);
        e[size_t(linha * 4 + 2)] =
            &b.text(ColAnexoI::despesa, y, ColAnexoI::despesa2 - ColAnexoI::despesa - 1, 4, {}, f);
        e[size_t(linha * 4 + 3)] = &b.text(ColAnexoI::despesa2, y, ColAnexoI::largura2, 4, {}, f, Qt::AlignRight);
    }
    b.beforePrint = [this, e](Band&) {
        // The same elements serve both group footers, and the deficit and surplus amounts are
        // written only when present, so the first footer's figure must not remain in the second.
        for (Element* x : e)
            x->text.clear();
        // Relies on row() still giving a row of the group being closed; its TIPO selects the
        // accumulators, which is why each half has its own pair and none is cleared between
        // groups.
        const bool corrente = row().text(QStringLiteral("TIPO")).trimmed() == QLatin1String("0001");
        const Currency r = corrente ? receitaCorrente_ : receitaCapital_;
        const Currency d = corrente ? despesaCorrente_ : despesaCapital_;
        const FechamentoCategoriaLOA f = fechamentoCategoriaLOA(corrente, r, d);
        e[0]->text =
            corrente ? QStringLiteral("TOTAL DA RECEITA CORRENTE") : QStringLiteral("TOTAL DA RECEITA CAPITAL");
        e[1]->text = r.format(kMoedaAnexoLOA);
        e[2]->text =
            corrente ? QStringLiteral("TOTAL DA DESPESA CORRENTE") : QStringLiteral("TOTAL DA DESPESA CAPITAL");
        e[3]->text = d.format(kMoedaAnexoLOA);
        e[4]->text = f.deficit;
        if (f.valorDeficit)
            e[5]->text = f.valorDeficit->format(kMoedaAnexoLOA);
        e[6]->text = f.superavit;
        if (f.valorSuperavit)
            e[7]->text = f.valorSuperavit->format(kMoedaAnexoLOA);
        e[8]->text = QStringLiteral("TOTAL");
        e[9]->text = f.totalReceita.format(kMoedaAnexoLOA);
        e[10]->text = QStringLiteral("TOTAL");
        e[11]->text = f.totalDespesa.format(kMoedaAnexoLOA);
    };
}

// Lays out seven lines with a caption and an amount on each side. The caption arrays and
// valorResumo share the line index, so a line added or moved in one must be changed in the other
// too.
void TQr_Rel_LOA_AnexoI::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    const Font f = sans(7, true);
    const double w = page.contentWidth();
    s.line(0, 1, w, 1);
    const char* const esquerda[] = {"RECEITAS CORRENTES",
                                    "RECEITAS INTRA ORÇAMENTÁRIAS",
                                    "RECEITAS DE DEDUÇÃO",
                                    "RECEITAS DE CAPITAL",
                                    "TOTAL",
                                    "DÉFICIT",
                                    "TOTAL GERAL"};
    const char* const direita[] = {"DESPESAS CORRENTES",
                                   "DESPESAS DE CAPITAL",
                                   "RESERVA DE PREVIDÊNCIA DO RPPS",
                                   "RESERVA DE CONTINGECIA",
                                   "TOTAL",
                                   "SUPERÁFIT",
                                   "TOTAL GERAL"};
    for (int i = 0; i < 7; ++i) {
        const double y = 3 + i * 4.5;
        s.text(ColAnexoI::receita, y, ColAnexoI::receita2 - 1, 4, QString::fromUtf8(esquerda[i]), f);
        s.text(ColAnexoI::despesa, y, ColAnexoI::despesa2 - ColAnexoI::despesa - 1, 4, QString::fromUtf8(direita[i]),
               f);
        // Evaluated at print time, when the detail rows have filled the category arrays; i is
        // copied because the loop has ended by then.
        s.expression(
            ColAnexoI::receita2, y, ColAnexoI::largura, 4, [this, i] { return valorResumo(i, true); }, f,
            Qt::AlignRight);
        s.expression(
            ColAnexoI::despesa2, y, ColAnexoI::largura2, 4, [this, i] { return valorResumo(i, false); }, f,
            Qt::AlignRight);
    }
    // Seven lines of 4.5 with margins of 3 and 1 give 35.5, so the signatures are placed from 39.5
    // down.
    s.height = 3 + 7 * 4.5 + 1;
    assinaturasEm(s, s.height + 4);
}

QString TQr_Rel_LOA_AnexoI::valorResumo(int linha, bool receita) const
{
    // Amounts are added with their sign, so the deduction in slot 2 lowers the revenue only when
    // it is stored as a negative value.
    const auto soma = [](const std::array<Currency, 4>& a) { return a[0] + a[1] + a[2] + a[3]; };
    const Currency rt = soma(receitas_), dt = soma(despesas_);
    const std::array<Currency, 4>& lado = receita ? receitas_ : despesas_;
    if (linha < 4)
        return lado[size_t(linha)].format(kMoedaAnexoLOA);
    if (linha == 4)
        return (receita ? rt : dt).format(kMoedaAnexoLOA);
    // The deficit balances the revenue side, the surplus the expense side.
    const bool temSaldo = receita ? rt <= dt : rt > dt;
    const Currency saldo = temSaldo ? (receita ? dt - rt : rt - dt) : Currency();
    if (linha == 5)
        return temSaldo ? saldo.format(kMoedaTotalLOA) : QStringLiteral("0,00");
    return ((receita ? rt : dt) + saldo).format(kMoedaAnexoLOA);
}

// Clears everything the detail callback gathers, so that printing the same object again does not
// add to the earlier figures.
void TQr_Rel_LOA_AnexoI::reportStart()
{
    receitaCorrente_ = despesaCorrente_ = receitaCapital_ = despesaCapital_ = {};
    receitas_ = {};
    despesas_ = {};
}

} // namespace tavrin
