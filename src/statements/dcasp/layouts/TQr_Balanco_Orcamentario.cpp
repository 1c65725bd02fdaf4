/*
 * Prints the budget statement with one group header that changes its wording for the TIPO about to
 * print. The constructor creates empty heading texts and rules and keeps pointers to them; before
 * the header prints, cabecalhoDoTipo fills them from a constant table. Since the same elements
 * serve all the quadros, text, alignment and visibility have to be set again at every change. The
 * detail band stays the same throughout: a description and six amounts.
 */
#include "statements/dcasp/layouts/TQr_Balanco_Orcamentario.h"

namespace tavrin {

using namespace report;

namespace {

// The columns have fixed widths and end at 70 + 6 * 20 = 190 mm, whereas the frame follows the
// page's content width; check both when changing the paper or the margins.
constexpr double kDescricao = 70;
constexpr double kColuna = 20;
constexpr double kTopo = 10; // the heading lines begin under the quadro's title and the "Inscritos" line

// A quadro's headings: the titles and, per column, one to three lines (two
// lines leave the top one empty); the pairs of columns joined.
struct Cabecalho {
    // The texts are UTF-8 literals, turned into QString by fromUtf8 when the header is filled.
    // `colunas` goes by column first, then by line from top to bottom.
    const char* quadro;
    const char* coluna;
    std::array<std::array<const char*, 3>, 6> colunas;
    bool junta12, junta34, inscritos, novaPagina;
};

// clang-format off
const Cabecalho kCabecalhos[4] = {
    {"RECEITAS", "RECEITA ORÇAMENTÁRIA",
     {{{"", "Previsão", "( a"}, {"", "Inicial", ")"}, {"", "Previsão", "( b"}, {"", "Atualizada", ")"},
       {"Receitas", "Realizadas", "(c)"}, {"", "Saldo", "(d)=(c-b)"}}},
     true, true, false, true},
    {"DESPESAS", "DESPESAS ORÇAMENTÁRIAS",
     {{{"Dotação", "Inicial", "(e)"}, {"Dotação", "Atualizada", "(f)"}, {"Despesas", "Empenhadas", "(g)"},
       {"Despesas", "Liquidadas", "(h)"}, {"Despesas", "Pagas", "(i)"}, {"Saldo da", "Dotação", "(j)=(f-g)"}}},
     false, false, false, false},
    {"EXECUÇÃO DE RESTOS A PAGAR NÃO PROCESSADOS", "DESPESAS",
     {{{"Em Exercícios", "Anteriores", "(a)"}, {"Em 31/Dezembro", "Exerc. Anterior", "(b)"}, {"", "Liquidados", "(c)"},
       {"", "Pagos", "(d)"}, {"", "Cancelados", "(e)"}, {"", "Saldo", "(f)=(a+b-d-e)"}}},
     false, false, true, true},
    {"EXECUÇÃO DE RESTOS A PAGAR PROCESSADOS", "DESPESAS",
     {{{"Em Exercícios", "Anteriores", "(a)"}, {"Em 31/Dezembro", "Exerc. Anterior", "(b)"}, {"", "Pa", "("},
       {"", "gos", "c)"}, {"", "Cancelados", "(d)"}, {"", "Saldo", "(e)=(a+b-c-d)"}}},
     false, true, true, false},
};
// clang-format on

} // namespace

TQr_Balanco_Orcamentario::TQr_Balanco_Orcamentario()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_Orcamentario"), PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    const Font f = sans(6.5);
    const Font fb = sans(6.5, true);

