/*
 * Lays out five RREO and RGF statements as pages of fixed text: tables without figures or a large
 * nothing-to-report text. Each constructor does all the work, handing the title and moldura to
 * LayoutFiscal and then filling its bands from top to bottom. A running y passes from one drawing
 * helper to the next, each returning where the following piece may start, so the calls must stay
 * in page order. Coordinates start again in each band, and a band's height is set from the last y
 * reached in it. The summary ends with the note, and its child band ends with the signature block.
 */
#include "fiscal/emissao/LayoutsFiscais.h"

namespace tavrin {

using namespace report;

namespace {

// Serves both as the distance between two lines and as the factor for the height of the whole
// body, so the lines and their frame change together.
constexpr double kLinhaQuadro = 3.4;

// A table of a statement with nothing to report: its heading, the balance
// columns (some under a caption that may carry the exercise year), the
// lines, and one mark in the middle of the value area.
struct TabelaSemValores {
    // The constructors fill this struct by position, so the member order matters: colunasGrupo and
    // linhas have the same type, and swapping them would still compile.
    QString especificacao;
    QStringList colunas;      // columns of their own, lines joined by '\n'
    QString grupo;            // caption over the grouped columns
    bool grupoComAno = false; // the caption ends in the exercise year
    // When this is empty the whole group is skipped, and grupo and grupoComAno have no effect.
    QStringList colunasGrupo; // under the caption
    // Leading blanks are the only indentation, three per level, because every line is drawn at the
    // same x.
    QStringList linhas;
    // The tables built below stop at linhas and so take this default mark.
    QString marca = kSemMovimentoRGF; // empty: the value area is left blank
};

// Draws heading and body at y in band b and returns the y for what comes next. The space used is
// 12 for the heading, 3.4 per line and a gap of 2: nine lines starting at y = 10 give 10 + 12 +
// 30.6 + 2 = 54.6. The band's height is left alone, so the caller must set it after its last
// piece.
double tabelaSemValores(LayoutFiscal& r, Band& b, double y, const TabelaSemValores& t)
{
    const double w = r.page.contentWidth();
    const int colunas = int(t.colunas.size() + t.colunasGrupo.size());
    const double largura = 24;
    // The value columns have a fixed width and are pushed to the right edge; the description gets
    // what is left. One own column plus three grouped ones take 4 * 24 = 96, so the values start
    // at w - 96. More columns narrow the description, and nothing here stops it from reaching
    // zero.
    const double xValores = w - colunas * largura;
    const Font cab = sans(6, true);
    const double alturaCab = 12;
    b.frame(0, y, w, alturaCab);
    b.text(1, y + 4, xValores - 2, 4, t.especificacao, cab, Qt::AlignHCenter);
    // x moves on through both loops, which puts the grouped columns to the right of the columns
    // that stand alone.
    double x = xValores;
    for (const QString& c : t.colunas) {
        b.line(x, y, x, y + alturaCab);
        b.text(x, y + 1, largura, alturaCab - 1, c, cab, Qt::AlignHCenter).wrapped();
        x += largura;
    }
    // The group splits the heading's height of 12: the caption lies above the rule at 4.5, the
    // column names below it from 5 on.
    if (!t.colunasGrupo.isEmpty()) {
        b.line(x, y, x, y + alturaCab);
        const double larguraGrupo = largura * double(t.colunasGrupo.size());
        // The year is read when the expression is called, not while the layout is being built. The
        // caption is copied into the lambda because t is usually a temporary of the calling
        // constructor. The layout is held by reference and must stay at the same address as long
        // as the expression can run. The caption brings its own trailing blank, since the year is
        // appended directly.
        if (t.grupoComAno)
            b.expression(
                x, y + 0.5, larguraGrupo, 4, [&r, g = t.grupo] { return g + r.moldura.exercicio(); }, cab,
                Qt::AlignHCenter);
        else
            b.text(x, y + 0.5, larguraGrupo, 4, t.grupo, cab, Qt::AlignHCenter);
        b.line(x, y + 4.5, x + larguraGrupo, y + 4.5);
        // The group's left edge is already drawn at full height, so only the columns after the
        // first need a divider, and it starts at the rule under the caption.
        for (int i = 0; i < t.colunasGrupo.size(); ++i) {
            if (i > 0)
                b.line(x, y + 4.5, x, y + alturaCab);
            b.text(x, y + 5, largura, alturaCab - 5, t.colunasGrupo[i], cab, Qt::AlignHCenter).wrapped();
            x += largura;
        }
    }
    y += alturaCab;
    // With no lines the body has no height, yet a mark would still be drawn around its top edge.
    const double altura = kLinhaQuadro * double(t.linhas.size());
    b.frame(0, y, w, altura);
    b.line(xValores, y, xValores, y + altura);
    for (int i = 0; i < t.linhas.size(); ++i)
        b.text(1, y + kLinhaQuadro * i + 0.2, xValores - 2, kLinhaQuadro, t.linhas[i], sans(6));
    // The mark is 6 high, so taking off 3 centres it: a body of five lines is 17 high and the mark
    // runs from 5.5 to 11.5 within it. It spans all value columns, and a layout with several
    // tables holds several items of this name.
    if (!t.marca.isEmpty())
        b.text(xValores, y + altura / 2 - 3, w - xValores, 6, t.marca, sans(12, true), Qt::AlignHCenter)
            .named(QStringLiteral("QRLabelSemMovimento"));
    return y + altura + 2;
}

// The heading row of the two plans of Anexo X.
double cabecalhoPlano(LayoutFiscal& r, Band& b, double y, const QString& plano)
{
    // Takes 19.5 in all: 4.5 for the plan's name, 14 for the frame and 1 of space below. Started
    // at y = 2, it returns 21.5.
    const double w = r.page.contentWidth();
    const Font cab = sans(8, true);
    b.text(0, y, w, 4, plano, cab, Qt::AlignHCenter);
    y += 4.5;
    const QStringList colunas{
        QStringLiteral("EXERCÍCIO"),
        QStringLiteral("RECEITAS\nPREVIDENCIÁRIAS\n(a)"),
        QStringLiteral("DESPESAS\nPREVIDENCIÁRIAS\n(b)"),
        QStringLiteral("RESULTADO\nPREVIDENCIÁRIO\n(c) = (a-b)"),
        QStringLiteral("SALDO FINANCEIRO\nDO EXERCÍCIO\n(d) = (\"d\" exercício anterior) + (c)"),
    };
    // The five columns share the width equally, unlike the fixed columns of tabelaSemValores, so
    // adding a caption to the list narrows them all.
    const double largura = w / double(colunas.size());
    b.frame(0, y, w, 14);
    for (int i = 0; i < colunas.size(); ++i) {
        if (i > 0)
            b.line(largura * i, y, largura * i, y + 14);
        b.text(largura * i + 0.5, y + 1, largura - 1, 13, colunas[i], sans(7, true), Qt::AlignHCenter).wrapped();
    }
    return y + 15;
}

} // namespace

// Both plans print as a heading without rows. The base class is built first, which is why page,
// moldura and the bands can be used in the body. Positions are computed here from the page's width
// at this moment, so changing the page afterwards would not move them.
TQr_REO_AnexoX_ProjecaoAtuarialRPPS::TQr_REO_AnexoX_ProjecaoAtuarialRPPS(db::Database& banco)
    : LayoutFiscal(
          banco, kTituloAnexoX,
          molduraRREO(QStringLiteral("RREO - ANEXO X ( LRF, art. 53, § 1º, inciso II)"), QStringLiteral("AX"), kNotaF6))
{
    documentName = QStringLiteral("TQr_REO_AnexoX_ProjecaoAtuarialRPPS");
    const double w = page.contentWidth();
    Band& b = summary;
    b.name = QStringLiteral("QRBand3");
    double y = cabecalhoPlano(*this, b, 2, QStringLiteral("PLANO PREVIDENCIÁRIO"));
    // The text lies between the two headings: the first returns 21.5, the text runs from 25.5 to
    // 34.5, and the second heading starts at 39.5. A larger font or a taller text needs a larger
    // step than the 18 below.
    b.text(0, y + 4, w, 9, kNadaARegistrar, sans(18, true), Qt::AlignHCenter).named(QStringLiteral("QRLabelNada"));
    y = cabecalhoPlano(*this, b, y + 18, QStringLiteral("PLANO FINANCEIRO"));
    // The second plan has no text of its own under it; the system line follows its heading
    // directly, 4 below.
    y = moldura.colocarLinhaSistema(b, y + 4);
    // The y returned by the note becomes the band's height, so the note has to be the last item
    // placed in this band.
    b.height = moldura.colocarNota(b, y + 1);
    // The note grows downward: what follows it lies in the child band.
    Band& c = b.child();
    c.name = QStringLiteral("QRChildBand1");
    // The hypothesis line ends at 4 in the child band, which leaves the signature block clear at
    // 8. Its bracketed placeholders print as they stand.
    c.text(12, 0.5, w - 12, 3.5,
           QStringLiteral("2 Este Demonstrativo ut liza as seguintes hipóteses: <HIPÓTESE>: <VALOR>"), sans(7))
        .named(QStringLiteral("QRLabelHipoteses"));
    frame.addSignatureBlock(c, 8);
}

// Uses fixed positions instead of a running y in the summary: the text fills 30 to 46, the rule at
// 80 closes the area, and the note starts at 82. Moving one of them means checking the others by
// hand.
TQr_REO_AnexoXIII_ParceriasPublicoPrivadas::TQr_REO_AnexoXIII_ParceriasPublicoPrivadas(db::Database& banco)
    : LayoutFiscal(banco, kTituloAnexoXIII,
                   molduraRREO(QStringLiteral("RREO - ANEXO XIII ( Lei nº 11.079, de 30.12.2004, arts. 22, 25 e 28)"),
                               QStringLiteral("AXIII"), {}))
{
    documentName = QStringLiteral("TQr_REO_AnexoXIII_ParceriasPublicoPrivadas");
    const double w = page.contentWidth();
    Band& b = summary;
    b.name = QStringLiteral("QRBand3");
    b.text(0, 30, w, 16, kNadaARegistrar, sans(36, true), Qt::AlignHCenter).named(QStringLiteral("QRLabelNada"));
    b.line(0, 80, w, 80, 0.5);
    b.height = moldura.colocarNota(b, 82);
    Band& c = b.child();
    c.name = QStringLiteral("QRChildBand1");
    // Here the system line comes after the note, in the child band, while the other four layouts
    // place it above the note. The signature block therefore starts from the y it returns instead
    // of a fixed position.
    const double y = moldura.colocarLinhaSistema(c, 1);
    frame.addSignatureBlock(c, y + 3);
}

// The two tables fill the column header band, and the summary carries only the system line, the
// two footnotes and the note. The other layouts draw their content in the summary.
TQr_Rel_DemonstrativoDividaConsolidadaLiquida::TQr_Rel_DemonstrativoDividaConsolidadaLiquida(db::Database& banco)
    : LayoutFiscal(banco, kTituloRGFAnexoII,
                   molduraRGF(QStringLiteral("RGF - Anexo II - (LRF, Art. 55, Inciso I, alíneas \"b\")"),
                              QStringLiteral("AII"), {}))
{
    documentName = QStringLiteral("TQr_Rel_DemonstrativoDividaConsolidadaLiquida");
    const double w = page.contentWidth();
    // Both tables share these two lists, so their value columns line up under each other; a change
    // here reaches both.
    const QStringList colunas{QStringLiteral("SALDO DO\nEXERCÍCIO\nANTERIOR")};
    const QStringList quadrimestres{QStringLiteral("Até o 1º\nQuadrimestre"), QStringLiteral("Até o 2º\nQuadrimestre"),
                                    QStringLiteral("Até o 3º\nQuadrimestre")};
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.text(w - 30, 0, 30, 3.5, QStringLiteral("R$ 1,00"), sans(7, true), Qt::AlignRight);
    // Starts at 4 to clear the currency label, which ends at 3.5. The 32 lines make a body of
    // 108.8, so the table returns 4 + 12 + 108.8 + 2 = 126.8. The <%> placeholders are plain text,
    // and nothing here replaces them.
    double y = tabelaSemValores(
        *this, h, 4,
        {QStringLiteral("DÍVIDA CONSOLIDADA"),
         colunas,
         QStringLiteral("SALDO DO EXERCÍCIO DE "),
         true,
         quadrimestres,
         {QStringLiteral("DÍVIDA CONSOLIDADA - DC (I)"),
          QStringLiteral("   Dívida Mobiliária"),
          QStringLiteral("   Dívida Contratual"),
          QStringLiteral("      Empréstimos"),
          QStringLiteral("         Internos"),
          QStringLiteral("         Externos"),
          QStringLiteral("      Reestruturação da Divida de Estados e Municípios"),
          QStringLiteral("      Financiamentos"),
          QStringLiteral("         Internos"),
          QStringLiteral("         Externos"),
          QStringLiteral("      Parcelamento e Renegociação de dividas"),
          QStringLiteral("         De Tributos"),
          QStringLiteral("         De Contribuições Previdenciárias"),
          QStringLiteral("         De Demais Contribuições Sociais"),
          QStringLiteral("         Do FGTS"),
          QStringLiteral("         Com Instituição Não financeira"),
          QStringLiteral("      Demais Dívidas Contratuais"),
          QStringLiteral("   Precatórios Posteriores a 05/05/2000 (Inclusive) - Vencidos e não Pagos"),
          QStringLiteral("   Outras Dívidas"),
          QStringLiteral("DEDUÇÕES (II)"),
          QStringLiteral("   Disponibilidade de Caixa ¹"),
          QStringLiteral("      Disponibilidade de Caixa Bruta"),
          QStringLiteral("      (-) Restos a Pagar Processados"),
          QStringLiteral("   Demais Haveres Financeiros"),
          QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA - (DCL) (III) = (I - II) ²"),
          QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)"),
          QStringLiteral("(-) Transferências obrigatórias da União relat ivas às emendas individuais (art . 166-A, § "
                         "1º, da CF)"),
          QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (VI) = (IV - V)"),
          QStringLiteral("% da DC sobre a RCL AJUSTADA (I/VI)"),
          QStringLiteral("% da DCL sobre a RCL AJUSTADA (III/VI)"),
          QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL - <%>"),
          QStringLiteral("LIMITE DE ALERTA (inciso III do § 1º do art. 59 da LRF) - <%>")}});
    // Continues from the y of the first table; the nine lines bring it to 126.8 + 44.6 = 171.4.
    y = tabelaSemValores(
        *this, h, y,
        {QStringLiteral("OUTROS VALORES NÃO INTEGRANTES DA DC"),
         colunas,
         QStringLiteral("SALDO DO EXERCÍCIO DE "),
         true,
         quadrimestres,
         {QStringLiteral("PRECATÓRIOS ANTERIORES A 05/05/2000"),
          QStringLiteral("PRECATÓRIOS POSTERIORES A 05/05/2000 (Não incluídos na DC) ²"),
          QStringLiteral("PASSIVO ATUARIAL"), QStringLiteral("INSUFICIÊNCIA FINANCEIRA"),
          QStringLiteral("DEPÓSITOS E CONSIGNAÇÕES SEM CONTRAPARTIDA"), QStringLiteral("RP NÃO-PROCESSADOS"),
          QStringLiteral("ANTECIPAÇÕES DE RECEITA ORÇAMENTÁRIA - ARO"), QStringLiteral("DÍVIDA CONTRATUAL DE PPP"),
          QStringLiteral("APROPRIAÇÃO DE DEPÓSITOS JUDICIAIS - LC 151/2015")}});
    // Set only after both tables, because their line counts decide it. A line added to either one
    // raises the band by 3.4 without further edits.
    h.height = y;

