/*
 * Compares forecast and collected revenue, by code and fonte, in eight columns: forecast,
 * collected, excess and shortfall, each split into revenue and deduction. Seven nested group
 * headings and the detail share montarLinha, whose beforePrint fills a small record that the cell
 * callbacks then read. Amounts are looked up in the maps of dados_, not taken from the rows, so
 * setDados must come before printing. The detail lines alone build total_, cleared in reportStart,
 * and the summary turns it into gross and net totals.
 */
#include "accounting/layouts/anexos/TQrRel_ReceitaPrevistaArrecadada.h"

#include "accounting/layouts/anexos/TQrRel_AnexoI_RO.h"
#include "planning/RelatoriosPlanejamento.h"

namespace tavrin {

using namespace report;

namespace {

QString valor(Currency c)
{
    return c.format(u"#,##0.00");
}

// Whether the heading of level n (0..5, prefixes 1 to 8) prints above `codigo`.
bool nivelImprime(int nivel, const QString& codigo)
{
    return TQrRel_AnexoI_RO::nivelImprime(nivel, codigo);
}

} // namespace

// Cells 4 and 5 are the excess, 6 and 7 the shortfall; for revenue and for deduction, the side
// that does not apply stays blank. Revenue forecast at 1000 and collected at 800 puts 200 in cell
// 6; deductions of 100 and 80 put -20 in cell 7. On a tie, revenue shows its zero in cell 4 but
// deduction in cell 7.
std::array<QString, 8> TQrRel_ReceitaPrevistaArrecadada::celulas(const PrevistaArrecadada& v)
{
    std::array<QString, 8> c;
    c[0] = valor(v.previstaReceita);
    c[1] = valor(-v.previstaDeducao);
    c[2] = valor(v.arrecadadaReceita);
    c[3] = valor(-v.arrecadadaDeducao);
    if (v.arrecadadaReceita < v.previstaReceita)
        c[6] = valor(v.previstaReceita - v.arrecadadaReceita);
    else
        c[4] = valor(v.arrecadadaReceita - v.previstaReceita);
    if (v.arrecadadaDeducao <= v.previstaDeducao)
        c[7] = valor(-(v.previstaDeducao - v.arrecadadaDeducao));
    else
        c[5] = valor(-(v.arrecadadaDeducao - v.previstaDeducao));
    return c;
}

// Differs from celulas in one case: when deductions match the forecast, the zero moves from cell 7
// to cell 5, the side where revenue shows its own zero.
std::array<QString, 8> TQrRel_ReceitaPrevistaArrecadada::celulasTotal(const PrevistaArrecadada& v)
{
    std::array<QString, 8> c = celulas(v);
    if (v.arrecadadaDeducao == v.previstaDeducao) {
        c[5] = valor(Currency());
        c[7].clear();
    }
    return c;
}

TQrRel_ReceitaPrevistaArrecadada::TQrRel_ReceitaPrevistaArrecadada()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrRel_ReceitaPrevistaArrecadada");
    if (frame.segundaLinha)
        frame.segundaLinha->named(QStringLiteral("tipoRel"));
    montarCabecalhoColunas();
    for (int nivel = 0; nivel < 7; ++nivel) {
        // The seventh group breaks on ten characters, beyond the six levels taken from
        // kNiveisReceita, and stands above the detail lines that split a code by fonte.
        const int tamanho = nivel < 6 ? kNiveisReceita[size_t(nivel)] : 10;
        Group& g = addGroup([tamanho](const Row& r) { return r[QStringLiteral("CODIGO")].asString().left(tamanho); });
        g.header.name = QStringLiteral("QRGroup%1").arg(nivel + 1);
        g.footer.enabled = false;
        montarLinha(g.header, nivel, false);
    }
    detail.name = QStringLiteral("QRBand1");
    montarLinha(detail, 7, true);
    montarResumo();
}

void TQrRel_ReceitaPrevistaArrecadada::setDados(ReceitaPrevistaArrecadada dados)
{
    dados_ = std::move(dados);
    setRows(dados_.linhas);
}

void TQrRel_ReceitaPrevistaArrecadada::reportStart()
{
    total_ = {};
}

void TQrRel_ReceitaPrevistaArrecadada::montarCabecalhoColunas()
{
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 14;
    const Font f = sans(6.5, true);
    columnHeader.frame(0, 0, Col::fim, 14);
    columnHeader.text(1, 0.5, Col::valores - 2, 4, QStringLiteral("Receitas Orçamentária"), f, Qt::AlignHCenter);
    columnHeader.text(Col::codigo + 1, 9.5, 23, 4, QStringLiteral("Código"), f);
    columnHeader.text(Col::fonte, 9.5, 8, 4, QStringLiteral("Ft."), f);
    columnHeader.text(Col::descricao, 9.5, 60, 4, QStringLiteral("Descrição"), f);
    columnHeader.text(Col::valores, 0.5, 8 * Col::largura, 4, QStringLiteral("Valor R$"), f, Qt::AlignHCenter);
    const char* pares[4] = {"Prevista", "Arrecadada até mês", "para mais", "para menos"};
    const char* colunas[8] = {"Receita (a)",  "Dedução (b)",  "Receita (c)",  "Dedução (d)",
                              "Receita(a-c)", "Dedução(b-d)", "Receita(a-c)", "Dedução(b-d)"};
    for (int i = 0; i < 4; ++i)
        columnHeader.text(Col::valores + 2 * i * Col::largura, 5, 2 * Col::largura, 4, QString::fromUtf8(pares[i]), f,
                          Qt::AlignHCenter);
    for (int i = 0; i < 8; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 9.5, Col::largura, 4, QString::fromUtf8(colunas[i]), f,
                          Qt::AlignRight);
}