    Group& g = addGroup(QStringLiteral("TIPO"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    // 10 + 3 * 3.5 + 1 = 21.5 mm: the upper titles, three heading lines and 1 mm of slack.
    h.height = kTopo + 3 * 3.5 + 1;
    h.frame(0, 0, w, h.height);
    lbTituloColuna = &h.text(1, 1, kDescricao - 2, 4, {}, fb).named(QStringLiteral("lbTituloColuna"));
    lbTituloQuadro =
        &h.text(kDescricao, 1, w - kDescricao, 4, {}, fb, Qt::AlignHCenter).named(QStringLiteral("lbTituloQuado"));
    // Two columns wide, because it stands over the first two amounts of the restos a pagar.
    lbInscritos = &h.text(kDescricao, 5.5, 2 * kColuna, 3.5, QStringLiteral("Inscritos"), f, Qt::AlignHCenter)
                       .named(QStringLiteral("lbInscritos"));
    Element* reguaInscritos = &h.line(kDescricao + 1, 9.2, kDescricao + 2 * kColuna - 1, 9.2);
    h.line(kDescricao, 0, kDescricao, h.height);
    for (int c = 0; c < 6; ++c) {
        const double x = kDescricao + c * kColuna;
        for (int l = 0; l < 3; ++l)
            cabecalhos[c][l] = &h.text(x, kTopo + l * 3.5, kColuna, 3.5, {}, fb, Qt::AlignHCenter)
                                    .named(QStringLiteral("lbColuna%1_%2").arg(c + 1).arg(l + 1));
        // Column 1 has no entry here, as the full-height rule above already marks its left edge;
        // index c - 1 is thus the rule between columns c and c + 1.
        if (c > 0)
            divisorias[c - 1] = &h.line(x, kTopo, x, h.height);
    }
    h.beforePrint = [this, reguaInscritos](Band& b) {
        const int tipo = row().text(QStringLiteral("TIPO")).toInt();
        // Has to precede the next line, which copies the visibility it gives to lbInscritos on to
        // the rule beneath.
        cabecalhoDoTipo(tipo);
        reguaInscritos->visible = lbInscritos->visible;
        // TIPO 2 and 4 follow on the page of the quadro before. The flag is set both ways because
        // the band is reused and would otherwise keep the value of the last group.
        b.forceNewPage = tipo == 1 || tipo == 3;
    };
    g.footer.name = QStringLiteral("QRBand1");
    g.footer.height = 3;
    g.footer.line(0, 0, w, 0);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4;
    detail.field(1, 0.3, kDescricao - 2, 3.5, QStringLiteral("DESC1"), {}, f).named(QStringLiteral("QRDBText1"));
    // VALOR01 to VALOR06 go to QRDBText2 to QRDBText7, the first name being the description's.
    for (int c = 0; c < 6; ++c)
        detail
            .field(kDescricao + c * kColuna, 0.3, kColuna - 0.5, 3.5, QStringLiteral("VALOR0%1").arg(c + 1),
                   QStringLiteral("#,##0.00"), f, Qt::AlignRight)
            .named(QStringLiteral("QRDBText%1").arg(c + 2));
}

void TQr_Balanco_Orcamentario::cabecalhoDoTipo(int tipo)
{
    // An unknown TIPO, or text that toInt turns into 0, leaves the headings of the quadro before.
    if (tipo < 1 || tipo > 4)
        return;
    const Cabecalho& k = kCabecalhos[tipo - 1];
    lbTituloQuadro->text = QString::fromUtf8(k.quadro);
    lbTituloColuna->text = QString::fromUtf8(k.coluna);
    lbInscritos->visible = k.inscritos;
    for (int c = 0; c < 6; ++c)
        for (int l = 0; l < 3; ++l) {
            Element* e = cabecalhos[c][l];
            e->text = QString::fromUtf8(k.colunas[c][l]);
            // Undoes the left and right alignment a joined pair of the previous quadro may have
            // left; it must run before the joins below.
            e->align = Qt::AlignHCenter;
        }
    // A joined pair reads across the two columns: the first half against
    // the rule it hides, the second right after it.
    auto juntar = [this](int primeira, bool junta) {
        // The rule with the index of the first column is the one between the pair. In the last
        // quadro "Pa" is pushed right and "gos" left, so they meet there as "Pagos", with "(" and
        // "c)" below as "(c)".
        divisorias[primeira]->visible = !junta;
        if (!junta)
            return;
        for (int l = 0; l < 3; ++l) {
            cabecalhos[primeira][l]->align = Qt::AlignRight;
            cabecalhos[primeira + 1][l]->align = Qt::AlignLeft;
        }
    };
    juntar(0, k.junta12);
    juntar(2, k.junta34);
    divisorias[1]->visible = true;
    divisorias[3]->visible = true;
    divisorias[4]->visible = true;
}

} // namespace tavrin