    Band& s = summary;
    s.name = QStringLiteral("SummarylBand1");
    double ys = moldura.colocarLinhaSistema(s, 1);
    // The two footnotes have 7 each, at ys and ys + 7, and the note follows at ys + 14. A footnote
    // that wraps to more lines than fit in 7 needs all the later offsets raised.
    s.text(0, ys, w, 7,
           QStringLiteral("1. Se o saldo apurado for negat ivo, ou seja, se o total da Disponibilidade de Caixa Bruta "
                          "for menor que Restos a Pagar Processados, não deverá ser informado nessa linha e sim na "
                          "linha da Insuficiência Financeira, nos Outros Valores não Integrantes da DC, e o valor "
                          "dessa linha será zero."),
           sans(6))
        .wrapped();
    s.text(0, ys + 7, w, 7,
           QStringLiteral("2. Refere-se aos precatórios psteriores a 05/05/2000 não incluídos na DC, ou seja, os "
                          "precatórios ainda não incluídos no orçamento ou incluídos e não pagos durante a execução do "
                          "orçamento em que houveram sido incluídos."),
           sans(6))
        .wrapped();
    s.height = moldura.colocarNota(s, ys + 14);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

// Stacks the granted guarantees and the counter-guarantees in the summary band, with the same four
// value columns in both, so that the two tables align.
TQr_Rel_DemonstratrivoGarantiasContragarantiasValores::TQr_Rel_DemonstratrivoGarantiasContragarantiasValores(
    db::Database& banco)
    : LayoutFiscal(
          banco, kTituloRGFAnexoIII,
          molduraRGF(QStringLiteral("RGF - Anexo III - (LRF, Art. 55, Inciso I, alínea \"c\" e art. 40, § 1º )"),
                     QStringLiteral("AIII"), kNotaF10))
{
    documentName = QStringLiteral("TQr_Rel_DemonstratrivoGarantiasContragarantiasValores");
    const QStringList colunas{QStringLiteral("SALDO DO\nEXERCÍCIO\nANTERIOR")};
    const QStringList quadrimestres{QStringLiteral("Até o 1º\nQuadrimestre"), QStringLiteral("Até o 2º\nQuadrimestre"),
                                    QStringLiteral("Até o 3º\nQuadrimestre")};
    Band& s = summary;
    s.name = QStringLiteral("SummarylBand1");
    // The 17 lines take 57.8, so the second table starts at 1 + 12 + 57.8 + 2 = 72.8; its 12 lines
    // then end the stack at 127.6.
    double y = tabelaSemValores(
        *this, s, 1,
        {QStringLiteral("GARANTIAS CONCEDIDAS"),
         colunas,
         QStringLiteral("SALDOS DO EXERCÍCIO DE "),
         true,
         quadrimestres,
         {QStringLiteral("AOS ESTADOS (I)"), QStringLiteral("   Em Operações de Crédito Externas"),
          QStringLiteral("   Em Operações de Crédito Internas"), QStringLiteral("AOS MUNICÍPIOS (II)"),
          QStringLiteral("   Em Operações de Crédito Externas"), QStringLiteral("   Em Operações de Crédito Internas"),
          QStringLiteral("ÀS ENTIDADES CONTROLADAS (III)"), QStringLiteral("   Em Operações de Crédito Externas"),
          QStringLiteral("   Em Operações de Crédito Internas"), QStringLiteral("POR MEIO DE FUNDOS E PROGRAMAS (IV)"),
          QStringLiteral("TOTAL GARANTIAS CONCEDIDAS (V) = (I + II + III + IV)"),
          QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (VI)"),
          QStringLiteral("(-) Transferências obrigatórias da União relat ivas às emendas individuais (art . 166-A, § "
                         "1º, da CF) (VII)"),
          QStringLiteral(
              "RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (VIII) = (VI - VII)"),
          QStringLiteral("% do TOTAL DAS GARANTIAS sobre a RCL"),
          QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL - <%>"),
          QStringLiteral("LIMITE DE ALERTA (insicio III do §1º do art.59 da LRF) - <%> - <%>")}});
    y = tabelaSemValores(
        *this, s, y,
        {QStringLiteral("CONTRAGARANTIAS RECEBIDAS"),
         colunas,
         QStringLiteral("SALDOS DO EXERCÍCIO DE "),
         true,
         quadrimestres,
         {QStringLiteral("DOS ESTADOS (IX)"), QStringLiteral("   Em Garantia às operações de Crédito Externas"),
          QStringLiteral("   Em Garantia às operações de Crédito Internas"), QStringLiteral("DOS MUNICÍPIOS (X)"),
          QStringLiteral("   Em Garantia às operações de Crédito Externas"),
          QStringLiteral("   Em Garantia às operações de Crédito Internas"),
          QStringLiteral("DAS ENTIDADES CONTROLADAS (XI)"),
          QStringLiteral("   Em Garantia às operações de Crédito Externas"),
          QStringLiteral("   Em Garantia às operações de Crédito Internas"),
          QStringLiteral("EM GARANTIAS POR MEIO DE FUNDOS E PROGRAMAS (XII)"),
          QStringLiteral("TOTAL CONTRAGARANTIAS RECEBIDAS (XIII) = (IX + X + XI + XII)"),
          QStringLiteral("MEDIDAS CORRETIVAS:")}});
    // The extra 1 adds to the gap of 2 that the table already left below itself.
    y = moldura.colocarLinhaSistema(s, y + 1);
    s.height = moldura.colocarNota(s, y + 1);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

// Stacks three tables in the summary band. Each has two value columns, grouped or not, so all
// three value areas start at w - 48 and line up down the page.
TQr_Rel_DemonstratrivoOperacoesCredito::TQr_Rel_DemonstratrivoOperacoesCredito(db::Database& banco)
    : LayoutFiscal(banco, kTituloRGFAnexoIV,
                   molduraRGF(QStringLiteral(
                                  "RGF - Anexo IV - (LRF, Art. 55, inciso I, alínea \"d\" e inciso III alínea \"c\")"),
                              QStringLiteral("AIV"), {}))
{
    documentName = QStringLiteral("TQr_Rel_DemonstratrivoOperacoesCredito");
    const double w = page.contentWidth();
    const QStringList realizado{QStringLiteral("No Quadrimestre\nde referência"),
                                QStringLiteral("Até o Quadrimestre\nde Referência (a)")};
    Band& s = summary;
    s.name = QStringLiteral("SummarylBand1");
    // No column stands alone here, so the group starts right at the edge of the value area. Its
    // caption is printed as given, because the flag for the year is false.
    double y = tabelaSemValores(
        *this, s, 1,
        {QStringLiteral("OPERAÇÕES DE CRÉDITO"),
         {},
         QStringLiteral("VALOR REALIZADO"),
         false,
         realizado,
         {QStringLiteral("Mobiliária"), QStringLiteral("   Interna"), QStringLiteral("   Externa"),
          QStringLiteral("Contratual"), QStringLiteral("   Interna"), QStringLiteral("      Empréstimos"),
          QStringLiteral("      Aquisição Financiada de Bens e Arrendamento Mercantil Financeiro"),
          QStringLiteral("      Antecipação de Receita pela Venda a Termo de Bens e Serviços"),
          QStringLiteral("      Assunção, Reconhecimento e Confissão de Dívidas (LRF, art. 29, § 1º)"),
          QStringLiteral("      Operações de crédito não sujeitas ao limite para fins de contratação (I)"),
          QStringLiteral("   Externa"), QStringLiteral("      Empréstimos"),
          QStringLiteral("      Aquisição Financiada de Bens e Arrendamento Mercantil Financeiro"),
          QStringLiteral("      Antecipações de Receitas pela Venda a Termo de Bens e Serviços"),
          QStringLiteral("      Assunção, Reconhecimento e Confissão de Dívidas (LRF, art. 29, § 1º)"),
          QStringLiteral("      Operações de crédito previstas no art. 7º § 3º da RSF nº 43/2001 ¹ (II)"),
          QStringLiteral("TOTAl (III)")}});
    // The reverse case: two columns of their own and no group, so their captions use the full
    // height of the heading. The empty caption and the false flag only fill the positions before
    // linhas.
    y = tabelaSemValores(
        *this, s, y,
        {QStringLiteral("APURAÇÃO DO CUMPRIMENTO DOS LIMITES"),
         {QStringLiteral("VALOR"), QStringLiteral("% SOBRE A RCL AJUSTADA")},
         {},
         false,
         {},
         {QStringLiteral("RECEITA CORRENTE LÍQUIDA – RCL (IV)"),
          QStringLiteral("(-) Transferências obrigatórias da União relat ivas às emendas individuais (§ 1º, art . "
                         "166-A da CF) (V)"),
          QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (VI) = (IV - V)"),
          QStringLiteral("OPERAÇÕES VEDADAS (VII)"),
          QStringLiteral("TOTAL CONSIDERADO PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE (VIII) = (IIIa + VII - Ia "
                         "- IIa)"),
          QStringLiteral("LIMITE GERAL DEFINIDO POR RESOLUÇÃO SENADO FED. P/ OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS"),
          QStringLiteral("LIMITE DE ALERTA (inciso III do §1º do art . 59 da LRF) - <%>"),
          QStringLiteral("OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA"),
          QStringLiteral("LIMITE DEFINIDO RESOLUÇÃO SEN. FEDERAL P/ OPERAÇÕES DE CRÉD. ANTECIPAÇÃO RECEITA "
                         "ORÇAMENTÁRIADA")}});
    // With 17, 9 and 5 lines the three tables return 72.8, 117.4 and 148.4 in turn, so the system
    // line below is placed at 149.4.
    y = tabelaSemValores(*this, s, y,
                         {QStringLiteral("OUTRAS OPERAÇÕES QUE INTEGRAM DÍVIDA CONSOLIDADA"),
                          {},
                          QStringLiteral("VALOR REALIZADO"),
                          false,
                          realizado,
                          {QStringLiteral("Parcelamentos de Dívidas"), QStringLiteral("   Tributos"),
                           QStringLiteral("   Contribuições Previdenciárias"), QStringLiteral("   FGTS"),
                           QStringLiteral("Operações de reestruturação e recomposição do principal de dívidas")}});
    y = moldura.colocarLinhaSistema(s, y + 1);
    s.text(0, y, w, 7,
           QStringLiteral("1 Conforme Manual de Instrução de Pleitos - MIP STN/COPEM, essas operações podem ser "
                          "contratadas mesmo que não haja margem disponível nos limites. No entanto, uma vez "
                          "contratadas, os fluxos de tais operações terão seus efeitos contabilizados para fins da "
                          "contratação de outras operações de crédito."),
           sans(6))
        .wrapped();
    // The footnote above takes 7 from y, and the note starts 1 below it. As the last item of the
    // band, its returned y closes the band.
    s.height = moldura.colocarNota(s, y + 8);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

} // namespace tavrin