// A group line (nivel 0..6) or the detail line (7): the code, the fonte of
// the detail, the description and the eight cells, computed when the band
// comes up.
void TQrRel_ReceitaPrevistaArrecadada::montarLinha(Band& b, int nivel, bool detalhe)
{
    struct Linha {
        QString codigo, fonte, descricao;
        std::array<QString, 8> celulas;
    };
    // One record per band, kept alive by the callbacks that share it. The cells hold no data of
    // their own, so beforePrint must refill the record before they are read.
    auto l = std::make_shared<Linha>();
    const Font f = sans(6.5, !detalhe);
    b.expression(
        Col::codigo, 0.2, Col::fonte - 1, 3.6, [l, detalhe] { return detalhe ? l->codigo : mascaraReceita(l->codigo); },
        f);
    if (detalhe)
        b.expression(
            Col::fonte, 0.2, Col::descricao - Col::fonte - 1, 3.6, [l] { return l->fonte; }, f);
    b.expression(
         Col::descricao, 0.2, Col::valores - Col::descricao - 1, 3.6, [l] { return l->descricao; }, f)
        .wrapped();
    for (int i = 0; i < 8; ++i)
        b.expression(
            Col::valores + i * Col::largura, 0.2, Col::largura, 3.6, [l, i] { return l->celulas[size_t(i)]; }, f,
            Qt::AlignRight);
    b.height = 4;
    b.beforePrint = [this, l, nivel, detalhe](Band& band) {
        const QString codigo = row()[QStringLiteral("CODIGO")].asString().trimmed();
        // nivelImprime handles levels 0 to 5, so the ten-character group must not reach it. That
        // group and the first two levels print whenever they break.
        if (nivel >= 2 && nivel <= 5 && !nivelImprime(nivel, codigo)) {
            band.height = 0;
            return;
        }
        // Set again for the row at hand, since an earlier hidden heading may have left the height
        // at 0.
        band.height = 4;
        const int tamanho = nivel < 6 ? kNiveisReceita[size_t(nivel)] : 10;
        // In the ten-character group and the detail, an empty code becomes 0 for display and for
        // the description lookup, while the amount lookups below still use the empty code.
        l->codigo = nivel < 6 ? codigoNivelReceita(codigo, tamanho) : (codigo.isEmpty() ? QStringLiteral("0") : codigo);
        const auto d = dados_.descricoes.find(l->codigo);
        l->descricao = d == dados_.descricoes.end() ? kDescReceitaNaoCadastrada : d->second.trimmed();
        PrevistaArrecadada v;
        if (detalhe) {
            l->fonte = row()[QStringLiteral("FONTE")].asString().trimmed();
            // A pair missing from the map prints and adds default amounts. Two rows with the same
            // code and fonte would print and add the same amount twice, so the rows must not
            // repeat a pair.
            const auto x = dados_.detalhe.find({codigo, l->fonte});
            if (x != dados_.detalhe.end())
                v = x->second;
            // Done for the detail alone: adding the headings as well would count the same revenue
            // again at their levels.
            total_ += v;
        } else {
            const auto x = dados_.niveis.find(codigo.left(tamanho));
            if (x != dados_.niveis.end())
                v = x->second;
        }
        l->celulas = celulas(v);
    };
}

void TQrRel_ReceitaPrevistaArrecadada::montarResumo()
{
    summary.name = QStringLiteral("SummaryBand1");
    const Font f = sans(6.5, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::valores - 1, 4, QStringLiteral("Total da Receita Orçamentária Bruta R$"), f,
                 Qt::AlignRight);
    for (int i = 0; i < 8; ++i)
        summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4,
            [this, i] { return celulasTotal(total_)[size_t(i)]; }, f, Qt::AlignRight);
    summary.text(0, 6.5, Col::valores - 1, 4, QStringLiteral("Total da Receita Orçamentária Líquida R$"), f,
                 Qt::AlignRight);
    // Net amounts centred under the pairs: forecast, collected, para mais, para menos.
    const auto liquido = [this](int par) {
        // Deductions come off before the comparison: a forecast of 1000 less 100 is 900 and a
        // collection of 950 less 20 is 930, so 30 stands under para mais and para menos is blank.
        // A tie falls to the default case and prints zero under para menos.
        const Currency prevista = total_.previstaReceita - total_.previstaDeducao;
        const Currency arrecadada = total_.arrecadadaReceita - total_.arrecadadaDeducao;
        switch (par) {
        case 0:
            return valor(prevista);
        case 1:
            return valor(arrecadada);
        case 2:
            return arrecadada > prevista ? valor(arrecadada - prevista) : QString();
        default:
            return arrecadada > prevista ? QString() : valor(prevista - arrecadada);
        }
    };
    for (int par = 0; par < 4; ++par)
        summary.expression(
            Col::valores + 2 * par * Col::largura, 6.5, 2 * Col::largura, 4, [liquido, par] { return liquido(par); }, f,
            Qt::AlignHCenter);
    frame.addSignatureBlock(summary, 14);
}

} // namespace tavrin
