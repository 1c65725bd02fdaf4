/*
 * Builds the restos a pagar statement from a column heading, a detail band printed for each row
 * and a summary with the note and signatures. The constructor places the elements once, and two
 * things wait for the run: aoIniciar reads the previous year and picks the wording of the
 * processed group, and beforePrint restyles the detail band for the total row. Heading and detail
 * both take their x positions from ColRestos, which keeps the amounts under their captions.
 */
#include "fiscal/anexos/TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao.h"

#include "fiscal/anexos/MolduraAnexo.h"

namespace tavrin {

using namespace report;

namespace {

// The grey of a total line.
const QColor kLuz3D(0xE3, 0xE3, 0xE3);

// Column k starts at 61 + 18k: a at 61, f at 151, L at 259, and x(12) = 277 is the right edge of
// the last one.
struct ColRestos {
    static constexpr double larguraDescricao = 61, largura = 18;
    static double x(int coluna) { return larguraDescricao + coluna * largura; }
};

// The printed columns a..L and the row column each prints: paid (c) before
// cancelled (d), as the statement orders them.
const int kValorDaColuna[12] = {1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12};

// Pads the number to two digits: 4 gives VALOR04 and 12 gives VALOR12.
QString colunaValorRestos(int n)
{
    return QStringLiteral("VALOR%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// The edition is not used here: the wording that varies depends on the exercise, which aoIniciar
// checks.
TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao::TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao(
    db::Database& banco, EdicaoRREO)
    : LayoutFiscal(banco, kTituloRestosPoderOrgaoAnexoVII,
                   molduraRREO(QStringLiteral("RREO - ANEXO VII ( LRF, Art. 53, Inciso V)"), QStringLiteral("AVII"), {},
                               NotaEncontrada::Substitui),
                   PageSetup::a4Landscape()),
      banco_(banco)
{
    documentName = QStringLiteral("TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao");
    const double w = page.contentWidth();
    const Font cab = sans(5.5, true);

    Band& h = columnHeader;
    h.name = QStringLiteral("QRBand3");
    h.text(w - 30, 0, 30, 3.5, QStringLiteral("R$ 1,00"), sans(7, true), Qt::AlignRight);
    const double y0 = 4, alto = 24;
    h.frame(0, y0, w, alto);
    h.text(1, y0 + 10, ColRestos::larguraDescricao - 2, 4, QStringLiteral("PODER / ÓRGÃO"), sans(6, true),
           Qt::AlignHCenter);
    // Full-height rules stand left of a, f and L, where a group begins; the others start 5 lower
    // so they do not cut through the group headings.
    for (int k = 0; k < 12; ++k)
        h.line(ColRestos::x(k), y0 + (k == 0 || k == 5 || k == 11 ? 0 : 5), ColRestos::x(k), y0 + alto);
    // Stops at x(11), because the total column has no group heading above it.
    h.line(ColRestos::x(0), y0 + 5, ColRestos::x(11), y0 + 5);
    // Processed group (a..e).
    grupoDuasLinhas_[0] =
        &h.text(ColRestos::x(0), y0 + 0.3, 5 * ColRestos::largura, 2.4,
                QStringLiteral("RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS"), cab, Qt::AlignHCenter);
    grupoDuasLinhas_[1] = &h.text(ColRestos::x(0), y0 + 2.6, 5 * ColRestos::largura, 2.4,
                                  QStringLiteral("LIQUIDADOS EM EXERCICIOS ANTERIORES"), cab, Qt::AlignHCenter);
    // Lies over the same area as the two-line form, so just one of them may be visible at a time.
    grupoUmaLinha_ = &h.text(ColRestos::x(0), y0 + 1.3, 5 * ColRestos::largura, 3,
                             QStringLiteral("RESTOA A PAGAR PROCESSADO"), cab, Qt::AlignHCenter);
    h.text(ColRestos::x(5), y0 + 1.3, 6 * ColRestos::largura, 3, QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS"), cab,
           Qt::AlignHCenter);
    // "Inscritos" over a-b and f-g.
    for (int k : {0, 5}) {
        h.text(ColRestos::x(k), y0 + 5.3, 2 * ColRestos::largura, 3, QStringLiteral("Inscritos"), cab,
               Qt::AlignHCenter);
        h.line(ColRestos::x(k), y0 + 8.5, ColRestos::x(k + 2), y0 + 8.5);
    }
    auto coluna = [&](int k, double topo, const QStringList& linhas) {
        for (int i = 0; i < linhas.size(); ++i)
            h.text(ColRestos::x(k), topo + 3 * i, ColRestos::largura, 3, linhas[i], cab, Qt::AlignHCenter);
    };
    // The year is an expression because anoAnterior_ is still empty at this point and is filled
    // when the report starts; "2020" there prints as 31/Dez/2020.
    auto em31 = [&](int k, const QString& letra) {
        h.text(ColRestos::x(k), y0 + 9.5, ColRestos::largura, 3, QStringLiteral("Em"), cab, Qt::AlignHCenter);
        h.expression(
            ColRestos::x(k), y0 + 12.5, ColRestos::largura, 3,
            [this] { return QStringLiteral("31/Dez/") + anoAnterior_; }, cab, Qt::AlignHCenter);
        h.text(ColRestos::x(k), y0 + 15.5, ColRestos::largura, 3, letra, cab, Qt::AlignHCenter);
    };
    const double baixo = y0 + 11;
    coluna(0, y0 + 9.5, {QStringLiteral("Em Exercícios"), QStringLiteral("Anteriores"), QStringLiteral("(a)")});
    em31(1, QStringLiteral("(b)"));
    coluna(2, baixo, {QStringLiteral("Pagos"), QStringLiteral("(c)")});
    coluna(3, baixo, {QStringLiteral("Cancelados"), QStringLiteral("(d)")});
    coluna(4, baixo, {QStringLiteral("Saldo"), QStringLiteral("e=(a+b)-(c+d)")});
    coluna(5, y0 + 9.5, {QStringLiteral("Em Exercícios"), QStringLiteral("Anteriores"), QStringLiteral("(f)")});
    em31(6, QStringLiteral("(g)"));
    coluna(7, baixo, {QStringLiteral("Liquidados"), QStringLiteral("(h)")});
    coluna(8, baixo, {QStringLiteral("Pagos"), QStringLiteral("(i)")});
    coluna(9, baixo, {QStringLiteral("Cancelados"), QStringLiteral("(j)")});
    coluna(10, baixo, {QStringLiteral("Saldo"), QStringLiteral("k=(f+g)-(i+j)")});
    coluna(11, y0 + 9.5, {QStringLiteral("Saldo"), QStringLiteral("Total"), QStringLiteral("L=(e+k)")});
    h.height = y0 + alto;

    Band& d = detail;
    d.name = QStringLiteral("QRBand1");
    d.height = 4;
    // beforePrint keeps this address and those in textos, so the band must not move its elements
    // when more are added.
    Element* regua = &d.line(0, 0, w, 0);
    std::vector<Element*> textos{
        &d.field(1, 0.3, ColRestos::larguraDescricao - 2, 3.5, QStringLiteral("DESC1"), {}, sans(6))};
    // Each cell is 0.8 narrower than its column, which keeps the right-aligned amounts off the
    // next column.
    for (int k = 0; k < 12; ++k)
        textos.push_back(&d.field(ColRestos::x(k), 0.3, ColRestos::largura - 0.8, 3.5,
                                  colunaValorRestos(kValorDaColuna[k]), report::kMascaraMoeda, sans(5.5),
                                  Qt::AlignRight));
    // The same elements serve one row after another, so each property is set for both cases;
    // setting it for the total alone would leave bold and grey on the rows printed after it.
    d.beforePrint = [this, regua, textos](Band& band) {
        const bool total = row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"01.07";
        regua->visible = total;
        band.background = total ? kLuz3D : QColor(Qt::white);
        for (Element* e : textos)
            e->font.bold = total;
    };

    Band& s = summary;
    s.name = QStringLiteral("QRBand4");
    double y = moldura.colocarLinhaSistema(s, 2);
    s.height = moldura.colocarNota(s, y + 1);
    // The note grows downward: the signatures follow it in the child band.
    frame.addSignatureBlock(s.child(), 2);
    onStart([this] { aoIniciar(); });
}

void TQr_REO_AnexoVII_Demonstrativo_Restos_Poder_Orgao::aoIniciar()
{
    anoAnterior_ = lerParametrosRREO(banco_).texto(QStringLiteral("ANO_ANTERIOR"));
    // Compared as text, which orders four-digit years correctly: "2020" passes and "2019" does
    // not. An empty exercise gives the two-line form.
    const bool umaLinha = moldura.exercicio() > u"2019";
    grupoUmaLinha_->visible = umaLinha;
    for (Element* e : grupoDuasLinhas_)
        e->visible = !umaLinha;
}

} // namespace tavrin
