/*
 * Prints the health spending statement in two editions whose groups differ in columns, captions
 * and spans. Each edition is a table of groups keyed by TIPO, and each group tells which VALOR
 * field goes to which slot to the right of the description. The constructor creates a fixed pool
 * of captions, rules and amount fields; cabecalho picks the group, stores it in atual_ and
 * arranges the header, and detalhe then places each row's amounts by the same slots. A header
 * therefore has to be handled before its rows. The second edition adds shading, amounts hidden on
 * certain rows and a widened caption.
 */
#include "fiscal/anexos/TQr_Rel_Saude_AnexoXII.h"

#include "fiscal/anexos/CabecalhoRREO.h"

#include <algorithm>

namespace tavrin {

using namespace report;

namespace {

// 96 points make 25.4 mm, so a height of 67 points is about 17.7 mm and a description of 338
// points about 89.4 mm.
constexpr double kMmPorPonto = 25.4 / 96; // the header sizes are screen points
// Sizes of the element pools made in the constructor. They also fix where the span rules begin in
// regras_, and a group with more columns or spans than this would lose the excess in its header.
constexpr int kMaxColunas = 10, kMaxFaixas = 3;

double mm(double pontos)
{
    return pontos * kMmPorPonto;
}

// The second member is the field used instead in December, and 0 means there is none. The slot is
// independent of the field number: VALOR08 may print in slot 3.
ColunaLayoutXII colunaAnexoXII(int valor, int posicao, const char* legenda)
{
    return {valor, 0, posicao, QString::fromUtf8(legenda)};
}

// Height and description width are in millimetres here, so sizes known in screen points must go
// through mm() first. The titles are decoded as UTF-8 because they hold accented letters, while
// the TIPO keys are plain digits.
GrupoLayoutXII grupo(std::initializer_list<const char*> tipos, const char* titulo, double altura, double descricao,
                     int posicoes, std::vector<ColunaLayoutXII> colunas, std::vector<FaixaLayoutXII> faixas = {})
{
    GrupoLayoutXII g;
    for (const char* t : tipos)
        g.tipos << QString::fromLatin1(t);
    g.titulo = QString::fromUtf8(titulo);
    g.altura = altura;
    g.larguraDescricao = descricao;
    g.posicoes = posicoes;
    g.colunas = std::move(colunas);
    g.faixas = std::move(faixas);
    return g;
}

// Counts in slots, not in columns: faixa(3, 2, ...) covers slots 3 and 4, whether or not a column
// begins in each.
FaixaLayoutXII faixa(int primeira, int quantas, const char* legenda)
{
    return {primeira, quantas, QString::fromUtf8(legenda)};
}

// ---- first edition: seven slots after a fixed description

constexpr double kAltura5 = 67, kDescricao5 = 62;

// Four amounts are spread over seven slots, starting at 1, 2, 4 and 6. Of these only slot 4 lies
// under the span over slots 3 and 4, so only its caption is pushed down. The description width is
// already in millimetres, unlike the height.
GrupoLayoutXII receita5(const char* tipo, const char* titulo, const char* a, const char* b, const char* pct)
{
    return grupo({tipo}, titulo, mm(kAltura5), kDescricao5, 7,
                 {colunaAnexoXII(1, 1, "PREVISÃO\nINICIAL"),
                  {2, 0, 2, QStringLiteral("PREVISÃO\nATUALIZADA\n") + QString::fromUtf8(a)},
                  {3, 0, 4, QStringLiteral("Até o \nBimestre\n") + QString::fromUtf8(b)},
                  {4, 0, 6, QStringLiteral("%\n") + QString::fromUtf8(pct)}},
                 {faixa(3, 2, "RECEITAS REALIZADAS")});
}

// Here each field number equals its slot, VALOR01 to VALOR07. The two spans sit side by side over
// slots 3-4 and 5-6, so both are on the first level.
GrupoLayoutXII despesa5(const char* tipo, const char* titulo, const char* atualizada, const char* emp,
                        const char* pctEmp, const char* liq, const char* pctLiq)
{
    return grupo({tipo}, titulo, mm(kAltura5), kDescricao5, 7,
                 {colunaAnexoXII(1, 1, "DOTAÇÃO\nINICIAL"),
                  {2, 0, 2, QString::fromUtf8(atualizada)},
                  {3, 0, 3, QStringLiteral("Até o\nBimestre\n") + QString::fromUtf8(emp)},
                  {4, 0, 4, QString::fromUtf8(pctEmp)},
                  {5, 0, 5, QStringLiteral("Até o\nBimestre\n") + QString::fromUtf8(liq)},
                  {6, 0, 6, QString::fromUtf8(pctLiq)},
                  colunaAnexoXII(7, 7, "Inscritas em Restos a Pagar não Proces-sado. (7)")},
                 {faixa(3, 2, "DESPESAS EMPENHADAS"), faixa(5, 2, "DESPESAS LIQUIDADAS")});
}

// The span covers slots 2 to 6, which takes in all three columns at 2, 4 and 6; slots 1 and 7 stay
// outside it.
GrupoLayoutXII controle5(const char* tipo, const char* titulo, const char* faixaTopo, const char* letra)
{
    return grupo({tipo}, titulo, mm(kAltura5), kDescricao5, 7,
                 {colunaAnexoXII(1, 2, "SALDO\nINICIAL"),
                  {2, 0, 4, QStringLiteral("DESPESAS CUSTEADAS\nNO EXERCICIO\nDE REF.\n") + QString::fromUtf8(letra)},
                  colunaAnexoXII(3, 6, "SALDO FINAL\n(NÃO APLICADO)")},
                 {faixa(2, 5, faixaTopo)});
}

LayoutAnexoXII primeiraEdicaoXII()
{
    LayoutAnexoXII t;
    t.segundaEdicao = false;
    // Lines VII and VIII: the committed figure in December, the liquidated one before.
    GrupoLayoutXII percentual = grupo({"0005", "0006"}, "", mm(25), kDescricao5, 7, {{5, 1, 6, {}}});
    // Groups are found by TIPO, so their order here does not decide the order of printing, which
    // follows the rows. The group percentual serves two TIPO values and has neither title nor
    // captions, which leaves its header a blank space of about 6.6 mm.
    t.grupos = {
        receita5("0001", "RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE", "(a)", "(b)",
                 "(b/a)*100"),
        receita5("0002", "RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE", "(c)", "(d)", "(d/c)*100"),
        despesa5("0003", "DESPESAS COM SAÚDE (Por Grupo de Natureza da Despesa)", "DOTAÇÃO\nATUALIZADA\n(e)", "(f)",
                 "%\n(f/e) x 100", "(g)", "%\n(g/e x 100)"),
        despesa5("0004", "DESPESAS COM SAÚDE NÃO COMPUTADAS PARA FINS DE APURAÇÃO DO PERCENTUAL MÍNIMO",
                 "DOTAÇÃO\nATUALIZADA", "(h)", "%\n(h/IVf) x 100", "(I)", "%\n(I/IVg x 100)"),
        percentual,
        grupo({"0007"}, "EXECUÇÃO DE RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS COM DISPONIBILIDADE DE CAIXA",
              mm(kAltura5), kDescricao5, 7,
              {colunaAnexoXII(1, 1, "INSCRITOS"), colunaAnexoXII(2, 2, "CANCELADOS/\nPRESCRITOS"),
               colunaAnexoXII(3, 3, "PAGOS"), colunaAnexoXII(4, 4, "A PAGAR"),
               colunaAnexoXII(5, 5, "PARCELA\nCONSIDERADA\nNO LIMITE")}),
        controle5("0008",
                  "CRONTOLE DOS RESTOS A PAGAR CANCELADOS OU PRESCRITOS PARA FINS DE APLICAÇÃO DA DISPONIBILIDADE DE "
                  "CAIXA CONFORME ARTIGO 24, § 1º E 2º",
                  "RESTOS A PAGAR CANCELADOS OU PRESCRITOS", "(j)"),
        controle5("0009",
                  "CRONTOLE DO VALOR REFERENTE AO PERCENTUAL MÍNIMO NÃO CUMPRIDO EM EXERCÍCIO ANTERIORES PARA FINS DE "
                  "APLICAÇÃO DOS RECURSOS VINCULADOS CONFORME ARTIGOS 25 E 26",
                  "LIMITE NÃO CUMPRIDO", "(k)"),
        despesa5("0010", "DESPESAS COM SAÚDE (Por Subfunção)", "DOTAÇÃO\nATUALIZADA", "(l)", "%\n(l/Total l)\nx 100",
                 "(m)", "%\n(m/total\n m) x 100"),
    };
    return t;
}

// ---- second edition: as many slots as the group prints

GrupoLayoutXII receita10(const char* tipo, const char* titulo)
{
    // Fields 3, 5, 8 and 10 go to slots 1 to 4, so the field numbers cannot be read as positions.
    // The header is about 9.8 mm high and the span takes 6 of them, leaving roughly 2.8 mm for the
    // two captions below it.
    return grupo({tipo}, titulo, mm(37), mm(338), 4,
                 {colunaAnexoXII(3, 1, "PREVISÃO INICIAL"), colunaAnexoXII(5, 2, "PREVISÃO ATUALIZADA\n(a)"),
                  colunaAnexoXII(8, 3, "Até o Bimestre (b)"), colunaAnexoXII(10, 4, "% (b/a) x 100")},
                 {faixa(3, 2, "RECEITAS REALIZADAS")});
}

GrupoLayoutXII despesa10(const char* tipo, const char* titulo)
{
    // VALOR02 to VALOR10 fill slots 1 to 9, so each field sits one slot below its own number and
    // VALOR01 is not printed by these groups.
    return grupo(
        {tipo}, titulo, mm(57), mm(338), 9,
        {colunaAnexoXII(2, 1, "DOTAÇÃO\nINICIAL"), colunaAnexoXII(3, 2, "DOTAÇÃO\nATUALIZADA\n(c)"),
         colunaAnexoXII(4, 3, "Até o bimestre\n(d)"), colunaAnexoXII(5, 4, "% (d/c) x 100"),
         colunaAnexoXII(6, 5, "Até o bimestre\n(e)"), colunaAnexoXII(7, 6, "% (e/c) x 100"),
         colunaAnexoXII(8, 7, "Até o bimestre\n(f)"), colunaAnexoXII(9, 8, "% (f/c) x 100"),
         colunaAnexoXII(10, 9, "Inscritas em\nRestos a \nPagar não\nProcessados\n(g)")},
        {faixa(3, 2, "DESPESAS EMPENHADAS"), faixa(5, 2, "DESPESAS LIQUIDADAS"), faixa(7, 2, "DESPESAS PAGAS")});
}

GrupoLayoutXII controle10(const char* tipo, const char* titulo, const char* faixaTopo, const char* h, const char* i,
                          const char* j, const char* k, const char* l)
{
    // The only nested spans: the one over slots 2 to 4 lies inside the one over all five. Captions
    // in slots 2 to 4 thus start two levels down, at 12.5 mm, and those in slots 1 and 5 one level
    // down, at 6.5 mm. VALOR09 has no slot here.
    return grupo({tipo}, titulo, mm(70), mm(450), 5,
                 {{5, 0, 1, QStringLiteral("Saldo Inicial\n(no exercicio atual)\n") + QString::fromUtf8(h)},
                  {6, 0, 2, QStringLiteral("Empenhadas\n") + QString::fromUtf8(i)},
                  {7, 0, 3, QStringLiteral("Liquidadas\n") + QString::fromUtf8(j)},
                  {8, 0, 4, QStringLiteral("Pagas\n") + QString::fromUtf8(k)},
                  {10, 0, 5, QStringLiteral("Saldo Final (nãoa plicado)¹\n") + QString::fromUtf8(l)}},
                 {faixa(1, 5, faixaTopo), faixa(2, 3, "Despesas Custeadas no Exercício de\nReferência")});
}

LayoutAnexoXII segundaEdicaoXII()
{
    LayoutAnexoXII t;
    t.segundaEdicao = true;
    // The one group that uses all ten columns of the pool. It needs no spans, so the long captions
    // can wrap over the full 27.5 mm of header.
    GrupoLayoutXII restos = grupo(
        {"0005"}, "EXECUÇÃO DE RESTOS A PAGAR", mm(104), mm(280), 10,
        {colunaAnexoXII(1, 1, "Valor Mínimo para aplicação em ASPS\n(m)"),
         colunaAnexoXII(2, 2, "Valor aplicado em ASPS no exercício\n(n)"),
         colunaAnexoXII(3, 3, "Valor aplicado além do limite mínimo\n(o) = (n - m), se < 0, então (o) = 0"),
         colunaAnexoXII(4, 4, "Total inscrito em RP no exercício\n(p)"),
         colunaAnexoXII(5, 5,
                        "RPNP Inscritos Indevidamente no Exercício sem Disponibilidade Financeira\n(q) = (XIIId)"),
         colunaAnexoXII(6, 6,
                        "Valor Inscrito em RP considerado no Limite \n(r) = (p - (o + q)), se  < 0, então (r) = 0"),
         colunaAnexoXII(7, 7, "Total de RP pagos\n(s)"), colunaAnexoXII(8, 8, "Total de RP a pagar\n(t)"),
         colunaAnexoXII(9, 9, "Total de RP cancelados ou prescritos\n(u)"),
         colunaAnexoXII(
             10, 10, "Diferença entre o valor aplicado além do limite e o total de RP cancelados\n(v)=((o + q)-u))")});
    restos.titulo += QStringLiteral("\nEXERCÍCIO DO EMPENHO²");
    // As in the first edition, the list order has no effect on printing. The same TIPO means
    // another group in each edition: "0007" is a revenue block here and one of restos a pagar
    // there, so a key must be read together with its table.
    t.grupos = {
        receita10("0001", "RECEITAS RESULTANTES DE IMPOSTOS E TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS"),
        receita10("0007", "RECEITAS ADICIONAIS PARA O FINANCIAMENTO DA SAÚDE NÃO COMPUTADAS NO CÁLCULO DO MÍNIMO"),
        despesa10("0002",
                  "DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE (ASPS) – POR SUBFUNÇÃO E CATEGORIA ECONÔMICA"),
        despesa10("0008",
                  "DESPESAS COM SAUDE POR SUBFUNÇÕES E CATEGORIA ECONÔMICA NÃO COMPUTADAS NO CÁLCULO DO MÍNIMO"),
        despesa10("0009", "DESPESAS TOTAIS COM SAÚDE EXECUTADAS COM RECURSOS PRÓPRIOS E COM RECURSOS TRANSFERIDOS DE "
                          "OUTROS ENTES"),
        grupo({"0003"}, "APURAÇÃO DO CUMPRIMENTO DO LIMITE MÍNIMO PARA APLICAÇÃO EM ASPS", mm(31), mm(510), 3,
              {colunaAnexoXII(6, 1, "DESPESAS EMPENHADAS\n(d)"), colunaAnexoXII(8, 2, "DESPESAS LIQUIDADAS\n(e)"),
               colunaAnexoXII(10, 3, "DESPESAS PAGAS\n(f)")}),
        controle10(
            "0004",
            "CONTROLE DO VALOR REFERENTE AO PERCENTUAL MÍNIMO NÃO CUMPRIDO EM EXERCÍCIOS ANTERIORES PARA FINS DE "
            "APLICAÇÃO DOS RECURSOS VINCULADOS CONFORME ARTIGOS 25 E 26 DA LC 141/2012",
            "LIMITE NÃO CUMPRIDO", "(h)", "(i)", "(j)", "(k)", "(l) = (h - (i ou j))"),
        restos,
        controle10("0006",
                   "CONTROLE DE RESTOS A PAGAR CANCELADOS OU PRESCRITOS CONSIDERADOS PARA FINS DE APLICAÇÃO DA "
                   "DISPONIBILIDADE DE CAIXA CONFORME ARTIGO 24§ 1º e 2º DA LC 141/2012",
                   "RESTOS A PAGAR CANCELADOS OU PRESCRITOS", "(w)", "(x)", "(y)", "(z)", "(aa) = (w - (x ou y))"),
    };
    return t;
}

// The totals printed on shade.
const QStringList kLinhasDestacadas{QStringLiteral("III"),   QStringLiteral("XI"),      QStringLiteral("XVI"),
                                    QStringLiteral("XX"),    QStringLiteral("PERCENT"), QStringLiteral("XXI"),
                                    QStringLiteral("XXII"),  QStringLiteral("XXIII"),   QStringLiteral("XXVII"),
                                    QStringLiteral("XXXI"),  QStringLiteral("XXXIX"),   QStringLiteral("XLVII"),
                                    QStringLiteral("XLVIII")};
// The three totals of cancelled restos print their caption across the row.
const QStringList kLinhasLargas{QStringLiteral("XXI"), QStringLiteral("XXII"), QStringLiteral("XXIII")};

// The editions share this frame and differ only in the note constant passed to it.
DescricaoMoldura molduraAnexoXII(bool segundaEdicao)
{
    DescricaoMoldura d = molduraRREO(QStringLiteral("RREO - ANEXO XII (LC 141/2012, art. 35)"), QStringLiteral("AXII"),
                                     segundaEdicao ? kNotaF8 : kNotaF7, NotaEncontrada::Acrescenta);
    d.linhaRelatorio = QStringLiteral("Relatório resumido da execução orçamentária");
    d.linhaOrcamento = kOrcamentosFiscalMinuscula;
    return d;
}

} // namespace

// The first call builds both tables, whichever is asked for. They last until the program ends, so
// the returned reference and pointers to their groups stay valid.
const LayoutAnexoXII& layoutAnexoXII(bool segunda)
{
    static const LayoutAnexoXII primeira = primeiraEdicaoXII();
    static const LayoutAnexoXII decima = segundaEdicaoXII();
    return segunda ? decima : primeira;
}

// Everything that varies by group is created here at dummy positions and arranged later by the two
// beforePrint hooks, so no group's measures are needed yet.
LayoutSaudeAnexoXII::LayoutSaudeAnexoXII(db::Database& banco, const QString& competencia, bool segunda)
    : LayoutFiscal(banco, kTituloAnexoXII, molduraAnexoXII(segunda)),
      tabela_(layoutAnexoXII(segunda)),
      competencia_(competencia)
{
    documentName =
        segunda ? QStringLiteral("TQr_Rel_Saude_AnexoXII_10Edicao") : QStringLiteral("TQr_Rel_Saude_AnexoXII_5Edicao");
    const double w = page.contentWidth();

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 4;
    columnHeader.text(w - 30, 0, 30, 3.5, QStringLiteral("R$ 1,00"), sans(7, true), Qt::AlignRight);

    Group& g = addGroup(QStringLiteral("TIPO"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    // The order of insertion into regras_ is relied upon by index: 0 is the box, 1 to 10 are the
    // column rules and 11 to 13 the rules under the spans. Another rule added between them would
    // shift what cabecalho draws.
    regras_.push_back(&h.frame(0, 0, w, 1));
    titulo_ = &h.text(1, 1, 10, 10, {}, sans(6.5, true), Qt::AlignHCenter);
    titulo_->wrapped();
    for (int i = 0; i < kMaxColunas; ++i) {
        regras_.push_back(&h.line(0, 0, 0, 0));
        legendas_.push_back(&h.text(0, 0, 1, 1, {}, sans(5.5, true), Qt::AlignHCenter));
        legendas_.back()->wrapped();
    }
    for (int i = 0; i < kMaxFaixas; ++i) {
        faixas_.push_back(&h.text(0, 0, 1, 1, {}, sans(5.5, true), Qt::AlignHCenter));
        faixas_.back()->wrapped();
        regras_.push_back(&h.line(0, 0, 0, 0));
    }
    h.beforePrint = [this](Band& b) { cabecalho(b); };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 3.6;
    descricao_ = &detail.field(0.5, 0.2, 10, 3.4, QStringLiteral("DESC1"), {}, sans(6));
    descricao_->wrapped();
    // Field VALORnn ends up at index nn - 1 of valores_, which is how detalhe finds it. Vertical
    // position and height are final here; only the horizontal placement changes by group.
    for (int i = 0; i < kMaxColunas; ++i) {
        valores_.push_back(&detail.field(0, 0.2, 1, 3.4, QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                         report::kMascaraMoeda, sans(6), Qt::AlignRight));
        valores_.back()->named(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    detail.beforePrint = [this](Band& b) { detalhe(b); };

    summary.name = QStringLiteral("QRBand1");
    double y = moldura.colocarLinhaSistema(summary, 2);
    summary.height = moldura.colocarNota(summary, y + 1);
    Band& c = summary.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 6);
}

// The key is compared as text, so "0001" matches and "1" does not. Gives null for a TIPO the
// edition's table lacks.
const GrupoLayoutXII* LayoutSaudeAnexoXII::grupo(const QString& tipo) const
{
    for (const GrupoLayoutXII& g : tabela_.grupos)
        if (g.tipos.contains(tipo))
            return &g;
    return nullptr;
}

// Left edge of a one-based slot; atual_ must be set. With a content width of 190 mm, a description
// of 62 and 7 slots, each slot is about 18.29 wide and slot 4 starts at about 116.86. One slot
// past the last gives the right margin, which lets colocar work out the width of the last slot.
double LayoutSaudeAnexoXII::xPosicao(int posicao) const
{
    const double w = page.contentWidth();
    const double largura = (w - atual_->larguraDescricao) / atual_->posicoes;
    return atual_->larguraDescricao + largura * (posicao - 1);
}

// Changes only the horizontal extent and keeps the element's top and height, so callers set those
// first. The 0.3 mm left free on each side keeps the text off the rules.
void LayoutSaudeAnexoXII::colocar(Element* e, int posicao, int quantas)
{
    const double x = xPosicao(posicao);
    e->rect = QRectF(x + 0.3, e->rect.y(), xPosicao(posicao + quantas) - x - 0.6, e->rect.height());
}

void LayoutSaudeAnexoXII::cabecalho(Band& b)
{
    // Widening starts at a row and lasts to the end of its group, so it has to be cleared before
    // the next group's rows print.
    largo_ = false;
    const GrupoLayoutXII* g = grupo(row()[QStringLiteral("TIPO")].asString().trimmed());
    if (!g) {
        // Outside the table the header stays as it was; the second
        // edition prints no value of such a row.
        if (tabela_.segundaEdicao)
            atual_ = nullptr;
        // In the first edition atual_ still points to the previous group here, so rows of an
        // unknown TIPO are laid out in that group's columns.
        return;
    }
    atual_ = g;
    const double w = page.contentWidth();
    const double altura = g->altura;
    b.height = altura;
    // The pools are shared by all groups, so everything is hidden first; a group with four columns
    // would otherwise show the captions and rules left by one with nine.
    for (Element* e : regras_)
        e->visible = false;
    for (Element* e : legendas_)
        e->visible = false;
    for (Element* e : faixas_)
        e->visible = false;
    titulo_->visible = !g->titulo.isEmpty();
    titulo_->text = g->titulo;
    titulo_->rect = QRectF(1, 1, g->larguraDescricao - 2, std::max(altura - 2, 1.0));
    // A header without captions (the first edition's lines VII and VIII) shows no rule either.
    const bool legendas = std::any_of(g->colunas.begin(), g->colunas.end(),
                                      [](const ColunaLayoutXII& c) { return !c.legenda.isEmpty(); });
    if (altura <= 0 || !legendas)
        return;
    // The box, the line under the spans and the lines between the columns.
    Element* caixa = regras_[0];
    caixa->visible = true;
    caixa->rect = QRectF(0, 0, w, altura);
    const double alturaFaixa = 6;
    // Index 0 is the box, so the column rules are taken from 1 upwards.
    std::size_t regra = 1;
    for (std::size_t i = 0; i < g->colunas.size() && i < legendas_.size(); ++i) {
        const ColunaLayoutXII& c = g->colunas[i];
        int nivel = 0; // spans over this column
        for (const FaixaLayoutXII& f : g->faixas)
            if (c.posicao >= f.primeira && c.posicao < f.primeira + f.quantas)
                ++nivel;
        Element* l = legendas_[i];
        l->visible = !c.legenda.isEmpty();
        l->text = c.legenda;
        // Each span level takes 6 mm off the top. In a header 18.5 mm high, a caption under two
        // spans starts at 12.5 and keeps about 5.5 mm. The left and width given here are
        // placeholders that colocar replaces.
        l->rect = QRectF(0, 0.5 + alturaFaixa * nivel, 1, altura - 1 - alturaFaixa * nivel);
        colocar(l, c.posicao);
        Element* r = regras_[regra++];
        const double x = xPosicao(c.posicao);
        r->visible = true;
        // Starts below the spans over this slot, so the rule does not cut through a caption that
        // runs across several columns.
        r->rect = QRectF(QPointF(x, alturaFaixa * nivel), QPointF(x, altura));
    }
    for (std::size_t i = 0; i < g->faixas.size() && i < faixas_.size(); ++i) {
        const FaixaLayoutXII& f = g->faixas[i];
        // Under every wider span that holds it.
        int nivel = 0;
        for (const FaixaLayoutXII& o : g->faixas)
            if (o.quantas > f.quantas && o.primeira <= f.primeira && o.primeira + o.quantas >= f.primeira + f.quantas)
                ++nivel;
        Element* t = faixas_[i];
        t->visible = true;
        t->text = f.legenda;
        t->rect = QRectF(0, 0.5 + alturaFaixa * nivel, 1, alturaFaixa - 0.5);
        colocar(t, f.primeira, f.quantas);
        const double x0 = xPosicao(f.primeira), x1 = xPosicao(f.primeira + f.quantas);
        // Offset by the full size of the column pool rather than by the columns in use, so the
        // first span takes index 11 even in a group with four columns.
        Element* r = regras_[kMaxColunas + 1 + i];
        r->visible = true;
        r->rect = QRectF(QPointF(x0, alturaFaixa * (nivel + 1)), QPointF(x1, alturaFaixa * (nivel + 1)));
    }
}

// Starts each row from hidden amounts and a white background, places the fields of the current
// group, and only then applies the second edition's exceptions. That order matters, since placing
// a field makes it visible again.
void LayoutSaudeAnexoXII::detalhe(Band& b)
{
    for (Element* e : valores_)
        e->visible = false;
    b.background = QColor(Qt::white);
    const double w = page.contentWidth();
    // No group applies, so there are no slots to compute; the caption takes nearly the whole width
    // and the amounts stay hidden.
    if (!atual_) {
        descricao_->rect.setWidth(w - 1);
        return;
    }
    const QString ref = row()[QStringLiteral("REFERENCIA1")].asString().trimmed();
    const QString tipo = row()[QStringLiteral("TIPO")].asString().trimmed();
    // The month is the first two characters of competencia_ and the year the next four, as the
    // comparison with REFERENCIA1 further down also assumes.
    const bool dezembro = competencia_.left(2) == u"12";
    for (const ColunaLayoutXII& c : atual_->colunas) {
        // For the first edition's percentage lines, "122019" prints VALOR01 and "102019" prints
        // VALOR05, both in slot 6. A column whose December field is 0 uses the same field all
        // year.
        const int v = c.valorDezembro != 0 && dezembro ? c.valorDezembro : c.valor;
        // Field numbers in the tables must stay within 1 to 10, because the index is not checked.
        Element* e = valores_[std::size_t(v - 1)];
        e->visible = true;
        colocar(e, c.posicao);
    }
    if (tabela_.segundaEdicao) {
        // Takes VALOR numbers, not slots. Hiding a field the group does not place has no effect.
        const auto esconder = [&](std::initializer_list<int> vs) {
            for (const int v : vs)
                valores_[std::size_t(v - 1)]->visible = false;
        };
        if (kLinhasDestacadas.contains(ref))
            b.background = corDestaqueRREO();
        // This group prints fields 6, 8 and 10. XVII-A and XVII-B keep only VALOR10, XIX keeps
        // only VALOR06, and PERCENT keeps 6 and 8.
        if (tipo == u"0003") {
            if (ref == u"XVII-A" || ref == u"XVII-B")
                esconder({6, 8});
            else if (ref == u"XIX")
                esconder({8, 10});
            else if (ref == u"PERCENT")
                esconder({10});
        } else if (tipo == u"0004") {
            // The exercise's own line shows its final balance only.
            if (ref == competencia_.mid(2, 4))
                esconder({5, 6, 7, 8});
        } else if (tipo == u"0005" && kLinhasLargas.contains(ref)) {
            // Set by the first of these totals and not cleared by later rows, so every following
            // row of the group is widened too, whatever its REFERENCIA1, until the next header.
            largo_ = true;
        }
        // Leaves VALOR10 as the only amount, in the last slot, which is why the caption may extend
        // over the other nine.
        if (largo_)
            esconder({1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    // Widened, the caption still stops before the last column.
    descricao_->rect.setWidth((largo_ ? std::min(mm(800), xPosicao(atual_->posicoes)) : atual_->larguraDescricao) - 1);
}

} // namespace tavrin
